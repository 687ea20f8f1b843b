#include "ui/page_windows.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

namespace qv {

PageWindow::PageWindow(const QString& caption, QSize size, QWidget* parent, bool closeButton)
    : QWidget(parent, Qt::Window), WebBrowser1(new QTextBrowser(this)) {
    setWindowTitle(caption);
    WebBrowser1->setObjectName("WebBrowser1");
    WebBrowser1->setOpenLinks(true);            // anchors inside the manual
    WebBrowser1->setOpenExternalLinks(false);   // no network, no other programs
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(WebBrowser1);
    if (closeButton) {
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
        connect(buttons, &QDialogButtonBox::rejected, this, &QWidget::close);
        layout->addWidget(buttons);
    }
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
    resize(size);
}

void PageWindow::placeOnScreen() {
    QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    QScreen* screen = owner && owner->screen() ? owner->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    QRect frame(QPoint(0, 0), size().boundedTo(area.size()));
    resize(frame.size());
    frame.moveCenter(owner ? owner->frameGeometry().center() : area.center());
    // Inside the free area, the title bar included.
    frame.moveLeft(std::clamp(frame.left(), area.left(), area.right() - frame.width()));
    frame.moveTop(std::clamp(frame.top(), area.top() + 30, std::max(area.top() + 30, area.bottom() - frame.height())));
    move(frame.topLeft());
}

void PageWindow::showPage(const QString& path) {
    if (!isVisible()) placeOnScreen();
    show();
    raise();
    activateWindow();
    QFileInfo info(path);
    if (info.isFile() && info.isReadable()) {
        // Reload even when the same page is shown again: it may have changed.
        WebBrowser1->setSource(QUrl());
        WebBrowser1->document()->clear();
        WebBrowser1->setSource(QUrl::fromLocalFile(info.absoluteFilePath()));
    } else {
        WebBrowser1->setSource(QUrl());
        WebBrowser1->setPlainText(tr("The page %1 cannot be found.").arg(QDir::toNativeSeparators(path)));
    }
}

TForm2::TForm2(QWidget* parent) : PageWindow(tr("Help"), QSize(413, 362), parent) {
    setObjectName("Form2");
}

TForm3::TForm3(QWidget* parent) : PageWindow(tr("About"), QSize(243, 285), parent, true) {
    setObjectName("Form3");
}

}  // namespace qv
