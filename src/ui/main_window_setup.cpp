// The main window's controls, menus, toolbar and remembered settings. The
// captions are those of the window's description with a mnemonic marked; the
// options and the window's geometry live in QSettings between runs.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QSettings>
#include <QStatusBar>
#include <QStyle>
#include <QTextBrowser>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "ui/command_line.h"
#include "ui/main_window.h"
#include "ui/name_list.h"

namespace qv {

namespace {

const char* const kRedStringsKey = "options/redStrings";
const char* const kLongTasksKey = "options/allowLongTasks";
const char* const kShowStepsKey = "options/showSteps";
const char* const kGeometryKey = "window/geometry";
const char* const kFolderKey = "folders/last";

}  // namespace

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
    Newwork1 = make("Newwork1", tr("&New work"), QStyle::SP_FileIcon, QKeySequence::New, &TForm1::newWork);
    Savework1 = make("Savework1", tr("&Save work"), QStyle::SP_DialogSaveButton, QKeySequence::Save,
                     &TForm1::saveWork);
    Saveworkas1 = make("Saveworkas1", tr("Save work &as..."), none, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S),
                       &TForm1::saveWorkAs);
    Savepage1 = make("Savepage1", tr("Save &page"), QStyle::SP_DriveFDIcon, QKeySequence(), &TForm1::savePage);
    Openwork1 = make("Openwork1", tr("A&dd work"), QStyle::SP_DialogOpenButton, QKeySequence::Open,
                     &TForm1::addWork);
    Restorework1 = make("Restorework1", tr("&Restore previous work"), none, QKeySequence(), &TForm1::restoreWork);
    Close1 = make("Close1", tr("&Close"), none, QKeySequence::Quit, &TForm1::closeProgram);
    Help1 = make("Help1", tr("&help"), none, QKeySequence(Qt::Key_F1), &TForm1::showHelp);
    // F1 also reaches Help from the progress window of a running search.
    Help1->setShortcutContext(Qt::ApplicationShortcut);
    about1 = make("about1", tr("&about"), none, QKeySequence(), &TForm1::showAbout);

    auto option = [this](const char* name, const QString& text, bool Options::*flag) {
        auto* a = new QAction(text, this);
        a->setObjectName(name);
        a->setCheckable(true);
        a->setChecked(options_.*flag);
        connect(a, &QAction::toggled, this, [this, flag](bool on) {
            options_.*flag = on;
            if (!workerRunning_) session_.options.*flag = on;  // else the next run takes it
            rememberOptions();
        });
        return a;
    };
    redstrings1 = option("redstrings1", tr("\"&red\" strings"), &Options::redStrings);
    allowlongtasks1 = option("allowlongtasks1", tr("allow &long tasks"), &Options::allowLongTasks);
    showsteps1 = option("showsteps1", tr("&show steps"), &Options::showSteps);
}

void TForm1::createMenus() {
    menuBar()->setObjectName("MainMenu1");
    QMenu* file = menuBar()->addMenu(tr("&File"));
    file->addAction(Newwork1);
    file->addAction(Savework1);
    file->addAction(Saveworkas1);
    file->addAction(Savepage1);
    file->addAction(Openwork1);
    file->addAction(Restorework1);
    Examples1 = file->addMenu(tr("&Examples"));
    Examples1->setObjectName("Examples1");
    connect(Examples1, &QMenu::aboutToShow, this, &TForm1::fillExamplesMenu);
    file->addSeparator();
    file->addAction(Close1);
    QMenu* options = menuBar()->addMenu(tr("&Options"));
    options->addAction(redstrings1);
    options->addAction(allowlongtasks1);
    options->addAction(showsteps1);
    QMenu* help = menuBar()->addMenu(tr("&Help"));
    help->addAction(Help1);
    help->addAction(about1);
}

void TForm1::fillExamplesMenu() {
    Examples1->clear();
    const QDir folder(examplesDir_);
    const QStringList names =
        folder.entryList({QStringLiteral("*.lwk")}, QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase);
    for (const QString& name : names) {
        const QString path = folder.absoluteFilePath(name);
        QString caption = QFileInfo(name).completeBaseName();
        QAction* item = Examples1->addAction(caption.replace('&', QStringLiteral("&&")));
        item->setData(path);
        item->setStatusTip(QDir::toNativeSeparators(path));
        connect(item, &QAction::triggered, this, [this, path] { openExample(path); });
    }
    if (names.isEmpty()) {
        QAction* none = Examples1->addAction(tr("(no examples in %1)").arg(QDir::toNativeSeparators(examplesDir_)));
        none->setEnabled(false);
    }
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
    WebBrowser1->installEventFilter(this);
    QScrollBar* bar = WebBrowser1->verticalScrollBar();
    connect(bar, &QScrollBar::rangeChanged, this, [this, bar] {
        if (followEnd_) bar->setValue(bar->maximum());
    });
    connect(bar, &QScrollBar::actionTriggered, this, [this] { followEnd_ = false; });

    auto list = [this, central](const char* labelName, const QString& caption, const char* listName, QLabel*& label) {
        label = new QLabel(caption, central);
        label->setObjectName(labelName);
        auto* names = new NameList(central);
        names->setObjectName(listName);
        label->setBuddy(names);
        connect(names, &NameList::nameChosen, this, [this](const QString& name) {
            if (!Edit1->isEnabled()) return;
            Edit1->insert(name);
            Edit1->setFocus();
        });
        return names;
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
    rightBox->setFixedWidth(160);

    auto* all = new QHBoxLayout(central);
    all->addLayout(left, 1);
    all->addWidget(rightBox);
    setCentralWidget(central);
}

QPlainTextEdit* TForm1::functionList() const { return RichEdit1; }
QPlainTextEdit* TForm1::vectorList() const { return RichEdit2; }
QPlainTextEdit* TForm1::expressionList() const { return RichEdit3; }

void TForm1::restoreSettings() {
    QSettings settings;
    // All read before any is set: each change writes every option back.
    const bool red = settings.value(kRedStringsKey, true).toBool();
    const bool longTasks = settings.value(kLongTasksKey, false).toBool();
    const bool steps = settings.value(kShowStepsKey, false).toBool();
    redstrings1->setChecked(red);
    allowlongtasks1->setChecked(longTasks);
    showsteps1->setChecked(steps);
    session_.options = options_;
    lastFolder_ = settings.value(kFolderKey).toString();
    const QByteArray geometry = settings.value(kGeometryKey).toByteArray();
    if (geometry.isEmpty() || !restoreGeometry(geometry)) {
        resize(760, 540);
        // First run: in the middle of the screen rather than wherever the window manager puts it.
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            QRect frame(QPoint(0, 0), size().boundedTo(screen->availableGeometry().size()));
            frame.moveCenter(screen->availableGeometry().center());
            move(frame.topLeft());
        }
    }
}

void TForm1::rememberOptions() const {
    QSettings settings;
    settings.setValue(kRedStringsKey, options_.redStrings);
    settings.setValue(kLongTasksKey, options_.allowLongTasks);
    settings.setValue(kShowStepsKey, options_.showSteps);
}

void TForm1::rememberFolder(const QString& file) {
    lastFolder_ = QFileInfo(file).absolutePath();
    QSettings().setValue(kFolderKey, lastFolder_);
}

QString TForm1::dialogFolder() const {
    return !lastFolder_.isEmpty() && QFileInfo(lastFolder_).isDir() ? lastFolder_ + '/' : worksDir_;
}

// Typing while the page has the focus goes to the command line: the page is
// for reading, the command line for writing. Shortcuts (Ctrl+C) stay with the page.
bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == WebBrowser1 && event->type() == QEvent::KeyPress && Edit1->isEnabled()) {
        auto* key = static_cast<QKeyEvent*>(event);
        const auto mods = key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
        const bool typing = mods == Qt::NoModifier && !key->text().isEmpty() && key->text().at(0).isPrint();
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (typing || enter || key->key() == Qt::Key_Backspace) {
            Edit1->setFocus();
            QApplication::sendEvent(Edit1, event);
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

}  // namespace qv
