// The main window's helps for a first hour: the welcome page, forgetting a
// name and clearing the page, and the layout of its panes. Forget and Clear
// page run as statements (forget(name); clearpage();), so they enter the
// command log and a saved work file replays them to the same workspace and
// page. Invariant: the view shows the welcome page only until the output page
// is shown again, and the page whole whenever it was started anew.
#include <QSettings>
#include <QSplitter>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextBrowser>

#include "ui/command_line.h"
#include "ui/main_window.h"
#include "ui/name_list.h"
#include "ui/page_view.h"
#include "ui/text_codec.h"
#include "ui/welcome_page.h"

namespace qv {

namespace {
const char* const kSplitterKey = "window/splitter";
}

void TForm1::showWelcome() {
    if (busy_) return;
    WebBrowser1->setHtml(welcomeHtml());
    welcome_ = true;
}

void TForm1::showNewPart() {
    // The page that was started anew (clearpage) is shorter or longer than
    // what the view holds; only its whole reading is right.
    if (welcome_ || page_.pagesStarted() != shownPages_) {
        welcome_ = false;
        shownPages_ = page_.pagesStarted();
        view_->reload(page_.pagePath());
        return;
    }
    view_->update(page_.pagePath());
}

void TForm1::runStatement(const QString& statement) {
    if (busy_) return;
    guarded([&] {
        runLines({toWindows1251(statement)});
        updatePage();
    });
    if (lastRun_.logged) setModified(true);
    refreshLists();
}

void TForm1::forgetName(const QString& name) {
    if (name.isEmpty()) return;
    runStatement(QStringLiteral("forget(%1);").arg(name));
}

void TForm1::forgetChosenName() {
    const QString name = chosenList_ ? NameList::nameOf(chosenList_->textCursor().block().text()) : QString();
    if (name.isEmpty()) {
        status(tr("Click the line of a name in one of the lists first, then Edit > Forget."), 6000);
        return;
    }
    forgetName(name);
}

void TForm1::clearPage() { runStatement(QStringLiteral("clearpage();")); }

void TForm1::rememberLayout() const { QSettings().setValue(kSplitterKey, Splitter1->saveState()); }

}  // namespace qv
