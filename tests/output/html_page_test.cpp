/*
 * Runs an HtmlPage on a temporary work folder and compares, byte for byte, the two files it leaves
 * there: the page and the command log. Each test starts with resetPage, which begins both files
 * anew, then makes its calls and reads the files back. Displayed fragments go to page001.html and
 * logged commands to tempwork.lwk, so neither shows up in the other. The last two tests make the
 * folder or the log unusable and expect an IoError.
 */
#include "output/html_page.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "output/file_io.h"
#include "support/test_surface.h"
#include "support/temp_dir.h"

namespace qv {
namespace {

const std::string kHeader = "<HTML>\r\n<BODY>\r\n<FONT size=3>\r\n";

class HtmlPageTest : public ::testing::Test {
protected:
    // This body runs after page is already built from session, so the tests rely on the page
    // looking up workDir when it writes, not when it is constructed.
    HtmlPageTest() { session.workDir = dir.workDir(); }
    testing::TempDir dir;
    Session session;
    TestSurfaceFactory pictures;
    HtmlPage page{session, pictures};
};

TEST_F(HtmlPageTest, ResetWritesTheHeaderAndEmptiesTheLog) {
    page.resetPage();
    page.logCommand("f;");
    page.writeText("x");
    // The second reset has to drop both the "x" on the page and the "f;" in the log.
    page.resetPage();
    EXPECT_EQ(dir.read("page001.html"), kHeader);
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "tempwork.lwk"));
    EXPECT_EQ(dir.read("tempwork.lwk"), "");
}

TEST_F(HtmlPageTest, FragmentsAreAppendedLineByLineAndOrdinaryTextAsItStands) {
    page.resetPage();
    page.comment(" hello  world");
    // An empty echo still writes its paragraph, holding just the >> prompt.
    page.echo("");
    page.echo("f(a,b):=a&b>c;");
    page.writeText("a>b&c");
    // The log keeps the trailing blank and adds only the line end.
    page.logCommand("// as typed ");
    page.logCommand("f;");
    EXPECT_EQ(dir.read("page001.html"),
              kHeader + "<BR><FONT size=3> hello  world</FONT></BR>\r\n"
                        "<P><FONT size=3 color=#FF0000>>></FONT></P>\r\n"
                        "<P><FONT size=3 color=#FF0000>>>f(a,b):=a&b>c;</FONT></P>\r\n"
                        "<FONT size=2>a>b&c</FONT>\r\n");
    EXPECT_EQ(dir.read("tempwork.lwk"), "// as typed \r\nf;\r\n");
}

// A text line runs on from the text before it in a browser, so a step line
// after a text line begins with a break of its own: one page line per step.
// After a table it needs none, and result lines keep their bytes.
TEST_F(HtmlPageTest, TextLinesAndTablesOfEitherRoleGoOnThePageAlike) {
    const std::string table =
        "<TABLE align=\"center\" width:=\"50%\" cellpadding=\"1\" cellspacing=\"0\" border=\"1\">\r\n"
        "<TR>\r\n<TD></TD>\r\n<TD>T0</TD>\r\n</TR>\r\n<TR>\r\n<TD>f</TD>\r\n<TD>+</TD>\r\n</TR>\r\n"
        "</TABLE>\r\n";
    page.resetPage();
    page.textLine("x", TextRole::Result);
    page.textLine("y", TextRole::Step);
    page.textLine("z", TextRole::Step);
    page.textTable({{"", "T0"}, {"f", "+"}}, TextRole::Step);
    page.textLine("s", TextRole::Step);
    page.textLine("r", TextRole::Result);
    page.textLine("q", TextRole::Result);
    // An echo is a paragraph, so like a table it ends the run of text: the step "t" after it gets
    // no <BR>, while "y" after "x" does.
    page.echo("post(f);");
    page.textLine("t", TextRole::Step);
    EXPECT_EQ(dir.read("page001.html"),
              kHeader + "<FONT size=2>x</FONT>\r\n<FONT size=2><BR>y</FONT>\r\n<FONT size=2><BR>z</FONT>\r\n" +
                  table +
                  "<FONT size=2>s</FONT>\r\n<FONT size=2>r</FONT>\r\n<FONT size=2>q</FONT>\r\n"
                  "<P><FONT size=3 color=#FF0000>>>post(f);</FONT></P>\r\n<FONT size=2>t</FONT>\r\n");
}

TEST_F(HtmlPageTest, ErrorReportsOfEveryCode) {
    page.resetPage();
    // Eight codes give six lines, since 0 and 7 write nothing. Only code 3 quotes the name it is
    // given.
    for (std::uint8_t code = 0; code <= 7; ++code) page.error(code, code == 3 ? "vec" : "ignored", "a cause the page leaves out");
    page.error(3, "", "");
    EXPECT_EQ(dir.read("page001.html"),
              kHeader + "<FONT size=2><BR><B>Error 1: syntax error</B></FONT>\r\n"
                        "<FONT size=2><BR><B>Error 2: unknown indentifier</B></FONT>\r\n"
                        "<FONT size=2><BR><B>Error 3: wrong type of parameter in \"vec\"</B></FONT>\r\n"
                        "<FONT size=2><BR><B>Error 4: wrong alphabet</B></FONT>\r\n"
                        "<FONT size=2><BR><B>Error 5: unallowed operation</B></FONT>\r\n"
                        "<FONT size=2><BR><B>Error 6: this task will got a lot of time</B></FONT>\r\n"
                        "<FONT size=2><BR><B>Error 3: wrong type of parameter in \"\"</B></FONT>\r\n");
}

TEST_F(HtmlPageTest, AMissingWorkFolderThrowsAnErrorThatNamesTheFile) {
    session.workDir = dir.workDir() + "missing/";
    try {
        // The page file is the first to fail here, so the error carries its path and not the
        // log's.
        page.resetPage();
        FAIL() << "no error";
    } catch (const IoError& e) {
        EXPECT_EQ(e.path(), dir.workDir() + "missing/page001.html");
        EXPECT_NE(std::string(e.what()).find("missing/page001.html"), std::string::npos);
    }
}

TEST_F(HtmlPageTest, AFailedWriteKeepsWhatWasWrittenBefore) {
    page.resetPage();
    page.writeText("kept");
    // The file must go first, because a directory cannot be created under a name that a file still
    // holds.
    std::filesystem::remove(dir.path() / "tempwork.lwk");
    std::filesystem::create_directory(dir.path() / "tempwork.lwk");  // the log cannot be opened now
    EXPECT_THROW(page.logCommand("f;"), IoError);
    EXPECT_EQ(dir.read("page001.html"), kHeader + "<FONT size=2>kept</FONT>\r\n");
}

}  // namespace
}  // namespace qv
