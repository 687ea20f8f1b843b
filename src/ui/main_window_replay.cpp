// The main window's runs of lines and its recovery: the work folder it locks,
// the worker that runs each line, the visible replay of a work file or a
// recovery copy, and the restore list. Invariants: while `workerRunning_` the
// user-interface thread reads and writes nothing of the session; a replay
// drops no line without the user's say, and the status bar names the lines
// not run.
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QStatusBar>
#include <QThread>
#include <exception>

#include "commands/executor.h"
#include "output/file_io.h"
#include "ui/command_line.h"
#include "ui/dialogs.h"
#include "ui/long_task_progress.h"
#include "ui/main_window.h"
#include "ui/page_view.h"
#include "ui/replay_progress.h"
#include "ui/text_codec.h"
#include "ui/work_files.h"

namespace qv {

namespace {

QString withSlash(const QString& folder) {
    QString f = QDir::cleanPath(folder);
    return f.endsWith('/') ? f : f + '/';
}

}  // namespace

void TForm1::takeWorkFolder(const QString& wanted) {
    folder_ = lockWorkFolder(withSlash(wanted));
    if (!folder_.folder.isEmpty()) {
        workDir_ = folder_.folder;
        crashed_ = folder_.leftByCrash;
    } else if (QDir().mkpath(wanted)) {
        // Every folder beside it is held: a folder no other window knows.
        workDir_ = withSlash(QDir::tempPath() + QStringLiteral("/quorvel-%1-%2")
                                                  .arg(QApplication::applicationPid())
                                                  .arg(QDateTime::currentMSecsSinceEpoch()));
        QDir().mkpath(workDir_);
        folder_.shared = true;
    }
    // A copy kept by an earlier version of the program joins the list.
    const QString older = workDir_ + "recovery.lwk";
    if (QFile::exists(older) && !RecoveryStore(workDir_).keep(older, QFileInfo(older).lastModified()).isEmpty())
        QFile::remove(older);
}

void TForm1::runLines(std::vector<std::string> lines, bool replay) {
    struct Busy {  // undone on every way out, an exception included
        TForm1& w;
        explicit Busy(TForm1& window) : w(window) {
            w.busy_ = true;
            w.Edit1->setEnabled(false);
            QApplication::setOverrideCursor(Qt::BusyCursor);
        }
        ~Busy() {
            QApplication::restoreOverrideCursor();
            w.running_ = nullptr;
            w.busy_ = false;
            w.Edit1->setEnabled(true);
            w.Edit1->setFocus();
        }
    } busy(*this);
    session_.options = options_;
    lastRun_ = RunReport{};
    cancelled_ = false;
    status(tr("Working..."));

    const int total = static_cast<int>(lines.size());
    stopReplay_ = false;
    ReplayProgress progress(this, total, replay && total > 1, [this] { cancelWork(); });
    for (int i = 0; i < total; ++i) {
        progress.atLine(i, fromWindows1251(lines[static_cast<std::size_t>(i)]));
        const bool searchCancelled = runOnWorker(lines[static_cast<std::size_t>(i)]);
        if (replay) {
            followEnd_ = true;
            view_->update(page_.pagePath());
            refreshLists();
            emit lineReplayed(i + 1, total);
        }
        if (stopReplay_) {  // New work or closing the window ends the replay
            cancelled_ = true;
            break;
        }
        const bool askedToStop = searchCancelled || progress.cancelled();
        if (!askedToStop) continue;
        const int left = total - i - 1;
        if (left == 0 || !replay) {
            cancelled_ = true;
            status(tr("Cancelled: the work was stopped (a search ends with error 6)."));
            break;
        }
        // No line is dropped without the user's say.
        if (dialogs_.askYesNo(this, kCaption,
                              tr("Line %1 of %2 was cancelled. Stop the replay here (Yes), or go on with "
                                 "the next line (No)?")
                                  .arg(i + 1)
                                  .arg(total))) {
            cancelled_ = true;
            status(tr("Replay stopped after line %1 of %2: the %3 lines after it were not run.")
                       .arg(i + 1)
                       .arg(total)
                       .arg(left));
            break;
        }
        progress.goOn();
    }
}

bool TForm1::runOnWorker(const std::string& line) {
    results_.beginLine();  // before the worker writes: where the line's part of the page begins
    LongTaskProgress progress(session_, this);
    running_ = &progress;
    connect(&progress, &LongTaskProgress::shown, this,
            [this] { status(tr("A long search is running; Cancel or Escape in its window stops it.")); });

    std::exception_ptr failure;
    QThread* worker = QThread::create([this, &failure, &line] {
        try {
            CommandOutcome outcome = executeCommand(session_, line);
            lastRun_.logged = lastRun_.logged || outcome.logged;
            if (outcome.failed()) lastRun_.failure = std::move(outcome);
        } catch (const CommandAbandoned& abandoned) {
            lastRun_.logged = lastRun_.logged || abandoned.logged();
            failure = std::current_exception();
        } catch (...) {
            // Not known how far the line got: the work may have changed, and
            // asking to save it once too often loses nothing.
            lastRun_.logged = true;
            failure = std::current_exception();
        }
    });
    connect(worker, &QThread::finished, this, [this] {
        workerRunning_ = false;
        emit workerEnded();
    });
    workerRunning_ = true;
    worker->start();
    emit workStarted();
    QEventLoop loop;
    connect(this, &TForm1::workerEnded, &loop, &QEventLoop::quit);
    while (workerRunning_) loop.exec();
    worker->wait();
    delete worker;
    running_ = nullptr;
    if (failure) std::rethrow_exception(failure);
    return progress.cancelled();
}

void TForm1::replayFile(const QString& name, Replay how) {
    const QString shownName = QDir::toNativeSeparators(QFileInfo(name).absoluteFilePath());
    const bool hadWork = QFileInfo(QFile::decodeName(page_.logPath().c_str())).size() > 0;
    bool ok = guarded([&] { runLines(splitLines(workFileText(readFile(name))), true); });
    refreshLists();  // the lines that ran before a failure have changed the workspace
    if (ok) {
        if (how == Replay::Open) currentFile_ = QFileInfo(name).absoluteFilePath();
        if (how == Replay::Copy) currentFile_.clear();
        // The marker says whether anything would be lost: an opened file is
        // its own copy until a line is typed; added lines are in no file.
        setModified(how == Replay::Add || hadWork || cancelled_);
    } else if (lastRun_.logged) {
        setModified(true);
    }
    guarded([this] { updatePage(); });
    if (!ok || cancelled_) return;
    if (how == Replay::Copy)
        status(tr("Opened %1 as new work; Save asks for a name, so the example stays as it is.").arg(shownName), 8000);
    else
        status(tr("Added %1").arg(shownName), 4000);
}

void TForm1::restoreWork() {
    if (busy_) return;
    const std::vector<RecoveryCopy> copies = recovery_.copies();
    Restorework1->setEnabled(!copies.empty());
    if (copies.empty()) {
        status(tr("There is no previous work to restore."), 4000);
        return;
    }
    QStringList items;
    for (const RecoveryCopy& copy : copies) items << RecoveryStore::describe(copy);
    const int chosen = dialogs_.chooseItem(this, tr("Restore previous work"),
                                           tr("The work of the last sessions, newest first:"), items);
    if (chosen < 0 || chosen >= static_cast<int>(copies.size())) return;
    replayFile(copies[static_cast<std::size_t>(chosen)].path, Replay::Add);
}

void TForm1::offerCrashRecovery() {
    if (busy_ || crashedCopy_.isEmpty()) return;
    const QString copy = crashedCopy_;
    crashedCopy_.clear();  // offered once
    if (!QFileInfo::exists(copy)) return;
    if (!dialogs_.askYesNo(this, kCaption,
                           tr("The last session in this work folder ended without closing. Restore its "
                              "work now? (It also stays in File > Restore previous work.)")))
        return;
    replayFile(copy, Replay::Add);
}

}  // namespace qv
