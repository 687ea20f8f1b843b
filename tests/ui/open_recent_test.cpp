// File > Open (the save question first, then the work file replaces the
// work), the recent files, the work-file filter of the dialogs, and File >
// Examples listing the shipped lessons only, each by its title.
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>

#include "ui/recent_files.h"
#include "window_fixture.h"

namespace qv::test {
namespace {

// Puts work files on disk, opens them through dialogs or menus, and checks which work the window
// then holds and which files it remembers. The helpers write a file under the works folder and
// read or trigger a menu after sending the signal that precedes its display. An Open takes an
// answer to the save question first and a file name second, so both are queued before the call.
// The recent list depends on the sequence of saves and opens, so the steps inside a test cannot be
// swapped.
class OpenRecentTest : public MainWindowTest {
protected:
    // Creates the folder itself, so it can be called before start(). The text is written as given,
    // and the caller chooses the line ends.
    QString work(const QString& name, const std::string& text) {
        const QString path = exeDir_ + "works/" + name;
        QDir().mkpath(exeDir_ + "works");
        writeBytes(path, text);
        return path;
    }
    // The menu is never really opened, so its signal is sent by hand before the entries are read.
    // Captions keep their '&' marks, and a disabled entry gets a suffix so that one comparison
    // covers both.
    QStringList menuItems(QMenu* menu) {
        emit menu->aboutToShow();
        QStringList items;
        for (QAction* a : menu->actions()) items << a->text() + (a->isEnabled() ? "" : " (disabled)");
        return items;
    }
    // Finds the entry by its data, the full path, because the caption shows a number and a bare
    // file name. It returns right after the trigger, so no entry is touched once the command has
    // run. A missing entry fails the test.
    void chooseInMenu(QMenu* menu, const QString& data) {
        emit menu->aboutToShow();
        for (QAction* a : menu->actions())
            if (a->data().toString() == data) return a->trigger();
        ADD_FAILURE() << "no item for " << data.toStdString();
    }
};

TEST_F(OpenRecentTest, OpenAsksFirstThenReplacesTheWorkWithTheFile) {
    start();
    const QString file = work("lesson.lwk", "v:=vec(0110,(a,b));\r\nm:=mindnf(v);\r\n");
    // This name marks the old work: it must outlast both cancelled attempts and be gone after the
    // real one.
    type("f(a,b):=a&!b;");

    dialogs_.answers = {A::Cancel};  // Cancel at the question: no dialog, nothing changes
    w().openWork();
    EXPECT_TRUE(dialogs_.openFolders.isEmpty());
    EXPECT_EQ(functions(), "f(a,b)");

    dialogs_.answers = {A::No};  // the dialog cancelled: the work stays
    dialogs_.openNames = {""};
    w().openWork();
    EXPECT_EQ(functions(), "f(a,b)");
    ASSERT_EQ(dialogs_.openFilters.size(), 1);
    EXPECT_TRUE(dialogs_.openFilters[0].contains("*.lwk"));

    dialogs_.answers = {A::No};
    dialogs_.openNames = {file};
    w().openWork();
    EXPECT_EQ(dialogs_.questions, (QStringList{TForm1::kAskSaveWork, TForm1::kAskSaveWork, TForm1::kAskSaveWork}));
    EXPECT_EQ(functions(), "");
    EXPECT_EQ(vectors(), "v(a,b)");
    EXPECT_EQ(expressions(), "m");
    EXPECT_EQ(w().currentFile(), QFileInfo(file).absoluteFilePath());
    EXPECT_TRUE(w().windowTitle().contains(QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath())));
    EXPECT_EQ(logBytes(), "v:=vec(0110,(a,b));\r\nm:=mindnf(v);\r\n");
    EXPECT_FALSE(contains(pageBytes(), "f(a,b)"));
    // Neither of the cancelled attempts left an entry in the list.
    EXPECT_EQ(RecentFiles::list(), QStringList{QFileInfo(file).absoluteFilePath()});

    // Add work has the same filter and keeps the current file.
    dialogs_.openNames = {""};
    w().addWork();
    // Three dialogs have opened by now: the cancelled Open, the successful Open and this Add work,
    // so the last two entries compare the two commands.
    ASSERT_EQ(dialogs_.openFilters.size(), 3);
    EXPECT_EQ(dialogs_.openFilters[2], dialogs_.openFilters[1]);
}

TEST_F(OpenRecentTest, RecentFilesAreNewestFirstOnceEachAndAtMostEight) {
    QStringList files;
    // Ten files go in, 0 to 9. Each goes to the front and the list is cut at eight, so 0 and 1
    // drop out and it runs from 9 down to 2.
    for (int i = 0; i < 10; ++i) files = RecentFiles::withFirst(files, QString("/w/%1.lwk").arg(i));
    ASSERT_EQ(files.size(), RecentFiles::kMax);
    EXPECT_EQ(files.first(), "/w/9.lwk");
    EXPECT_EQ(files.last(), "/w/2.lwk");
    files = RecentFiles::withFirst(files, "/w/5.lwk");  // again: moves to the top, not twice
    EXPECT_EQ(files.first(), "/w/5.lwk");
    EXPECT_EQ(files.count("/w/5.lwk"), 1);
    EXPECT_EQ(files.size(), RecentFiles::kMax);
    // The path is tidied before it is stored, so two spellings of one file cannot fill two places.
    // The file need not exist for that.
    EXPECT_EQ(RecentFiles::withFirst({}, "/w/sub/../a.lwk"), QStringList{"/w/a.lwk"});
}

TEST_F(OpenRecentTest, TheRecentMenuOpensItsFilesAndDropsOneThatIsGone) {
    start();
    EXPECT_EQ(menuItems(w().recentMenu()), QStringList{"(none yet) (disabled)"});
    const QString a = work("a.lwk", "v:=vec(0110,(a,b));\r\n");
    const QString b = work("b.lwk", "w:=vec(1000,(a,b));\r\n");
    // Saving makes a file recent as opening does.
    type("g(x):=!x;");
    dialogs_.saveNames = {exeDir_ + "works/saved.lwk"};
    w().saveWork();
    for (const QString& f : {a, b}) {
        dialogs_.answers = {A::No};
        dialogs_.openNames = {f};
        w().openWork();
    }
    // b was opened last, a before it, and the saved file came first of all. The number serves as
    // the mnemonic.
    EXPECT_EQ(menuItems(w().recentMenu()), (QStringList{"&1 b.lwk", "&2 a.lwk", "&3 saved.lwk"}));

    dialogs_.answers = {A::No};
    // Opening from this menu asks the save question as well, and moves the file to the top of the
    // list.
    chooseInMenu(w().recentMenu(), QFileInfo(a).absoluteFilePath());
    EXPECT_EQ(vectors(), "v(a,b)");
    EXPECT_EQ(w().currentFile(), QFileInfo(a).absoluteFilePath());
    EXPECT_EQ(RecentFiles::list().first(), QFileInfo(a).absoluteFilePath());

    QFile::remove(b);
    dialogs_.answers = {A::No};
    // The entry must still be in the menu although its file is gone: it is dropped when it is
    // chosen, not when the menu is filled.
    chooseInMenu(w().recentMenu(), QFileInfo(b).absoluteFilePath());
    ASSERT_EQ(dialogs_.errors.size(), 1);
    EXPECT_TRUE(dialogs_.errors[0].contains("b.lwk"));
    EXPECT_EQ(vectors(), "v(a,b)");  // the work is untouched
    EXPECT_FALSE(RecentFiles::list().contains(QFileInfo(b).absoluteFilePath()));
}

TEST_F(OpenRecentTest, ExamplesListTheShippedLessonsByTitleAndNotTheUsersFiles) {
    QDir().mkpath(exeDir_ + "examples");
    writeBytes(exeDir_ + "examples/01-first.lwk", "// Lesson 1: formulas\r\nf(a,b):=a&b;\r\n");
    // The title is the first comment found, even when a command stands before it.
    writeBytes(exeDir_ + "examples/02-second.lwk", "v:=vec(01,(a));\r\n// late comment\r\n");
    // The blanks after the slashes are dropped, and '&' is doubled in the caption so that the menu
    // shows it and does not take it as a mnemonic mark.
    writeBytes(exeDir_ + "examples/03-amp.lwk", "//   Lesson 3: & and |\r\n");
    // Lies in the works folder, so it must not turn up among the examples.
    work("mine.lwk", "// my own work\r\n");
    start();
    EXPECT_EQ(w().examplesDir(), exeDir_ + "examples/");
    EXPECT_EQ(menuItems(w().examplesMenu()), (QStringList{"Lesson 1: formulas", "late comment", "Lesson 3: && and |"}));
}

}  // namespace
}  // namespace qv::test
