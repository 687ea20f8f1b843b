// The main window's operations: commands, the page view, the lists, and the
// work-file commands with their questions (running lines, replays and the
// recovery copies are in main_window_replay.cpp).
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
#include <exception>

#include "commands/executor.h"
#include "commands/session_start.h"
#include "output/file_io.h"
#include "output/page_markup.h"
#include "ui/command_line.h"
#include "ui/dialogs.h"
#include "ui/error_status.h"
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
    // The folder is locked and known before the session starts, so that the
    // previous log can be kept as a recovery copy before the start empties it.
    takeWorkFolder(folders.work);
    session_.workDir = localPath(workDir_);

    createActions();
    createMenus();
    createToolBar();
    createCentralWidget();
    view_ = new PageView(WebBrowser1, workDir_);
    view_->setLineStarts([this] { return results_.lineStarts(); });
    restoreZoom();
    statusBar()->setObjectName("StatusBar1");
    restoreSettings();
    updateTitle();

    Form2 = new TForm2(this);
    Form3 = new TForm3(this);

    // The folders come with the program; one that is missing is made again
    // rather than failing on the first page write.
    QDir().mkpath(worksDir_);
    // The last session's log is kept before the new session empties it.
    recovery_ = RecoveryStore(workDir_);
    crashedCopy_ = recovery_.keep(QFile::decodeName(page_.logPath().c_str()));
    if (!crashedCopy_.isEmpty())
        status(tr("The previous work is kept; File > Restore previous work brings it back."));
    if (!crashed_) crashedCopy_.clear();
    Restorework1->setEnabled(!recovery_.copies().empty());
    if (folder_.shared)
        dialogs_.showError(this, kCaption,
                           tr("Another Quorvel window is working in %1. This window works in %2, so that "
                              "neither changes the other's page and log.")
                               .arg(QDir::toNativeSeparators(withSlash(folders.work)),
                                    QDir::toNativeSeparators(workDir_)));
    guarded([this] {
        startSession(session_, localPath(workDir_), results_);
        showPage();
    });
    updateExportActions();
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

void TForm1::cancelWork() {
    if (running_) running_->cancel();
}

void TForm1::stopWork() {
    stopReplay_ = true;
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
    updateExportActions();
    const CommandOutcome& failure = lastRun_.failure;
    if (failure.failed())
        status(errorStatusText(failure));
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
    // What was typed stays among the recovery copies, whatever the answer to
    // the save question was.
    recovery_.keep(QFile::decodeName(page_.logPath().c_str()));
    Restorework1->setEnabled(!recovery_.copies().empty());
    session_.resetWorkspace();
    lastRun_ = RunReport{};  // a run that New work cancelled changed nothing of the new work
    refreshLists();
    currentFile_.clear();
    setModified(false);
    guarded([this] {
        results_.resetPage();
        showPage();
    });
    updateExportActions();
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
        // The dialog does not ask; the window does, the same way for every
        // file a name was asked for.
        if (QFileInfo::exists(name) &&
            !dialogs_.askYesNo(this, kCaption,
                               tr("%1 already exists. Replace it?").arg(QDir::toNativeSeparators(name)))) {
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

void TForm1::addWork() {
    if (busy_) return;
    const QString name = dialogs_.openFileName(this, tr("Add work"), dialogFolder(), workFileFilter());
    if (name.isEmpty()) return;
    rememberFolder(name);
    // The added lines join the current document; its name stays.
    replayFile(name, Replay::Add);
}

void TForm1::openWorkFile(const QString& name) {
    if (busy_) return;
    // A file named at start (a double click on it) becomes the current document.
    replayFile(name, Replay::Open);
    if (currentFile_ == QFileInfo(name).absoluteFilePath()) RecentFiles::add(currentFile_);
}

void TForm1::openExample(const QString& path) {
    if (busy_) return;
    // The examples folder is not remembered: the next dialog opens where the user's own files are.
    if (!clearWork()) return;
    replayFile(path, Replay::Copy);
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

// After a failed command the manual opens at that error's section, otherwise
// at its first steps.
void TForm1::showHelp() {
    const QString anchor = errorHelpAnchor(lastRun_.failure);
    Form2->showPage(helpDir_ + "help.html", anchor.isEmpty() ? QStringLiteral("first-steps") : anchor);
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
