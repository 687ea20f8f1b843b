// Every work file of the example course, run as a user runs it, against its
// saved page, log and transcript in tests/data/golden/<name>.*. A change to
// any page fragment, or an example that stops running, shows up here as a diff.
// Invariants checked besides the goldens: only the examples about errors show
// an error message, and every picture a page refers to was written.
//
// QUORVEL_UPDATE_GOLDEN=1 writes the golden files from the current build
// instead of comparing (the test is then reported as skipped); read the pages
// before committing them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/runner.h"
#include "support/test_surface.h"
#include "support/temp_dir.h"

namespace qv {
namespace {

const std::filesystem::path kSource = std::filesystem::path(__FILE__).parent_path().parent_path().parent_path();
const std::filesystem::path kExamples = kSource / "examples";
const std::filesystem::path kGolden = kSource / "tests/data/golden";

std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    EXPECT_TRUE(in.good()) << p;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeFile(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
    ASSERT_TRUE(out.good()) << p;
}

// The names (without ".lwk") of the work files in examples/, in course order.
std::vector<std::string> exampleNames() {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(kExamples, ec))
        if (entry.path().extension() == ".lwk") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Test names allow only letters, digits and '_'.
std::string testName(const ::testing::TestParamInfo<std::string>& info) {
    std::string name = info.param;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

// The examples whose purpose is to show error messages.
bool showsErrors(const std::string& name) { return name.find("errors") != std::string::npos; }

// The error numbers of the transcript's error lines ("Error N: ..."), in order.
std::string errorNumbers(const std::string& transcript) {
    std::string numbers;
    std::istringstream lines(transcript);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("Error ", 0) == 0 && line.size() > 6) numbers += line[6];
    return numbers;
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

// The file names of the pictures a page refers to (<IMG SRC="pictN.bmp">).
std::vector<std::string> pictureRefs(const std::string& page) {
    std::vector<std::string> refs;
    const std::string open = "<IMG SRC=\"";
    for (std::size_t at = page.find(open); at != std::string::npos; at = page.find(open, at)) {
        at += open.size();
        refs.push_back(page.substr(at, page.find('"', at) - at));
    }
    return refs;
}

TEST(Examples, TheCourseIsThere) {
    const std::vector<std::string> names = exampleNames();
    EXPECT_GE(names.size(), 8u);
    EXPECT_NE(std::find(names.begin(), names.end(), "intro"), names.end());
    EXPECT_TRUE(std::any_of(names.begin(), names.end(), showsErrors));
}

class Example : public ::testing::TestWithParam<std::string> {};

TEST_P(Example, GivesItsSavedPageLogAndTranscript) {
    const std::string name = GetParam();
    testing::TempDir dir;
    TestSurfaceFactory pictures;
    std::istringstream in;
    std::ostringstream out, err;
    int status = runBatch({"--out", dir.path().string(), (kExamples / (name + ".lwk")).string()}, in, false, out,
                          err, pictures);
    ASSERT_EQ(status, 0) << err.str();
    const std::string page = dir.read("page001.html");
    const std::string log = dir.read("tempwork.lwk");
    const std::string transcript = out.str();

    if (const char* update = std::getenv("QUORVEL_UPDATE_GOLDEN"); update && std::string(update) == "1") {
        writeFile(kGolden / (name + ".page001.html"), page);
        writeFile(kGolden / (name + ".tempwork.lwk"), log);
        writeFile(kGolden / (name + ".transcript.txt"), transcript);
        GTEST_SKIP() << "golden files of " << name << " written";
    }

    EXPECT_EQ(page, readFile(kGolden / (name + ".page001.html")));
    EXPECT_EQ(log, readFile(kGolden / (name + ".tempwork.lwk")));
    EXPECT_EQ(transcript, readFile(kGolden / (name + ".transcript.txt")));

    EXPECT_EQ(unannouncedErrors(transcript), std::vector<std::string>{}) << name;
    const std::string errors = errorNumbers(transcript);
    if (showsErrors(name)) {
        for (char n : std::string("123456"))
            EXPECT_NE(errors.find(n), std::string::npos) << name << " should show error " << n;
    } else if (name != "intro") {  // the first example ends on an unknown name on purpose, saying so
        EXPECT_EQ(errors, "") << name << " should run without errors:\n" << transcript;
    }

    for (const std::string& pict : pictureRefs(page))
        EXPECT_TRUE(std::filesystem::exists(dir.path() / pict)) << name << ": " << pict;
}

INSTANTIATE_TEST_SUITE_P(Course, Example, ::testing::ValuesIn(exampleNames()), testName);

}  // namespace
}  // namespace qv
