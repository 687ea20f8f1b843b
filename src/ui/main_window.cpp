// The main window's operations: running commands on the worker thread, the
// page view, the lists, and the work-file commands with their questions.
// Invariants: while `workerRunning_` the user-interface thread reads and writes
// nothing of the session; no operation discards the work unless the user
// answered No to the save question or the work was saved.
#include "ui/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QSet>
#include <QSettings>
#include <QStatusBar>
#include <QTextBrowser>
#include <QThread>
#include <exception>

#include "commands/executor.h"
#include "commands/session_start.h"
#include "output/file_io.h"
#include "output/page_markup.h"
#include "ui/command_line.h"
#include "ui/dialogs.h"
#include "ui/long_task_progress.h"
#include "ui/name_list.h"
#include "ui/page_view.h"
#include "ui/page_windows.h"
#include "ui/recent_files.h"
#include "ui/text_codec.h"
#include "ui/work_files.h"

namespace qv {

const QString TForm1::kCaption = QStringLiteral(":: Quorvel ::");
const QString TForm1::kAskSaveWork = QString::fromUtf8("Сохранить текущую работу?");
const QString TForm1::kAskLeave = QString::fromUtf8("Выйти из программы?");

namespace {

QString withSlash(const QString& folder) {
    QString f = QDir::cleanPath(folder);
    return f.endsWith('/') ? f : f + '/';
}

QString inputList(const Talphabet& alphabet) {
    if (alphabet.names.size() <= 2) return {};
    QStringList names;
    for (std::size_t i = 2; i < alphabet.names.size(); ++i) names << fromWindows1251(alphabet.names[i]);
    return '(' + names.join(',') + ')';
}

}  // namespace

TForm1::TForm1(const QString& exeDir, Dialogs& dialogs, QWidget* parent)
    : TForm1(AppFolders::beside(exeDir), dialogs, parent) {
    exeDir_ = withSlash(exeDir);
}

TForm1::TForm1(const AppFolders& folders, Dialogs& dialogs, QWidget* parent)
    : QMainWindow(parent),
      workDir_(folders.work),
      worksDir_(folders.works),
      helpDir_(folders.help),
      examplesDir_(folders.examples),
      dialogs_(dialogs),
      page_(session_, pictures_) {
    setObjectName("Form1");
    // The folder is known before the session starts, so that the previous
    // log can be kept as the recovery copy before the start empties it.
    session_.workDir = localPath(workDir_);

    createActions();
    createMenus();
    createToolBar();
    createCentralWidget();
    view_ = new PageView(WebBrowser1, workDir_);
    restoreZoom();
    statusBar()->setObjectName("StatusBar1");
    restoreSettings();
    updateTitle();

    Form2 = new TForm2(this);
    Form3 = new TForm3(this);

    // The folders come with the program; one that is missing is made again
    // rather than failing on the first page write.
    QDir().mkpath(workDir_);
    QDir().mkpath(worksDir_);
    // The last session's log is kept before the new session empties it.
    if (keepRecoveryCopy(QFile::decodeName(page_.logPath().c_str()), recoveryPath()))
        status(tr("The previous work is kept; File > Restore previous work brings it back."));
    Restorework1->setEnabled(QFileInfo::exists(recoveryPath()));
    guarded([this] {
        startSession(session_, localPath(workDir_), page_);
        showPage();
    });
    if (firstStart_) showWelcome();
    Edit1->setFocus();
}

TForm1::~TForm1() {
    // Only reachable with a worker still running if the window is destroyed
    // from inside its own wait; the worker must not outlive the session.
    if (running_) running_->cancel();
    session_.out = nullptr;
    delete view_;
}

QString TForm1::recoveryPath() const { return workDir_ + kRecoveryName; }

bool TForm1::guarded(const std::function<void()>& work) {
    try {
        work();
        return true;
    } catch (const IoError& e) {
        // The command was abandoned part-way; the next one starts clean.
        session_.errorCode = ErrNone;
        status(tr("Failed: %1").arg(QString::fromLocal8Bit(e.what())));
        dialogs_.showError(this, kCaption, QString::fromLocal8Bit(e.what()));
    } catch (const std::exception& e) {
        session_.errorCode = ErrNone;
        dialogs_.showError(this, kCaption, tr("The operation failed: %1").arg(QString::fromLocal8Bit(e.what())));
    }
    return false;
}

void TForm1::runLines(std::vector<std::string> lines) {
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
    LongTaskProgress progress(session_, this);
    running_ = &progress;
    connect(&progress, &LongTaskProgress::shown, this,
            [this] { status(tr("A long search is running; Cancel or Escape in its window stops it.")); });
    status(tr("Working..."));

    std::exception_ptr failure;
    lastRun_ = RunReport{};
    QThread* worker = QThread::create([this, &failure, lines = std::move(lines)] {
        try {
            for (const std::string& line : lines) {
                if (session_.longTasks.stopRequested()) break;  // a cancelled replay stops here
                CommandOutcome outcome = executeCommand(session_, line);
                lastRun_.logged = lastRun_.logged || outcome.logged;
                if (outcome.failed()) lastRun_.failure = std::move(outcome);
            }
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
    cancelled_ = progress.cancelled();
    if (cancelled_) status(tr("Cancelled: the work was stopped (a search ends with error 6)."));
    if (failure) std::rethrow_exception(failure);
}

void TForm1::cancelWork() {
    if (running_) running_->cancel();
}

void TForm1::stopWork() {
    if (!workerRunning_) return;
    cancelWork();
    QEventLoop loop;
    connect(this, &TForm1::workerEnded, &loop, &QEventLoop::quit);
    while (workerRunning_) loop.exec();
}

void TForm1::updatePage() {
    followEnd_ = true;
    showNewPart();
    if (cancelled_) return;  // the status bar already says so
    const CommandOutcome& failure = lastRun_.failure;
    if (failure.error == ErrLongTask && !options_.allowLongTasks)
        status(tr("Error 6: this minimal form may take long. Options > allow long tasks (Alt+O, L) lets it run."));
    else if (failure.error == ErrLongTask)
        status(tr("Error 6: the search was stopped before it ended."));
    else if (failure.error == ErrUnallowed && !failure.cause.empty())
        status(tr("Error 5: %1.").arg(QString::fromStdString(failure.cause)));
    else if (failure.failed())
        status(tr("Error %1: %2").arg(failure.error).arg(fromWindows1251(errorMessage(failure.error, failure.param))));
    else
        status(tr("Done."), 4000);
}

void TForm1::runCommand() {
    if (busy_) return;
    const QString text = Edit1->text();
    Edit1->remember(text);
    bool ok = guarded([&] {
        runLines({toWindows1251(text)});
        updatePage();
    });
    // A logged command changed the work, a failed one included.
    if (lastRun_.logged) setModified(true);
    if (!ok) return;  // the command line keeps its text to be tried again
    Edit1->clear();
    refreshLists();
}

void TForm1::showPage() {
    followEnd_ = true;
    welcome_ = false;
    shownPages_ = page_.pagesStarted();
    view_->reload(page_.pagePath());
}

void TForm1::refreshLists() {
    QStringList functions, vectors, expressions;
    for (const Tvariable& v : session_.vars) {
        const QString name = fromWindows1251(v.name);
        if (v.kind == KindFunction && v.slot >= 1 && v.slot <= session_.funcCount())
            functions << name + inputList(session_.function(v).alphabet);
        else if (v.kind == KindVector && v.slot >= 1 && v.slot <= session_.vectorCount())
            vectors << name + inputList(session_.vector(v).alphabet);
        else if (v.kind == KindExpression)
            expressions << name;
    }
    chosenList_ = nullptr;  // the lines change; a name must be chosen again
    RichEdit1->setPlainText(functions.join('\n'));
    RichEdit2->setPlainText(vectors.join('\n'));
    RichEdit3->setPlainText(expressions.join('\n'));
}

bool TForm1::settleWork() {
    switch (dialogs_.askYesNoCancel(this, kCaption, kAskSaveWork)) {
        case Dialogs::Answer::No:
            return true;
        case Dialogs::Answer::Yes: {
            bool saved = false;
            guarded([&] { saved = writeWorkFile(false); });
            return saved;  // a cancelled or failed save keeps the work
        }
        case Dialogs::Answer::Cancel:
            break;
    }
    return false;
}

void TForm1::newWork() { clearWork(); }

bool TForm1::clearWork() {
    stopWork();  // a running search is cancelled first
    if (!settleWork()) return false;
    startAfresh();
    return true;
}

void TForm1::startAfresh() {
    session_.resetWorkspace();
    lastRun_ = RunReport{};  // a run that New work cancelled changed nothing of the new work
    refreshLists();
    currentFile_.clear();
    setModified(false);
    guarded([this] {
        page_.resetPage();
        showPage();
    });
    status(tr("New work."), 4000);
}

bool TForm1::writeWorkFile(bool askName) {
    QString name = currentFile_;
    // A work file that cannot be replaced (an example in the shared data
    // folder) is saved under a new name rather than failing.
    const QFileInfo current(name);
    if (askName || name.isEmpty() || (current.exists() && !current.isWritable())) {
        name = dialogs_.saveFileName(this, tr("Save work"), dialogFolder(), tr("Work files (*.lwk)"),
                                     QStringLiteral("lwk"), false);
        if (name.isEmpty()) {
            status(tr("Not saved."), 4000);
            return false;
        }
    }
    std::string copy;
    for (const std::string& line : splitLines(readWholeFile(page_.logPath()))) copy += line + "\r\n";
    saveWhole(name, copy);
    currentFile_ = QFileInfo(name).absoluteFilePath();
    rememberFolder(currentFile_);
    setModified(false);
    RecentFiles::add(currentFile_);
    status(tr("Work saved to %1").arg(QDir::toNativeSeparators(currentFile_)));
    return true;
}

void TForm1::saveWork() {
    if (busy_) return;
    guarded([this] { writeWorkFile(false); });
}

void TForm1::saveWorkAs() {
    if (busy_) return;
    guarded([this] { writeWorkFile(true); });
}

void TForm1::replayFile(const QString& name, bool becomesCurrent) {
    bool ok = guarded([&] { runLines(splitLines(workFileText(readFile(name)))); });
    refreshLists();  // the lines that ran before a failure have changed the workspace
    if (ok) {
        setModified(true);
        if (becomesCurrent) currentFile_ = QFileInfo(name).absoluteFilePath();
        updateTitle();
    }
    guarded([this] { updatePage(); });
    if (ok && !cancelled_)
        status(tr("Added %1").arg(QDir::toNativeSeparators(QFileInfo(name).absoluteFilePath())), 4000);
}

void TForm1::addWork() {
    if (busy_) return;
    const QString name = dialogs_.openFileName(this, tr("Add work"), dialogFolder(), workFileFilter());
    if (name.isEmpty()) return;
    rememberFolder(name);
    // The added lines join the current document; its name stays.
    replayFile(name, false);
}

void TForm1::restoreWork() {
    if (busy_ || !QFileInfo::exists(recoveryPath())) return;
    replayFile(recoveryPath(), false);
}

void TForm1::openWorkFile(const QString& name) {
    if (busy_) return;
    // A file named at start (a double click on it) becomes the current document.
    replayFile(name, true);
    if (currentFile_ == QFileInfo(name).absoluteFilePath()) RecentFiles::add(currentFile_);
}

void TForm1::openExample(const QString& path) {
    if (busy_) return;
    // The examples folder is not remembered: the next dialog opens where the user's own files are.
    if (!clearWork()) return;
    replayFile(path, true);
}

void TForm1::copyPage(const QString& target) {
    const std::string bytes = readWholeFile(page_.pagePath());
    const QFileInfo to(target);
    const QDir targetDir = to.absoluteDir();
    // The pictures go first, so that the page never refers to a picture that is
    // not there. Only the program's own pictures are copied, whatever else a
    // comment line of the page may name.
    static const QRegularExpression ownPicture(QStringLiteral("^pict[0-9]+\\.bmp$"),
                                               QRegularExpression::CaseInsensitiveOption);
    QSet<QString> copied;
    for (const std::string& reference : pictureReferences(bytes)) {
        const QString file = QString::fromLatin1(reference.data(), static_cast<qsizetype>(reference.size()));
        if (!ownPicture.match(file).hasMatch() || copied.contains(file)) continue;
        copied.insert(file);
        const QFileInfo from(workDir_ + file);
        if (!from.exists()) continue;  // the page does not show it either
        const QFileInfo dest(targetDir.filePath(file));
        if (dest.exists() && dest.canonicalFilePath() == from.canonicalFilePath()) continue;
        saveWhole(dest.absoluteFilePath(), readFile(from.absoluteFilePath()));
    }
    saveWhole(to.absoluteFilePath(), pageWithDeclaration(bytes));
}

void TForm1::savePage() {
    if (busy_) return;
    const QString name = dialogs_.saveFileName(this, tr("Save page"), dialogFolder(),
                                               tr("HTML pages (*.html *.htm)"), QStringLiteral("html"), true);
    if (name.isEmpty()) return;
    if (guarded([&] { copyPage(name); })) {
        rememberFolder(name);
        status(tr("Page saved to %1").arg(QDir::toNativeSeparators(QFileInfo(name).absoluteFilePath())));
    }
}

void TForm1::closeProgram() {
    stopWork();
    if (!settleWork() || !dialogs_.askYesNo(this, kCaption, kAskLeave)) return;
    leaving_ = true;
    close();
}

void TForm1::showHelp() {
    Form2->showPage(helpDir_ + "help.html", QStringLiteral("first-steps"));
    // The progress window of a running search stays in front of the manual.
    if (running_ && running_->dialog()) running_->dialog()->raise();
}

void TForm1::showAbout() { Form3->showPage(helpDir_ + "about.html"); }

void TForm1::closeEvent(QCloseEvent* event) {
    if (!leaving_) {
        // The frame's close button asks what File > Close asks.
        event->ignore();
        stopWork();
        if (!settleWork() || !dialogs_.askYesNo(this, kCaption, kAskLeave)) return;
        leaving_ = true;
    }
    QSettings().setValue("window/geometry", saveGeometry());
    rememberLayout();
    Form2->close();
    Form3->close();
    event->accept();
}

void TForm1::updateTitle() {
    // "[*]" is where Qt shows the modified marker.
    const QString file = currentFile_.isEmpty() ? QString() : "  " + QDir::toNativeSeparators(currentFile_);
    setWindowTitle(kCaption + file + "[*]");
}

void TForm1::setModified(bool modified) {
    updateTitle();
    setWindowModified(modified);
}

void TForm1::status(const QString& text, int timeoutMs) { statusBar()->showMessage(text, timeoutMs); }

}  // namespace qv
