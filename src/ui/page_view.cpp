// Incremental display of the output page: whole on reload, fragment by
// fragment after each command.
#include "ui/page_view.h"

#include <QDir>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QImage>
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
    const auto note = [&pagePath](int kept, int rows) {
        return toWindows1251(QStringLiteral("[The table is shown shortened here: %1 of its %2 rows. The page file %3 "
                                            "holds it whole; Save page copies it.]")
                                 .arg(kept)
                                 .arg(rows)
                                 .arg(QDir::toNativeSeparators(pagePath)));
    };
    return fromWindows1251(mendedForSimpleReaders(shortenTables(fragment, kMaxShownRows, note)));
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
    pictures_.clear();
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
    refreshChangedPictures();
    insert(bytes, path);
    scrollToEnd();
    return bytes;
}

void PageView::insert(const std::string& bytes, const QString& pagePath) {
    if (bytes.empty()) return;
    QTextCursor end(view_->document());
    end.movePosition(QTextCursor::End);
    // Inserted HTML continues the last line; a paragraph starts a line of its
    // own, as it does when the page is read whole.
    if (!end.block().text().isEmpty() && startsWithParagraph(bytes)) end.insertBlock();
    end.insertHtml(viewHtml(bytes, pagePath));
    shown_ += bytes.size();
    trackPictures(bytes);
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
        doc->addResource(QTextDocument::ImageResource, doc->baseUrl().resolved(QUrl(it.key())),
                         QImage(workDir_ + it.key()));
        changed = true;
    }
    if (changed) doc->markContentsDirty(0, doc->characterCount());
}

void PageView::scrollToEnd() {
    QScrollBar* bar = view_->verticalScrollBar();
    bar->setValue(bar->maximum());
}

}  // namespace qv
