// The view's shortening of long page fragments, on the fragments statements
// really write: a table keeps its heading and 64 rows below it and says how
// many it has; a line of more than 1,024 values keeps that many and says how
// many it has; a picture too large for Qt to read is named. Shorter ones, and
// the page file, keep every byte.
#include <gtest/gtest.h>

#include <QImageReader>
#include <QSize>
#include <QString>
#include <random>
#include <string>

#include "commands/executor.h"
#include "output/html_page.h"
#include "support/temp_dir.h"
#include "support/test_surface.h"
#include "ui/page_view.h"

namespace qv {
namespace {

class PageViewTest : public ::testing::Test {
protected:
    PageViewTest() {
        session.workDir = dir.workDir();
        session.out = &page;
        page.resetPage();
    }

    // The page bytes a statement adds.
    std::string fragment(const std::string& line) {
        const std::string before = dir.read("page001.html");
        executeCommand(session, line);
        std::string added = dir.read("page001.html").substr(before.size());
        EXPECT_EQ(added.find("<B>Error"), std::string::npos) << line.substr(0, 60);
        return added;
    }
    std::string view(const std::string& bytes) {
        return PageView::viewHtml(bytes, QString::fromStdString(page.pagePath())).toStdString();
    }

    // A stored vector of n inputs a, b, c, ... with random values.
    void storeVector(const std::string& name, int n) {
        std::string digits, header;
        for (int r = 0; r < (1 << n); ++r) digits += rng() % 2 ? '1' : '0';
        for (int i = 0; i < n; ++i) header += (i ? "," : "") + std::string(1, static_cast<char>('a' + i));
        fragment(name + ":=vec(" + digits + ",(" + header + "));");
    }
    static std::string group(int from, int count) {
        std::string names;
        for (int i = from; i < from + count; ++i) names += (i > from ? "," : "") + std::string(1, static_cast<char>('a' + i));
        return "(" + names + ")";
    }

    testing::TempDir dir;
    Session session;
    TestSurfaceFactory pictures;
    HtmlPage page{session, pictures};
    std::mt19937 rng{5};
};

// Rows of the outermost tables of a piece of HTML, the nested ones (the
// corner of a Karnaugh map) not counted.
int outerRows(const std::string& html) {
    int depth = 0, rows = 0;
    for (std::size_t at = html.find('<'); at != std::string::npos; at = html.find('<', at + 1)) {
        if (html.compare(at, 6, "<TABLE") == 0) ++depth;
        else if (html.compare(at, 8, "</TABLE>") == 0) --depth;
        else if (html.compare(at, 4, "<TR>") == 0 && depth == 1) ++rows;
    }
    return rows;
}

int count(const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST_F(PageViewTest, TablesKeepTheirHeadingAndSixtyFourRows) {
    storeVector("q", 12);
    storeVector("r", 14);
    const struct {
        const char* what;
        std::string line;
        int rows;  // below the heading, on the page
    } cases[] = {
        {"a truth table of 6 inputs", "t(a,b,c,d,e,g):=a&b|c&!d|e&g;", 64},
        {"a truth table of 7 inputs", "t(a,b,c,d,e,g,h):=a&b|c&!d|e&g&h;", 128},
        {"a map of 12 inputs", "carnau(q," + group(0, 6) + "," + group(6, 6) + ");", 64},
        {"a map of 14 inputs", "carnau(r," + group(0, 7) + "," + group(7, 7) + ");", 128},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string bytes = fragment(c.line);
        if (c.line.rfind("t(", 0) == 0) bytes = fragment(c.line.substr(0, c.line.find(":=")) + ";");
        ASSERT_EQ(outerRows(bytes), 1 + c.rows) << bytes.substr(0, 300);
        const std::string shown = view(bytes);
        EXPECT_EQ(outerRows(shown), 1 + std::min(c.rows, 64));
        const std::string note = "shown shortened here: 64 of its " + std::to_string(c.rows) + " rows";
        EXPECT_EQ(count(shown, note), c.rows > 64 ? 1 : 0);
        EXPECT_EQ(count(shown, "shortened"), c.rows > 64 ? 1 : 0);
    }
}

TEST_F(PageViewTest, LongLinesOfValuesKeepTheFirst1024) {
    session.options.showSteps = true;
    const struct {
        int inputs;
        std::string line;  // after the vector v of `inputs` inputs is stored
        int values;
    } cases[] = {
        {10, "v;", 1024},
        {11, "v;", 2048},
        {16, "v;", 65536},
        {16, "z:=poly(v);", 65536},  // the coefficients in row order, one table cell
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line + " of " + std::to_string(c.inputs));
        storeVector("v", c.inputs);
        const std::string bytes = fragment(c.line);
        const std::string shown = view(bytes);
        auto digits = [](const std::string& s) {
            // The longest run of values and blanks, counted in values.
            int best = 0, run = 0;
            for (char ch : s) {
                if (ch == '0' || ch == '1') ++run;
                else if (ch != ' ') run = 0;
                best = std::max(best, run);
            }
            return best;
        };
        ASSERT_EQ(digits(bytes), c.values);
        if (c.values <= 1024) {
            EXPECT_EQ(shown, bytes);
            continue;
        }
        EXPECT_EQ(digits(shown), 1024);
        EXPECT_EQ(count(shown, " ...)"), c.line == "v;" ? 1 : 0);  // the vector still closes
        EXPECT_EQ(count(shown, "shown shortened here: 1024 of " + std::to_string(c.values) + "."), 1);
    }
}

// Qt reads no picture past its allocation limit; the view says so in the
// picture's place rather than show a broken image. The limit is lowered here
// to 1 MB (262,144 pixels at 4 bytes) so that small pictures pass it.
TEST_F(PageViewTest, PicturesTooLargeForQtAreNamedNotShown) {
    const int limit = QImageReader::allocationLimit();
    QImageReader::setAllocationLimit(1);
    std::string chain = "a";
    for (int i = 1; i < 40000; ++i) chain += "|a";
    const std::string large = fragment("e:=expr(" + chain + ");");
    const std::string small = fragment("g:=expr(a&b);");
    const std::string shownLarge = view(large), shownSmall = view(small);
    QImageReader::setAllocationLimit(limit);

    const QSize size = QImageReader(QString::fromStdString(dir.workDir() + "pict1.bmp")).size();
    ASSERT_GT(qint64{size.width()} * size.height() * 4, 1024 * 1024);
    EXPECT_EQ(count(large, "<IMG SRC=\"pict1.bmp\">"), 1);
    EXPECT_EQ(count(shownLarge, "<IMG"), 0);
    EXPECT_EQ(count(shownLarge, "[The picture pict1.bmp (" + std::to_string(size.width()) + " x " +
                                    std::to_string(size.height()) + " pixels) is too large to be shown here"),
              1);
    EXPECT_EQ(shownSmall, small);  // a picture Qt reads stays as it is
}

}  // namespace
}  // namespace qv
