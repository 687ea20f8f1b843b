#include "ui/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSaveFile>
#include <QScrollBar>
#include <QSet>
#include <QStatusBar>
#include <QStyle>
#include <QTextBrowser>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <optional>

#include "commands/executor.h"
#include "commands/session_start.h"
#include "output/file_io.h"
#include "ui/command_line.h"
#include "ui/dialogs.h"
#include "ui/long_task_progress.h"
#include "ui/page_windows.h"
#include "ui/text_codec.h"

namespace qv {

const QString TForm1::kCaption = QStringLiteral(":: Quorvel ::");
const QString TForm1::kAskSaveWork = QString::fromUtf8("Сохранить текущую работу?");
const QString TForm1::kAskLeave = QString::fromUtf8("Выйти из программы?");

namespace {

std::string localPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

QString withSlash(const QString& folder) {
    QString f = QDir::cleanPath(folder);
    return f.endsWith('/') ? f : f + '/';
}

// Marks the window busy for one command or replay, so that nothing started
// from inside it (the progress dialog handles events) can begin another.
class BusyScope {
public:
    explicit BusyScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~BusyScope() { flag_ = false; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    bool& flag_;
};

// Writes a whole file at once: either the new content is there or the old file is untouched.
void saveWhole(const QString& path, const std::string& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) throw IoError(localPath(path), "cannot create file");
    if (file.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size()) ||
        !file.commit())
        throw IoError(localPath(path), "cannot write file");
}

std::string readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) throw IoError(localPath(path), "cannot open file");
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) throw IoError(localPath(path), "cannot read file");
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// The page is written for a forgiving web browser; QTextBrowser reads less.
// Two constructs of the Karnaugh map are mended for the view only (the file
// stays as it is): "&nbsp" without its ";", and the corner table's rows closed
// by a second "</TD>" where a browser takes the missing "</TR>".
QString mendForView(QString html) {
    static const QRegularExpression bareNbsp(QStringLiteral("&nbsp(?!;)"));
    html.replace(bareNbsp, QStringLiteral("&nbsp;"));
    html.replace(QLatin1String("</TD></TD>"), QLatin1String("</TD></TR>"));
    return html;
}

QString inputList(const Talphabet& alphabet) {
    if (alphabet.names.size() <= 2) return {};
    QStringList names;
    for (std::size_t i = 2; i < alphabet.names.size(); ++i) names << fromWindows1251(alphabet.names[i]);
    return '(' + names.join(',') + ')';
}

}  // namespace

TForm1::TForm1(const QString& exeDir, Dialogs& dialogs, QWidget* parent)
    : QMainWindow(parent),
      exeDir_(withSlash(exeDir)),
      workDir_(exeDir_ + "temp/"),
      worksDir_(exeDir_ + "works/"),
      helpDir_(exeDir_ + "help/"),
      dialogs_(dialogs),
      page_(session_, pictures_) {
    setObjectName("Form1");
    setWindowTitle(kCaption);

    createActions();
    createMenus();
    createToolBar();
    createCentralWidget();
    statusBar()->setObjectName("StatusBar1");
    resize(720, 520);

    Form2 = new TForm2(this);
    Form3 = new TForm3(this);

    // The folders come with the program; one that is missing is made again
    // rather than failing on the first page write.
    QDir().mkpath(workDir_);
    QDir().mkpath(worksDir_);
    guarded([this] {
        startSession(session_, localPath(workDir_), page_);
        showPage();
    });
    Edit1->setFocus();
}

TForm1::~TForm1() { session_.out = nullptr; }

void TForm1::createActions() {
    auto make = [this](const char* name, const QString& text, QStyle::StandardPixmap icon,
                       const QKeySequence& keys, void (TForm1::*handler)()) {
        auto* a = new QAction(text, this);
        a->setObjectName(name);
        if (icon != QStyle::SP_CustomBase) a->setIcon(style()->standardIcon(icon));
        if (!keys.isEmpty()) a->setShortcut(keys);
        connect(a, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
        return a;
    };
    const auto none = QStyle::SP_CustomBase;
    Newwork1 = make("Newwork1", tr("New work"), QStyle::SP_FileIcon, QKeySequence::New, &TForm1::newWork);
    Savework1 = make("Savework1", tr("Save work"), QStyle::SP_DialogSaveButton, QKeySequence::Save,
                     &TForm1::saveWork);
    Savepage1 = make("Savepage1", tr("Save page"), QStyle::SP_DriveFDIcon, QKeySequence(), &TForm1::savePage);
    Openwork1 = make("Openwork1", tr("Add work"), QStyle::SP_DialogOpenButton, QKeySequence::Open,
                     &TForm1::addWork);
    Close1 = make("Close1", tr("Close"), none, QKeySequence::Quit, &TForm1::closeProgram);
    Help1 = make("Help1", tr("help"), none, QKeySequence(Qt::Key_F1), &TForm1::showHelp);
    about1 = make("about1", tr("about"), none, QKeySequence(), &TForm1::showAbout);

    redstrings1 = new QAction(tr("\"red\" strings"), this);
    redstrings1->setObjectName("redstrings1");
    redstrings1->setCheckable(true);
    redstrings1->setChecked(session_.options.redStrings = true);
    connect(redstrings1, &QAction::toggled, this, [this](bool on) { session_.options.redStrings = on; });

    allowlongtasks1 = new QAction(tr("allow long tasks"), this);
    allowlongtasks1->setObjectName("allowlongtasks1");
    allowlongtasks1->setCheckable(true);
    allowlongtasks1->setChecked(session_.options.allowLongTasks = false);
    connect(allowlongtasks1, &QAction::toggled, this, [this](bool on) { session_.options.allowLongTasks = on; });
}

void TForm1::createMenus() {
    menuBar()->setObjectName("MainMenu1");
    QMenu* file = menuBar()->addMenu(tr("File"));
    file->addAction(Newwork1);
    file->addAction(Savework1);
    file->addAction(Savepage1);
    file->addAction(Openwork1);
    file->addSeparator();
    file->addAction(Close1);
    QMenu* options = menuBar()->addMenu(tr("Options"));
    options->addAction(redstrings1);
    options->addAction(allowlongtasks1);
    QMenu* help = menuBar()->addMenu(tr("Help"));
    help->addAction(Help1);
    help->addAction(about1);
}

void TForm1::createToolBar() {
    ToolBar1 = addToolBar(tr("Work"));
    ToolBar1->setObjectName("ToolBar1");
    ToolBar1->setMovable(false);
    ToolBar1->setToolButtonStyle(Qt::ToolButtonIconOnly);
    ToolBar1->setIconSize(QSize(20, 20));
    ToolBar1->addSeparator();
    const std::pair<QAction*, const char*> buttons[] = {
        {Newwork1, "ToolButton2"}, {Openwork1, "ToolButton3"}, {Savework1, "ToolButton4"}, {Savepage1, "ToolButton5"}};
    for (const auto& [action, name] : buttons) {
        ToolBar1->addAction(action);
        if (QWidget* w = ToolBar1->widgetForAction(action)) w->setObjectName(name);
    }
}

void TForm1::createCentralWidget() {
    auto* central = new QWidget(this);

    Label1 = new QLabel(tr("Command line"), central);
    Label1->setObjectName("Label1");
    Edit1 = new CommandLine(central);
    Edit1->setObjectName("Edit1");
    Label1->setBuddy(Edit1);
    connect(Edit1, &QLineEdit::returnPressed, this, &TForm1::runCommand);

    WebBrowser1 = new QTextBrowser(central);
    WebBrowser1->setObjectName("WebBrowser1");
    WebBrowser1->setOpenLinks(false);  // the page is the record of the work; nothing navigates away from it
    WebBrowser1->setOpenExternalLinks(false);
    QScrollBar* bar = WebBrowser1->verticalScrollBar();
    connect(bar, &QScrollBar::rangeChanged, this, [this] {
        if (followEnd_) scrollToEnd();
    });
    connect(bar, &QScrollBar::actionTriggered, this, [this] { followEnd_ = false; });

    auto list = [central](const char* labelName, const QString& caption, const char* listName, QLabel*& label) {
        label = new QLabel(caption, central);
        label->setObjectName(labelName);
        auto* edit = new QPlainTextEdit(central);
        edit->setObjectName(listName);
        edit->setReadOnly(true);
        edit->setEnabled(false);  // only the program fills the lists
        edit->setLineWrapMode(QPlainTextEdit::NoWrap);
        return edit;
    };
    RichEdit1 = list("Label2", tr("Functions"), "RichEdit1", Label2);
    RichEdit2 = list("Label3", tr("Vectors"), "RichEdit2", Label3);
    RichEdit3 = list("Label4", tr("Expressions"), "RichEdit3", Label4);

    auto* commandRow = new QHBoxLayout;
    commandRow->addWidget(Label1);
    commandRow->addWidget(Edit1, 1);
    auto* left = new QVBoxLayout;
    left->addLayout(commandRow);
    left->addWidget(WebBrowser1, 1);

    auto* right = new QVBoxLayout;
    for (auto [label, edit] : {std::pair{Label2, RichEdit1}, {Label3, RichEdit2}, {Label4, RichEdit3}}) {
        right->addWidget(label);
        right->addWidget(edit, 1);
    }
    auto* rightBox = new QWidget(central);
    rightBox->setLayout(right);
    right->setContentsMargins(0, 0, 0, 0);
    rightBox->setFixedWidth(140);

    auto* all = new QHBoxLayout(central);
    all->addLayout(left, 1);
    all->addWidget(rightBox);
    setCentralWidget(central);
}

bool TForm1::guarded(const std::function<void()>& work) {
    try {
        work();
        return true;
    } catch (const IoError& e) {
        // The command was abandoned part-way; the next one starts clean.
        session_.errorCode = ErrNone;
        dialogs_.showError(this, kCaption, QString::fromLocal8Bit(e.what()));
    } catch (const std::exception& e) {
        session_.errorCode = ErrNone;
        dialogs_.showError(this, kCaption, tr("The operation failed: %1").arg(QString::fromLocal8Bit(e.what())));
    }
    return false;
}

void TForm1::execute(const std::string& line) {
    std::optional<LongTaskProgress> progress;
    if (session_.options.allowLongTasks) progress.emplace(session_, this);
    running_ = progress ? &*progress : nullptr;
    struct Forget {
        LongTaskProgress*& p;
        ~Forget() { p = nullptr; }
    } forget{running_};
    executeCommand(session_, line);
}

void TForm1::runCommand() {
    if (busy_) return;
    const QString text = Edit1->text();
    Edit1->remember(text);
    bool ok = guarded([&] {
        BusyScope busy(busy_);
        execute(toWindows1251(text));
        showPage();
    });
    if (!ok) return;  // the command line keeps its text to be tried again
    Edit1->clear();
    refreshLists();
}

void TForm1::showPage() {
    const std::string bytes = readWholeFile(page_.pagePath());
    const QString html = mendForView(fromWindows1251(bytes));
    QTextDocument* doc = WebBrowser1->document();
    // Clearing the document drops the pictures it has cached, so a picture
    // written again under the same name (a new run, New work) is read anew.
    doc->clear();
    WebBrowser1->setSearchPaths({workDir_});
    doc->setBaseUrl(QUrl::fromLocalFile(workDir_));
    followEnd_ = true;
    WebBrowser1->setHtml(html);
    doc->setBaseUrl(QUrl::fromLocalFile(workDir_));
    scrollToEnd();
}

void TForm1::scrollToEnd() {
    QScrollBar* bar = WebBrowser1->verticalScrollBar();
    bar->setValue(bar->maximum());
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
    RichEdit1->setPlainText(functions.join('\n'));
    RichEdit2->setPlainText(vectors.join('\n'));
    RichEdit3->setPlainText(expressions.join('\n'));
}

void TForm1::newWork() {
    if (busy_) return;
    if (dialogs_.askYesNo(this, kCaption, kAskSaveWork) && !guarded([this] { writeWorkFile(); }))
        return;  // the work could not be saved: keep it
    session_.resetWorkspace();
    refreshLists();
    setWindowTitle(kCaption);
    guarded([this] {
        page_.resetPage();
        showPage();
    });
}

bool TForm1::writeWorkFile() {
    const QString name = dialogs_.saveFileName(this, tr("Save work"), worksDir_, tr("Work files (*.lwk)"),
                                               QStringLiteral("lwk"), false);
    if (name.isEmpty()) return false;
    std::string copy;
    for (const std::string& line : splitLines(readWholeFile(page_.logPath()))) copy += line + "\r\n";
    saveWhole(name, copy);
    setWindowTitle(kCaption + "  " + QDir::toNativeSeparators(QFileInfo(name).absoluteFilePath()));
    return true;
}

void TForm1::saveWork() {
    if (busy_) return;
    guarded([this] { writeWorkFile(); });
}

void TForm1::replayWork(const std::string& bytes) {
    BusyScope busy(busy_);
    for (const std::string& line : splitLines(bytes)) execute(line);
}

void TForm1::addWork() {
    if (busy_) return;
    const QString name = dialogs_.openFileName(this, tr("Add work"), worksDir_, QString());
    if (!name.isEmpty()) {
        bool ok = guarded([&] { replayWork(readFile(name)); });
        refreshLists();  // the lines that ran before a failure have changed the workspace
        if (ok) setWindowTitle(kCaption + "  " + QDir::toNativeSeparators(QFileInfo(name).absoluteFilePath()));
    }
    guarded([this] { showPage(); });
}

void TForm1::copyPage(const QString& target) {
    const std::string bytes = readWholeFile(page_.pagePath());
    const QFileInfo to(target);
    const QDir targetDir = to.absoluteDir();
    // The pictures go first, so that the page never refers to a picture that is not there.
    static const QRegularExpression picture(QStringLiteral("SRC\\s*=\\s*\"(pict[0-9]+\\.bmp)\""),
                                            QRegularExpression::CaseInsensitiveOption);
    QSet<QString> copied;
    auto it = picture.globalMatch(QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size())));
    while (it.hasNext()) {
        const QString file = it.next().captured(1);
        if (copied.contains(file)) continue;
        copied.insert(file);
        const QFileInfo from(workDir_ + file);
        if (!from.exists()) continue;  // the page does not show it either
        const QFileInfo dest(targetDir.filePath(file));
        if (dest.exists() && dest.canonicalFilePath() == from.canonicalFilePath()) continue;
        saveWhole(dest.absoluteFilePath(), readFile(from.absoluteFilePath()));
    }
    saveWhole(to.absoluteFilePath(), bytes);
}

void TForm1::savePage() {
    if (busy_) return;
    const QString name = dialogs_.saveFileName(this, tr("Save page"), worksDir_, tr("HTML pages (*.html *.htm)"),
                                               QStringLiteral("html"), true);
    if (name.isEmpty()) return;
    guarded([&] { copyPage(name); });
}

void TForm1::closeProgram() {
    if (busy_) return;
    if (dialogs_.askYesNo(this, kCaption, kAskSaveWork) && !guarded([this] { writeWorkFile(); }))
        return;  // the work could not be saved: stay
    if (dialogs_.askYesNo(this, kCaption, kAskLeave)) close();
}

void TForm1::showHelp() { Form2->showPage(helpDir_ + "help.html"); }

void TForm1::showAbout() { Form3->showPage(helpDir_ + "about.html"); }

void TForm1::closeEvent(QCloseEvent* event) {
    if (busy_) {
        // A search is running inside this event; stop it first.
        if (running_) running_->cancel();
        event->ignore();
        return;
    }
    Form2->close();
    Form3->close();
    event->accept();
}

}  // namespace qv
