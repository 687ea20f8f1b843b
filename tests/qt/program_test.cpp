// quorvel-batch, the runner's program with the Qt surface, run as a user runs
// it: standard input in, the page, log and transcript out.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "support/runner_example.h"
#include "support/temp_dir.h"

namespace qv {
namespace {

TEST(Runner, TheProgramWritesPageLogAndTranscript) {
    const char* bin = std::getenv("QUORVEL_BINARY_DIR");
    if (!bin) GTEST_SKIP() << "run through ctest";
    testing::TempDir dir;
    std::string cmd = "printf '// hello\\nx;\\nf(a;\\n' | '" + std::string(bin) + "/quorvel-batch' --out '" +
                      dir.path().string() + "/q' > '" + dir.path().string() + "/out.txt'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    EXPECT_EQ(dir.read("out.txt"), kExampleTranscript);
    EXPECT_EQ(dir.read("q/page001.html"), kExamplePage);
    EXPECT_EQ(dir.read("q/tempwork.lwk"), "// hello\r\nx;\r\n");
}

}  // namespace
}  // namespace qv
