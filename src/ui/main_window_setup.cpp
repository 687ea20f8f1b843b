// The main window's controls, menus, toolbar and remembered settings. The
// captions are those of the window's description with a mnemonic marked; the
// options and the window's geometry live in QSettings between runs.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QWheelEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QSettings>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTextBrowser>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "ui/command_line.h"
#include "ui/main_window.h"
#include "ui/name_list.h"
#include "ui/page_view.h"
#include "ui/text_codec.h"
#include "ui/welcome_page.h"
#include "ui/work_files.h"
#include "output/file_io.h"

namespace qv {

namespace {

// Each string is the address of a stored value. Change one and the value saved under the old key
// is no longer found, so the fallback in restoreSettings applies.
const char* const kRedStringsKey = "options/redStrings";
const char* const kLongTasksKey = "options/allowLongTasks";
const char* const kShowStepsKey = "options/showSteps";
const char* const kGeometryKey = "window/geometry";
const char* const kFolderKey = "folders/last";
// rememberLayout in main_window_tools.cpp writes under its own constant with the same text; change
// both together or the pane widths are not restored.
const char* const kSplitterKey = "window/splitter";
// Only the presence of this key matters: restoreSettings asks whether it exists and does not read
// its value.
const char* const kWelcomeKey = "window/welcomed";

}  // namespace

// Must run before createMenus and createToolBar, which add these pointers, and before
// restoreSettings, which ticks the three option actions.
void TForm1::createActions() {
    auto make = [this](const char* name, const QString& text, QStyle::StandardPixmap icon,
                       const QKeySequence& keys, void (TForm1::*handler)()) {
        auto* a = new QAction(text, this);
        a->setObjectName(name);
        // SP_CustomBase serves as the mark for "no icon", so it must not be passed to
        // standardIcon.
        if (icon != QStyle::SP_CustomBase) a->setIcon(style()->standardIcon(icon));
        if (!keys.isEmpty()) a->setShortcut(keys);
        // The lambda drops the checked flag that triggered carries, since the handlers take no
        // arguments.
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
    // Open takes Ctrl+O, as everywhere else; Add work, which joins a file to the work, Ctrl+Shift+O.
    Open1 = make("Open1", tr("&Open..."), none, QKeySequence::Open, &TForm1::openWork);
    Openwork1 = make("Openwork1", tr("A&dd work"), QStyle::SP_DialogOpenButton,
                     QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O), &TForm1::addWork);
    Restorework1 = make("Restorework1", tr("&Restore previous work"), none, QKeySequence(), &TForm1::restoreWork);
    // Windows has no standard binding for Quit, so the sequence is empty there and make sets no
    // shortcut.
    Close1 = make("Close1", tr("&Close"), none, QKeySequence::Quit, &TForm1::closeProgram);
    Help1 = make("Help1", tr("&help"), none, QKeySequence(Qt::Key_F1), &TForm1::showHelp);
    // F1 also reaches Help from the progress window of a running search.
    Help1->setShortcutContext(Qt::ApplicationShortcut);
    about1 = make("about1", tr("&about"), none, QKeySequence(), &TForm1::showAbout);
    Welcome1 = make("Welcome1", tr("&Welcome page"), none, QKeySequence(), &TForm1::showWelcome);
    Forget1 = make("Forget1", tr("&Forget"), none, QKeySequence(), &TForm1::forgetChosenName);
    Clearpage1 = make("Clearpage1", tr("&Clear page"), none, QKeySequence(), &TForm1::clearPage);
    ZoomIn1 = make("ZoomIn1", tr("Zoom &in"), none, QKeySequence::ZoomIn, &TForm1::zoomIn);
    ZoomOut1 = make("ZoomOut1", tr("Zoom &out"), none, QKeySequence::ZoomOut, &TForm1::zoomOut);
    ZoomReset1 = make("ZoomReset1", tr("&Actual size"), none, QKeySequence(Qt::CTRL | Qt::Key_0),
                      &TForm1::zoomReset);
    // While the command line has the focus this shortcut, like Ctrl+End, gets through only because
    // eventFilter keeps the key from the edit.
    PageTop1 = make("PageTop1", tr("Page &top"), none, QKeySequence(Qt::CTRL | Qt::Key_Home), &TForm1::pageTop);
    PageEnd1 = make("PageEnd1", tr("Page &end"), none, QKeySequence(Qt::CTRL | Qt::Key_End), &TForm1::pageEnd);
    CopyText1 = make("CopyText1", tr("Copy as &text"), none, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C),
                     &TForm1::copyAsText);
    CopyLatex1 = make("CopyLatex1", tr("Copy as &LaTeX"), none, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L),
                      &TForm1::copyAsLatex);
    CopyAllLatex1 = make("CopyAllLatex1", tr("Copy &all as LaTeX"), none,
                         QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_L), &TForm1::copyAllAsLatex);
    SavePicture1 = make("SavePicture1", tr("Save p&icture as..."), none,
                        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P), &TForm1::savePictureAs);
    Print1 = make("Print1", tr("Pr&int..."), none, QKeySequence::Print, &TForm1::printPage);
    ExportPdf1 = make("ExportPdf1", tr("E&xport PDF..."), none, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E),
                      &TForm1::exportPdf);
    // Ctrl+= as well, for keyboards where plus needs Shift.
    ZoomIn1->setShortcuts({QKeySequence::ZoomIn, QKeySequence(Qt::CTRL | Qt::Key_Equal)});

    // One pointer to member picks the same flag in both options_ and session_.options, so a new
    // option needs only a field, a key and a line below.
    auto option = [this](const char* name, const QString& text, bool Options::*flag) {
        auto* a = new QAction(text, this);
        a->setObjectName(name);
        a->setCheckable(true);
        // Set before toggled is connected, so showing the initial state does not write to the
        // settings.
        a->setChecked(options_.*flag);
        // toggled fires for a user's click and for setChecked alike, but only when the state
        // really changes.
        connect(a, &QAction::toggled, this, [this, flag](bool on) {
            // options_ always takes the new value at once; the session's copy is left alone during
            // a run, so a running task does not see its options change midway.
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

// Adds the actions made by createActions, which must have run. The two submenus start empty and
// are filled each time they are about to open.
void TForm1::createMenus() {
    menuBar()->setObjectName("MainMenu1");
    QMenu* file = menuBar()->addMenu(tr("&File"));
    file->addAction(Newwork1);
    file->addAction(Open1);
    Recent1 = file->addMenu(tr("Recen&t files"));
    Recent1->setObjectName("Recent1");
    connect(Recent1, &QMenu::aboutToShow, this, &TForm1::fillRecentMenu);
    file->addAction(Savework1);
    file->addAction(Saveworkas1);
    file->addAction(Savepage1);
    file->addAction(Openwork1);
    file->addAction(Restorework1);
    file->addSeparator();
    file->addAction(Print1);
    file->addAction(ExportPdf1);
    file->addSeparator();
    Examples1 = file->addMenu(tr("&Examples"));
    Examples1->setObjectName("Examples1");
    // Filling on opening rather than at start means that lesson files added or removed while the
    // program runs show up the next time.
    connect(Examples1, &QMenu::aboutToShow, this, &TForm1::fillExamplesMenu);
    file->addSeparator();
    file->addAction(Close1);
    QMenu* edit = menuBar()->addMenu(tr("&Edit"));
    edit->addAction(CopyText1);
    edit->addAction(CopyLatex1);
    edit->addAction(CopyAllLatex1);
    edit->addAction(SavePicture1);
    edit->addSeparator();
    edit->addAction(Forget1);
    edit->addAction(Clearpage1);
    QMenu* view = menuBar()->addMenu(tr("&View"));
    for (QAction* a : {ZoomIn1, ZoomOut1, ZoomReset1}) view->addAction(a);
    view->addSeparator();
    view->addAction(PageTop1);
    view->addAction(PageEnd1);
    QMenu* options = menuBar()->addMenu(tr("&Options"));
    options->addAction(redstrings1);
    options->addAction(allowlongtasks1);
    options->addAction(showsteps1);
    QMenu* help = menuBar()->addMenu(tr("&Help"));
    help->addAction(Help1);
    help->addAction(Welcome1);
    help->addAction(about1);
}

// A lesson's title: the text of its first comment line, read from the file's
// first few lines; empty when they hold none.
static QString exampleTitle(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    // 4096 bytes bound the work for a large file; a first line longer than that yields a cut
    // title.
    const QByteArray head = file.read(4096);
    int lines = 0;
    // The bytes pass through workFileText before they are split, and the title is converted from
    // Windows-1251 only once its line is found.
    for (const std::string& line : splitLines(workFileText(std::string(head.constData(), head.size())))) {
        // The slashes must be the very first characters of the line. "// Vectors" gives "Vectors";
        // a bare "//" gives an empty title and still ends the search, so the caller uses the file
        // name.
        if (line.starts_with("//")) return fromWindows1251(line.substr(2)).trimmed();
        // Blank lines count too. A comment on the fifth line is still found, because the count
        // rises only after the test; one on the sixth is not.
        if (++lines == 5) break;
    }
    return {};
}

void TForm1::fillExamplesMenu() {
    // Clearing deletes the actions the menu owns, and their connections with them; without it each
    // opening would add the whole list again.
    Examples1->clear();
    const QDir folder(examplesDir_);
    const QStringList names =
        folder.entryList({QStringLiteral("*.lwk")}, QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase);
    for (const QString& name : names) {
        const QString path = folder.absoluteFilePath(name);
        QString caption = exampleTitle(path);
        // completeBaseName removes only the last suffix, so "a.b.lwk" is shown as "a.b".
        if (caption.isEmpty()) caption = QFileInfo(name).completeBaseName();
        // A single ampersand in a menu text marks a mnemonic and disappears; doubled, a title such
        // as "A&B" is shown as written.
        QAction* item = Examples1->addAction(caption.replace('&', QStringLiteral("&&")));
        item->setData(path);
        item->setStatusTip(QDir::toNativeSeparators(path));
        // The path is captured by value because the loop variable is gone by the time the item is
        // clicked.
        connect(item, &QAction::triggered, this, [this, path] { openExample(path); });
    }
    // A folder that does not exist also gives an empty list, so this line names the place that was
    // searched. It is disabled and cannot be chosen.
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
    // The array copies the action pointers as they are now, so createActions must have filled
    // them.
    const std::pair<QAction*, const char*> buttons[] = {
        {Newwork1, "ToolButton2"}, {Openwork1, "ToolButton3"}, {Savework1, "ToolButton4"}, {Savepage1, "ToolButton5"}};
    for (const auto& [action, name] : buttons) {
        ToolBar1->addAction(action);
        // The toolbar makes the button itself when an action is added; widgetForAction is the way
        // to reach it and give it a name.
        if (QWidget* w = ToolBar1->widgetForAction(action)) w->setObjectName(name);
    }
}

// Builds the page with the command line above it on the left and the three name lists on the
// right. restoreSettings needs the splitter made here.
void TForm1::createCentralWidget() {
    auto* central = new QWidget(this);
    Splitter1 = new QSplitter(Qt::Horizontal, central);
    Splitter1->setObjectName("Splitter1");
    // A pane can be dragged down to its minimum size but not closed altogether.
    Splitter1->setChildrenCollapsible(false);

    Label1 = new QLabel(tr("Command line"), central);
    Label1->setObjectName("Label1");
    Edit1 = new CommandLine(central);
    Edit1->setObjectName("Edit1");
    Label1->setBuddy(Edit1);
    Edit1->installEventFilter(this);  // Ctrl+Home and Ctrl+End scroll the page, not the one-line edit
    Edit1->setPlaceholderText(tr("for example v:=vec(0110,(a,b));"));
    connect(Edit1, &QLineEdit::returnPressed, this, &TForm1::runCommand);

    WebBrowser1 = new QTextBrowser(central);
    WebBrowser1->setObjectName("WebBrowser1");
    WebBrowser1->setOpenLinks(false);  // the page is the record of the work; nothing navigates away from it
    WebBrowser1->setOpenExternalLinks(false);
    // Its context menu adds the copies and the picture of the result under the pointer.
    WebBrowser1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(WebBrowser1, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // A scroll area gives the place in its viewport's coordinates.
        QMenu* menu = pageMenu(at);
        // popup returns at once, so the menu must outlive this call; it is deleted when it closes.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(WebBrowser1->viewport()->mapToGlobal(at));
    });
    // Two filters are needed: key presses arrive at the browser itself, wheel events at its
    // viewport.
    WebBrowser1->installEventFilter(this);
    WebBrowser1->viewport()->installEventFilter(this);  // Ctrl+wheel zooms text and pictures together
    QScrollBar* bar = WebBrowser1->verticalScrollBar();
    // The maximum is right only after the new text has been laid out, and this signal comes then;
    // scrolling straight after adding text could stop at the old end.
    connect(bar, &QScrollBar::rangeChanged, this, [this, bar] {
        if (!followEnd_) return;
        // The end comes first, then bringNewPartIntoView may move back up to where a long result
        // begins; in the other order the jump to the end would undo it.
        bar->setValue(bar->maximum());
        if (view_) view_->bringNewPartIntoView();  // a long result from its statement's first line
    });
    // actionTriggered reports a user's scrolling, not setValue, so the jump to the end above does
    // not switch following off. For the same reason pageTop clears followEnd_ by itself.
    connect(bar, &QScrollBar::actionTriggered, this, [this] { followEnd_ = false; });
    // The welcome page's statements go into the command line; the page has no other links to follow.
    connect(WebBrowser1, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) {
        const QString statement = welcomeStatementOf(link);
        // Links that carry no statement are ignored, and so are all links while the command line
        // is disabled.
        if (statement.isEmpty() || !Edit1->isEnabled()) return;
        // Replaces what was typed but does not run it; the user still presses Enter.
        Edit1->setText(statement);
        Edit1->setFocus();
    });

    // Makes one labelled list with its connections. The label goes out through the reference
    // parameter, the list through the return value.
    auto list = [this, central](const char* labelName, const QString& caption, const char* listName, QLabel*& label) {
        label = new QLabel(caption, central);
        label->setObjectName(labelName);
        auto* names = new NameList(central);
        names->setObjectName(listName);
        label->setBuddy(names);
        connect(names, &NameList::nameChosen, this, [this](const QString& name) {
            if (!Edit1->isEnabled()) return;
            // Inserts at the cursor and keeps the rest: with "v:=" typed, a double click on the
            // line "f(a,b)" gives "v:=f".
            Edit1->insert(name);
            Edit1->setFocus();
        });
        connect(names, &NameList::forgetRequested, this, &TForm1::forgetName);
        // forgetChosenName later takes the name from the cursor's line in chosenList_. Without the
        // focus test, refilling a list would move its cursor and could make it the chosen one.
        connect(names, &NameList::cursorPositionChanged, this, [this, names] {
            if (names->hasFocus()) chosenList_ = names;  // the user's click, not a rebuilt list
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
        // Equal stretch shares the height evenly among the three lists, while the labels keep
        // their own.
        right->addWidget(edit, 1);
    }
    auto* leftBox = new QWidget(Splitter1);
    // The widgets were created as children of central; setting the layout moves them into this
    // box.
    leftBox->setLayout(left);
    left->setContentsMargins(0, 0, 0, 0);
    auto* rightBox = new QWidget(Splitter1);
    rightBox->setLayout(right);
    right->setContentsMargins(0, 0, 0, 0);
    // As panes cannot collapse, this is the narrowest the lists can be dragged.
    rightBox->setMinimumWidth(80);
    Splitter1->addWidget(leftBox);
    Splitter1->addWidget(rightBox);
    // With factors 1 and 0, the extra width of a growing window goes to the page and the lists
    // keep theirs.
    Splitter1->setStretchFactor(0, 1);
    Splitter1->setStretchFactor(1, 0);
    // 600 and 160 add up to 760, the width restoreSettings gives a window without saved geometry.
    // A saved splitter state replaces them.
    Splitter1->setSizes({600, 160});

    auto* all = new QHBoxLayout(central);
    all->addWidget(Splitter1);
    setCentralWidget(central);
}

QPlainTextEdit* TForm1::functionList() const { return RichEdit1; }
QPlainTextEdit* TForm1::vectorList() const { return RichEdit2; }
QPlainTextEdit* TForm1::expressionList() const { return RichEdit3; }

// Needs the actions and the splitter, so it runs after createActions and createCentralWidget.
void TForm1::restoreSettings() {
    QSettings settings;
    // All read before any is set: each change writes every option back.
    const bool red = settings.value(kRedStringsKey, true).toBool();
    const bool longTasks = settings.value(kLongTasksKey, false).toBool();
    const bool steps = settings.value(kShowStepsKey, false).toBool();
    // Ticking goes through the toggled handler, which updates options_ and saves it.
    redstrings1->setChecked(red);
    allowlongtasks1->setChecked(longTasks);
    showsteps1->setChecked(steps);
    // toggled stays silent when a stored value equals the current one, so the session gets a full
    // copy here whatever changed.
    session_.options = options_;
    lastFolder_ = settings.value(kFolderKey).toString();
    // A first start (nothing remembered yet) opens on the welcome page.
    firstStart_ = !settings.contains(kWelcomeKey);
    // Written only after the test above; the other way round no start would count as the first.
    settings.setValue(kWelcomeKey, true);
    // With nothing stored the array is empty, restoreState fails and the initial sizes stay.
    Splitter1->restoreState(settings.value(kSplitterKey).toByteArray());
    const QByteArray geometry = settings.value(kGeometryKey).toByteArray();
    // Stored bytes that restoreGeometry rejects are treated like a first run.
    if (geometry.isEmpty() || !restoreGeometry(geometry)) {
        resize(760, 540);
        // First run: in the middle of the screen rather than wherever the window manager puts it.
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            // Only the position comes from this bounded frame. On an area 640 wide, centring the
            // full 760 would put the left edge at -60, off the screen; bounded to 640 it lands at
            // 0.
            QRect frame(QPoint(0, 0), size().boundedTo(screen->availableGeometry().size()));
            frame.moveCenter(screen->availableGeometry().center());
            move(frame.topLeft());
        }
    }
}

// Writes all three options whichever one changed, so options_ must already hold the new value.
void TForm1::rememberOptions() const {
    QSettings settings;
    settings.setValue(kRedStringsKey, options_.redStrings);
    settings.setValue(kLongTasksKey, options_.allowLongTasks);
    settings.setValue(kShowStepsKey, options_.showSteps);
}

void TForm1::rememberFolder(const QString& file) {
    // Expects the path of a file and drops its last part: "/works/a.lwk" gives "/works". A folder
    // passed without a trailing slash would store its parent.
    lastFolder_ = QFileInfo(file).absolutePath();
    QSettings().setValue(kFolderKey, lastFolder_);
}

QString TForm1::dialogFolder() const {
    // The remembered folder may have been removed since, so it is checked at each call and
    // worksDir_ takes its place.
    return !lastFolder_.isEmpty() && QFileInfo(lastFolder_).isDir() ? lastFolder_ + '/' : worksDir_;
}

// Typing while the page has the focus goes to the command line: the page is
// for reading, the command line for writing. Shortcuts (Ctrl+C) stay with the page.
bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Edit1 && event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // The modifiers must be exactly Ctrl, so Ctrl+Shift+Home still selects text in the edit.
        if (key->modifiers() == Qt::ControlModifier && (key->key() == Qt::Key_Home || key->key() == Qt::Key_End))
            return true;  // not taken by the edit: the window's shortcut runs
    }
    if (watched == WebBrowser1->viewport() && event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        if (wheel->modifiers() & Qt::ControlModifier) {
            const int delta = wheel->angleDelta().y();
            // Each event moves one step whatever its delta; applyZoom clamps the result, so
            // turning on past either end is harmless.
            if (delta != 0) setZoom(zoom_ + (delta > 0 ? 1 : -1));
            // Swallowed even when the vertical delta is 0; otherwise the browser would also act on
            // the wheel.
            return true;
        }
    }
    if (watched == WebBrowser1 && event->type() == QEvent::KeyPress && Edit1->isEnabled()) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Shift and the keypad flag are removed so that capitals and keypad digits count as
        // typing, while Ctrl and Alt combinations do not.
        const auto mods = key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
        // Arrows and Page Down carry no text and stay with the page for scrolling. Escape and Tab
        // carry control characters, which isPrint rejects.
        const bool typing = mods == Qt::NoModifier && !key->text().isEmpty() && key->text().at(0).isPrint();
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (typing || enter || key->key() == Qt::Key_Backspace) {
            Edit1->setFocus();
            // The same event is passed on, so the first character typed is not lost and Enter runs
            // the command at once.
            QApplication::sendEvent(Edit1, event);
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

}  // namespace qv
