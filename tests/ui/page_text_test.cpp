// The window's view of the page shows what was typed: the hostile lines
// entered as a user enters them, and every named character reference of the
// HTML5 table as the view reads a page that holds them. The view reads
// character references by rules of its own (it needs the ';', and it also
// takes "&#+65;"), so it is checked apart from the browser.
#include <gtest/gtest.h>

#include <QStringList>
#include <QTextDocument>
#include <string>
#include <vector>

#include "output/html_page.h"
#include "support/hostile_lines.h"
#include "support/temp_dir.h"
#include "support/test_surface.h"
#include "ui/page_view.h"
#include "ui/text_codec.h"
#include "window_fixture.h"

namespace qv::test {
namespace {

// Each expected text stands in `shown`, in this order. The view, like any
// HTML reader, shows a run of blanks and line breaks as one blank, and runs
// text lines together on one line; both sides are compared so.
void expectTextsInOrder(const QString& shown, const QStringList& expected) {
    const QString text = shown.simplified();
    qsizetype at = 0;
    for (const QString& want : expected) {
        const qsizetype found = text.indexOf(want.simplified(), at);
        EXPECT_GE(found, 0) << "not shown after character " << at << ": " << want.toStdString();
        if (found >= 0) at = found + want.simplified().size();
    }
}

TEST_F(MainWindowTest, TheViewShowsHostileLinesAsTyped) {
    start();
    QStringList expected;
    for (const std::string& text : qv::testing::kHostileComments) {
        enter("//" + fromWindows1251(text));
        expected << fromWindows1251(text);
    }
    for (const std::string& statement : qv::testing::kHostileStatements) {
        enter(QString::fromStdString(statement));
        expected << ">>" + QString::fromStdString(statement);
    }
    expectTextsInOrder(shown(), expected);
    EXPECT_FALSE(shown().contains("PWNED"));
}

TEST(PageViewText, EveryNamedReferenceShowsAsTyped) {
    const std::vector<qv::testing::NamedReference> table = qv::testing::loadNamedReferences();
    ASSERT_EQ(table.size(), 2231u);
    qv::testing::TempDir dir;
    Session session;
    session.workDir = dir.workDir();
    TestSurfaceFactory pictures;
    HtmlPage page(session, pictures);
    page.resetPage();
    // Each name as it stands, followed by a digit, and in the other cases of
    // its letters (the view's own table must not read a name the page left as it is).
    QStringList expected;
    for (const qv::testing::NamedReference& r : table) {
        const QString name = QString::fromStdString(r.name);
        const QString text = " &" + name + " x&" + name + "1 &" + name.toUpper() + " &" + name.toLower();
        page.comment(text.toStdString());
        expected << text;
    }
    QTextDocument view;
    view.setHtml(PageView::viewHtml(dir.read("page001.html"), QString::fromStdString(page.pagePath())));
    expectTextsInOrder(view.toPlainText(), expected);
}

}  // namespace
}  // namespace qv::test
