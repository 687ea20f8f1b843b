// quorvel-batch, the runner's program with the Qt surface, run as a user runs
// it: standard input in, the page, log and transcript out.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/files.h"
#include "support/runner_example.h"
#include "support/temp_dir.h"

namespace qv {
namespace {

TEST(Runner, TheProgramWritesPageLogAndTranscript) {
    testing::TempDir dir;
    const std::string program = (testing::binaryDir() / "quorvel-batch").string();
    std::string cmd = "printf '// hello\\nx;\\nf(a;\\n' | '" + program + "' --out '" + dir.path().string() +
                      "/q' > '" + dir.path().string() + "/out.txt'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    EXPECT_EQ(dir.read("out.txt"), kExampleTranscript);
    EXPECT_EQ(dir.read("q/page001.html"), kExamplePage);
    EXPECT_EQ(dir.read("q/tempwork.lwk"), "// hello\r\nx;\r\n");
}

}  // namespace
}  // namespace qv
