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
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTextTable>
#include <QToolBar>
#include <QToolButton>
#include <memory>
#include <tuple>
#include <vector>

#include "fake_dialogs.h"
#include "output/file_io.h"
#include "ui/command_line.h"
#include "ui/main_window.h"
#include "ui/page_windows.h"

namespace qv::test {
namespace {

const std::string kEmptyPage = "<HTML>\r\n<BODY>\r\n<FONT size=3>\r\n";

std::string readBytes(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return "<missing " + path.toStdString() + ">";
    QByteArray b = f.readAll();
    return std::string(b.constData(), static_cast<std::size_t>(b.size()));
}

void writeBytes(const QString& path, const std::string& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

bool contains(const std::string& hay, const std::string& needle) { return hay.find(needle) != std::string::npos; }

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        exeDir_ = dir_.path() + "/";
    }
    void TearDown() override { window_.reset(); }

    TForm1& start() {
        window_ = std::make_unique<TForm1>(exeDir_, dialogs_);
        return *window_;
    }
    TForm1& w() { return *window_; }

    // Types a line into the command line and presses Enter.
    void type(const QString& line) {
        CommandLine* edit = w().commandLine();
        edit->clear();
        QTest::keyClicks(edit, line);
        ASSERT_EQ(edit->text(), line);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    // For text that QTest cannot type key by key (non-Latin letters).
    void enter(const QString& line) {
        w().commandLine()->setText(line);
        QTest::keyClick(w().commandLine(), Qt::Key_Return);
    }

    std::string pageBytes() { return readBytes(w().workDir() + "page001.html"); }
    std::string logBytes() { return readBytes(w().workDir() + "tempwork.lwk"); }
    QString shown() { return w().pageView()->toPlainText(); }
    QString functions() { return w().functionList()->toPlainText(); }
    QString vectors() { return w().vectorList()->toPlainText(); }
    QString expressions() { return w().expressionList()->toPlainText(); }
    QString captionWith(const QString& file) { return TForm1::kCaption + "  " + QDir::toNativeSeparators(file); }

    QTemporaryDir dir_;
    QString exeDir_;
    FakeDialogs dialogs_;
    std::unique_ptr<TForm1> window_;
};

TEST_F(MainWindowTest, StartsWithAnEmptyPageEmptyListsAndItsFolders) {
    start();
    EXPECT_EQ(w().windowTitle(), ":: Quorvel ::");
    EXPECT_EQ(w().workDir(), exeDir_ + "temp/");
    EXPECT_EQ(w().session().workDir, (exeDir_ + "temp/").toStdString());
    EXPECT_TRUE(QDir(exeDir_ + "temp").exists());
    EXPECT_TRUE(QDir(exeDir_ + "works").exists());
    EXPECT_EQ(pageBytes(), kEmptyPage);
    EXPECT_EQ(logBytes(), "");
    EXPECT_EQ(shown().trimmed(), "");
    EXPECT_EQ(functions(), "");
    EXPECT_EQ(vectors(), "");
    EXPECT_EQ(expressions(), "");
    EXPECT_EQ(w().commandLine()->text(), "");
    EXPECT_EQ(w().session().pictCount, 0);
    EXPECT_TRUE(dialogs_.errors.isEmpty());
    EXPECT_FALSE(w().functionList()->isEnabled());
    EXPECT_TRUE(w().functionList()->isReadOnly());
}

TEST_F(MainWindowTest, MenusToolbarAndOptionsHaveTheirCaptionsAndMarks) {
    start();
    using Item = std::tuple<QString, QString, bool, bool>;  // menu, caption, checkable, checked
    const std::vector<Item> expected = {
        {"File", "New work", false, false},
        {"File", "Save work", false, false},
        {"File", "Save page", false, false},
        {"File", "Add work", false, false},
        {"File", "Close", false, false},
        {"Options", "\"red\" strings", true, true},
        {"Options", "allow long tasks", true, false},
        {"Help", "help", false, false},
        {"Help", "about", false, false},
    };
    std::vector<Item> found;
    for (QAction* m : w().menuBar()->actions())
        for (QAction* a : m->menu()->actions())
            if (!a->isSeparator()) found.emplace_back(m->text(), a->text(), a->isCheckable(), a->isChecked());
    EXPECT_EQ(found, expected);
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
        EXPECT_EQ(b->defaultAction()->text(), action);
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
        EXPECT_TRUE(shown().contains(QString(">>") + s.line)) << shown().toStdString();
        EXPECT_TRUE(contains(pageBytes(), std::string(">>") + s.line));
        EXPECT_TRUE(contains(logBytes(), std::string(s.line) + "\r\n"));
    }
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
    EXPECT_TRUE(contains(pageBytes(), "<P><FONT size=3 color=#FF0000>>></FONT></P>\r\n"));
    EXPECT_EQ(w().commandLine()->text(), "");
    EXPECT_EQ(logBytes(), "x;\r\n");  // the malformed empty line is not logged
    EXPECT_EQ(w().session().errorCode, ErrNone);
}

TEST_F(MainWindowTest, ThePageEndIsInSightAfterEveryCommand) {
    start().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w()));
    QScrollBar* bar = w().pageView()->verticalScrollBar();
    for (int i = 0; i < 40; ++i) type(QString("// line %1").arg(i));
    EXPECT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), bar->maximum());

    // A page much longer than the view, read in one go.
    w().page().resetPage();
    for (int i = 0; i < 400; ++i) w().page().comment(" filler " + std::to_string(i));
    type("// the last line");
    EXPECT_GT(bar->maximum(), 5 * w().pageView()->viewport()->height());
    EXPECT_EQ(bar->value(), bar->maximum());
    // The newest line is inside the visible part of the view.
    QTextCursor found = w().pageView()->document()->find("the last line");
    ASSERT_FALSE(found.isNull());
    QRect r = w().pageView()->cursorRect(found);
    EXPECT_TRUE(w().pageView()->viewport()->rect().intersects(r));
}

TEST_F(MainWindowTest, APictureRewrittenUnderTheSameNameIsShownAnew) {
    start();
    QImage small(10, 10, QImage::Format_RGB32);
    small.fill(Qt::white);
    ASSERT_TRUE(small.save(w().workDir() + "pict900.bmp", "BMP"));
    type("//<IMG SRC=\"pict900.bmp\">");
    QTextDocument* doc = w().pageView()->document();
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
    type("// again");
    EXPECT_EQ(shownSize(), QSize(30, 20));
}

TEST_F(MainWindowTest, AKarnaughMapIsShownAsOneTableWhileItsFileStaysAsWritten) {
    start();
    type("f(a,b,c):=a&b|a&c|b&c;");
    type("carnau(f(a,b,c),(a),(b,c));");
    EXPECT_TRUE(contains(pageBytes(), "<TD>&nbsp&nbspb c </TD></TD><TR><TD>a </TD></TD></TABLE>"));
    EXPECT_FALSE(shown().contains("&nbsp"));
    // The map: a corner cell, four columns of Gray codes, two rows.
    QTextTable* map = nullptr;
    for (QTextFrame* frame : w().pageView()->document()->rootFrame()->childFrames())
        if (auto* t = qobject_cast<QTextTable*>(frame); t && t->columns() == 5) map = t;
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->rows(), 3);
    auto cell = [&](int r, int c) {
        QTextTableCell x = map->cellAt(r, c);
        QTextCursor from = x.firstCursorPosition();
        from.setPosition(x.lastCursorPosition().position(), QTextCursor::KeepAnchor);
        return from.selectedText().trimmed();
    };
    const char* expected[3][5] = {{nullptr, "00", "01", "11", "10"}, {"0", "0", "0", "1", "0"}, {"1", "0", "1", "1", "1"}};
    for (int r = 0; r < 3; ++r)
        for (int col = 1; col < 5; ++col) EXPECT_EQ(cell(r, col), expected[r][col]) << r << ',' << col;
    EXPECT_EQ(cell(1, 0), "0");
    EXPECT_EQ(cell(2, 0), "1");
}

TEST_F(MainWindowTest, CommandLineTextGoesOutAsWindows1251AndComesBackOnThePage) {
    start();
    enter(QString::fromUtf8("// Привет, мир"));
    // "Привет" in Windows-1251.
    EXPECT_EQ(logBytes(), "// \xCF\xF0\xE8\xE2\xE5\xF2, \xEC\xE8\xF0\r\n");
    EXPECT_TRUE(shown().contains(QString::fromUtf8("Привет, мир"))) << shown().toStdString();
}

TEST_F(MainWindowTest, UpAndDownRecallTypedCommands) {
    start();
    type("g:=1;");
    type("h:=0;");
    CommandLine* edit = w().commandLine();
    QTest::keyClicks(edit, "dra");
    QTest::keyClick(edit, Qt::Key_Up);
    EXPECT_EQ(edit->text(), "h:=0;");
    QTest::keyClick(edit, Qt::Key_Up);
    EXPECT_EQ(edit->text(), "g:=1;");
    QTest::keyClick(edit, Qt::Key_Down);
    QTest::keyClick(edit, Qt::Key_Down);
    EXPECT_EQ(edit->text(), "dra");
}

TEST_F(MainWindowTest, KeyboardShortcutsReachTheWorkCommandsAndHelp) {
    QDir().mkpath(exeDir_ + "help");
    writeBytes(exeDir_ + "help/help.html", "<html><body><p>the manual</p></body></html>");
    start().show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w()));
    w().commandLine()->setFocus();

    dialogs_.answers = {false};  // Ctrl+N: New work, not saved
    type("g:=1;");
    QTest::keyClick(w().commandLine(), Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(dialogs_.questions, QStringList{TForm1::kAskSaveWork});
    EXPECT_EQ(functions(), "");

    dialogs_.saveNames = {""};  // Ctrl+S: Save work, cancelled
    QTest::keyClick(w().commandLine(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(dialogs_.saveFolders.size(), 1);

    dialogs_.openNames = {""};  // Ctrl+O: Add work, cancelled
    QTest::keyClick(w().commandLine(), Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(dialogs_.openFolders.size(), 1);

    QTest::keyClick(w().commandLine(), Qt::Key_F1);
    EXPECT_TRUE(w().helpWindow()->isVisible());
    w().helpWindow()->close();
}

TEST_F(MainWindowTest, NewWorkAsksToSaveThenAlwaysStartsAfresh) {
    struct Case {
        const char* name;
        bool yes;
        bool chooseFile;
        bool expectSaved;
    };
    const Case cases[] = {
        {"answered No", false, false, false},
        {"answered Yes, file chosen", true, true, true},
        {"answered Yes, dialog cancelled", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs_ = FakeDialogs();
        start();
        type("f(a):=!a;");
        type("v:=vec(01,(a));");
        const std::string log = logBytes();
        const QString file = exeDir_ + "works/" + c.name + ".lwk";
        dialogs_.answers = {c.yes};
        if (c.yes) dialogs_.saveNames = {c.chooseFile ? file : QString()};
        w().newWork();
        EXPECT_EQ(dialogs_.questions, QStringList{TForm1::kAskSaveWork});
        EXPECT_EQ(dialogs_.captions.value(0), ":: Quorvel ::");
        EXPECT_EQ(QFile::exists(file), c.expectSaved);
        if (c.expectSaved) {
            EXPECT_EQ(readBytes(file), log);
        }
        EXPECT_EQ(w().windowTitle(), ":: Quorvel ::");
        EXPECT_EQ(functions(), "");
        EXPECT_EQ(vectors(), "");
        EXPECT_EQ(w().session().varCount(), 0);
        EXPECT_EQ(pageBytes(), kEmptyPage);
        EXPECT_EQ(logBytes(), "");
        EXPECT_EQ(shown().trimmed(), "");
        // Names are free again; the pictures go on counting.
        const int pictures = w().session().pictCount;
        type("f:=1;");
        EXPECT_EQ(functions(), "f");
        EXPECT_GT(w().session().pictCount, pictures);
        EXPECT_TRUE(dialogs_.errors.isEmpty());
    }
}

TEST_F(MainWindowTest, SavedWorkReplaysIntoTheSameNamesAndCaptions) {
    start();
    const char* lines[] = {"// a work file", "f(x,y):=x&y;", "v:=vec(0110,(a,b));", "e:=sdnf(v);", "g(p):=f(p,p);"};
    for (const char* l : lines) type(l);
    const QString lists = functions() + "|" + vectors() + "|" + expressions();
    const std::string log = logBytes();
    ASSERT_TRUE(contains(log, "g(p):=f(p,p);\r\n"));

    const QString file = exeDir_ + "works/round.lwk";
    dialogs_.saveNames = {file};
    w().saveWork();
    EXPECT_EQ(readBytes(file), log);
    EXPECT_EQ(w().windowTitle(), captionWith(file));
    EXPECT_EQ(dialogs_.saveFolders, QStringList{exeDir_ + "works/"});
    EXPECT_EQ(dialogs_.saveSuffixes, QStringList{"lwk"});
    EXPECT_TRUE(dialogs_.saveFilters.value(0).contains("*.lwk"));
    EXPECT_FALSE(dialogs_.saveConfirms.front());  // replaced without a question

    dialogs_.answers = {false};
    w().newWork();
    EXPECT_EQ(w().windowTitle(), ":: Quorvel ::");
    ASSERT_EQ(functions(), "");

    dialogs_.openNames = {file};
    w().addWork();
    EXPECT_EQ(dialogs_.openFolders, QStringList{exeDir_ + "works/"});
    EXPECT_EQ(functions() + "|" + vectors() + "|" + expressions(), lists);
    EXPECT_EQ(logBytes(), log);
    EXPECT_EQ(w().windowTitle(), captionWith(file));
    EXPECT_TRUE(shown().contains("a work file"));
    EXPECT_TRUE(shown().contains(">>g(p):=f(p,p);"));

    // Adding it again runs it again: the same names, redefined.
    dialogs_.openNames = {file};
    w().addWork();
    EXPECT_EQ(functions() + "|" + vectors() + "|" + expressions(), lists);
    EXPECT_EQ(logBytes(), log + log);

    // Saving again to the same file replaces it with the log as it is now.
    dialogs_.saveNames = {file};
    w().saveWork();
    EXPECT_EQ(readBytes(file), log + log);
    EXPECT_TRUE(dialogs_.errors.isEmpty()) << dialogs_.errors.join('\n').toStdString();
}

TEST_F(MainWindowTest, AddWorkTakesLfOrCrLfLinesAndGoesOnAfterAFailingLine) {
    start();
    const QString file = exeDir_ + "works/mixed.lwk";
    writeBytes(file, "f(a):=a;\nbad line(;\r\nx;\r\nv:=vec(10,(a));");  // last line without a line end
    dialogs_.openNames = {file};
    w().addWork();
    EXPECT_EQ(functions(), "f(a)");
    EXPECT_EQ(vectors(), "v(a)");
    EXPECT_EQ(shown().count("Error 1: syntax error"), 1);
    EXPECT_EQ(shown().count("Error 2: unknown indentifier"), 1);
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
    EXPECT_EQ(w().windowTitle(), captionWith(file));
}

TEST_F(MainWindowTest, CloseAsksTwoQuestions) {
    struct Case {
        const char* name;
        std::deque<bool> answers;
        bool chooseFile;
        bool expectSaved, expectClosed;
    };
    const Case cases[] = {
        {"No, No", {false, false}, false, false, false},
        {"No, Yes", {false, true}, false, false, true},
        {"Yes and saved, No", {true, false}, true, true, false},
        {"Yes but cancelled, Yes", {true, true}, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs_ = FakeDialogs();
        start().show();
        type("g:=1;");
        const QString file = exeDir_ + "works/close.lwk";
        QFile::remove(file);
        dialogs_.answers = c.answers;
        if (c.answers.front()) dialogs_.saveNames = {c.chooseFile ? file : QString()};
        w().closeProgram();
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
    EXPECT_FALSE(contains(pageBytes(), ">>v:="));
    EXPECT_TRUE(contains(pageBytes(), "v=("));
    w().redStringsAction()->trigger();  // on again
    type("v;");
    EXPECT_TRUE(contains(pageBytes(), ">>v;"));

    // Exclusive or of five inputs: 16 prime implicants, refused unless long tasks are allowed.
    const QString xor5 = "m:=mindnf(vec(01101001100101101001011001101001,(a,b,c,d,e)));";
    type(xor5);
    EXPECT_TRUE(shown().contains("Error 6: this task will got a lot of time"));
    EXPECT_EQ(expressions(), "");
    w().allowLongTasksAction()->trigger();
    EXPECT_TRUE(w().session().options.allowLongTasks);
    type(xor5);
    EXPECT_EQ(expressions(), "m");
    EXPECT_EQ(shown().count("Error 6"), 1);
    // The search hooks are only there while a command runs.
    EXPECT_FALSE(w().session().longTasks.progress);
    EXPECT_EQ(w().session().longTasks.cancel, nullptr);
}

TEST_F(MainWindowTest, AMissingWorkFolderShowsAMessageAndTheProgramGoesOn) {
    start();
    type("f(a):=a;");
    ASSERT_TRUE(QDir(w().workDir()).removeRecursively());

    type("g:=1;");
    ASSERT_EQ(dialogs_.errors.size(), 1);
    EXPECT_TRUE(dialogs_.errors[0].contains(w().workDir())) << dialogs_.errors[0].toStdString();
    EXPECT_EQ(dialogs_.captions.last(), ":: Quorvel ::");
    EXPECT_EQ(w().commandLine()->text(), "g:=1;");  // kept, to be tried again
    EXPECT_EQ(w().session().errorCode, ErrNone);

    // Once the folder is back, the same line runs.
    ASSERT_TRUE(QDir().mkpath(w().workDir()));
    QTest::keyClick(w().commandLine(), Qt::Key_Return);
    EXPECT_EQ(dialogs_.errors.size(), 1);
    EXPECT_EQ(w().commandLine()->text(), "");
    EXPECT_EQ(functions(), "f(a)\ng");
}

TEST_F(MainWindowTest, AFailureAfterTheDefinitionLeavesTheListsAsTheyWere) {
    start();
    w().redStringsAction()->trigger();  // no echo: the log is written first, the page only by the display
    type("f(a):=a;");
    ASSERT_EQ(functions(), "f(a)");
    const QString page = w().workDir() + "page001.html";
    ASSERT_TRUE(QFile::remove(page));
    ASSERT_TRUE(QDir().mkdir(page));  // a folder where the page should be
    type("v:=vec(01,(a));");
    ASSERT_EQ(dialogs_.errors.size(), 1);
    EXPECT_TRUE(dialogs_.errors[0].contains(page));
    EXPECT_EQ(w().commandLine()->text(), "v:=vec(01,(a));");
    EXPECT_EQ(vectors(), "");
    EXPECT_EQ(w().session().varCount(), 2);  // stored before the display failed
}

TEST_F(MainWindowTest, AWorkFolderThatCannotBeMadeIsReportedAtStart) {
    writeBytes(exeDir_ + "temp", "a file where the folder should be");
    start();
    ASSERT_EQ(dialogs_.errors.size(), 1);
    EXPECT_TRUE(dialogs_.errors[0].contains(exeDir_ + "temp")) << dialogs_.errors[0].toStdString();
    EXPECT_EQ(w().windowTitle(), ":: Quorvel ::");
    type("g:=1;");
    EXPECT_EQ(dialogs_.errors.size(), 2);
    EXPECT_EQ(w().commandLine()->text(), "g:=1;");
}

TEST_F(MainWindowTest, WorkFilesThatCannotBeWrittenOrReadAreReported) {
    start();
    type("g:=1;");
    const QString nowhere = exeDir_ + "no such folder/work.lwk";
    dialogs_.saveNames = {nowhere};
    w().saveWork();
    ASSERT_EQ(dialogs_.errors.size(), 1);
    EXPECT_TRUE(dialogs_.errors[0].contains(nowhere));
    EXPECT_EQ(w().windowTitle(), ":: Quorvel ::");

    // New work whose save fails keeps the work.
    dialogs_.answers = {true};
    dialogs_.saveNames = {nowhere};
    w().newWork();
    EXPECT_EQ(dialogs_.errors.size(), 2);
    EXPECT_EQ(functions(), "g");

    const QString missing = exeDir_ + "works/missing.lwk";
    dialogs_.openNames = {missing};
    w().addWork();
    ASSERT_EQ(dialogs_.errors.size(), 3);
    EXPECT_TRUE(dialogs_.errors[2].contains(missing));
    EXPECT_EQ(w().windowTitle(), ":: Quorvel ::");
    EXPECT_EQ(functions(), "g");
    type("h:=0;");
    EXPECT_EQ(functions(), "g\nh");
}

TEST_F(MainWindowTest, SavePageCopiesThePageWithThePicturesItShows) {
    start();
    QImage img(6, 4, QImage::Format_RGB32);
    img.fill(Qt::white);
    ASSERT_TRUE(img.save(w().workDir() + "pict900.bmp", "BMP"));
    ASSERT_TRUE(img.save(w().workDir() + "pict901.bmp", "BMP"));  // on disk but not on the page
    type("//<IMG SRC=\"pict900.bmp\">");
    type("g:=1;");
    ASSERT_GT(w().session().pictCount, 0);
    const QString own = QString("pict%1.bmp").arg(w().session().pictCount);

    ASSERT_TRUE(QDir().mkpath(exeDir_ + "saved"));
    const QString target = exeDir_ + "saved/page.html";
    dialogs_.saveNames = {target};
    w().savePage();
    EXPECT_EQ(readBytes(target), pageBytes());
    EXPECT_EQ(readBytes(exeDir_ + "saved/pict900.bmp"), readBytes(w().workDir() + "pict900.bmp"));
    EXPECT_EQ(readBytes(exeDir_ + "saved/" + own), readBytes(w().workDir() + own));
    EXPECT_FALSE(QFile::exists(exeDir_ + "saved/pict901.bmp"));
    EXPECT_TRUE(dialogs_.saveSuffixes.value(0) == "html");
    EXPECT_TRUE(dialogs_.errors.isEmpty()) << dialogs_.errors.join('\n').toStdString();

    // Cancelled: nothing written. Into a missing folder: a message.
    dialogs_.saveNames = {"", exeDir_ + "nowhere/page.html"};
    w().savePage();
    w().savePage();
    ASSERT_EQ(dialogs_.errors.size(), 1);
    EXPECT_TRUE(dialogs_.errors[0].contains(exeDir_ + "nowhere/"));
}

TEST_F(MainWindowTest, HelpAndAboutShowTheirPages) {
    QDir().mkpath(exeDir_ + "help");
    writeBytes(exeDir_ + "help/help.html", "<html><body><h1>Manual</h1><p>carnau</p></body></html>");
    start();
    EXPECT_FALSE(w().helpWindow()->isVisible());
    EXPECT_FALSE(w().aboutWindow()->isVisible());

    w().showHelp();
    EXPECT_TRUE(w().helpWindow()->isVisible());
    EXPECT_EQ(w().helpWindow()->windowTitle(), "Help");
    EXPECT_TRUE(w().helpWindow()->browser()->toPlainText().contains("carnau"));

    // A missing page says which file it looked for.
    w().showAbout();
    EXPECT_TRUE(w().aboutWindow()->isVisible());
    EXPECT_EQ(w().aboutWindow()->windowTitle(), "About");
    EXPECT_TRUE(w().aboutWindow()->browser()->toPlainText().contains(
        QDir::toNativeSeparators(exeDir_ + "help/about.html")));

    // A page changed on disk is shown as it is now.
    writeBytes(exeDir_ + "help/help.html", "<html><body><p>second edition</p></body></html>");
    w().showHelp();
    EXPECT_TRUE(w().helpWindow()->browser()->toPlainText().contains("second edition"));

    // Closing the main window closes them too.
    w().show();
    w().close();
    EXPECT_FALSE(w().helpWindow()->isVisible());
    EXPECT_FALSE(w().aboutWindow()->isVisible());
}

}  // namespace
}  // namespace qv::test
