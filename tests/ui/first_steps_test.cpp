// A first start: the welcome page with statements that a click puts into the
// command line, the command line's placeholder, and the manual opening large
// at its first steps. Every test starts from empty settings, as a first start does.
#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QDir>
#include <QTextBrowser>
#include <QScreen>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>

#include "ui/page_windows.h"
#include "ui/welcome_page.h"
#include "window_fixture.h"

namespace qv::test {
namespace {

class FirstStepsTest : public MainWindowTest {
protected:
    // Clicks the text `text` of the view as a user does with the mouse.
    void clickText(const QString& text) {
        QTextBrowser* view = w().pageView();
        const QTextCursor found = view->document()->find(text);
        ASSERT_FALSE(found.isNull()) << text.toStdString();
        QTextCursor inside(view->document());
        inside.setPosition(found.selectionStart() + 1);
        const QPoint at = view->cursorRect(inside).center();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    }
    void restart() {
        window_.reset();
        start();
    }
};

TEST_F(FirstStepsTest, AFirstStartShowsTheWelcomePageAndThePlaceholderOnlyTheFirstTime) {
    start();
    EXPECT_TRUE(w().welcomeShown());
    EXPECT_TRUE(shown().contains("Welcome to Quorvel"));
    for (const QString& statement : welcomeStatements()) EXPECT_TRUE(shown().contains(statement)) << statement.toStdString();
    EXPECT_TRUE(shown().contains("File > Examples"));
    EXPECT_TRUE(shown().contains("F1"));
    EXPECT_EQ(w().commandLine()->placeholderText(), "for example v:=vec(0110,(a,b));");
    // The welcome page is the view's alone: the page file stays empty.
    EXPECT_EQ(pageBytes(), kEmptyPage);

    restart();
    EXPECT_FALSE(w().welcomeShown());
    EXPECT_FALSE(shown().contains("Welcome"));
    EXPECT_EQ(w().commandLine()->placeholderText(), "for example v:=vec(0110,(a,b));");
}

TEST_F(FirstStepsTest, ThreeStatementsClickedFromTheWelcomePageRunOneAfterTheOther) {
    start();
    w().resize(760, 540);
    w().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w()));
    const QStringList statements = welcomeStatements();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        if (i > 0) {
            w().findChild<QAction*>("Welcome1")->trigger();  // Help > Welcome page
            ASSERT_TRUE(w().welcomeShown());
        }
        clickText(statements[i]);
        EXPECT_EQ(w().commandLine()->text(), statements[i]);
        EXPECT_TRUE(w().commandLine()->hasFocus());
        QTest::keyClick(w().commandLine(), Qt::Key_Return);
        // The first statement takes the welcome page away; the page shows the work.
        EXPECT_FALSE(w().welcomeShown());
        EXPECT_FALSE(shown().contains("Welcome"));
        EXPECT_TRUE(shown().contains(">>" + statements[i])) << shown().toStdString();
        EXPECT_TRUE(w().commandLine()->text().isEmpty());
    }
    EXPECT_EQ(vectors(), "v(a,b)");
    EXPECT_EQ(expressions(), "m");
    EXPECT_EQ(functions(), "f(a,b)");
    EXPECT_FALSE(contains(pageBytes(), "Welcome"));
}

TEST(WelcomeLinks, OnlyTheWelcomePagesOwnLinksGiveAStatement) {
    const QStringList statements = welcomeStatements();
    ASSERT_GE(statements.size(), 3);
    const struct {
        const char* link;
        QString statement;
    } cases[] = {
        {"try:0", statements[0]},
        {"try:2", statements[2]},
        {"try:-1", QString()},
        {"try:99", QString()},
        {"try:x", QString()},
        {"http://example.org/try:0", QString()},
        {"pict1.bmp", QString()},
    };
    for (const auto& c : cases) EXPECT_EQ(welcomeStatementOf(QUrl(c.link)), c.statement) << c.link;
    // Each statement of the page is linked to itself.
    QTextDocument page;
    page.setHtml(welcomeHtml());
    int links = 0;
    for (QTextBlock b = page.begin(); b != page.end(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isAnchor()) {
                ++links;
                EXPECT_EQ(welcomeStatementOf(QUrl(it.fragment().charFormat().anchorHref())), it.fragment().text());
            }
    EXPECT_EQ(links, statements.size());
}

TEST_F(FirstStepsTest, HelpOpensLargeAtTheFirstSteps) {
    QDir().mkpath(exeDir_ + "help");
    writeBytes(exeDir_ + "help/help.html", "<h1>Manual</h1><h2 id=\"first-steps\">First steps</h2><p>Type.</p>");
    start();
    w().findChild<QAction*>("Help1")->trigger();  // F1 reaches it too (the keyboard test)
    TForm2* help = w().helpWindow();
    ASSERT_TRUE(help->isVisible());
    EXPECT_EQ(help->browser()->source().fragment(), "first-steps");
    EXPECT_TRUE(help->browser()->toPlainText().contains("First steps"));
    // Large enough to read, where the screen allows it.
    const QSize room = help->screen()->availableGeometry().size();
    EXPECT_GE(help->width(), std::min(600, room.width() - 40)) << room.width();
    EXPECT_GE(help->height(), std::min(500, room.height() - 80)) << room.height() << " " << help->height();
    help->close();
}

}  // namespace
}  // namespace qv::test
