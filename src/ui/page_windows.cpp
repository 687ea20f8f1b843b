#include "ui/page_windows.h"

#include <QDir>
#include <QFileInfo>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace qv {

PageWindow::PageWindow(const QString& caption, QSize size, QWidget* parent)
    : QWidget(parent, Qt::Window), WebBrowser1(new QTextBrowser(this)) {
    setWindowTitle(caption);
    WebBrowser1->setObjectName("WebBrowser1");
    WebBrowser1->setOpenLinks(true);            // anchors inside the manual
    WebBrowser1->setOpenExternalLinks(false);   // no network, no other programs
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(WebBrowser1);
    resize(size);
}

void PageWindow::showPage(const QString& path) {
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

TForm3::TForm3(QWidget* parent) : PageWindow(tr("About"), QSize(243, 249), parent) {
    setObjectName("Form3");
}

}  // namespace qv
