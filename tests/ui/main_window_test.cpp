// The main window driven as a user drives it: keys in the command line, menu
// and toolbar commands, dialogs answered by FakeDialogs, files in a temporary
// program folder.
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTextTable>
#include <QToolBar>
#include <QToolButton>
#include <memory>
#include <tuple>
#include <vector>

#include "support/values.h"
#include "window_fixture.h"
#include "output/file_io.h"
#include "ui/command_line.h"
#include "ui/main_window.h"
#include "ui/page_windows.h"

namespace qv::test {
namespace {

// Each test starts a window over a temporary program folder, gives it command lines, keys or work
// commands, and compares the traces these leave: the page file, the log, the three name lists, the
// title and the view. Answers for the dialogs are queued in dialogs_ before the action that asks
// for them, and the questions, folders and errors it recorded are read afterwards. Within a test
// the window and dialogs_ carry their state from step to step, so the order of the steps matters.
// Tests that run a table of independent cases call start() again for each row.
TEST_F(MainWindowTest, StartsWithAnEmptyPageEmptyListsAndItsFolders) {
    start();
    EXPECT_EQ(title(), ":: Quorvel ::");
    EXPECT_EQ(w().workDir(), exeDir_ + "temp/");
    // The session keeps the same folder as a std::string. The closing slash belongs to both,
    // because file names are appended to the folder directly.
    EXPECT_EQ(w().session().workDir, (exeDir_ + "temp/").toStdString());
    EXPECT_TRUE(QDir(exeDir_ + "temp").exists());
    EXPECT_TRUE(QDir(exeDir_ + "works").exists());
    EXPECT_EQ(pageBytes(), kEmptyPage);
    EXPECT_EQ(logBytes(), "");
    // A first start (no settings) shows the welcome page in the view, not in the page file.
    EXPECT_TRUE(w().welcomeShown());
    EXPECT_TRUE(shown().startsWith("Welcome to Quorvel"));
    EXPECT_EQ(functions(), "");
    EXPECT_EQ(vectors(), "");
    EXPECT_EQ(expressions(), "");
    EXPECT_EQ(w().commandLine()->text(), "");
    EXPECT_EQ(w().session().pictCount, 0);
    EXPECT_TRUE(dialogs_.errors.isEmpty());
    EXPECT_TRUE(w().functionList()->isEnabled());  // enabled so that it scrolls and copies
    EXPECT_TRUE(w().functionList()->isReadOnly());
}

TEST_F(MainWindowTest, MenusToolbarAndOptionsHaveTheirCaptionsAndMarks) {
    start();
    // menu, caption without its mnemonic mark, mnemonic, checkable, checked
    using Item = std::tuple<QString, QString, QChar, bool, bool>;
    // The table is compared as a whole, so a new menu entry needs its row at the exact place where
    // the menu shows it. Within one menu no mnemonic letter occurs twice, whatever its case; a new
    // entry should keep to that.
    const std::vector<Item> expected = {
        {"File", "New work", 'N', false, false},
        {"File", "Open...", 'O', false, false},
        {"File", "Recent files", 't', false, false},
        {"File", "Save work", 'S', false, false},
        {"File", "Save work as...", 'a', false, false},
        {"File", "Save page", 'p', false, false},
        {"File", "Add work", 'd', false, false},
        {"File", "Restore previous work", 'R', false, false},
        {"File", "Print...", 'i', false, false},
        {"File", "Export PDF...", 'x', false, false},
        {"File", "Examples", 'E', false, false},
        {"File", "Close", 'C', false, false},
        {"Edit", "Copy as text", 't', false, false},
        {"Edit", "Copy as LaTeX", 'L', false, false},
        {"Edit", "Copy all as LaTeX", 'a', false, false},
        {"Edit", "Save picture as...", 'i', false, false},
        {"Edit", "Forget", 'F', false, false},
        {"Edit", "Clear page", 'C', false, false},
        {"View", "Zoom in", 'i', false, false},
        {"View", "Zoom out", 'o', false, false},
        {"View", "Actual size", 'A', false, false},
        {"View", "Page top", 't', false, false},
        {"View", "Page end", 'e', false, false},
        {"Options", "\"red\" strings", 'r', true, true},
        {"Options", "allow long tasks", 'l', true, false},
        {"Options", "show steps", 's', true, false},
        {"Help", "help", 'h', false, false},
        {"Help", "Welcome page", 'W', false, false},
        {"Help", "about", 'a', false, false},
    };
    // Gives the character after the first '&' in its own case, so "&New work" yields 'N'. Without
    // a mark, or with the mark at the very end, it gives a null QChar, which matches no row.
    auto mnemonic = [](const QString& text) {
        const qsizetype at = text.indexOf('&');
        return at >= 0 && at + 1 < text.size() ? text.at(at + 1) : QChar();
    };
    std::vector<Item> found;
    QStringList menus;
    for (QAction* m : w().menuBar()->actions()) {
        menus << m->text();
        // Just the direct entries of a menu are walked, so a submenu counts as one row under its
        // own caption. Separators are skipped and may move without failing the test.
        for (QAction* a : m->menu()->actions())
            if (!a->isSeparator())
                found.emplace_back(m->text().remove('&'), QString(a->text()).remove('&'), mnemonic(a->text()),
                                   a->isCheckable(), a->isChecked());
    }
    EXPECT_EQ(found, expected);
    EXPECT_EQ(menus, QStringList({"&File", "&Edit", "&View", "&Options", "&Help"}));  // Alt+F, E, V, O, H
    // The check marks alone would not prove that the session starts with the same values, so both
    // sides are compared.
    EXPECT_TRUE(w().session().options.redStrings);
    EXPECT_FALSE(w().session().options.allowLongTasks);

    // Four picture buttons without captions: New work, Add work, Save work, Save page.
    const std::pair<const char*, const char*> buttons[] = {
        {"ToolButton2", "New work"}, {"ToolButton3", "Add work"}, {"ToolButton4", "Save work"}, {"ToolButton5", "Save page"}};
    for (auto [name, action] : buttons) {
        SCOPED_TRACE(name);
        auto* b = w().findChild<QToolButton*>(name);
        ASSERT_NE(b, nullptr);
        ASSERT_NE(b->defaultAction(), nullptr);
        // The buttons show an icon alone, so the caption of the default action is what ties a
        // button to its command.
        EXPECT_EQ(b->defaultAction()->text().remove('&'), action);
        EXPECT_FALSE(b->icon().isNull());
        EXPECT_EQ(b->toolButtonStyle(), Qt::ToolButtonIconOnly);
    }
}

TEST_F(MainWindowTest, EnterRunsTheLineShowsThePageEmptiesTheLineAndListsTheNames) {
    start();
    struct Step {
        const char* line;
        const char* functions;
        const char* vectors;
        const char* expressions;
    };
    // One window runs all the rows, so each row lists what has built up so far. w:=v; takes over
    // the arguments of v and appears as w(x,y). The last row gives f three arguments instead of
    // two, and f keeps its place before g.
    const Step steps[] = {
        {"f(a,b):=a&!b;", "f(a,b)", "", ""},
        {"g:=1;", "f(a,b)\ng", "", ""},
        {"v:=vec(0110,(x,y));", "f(a,b)\ng", "v(x,y)", ""},
        {"e:=expr(a&b);", "f(a,b)\ng", "v(x,y)", "e"},
        {"w:=v;", "f(a,b)\ng", "v(x,y)\nw(x,y)", "e"},
        {"f(p,q,r):=p|q|r;", "f(p,q,r)\ng", "v(x,y)\nw(x,y)", "e"},  // redefined in place
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.line);
        type(s.line);
        EXPECT_EQ(w().commandLine()->text(), "");
        EXPECT_EQ(functions(), s.functions);
        EXPECT_EQ(vectors(), s.vectors);
        EXPECT_EQ(expressions(), s.expressions);
        // The same line is looked for in three forms: after ">>" in the view, after ">>" in the
        // page file with '&' and '|' left unescaped, and without ">>" but with CR LF in the log.
        EXPECT_TRUE(shown().contains(QString(">>") + s.line)) << shown().toStdString();
        EXPECT_TRUE(contains(pageBytes(), std::string(">>") + s.line));
        EXPECT_TRUE(contains(logBytes(), std::string(s.line) + "\r\n"));
    }
    // The echo reads "f(a,b):=", so this text can come just from the printed result of the first
    // step. It is still there after f was redefined, as the page keeps earlier output.
    EXPECT_TRUE(shown().contains("f(a,b)="));
    EXPECT_TRUE(dialogs_.errors.isEmpty()) << dialogs_.errors.join('\n').toStdString();
}

TEST_F(MainWindowTest, AFailedOrEmptyCommandShowsItsErrorAndEmptiesTheLine) {
    start();
    type("x;");
    EXPECT_TRUE(shown().contains("Error 2: unknown indentifier")) << shown().toStdString();
    EXPECT_EQ(w().commandLine()->text(), "");
    type("");
    EXPECT_TRUE(shown().contains("Error 1: syntax error"));
    // An empty command still leaves its echo. Of the three '>' in a row, the first closes the FONT
    // tag and the other two are the prompt.
    EXPECT_TRUE(contains(pageBytes(), "<P><FONT size=3 color=#FF0000>>></FONT></P>\r\n"));
    EXPECT_EQ(w().commandLine()->text(), "");
    EXPECT_EQ(logBytes(), "x;\r\n");  // the malformed empty line is not logged
}

// The status bar says what the command did, and the title marks the work
// modified once a line entered the log (a failed one too, as a replay runs it).
TEST_F(MainWindowTest, TheStatusBarAndTheModifiedMarkerFollowWhatTheCommandDid) {
    // After an error: the message, its cause, and the key to the manual's section.
    const struct {
        const char* line;
        // Compared in full, so the position counts too: in f(a; the bracket is character 2,
        // counted from one.
        const char* status;
        // False for f(a; alone: a line with broken syntax does not enter the log, while x; can be
        // read and fails only when it runs.
        bool modified;
    } cases[] = {
        {"g:=1;", "Done.", true},
        {"// a note", "Done.", true},
        {"x;", "Error 2: unknown indentifier - \"x\" is not defined: define it first (such as x:=...;), or correct "
               "its spelling (F1: error 2 in the manual)", true},
        {"u:=vec(012,(a));", "Error 3: wrong type of parameter in \"vec\" - the bit string \"012\" of vec( holds "
                             "digits other than 0 and 1 (F1: error 3 in the manual)", true},
        {"f(a;", "Error 1: syntax error - \"(\" at character 2 is never closed (F1: error 1 in the manual)", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // The old window goes before the next one starts, so each row begins with an unchanged
        // work. The last row expects a title without the star and must not inherit one from the
        // rows before it.
        window_.reset();
        start();
        type(c.line);
        EXPECT_EQ(w().statusBar()->currentMessage(), c.status);
        EXPECT_EQ(title(), c.modified ? ":: Quorvel ::*" : ":: Quorvel ::");
    }
}

// A formula no picture can hold even in rows (a negation at the top cannot be
// broken) fails with error 5, and the status bar says what was too large;
// other errors keep their plain message there.
TEST_F(MainWindowTest, TheStatusBarSaysWhatWasTooLargeForAPicture) {
    start();
    QStringList names;
    for (int i = 1; i <= 2000; ++i) names << QString("x%1").arg(i);
    // The 2000 names and the 1999 bars between them make 10892 characters inside one negation. The
    // '|' operators are where rows could be split, but they lie below the '!' and so are out of
    // reach.
    enter("z:=expr(!(" + names.join('|') + "));");
    EXPECT_TRUE(shown().contains("Error 5:")) << shown().right(300).toStdString();
    const QString message = w().statusBar()->currentMessage();
    EXPECT_TRUE(message.startsWith("Error 5: unallowed operation - picture too large: ")) << message.toStdString();
    EXPECT_TRUE(message.contains("no top operator")) << message.toStdString();
    // A following ordinary error must replace the long picture message and not add to it.
    type("y;");
    EXPECT_TRUE(w().statusBar()->currentMessage().startsWith("Error 2: ")) << w().statusBar()->currentMessage().toStdString();
}

TEST_F(MainWindowTest, ThePageEndIsInSightAfterEveryCommand) {
    start().show();
    // The scroll range depends on the laid out size of the view, so the window has to be on screen
    // before the bar is read.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w()));
    QScrollBar* bar = w().pageView()->verticalScrollBar();
    for (int i = 0; i < 40; ++i) type(QString("// line %1").arg(i));
    // With a maximum of 0 the next comparison would hold without any scrolling, so the page must
    // first be longer than the view.
    EXPECT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), bar->maximum());

    // A page much longer than the view, read in one go.
    w().page().resetPage();
    // These lines go straight to the page without a command, so the view meets all 400 of them
    // when the next command is typed.
    for (int i = 0; i < 400; ++i) w().page().comment(" filler " + std::to_string(i));
    type("// the last line");
    EXPECT_GT(bar->maximum(), 5 * w().pageView()->viewport()->height());
    EXPECT_EQ(bar->value(), bar->maximum());
    // The newest line is inside the visible part of the view.
    QTextCursor found = w().pageView()->document()->find("the last line");
    // find() gives a null cursor when the text is absent, and the rectangle of such a cursor would
    // say nothing about the line.
    ASSERT_FALSE(found.isNull());
    // cursorRect() is in viewport coordinates, which is why it can be compared with the viewport's
    // own rectangle below.
    QRect r = w().pageView()->cursorRect(found);
    EXPECT_TRUE(w().pageView()->viewport()->rect().intersects(r));
}

TEST_F(MainWindowTest, APictureRewrittenUnderTheSameNameIsShownAnew) {
    start();
    QImage small(10, 10, QImage::Format_RGB32);
    small.fill(Qt::white);
    // The page names the picture without a folder, so the file has to lie in the work folder to be
    // found.
    ASSERT_TRUE(small.save(w().workDir() + "pict900.bmp", "BMP"));
    // The text of a note reaches the page as HTML, so a note is enough to place a picture there.
    type("//<IMG SRC=\"pict900.bmp\">");
    QTextDocument* doc = w().pageView()->document();
    // The document may hold the picture as a QImage or as a QPixmap, and both are accepted.
    // Anything else gives an invalid QSize, which fails either comparison.
    auto shownSize = [&] {
        QVariant r = doc->resource(QTextDocument::ImageResource, QUrl("pict900.bmp"));
        if (r.userType() == QMetaType::QImage) return r.value<QImage>().size();
        if (r.userType() == QMetaType::QPixmap) return r.value<QPixmap>().size();
        return QSize();
    };
    EXPECT_EQ(shownSize(), QSize(10, 10));

    QImage large(30, 20, QImage::Format_RGB32);
    large.fill(Qt::black);
    ASSERT_TRUE(large.save(w().workDir() + "pict900.bmp", "BMP"));
    // This command makes the view read the page again. If the document kept the picture it had
    // already loaded under this name, the size would still be 10 by 10.
    type("// again");
    EXPECT_EQ(shownSize(), QSize(30, 20));
}

TEST_F(MainWindowTest, AKarnaughMapIsShownAsOneTableWhileItsFileStaysAsWritten) {
    start();
    type("f(a,b,c):=a&b|a&c|b&c;");
    type("carnau(f(a,b,c),(a),(b,c));");
    // The page file is compared byte for byte, entities without a semicolon included. The next
    // check is on the view, where these must turn into blanks and not show as text.
    EXPECT_TRUE(contains(pageBytes(), "<TD>&nbsp&nbspb c </TD></TD><TR><TD>a </TD></TD></TABLE>"));
    EXPECT_FALSE(shown().contains("&nbsp"));
    // The map: a corner cell, four columns of Gray codes, two rows.
    QTextTable* map = nullptr;
    // Other tables may stand on the page, so the map is picked by its five columns, and the last
    // match counts. childFrames() gives direct children, so a table nested in another one would
    // not be found.
    for (QTextFrame* frame : w().pageView()->document()->rootFrame()->childFrames())
        if (auto* t = qobject_cast<QTextTable*>(frame); t && t->columns() == 5) map = t;
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->rows(), 3);
    // Selects from the first to the last position of the cell and trims the result, because the
    // page pads its cells with blanks.
    auto cell = [&](int r, int c) {
        QTextTableCell x = map->cellAt(r, c);
        QTextCursor from = x.firstCursorPosition();
        from.setPosition(x.lastCursorPosition().position(), QTextCursor::KeepAnchor);
        return from.selectedText().trimmed();
    };
    // The columns are b c in the order 00, 01, 11, 10 and the rows are a. With a=0 the function is
    // 1 only at 11; with a=1 it is 0 only at 00. The null corner is not read, as the loop starts
    // at column 1.
    const char* expected[3][5] = {{nullptr, "00", "01", "11", "10"}, {"0", "0", "0", "1", "0"}, {"1", "0", "1", "1", "1"}};
    for (int r = 0; r < 3; ++r)
        for (int col = 1; col < 5; ++col) EXPECT_EQ(cell(r, col), expected[r][col]) << r << ',' << col;
    EXPECT_EQ(cell(1, 0), "0");
    EXPECT_EQ(cell(2, 0), "1");
}

TEST_F(MainWindowTest, CommandLineTextGoesOutAsWindows1251AndComesBackOnThePage) {
    start();
    // The log must hold one byte for each character: the first word takes 6 bytes, where UTF-8
    // would take 12.
    enter(QString::fromUtf8("// Привет, мир"));
    // "Привет" in Windows-1251.
    EXPECT_EQ(logBytes(), "// \xCF\xF0\xE8\xE2\xE5\xF2, \xEC\xE8\xF0\r\n");
    // The text has now gone through the page file and back, so writing and reading must agree on
    // the encoding.
    EXPECT_TRUE(shown().contains(QString::fromUtf8("Привет, мир"))) << shown().toStdString();
}

TEST_F(MainWindowTest, UpAndDownRecallTypedCommands) {
    start();
    type("g:=1;");
    type("h:=0;");
    CommandLine* edit = w().commandLine();
    // An unfinished line is in the field before the first Up, and it has to survive the recall.
    QTest::keyClicks(edit, "dra");
    QTest::keyClick(edit, Qt::Key_Up);
    EXPECT_EQ(edit->text(), "h:=0;");
    QTest::keyClick(edit, Qt::Key_Up);
    EXPECT_EQ(edit->text(), "g:=1;");
    // The first Down returns to h:=0; and the second goes past the newest command, back to the
    // unfinished text.
    QTest::keyClick(edit, Qt::Key_Down);
    QTest::keyClick(edit, Qt::Key_Down);
    EXPECT_EQ(edit->text(), "dra");
}

TEST_F(MainWindowTest, KeyboardShortcutsReachTheWorkCommandsAndHelp) {
    // The manual is put in place before the window starts, so that F1 has a page to show.
    QDir().mkpath(exeDir_ + "help");
    writeBytes(exeDir_ + "help/help.html", "<html><body><p>the manual</p></body></html>");
    start().show();
    // Qt delivers shortcuts to the active window, so merely being visible is not enough here.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w()));
    // With the focus in the command line the test also shows that the edit field does not swallow
    // these keys.
    w().commandLine()->setFocus();

    dialogs_.answers = {A::No};  // Ctrl+N: New work, not saved
    type("g:=1;");
    QTest::keyClick(w().commandLine(), Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(dialogs_.questions, QStringList{TForm1::kAskSaveWork});
    EXPECT_EQ(functions(), "");

    // An empty name stands for a cancelled dialog. The folder is recorded even then, so the
    // growing count proves that the shortcut reached the command.
    dialogs_.saveNames = {""};  // Ctrl+S: Save work, cancelled
    QTest::keyClick(w().commandLine(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(dialogs_.saveFolders.size(), 1);

    dialogs_.openNames = {""};  // Ctrl+Shift+O: Add work, cancelled
    QTest::keyClick(w().commandLine(), Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(dialogs_.openFolders.size(), 1);

    dialogs_.answers = {A::No};  // Ctrl+O: Open, the save question first, then the dialog, cancelled
    dialogs_.openNames = {""};
    QTest::keyClick(w().commandLine(), Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(dialogs_.openFolders.size(), 2);
    // An emptied queue shows that the question was asked, although nothing had been entered since
    // Ctrl+N cleared the work.
    EXPECT_TRUE(dialogs_.answers.empty());

    QTest::keyClick(w().commandLine(), Qt::Key_F1);
    EXPECT_TRUE(w().helpWindow()->isVisible());
    w().helpWindow()->close();
}

TEST_F(MainWindowTest, NewWorkAsksToSaveThenAlwaysStartsAfresh) {
    struct Case {
        // Also used as the file name below, so the rows do not find each other's files.
        const char* name;
        bool yes;
        bool chooseFile;
        bool expectSaved;
    };
    const Case cases[] = {
        {"answered No", false, false, false},
        {"answered Yes, file chosen", true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the questions recorded by the row before; otherwise the comparison with a single
        // question would fail from the second row on.
        dialogs_ = FakeDialogs();
        start();
        type("f(a):=!a;");
        type("v:=vec(01,(a));");
        // Taken before New work empties the log, since the saved file must equal the log as it was
        // at the question.
        const std::string log = logBytes();
        const QString file = exeDir_ + "works/" + c.name + ".lwk";
        dialogs_.answers = {c.yes ? A::Yes : A::No};
        if (c.yes) dialogs_.saveNames = {c.chooseFile ? file : QString()};
        w().newWork();
        EXPECT_EQ(dialogs_.questions, QStringList{TForm1::kAskSaveWork});
        // The question carries the plain program name, without the star that the window title has
        // by then.
        EXPECT_EQ(dialogs_.captions.value(0), ":: Quorvel ::");
        EXPECT_EQ(QFile::exists(file), c.expectSaved);
        if (c.expectSaved) {
            EXPECT_EQ(readBytes(file), log);
        }
        EXPECT_EQ(title(), ":: Quorvel ::");
        EXPECT_EQ(functions(), "");
        EXPECT_EQ(vectors(), "");
        EXPECT_EQ(w().session().varCount(), 0);
        EXPECT_EQ(pageBytes(), kEmptyPage);
        EXPECT_EQ(logBytes(), "");
        // The page is really empty now; the welcome text of a first start does not come back.
        EXPECT_EQ(shown().trimmed(), "");
        // Names are free again; the pictures go on counting.
        const int pictures = w().session().pictCount;
        type("f:=1;");
        EXPECT_EQ(functions(), "f");
        // Even a constant draws at least one picture, and its number must lie above the old count,
        // not start again from the beginning.
        EXPECT_GT(w().session().pictCount, pictures);
        EXPECT_TRUE(dialogs_.errors.isEmpty());
    }
}

TEST_F(MainWindowTest, SavedWorkReplaysIntoTheSameNamesAndCaptions) {
    start();
    // The later lines need the earlier ones, e needs v and g needs f, so a replay works only in
    // the order of entry.
    const char* lines[] = {"// a work file", "f(x,y):=x&y;", "v:=vec(0110,(a,b));", "e:=sdnf(v);", "g(p):=f(p,p);"};
    for (const char* l : lines) type(l);
    const QString lists = functions() + "|" + vectors() + "|" + expressions();
    const std::string log = logBytes();
    ASSERT_TRUE(contains(log, "g(p):=f(p,p);\r\n"));

    const QString file = exeDir_ + "works/round.lwk";
    dialogs_.saveNames = {file};
    w().saveWork();
    EXPECT_EQ(readBytes(file), log);
    EXPECT_EQ(title(), captionWith(file));
    EXPECT_EQ(dialogs_.saveFolders, QStringList{exeDir_ + "works/"});
    EXPECT_EQ(dialogs_.saveSuffixes, QStringList{"lwk"});
    EXPECT_TRUE(dialogs_.saveFilters.value(0).contains("*.lwk"));
    EXPECT_FALSE(dialogs_.saveConfirms.front());  // the window asks itself before replacing

    dialogs_.answers = {A::No};
    // Empties the lists first, so that whatever they hold after Add work can come only from the
    // file.
    w().newWork();
    EXPECT_EQ(title(), ":: Quorvel ::");
    ASSERT_EQ(functions(), "");

    // The added lines join the new, unnamed document: its caption keeps no name and shows it changed.
    dialogs_.openNames = {file};
    w().addWork();
    EXPECT_EQ(dialogs_.openFolders, QStringList{exeDir_ + "works/"});
    EXPECT_EQ(functions() + "|" + vectors() + "|" + expressions(), lists);
    // A replay logs each line once and in the same order, so the log is again equal to the file.
    EXPECT_EQ(logBytes(), log);
    EXPECT_EQ(title(), ":: Quorvel ::*");
    EXPECT_TRUE(shown().contains("a work file"));
    EXPECT_TRUE(shown().contains(">>g(p):=f(p,p);"));

    // Adding it again runs it again: the same names, redefined.
    dialogs_.openNames = {file};
    w().addWork();
    EXPECT_EQ(functions() + "|" + vectors() + "|" + expressions(), lists);
    // The log records commands, not definitions: it doubles although the lists stay the same.
    EXPECT_EQ(logBytes(), log + log);

    // Saving again to the same file asks, then replaces it with the log as it is now.
    dialogs_.saveNames = {file};
    dialogs_.answers = {A::Yes};
    w().saveWork();
    EXPECT_EQ(readBytes(file), log + log);
    EXPECT_EQ(title(), captionWith(file));
    EXPECT_TRUE(dialogs_.errors.isEmpty()) << dialogs_.errors.join('\n').toStdString();
}

TEST_F(MainWindowTest, AddWorkTakesLfOrCrLfLinesAndGoesOnAfterAFailingLine) {
    start();
    const QString file = exeDir_ + "works/mixed.lwk";
    // The four lines end in LF, CR LF, CR LF and nothing. The second has broken syntax, and the
    // third can be read but names nothing defined.
    writeBytes(file, "f(a):=a;\nbad line(;\r\nx;\r\nv:=vec(10,(a));");  // last line without a line end
    dialogs_.openNames = {file};
    w().addWork();
    EXPECT_EQ(functions(), "f(a)");
    // v comes from the last line, so it ran without a line end and after two failures.
    EXPECT_EQ(vectors(), "v(a)");
    EXPECT_EQ(shown().count("Error 1: syntax error"), 1);
    EXPECT_EQ(shown().count("Error 2: unknown indentifier"), 1);
    // The line with broken syntax is left out while x; stays, and every logged line ends in CR LF
    // whatever the file had.
    EXPECT_EQ(logBytes(), "f(a):=a;\r\nx;\r\nv:=vec(10,(a));\r\n");
    // The error stands at the place of its line.
    const QString page = shown();
    EXPECT_LT(page.indexOf(">>f(a):=a;"), page.indexOf("Error 1"));
    EXPECT_LT(page.indexOf("Error 1"), page.indexOf(">>x;"));

    // A cancelled dialog changes nothing.
    const std::string before = logBytes();
    dialogs_.openNames = {""};
    w().addWork();
    EXPECT_EQ(logBytes(), before);
    EXPECT_EQ(title(), ":: Quorvel ::*");  // the added file did not become the document
}

TEST_F(MainWindowTest, CloseAsksTwoQuestions) {
    struct Case {
        const char* name;
        // Used up in the order of the questions: first whether to save, then whether to leave.
        std::deque<A> answers;
        bool chooseFile;
        bool expectSaved, expectClosed;
    };
    // The second answer alone decides about closing: the last row saves the work and still keeps
    // the window open.
    const Case cases[] = {
        {"No, No", {A::No, A::No}, false, false, false},
        {"No, Yes", {A::No, A::Yes}, false, false, true},
        {"Yes and saved, No", {A::Yes, A::No}, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs_ = FakeDialogs();
        // Closing is recognised by the window no longer being visible, so it has to be shown
        // first.
        start().show();
        type("g:=1;");
        const QString file = exeDir_ + "works/close.lwk";
        // All rows use one file name, so a file left from an earlier run of the loop must not
        // count as saved by this one.
        QFile::remove(file);
        dialogs_.answers = c.answers;
        if (c.answers.front() == A::Yes) dialogs_.saveNames = {c.chooseFile ? file : QString()};
        w().closeProgram();
        // Both questions come in every row, even when the first one led to a saved file.
        EXPECT_EQ(dialogs_.questions, QStringList({TForm1::kAskSaveWork, TForm1::kAskLeave}));
        EXPECT_EQ(QFile::exists(file), c.expectSaved);
        EXPECT_EQ(w().isVisible(), !c.expectClosed);
        if (!c.expectClosed) {
            EXPECT_EQ(functions(), "g");  // the work goes on unchanged
        }
    }
}

TEST_F(MainWindowTest, OptionsChangeWhatTheNextCommandDoes) {
    start();
    w().redStringsAction()->trigger();  // off
    EXPECT_FALSE(w().session().options.redStrings);
    type("v:=vec(01,(a));");
    // With the option off the echo of the line is missing from the page, while its result is still
    // written.
    EXPECT_FALSE(contains(pageBytes(), ">>v:="));
    EXPECT_TRUE(contains(pageBytes(), "v=("));
    w().redStringsAction()->trigger();  // on again
    type("v;");
    EXPECT_TRUE(contains(pageBytes(), ">>v;"));

    // A dense function of ten inputs takes more work than a short task may: refused
    // while long tasks are not allowed. The exclusive or of five inputs (16 primes,
    // each alone on its rows) is answered either way.
    type(QString::fromStdString("m:=mindnf(" + qv::testing::denseTenInputs() + ");"));
    EXPECT_TRUE(shown().contains("Error 6: this task will got a lot of time"));
    // A refused command defines nothing, so m is not in the list yet.
    EXPECT_EQ(expressions(), "");
    // The string holds 2^5 = 32 values, with 1 where an odd number of inputs is 1: place 1 (00001)
    // holds 1 and place 3 (00011) holds 0.
    const QString xor5 = "m:=mindnf(vec(01101001100101101001011001101001,(a,b,c,d,e)));";
    type(xor5);
    EXPECT_EQ(expressions(), "m");
    w().allowLongTasksAction()->trigger();
    EXPECT_TRUE(w().session().options.allowLongTasks);
    type(xor5);
    EXPECT_EQ(expressions(), "m");
    // The one refusal is that of the ten inputs; neither run of the smaller task added another.
    EXPECT_EQ(shown().count("Error 6"), 1);
    // The search hooks are only there while a command runs.
    EXPECT_FALSE(w().session().longTasks.progress);
    EXPECT_EQ(w().session().longTasks.cancel, nullptr);
}

}  // namespace
}  // namespace qv::test
