// The window under long work and around the user's work: the event loop keeps
// answering during a long search, Cancel ends it with error 6, closing by the
// frame asks, Cancel on the save question keeps the work, the previous log is
// kept for recovery, the name lists can be used, UTF-8 work files are read,
// the page view appends and shortens, and settings are remembered.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <random>

#include "ui/long_task_progress.h"
#include "ui/name_list.h"
#include "ui/page_windows.h"
#include "ui/recovery_store.h"
#include "ui/work_files.h"
#include "window_fixture.h"

namespace qv::test {
namespace {

// A dense random vector of ten inputs: its minimal form takes many seconds, far
// longer than any of these tests waits before cancelling.
QString longSearch() {
    std::mt19937 random(7);
    QString bits;
    for (int i = 0; i < 1024; ++i) bits += (random() % 10 < 7) ? '1' : '0';
    return "u:=mindnf(vec(" + bits + ",(a,b,c,d,e,f,g,h,i,j)));";
}

class WindowWorkTest : public MainWindowTest {
protected:
    // Starts the long search from the command line and returns once the
    // progress window is up; `during` runs from the event loop meanwhile.
    void startLongSearch(const std::function<void()>& whenShown) {
        if (!w().allowLongTasksAction()->isChecked()) w().allowLongTasksAction()->trigger();
        w().commandLine()->setText(longSearch());
        QTimer poll;
        poll.setInterval(20);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (w().progress() && w().progress()->dialog() && w().progress()->dialog()->isVisible()) {
                poll.stop();
                whenShown();
            }
        });
        poll.start();
        QTest::keyClick(w().commandLine(), Qt::Key_Return);  // returns when the work has ended
        poll.stop();
    }
};

TEST_F(WindowWorkTest, TheEventLoopAnswersDuringALongSearchAndCancelEndsItWithError6) {
    start().show();
    int ticks = 0;
    bool lineDisabled = false, helpOpened = false;
    QTimer clock;
    QObject::connect(&clock, &QTimer::timeout, [&] {
        if (w().busy()) ++ticks;
    });
    clock.start(10);
    startLongSearch([&] {
        lineDisabled = !w().commandLine()->isEnabled();
        QVERIFY(w().statusBar()->currentMessage().contains("long search"));
        w().showHelp();  // Help opens while the search runs
        helpOpened = w().helpWindow()->isVisible();
        QPushButton* cancel = w().progress()->dialog()->findChild<QPushButton*>();
        QVERIFY(cancel != nullptr);
        QTest::mouseClick(cancel, Qt::LeftButton);
    });
    EXPECT_GT(ticks, 5);  // a timer fired again and again while the search ran
    EXPECT_TRUE(lineDisabled);
    EXPECT_TRUE(helpOpened);
    EXPECT_TRUE(shown().contains("Error 6"));
    EXPECT_EQ(expressions(), "");
    EXPECT_TRUE(w().statusBar()->currentMessage().startsWith("Cancelled")) << w().statusBar()->currentMessage().toStdString();
    // The window takes the next command as usual: the keys reach the command
    // line (type() checks that they arrived, which a disabled line refuses)
    // and Enter runs it (a window still busy would ignore it).
    type("g:=1;");
    EXPECT_EQ(functions(), "g");
    EXPECT_TRUE(w().statusBar()->currentMessage().startsWith("Done")) << w().statusBar()->currentMessage().toStdString();
}

TEST_F(WindowWorkTest, NewWorkAndFrameCloseDuringASearchCancelItFirst) {
    start().show();
    dialogs_.answers = {A::No};
    startLongSearch([&] { w().newWork(); });
    EXPECT_EQ(dialogs_.questions, QStringList{TForm1::kAskSaveWork});
    EXPECT_EQ(pageBytes(), kEmptyPage);  // the cancelled search ended before the new work began
    EXPECT_EQ(w().session().varCount(), 0);

    dialogs_.answers = {A::Cancel};
    startLongSearch([&] { w().close(); });
    EXPECT_TRUE(w().isVisible());
    EXPECT_TRUE(shown().contains("Error 6"));
}

TEST_F(WindowWorkTest, Error6WithoutLongTasksSaysHowToAllowThem) {
    start();
    type(longSearch());
    EXPECT_TRUE(shown().contains("Error 6"));
    EXPECT_TRUE(w().statusBar()->currentMessage().contains("allow long tasks"));
}

TEST_F(WindowWorkTest, FrameCloseAndNewWorkAskAndCancelKeepsTheWork) {
    struct Case {
        const char* name;
        bool viaFrame;  // else New work
        std::deque<A> answers;
        QString saveAs;  // the save dialog's answer when asked; empty = cancelled
        bool workGoes;
    };
    const QString file = "saved.lwk";
    const Case cases[] = {
        {"frame: Cancel", true, {A::Cancel}, {}, false},
        {"frame: Yes, save dialog cancelled", true, {A::Yes}, "", false},
        {"frame: No, stay", true, {A::No, A::No}, {}, false},
        {"frame: No, leave", true, {A::No, A::Yes}, {}, true},
        {"frame: Yes and saved, leave", true, {A::Yes, A::Yes}, file, true},
        {"new work: Cancel", false, {A::Cancel}, {}, false},
        {"new work: Yes, save dialog cancelled", false, {A::Yes}, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs_ = FakeDialogs();
        start().show();
        type("g:=1;");
        const std::string page = pageBytes(), log = logBytes();
        dialogs_.answers = c.answers;
        const bool asksFile = c.answers.front() == A::Yes;
        if (asksFile) dialogs_.saveNames = {c.saveAs.isEmpty() ? QString() : exeDir_ + "works/" + c.saveAs};
        if (c.viaFrame) {
            QCloseEvent frame;  // what the window manager sends
            QApplication::sendEvent(&w(), &frame);
            EXPECT_EQ(frame.isAccepted(), c.workGoes);
        } else {
            w().newWork();
        }
        EXPECT_TRUE(dialogs_.answers.empty());
        EXPECT_TRUE(dialogs_.saveNames.empty());
        if (!c.workGoes) {
            EXPECT_EQ(functions(), "g");
            EXPECT_EQ(pageBytes(), page);
            EXPECT_EQ(logBytes(), log);
        }
        if (!c.saveAs.isEmpty()) {
            EXPECT_EQ(readBytes(exeDir_ + "works/" + c.saveAs), log);
        }
    }
}

TEST_F(WindowWorkTest, ThePreviousLogIsKeptAndCanBeRestored) {
    start();
    EXPECT_FALSE(w().restoreAction()->isEnabled());  // a first run has nothing to restore
    type("f(a):=!a;");
    type("v:=vec(0110,(a,b));");
    const std::string log = logBytes();
    window_.reset();  // the program ends without saving

    start();
    EXPECT_EQ(logBytes(), "");  // the new session starts empty as always
    ASSERT_EQ(w().recoveryStore().copies().size(), 1u);
    EXPECT_EQ(readBytes(w().recoveryStore().copies()[0].path), log);
    ASSERT_TRUE(w().restoreAction()->isEnabled());
    dialogs_.choices = {0};
    w().restoreAction()->trigger();
    EXPECT_EQ(functions(), "f(a)");
    EXPECT_EQ(vectors(), "v(a,b)");
    EXPECT_EQ(logBytes(), log);
    EXPECT_EQ(title(), ":: Quorvel ::*");

    // The restored lines are this session's work too and are kept at the next
    // start; an empty log adds no copy; a copy kept by an earlier version joins
    // the list.
    window_.reset();
    start();
    window_.reset();
    writeBytes(exeDir_ + "temp/recovery.lwk", "g:=1;\r\n");
    start();
    const std::vector<RecoveryCopy> copies = w().recoveryStore().copies();
    ASSERT_EQ(copies.size(), 3u);
    EXPECT_EQ(readBytes(copies[0].path), "g:=1;\r\n");  // by the time it was written
    EXPECT_EQ(readBytes(copies[1].path), log);
    EXPECT_EQ(readBytes(copies[2].path), log);
    EXPECT_FALSE(QFile::exists(exeDir_ + "temp/recovery.lwk"));
}

TEST_F(WindowWorkTest, NameListsScrollSelectCopyAndOfferNames) {
    start().show();
    for (char suffix = 'a'; suffix < 'u'; ++suffix) type(QString("functionwithalongname%1(a,b,c):=a&b|c;").arg(suffix));
    auto* list = static_cast<NameList*>(w().functionList());
    EXPECT_TRUE(list->isEnabled());
    EXPECT_TRUE(list->isReadOnly());
    QApplication::processEvents();
    EXPECT_GT(list->verticalScrollBar()->maximum(), 0);    // entries past the visible ones are reachable
    EXPECT_GT(list->horizontalScrollBar()->maximum(), 0);  // long names scroll sideways
    EXPECT_EQ(list->lineAt(QPoint(6, 8)), "functionwithalongnamea(a,b,c)");  // the tooltip's text

    list->selectAll();
    list->copy();
    EXPECT_TRUE(QApplication::clipboard()->text().startsWith("functionwithalongnamea(a,b,c)\n"));

    w().commandLine()->setText("carnau(");
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(6, 8));
    EXPECT_EQ(w().commandLine()->text(), "carnau(functionwithalongnamea");
    EXPECT_TRUE(w().commandLine()->hasFocus() || !QApplication::focusWidget());

    const std::pair<QString, QString> names[] = {{"f(a,b)", "f"}, {"v", "v"}, {"", ""}, {"g()", "g"}};
    for (const auto& [line, name] : names) EXPECT_EQ(NameList::nameOf(line), name) << line.toStdString();
}

TEST_F(WindowWorkTest, KeysPressedOnThePageGoToTheCommandLine) {
    start().show();
    w().pageView()->setFocus();
    QTest::keyClicks(w().pageView(), "g:=1;");
    EXPECT_EQ(w().commandLine()->text(), "g:=1;");
    QTest::keyClick(w().pageView(), Qt::Key_Return);
    EXPECT_EQ(functions(), "g");
}

TEST_F(WindowWorkTest, WorkFilesInUtf8AreReadAsWindows1251) {
    const std::string cp1251 = "// \xCF\xF0\xE8\xE2\xE5\xF2";  // "// Привет"
    struct Case {
        const char* name;
        std::string bytes;
        std::string expected;
    };
    const Case cases[] = {
        {"UTF-8", "// \xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82", cp1251},
        {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF// \xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82", cp1251},
        {"Windows-1251 (not UTF-8)", cp1251, cp1251},
        {"ASCII", "g:=1;", "g:=1;"},
    };
    for (const Case& c : cases) EXPECT_EQ(workFileText(c.bytes), c.expected) << c.name;

    start();
    writeBytes(exeDir_ + "works/teacher.lwk", cases[0].bytes + "\r\nf(x):=x;\r\n");
    dialogs_.openNames = {exeDir_ + "works/teacher.lwk"};
    w().addWork();
    EXPECT_TRUE(contains(pageBytes(), "\xCF\xF0\xE8\xE2\xE5\xF2"));
    EXPECT_TRUE(shown().contains(QString::fromUtf8("Привет")));
    EXPECT_EQ(functions(), "f(x)");
}

TEST_F(WindowWorkTest, TheViewAppendsWhatTheFileShowsAndShortensLongTables) {
    start();
    type("// first");
    type("f(a,b,c,d,e,g,h):=a&b|c&!d|e&g&h;");
    type("f(a,b,c,d,e,g,h);");  // a truth table of 128 rows
    type("// last");
    // A command's echo is a paragraph and starts its own line, after a table too.
    for (const char* echo : {">>f(a,b,c,d,e,g,h):=", ">>f(a,b,c,d,e,g,h);"}) {
        const QTextCursor at = w().pageView()->document()->find(echo);
        ASSERT_FALSE(at.isNull()) << echo;
        EXPECT_TRUE(at.block().text().startsWith(echo)) << at.block().text().toStdString();
    }
    const QString built = shown();
    // The heading row is shown and not counted: 64 of the 128 rows below it.
    EXPECT_TRUE(built.contains("shown shortened here: 64 of its 128 rows"));
    EXPECT_TRUE(built.contains(QDir::toNativeSeparators(w().workDir() + "page001.html")));
    EXPECT_TRUE(built.endsWith("last") || built.trimmed().endsWith("last"));
    // The file holds the whole table; the view, built command by command, reads
    // as a whole reload does (the breaks between fragments aside).
    std::size_t rows = 0;
    for (std::size_t at = 0; (at = pageBytes().find("</TR>", at)) != std::string::npos; ++at) ++rows;
    EXPECT_GE(rows, 128u);
    w().showPage();
    auto text = [](QString s) { return s.remove(QRegularExpression("\\s")); };
    EXPECT_EQ(text(shown()), text(built));
}

TEST_F(WindowWorkTest, SaveGoesToTheCurrentFileAndSaveAsAsks) {
    start().show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w()));
    type("g:=1;");
    const QString first = exeDir_ + "works/first.lwk", second = exeDir_ + "works/second.lwk";
    dialogs_.saveNames = {first};
    QTest::keyClick(w().commandLine(), Qt::Key_S, Qt::ControlModifier);  // no file yet: asks
    EXPECT_EQ(title(), captionWith(first));
    EXPECT_TRUE(w().statusBar()->currentMessage().contains("saved"));
    type("h:=0;");
    EXPECT_EQ(title(), captionWith(first) + "*");
    QTest::keyClick(w().commandLine(), Qt::Key_S, Qt::ControlModifier);  // to the same file, no question
    EXPECT_EQ(dialogs_.saveFolders.size(), 1);
    EXPECT_EQ(readBytes(first), logBytes());
    EXPECT_EQ(title(), captionWith(first));

    dialogs_.saveNames = {second};
    QTest::keyClick(w().commandLine(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(dialogs_.saveFolders.size(), 2);
    EXPECT_EQ(readBytes(second), logBytes());
    EXPECT_EQ(title(), captionWith(second));

    // Save As onto an existing file asks first: No leaves it as it was, Yes replaces it.
    type("k:=1;");
    const std::string firstBytes = readBytes(first);
    for (const A answer : {A::No, A::Yes}) {
        dialogs_.saveNames = {first};
        dialogs_.answers = {answer};
        QTest::keyClick(w().commandLine(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_TRUE(dialogs_.questions.last().contains("already exists")) << dialogs_.questions.last().toStdString();
        EXPECT_EQ(readBytes(first), answer == A::Yes ? logBytes() : firstBytes);
        EXPECT_EQ(title(), answer == A::Yes ? captionWith(first) : captionWith(second) + "*");
    }
    EXPECT_TRUE(dialogs_.answers.empty());
}

TEST_F(WindowWorkTest, ShowStepsAddsTheStepsAfterTheResultWhileChecked) {
    start();
    type("m:=mindnf(vec(0111,(a,b)));");
    EXPECT_FALSE(contains(pageBytes(), "<TABLE"));
    w().showStepsAction()->trigger();
    type("n:=mindnf(vec(0111,(a,b)));");
    EXPECT_TRUE(contains(pageBytes(), "<TD>glued</TD>\r\n<TD>stage 1</TD>"));
    EXPECT_TRUE(shown().contains("mindnf: essential P1, P2; chosen P1, P2; K = 2")) << shown().toStdString();
    w().showStepsAction()->trigger();
    const std::string before = pageBytes();
    type("k:=mindnf(vec(0111,(a,b)));");
    EXPECT_FALSE(contains(pageBytes().substr(before.size()), "<TABLE"));
}

TEST_F(WindowWorkTest, OptionsFolderAndGeometryAreRememberedBetweenRuns) {
    start().show();
    w().redStringsAction()->trigger();
    w().allowLongTasksAction()->trigger();
    w().showStepsAction()->trigger();
    EXPECT_TRUE(w().session().options.showSteps);
    QDir().mkpath(exeDir_ + "elsewhere");
    dialogs_.saveNames = {exeDir_ + "elsewhere/a.lwk"};
    w().saveWork();
    w().setGeometry(100, 120, 700, 500);
    const QRect geometry = w().geometry();
    dialogs_.answers = {A::No, A::Yes};
    w().closeProgram();
    window_.reset();

    start();
    EXPECT_FALSE(w().redStringsAction()->isChecked());
    EXPECT_TRUE(w().allowLongTasksAction()->isChecked());
    EXPECT_TRUE(w().showStepsAction()->isChecked());
    EXPECT_FALSE(w().session().options.redStrings);
    EXPECT_TRUE(w().session().options.allowLongTasks);
    EXPECT_EQ(w().geometry().size(), geometry.size());
    dialogs_.openNames = {""};
    w().addWork();
    EXPECT_EQ(dialogs_.openFolders, QStringList{exeDir_ + "elsewhere/"});
}

TEST_F(WindowWorkTest, HelpAndAboutOpenOnTheScreenAndCloseWithEscape) {
    start().show();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    w().move(screen.right() - 50, screen.bottom() - 50);  // the main window pushed to a corner
    const std::pair<const char*, PageWindow*> windows[] = {{"help", w().helpWindow()}, {"about", w().aboutWindow()}};
    for (auto [name, window] : windows) {
        SCOPED_TRACE(name);
        name == std::string("help") ? w().showHelp() : w().showAbout();
        ASSERT_TRUE(window->isVisible());
        EXPECT_TRUE(screen.contains(window->frameGeometry())) << window->x() << "," << window->y() << " " << window->width() << "x" << window->height() << " in "
            << screen.width() << "x" << screen.height() << "@" << screen.x() << "," << screen.y() << " geometry " << window->geometry().x() << "," << window->geometry().y();
        QTest::keyClick(window->browser(), Qt::Key_Escape);
        EXPECT_FALSE(window->isVisible());
    }
    // About also has a button that closes it.
    w().showAbout();
    auto* close = w().aboutWindow()->findChild<QPushButton*>();
    ASSERT_NE(close, nullptr);
    QTest::mouseClick(close, Qt::LeftButton);
    EXPECT_FALSE(w().aboutWindow()->isVisible());
}

}  // namespace
}  // namespace qv::test
