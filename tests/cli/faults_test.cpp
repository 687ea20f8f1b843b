// Faults around the headless runner: folders and files that cannot be made or
// written, full disks, work files that are missing or hold bytes no command
// has. Each ends with a message naming the file (exit 1) or a command error,
// nothing crashes, and what was written before the fault stays in place. The
// pictures are drawn with the fixed-metric surface; the case of an unwritable
// picture runs with the bitmap-font surface too, and with the Qt surface among
// the Qt tests.
#include <gtest/gtest.h>

#include <algorithm>

#include <string>

#include "output/glyph/glyph_surface.h"
#include "support/batch_faults.h"
#include "support/picture_faults.h"
#include "support/test_surface.h"

namespace {

using namespace qv::testing;

qv::SurfaceFactory& testPictures() {
    static qv::TestSurfaceFactory factory;
    return factory;
}

qv::SurfaceFactory& glyphPictures() {
    static qv::GlyphSurfaceFactory factory;
    return factory;
}

TEST_F(Faults, OutputFolderThatCannotBeCreated) {
    const fs::path file = root_ / "plain";
    writeFile(file, "keep me");
    // A folder under a regular file, and the regular file itself as the folder.
    for (const fs::path& dir : {file / "sub", file}) {
        SCOPED_TRACE(dir.string());
        BatchRun r = batch({"--out", dir.string()}, "f(a,b):=a&b;\n", testPictures());
        expectIoFailure(r, dir.string());
        EXPECT_EQ(r.out.find(">>"), std::string::npos) << "no command may run: " << r.out;
    }
    EXPECT_EQ(readFile(file), "keep me");
}

TEST_F(Faults, PageOrLogThatCannotBeWritten) {
    // Each case puts something unwritable in the place of one file of the work folder.
    struct Case {
        const char* file;
        bool fullDisk;  // a link to /dev/full instead of a directory
    } cases[] = {
        {"page001.html", false}, {"page001.html", true}, {"tempwork.lwk", false}, {"tempwork.lwk", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + (c.fullDisk ? " on a full disk" : " is a directory"));
        fs::remove_all(out_);
        fs::create_directory(out_);
        if (c.fullDisk)
            fs::create_symlink("/dev/full", out_ / c.file);
        else
            fs::create_directory(out_ / c.file);
        BatchRun r = batch(outArgs(), "// first\nf(a,b):=a&b;\nf(x,y);\n", testPictures());
        expectIoFailure(r, c.file);
        if (std::string(c.file) == "tempwork.lwk") {
            // The page was reset first. A directory stops the reset of the log; on a
            // full disk the empty log is made and the comment reaches the page before
            // its log line fails. No later command runs.
            EXPECT_EQ(page(), c.fullDisk ? kHeader + "<BR><FONT size=3> first</FONT></BR>\r\n" : kHeader);
        }
    }
}

TEST_F(Faults, MissingWorkFileKeepsWhatEarlierFilesWrote) {
    const fs::path good = root_ / "good.lwk";
    writeFile(good, "// from the first file\r\nv:=vec(0110,(a,b));\r\n");
    const std::string missing = (root_ / "nowhere.lwk").string();

    BatchRun r = batch({"--out", out_.string(), good.string(), missing}, "", testPictures());
    expectIoFailure(r, "nowhere.lwk");
    const std::string p = page();
    EXPECT_EQ(p.rfind(kHeader, 0), 0u);
    EXPECT_NE(p.find("from the first file"), std::string::npos);
    EXPECT_NE(p.find("v:=vec(0110,(a,b));"), std::string::npos);
    EXPECT_EQ(log(), "// from the first file\r\nv:=vec(0110,(a,b));\r\n");
}

// Bytes that no command has: each line is a command error (or a plain result),
// the run goes on to the next line and ends with status 0.
TEST_F(Faults, WorkFileWithBytesNoCommandHas) {
    const std::string mb(1 << 20, 'x');
    const std::string bits(1 << 20, '1');
    struct Case {
        const char* name;
        std::string line;
        const char* expected;  // text the transcript must show for the line, if the outcome is fixed
    } cases[] = {
        {"NUL in a formula", std::string("f(a,b):=a&\0b;", 13), "Error 1: syntax error"},
        {"NUL alone", std::string(1, '\0'), "Error 1: syntax error"},
        {"0xFF as a name", "\xff\xfe:=1;", "Error 1: syntax error"},
        {"0xFF in a formula", "g:=a&\xff;", "Error 1: syntax error"},
        {"1 MB unknown name", mb + ";", "Error 2: unknown indentifier"},
        {"2 MB formula of unknown names", "g:=" + mb + "&" + mb + ";", "Error "},
        {"1 MB comment", "//" + mb, "//x"},
        {"1 MB of bits", "v:=vec(" + bits + ",(a));", nullptr},
        {"1 MB of opening parentheses", "g:=" + std::string(1 << 20, '(') + "1;", "Error 1: syntax error"},
        {"deep parentheses", "g:=" + std::string(200000, '(') + "1" + std::string(200000, ')') + ";", nullptr},
        {"deep negation", "g:=" + std::string(1 << 20, '!') + "1;", nullptr},
        {"long chain", "g(a):=a" + [] {
             std::string s;
             for (int i = 0; i < 100000; ++i) s += "&a";
             return s;
         }() + ";", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path work = root_ / "bytes.lwk";
        writeFile(work, c.line + "\r\nok:=vec(01,(q));\r\n");
        BatchRun r = batch({"--out", out_.string(), work.string()}, "", testPictures());
        EXPECT_EQ(r.code, 0) << r.err;
        // At most the cause of the line's error, on one short line.
        EXPECT_LE(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err.substr(0, 300);
        EXPECT_LT(r.err.size(), 400u) << r.err.substr(0, 300);
        if (c.expected) {
            EXPECT_NE(r.out.find(c.expected), std::string::npos) << r.out.substr(0, 300);
        }
        // The line after it still runs.
        EXPECT_NE(r.out.find("ok = (01)"), std::string::npos) << r.out.substr(0, 300);
        const std::string p = page();
        EXPECT_EQ(p.rfind(kHeader, 0), 0u);
        EXPECT_NE(p.find(">>ok:=vec(01,(q));"), std::string::npos);
    }
}

TEST_F(Faults, StandardInputWithBytesNoCommandHas) {
    std::string input = std::string("a\0b;\n", 5) + "\xff\xff\xff;\n" + "\xc3\x28;\n" + "ok:=vec(10,(q));\n";
    BatchRun r = batch(outArgs(), input, testPictures());
    EXPECT_EQ(r.code, 0) << r.err;
    std::size_t errors = 0;
    for (std::size_t at = r.out.find("Error 1: syntax error"); at != std::string::npos;
         at = r.out.find("Error 1: syntax error", at + 1))
        ++errors;
    EXPECT_EQ(errors, 3u) << r.out;
    EXPECT_NE(r.out.find("ok = (10)"), std::string::npos) << r.out;
    EXPECT_EQ(log(), "ok:=vec(10,(q));\r\n");
}

INSTANTIATE_TEST_SUITE_P(Surfaces, PictureFaults,
                         ::testing::Values(PictureSurface{"test", testPictures}, PictureSurface{"glyph", glyphPictures}),
                         surfaceName);

}  // namespace
