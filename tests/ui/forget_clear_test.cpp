// Forgetting a name (the lists' context menu, Edit > Forget) and Edit > Clear
// page: what they change in the lists, the page and the log, and that the
// saved work replays to the same workspace and page; and the splitter between
// the page and the lists, remembered between runs.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QStatusBar>
#include <QTextBlock>

#include "ui/name_list.h"
#include "window_fixture.h"

namespace qv::test {
namespace {

class ForgetClearTest : public MainWindowTest {
protected:
    // The point of the viewport where line `line` (0-based) of the list stands;
    // -1 for a point below the last line.
    static QPoint lineAt(QPlainTextEdit* list, int line) {
        if (line < 0) return QPoint(10, list->viewport()->height() - 4);
        QTextCursor c(list->document()->findBlockByNumber(line));
        return list->cursorRect(c).center() + QPoint(2, 0);
    }
    // Right-clicks line `line` of the list and chooses the menu item `item`; false when there is none.
    bool contextChoose(QPlainTextEdit* list, int line, const QString& itemName) {
        const QPoint at = lineAt(list, line);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, list->viewport()->mapToGlobal(at));
        QApplication::sendEvent(list->viewport(), &event);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return false;
        QAction* chosen = menu->findChild<QAction*>(itemName);
        const bool found = chosen != nullptr;
        if (found) chosen->trigger();
        menu->close();
        return found;
    }
    QAction* action(const char* name) { return w().findChild<QAction*>(name); }
    void showWindow() {
        w().resize(760, 540);
        w().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w()));
    }
};

TEST_F(ForgetClearTest, TheListsContextMenuForgetsTheNameOfTheLineClicked) {
    start();
    showWindow();
    type("f(a,b):=a&!b;");
    type("g(x):=!x;");
    type("v:=vec(0110,(a,b));");
    ASSERT_EQ(functions(), "f(a,b)\ng(x)");
    dialogs_.saveNames = {exeDir_ + "works/three.lwk"};
    w().saveWork();
    ASSERT_FALSE(w().isWindowModified());

    ASSERT_TRUE(contextChoose(w().functionList(), 1, "forgetName"));
    EXPECT_EQ(functions(), "f(a,b)");
    EXPECT_EQ(vectors(), "v(a,b)");
    EXPECT_TRUE(contains(logBytes(), "forget(g);\r\n"));
    EXPECT_TRUE(shown().contains("g is forgotten"));
    EXPECT_TRUE(w().isWindowModified());
    // Below the last line there is no name and so no Forget.
    EXPECT_FALSE(contextChoose(w().functionList(), -1, "forgetName"));
    EXPECT_EQ(functions(), "f(a,b)");
}

TEST_F(ForgetClearTest, EditForgetTakesTheLineClickedInAListAndNothingWithoutOne) {
    start();
    showWindow();
    type("f(a,b):=a&!b;");
    type("v:=vec(0110,(a,b));");
    type("w:=vec(1000,(a,b));");
    const std::string logBefore = logBytes();

    action("Forget1")->trigger();  // no line chosen yet: only a word in the status bar
    EXPECT_EQ(logBytes(), logBefore);
    EXPECT_TRUE(w().statusBar()->currentMessage().contains("Click the line of a name"));

    QTest::mouseClick(w().vectorList()->viewport(), Qt::LeftButton, Qt::NoModifier, lineAt(w().vectorList(), 1));
    action("Forget1")->trigger();
    EXPECT_EQ(vectors(), "v(a,b)");
    EXPECT_EQ(functions(), "f(a,b)");
    EXPECT_EQ(logBytes(), logBefore + "forget(w);\r\n");
    // The lists were rebuilt: the next Forget needs a line chosen again.
    action("Forget1")->trigger();
    EXPECT_EQ(vectors(), "v(a,b)");
}

TEST_F(ForgetClearTest, ClearPageEmptiesTheViewKeepsTheWorkAndTheSavedWorkReplaysToTheSame) {
    start();
    showWindow();
    type("f(a,b):=a&!b;");
    type("v:=vec(0110,(a,b));");
    ASSERT_TRUE(shown().contains(">>f(a,b):=a&!b;"));
    action("Clearpage1")->trigger();
    EXPECT_EQ(pageBytes(), kEmptyPage);
    EXPECT_FALSE(shown().contains("f(a,b)"));
    EXPECT_EQ(functions(), "f(a,b)");
    EXPECT_EQ(vectors(), "v(a,b)");
    type("m:=mindnf(v);");
    type("forget(f);");  // typed as a statement it does what Edit > Forget does
    EXPECT_TRUE(shown().contains(">>m:=mindnf(v);"));
    EXPECT_FALSE(shown().contains(">>v:=vec"));
    EXPECT_EQ(functions(), "");
    const std::string page = pageBytes();
    const std::string log = logBytes();
    EXPECT_EQ(log, "f(a,b):=a&!b;\r\nv:=vec(0110,(a,b));\r\nclearpage();\r\nm:=mindnf(v);\r\nforget(f);\r\n");

    const QString file = exeDir_ + "works/cleared.lwk";
    dialogs_.saveNames = {file};
    w().saveWork();
    // A new run of the program (its pictures numbered from 1 again) opens the saved work.
    window_.reset();
    start();
    ASSERT_EQ(vectors(), "");
    dialogs_.answers = {A::No};
    dialogs_.openNames = {file};
    w().openWork();
    EXPECT_EQ(functions(), "");
    EXPECT_EQ(vectors(), "v(a,b)");
    EXPECT_EQ(expressions(), "m");
    EXPECT_EQ(pageBytes(), page);
    EXPECT_EQ(logBytes(), log);
    // The view shows the replayed page whole, not the tail of the page before it.
    EXPECT_TRUE(shown().contains(">>m:=mindnf(v);"));
    EXPECT_FALSE(shown().contains(">>v:=vec"));
}

TEST_F(ForgetClearTest, TheSplitterBetweenPageAndListsIsRemembered) {
    start();
    showWindow();
    QSplitter* splitter = w().splitter();
    ASSERT_NE(splitter, nullptr);
    ASSERT_EQ(splitter->count(), 2);
    EXPECT_TRUE(splitter->widget(0)->isAncestorOf(w().pageView()));
    EXPECT_TRUE(splitter->widget(1)->isAncestorOf(w().functionList()));
    const int total = splitter->sizes().value(0) + splitter->sizes().value(1);
    splitter->setSizes({total - 300, 300});
    const QList<int> chosen = splitter->sizes();
    ASSERT_EQ(chosen.value(1), 300);
    dialogs_.answers = {A::No, A::Yes};  // not saved; leave
    ASSERT_TRUE(w().close());

    window_.reset();
    start();
    showWindow();
    EXPECT_EQ(w().splitter()->sizes(), chosen);
}

}  // namespace
}  // namespace qv::test
