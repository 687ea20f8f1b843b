// The main window's ways to take results away: a result copied as text or as
// LaTeX, the whole work as a LaTeX document, a picture saved as PNG or SVG,
// the page printed or exported as PDF. What is under a place of the page
// comes from the view's pieces (one per line) and the result index; nothing
// here reads the page's markup beyond the pictures it names. Invariant: a
// file is written whole or not at all, so a failed save keeps the old one.
#include <QAction>
#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QMenu>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>

#include "output/file_io.h"
#include "output/page_markup.h"
#include "output/qt/qt_svg_font.h"
#include "ui/dialogs.h"
#include "ui/main_window.h"
#include "ui/page_view.h"
#include "ui/work_files.h"

namespace qv {

namespace {

// The number of a picture of the program's own ("pict3.bmp"), or 0.
int pictureNumber(const QString& name) {
    static const QRegularExpression own(QStringLiteral("(?:^|/)pict([0-9]{1,9})\\.bmp$"),
                                        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = own.match(name);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

// The page for a printer: printing lays out a copy of the document, which
// asks this one for its pictures, so they are read here from the work folder
// at their own size (an added resource would not reach the copy).
class PrintedPage final : public QTextDocument {
public:
    explicit PrintedPage(QString folder) : folder_(std::move(folder)) {}

protected:
    QVariant loadResource(int type, const QUrl& name) override {
        if (type == QTextDocument::ImageResource) {
            const QString file = QFileInfo(name.path()).fileName();
            if (pictureNumber(file) > 0) {
                const QImage picture(folder_ + file);
                if (!picture.isNull()) return picture;
            }
        }
        return QTextDocument::loadResource(type, name);
    }

private:
    QString folder_;
};

void toClipboard(const std::string& utf8) { QGuiApplication::clipboard()->setText(QString::fromUtf8(utf8)); }

}  // namespace

TForm1::PageTarget TForm1::targetAt(const QPoint& at) const {
    PageTarget target;
    if (welcome_ || !view_) return target;  // the welcome page holds no results
    const QTextCursor cursor = WebBrowser1->cursorForPosition(at);
    target.line = results_.lineAt(view_->pageOffsetAt(cursor.position()));
    // A picture is one character of the text; the place must lie on it, not
    // merely nearest to it.
    QTextDocument* doc = WebBrowser1->document();
    for (int p : {cursor.position() - 1, cursor.position()}) {
        if (p < 0 || p + 1 >= doc->characterCount()) continue;
        QTextCursor after(doc);
        after.setPosition(p + 1);
        const QTextCharFormat format = after.charFormat();  // the character before the cursor
        if (!format.isImageFormat()) continue;
        QTextCursor before(doc);
        before.setPosition(p);
        const QRect left = WebBrowser1->cursorRect(before), right = WebBrowser1->cursorRect(after);
        // The cursor's rectangle spans the line, which is as tall as the picture.
        const bool inside = at.x() >= left.left() && at.x() < right.left() && at.y() >= left.top() &&
                            at.y() <= left.bottom();
        if (!inside) continue;
        target.picture = pictureNumber(format.toImageFormat().name());
        if (target.picture) break;
    }
    return target;
}

QMenu* TForm1::pageMenu(const QPoint& at) {
    QMenu* menu = WebBrowser1->createStandardContextMenu();
    const PageTarget target = targetAt(at);
    menu->addSeparator();
    QAction* text = menu->addAction(tr("Copy as &text"), this, [this, line = target.line] { copyText(line); });
    text->setObjectName("pageCopyText");
    text->setEnabled(!busy_ && !results_.text(target.line).empty());
    QAction* latex = menu->addAction(tr("Copy as &LaTeX"), this, [this, line = target.line] { copyLatex(line); });
    latex->setObjectName("pageCopyLatex");
    latex->setEnabled(!busy_ && !results_.latex(target.line).empty());
    QAction* picture =
        menu->addAction(tr("Save p&icture as..."), this, [this, number = target.picture] { savePicture(number); });
    picture->setObjectName("pageSavePicture");
    picture->setEnabled(!busy_ && target.picture > 0);
    menu->addSeparator();
    menu->addAction(CopyAllLatex1);
    return menu;
}

void TForm1::updateExportActions() {
    CopyText1->setEnabled(results_.lastResultLine() >= 0);
    CopyLatex1->setEnabled(results_.lastResultLine() >= 0);
    CopyAllLatex1->setEnabled(!results_.empty());
    SavePicture1->setEnabled(results_.lastPicture() > 0);
}

void TForm1::copyAsText() { copyText(results_.lastResultLine()); }

void TForm1::copyAsLatex() { copyLatex(results_.lastResultLine()); }

void TForm1::savePictureAs() { savePicture(results_.lastPicture()); }

void TForm1::copyText(int line) {
    if (busy_) return;
    const std::string text = results_.text(line);
    if (text.empty()) {
        status(tr("There is no result here to copy."), 4000);
        return;
    }
    toClipboard(text);
    status(tr("The result was copied as text."), 4000);
}

void TForm1::copyLatex(int line) {
    if (busy_) return;
    const std::string latex = results_.latex(line);
    if (latex.empty()) {
        status(tr("There is no result here to copy."), 4000);
        return;
    }
    toClipboard(latex);
    status(tr("The result was copied as LaTeX."), 4000);
}

void TForm1::copyAllAsLatex() {
    if (busy_) return;
    if (results_.empty()) {
        status(tr("There are no results to copy yet."), 4000);
        return;
    }
    toClipboard(results_.document());
    status(tr("All results were copied as a LaTeX document."), 4000);
}

void TForm1::savePicture(int number) {
    if (busy_) return;
    const QString bitmap = workDir_ + QStringLiteral("pict%1.bmp").arg(number);
    if (number <= 0 || !QFileInfo::exists(bitmap)) {
        dialogs_.showError(this, kCaption, tr("There is no picture to save: point at a picture of the page."));
        return;
    }
    const QString name = dialogs_.saveFileName(this, tr("Save picture"), dialogFolder(),
                                               tr("PNG pictures (*.png);;SVG pictures (*.svg)"),
                                               QStringLiteral("png"), true);
    if (name.isEmpty()) return;
    const QString ending = QFileInfo(name).suffix().toLower();
    if (ending != QLatin1String("png") && ending != QLatin1String("svg")) {
        dialogs_.showError(this, kCaption,
                           tr("A picture is saved as PNG or SVG: give the file name the ending .png or .svg."));
        return;
    }
    const bool saved = guarded([&] {
        if (ending == QLatin1String("svg")) {
            // Drawn again by the picture rules, so text and lines sit where the bitmap has them.
            if (!results_.hasPicture(number))
                throw IoError(localPath(name), "the picture's formula is no longer known; save it as PNG");
            saveWhole(name, results_.pictureSvg(number, pictures_, svgFontOf(pictures_)));
            return;
        }
        const QImage picture(bitmap);
        if (picture.isNull()) throw IoError(localPath(bitmap), "cannot read the picture");
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (!picture.save(&buffer, "PNG")) throw IoError(localPath(name), "cannot make the PNG picture");
        saveWhole(name, std::string(png.constData(), static_cast<std::size_t>(png.size())));
    });
    if (!saved) return;
    rememberFolder(name);
    status(tr("Picture saved to %1").arg(QDir::toNativeSeparators(QFileInfo(name).absoluteFilePath())));
}

void TForm1::renderPage(QPrinter& printer) {
    const std::string path = page_.pagePath();
    const std::string bytes = readFile(QFile::decodeName(path.c_str()));
    // The pictures at their own size, whatever the view's zoom.
    PrintedPage doc(workDir_);
    doc.setBaseUrl(QUrl::fromLocalFile(workDir_));
    // The page as the view reads it: long tables and lines shortened with a note naming the page file.
    doc.setHtml(PageView::viewHtml(bytes, QFile::decodeName(path.c_str())));
    doc.print(&printer);
}

void TForm1::printPage() {
    if (busy_) return;
    QPrinter printer(QPrinter::HighResolution);
    if (!dialogs_.setUpPrinter(this, printer)) return;
    if (guarded([&] { renderPage(printer); })) status(tr("The page was sent to the printer."), 4000);
}

void TForm1::exportPdf() {
    if (busy_) return;
    const QString name = dialogs_.saveFileName(this, tr("Export PDF"), dialogFolder(), tr("PDF files (*.pdf)"),
                                               QStringLiteral("pdf"), true);
    if (name.isEmpty()) return;
    const bool saved = guarded([&] {
        // Made apart first, then put in place whole: a failure keeps the file that was there.
        QTemporaryDir scratch;
        if (!scratch.isValid()) throw IoError(localPath(QDir::tempPath()), "cannot create a temporary folder");
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(scratch.filePath(QStringLiteral("page.pdf")));
        renderPage(printer);
        const std::string pdf = readFile(scratch.filePath(QStringLiteral("page.pdf")));
        if (pdf.rfind("%PDF", 0) != 0) throw IoError(localPath(name), "the PDF could not be made");
        saveWhole(name, pdf);
    });
    if (!saved) return;
    rememberFolder(name);
    status(tr("Page exported to %1").arg(QDir::toNativeSeparators(QFileInfo(name).absoluteFilePath())));
}

}  // namespace qv
