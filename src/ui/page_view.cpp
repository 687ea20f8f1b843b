// Incremental display of the output page: whole on reload, fragment by
// fragment after each command.
#include "ui/page_view.h"

#include <QDir>
#include <algorithm>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QScrollBar>
#include <QTextBrowser>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>

#include "output/file_io.h"
#include "output/page_markup.h"
#include "ui/text_codec.h"
#include "ui/work_files.h"

namespace qv {

PageView::PageView(QTextBrowser* view, QString workDir) : view_(view), workDir_(std::move(workDir)) {}

QString PageView::viewHtml(const std::string& fragment, const QString& pagePath) {
    const QString page = QDir::toNativeSeparators(pagePath);
    const auto tableNote = [&page](int kept, int rows) {
        return toWindows1251(QStringLiteral("[The table is shown shortened here: %1 of its %2 rows. The page file %3 "
                                            "holds it whole; Save page copies it.]")
                                 .arg(kept)
                                 .arg(rows)
                                 .arg(page));
    };
    const auto valuesNote = [&page](int kept, int values) {
        return toWindows1251(QStringLiteral("[The values are shown shortened here: %1 of %2. The page file %3 "
                                            "holds them all; Save page copies it.]")
                                 .arg(kept)
                                 .arg(values)
                                 .arg(page));
    };
    // Qt reads no image larger than its allocation limit (128 MB by default, a
    // 32,767-pixel-wide picture of about 1,000 rows, as of a 16-input perfect
    // form) and would show a broken image with no word why; such a picture is
    // named in its place. Only the header of each picture file is read.
    const QString folder = QFileInfo(pagePath).absolutePath() + QLatin1Char('/');
    const auto pictureNote = [&folder](const std::string& name) -> std::string {
        const int limitMb = QImageReader::allocationLimit();
        if (limitMb <= 0) return {};
        const QSize size = QImageReader(folder + QString::fromStdString(name)).size();
        // Decoded with 4 bytes a pixel, as the view holds a picture.
        if (!size.isValid() || qint64{size.width()} * size.height() * 4 <= qint64{limitMb} * 1024 * 1024) return {};
        return toWindows1251(QStringLiteral("[The picture %1 (%2 x %3 pixels) is too large to be shown here; "
                                            "the page file shows it.]")
                                 .arg(QString::fromStdString(name))
                                 .arg(size.width())
                                 .arg(size.height()));
    };
    const std::string shortened = shortenValueLines(shortenTables(fragment, kMaxShownRows, tableNote),
                                                    kMaxShownValues, valuesNote);
    return fromWindows1251(mendedForSimpleReaders(replacePictures(shortened, pictureNote)));
}

void PageView::reload(const std::string& pagePath) {
    const std::string bytes = readFile(QFile::decodeName(pagePath.c_str()));
    QTextDocument* doc = view_->document();
    // Clearing the document drops the pictures it has cached, so a picture
    // written again under the same name (a new run, New work) is read anew.
    doc->clear();
    view_->setSearchPaths({workDir_});
    doc->setBaseUrl(QUrl::fromLocalFile(workDir_));
    shown_ = 0;
    newPartStart_ = -1;
    pictures_.clear();
    pieces_.clear();
    lineStarts_ = starts_ ? starts_() : std::vector<std::size_t>{};
    // The header and every command's fragment go through the same path, so a
    // page reloaded whole looks as the one built up command by command.
    view_->setHtml(QString());
    doc->setBaseUrl(QUrl::fromLocalFile(workDir_));
    insert(bytes, QFile::decodeName(pagePath.c_str()));
    scrollToEnd();
}

std::string PageView::update(const std::string& pagePath) {
    const QString path = QFile::decodeName(pagePath.c_str());
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) throw IoError(pagePath, "cannot open file");
    const qint64 size = file.size();
    if (size < static_cast<qint64>(shown_)) {
        file.close();
        reload(pagePath);
        return {};
    }
    if (!file.seek(static_cast<qint64>(shown_))) throw IoError(pagePath, "cannot read file");
    const QByteArray added = file.readAll();
    if (file.error() != QFileDevice::NoError) throw IoError(pagePath, "cannot read file");
    std::string bytes(added.constData(), static_cast<std::size_t>(added.size()));
    lineStarts_ = starts_ ? starts_() : std::vector<std::size_t>{};
    refreshChangedPictures();
    QTextCursor end(view_->document());
    end.movePosition(QTextCursor::End);
    newPartStart_ = bytes.empty() ? -1 : end.position();
    insert(bytes, path);
    scrollToEnd();
    bringNewPartIntoView();
    return bytes;
}

void PageView::insert(const std::string& bytes, const QString& pagePath) {
    if (bytes.empty()) return;
    // Cut where a line's part begins; the pieces go in one after another as
    // the fragments of single commands do.
    std::size_t from = 0;
    while (from < bytes.size()) {
        std::size_t to = bytes.size();
        const auto next = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), shown_);
        if (next != lineStarts_.end() && *next - shown_ < to - from) to = from + (*next - shown_);
        insertPiece(bytes.substr(from, to - from), pagePath);
        from = to;
    }
}

void PageView::insertPiece(const std::string& bytes, const QString& pagePath) {
    QTextCursor end(view_->document());
    end.movePosition(QTextCursor::End);
    // Inserted HTML continues the last line; a paragraph starts a line of its
    // own, as it does when the page is read whole.
    if (!end.block().text().isEmpty() && startsWithParagraph(bytes)) end.insertBlock();
    pieces_.emplace_back(end.position(), shown_);
    trackPictures(bytes);  // before the markup, so a scaled picture is there when the view reads it
    end.insertHtml(viewHtml(bytes, pagePath));
    shown_ += bytes.size();
}

std::size_t PageView::pageOffsetAt(int position) const {
    const auto after = std::upper_bound(pieces_.begin(), pieces_.end(), position,
                                        [](int p, const std::pair<int, std::size_t>& piece) { return p < piece.first; });
    return after == pieces_.begin() ? 0 : std::prev(after)->second;
}

PageView::FileState PageView::stateOf(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists()) return {-1, -1};
    return {info.lastModified().toMSecsSinceEpoch(), info.size()};
}

void PageView::trackPictures(const std::string& bytes) {
    for (const std::string& reference : pictureReferences(bytes)) {
        const QString name = QString::fromLatin1(reference.data(), static_cast<qsizetype>(reference.size()));
        pictures_.insert(name, stateOf(workDir_ + name));
        if (scale_ != 1.0) addPictureResource(name);
    }
}

void PageView::refreshChangedPictures() {
    QTextDocument* doc = view_->document();
    bool changed = false;
    for (auto it = pictures_.begin(); it != pictures_.end(); ++it) {
        const FileState now = stateOf(workDir_ + it.key());
        if (now == it.value()) continue;
        it.value() = now;
        // The document looks resources up by their name resolved against its base.
        addPictureResource(it.key());
        changed = true;
    }
    if (changed) doc->markContentsDirty(0, doc->characterCount());
}

void PageView::scrollToEnd() {
    QScrollBar* bar = view_->verticalScrollBar();
    bar->setValue(bar->maximum());
}

QImage PageView::shownPicture(const QString& name) const {
    QImage picture(workDir_ + name);
    if (picture.isNull() || scale_ == 1.0) return picture;
    // Whole pixels grow into blocks: the black-on-white drawing stays sharp.
    const QSize size = (QSizeF(picture.size()) * scale_).toSize().expandedTo(QSize(1, 1));
    return picture.scaled(size, Qt::IgnoreAspectRatio,
                          scale_ >= 1.0 ? Qt::FastTransformation : Qt::SmoothTransformation);
}

void PageView::addPictureResource(const QString& name) {
    QTextDocument* doc = view_->document();
    // The document looks resources up by their name resolved against its base.
    doc->addResource(QTextDocument::ImageResource, doc->baseUrl().resolved(QUrl(name)), shownPicture(name));
}

void PageView::setPictureScale(double scale) {
    if (scale == scale_) return;
    scale_ = scale;
    for (auto it = pictures_.cbegin(); it != pictures_.cend(); ++it) addPictureResource(it.key());
    QTextDocument* doc = view_->document();
    doc->markContentsDirty(0, doc->characterCount());
}

void PageView::bringNewPartIntoView() {
    if (newPartStart_ < 0) return;
    QTextCursor start(view_->document());
    start.setPosition(std::min(newPartStart_, view_->document()->characterCount() - 1));
    const QRect at = view_->cursorRect(start);  // in the viewport's coordinates
    if (at.top() < 0) {
        QScrollBar* bar = view_->verticalScrollBar();
        bar->setValue(bar->value() + at.top());
    }
}

}  // namespace qv
