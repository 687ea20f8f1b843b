// Every work file of the example course, and the file of derivation steps run
// with --steps, run as a user runs them, against their saved page, log and
// transcript in tests/data/golden/<name>.*. A change to any page fragment, or
// a work file that stops running, shows up here as a diff. Checked besides
// the goldens: each file shows the errors it is about and no others, and the
// pictures written are exactly the pictures its page refers to.
// QUORVEL_UPDATE_GOLDEN=1 writes the golden files (tests/support/files.h).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cli/runner.h"
#include "support/files.h"
#include "support/temp_dir.h"
#include "support/test_surface.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

fs::path examplesDir() { return testing::sourceDir() / "examples"; }
fs::path goldenDir() { return testing::sourceDir() / "tests/data/golden"; }

// One work file with the golden files <name>.page001.html, .tempwork.lwk and
// .transcript.txt, and the error numbers its transcript shows (each once, in
// increasing order).
struct GoldenRun {
    std::string name;
    fs::path workFile;
    std::vector<std::string> options;
    std::string errors;
};

void PrintTo(const GoldenRun& run, std::ostream* os) { *os << run.name; }

// The names (without ".lwk") of the work files in examples/, in course order.
std::vector<std::string> exampleNames() {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(examplesDir(), ec))
        if (entry.path().extension() == ".lwk") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The examples whose purpose is to show error messages show all six; the
// first example ends on an unknown name on purpose, saying so; the others show none.
std::string errorsOfExample(const std::string& name) {
    if (name.find("errors") != std::string::npos) return "123456";
    return name == "intro" ? "2" : "";
}

std::vector<GoldenRun> goldenRuns() {
    std::vector<GoldenRun> runs;
    for (const std::string& name : exampleNames())
        runs.push_back({name, examplesDir() / (name + ".lwk"), {}, errorsOfExample(name)});
    // Every kind of derivation step, a call inside a bigger formula, and a
    // failing command that shows no steps.
    runs.push_back({"steps", goldenDir() / "steps.lwk", {"--steps"}, "2"});
    return runs;
}

// Test names allow only letters, digits and '_'.
std::string testName(const ::testing::TestParamInfo<GoldenRun>& info) {
    std::string name = info.param.name;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

// The distinct error numbers of the transcript's error lines ("Error N: ..."), in increasing order.
std::string errorNumbers(const std::string& transcript) {
    std::set<char> numbers;
    std::istringstream lines(transcript);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("Error ", 0) == 0 && line.size() > 6) numbers.insert(line[6]);
    return std::string(numbers.begin(), numbers.end());
}

// The error lines of a transcript that no comment since the error before
// announces: every error a lesson makes on purpose is explained by a comment
// that says "error" above the statement, so a reader knows it is meant.
std::vector<std::string> unannouncedErrors(const std::string& transcript) {
    std::vector<std::string> unannounced;
    bool announced = false;
    std::istringstream lines(transcript);
    for (std::string line; std::getline(lines, line);) {
        std::string lower = line;
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
        if (line.rfind("//", 0) == 0 && lower.find("error") != std::string::npos) announced = true;
        if (line.rfind("Error ", 0) != 0) continue;
        if (!announced) unannounced.push_back(line);
        announced = false;
    }
    return unannounced;
}

// The picture files a page refers to (<IMG SRC="pictN.bmp">).
std::set<std::string> pictureRefs(const std::string& page) {
    std::set<std::string> refs;
    const std::string open = "<IMG SRC=\"";
    for (std::size_t at = page.find(open); at != std::string::npos; at = page.find(open, at)) {
        at += open.size();
        refs.insert(page.substr(at, page.find('"', at) - at));
    }
    return refs;
}

// The picture files in a folder.
std::set<std::string> picturesIn(const fs::path& folder) {
    std::set<std::string> found;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".bmp") found.insert(entry.path().filename().string());
    return found;
}

TEST(Examples, TheCourseIsThere) {
    const std::vector<std::string> names = exampleNames();
    EXPECT_GE(names.size(), 8u);
    EXPECT_NE(std::find(names.begin(), names.end(), "intro"), names.end());
    EXPECT_TRUE(std::any_of(names.begin(), names.end(),
                            [](const std::string& name) { return errorsOfExample(name) == "123456"; }));
}

class Golden : public ::testing::TestWithParam<GoldenRun> {};

TEST_P(Golden, GivesItsSavedPageLogAndTranscript) {
    const GoldenRun& run = GetParam();
    testing::TempDir dir;
    TestSurfaceFactory pictures;
    std::istringstream in;
    std::ostringstream out, err;
    std::vector<std::string> args{"--out", dir.path().string()};
    args.insert(args.end(), run.options.begin(), run.options.end());
    args.push_back(run.workFile.string());
    ASSERT_EQ(runBatch(args, in, false, out, err, pictures), 0) << err.str();
    const std::string page = dir.read("page001.html");
    const std::string transcript = out.str();

    testing::matchGolden(goldenDir() / (run.name + ".page001.html"), page);
    testing::matchGolden(goldenDir() / (run.name + ".tempwork.lwk"), dir.read("tempwork.lwk"));
    testing::matchGolden(goldenDir() / (run.name + ".transcript.txt"), transcript);
    if (testing::updatingGoldens()) GTEST_SKIP() << "golden files of " << run.name << " written";

    EXPECT_EQ(errorNumbers(transcript), run.errors) << transcript;
    if (run.workFile.parent_path() == examplesDir())
        EXPECT_EQ(unannouncedErrors(transcript), std::vector<std::string>{});
    EXPECT_EQ(picturesIn(dir.path()), pictureRefs(page));
}

INSTANTIATE_TEST_SUITE_P(WorkFiles, Golden, ::testing::ValuesIn(goldenRuns()), testName);

}  // namespace
}  // namespace qv
