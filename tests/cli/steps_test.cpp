// The runner's --steps against the same file without it: the steps are the
// only difference, on the page and in the transcript, and the log is the same.
// (The file with --steps is compared with its golden files in golden_test.cpp.)
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "cli/runner.h"
#include "support/files.h"
#include "support/temp_dir.h"
#include "support/test_surface.h"

namespace qv {
namespace {

struct BatchResult {
    std::string page, log, transcript;
};

BatchResult runStepsFile(bool steps) {
    testing::TempDir dir;
    TestSurfaceFactory pictures;
    std::istringstream in;
    std::ostringstream out, err;
    std::vector<std::string> args{"--out", dir.path().string()};
    if (steps) args.push_back("--steps");
    args.push_back((testing::sourceDir() / "tests/data/golden/steps.lwk").string());
    EXPECT_EQ(runBatch(args, in, false, out, err, pictures), 0) << err.str();
    return {dir.read("page001.html"), dir.read("tempwork.lwk"), out.str()};
}

TEST(Steps, WithoutTheOptionNoStepIsShown) {
    const BatchResult off = runStepsFile(false);
    const BatchResult on = runStepsFile(true);
    EXPECT_EQ(off.log, on.log);
    // Step lines are the indented ones of the transcript; on the page every
    // step fragment begins with a table, and the file shows no other table.
    EXPECT_EQ(off.transcript.find("\n    "), std::string::npos) << off.transcript;
    EXPECT_NE(on.transcript.find("\n    "), std::string::npos);
    EXPECT_EQ(off.page.find("<TABLE"), std::string::npos);
    EXPECT_NE(on.page.find("<TABLE"), std::string::npos);
    // Dropping the step lines of the transcript leaves the transcript without them.
    std::string kept;
    std::istringstream lines(on.transcript);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("    ", 0) != 0) kept += line + "\n";
    EXPECT_EQ(kept, off.transcript);
}

}  // namespace
}  // namespace qv
