// File > Examples: the submenu lists the work files of the examples folder as
// it is when the menu opens, and choosing one asks the New work question, then
// replays the example as new, untitled work that Save never writes back.
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>
#include <unistd.h>

#include "ui/app_paths.h"
#include "ui/main_window.h"
#include "window_fixture.h"

namespace qv::test {
namespace {

class ExamplesMenuTest : public MainWindowTest {
protected:
    // The menu as the user sees it on opening: its items, "caption=path" or "caption (disabled)".
    QStringList items() {
        QMenu* menu = w().examplesMenu();
        emit menu->aboutToShow();
        QStringList shown;
        for (QAction* a : menu->actions())
            shown << (a->isEnabled() ? a->text() + "=" + a->data().toString() : a->text() + " (disabled)");
        return shown;
    }
    // Chooses the item whose file is `path`, as a click on it does.
    void choose(const QString& path) {
        QMenu* menu = w().examplesMenu();
        emit menu->aboutToShow();
        for (QAction* a : menu->actions())
            if (a->data().toString() == path) return a->trigger();
        ADD_FAILURE() << "no item for " << path.toStdString();
    }
    QString example(const QString& name, const std::string& text) {
        const QString path = w().examplesDir() + name;
        writeBytes(path, text);
        return path;
    }
};

TEST_F(ExamplesMenuTest, TheSubmenuOfFileListsTheWorkFilesOfTheExamplesFolderByName) {
    start();
    // Beside the program the examples are the work files of works/.
    ASSERT_EQ(w().examplesDir(), exeDir_ + "works/");
    QMenu* file = w().menuBar()->actions().value(0)->menu();
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(file->actions().contains(w().examplesMenu()->menuAction()));
    EXPECT_EQ(w().examplesMenu()->title(), "&Examples");

    const QString works = exeDir_ + "works/";
    example("b-second.lwk", "g:=1;");
    example("A-first.lwk", "g:=1;");
    example("c&d.lwk", "g:=1;");
    example("notes.txt", "not a work file");
    ASSERT_TRUE(QDir().mkpath(works + "folder.lwk"));
    EXPECT_EQ(items(), QStringList({"A-first=" + works + "A-first.lwk", "b-second=" + works + "b-second.lwk",
                                    "c&&d=" + works + "c&d.lwk"}));

    // The folder is read each time the menu opens.
    ASSERT_TRUE(QFile::remove(works + "b-second.lwk"));
    example("intro.lwk", "g:=1;");
    EXPECT_EQ(items(), QStringList({"A-first=" + works + "A-first.lwk", "c&&d=" + works + "c&d.lwk",
                                    "intro=" + works + "intro.lwk"}));

    // An empty or missing folder says so in an item that cannot be chosen.
    ASSERT_TRUE(QDir(works).removeRecursively());
    const QStringList none = items();
    ASSERT_EQ(none.size(), 1);
    EXPECT_TRUE(none[0].startsWith("(no examples in ")) << none[0].toStdString();
    EXPECT_TRUE(none[0].endsWith(" (disabled)"));
}

TEST_F(ExamplesMenuTest, AnExampleReplacesTheWorkOnlyWhenTheSaveQuestionLetsIt) {
    struct Case {
        const char* name;
        A answer;
        bool chooseFile;  // for Yes: a file is chosen in the save dialog (else it is cancelled)
        bool opened;
    };
    const Case cases[] = {
        {"answered No", A::No, false, true},
        {"answered Yes, saved", A::Yes, true, true},
        {"answered Yes, save cancelled", A::Yes, false, false},
        {"answered Cancel", A::Cancel, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs_ = FakeDialogs();
        window_.reset();
        start();
        const QString path = example("gates.lwk", "// two gates\r\nf(x,y):=x|y;\r\nv:=vec(01,(a));\r\n");
        type("old(a):=!a;");
        const std::string oldLog = logBytes();
        const QString saved = exeDir_ + "saved.lwk";
        QFile::remove(saved);
        dialogs_.answers = {c.answer};
        if (c.answer == A::Yes) dialogs_.saveNames = {c.chooseFile ? saved : QString()};

        choose(path);
        EXPECT_EQ(dialogs_.questions, QStringList{TForm1::kAskSaveWork});
        EXPECT_EQ(QFile::exists(saved), c.answer == A::Yes && c.chooseFile);
        if (c.opened) {
            EXPECT_EQ(functions(), "f(x,y)");
            EXPECT_EQ(vectors(), "v(a)");
            EXPECT_EQ(w().session().varCount(), 2);
            EXPECT_EQ(logBytes(), "// two gates\r\nf(x,y):=x|y;\r\nv:=vec(01,(a));\r\n");
            EXPECT_FALSE(shown().contains("old"));
            EXPECT_TRUE(shown().contains("two gates"));
            EXPECT_EQ(w().currentFile(), "");       // an untitled copy
            EXPECT_EQ(title(), ":: Quorvel ::");  // nothing would be lost
        } else {
            EXPECT_EQ(functions(), "old(a)");
            EXPECT_EQ(logBytes(), oldLog);
            EXPECT_FALSE(shown().contains("two gates"));
            EXPECT_EQ(w().currentFile(), "");
            EXPECT_EQ(title(), ":: Quorvel ::*");
        }
        EXPECT_TRUE(dialogs_.errors.isEmpty()) << dialogs_.errors.join('\n').toStdString();
    }
}

TEST_F(ExamplesMenuTest, AnExampleWithAnErrorOnPurposeOpensAndShowsTheError) {
    start();
    const QString path = example("errors.lwk", "g:=1;\r\nh:=nothing;\r\nk:=0;\r\n");
    dialogs_.answers = {A::No};
    choose(path);
    EXPECT_EQ(functions(), "g\nk");  // the lines after the error ran
    EXPECT_TRUE(shown().contains("Error 2: unknown indentifier")) << shown().toStdString();
    EXPECT_EQ(w().currentFile(), "");
    EXPECT_TRUE(dialogs_.errors.isEmpty());
}

// An installed program lists the examples of the shared data folder; opening
// one does not move the work-file dialogs there.
TEST_F(ExamplesMenuTest, AnInstalledProgramListsTheSharedExamples) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString shared = root.path() + "/share/quorvel/examples/";
    ASSERT_TRUE(QDir().mkpath(shared));
    writeBytes(shared + "01-formulas.lwk", "f(a,b):=a&b;\r\n");
    ASSERT_TRUE(QDir().mkpath(root.path() + "/prog"));
    const AppFolders folders =
        chooseAppFolders(root.path() + "/prog", root.path() + "/data", root.path() + "/share/quorvel/help", shared);
    ASSERT_FALSE(folders.besideProgram);
    window_ = std::make_unique<TForm1>(folders, dialogs_);

    EXPECT_EQ(w().examplesDir(), shared);
    EXPECT_EQ(items(), QStringList{"01-formulas=" + shared + "01-formulas.lwk"});
    dialogs_.answers = {A::No};
    choose(shared + "01-formulas.lwk");
    EXPECT_EQ(functions(), "f(a,b)");
    EXPECT_EQ(w().currentFile(), "");  // opened as an untitled copy
    dialogs_.openNames = {QString()};
    w().addWork();
    EXPECT_EQ(dialogs_.openFolders, QStringList{root.path() + "/data/works/"});
}

// An example the user cannot replace is saved under a name the user chooses.
TEST_F(ExamplesMenuTest, SavingAReadOnlyExampleAsksForANewName) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only files";
    start();
    const QString path = example("fixed.lwk", "g:=1;\r\n");
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    dialogs_.answers = {A::No};
    choose(path);
    ASSERT_EQ(w().currentFile(), "");
    type("h:=0;");

    const QString mine = exeDir_ + "mine.lwk";
    dialogs_.saveNames = {mine};
    w().saveWork();
    EXPECT_EQ(dialogs_.saveFolders.size(), 1);
    EXPECT_EQ(readBytes(mine), logBytes());
    EXPECT_EQ(readBytes(path), "g:=1;\r\n");
    EXPECT_EQ(title(), captionWith(mine));
    EXPECT_TRUE(dialogs_.errors.isEmpty()) << dialogs_.errors.join('\n').toStdString();
}

// Beside the program the examples are in works/, where the user's own files
// go too: Save after an example asks for a name, and naming the lesson itself
// asks before replacing it.
TEST_F(ExamplesMenuTest, SaveAfterAnExampleAsksForANameAndNeverReplacesTheLessonUnasked) {
    start().show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w()));
    const std::string lesson = "// lesson\r\ng:=1;\r\n";
    const QString path = example("lesson.lwk", lesson);
    dialogs_.answers = {A::No};
    choose(path);
    type("h:=0;");
    EXPECT_EQ(title(), ":: Quorvel ::*");

    dialogs_.saveNames = {path};
    dialogs_.answers = {A::No};  // do not replace the lesson
    QTest::keyClick(w().commandLine(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(dialogs_.saveFolders.size(), 1);
    ASSERT_EQ(dialogs_.questions.size(), 2);
    EXPECT_TRUE(dialogs_.questions[1].contains("already exists")) << dialogs_.questions[1].toStdString();
    EXPECT_EQ(readBytes(path), lesson);
    EXPECT_EQ(w().currentFile(), "");
    EXPECT_EQ(title(), ":: Quorvel ::*");

    const QString mine = exeDir_ + "works/mine.lwk";
    dialogs_.saveNames = {mine};
    w().saveWork();
    EXPECT_EQ(readBytes(mine), lesson + "h:=0;\r\n");
    EXPECT_EQ(readBytes(path), lesson);
    EXPECT_EQ(title(), captionWith(mine));
    EXPECT_TRUE(dialogs_.answers.empty());
    EXPECT_TRUE(dialogs_.errors.isEmpty()) << dialogs_.errors.join('\n').toStdString();
}

}  // namespace
}  // namespace qv::test
