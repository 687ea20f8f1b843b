// The page read back for the window: the pictures it refers to, the saved
// copy's declaration, and the view's reading (long tables cut with a note,
// the constructs a simple reader takes otherwise mended). Expected texts are
// written out by hand from small pages.
#include "output/page_markup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qv {
namespace {

using Names = std::vector<std::string>;

TEST(PageMarkup, PictureReferencesAreTheNamesBesideThePage) {
    const struct {
        const char* page;
        Names names;
    } cases[] = {
        {"<IMG SRC=\"pict1.bmp\">", {"pict1.bmp"}},
        {"<img src = \"a.bmp\"><IMG\r\nSRC=\r\n\"b.bmp\">", {"a.bmp", "b.bmp"}},  // any case, blanks around '='
        {"<IMG SRC=\"pict2.bmp\"><IMG SRC=\"pict1.bmp\"><IMG SRC=\"pict2.bmp\">", {"pict2.bmp", "pict1.bmp", "pict2.bmp"}},
        {"<IMG SRC=\"../secret.bmp\"><IMG SRC=\"sub\\x.bmp\"><IMG SRC=\"/etc/x\">", {}},  // folders are left out
        {"<IMG SRC=\"\">", {}},
        {"<IMG SRC=pict1.bmp>", {}},       // no quotes
        {"<IMG SRC=\"pict1.bmp", {}},      // no closing quote
        {"SRC", {}},
        {"", {}},
        {"text SRC \"x\" <IMG SRC=\"ok.bmp\">", {"ok.bmp"}},  // "SRC" without '=' is text
    };
    for (const auto& c : cases) EXPECT_EQ(pictureReferences(c.page), c.names) << c.page;
}

TEST(PageMarkup, ASavedCopyDeclaresItsEncodingInAHead) {
    const std::string head =
        "<HEAD><META http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\"></HEAD>\r\n";
    EXPECT_EQ(pageWithDeclaration("<HTML>\r\n<BODY>\r\nx"), "<HTML>\r\n" + head + "<BODY>\r\nx");
    EXPECT_EQ(pageWithDeclaration("<BODY>x"), head + "<BODY>x");  // a page without its first line
    EXPECT_EQ(pageWithDeclaration(""), head);
}

TEST(PageMarkup, AParagraphIsTheFirstTagAfterBlanks) {
    const struct {
        const char* html;
        bool paragraph;
    } cases[] = {
        {"<P>x</P>", true}, {" \r\n\t<P><FONT>", true}, {"<p class=a>", true}, {"<P", false},
        {"<PRE>", false},   {"<BR><P>", false},         {"x<P>", false},        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(startsWithParagraph(c.html), c.paragraph) << c.html;
}

// A table of `rows` rows numbered from 1, with `inner` nested in its first cell.
std::string table(int rows, const std::string& inner = "") {
    std::string html = "<TABLE border=1>";
    for (int r = 1; r <= rows; ++r) html += "<TR><TD>" + std::string(r == 1 ? inner : "") + std::to_string(r) + "</TD></TR>";
    return html + "</TABLE>";
}

std::string rowsOf(int from, int to) {
    std::string html;
    for (int r = from; r <= to; ++r) html += "<TR><TD>" + std::to_string(r) + "</TD></TR>";
    return html;
}

// The first row of a table is its heading: kept and not counted.
TEST(PageMarkup, TablesOverTheLimitAreCutAndNoted) {
    const ShortenedNote note = [](int kept, int rows) {
        return "[" + std::to_string(kept) + " of " + std::to_string(rows) + " <rows> & more]";
    };
    const std::string noted = "<I>[3 of 5 &lt;rows> & more]</I><BR>";
    const std::string corner = "<TABLE><TR><TD>a</TD></TR><TR><TD>b</TD></TR><TR><TD>c</TD></TR><TR><TD>d</TD></TR></TABLE>";
    const struct {
        const char* name;
        std::string html;
        std::string shown;
    } cases[] = {
        {"under the limit", "x" + table(2) + "y", "x" + table(2) + "y"},
        {"at the limit", "x" + table(4) + "y", "x" + table(4) + "y"},  // whole: no note
        {"over the limit", "x" + table(6) + "y", "x<TABLE border=1>" + rowsOf(1, 4) + "</TABLE>" + noted + "y"},
        {"two tables, each on its own", table(6) + table(1),
         "<TABLE border=1>" + rowsOf(1, 4) + "</TABLE>" + noted + table(1)},
        // The rows of a nested table count for nothing; it stays whole in its row.
        {"a nested table", table(2, corner), table(2, corner)},
        {"a nested table in a long one", table(6, corner),
         "<TABLE border=1><TR><TD>" + corner + "1</TD></TR>" + rowsOf(2, 4) + "</TABLE>" + noted},
        {"no table", "<P>text &nbsp <B>x</B>", "<P>text &nbsp <B>x</B>"},
        {"a table without its end", "<TABLE>" + rowsOf(1, 6), "<TABLE>" + rowsOf(1, 4)},
    };
    for (const auto& c : cases) EXPECT_EQ(shortenTables(c.html, 3, note), c.shown) << c.name;
}

TEST(PageMarkup, PicturesAreKeptOrReplacedByTheirNote) {
    const PictureNote note = [](const std::string& name) { return name == "pict2.bmp" ? "<" + name + "> too large" : ""; };
    const std::string page = "a<IMG SRC=\"pict1.bmp\">b<IMG SRC=\"pict2.bmp\" ALIGN=top>c";
    EXPECT_EQ(replacePictures(page, note), "a<IMG SRC=\"pict1.bmp\">b<I>&lt;pict2.bmp> too large</I>c");
    EXPECT_EQ(replacePictures("no pictures", note), "no pictures");
}

TEST(PageMarkup, TheConstructsASimpleReaderTakesOtherwiseAreMended) {
    const struct {
        const char* html;
        const char* mended;
    } cases[] = {
        {"&nbsp", "&nbsp;"},
        {"a&nbspb&nbsp;c", "a&nbsp;b&nbsp;c"},
        {"&nbsp;&nbsp;", "&nbsp;&nbsp;"},
        {"<TR><TD>0</TD></TD><TR>", "<TR><TD>0</TD></TR><TR>"},
        {"</TD></TD></TD>", "</TD></TR></TD>"},
        {"<td></td></td>", "<td></td></td>"},  // the page writes its tags in upper case
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(mendedForSimpleReaders(c.html), c.mended) << c.html;
}

}  // namespace
}  // namespace qv
