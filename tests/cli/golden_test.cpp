// The shipped example work file, run as a user runs it, against its saved page,
// log and transcript. A change to any page fragment shows up here as a diff.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "cli/runner.h"
#include "support/test_surface.h"
#include "support/temp_dir.h"

namespace qv {
namespace {

const std::filesystem::path kSource = std::filesystem::path(__FILE__).parent_path().parent_path().parent_path();

std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    EXPECT_TRUE(in.good()) << p;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(Golden, ExampleWorkFileGivesItsSavedPageLogAndTranscript) {
    testing::TempDir dir;
    TestSurfaceFactory pictures;
    std::istringstream in;
    std::ostringstream out, err;
    int status = runBatch({"--out", dir.path().string(), (kSource / "examples/intro.lwk").string()}, in, false, out,
                          err, pictures);
    ASSERT_EQ(status, 0) << err.str();
    const std::filesystem::path golden = kSource / "tests/data/golden";
    EXPECT_EQ(dir.read("page001.html"), readFile(golden / "intro.page001.html"));
    EXPECT_EQ(dir.read("tempwork.lwk"), readFile(golden / "intro.tempwork.lwk"));
    EXPECT_EQ(out.str(), readFile(golden / "intro.transcript.txt"));
    for (int n = 1; n <= 5; ++n)
        EXPECT_TRUE(std::filesystem::exists(dir.path() / ("pict" + std::to_string(n) + ".bmp"))) << n;
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "pict6.bmp"));
}

}  // namespace
}  // namespace qv
