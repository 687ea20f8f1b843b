// The runner's --latex and --svg: each work file of the course (and the file
// of derivation steps, with --steps) gives its saved LaTeX document, leaves
// the page, log and transcript of its golden files unchanged and an SVG
// beside every bitmap; where TeX Live is installed, each document compiles
// with lualatex (the test says it is skipped elsewhere).
// QUORVEL_UPDATE_GOLDEN=1 writes the <name>.tex golden files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "cli/runner.h"
#include "support/batch_faults.h"
#include "support/files.h"
#include "support/temp_dir.h"
#include "support/test_surface.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

struct LatexRun {
    std::string name;
    fs::path workFile;
    std::vector<std::string> options;
};

void PrintTo(const LatexRun& run, std::ostream* os) { *os << run.name; }

fs::path goldenDir() { return testing::sourceDir() / "tests/data/golden"; }

std::vector<LatexRun> latexRuns() {
    std::vector<LatexRun> runs;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(testing::sourceDir() / "examples", ec))
        if (entry.path().extension() == ".lwk") runs.push_back({entry.path().stem().string(), entry.path(), {}});
    std::sort(runs.begin(), runs.end(), [](const LatexRun& a, const LatexRun& b) { return a.name < b.name; });
    runs.push_back({"steps", goldenDir() / "steps.lwk", {"--steps"}});
    return runs;
}

std::string testName(const ::testing::TestParamInfo<LatexRun>& info) {
    std::string name = info.param.name;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

// Runs the work file into `dir` with --latex dir/<name>.tex and --svg.
testing::BatchRun runExport(const LatexRun& run, const fs::path& dir) {
    TestSurfaceFactory pictures;
    std::vector<std::string> args{"--out", dir.string(), "--latex", (dir / (run.name + ".tex")).string(), "--svg"};
    args.insert(args.end(), run.options.begin(), run.options.end());
    args.push_back(run.workFile.string());
    return testing::batch(args, "", pictures);
}

class LatexExport : public ::testing::TestWithParam<LatexRun> {};

TEST_P(LatexExport, GivesItsDocumentAndAnSvgBesideEachBitmapLeavingThePageAlone) {
    const LatexRun& run = GetParam();
    testing::TempDir dir;
    const testing::BatchRun r = runExport(run, dir.path());
    ASSERT_EQ(r.code, 0) << r.err;
    testing::matchGolden(goldenDir() / (run.name + ".tex"), dir.read(run.name + ".tex"));
    if (testing::updatingGoldens()) GTEST_SKIP() << "golden files written";
    EXPECT_EQ(dir.read("page001.html"), testing::readFile(goldenDir() / (run.name + ".page001.html")));
    EXPECT_EQ(dir.read("tempwork.lwk"), testing::readFile(goldenDir() / (run.name + ".tempwork.lwk")));
    EXPECT_EQ(testing::asGoldenCompares(r.out),
              testing::asGoldenCompares(testing::readFile(goldenDir() / (run.name + ".transcript.txt"))));
    int bitmaps = 0;
    for (const auto& entry : fs::directory_iterator(dir.path())) {
        if (entry.path().extension() != ".bmp") continue;
        ++bitmaps;
        fs::path svg = entry.path();
        svg.replace_extension(".svg");
        EXPECT_TRUE(fs::exists(svg)) << svg;
    }
    EXPECT_EQ(bitmaps > 0, dir.read("page001.html").find("<IMG") != std::string::npos);
}

bool lualatexFound() { return std::system("lualatex --version > /dev/null 2>&1") == 0; }

class LatexCompile : public ::testing::TestWithParam<LatexRun> {};

TEST_P(LatexCompile, CompilesWithLualatex) {
    if (!lualatexFound()) GTEST_SKIP() << "lualatex is not installed (Debian: texlive-luatex); not compiled";
    const LatexRun& run = GetParam();
    testing::TempDir dir;
    ASSERT_EQ(runExport(run, dir.path()).code, 0);
    const std::string command = "cd '" + dir.path().string() +
                                "' && lualatex -interaction=nonstopmode -halt-on-error -no-shell-escape '" + run.name +
                                ".tex' > lualatex.out 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << dir.read("lualatex.out");
    EXPECT_TRUE(fs::exists(dir.path() / (run.name + ".pdf")));
    // A character the fonts lack would vanish from the page without an error.
    EXPECT_EQ(dir.read(run.name + ".log").find("Missing character"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(WorkFiles, LatexExport, ::testing::ValuesIn(latexRuns()), testName);
// A suite of its own: a few seconds per document, run by CTest beside the others.
INSTANTIATE_TEST_SUITE_P(WorkFiles, LatexCompile, ::testing::ValuesIn(latexRuns()), testName);

TEST(LatexExportUsage, BadValuesAndUnwritableFiles) {
    testing::TempDir dir;
    TestSurfaceFactory pictures;
    testing::BatchRun r = testing::batch({"--latex"}, "", pictures);
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("--latex needs a value"), std::string::npos) << r.err;
    r = testing::batch({"--latex", ""}, "", pictures);
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("--latex needs a file name"), std::string::npos) << r.err;
    // A document that cannot be written is an input/output failure naming it;
    // the page is written all the same.
    const std::string missing = (dir.path() / "no" / "doc.tex").string();
    r = testing::batch({"--out", dir.path().string(), "--latex", missing}, "v:=vec(01,(a));\n", pictures);
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find(missing), std::string::npos) << r.err;
    EXPECT_NE(dir.read("page001.html").find("01)"), std::string::npos);
    // Without --svg no SVG is written.
    r = testing::batch({"--out", dir.path().string()}, "f(a,b):=a&b;\n", pictures);
    EXPECT_EQ(r.code, 0);
    EXPECT_TRUE(fs::exists(dir.path() / "pict1.bmp"));
    EXPECT_FALSE(fs::exists(dir.path() / "pict1.svg"));
}

}  // namespace
}  // namespace qv
