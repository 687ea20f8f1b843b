// The headless runner on the core, drawing with the fixed-metric surface:
// arguments, standard input and work files, the page, log and transcript it
// leaves. The program itself (with the Qt surface) is run by the Qt tests.
#include "cli/runner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/batch_faults.h"
#include "support/runner_example.h"
#include "support/temp_dir.h"
#include "support/test_surface.h"

namespace qv {
namespace {

using testing::BatchRun;

BatchRun runWith(const std::vector<std::string>& args, const std::string& input = "") {
    TestSurfaceFactory pictures;
    return testing::batch(args, input, pictures);
}

TEST(Runner, StandardInputRunsThroughAFreshSession) {
    testing::TempDir dir;
    std::string outDir = (dir.path() / "created" / "here").string();
    BatchRun r = runWith({"--out", outDir}, "// hello\nx;\nf(a;\n");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, kExampleTranscript);
    // Each error's cause with its place; the page stays as it was.
    EXPECT_EQ(r.err, "quorvel-batch: <stdin>:2: Error 2: \"x\" is not defined: define it first (such as x:=...;), or "
                     "correct its spelling\nquorvel-batch: <stdin>:3: Error 1: \"(\" at character 2 is never closed\n");
    EXPECT_EQ(dir.read("created/here/page001.html"), kExamplePage);
    EXPECT_EQ(dir.read("created/here/tempwork.lwk"), "// hello\r\nx;\r\n");
}

TEST(Runner, WorkFilesWithEitherLineEndRunInOrderAndResetThePage) {
    testing::TempDir dir;
    {
        std::ofstream(dir.path() / "page001.html") << "old page";
        std::ofstream(dir.path() / "a.lwk", std::ios::binary) << "v:=vec(0110,(a,b));\r\nv;\r\n";
        std::ofstream(dir.path() / "b.lwk", std::ios::binary) << "w:=v;\nw";  // no final line end
    }
    BatchRun r = runWith({"--out", dir.path().string(), "--no-red-strings", (dir.path() / "a.lwk").string(),
                     (dir.path() / "b.lwk").string()});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "v = (0110)\nv = (0110)\nw = (0110)\nError 1: syntax error\n  the command must end with \";\"\n");
    EXPECT_EQ(dir.read("tempwork.lwk"), "v:=vec(0110,(a,b));\r\nv;\r\nw:=v;\r\n");
    EXPECT_EQ(dir.read("page001.html").substr(0, kHeader.size()), kHeader);
}

TEST(Runner, BadUsageAndInputOutputFailures) {
    testing::TempDir dir;
    std::string out = dir.path().string();
    const struct {
        std::vector<std::string> args;
        int status;
        const char* message;
    } cases[] = {
        {{"--bogus"}, 2, "unknown option --bogus"},
        {{"--out"}, 2, "--out needs a value"},
        {{"--time-limit", "soon"}, 2, "--time-limit needs a positive number"},
        {{"--time-limit", "-1"}, 2, "--time-limit needs a positive number"},
        {{"--out", out, (dir.path() / "missing.lwk").string()}, 1, "missing.lwk"},
    };
    for (const auto& c : cases) {
        BatchRun r = runWith(c.args);
        EXPECT_EQ(r.code, c.status);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), c.status == 2 ? 2 : 1) << r.err;
    }
    std::ofstream(dir.path() / "file") << "x";
    BatchRun r = runWith({"--out", (dir.path() / "file" / "sub").string()}, "x;\n");
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("file/sub"), std::string::npos) << r.err;
}

TEST(Runner, TerminalInputInUtf8IsStoredAsWindows1251) {
    testing::TempDir dir;
    BatchRun r = runWith({"--out", dir.path().string()}, "// привет\n");
    EXPECT_EQ(r.out, "// привет\n");
    EXPECT_EQ(dir.read("tempwork.lwk"), "// \xEF\xF0\xE8\xE2\xE5\xF2\r\n");
}

// Each error's cause (here a picture too large even in rows, then an unknown
// name) is named on the error stream with the place of its line, and in the
// transcript on the line after the error; the exit status is that of any
// command error.
TEST(Runner, AnErrorWithACauseNamesItOnTheErrorStream) {
    testing::TempDir dir;
    const std::string work = (dir.path() / "wide.lwk").string();
    std::ofstream(work, std::ios::binary) << "g:=1;\r\nx:=expr((a&b&c&d&e&f)|g);\r\ny;\r\n";
    TestSurfaceFactory narrow({}, PictureLimits{30, 100, 10000});
    const std::string lines = "x:=expr((a&b&c&d&e&f)|g);\ny;\n";
    const struct {
        const char* name;
        std::vector<std::string> files;
        std::string input;
        std::string place;
    } cases[] = {
        {"work file", {work}, "", work + ":2"},
        {"standard input", {}, lines, "<stdin>:1"},
        {"standard input named", {"-"}, lines, "<stdin>:1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args{"--out", (dir.path() / "out").string()};
        args.insert(args.end(), c.files.begin(), c.files.end());
        const BatchRun r = testing::batch(args, c.input, narrow);
        EXPECT_EQ(r.code, 0);
        const std::string start = "quorvel-batch: " + c.place + ": Error 5: ";
        EXPECT_EQ(r.err.rfind(start, 0), 0u) << r.err;
        EXPECT_NE(r.err.find("even on a row of its own"), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 2) << r.err;
        EXPECT_NE(r.err.find(": Error 2: \"y\" is not defined"), std::string::npos) << r.err;
        EXPECT_NE(r.out.find("Error 5: unallowed operation\n  picture too large: "), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("Error 2: unknown indentifier\n  \"y\" is not defined"), std::string::npos) << r.out;
    }
}

// A definition that would expand into itself for ever is refused and leaves no
// name behind: the name stays a plain input in later formulas. A
// self-reference through a call of a function not defined yet is stored, and
// ends once that function drops it (its own display cannot end before that).
TEST(Runner, ADefinitionThatNamesItselfLeavesNoTrap) {
    const struct {
        const char* input;
        const char* transcript;
    } cases[] = {
        {"w:=vec(0110,(a,c));\nc:=scnf(w);\nc;\nx:=expr(c&a);\n",
         "w = (0110)\nError 5: unallowed operation\n  \"c\" refers to itself: its value \"(a|c)&(!a|!c)\" names it "
         "outside every call, so its expansion would never end; choose another name or leave the name out of its "
         "value\nError 2: unknown indentifier\n  \"c\" is not defined: define it first (such as c:=...;), or correct "
         "its spelling\nx = c&a\n"},
        {"e:=expr(f(e,b));\nf(x,y):=y;\nu:=expr(e&c);\n",
         "Error 5: unallowed operation\n  \"e\" refers to itself in its own definition, so its expansion never ends: "
         "define it anew without that reference\nf(x,y) = y\nu = (b)&c\n"},
    };
    for (const auto& c : cases) {
        testing::TempDir dir;
        const BatchRun r = runWith({"--out", dir.path().string(), "--no-red-strings"}, c.input);
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(r.out, c.transcript) << c.input;
    }
}

}  // namespace
}  // namespace qv
