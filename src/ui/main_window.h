// The main window (TForm1): the command line, the HTML view of the output page,
// the lists of defined names, and the work-file commands of the menu and toolbar.
#pragma once

#include <QMainWindow>
#include <QString>
#include <functional>
#include <string>

#include "output/html_page.h"
#include "output/qt/qt_surface.h"
#include "ui/app_paths.h"
#include "workspace/session.h"

class QAction;
class QLabel;
class QPlainTextEdit;
class QTextBrowser;
class QToolBar;

namespace qv {

class CommandLine;
class Dialogs;
class LongTaskProgress;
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
    // Missing temp/ and works/ folders are created.
    TForm1(const QString& exeDir, Dialogs& dialogs, QWidget* parent = nullptr);
    // The same with folders chosen elsewhere; exeDir() is then empty.
    TForm1(const AppFolders& folders, Dialogs& dialogs, QWidget* parent = nullptr);
    ~TForm1() override;

    QString exeDir() const { return exeDir_; }
    QString workDir() const { return workDir_; }
    QString worksDir() const { return worksDir_; }
    QString helpDir() const { return helpDir_; }
    Session& session() { return session_; }
    HtmlPage& page() { return page_; }

    // The operations of the window. Each handler catches an input/output
    // failure, shows a message that names the file and returns; the program goes on.
    void runCommand();  // Enter in the command line
    void newWork();
    void saveWork();
    void addWork();
    void openWorkFile(const QString& name);  // "Add work" without the question, e.g. a file named at start
    void savePage();
    void closeProgram();  // "Close": two questions
    void showHelp();
    void showAbout();

    // Loads the output page into the view and brings its end into sight.
    // Throws IoError when the page cannot be read.
    void showPage();
    // Rebuilds the three lists from the workspace.
    void refreshLists();

    // The controls, for tests and for the few places that need them.
    CommandLine* commandLine() const { return Edit1; }
    QTextBrowser* pageView() const { return WebBrowser1; }
    QPlainTextEdit* functionList() const { return RichEdit1; }
    QPlainTextEdit* vectorList() const { return RichEdit2; }
    QPlainTextEdit* expressionList() const { return RichEdit3; }
    QAction* redStringsAction() const { return redstrings1; }
    QAction* allowLongTasksAction() const { return allowlongtasks1; }
    TForm2* helpWindow() const { return Form2; }
    TForm3* aboutWindow() const { return Form3; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void createActions();
    void createMenus();
    void createToolBar();
    void createCentralWidget();

    // Runs `work`; an input/output failure (or any other exception) is shown in
    // a message box and gives false.
    bool guarded(const std::function<void()>& work);
    // One command line through the executor, with the progress dialog of long
    // searches when long tasks are allowed.
    void execute(const std::string& line);
    // Asks for a work file and writes the command log into it. False when cancelled.
    bool writeWorkFile();
    // Runs every line of a work file's bytes.
    void replayWork(const std::string& bytes);
    // Copies the page and the pictures it shows next to `target`.
    void copyPage(const QString& target);
    void scrollToEnd();

    QString exeDir_, workDir_, worksDir_, helpDir_;
    Dialogs& dialogs_;
    Session session_;
    QtSurfaceFactory pictures_;
    HtmlPage page_;
    bool busy_ = false;       // a command or a replay is running
    bool followEnd_ = false;  // keep the end of the page in sight while it is laid out
    LongTaskProgress* running_ = nullptr;  // the long-task hooks of the command now running

    // Controls, named as in the window's description.
    QToolBar* ToolBar1 = nullptr;
    QLabel* Label1 = nullptr;
    CommandLine* Edit1 = nullptr;
    QTextBrowser* WebBrowser1 = nullptr;
    QLabel* Label2 = nullptr;
    QPlainTextEdit* RichEdit1 = nullptr;
    QLabel* Label3 = nullptr;
    QPlainTextEdit* RichEdit2 = nullptr;
    QLabel* Label4 = nullptr;
    QPlainTextEdit* RichEdit3 = nullptr;
    QAction* Newwork1 = nullptr;
    QAction* Savework1 = nullptr;
    QAction* Savepage1 = nullptr;
    QAction* Openwork1 = nullptr;
    QAction* Close1 = nullptr;
    QAction* redstrings1 = nullptr;
    QAction* allowlongtasks1 = nullptr;
    QAction* Help1 = nullptr;
    QAction* about1 = nullptr;
    TForm2* Form2 = nullptr;
    TForm3* Form3 = nullptr;
};

}  // namespace qv
