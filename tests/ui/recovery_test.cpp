// The window around work that could be lost: two windows on one work folder,
// the recovery copies of the last sessions and the question after a crash,
// the visible replay with its cancel, and the modified marker after open,
// add and restore.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QProgressDialog>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

#include "ui/folder_lock.h"
#include "ui/long_task_progress.h"
#include "ui/recovery_store.h"
#include "window_fixture.h"

namespace qv::test {
namespace {

// Leaves the lock of `folder` behind as a process does that is killed while
// it holds it: a child process takes the lock and ends without releasing it.
void leaveLockOfEndedProcess(const QString& folder) {
    const QString path = folder + kWorkFolderLockName;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        QLockFile lock(path);
        lock.setStaleLockTime(0);
        _exit(lock.tryLock(0) ? 0 : 1);  // no destructor runs: the lock stays
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_TRUE(QFile::exists(path));
}

TEST(WorkFolderLock, ASecondHolderGetsAFolderOfItsOwnAndAnEndedHoldersLockIsTakenOver) {
    QTemporaryDir dir;
    const QString temp = dir.path() + "/temp/";
    HeldWorkFolder first = lockWorkFolder(temp);
    EXPECT_EQ(first.folder, temp);
    EXPECT_FALSE(first.shared);
    EXPECT_FALSE(first.leftByCrash);
    HeldWorkFolder second = lockWorkFolder(temp);
    EXPECT_EQ(second.folder, dir.path() + "/temp-2/");
    EXPECT_TRUE(second.shared);
    HeldWorkFolder third = lockWorkFolder(temp);
    EXPECT_EQ(third.folder, dir.path() + "/temp-3/");

    // Released on the way out: the folder is free again, and not as after a crash.
    first = HeldWorkFolder{};
    HeldWorkFolder again = lockWorkFolder(temp);
    EXPECT_EQ(again.folder, temp);
    EXPECT_FALSE(again.leftByCrash);
    again = HeldWorkFolder{};

    leaveLockOfEndedProcess(temp);
    HeldWorkFolder afterCrash = lockWorkFolder(temp);
    EXPECT_EQ(afterCrash.folder, temp);
    EXPECT_TRUE(afterCrash.leftByCrash);
}

TEST(RecoveryStore, KeepsTheLastTenNonEmptyLogsNewestFirstWithTheirFirstLines) {
    QTemporaryDir dir;
    const QString work = dir.path() + "/";
    RecoveryStore store(work);
    const QString log = work + "tempwork.lwk";
    const QDateTime start(QDate(2026, 3, 1), QTime(9, 0));
    writeBytes(log, "");
    EXPECT_EQ(store.keep(log, start), "");  // an empty log is not kept
    EXPECT_EQ(store.keep(work + "missing.lwk", start), "");
    for (int i = 0; i < 12; ++i) {
        writeBytes(log, "// session " + std::to_string(i) + "\r\n\r\nf(a):=a;\r\nv:=vec(01,(a));\r\ng:=1;\r\n");
        EXPECT_FALSE(store.keep(log, start.addSecs(60 * i)).isEmpty()) << i;
    }
    // Two sessions within the same millisecond keep both.
    EXPECT_FALSE(store.keep(log, start.addSecs(60 * 11)).isEmpty());

    const std::vector<RecoveryCopy> copies = store.copies();
    ASSERT_EQ(copies.size(), 10u);
    EXPECT_EQ(copies[0].kept, start.addSecs(60 * 11));
    EXPECT_EQ(copies[9].kept, start.addSecs(60 * 3));  // the three oldest are gone
    EXPECT_EQ(copies[2].firstLines, QStringList({"// session 10", "f(a):=a;", "v:=vec(01,(a));"}));
    EXPECT_EQ(RecoveryStore::describe(copies[2]), "2026-03-01 09:10:00   // session 10  f(a):=a;  v:=vec(01,(a));");
    EXPECT_EQ(readBytes(copies[2].path), "// session 10\r\n\r\nf(a):=a;\r\nv:=vec(01,(a));\r\ng:=1;\r\n");
}

class RecoveryTest : public MainWindowTest {
protected:
    // Closes the window as the user does, answering No to saving.
    void closeWithoutSaving() {
        dialogs_.answers = {A::No, A::Yes};
        w().close();
        ASSERT_FALSE(w().isVisible());
        window_.reset();
    }
};

TEST_F(RecoveryTest, ASecondWindowOnTheFolderWorksBesideItAndLeavesTheFirstsFilesAlone) {
    start();
    type("f(a):=!a;");
    const std::string page = pageBytes(), log = logBytes();

    FakeDialogs secondDialogs;
    auto second = std::make_unique<TForm1>(exeDir_, secondDialogs);
    EXPECT_EQ(second->workDir(), dir_.path() + "/temp-2/");
    ASSERT_EQ(secondDialogs.errors.size(), 1);
    EXPECT_TRUE(secondDialogs.errors[0].contains("Another Quorvel window")) << secondDialogs.errors[0].toStdString();
    EXPECT_EQ(pageBytes(), page);
    EXPECT_EQ(logBytes(), log);
    second->commandLine()->setText("g:=1;");
    QTest::keyClick(second->commandLine(), Qt::Key_Return);
    EXPECT_EQ(second->functionList()->toPlainText(), "g");

    // The first window's page, log and save are its own.
    EXPECT_EQ(pageBytes(), page);
    EXPECT_EQ(logBytes(), log);
    type("h:=0;");
    const QString file = exeDir_ + "works/first.lwk";
    dialogs_.saveNames = {file};
    w().saveWork();
    EXPECT_EQ(readBytes(file), "f(a):=!a;\r\nh:=0;\r\n");
    EXPECT_EQ(functions(), "f(a)\nh");
    EXPECT_FALSE(w().previousSessionCrashed());
    EXPECT_FALSE(second->previousSessionCrashed());
}

// Crash, restart, one statement, close answering No, restart: the crashed
// work is still offered, and the work of the short session too.
TEST_F(RecoveryTest, TheWorkOfACrashedSessionIsOfferedAndStaysInTheList) {
    start();
    EXPECT_FALSE(w().restoreAction()->isEnabled());  // a first run has nothing to restore
    type("f(a):=!a;");
    type("v:=vec(0110,(a,b));");
    const std::string crashed = logBytes();
    const QString work = w().workDir();
    window_.reset();
    leaveLockOfEndedProcess(work);  // as if killed

    start();
    EXPECT_TRUE(w().previousSessionCrashed());
    EXPECT_EQ(logBytes(), "");  // the new session starts empty as always
    dialogs_.answers = {A::No};  // not now
    w().offerCrashRecovery();
    ASSERT_EQ(dialogs_.questions.size(), 1);
    EXPECT_TRUE(dialogs_.questions[0].contains("ended without closing"));
    EXPECT_EQ(functions(), "");
    w().offerCrashRecovery();  // asked once only
    EXPECT_EQ(dialogs_.questions.size(), 1);
    type("g:=1;");
    closeWithoutSaving();

    start();
    EXPECT_FALSE(w().previousSessionCrashed());
    w().offerCrashRecovery();  // a session that closed is not offered
    EXPECT_TRUE(dialogs_.answers.empty());
    ASSERT_TRUE(w().restoreAction()->isEnabled());
    dialogs_.choices = {1};
    w().restoreAction()->trigger();
    ASSERT_EQ(dialogs_.choiceItems.size(), 2);
    EXPECT_TRUE(dialogs_.choiceItems[0].endsWith("g:=1;")) << dialogs_.choiceItems[0].toStdString();
    EXPECT_TRUE(dialogs_.choiceItems[1].endsWith("f(a):=!a;  v:=vec(0110,(a,b));"))
        << dialogs_.choiceItems[1].toStdString();
    EXPECT_EQ(functions(), "f(a)");
    EXPECT_EQ(vectors(), "v(a,b)");
    EXPECT_EQ(logBytes(), crashed);
    EXPECT_EQ(title(), ":: Quorvel ::*");  // restored work is in no file

    // Yes after a crash restores at once; a cancelled list restores nothing.
    window_.reset();
    leaveLockOfEndedProcess(work);
    start();
    dialogs_.answers = {A::Yes};
    w().offerCrashRecovery();
    EXPECT_EQ(logBytes(), crashed);
    EXPECT_EQ(title(), ":: Quorvel ::*");
    dialogs_.choices = {-1};
    w().restoreWork();
    EXPECT_EQ(logBytes(), crashed);
}

TEST_F(RecoveryTest, NewWorkKeepsWhatWasTypedAmongTheCopies) {
    start();
    type("f(a):=!a;");
    dialogs_.answers = {A::No};
    w().newWork();
    EXPECT_EQ(logBytes(), "");
    const std::vector<RecoveryCopy> copies = w().recoveryStore().copies();
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(readBytes(copies[0].path), "f(a):=!a;\r\n");
    EXPECT_TRUE(w().restoreAction()->isEnabled());
}

TEST_F(RecoveryTest, TheMarkerSaysWhetherTheWorkDiffersFromItsFile) {
    const QString file = exeDir_ + "works/two.lwk";
    QDir().mkpath(exeDir_ + "works");
    writeBytes(file, "f(a):=a;\r\ng:=1;\r\n");
    start();
    w().openWorkFile(file);
    EXPECT_EQ(functions(), "f(a)\ng");
    EXPECT_EQ(title(), captionWith(file));  // opened: the same as its file
    type("h:=0;");
    EXPECT_EQ(title(), captionWith(file) + "*");

    dialogs_.answers = {A::No};
    w().newWork();
    dialogs_.openNames = {file};
    w().addWork();
    EXPECT_EQ(title(), ":: Quorvel ::*");  // added lines are in no file of this work

    // Opening a file into work that has lines already leaves it modified.
    w().openWorkFile(file);
    EXPECT_EQ(title(), captionWith(file) + "*");
}

class ReplayTest : public RecoveryTest {
protected:
    QString workFile(const std::vector<std::string>& lines) {
        std::string text;
        for (const std::string& l : lines) text += l + "\r\n";
        const QString file = exeDir_ + "replay.lwk";
        writeBytes(file, text);
        return file;
    }
};

TEST_F(ReplayTest, ThePageGrowsLineByLineWhileAWorkFileIsAdded) {
    start();
    const QString file = workFile({"f(a):=a;", "g:=1;", "v:=vec(01,(a));", "x;", "e:=sdnf(v);"});
    std::vector<int> done, lengths;
    QObject::connect(&w(), &TForm1::lineReplayed, [&](int i, int total) {
        EXPECT_EQ(total, 5);
        done.push_back(i);
        lengths.push_back(static_cast<int>(shown().size()));
    });
    dialogs_.openNames = {file};
    w().addWork();
    EXPECT_EQ(done, std::vector<int>({1, 2, 3, 4, 5}));
    for (std::size_t i = 1; i < lengths.size(); ++i) EXPECT_GT(lengths[i], lengths[i - 1]) << i;
    EXPECT_TRUE(shown().contains("Error 2"));  // a failing line does not stop the replay
    EXPECT_EQ(expressions(), "e");
}

// A long search in the middle of a replay, cancelled from its progress window:
// the window asks, and No goes on with the next line while Yes stops and says
// how many lines were not run.
TEST_F(ReplayTest, CancellingASearchAsksWhetherToStopTheRest) {
    // A dense random vector of ten inputs: its minimal form takes many seconds.
    std::mt19937 random(7);
    std::string bits;
    for (int i = 0; i < 1024; ++i) bits += (random() % 10 < 7) ? '1' : '0';
    const std::string search = "u:=mindnf(vec(" + bits + ",(a,b,c,d,e,f,g,h,i,j)));";
    for (const A answer : {A::No, A::Yes}) {
        SCOPED_TRACE(answer == A::Yes ? "stop" : "go on");
        dialogs_ = FakeDialogs();
        window_.reset();
        start().show();
        if (!w().allowLongTasksAction()->isChecked()) w().allowLongTasksAction()->trigger();
        const QString file = workFile({"p:=1;", search, "q:=0;", "r:=1;"});
        QTimer poll;
        poll.setInterval(20);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (w().progress() && w().progress()->dialog() && w().progress()->dialog()->isVisible()) {
                poll.stop();
                if (QPushButton* cancel = w().progress()->dialog()->findChild<QPushButton*>())
                    QTest::mouseClick(cancel, Qt::LeftButton);
            }
        });
        poll.start();
        dialogs_.openNames = {file};
        dialogs_.answers = {answer};
        w().addWork();
        poll.stop();
        ASSERT_EQ(dialogs_.questions.size(), 1) << shown().toStdString();
        EXPECT_TRUE(dialogs_.questions[0].contains("Line 2 of 4")) << dialogs_.questions[0].toStdString();
        EXPECT_TRUE(shown().contains("Error 6"));
        if (answer == A::No) {
            EXPECT_EQ(functions(), "p\nq\nr");
        } else {
            EXPECT_EQ(functions(), "p");
            EXPECT_TRUE(w().statusBar()->currentMessage().contains("2 lines after it were not run"))
                << w().statusBar()->currentMessage().toStdString();
        }
        EXPECT_EQ(title(), ":: Quorvel ::*");
    }
}

}  // namespace
}  // namespace qv::test
