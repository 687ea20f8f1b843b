// The runner with --steps on a small work file, against its saved page, log
// and transcript in tests/data/golden/steps.*: every kind of derivation step
// (gluing stages, prime list, prime chart, choice, triangle, coefficients),
// a keyword call inside a bigger formula, and a failing command that shows
// no steps. The same file without --steps shows not one step line.
//
// QUORVEL_UPDATE_GOLDEN=1 writes the golden files instead of comparing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "cli/runner.h"
#include "support/temp_dir.h"
#include "support/test_surface.h"

namespace qv {
namespace {

const std::filesystem::path kSource = std::filesystem::path(__FILE__).parent_path().parent_path().parent_path();
const std::filesystem::path kGolden = kSource / "tests/data/golden";

std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    EXPECT_TRUE(in.good()) << p;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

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
    args.push_back((kGolden / "steps.lwk").string());
    EXPECT_EQ(runBatch(args, in, false, out, err, pictures), 0) << err.str();
    return {dir.read("page001.html"), dir.read("tempwork.lwk"), out.str()};
}

TEST(StepsGolden, RunnerWithStepsGivesTheSavedPageLogAndTranscript) {
    const BatchResult run = runStepsFile(true);
    if (std::getenv("QUORVEL_UPDATE_GOLDEN")) {
        std::ofstream(kGolden / "steps.page001.html", std::ios::binary) << run.page;
        std::ofstream(kGolden / "steps.tempwork.lwk", std::ios::binary) << run.log;
        std::ofstream(kGolden / "steps.transcript.txt", std::ios::binary) << run.transcript;
        GTEST_SKIP() << "golden files written";
    }
    EXPECT_EQ(run.page, readFile(kGolden / "steps.page001.html"));
    EXPECT_EQ(run.log, readFile(kGolden / "steps.tempwork.lwk"));
    EXPECT_EQ(run.transcript, readFile(kGolden / "steps.transcript.txt"));
}

TEST(StepsGolden, WithoutTheOptionNoStepIsShown) {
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
