#include "ui/page_windows.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QKeyEvent>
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
    resize(size);
}

void PageWindow::keyPressEvent(QKeyEvent* event) {
    // The view passes Escape on; it closes the window as it would a dialog.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void PageWindow::placeOnScreen() {
    QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    QScreen* screen = owner && owner->screen() ? owner->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    // The frame (title bar and borders) is known once the window is shown.
    const QSize margins = frameGeometry().size() - size();
    resize(size().boundedTo(area.size() - margins));
    QRect frame(QPoint(0, 0), size() + margins);
    frame.moveCenter(owner ? owner->frameGeometry().center() : area.center());
    if (owner && besideParent_) {
        // Beside the window, so that neither hides the other (nor a progress
        // window over it): on the right where it fits, else on the left.
        const QRect parentFrame = owner->frameGeometry();
        frame.moveTop(parentFrame.top());
        if (parentFrame.right() + frame.width() <= area.right())
            frame.moveLeft(parentFrame.right() + 1);
        else if (parentFrame.left() - frame.width() >= area.left())
            frame.moveRight(parentFrame.left() - 1);
        // No room beside it: against the screen's edge on the roomier side, so
        // that the other side of the window (its command line) stays in sight.
        else if (area.right() - parentFrame.right() >= parentFrame.left() - area.left())
            frame.moveRight(area.right());
        else
            frame.moveLeft(area.left());
    }
    frame.moveLeft(std::clamp(frame.left(), area.left(), std::max(area.left(), area.right() + 1 - frame.width())));
    frame.moveTop(std::clamp(frame.top(), area.top(), std::max(area.top(), area.bottom() + 1 - frame.height())));
    move(frame.topLeft());  // move() places the frame's top left corner
}

void PageWindow::showPage(const QString& path, const QString& anchor) {
    const bool appearing = !isVisible();
    show();
    if (appearing) placeOnScreen();
    raise();
    activateWindow();
    QFileInfo info(path);
    if (info.isFile() && info.isReadable()) {
        // Reload even when the same page is shown again: it may have changed.
        WebBrowser1->setSource(QUrl());
        WebBrowser1->document()->clear();
        QUrl url = QUrl::fromLocalFile(info.absoluteFilePath());
        if (!anchor.isEmpty()) url.setFragment(anchor);
        WebBrowser1->setSource(url);
    } else {
        WebBrowser1->setSource(QUrl());
        WebBrowser1->setPlainText(tr("The page %1 cannot be found.").arg(QDir::toNativeSeparators(path)));
    }
}

// Large enough to read a section and its example without scrolling sideways.
TForm2::TForm2(QWidget* parent) : PageWindow(tr("Help"), QSize(620, 640), parent) {
    setObjectName("Form2");
    besideParent_ = true;
}

TForm3::TForm3(QWidget* parent) : PageWindow(tr("About"), QSize(243, 285), parent, true) {
    setObjectName("Form3");
}

}  // namespace qv
