// The main window (TForm1): the command line, the HTML view of the output page,
// the lists of defined names, and the work-file commands of the menu and toolbar.
// Commands run on a worker thread while the window waits for them in a local
// event loop: the window repaints and answers, the command line is disabled,
// and the user-interface thread does not touch the session until the worker
// has ended. No operation discards work without the user's say.
#pragma once

#include <QMainWindow>
#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "commands/executor.h"
#include "output/html_page.h"
#include "output/qt/qt_surface.h"
#include "ui/app_paths.h"
#include "ui/folder_lock.h"
#include "ui/recovery_store.h"
#include "ui/result_index.h"
#include "workspace/session.h"

class QAction;
class QLabel;
class QMenu;
class QPoint;
class QPrinter;
class QPlainTextEdit;
class QSplitter;
class QTextBrowser;
class QToolBar;

namespace qv {

class CommandLine;
class Dialogs;
class LongTaskProgress;
class NameList;
class PageView;
class TForm2;
class TForm3;

class TForm1 final : public QMainWindow {
    Q_OBJECT
public:
    static const QString kCaption;         // ":: Quorvel ::"
    static const QString kAskSaveWork;     // "Сохранить текущую работу?"
    static const QString kAskLeave;        // "Выйти из программы?"

    // `exeDir` is the program's folder: the work folder is exeDir/temp/, work
    // files start in exeDir/works/ and the help pages come from exeDir/help/.
    // Missing temp/ and works/ folders are created. The window locks its work
    // folder; when another window holds it, it says so and works in a folder
    // of its own beside it (folder_lock.h). The previous session's command log
    // is kept among the recovery copies (recovery_store.h) before the new one
    // starts empty. Options, geometry and the last folder come from the
    // default QSettings.
    TForm1(const QString& exeDir, Dialogs& dialogs, QWidget* parent = nullptr);
    // The same with folders chosen elsewhere; exeDir() is then empty.
    TForm1(const AppFolders& folders, Dialogs& dialogs, QWidget* parent = nullptr);
    ~TForm1() override;

    QString exeDir() const { return exeDir_; }
    QString workDir() const { return workDir_; }
    QString worksDir() const { return worksDir_; }
    QString helpDir() const { return helpDir_; }
    QString examplesDir() const { return examplesDir_; }
    // The recovery copies of this window's work folder.
    const RecoveryStore& recoveryStore() const { return recovery_; }
    // Whether the previous session in this work folder ended without closing
    // (its lock was left behind).
    bool previousSessionCrashed() const { return crashed_; }
    QString currentFile() const { return currentFile_; }
    // The session; the user-interface thread may use it only while !busy().
    Session& session() { return session_; }
    HtmlPage& page() { return page_; }
    bool busy() const { return busy_; }
    // The progress control of the work now running, or null.
    LongTaskProgress* progress() const { return running_; }

    // The operations of the window. Each handler catches an input/output
    // failure, shows a message that names the file and returns; the program goes on.
    void runCommand();  // Enter in the command line
    void newWork();
    void saveWork();    // to the current work file once there is one
    void saveWorkAs();
    void addWork();
    // File > Open: the save question, then a work file chosen in the dialog
    // replaces the work and becomes the current work file.
    void openWork();
    // File > Recent files: the same for a file of the list, without the dialog.
    void openRecent(const QString& path);
    // The filter of every work-file dialog.
    static QString workFileFilter();
    void openWorkFile(const QString& name);  // "Add work" without the question, e.g. a file named at start
    // File > Examples: asks to save the current work as New work does, then
    // replays the example as a new, untitled work: Save asks for a name, so a
    // lesson file is never replaced.
    void openExample(const QString& path);
    // Offers the recovery copies, newest first, and replays the chosen one
    // into the current work.
    void restoreWork();
    // After a crash: asks whether to restore the work of the session that
    // ended without closing, and replays it when the answer is Yes. Does
    // nothing after a session that closed. Called once the window is shown.
    void offerCrashRecovery();
    void savePage();
    void closeProgram();  // "Close": the questions, then the window closes
    void showHelp();
    void showAbout();
    // Asks to stop the running work; the work ends with error 6 as a search
    // that ran out of time does.
    void cancelWork();

    // Help > Welcome page: the view shows the welcome page until the next
    // statement runs or the page is shown again. A first start shows it too.
    void showWelcome();
    bool welcomeShown() const { return welcome_; }
    // The lists' context menu and Edit > Forget: runs forget(name); as a
    // statement, so the log holds it and a replay forgets the name too.
    void forgetName(const QString& name);
    // Edit > Forget: the name on the line of the list used last.
    void forgetChosenName();
    // Edit > Clear page: runs clearpage(); as a statement (the workspace stays).
    void clearPage();

    // View > Zoom: text and pictures of the page together, by steps of
    // kZoomFactors; remembered. Ctrl+wheel on the page does the same.
    void zoomIn();
    void zoomOut();
    void zoomReset();
    void setZoom(int step);  // clamped to the steps there are; 0 is the pages' own size
    int zoom() const { return zoom_; }
    double zoomFactor() const;
    // Ctrl+Home and Ctrl+End: the page's top and end.
    void pageTop();
    void pageEnd();

    // Results taken away (main_window_export.cpp). A place on the page
    // (viewport coordinates of the view) names the line whose results are
    // there and the picture under it (0 for none).
    struct PageTarget {
        int line = -1;
        int picture = 0;
    };
    PageTarget targetAt(const QPoint& viewportPosition) const;
    // The page's context menu at that place (the caller owns it).
    QMenu* pageMenu(const QPoint& viewportPosition);
    // Edit > Copy as text / LaTeX: the last result; Save picture as: the last picture.
    void copyAsText();
    void copyAsLatex();
    void savePictureAs();
    void copyText(int line);
    void copyLatex(int line);
    // PNG (the bitmap the page shows) or SVG (drawn again through the vector
    // surface), by the chosen name's ending.
    void savePicture(int number);
    // Edit > Copy all as LaTeX: every result of the work as one document.
    void copyAllAsLatex();
    // File > Print and Export PDF: the page as the view reads it, pictures at their own size.
    void printPage();
    void exportPdf();
    const ResultIndex& results() const { return results_; }
    QAction* copyTextAction() const { return CopyText1; }
    QAction* copyLatexAction() const { return CopyLatex1; }
    QAction* copyAllLatexAction() const { return CopyAllLatex1; }
    QAction* savePictureAction() const { return SavePicture1; }
    QAction* exportPdfAction() const { return ExportPdf1; }

    // Loads the whole output page into the view and brings its end into sight.
    // Throws IoError when the page cannot be read.
    void showPage();
    // Rebuilds the three lists from the workspace.
    void refreshLists();

    // The controls, for tests and for the few places that need them.
    CommandLine* commandLine() const { return Edit1; }
    QTextBrowser* pageView() const { return WebBrowser1; }
    QPlainTextEdit* functionList() const;
    QPlainTextEdit* vectorList() const;
    QPlainTextEdit* expressionList() const;
    QAction* redStringsAction() const { return redstrings1; }
    QAction* allowLongTasksAction() const { return allowlongtasks1; }
    QAction* showStepsAction() const { return showsteps1; }
    QAction* restoreAction() const { return Restorework1; }
    // The File > Examples submenu; its items are read from the examples folder each time it opens.
    QMenu* examplesMenu() const { return Examples1; }
    // The File > Recent files submenu, filled from the remembered list each time it opens.
    QMenu* recentMenu() const { return Recent1; }
    TForm2* helpWindow() const { return Form2; }
    // Between the page and the lists; its sizes are remembered.
    QSplitter* splitter() const { return Splitter1; }
    TForm3* aboutWindow() const { return Form3; }

signals:
    void workerEnded();
    void workStarted();
    // During a replay (open, add, restore), after each line: `done` of `total`
    // lines have run and the page shows them.
    void lineReplayed(int done, int total);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createActions();
    void createMenus();
    void createToolBar();
    void createCentralWidget();
    void restoreSettings();
    void rememberOptions() const;
    void rememberLayout() const;
    void restoreZoom();
    void applyZoom(int step);
    // Runs one statement as if typed, without touching the command line.
    void runStatement(const QString& statement);
    // Shows what the page gained, or the page whole when it was started anew.
    void showNewPart();
    // Lists the *.lwk files of the examples folder, by name, in the Examples submenu.
    void fillExamplesMenu();
    // New work's question and reset. False when the user kept the current work.
    bool clearWork();
    // New work's reset without its question: empty workspace, page and log.
    void startAfresh();
    // After the save question: starts afresh and replays `path` as the current work file.
    void openAsCurrent(const QString& path);
    void fillRecentMenu();
    // Enables the copy and save actions for what the work holds now.
    void updateExportActions();
    // Lays the page out on `printer` (a printer or a PDF file).
    void renderPage(QPrinter& printer);

    // Runs `work`; an input/output failure (or any other exception) is shown in
    // a message box and gives false.
    bool guarded(const std::function<void()>& work);
    // Runs the lines through the executor on the worker thread, one at a time,
    // and waits for them; rethrows a failure of the worker. With `replay`
    // the page and lists follow each line, a progress window says which line
    // runs, and a cancel asks whether to stop the rest or go on with the next
    // line; the lines not run are named in the status bar. What the lines did
    // is in lastRun_ afterwards.
    void runLines(std::vector<std::string> lines, bool replay = false);
    // Runs one line on the worker and waits for it; true when its search was
    // cancelled.
    bool runOnWorker(const std::string& line);
    // While a worker runs: cancels it and waits for it to end.
    void stopWork();
    // Shows what the page gained and reports the last run's error in the status bar.
    void updatePage();
    // The save question. False when the user abandons (Cancel, Escape, a
    // cancelled or failed save); true when the work may be left.
    bool settleWork();
    // Asks for a work file when `askName` or there is none yet, and writes the
    // command log into it. False when cancelled.
    bool writeWorkFile(bool askName);
    // How a replayed file relates to the work: Open makes it the current
    // work file, Copy opens it as new untitled work (an example), Add appends
    // its lines to the current work (Add work, Restore), which then differs
    // from its file.
    enum class Replay { Open, Copy, Add };
    void replayFile(const QString& name, Replay how);
    // Takes the work folder's lock and keeps the previous session's log.
    void takeWorkFolder(const QString& wanted);
    void copyPage(const QString& target);
    void updateTitle();
    void setModified(bool modified);
    void status(const QString& text, int timeoutMs = 0);
    QString dialogFolder() const;
    void rememberFolder(const QString& file);

    QString exeDir_, workDir_, worksDir_, helpDir_, examplesDir_;
    QString currentFile_;  // the work file saved or opened as this document; empty for none
    HeldWorkFolder folder_;    // the lock on workDir_, held while the window lives
    RecoveryStore recovery_{QString()};
    QString crashedCopy_;      // the recovery copy of a session that ended without closing
    bool crashed_ = false;
    QString lastFolder_;
    Dialogs& dialogs_;
    Session session_;
    Options options_;  // what the menu shows; copied into the session as each run starts
    QtSurfaceFactory pictures_;
    HtmlPage page_;
    ResultIndex results_{page_};  // the session's output: the page, then the results kept for copying
    PageView* view_ = nullptr;
    bool busy_ = false;           // a command or a replay is running
    bool workerRunning_ = false;  // the worker thread has not yet ended
    bool leaving_ = false;        // the questions were answered; the window may close
    bool followEnd_ = false;      // keep the end of the page in sight while it is laid out
    bool cancelled_ = false;      // the last run was cancelled
    bool stopReplay_ = false;     // New work or closing stops a replay without a question
    bool welcome_ = false;        // the view shows the welcome page, not the output page
    bool firstStart_ = false;     // no settings were found: the welcome page is shown
    int shownPages_ = -1;         // page_.pagesStarted() when the view last read the page whole
    int zoom_ = 0;                // step of the page's zoom, 0 for its own size
    qreal baseFontSize_ = 0;      // the view's font size at zoom step 0
    NameList* chosenList_ = nullptr;  // the list used last, for Edit > Forget
    LongTaskProgress* running_ = nullptr;
    // What the last run of lines did: whether a line entered the command log,
    // and the outcome of the last line that failed (no error when none did).
    // Written by the worker, read once it has ended.
    struct RunReport {
        bool logged = false;
        CommandOutcome failure;
    };
    RunReport lastRun_;

    // Controls, named as in the window's description.
    QToolBar* ToolBar1 = nullptr;
    QLabel* Label1 = nullptr;
    CommandLine* Edit1 = nullptr;
    QTextBrowser* WebBrowser1 = nullptr;
    QLabel* Label2 = nullptr;
    NameList* RichEdit1 = nullptr;
    QLabel* Label3 = nullptr;
    NameList* RichEdit2 = nullptr;
    QLabel* Label4 = nullptr;
    NameList* RichEdit3 = nullptr;
    QAction* Newwork1 = nullptr;
    QAction* Savework1 = nullptr;
    QAction* Saveworkas1 = nullptr;
    QAction* Savepage1 = nullptr;
    QAction* Openwork1 = nullptr;
    QAction* Restorework1 = nullptr;
    QMenu* Examples1 = nullptr;
    QAction* Open1 = nullptr;
    QMenu* Recent1 = nullptr;
    QAction* Close1 = nullptr;
    QAction* redstrings1 = nullptr;
    QAction* allowlongtasks1 = nullptr;
    QAction* showsteps1 = nullptr;
    QAction* Help1 = nullptr;
    QAction* about1 = nullptr;
    QAction* Welcome1 = nullptr;
    QAction* ZoomIn1 = nullptr;
    QAction* ZoomOut1 = nullptr;
    QAction* ZoomReset1 = nullptr;
    QAction* PageTop1 = nullptr;
    QAction* PageEnd1 = nullptr;
    QAction* Forget1 = nullptr;
    QAction* Clearpage1 = nullptr;
    QAction* CopyText1 = nullptr;
    QAction* CopyLatex1 = nullptr;
    QAction* CopyAllLatex1 = nullptr;
    QAction* SavePicture1 = nullptr;
    QAction* Print1 = nullptr;
    QAction* ExportPdf1 = nullptr;
    QSplitter* Splitter1 = nullptr;
    TForm2* Form2 = nullptr;
    TForm3* Form3 = nullptr;
};

}  // namespace qv
