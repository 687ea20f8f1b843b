// The value displays on the page: exact bytes of every fragment, the numbered
// pictures beside the page, and what happens when a picture cannot be made or
// saved. Each display goes through showWithPicture as a command makes it, so
// the picture numbers and errors are those a command leaves.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "commands/display.h"
#include "commands/session_start.h"
#include "output/html_page.h"
#include "output/file_io.h"
#include "output/picture.h"
#include "output/picture_fixtures.h"
#include "support/test_surface.h"
#include "support/temp_dir.h"

namespace qv {
namespace {

using testing::alphabetOf;
using testing::formula;

const std::string kHeader = "<HTML>\r\n<BODY>\r\n<FONT size=3>\r\n";
const std::string kTableHead =
    "<TABLE align=\"center\" width:=\"50%\" cellpadding=\"1\" cellspacing=\"0\" border=\"1\">\r\n<TR>\r\n";

class HtmlDisplays : public ::testing::Test {
protected:
    HtmlDisplays() { startSession(session, dir.workDir(), page); }

    // Displays through the attached output as a command shows them.
    void definition(const std::string& head, const std::string& text, const Tfunction* picture) {
        showWithPicture(session, picture,
                        [&](Output& out, int n) { return out.functionDefinition(head, text, picture, n); });
    }
    void expression(const std::string& name, const std::string& text, const Tfunction& picture) {
        showWithPicture(session, &picture,
                        [&](Output& out, int n) { return out.expressionDisplay(name, text, picture, n); });
    }
    void function(const std::string& name, const Talphabet& shownAs, const Tfunction& f, const std::string& text,
                  const Tfunction* tableOf) {
        TruthTable table;
        const bool haveTable = tableOf && truthTable(session, *tableOf, table);
        showWithPicture(session, &f, [&](Output& out, int n) {
            return out.functionDisplay(name, shownAs, f, text, haveTable ? &table : nullptr, n);
        });
    }
    void truthTableOf(const Tfunction& f) {
        TruthTable table;
        if (truthTable(session, f, table)) page.writeTruthTable(table);
    }

    // What the page holds after its header.
    std::string body() const {
        const std::string all = dir.read("page001.html");
        EXPECT_EQ(all.substr(0, kHeader.size()), kHeader);
        return all.substr(kHeader.size());
    }
    bool exists(const std::string& name) const { return std::filesystem::exists(dir.path() / name); }
    // The bitmap file that the picture of `f` over `labels` gives.
    std::string expectedBitmap(const Tfunction& f, const Talphabet& labels) {
        auto picture = drawFormula(f, labels, pictures);
        const std::string path = dir.workDir() + "expected.bmp";
        picture->save(path);
        const std::string bytes = readWholeFile(path);
        std::filesystem::remove(path);
        return bytes;
    }

    testing::TempDir dir;
    Session session;
    TestSurfaceFactory pictures;
    HtmlPage page{session, pictures};
};

TEST_F(HtmlDisplays, FunctionDefinitionWritesTheHeadThenTheBareImageTag) {
    const Tfunction f = formula("a&!b");
    definition("f(a,b)", "a&!b", &f);
    page.writeText("next");  // continues on the image's line
    definition("g(x)", "x", nullptr);
    EXPECT_EQ(body(),
              "<FONT size=2><P>f(a,b)=</FONT>\r\n"
              "<IMG SRC=\"pict1.bmp\"><FONT size=2>next</FONT>\r\n"
              "<FONT size=2><P>g(x)=</FONT>\r\n");
    EXPECT_EQ(session.pictCount, 1);
    EXPECT_EQ(dir.read("pict1.bmp"), expectedBitmap(f, f.alphabet));
    EXPECT_FALSE(session.failed());
}

TEST_F(HtmlDisplays, ExpressionDisplayHasACaptionOnlyWithAName) {
    const Tfunction e = formula("(p|q)&r");
    expression("e", "(p|q)&r", e);
    expression("", "(p|q)&r", e);
    expression("m1", "(p|q)&r", e);
    EXPECT_EQ(body(),
              "<P><FONT size=2>e=</FONT>\r\n<IMG SRC=\"pict1.bmp\"></P>\r\n"
              "<IMG SRC=\"pict2.bmp\">"
              "<P><FONT size=2>m1=</FONT>\r\n<IMG SRC=\"pict3.bmp\"></P>\r\n");
    EXPECT_EQ(dir.read("pict2.bmp"), expectedBitmap(e, e.alphabet));
    EXPECT_EQ(session.pictCount, 3);
}

TEST_F(HtmlDisplays, PictureNumbersGoOnFromPictCount) {
    session.pictCount = 41;
    expression("", "a", formula("a"));
    EXPECT_EQ(body(), "<IMG SRC=\"pict42.bmp\">");
    EXPECT_TRUE(exists("pict42.bmp"));
    EXPECT_EQ(session.pictCount, 42);
}

TEST_F(HtmlDisplays, VectorDigitsStandInGroupsOfFour) {
    struct Case {
        std::vector<std::uint8_t> values;
        const char* digits;
    };
    const Case cases[] = {
        {{0, 1, 1, 0, 1, 0, 0, 1}, "0110 1001"},
        {{0, 1, 1, 0}, "0110"},
        {{1}, "1"},
        {{0, 1, 1, 0, 1}, "0110 1"},
        {{0, 3, 0, 255, 0, 0, 0, 0, 1, 1, 1, 1, 0}, "0101 0000 1111 0"},  // non-zero is 1
        {{0, 1, kDontCare, 1, kDontCare}, "01-1 -"},                       // a don't-care row is "-"
    };
    std::string expected;
    for (const Case& c : cases) {
        Tfuncvector v;
        v.values = c.values;
        v.top = static_cast<int>(c.values.size()) - 1;
        page.vectorDisplay("v", v);
        expected += "<P><FONT size=2>v=(</FONT> \r\n" + std::string(c.digits) + ")</P>";
    }
    EXPECT_EQ(body(), expected);
    EXPECT_EQ(session.pictCount, 0);
}

TEST_F(HtmlDisplays, FunctionDisplayShowsCaptionPictureAndTruthTable) {
    // Stored as f(a,b) = a&!b, shown as f(mm,w): the picture uses the shown names.
    const Tfunction f = formula("a&!b");
    const Talphabet shownAs = alphabetOf({"mm", "w"});
    Tfunction table = f;
    table.alphabet = shownAs;
    function("f", shownAs, f, "mm&!w", &table);
    EXPECT_EQ(body(),
              "<P><FONT size=2>f=</FONT>\r\n"
              "<IMG SRC=\"pict1.bmp\"></P>\r\n" +
                  kTableHead +
                  "<TD>mm</TD>\r\n<TD>w</TD>\r\n<TD>function</TD>\r\n</TR>\r\n"
                  "<TR>\r\n<TD>0</TD>\r\n<TD>0</TD>\r\n<TD>False</TD>\r\n</TR>\r\n"
                  "<TR>\r\n<TD>0</TD>\r\n<TD>1</TD>\r\n<TD>False</TD>\r\n</TR>\r\n"
                  "<TR>\r\n<TD>1</TD>\r\n<TD>0</TD>\r\n<TD>True</TD>\r\n</TR>\r\n"
                  "<TR>\r\n<TD>1</TD>\r\n<TD>1</TD>\r\n<TD>False</TD>\r\n</TR>\r\n"
                  "</TABLE>\r\n");
    EXPECT_EQ(dir.read("pict1.bmp"), expectedBitmap(f, shownAs));
    EXPECT_NE(dir.read("pict1.bmp"), expectedBitmap(f, f.alphabet));

    // Without a table function only the caption and the picture.
    page.resetPage();
    function("f", shownAs, f, "mm&!w", nullptr);
    EXPECT_EQ(body(), "<P><FONT size=2>f=</FONT>\r\n<IMG SRC=\"pict2.bmp\"></P>\r\n");
}

TEST_F(HtmlDisplays, TruthTableEdgeShapes) {
    // No inputs: the function cell alone, one row.
    truthTableOf(formula("1"));
    EXPECT_EQ(body(), kTableHead + "<TD>function</TD>\r\n</TR>\r\n<TR>\r\n<TD>True</TD>\r\n</TR>\r\n</TABLE>\r\n");

    // An entry named "0" among the inputs is a constant: no column, no bit.
    page.resetPage();
    truthTableOf(formula("x|0", alphabetOf({"x", "0"})));
    EXPECT_EQ(body(), kTableHead +
                          "<TD>x</TD>\r\n<TD>function</TD>\r\n</TR>\r\n"
                          "<TR>\r\n<TD>0</TD>\r\n<TD>False</TD>\r\n</TR>\r\n"
                          "<TR>\r\n<TD>1</TD>\r\n<TD>True</TD>\r\n</TR>\r\n</TABLE>\r\n");

    // Ten inputs: 1024 rows, the first input the most significant bit.
    page.resetPage();
    truthTableOf(formula("a&!j", alphabetOf({"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"})));
    const std::string ten = body();
    std::size_t rows = 0;
    for (std::size_t at = ten.find("<TR>"); at != std::string::npos; at = ten.find("<TR>", at + 1)) ++rows;
    EXPECT_EQ(rows, 1u + 1024u);
    std::string row512 = "<TR>\r\n<TD>1</TD>\r\n";
    for (int k = 0; k < 9; ++k) row512 += "<TD>0</TD>\r\n";
    row512 += "<TD>True</TD>\r\n</TR>\r\n<TR>\r\n<TD>1</TD>\r\n";  // row 512, then row 513 begins
    EXPECT_NE(ten.find(row512), std::string::npos);
    EXPECT_TRUE(ten.ends_with("<TD>1</TD>\r\n<TD>False</TD>\r\n</TR>\r\n</TABLE>\r\n"));
    EXPECT_FALSE(session.failed());

    // Seventeen inputs do not fit a truth vector: no table and error 5.
    page.resetPage();
    truthTableOf(formula("a", alphabetOf({"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o",
                                          "p", "q"})));
    EXPECT_EQ(body(), "");
    EXPECT_EQ(session.errorCode, ErrUnallowed);
}

TEST_F(HtmlDisplays, PictureBeyondTheLimitsWritesNoDisplayAndSetsError5) {
    TestSurfaceFactory tiny({}, PictureLimits{20, 20, 400});
    HtmlPage small{session, tiny};
    session.out = &small;
    const Tfunction wide = formula("a|b|c");  // 31 pixels wide
    function("f", wide.alphabet, wide, "a|b|c", &wide);
    EXPECT_EQ(session.errorCode, ErrUnallowed);
    session.errorCode = ErrNone;
    expression("e", "a|b|c", wide);
    EXPECT_EQ(session.errorCode, ErrUnallowed);
    session.errorCode = ErrNone;
    definition("g(a,b,c)", "a|b|c", &wide);  // the head stays, no image
    EXPECT_EQ(session.errorCode, ErrUnallowed);
    EXPECT_EQ(body(), "<FONT size=2><P>g(a,b,c)=</FONT>\r\n");
    EXPECT_EQ(session.pictCount, 0);
    EXPECT_FALSE(exists("pict1.bmp"));

    // A picture that fits still works on the same page.
    session.errorCode = ErrNone;
    expression("", "a", formula("a"));
    EXPECT_EQ(session.pictCount, 1);
    EXPECT_FALSE(session.failed());
}

TEST_F(HtmlDisplays, TreesThatCannotBeDrawnWriteNothing) {
    // A malformed tree (a leaf beyond the labels) is error 5.
    function("f", alphabetOf({"x"}), formula("a&b"), "", nullptr);
    EXPECT_EQ(session.errorCode, ErrUnallowed);
    // No tree at all follows an earlier error, which is kept; alone it is error 5.
    session.setWrongType("vec", "an earlier error");
    expression("e", "", Tfunction{});
    EXPECT_EQ(session.errorCode, ErrWrongType);
    session.errorCode = ErrNone;
    expression("e", "", Tfunction{});
    EXPECT_EQ(session.errorCode, ErrUnallowed);
    EXPECT_EQ(body(), "");
    EXPECT_EQ(session.pictCount, 0);
}

TEST_F(HtmlDisplays, UnwritablePictureIsAnInputOutputErrorAndUsesUpItsNumber) {
    session.workDir = dir.workDir() + "missing/";
    try {
        expression("e", "a", formula("a"));
        FAIL() << "no error for a missing work folder";
    } catch (const IoError& e) {
        EXPECT_EQ(e.path(), session.workDir + "pict1.bmp");
    }
    EXPECT_EQ(session.pictCount, 1);
    session.workDir = dir.workDir();
    EXPECT_EQ(body(), "");
}

}  // namespace
}  // namespace qv
