// The browser edition's session, natively: it gives the runner's page, log,
// pictures and transcript for the same work; the page comes out fragment by
// fragment, each byte once; typed lines and work files are read as the window
// reads them; the lists name what the window's lists name; and a Cancel that
// arrives through the poll hook stops a search with error 6 and the lines not
// yet run.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "cli/runner.h"
#include "output/file_io.h"
#include "support/files.h"
#include "support/temp_dir.h"
#include "web/web_session.h"

namespace qv::web {
namespace {

namespace fs = std::filesystem;


std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(WebSession, GivesTheRunnersPageLogPicturesAndTranscript) {
    for (const char* example : {"intro.lwk", "11-kmap.lwk", "06-post-classes.lwk"}) {
        SCOPED_TRACE(example);
        const fs::path file = testing::sourceDir() / "examples" / example;
        testing::TempDir byRunner, byWeb;
        std::istringstream none;
        std::ostringstream transcript, err;
        GlyphSurfaceFactory pictures;
        ASSERT_EQ(runBatch({"--out", byRunner.workDir(), "--steps", file.string()}, none, false, transcript, err,
                           pictures),
                  0);
        WebSession web(byWeb.workDir());
        web.setOptions(Options{true, false, true});
        bool reset = false;
        std::string shown = web.pageGained(reset);
        EXPECT_TRUE(reset);
        const WebSession::Result r = web.runWorkFile(slurp(file));
        EXPECT_FALSE(r.ioFailed) << r.failure;
        EXPECT_TRUE(r.logChanged);
        shown += web.pageGained(reset);
        EXPECT_FALSE(reset);
        EXPECT_EQ(shown, byRunner.read("page001.html"));
        EXPECT_EQ(web.transcriptGained(), transcript.str());
        EXPECT_EQ(web.workFile(), byRunner.read("tempwork.lwk"));
        for (const auto& entry : fs::directory_iterator(byRunner.path()))
            EXPECT_EQ(byWeb.read(entry.path().filename().string()), byRunner.read(entry.path().filename().string()))
                << entry.path().filename();
    }
}

TEST(WebSession, HandsOutThePageFragmentByFragment) {
    testing::TempDir dir;
    WebSession web(dir.workDir());
    bool reset = false;
    const std::string header = web.pageGained(reset);
    EXPECT_TRUE(reset);
    EXPECT_EQ(web.pageGained(reset), "");
    EXPECT_FALSE(reset);

    WebSession::Result r = web.runTyped("x;");
    EXPECT_EQ(r.error, ErrUnknownIdentifier);
    EXPECT_TRUE(r.logChanged);  // checked and logged before it failed
    const std::string first = web.pageGained(reset);
    EXPECT_EQ(first, "<P><FONT size=3 color=#FF0000>>>x;</FONT></P>\r\n"
                     "<FONT size=2><BR><B>Error 2: unknown indentifier</B></FONT>\r\n");
    r = web.runTyped("f(a;");
    EXPECT_EQ(r.error, ErrSyntax);
    EXPECT_FALSE(r.logChanged);
    r = web.runTyped("v:=vec(01,(a));");
    EXPECT_EQ(r.error, 0);
    const std::string second = web.pageGained(reset);
    EXPECT_FALSE(reset);
    EXPECT_EQ(header + first + second, dir.read("page001.html"));

    r = web.newWork();
    EXPECT_FALSE(r.ioFailed);
    EXPECT_EQ(web.pageGained(reset), header);
    EXPECT_TRUE(reset);
    EXPECT_EQ(web.workFile(), "");
    EXPECT_EQ(web.names(KindVector), "");
}

TEST(WebSession, ReadsTypedLinesAndWorkFilesAsTheWindowDoes) {
    testing::TempDir dir;
    WebSession web(dir.workDir());
    // Typed text is Unicode; the page and the log hold Windows-1251.
    web.runTyped("// \xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82");  // "Привет"
    EXPECT_EQ(web.workFile(), "// \xCF\xF0\xE8\xE2\xE5\xF2\r\n");
    EXPECT_NE(web.transcriptGained().find("\xD0\x9F\xD1\x80\xD0\xB8"), std::string::npos);

    struct Case {
        const char* what;
        std::string bytes, text;
    };
    const Case cases[] = {
        {"plain ASCII", "a;\r\nb;", "a;\r\nb;"},
        {"a byte-order mark is dropped", "\xEF\xBB\xBF" "a;", "a;"},
        {"UTF-8 becomes Windows-1251", "\xEF\xBB\xBF// \xD1\x8F", "// \xFF"},
        {"Windows-1251 stays", "// \xFF\xCF", "// \xFF\xCF"},
        {"not UTF-8: taken whole, mark and all", "\xEF\xBB\xBF// \xFF", "\xEF\xBB\xBF// \xFF"},
    };
    for (const Case& c : cases) EXPECT_EQ(workFileText(c.bytes), c.text) << c.what;
}

TEST(WebSession, ListsTheNamesAsTheWindowDoes) {
    testing::TempDir dir;
    WebSession web(dir.workDir());
    web.runWorkFile("f(a,b):=a&b;\ng:=1;\nv:=vec(0110,(x,y));\ne:=mindnf(v);\nh(c):=!c;\n");
    EXPECT_EQ(web.names(KindFunction), "f(a,b)\ng\nh(c)");
    EXPECT_EQ(web.names(KindVector), "v(x,y)");
    EXPECT_EQ(web.names(KindExpression), "e");
    // A name that changes kind leaves its old list.
    web.runTyped("f:=vec(01,(a));");
    EXPECT_EQ(web.names(KindFunction), "g\nh(c)");
    EXPECT_EQ(web.names(KindVector), "f(a)\nv(x,y)");  // the name keeps its place
}

TEST(WebSession, ACancelThroughThePollHookStopsTheSearchAndTheReplay) {
    testing::TempDir dir;
    WebSession web(dir.workDir());
    web.setOptions(Options{true, true, false});
    // 10 inputs, a dense random function: its minimal DNF takes seconds.
    std::string bits;
    unsigned x = 12345;
    for (int i = 0; i < 1024; ++i) {
        x = x * 1103515245u + 12345u;
        bits += (x >> 16) % 10 < 7 ? '1' : '0';
    }
    int polls = 0;
    web.setPollHook([&] {
        if (++polls == 3) web.cancelFlag() = true;  // as the worker does when its Cancel message arrives
    });
    const WebSession::Result r = web.runWorkFile("v:=vec(" + bits + ",(x1,x2,x3,x4,x5,x6,x7,x8,x9,x10));\n" +
                                                 "m:=mindnf(v);\nw:=vec(01,(a));\n");
    EXPECT_TRUE(r.cancelled);
    EXPECT_EQ(r.error, ErrLongTask);
    EXPECT_GE(polls, 3);
    EXPECT_EQ(web.names(KindVector), "v(x1,x2,x3,x4,x5,x6,x7,x8,x9,x10)");  // w never ran
    EXPECT_EQ(web.names(KindExpression), "");
    // The next operation starts with the flag lowered.
    web.setPollHook({});
    EXPECT_FALSE(web.runTyped("w:=vec(01,(a));").cancelled);
    EXPECT_EQ(web.names(KindVector), "v(x1,x2,x3,x4,x5,x6,x7,x8,x9,x10)\nw(a)");
}

int count(const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// The view cuts long tables by the window's rule (its cases are checked with
// the page's markup); here, that the page's own tables reach it whole and
// come out cut with the browser's note, and the page itself keeps them.
TEST(WebSession, ViewShortensTheTablesTheWindowShortens) {
    testing::TempDir dir;
    WebSession web(dir.workDir());
    bool reset = false;
    web.pageGained(reset);
    const struct {
        const char* lines;
        int rowsOnPage;  // the heading and the rows below it
        int rowsShown;
        const char* note;
    } cases[] = {
        {"f(a,b,c,d,e,g,h):=a&h;\nf(a,b,c,d,e,g,h);\n", 129, 65, "64 of its 128 rows. Save page keeps it whole."},
        {"g(a,b,c,d,e,h):=a&h;\ng(a,b,c,d,e,h);\n", 65, 65, nullptr},  // exactly the shown rows: whole
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines);
        web.runWorkFile(c.lines);
        const std::string page = web.pageGained(reset);
        const std::string view = viewFragment(page);
        EXPECT_EQ(count(page, "</TR>"), c.rowsOnPage);
        EXPECT_EQ(count(view, "</TR>"), c.rowsShown);
        if (c.note)
            EXPECT_NE(view.find(std::string("[The table is shown shortened here: ") + c.note), std::string::npos);
        else
            EXPECT_EQ(view, page);
    }
}

// An operation reports the error of its last failing line, with its
// parameter and cause, as the executor gave them: the page is never read back
// for it.
TEST(WebSession, ReportsTheLastFailingLinesErrorAndParameter) {
    testing::TempDir dir;
    WebSession web(dir.workDir());
    const struct {
        const char* lines;
        int error;
        const char* param;
        bool logChanged;
        const char* causeWord;  // a word the cause names ("" for none)
    } cases[] = {
        {"u:=vec(012,(a));\n", ErrWrongType, "vec", true, "\"012\""},
        {"x;\nu:=vec(012,(a));\nv:=vec(01,(a));\n", ErrWrongType, "vec", true, "\"012\""},  // a later success keeps it
        {"u:=vec(012,(a));\nx;\n", ErrUnknownIdentifier, "", true, "\"x\""},                 // the last failure counts
        {"f(a;\n", ErrSyntax, "", false, "never closed"},                                    // never logged
        {"g:=1;\n", 0, "", true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines);
        const WebSession::Result r = web.runWorkFile(c.lines);
        EXPECT_FALSE(r.ioFailed) << r.failure;
        EXPECT_EQ(r.error, c.error);
        EXPECT_EQ(r.param, c.param);
        EXPECT_EQ(r.logChanged, c.logChanged);
        if (*c.causeWord)
            EXPECT_NE(r.cause.find(c.causeWord), std::string::npos) << r.cause;
        else
            EXPECT_EQ(r.cause, "");
    }
}

}  // namespace
}  // namespace qv::web
