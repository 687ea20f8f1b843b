// Incremental display of the output page: whole on reload, fragment by
// fragment after each command.
#include "ui/page_view.h"

#include <QDir>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextBrowser>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>
#include <algorithm>
#include <string_view>

#include "output/file_io.h"
#include "ui/text_codec.h"
#include "ui/work_files.h"

namespace qv {

namespace {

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

// The page's tables (written in upper case) with every outermost table cut
// after its heading row and `limit` rows below it (the first row of every
// table of the page is its heading: the inputs of a truth table, the column
// labels of a Karnaugh map, the names of a step table). Nested tables (the
// corner of a Karnaugh map) are kept inside their row. One pass over the
// bytes, no recursion.
std::string shortenTables(const std::string& html, int limit, const QString& pagePath) {
    auto at = [&html](std::size_t i, std::string_view tag) { return html.compare(i, tag.size(), tag) == 0; };
    std::string out;
    out.reserve(std::min<std::size_t>(html.size(), 64 * 1024));
    int depth = 0, rows = 0;  // rows of the outermost table, its heading included
    bool full = false;        // the heading and `limit` rows are out
    bool skipping = false;    // and a further row began: the rest is left out
    std::size_t pos = 0;
    while (pos < html.size()) {
        const std::size_t lt = html.find('<', pos);
        const std::size_t tagEnd = lt == std::string::npos ? html.size() : html.find('>', lt);
        const std::size_t next = tagEnd == std::string::npos ? html.size() : tagEnd + 1;
        if (lt != std::string::npos && at(lt, "<TABLE")) {
            if (depth++ == 0) {
                rows = 0;
                full = false;
            }
        } else if (lt != std::string::npos && (at(lt, "<TR>") || at(lt, "<TR ")) && depth == 1 && full) {
            skipping = true;
        } else if (lt != std::string::npos && at(lt, "</TABLE>") && depth > 0) {
            if (--depth == 0 && skipping) {
                skipping = false;
                out += "</TABLE>";
                out += toWindows1251(QStringLiteral("<I>[The table is shown shortened here: %1 of its %2 rows. The page file %3 "
                                      "holds it whole; Save page copies it.]</I><BR>")
                           .arg(limit)
                           .arg(rows - 1)
                           .arg(QDir::toNativeSeparators(pagePath).toHtmlEscaped()));
                pos = next;
                continue;
            }
        } else if (lt != std::string::npos && at(lt, "</TR>") && depth == 1) {
            if (++rows == limit + 1) full = true;
        }
        if (!skipping) out.append(html, pos, next - pos);
        pos = next;
    }
    return out;
}

bool isValueDigit(char c) { return c == '0' || c == '1' || c == '-'; }

// The page's long lines of values (a vector display, a row of coefficients
// among the steps: digits in groups of four with blanks between, perhaps a
// closing ")") cut after `limit` values, with "..." where the rest would be and
// a note that names the page file. A browser breaks them only where the blanks
// are, into hundreds of lines for 16 inputs, and the view, scrolled to the
// end, would show their tail. Every other piece of text passes unchanged.
std::string shortenValueLines(const std::string& html, int limit, const QString& pagePath) {
    std::string out;
    out.reserve(std::min<std::size_t>(html.size(), 64 * 1024));
    std::size_t pos = 0;
    while (pos < html.size()) {
        std::size_t lt = html.find('<', pos);
        if (lt == std::string::npos) lt = html.size();
        // The text up to the next tag: is it blanks and values, then perhaps ")"?
        std::size_t values = 0, cut = std::string::npos, end = lt;
        bool plain = true;
        if (end > pos && html[end - 1] == ')') --end;
        for (std::size_t i = pos; i < end && plain; ++i) {
            const char c = html[i];
            if (isValueDigit(c)) {
                if (++values == static_cast<std::size_t>(limit)) cut = i + 1;
            } else {
                plain = c == ' ' || c == '\r' || c == '\n';
            }
        }
        if (!plain || values <= static_cast<std::size_t>(limit)) {
            const std::size_t next = lt == html.size() ? lt : std::min(html.find('>', lt), html.size() - 1) + 1;
            out.append(html, pos, next - pos);
            pos = next;
            continue;
        }
        out.append(html, pos, cut - pos);
        out += " ...";
        out.append(html, end, lt - end);
        out += toWindows1251(QStringLiteral("<BR><I>[The values are shown shortened here: %1 of %2. The page file %3 "
                                            "holds them all; Save page copies it.]</I>")
                                 .arg(limit)
                                 .arg(values)
                                 .arg(QDir::toNativeSeparators(pagePath).toHtmlEscaped()));
        pos = lt;
    }
    return out;
}

// The page's pictures that the view cannot show in place of a note that says
// so: Qt reads no image larger than its allocation limit (128 MB by default,
// a 32,767-pixel-wide picture of about 1,000 rows, as of a 16-input perfect
// form), and would show a broken image with no word why. Only the header
// of each picture file is read.
std::string noteOversizedPictures(const std::string& html, const QString& pagePath) {
    const int limitMb = QImageReader::allocationLimit();
    if (limitMb <= 0) return html;
    const QString folder = QFileInfo(pagePath).absolutePath() + QLatin1Char('/');
    const std::string open = "<IMG SRC=\"";
    std::string out;
    std::size_t pos = 0;
    for (std::size_t at = html.find(open); at != std::string::npos; at = html.find(open, pos)) {
        const std::size_t nameAt = at + open.size();
        const std::size_t quote = html.find('"', nameAt);
        const std::size_t close = quote == std::string::npos ? std::string::npos : html.find('>', quote);
        if (close == std::string::npos) break;
        const std::string name = html.substr(nameAt, quote - nameAt);
        const QSize size = QImageReader(folder + QString::fromStdString(name)).size();
        out.append(html, pos, at - pos);
        // Decoded with 4 bytes a pixel, as the view holds a picture.
        if (size.isValid() && qint64{size.width()} * size.height() * 4 > qint64{limitMb} * 1024 * 1024) {
            out += toWindows1251(QStringLiteral("<I>[The picture %1 (%2 x %3 pixels) is too large to be shown here; "
                                                "the page file shows it.]</I>")
                                     .arg(QString::fromStdString(name).toHtmlEscaped())
                                     .arg(size.width())
                                     .arg(size.height()));
        } else {
            out.append(html, at, close + 1 - at);
        }
        pos = close + 1;
    }
    if (pos == 0) return html;
    out.append(html, pos, std::string::npos);
    return out;
}

bool startsParagraph(const std::string& html) {
    const std::size_t first = html.find_first_not_of(" \t\r\n");
    if (first == std::string::npos || html.size() < first + 3) return false;
    const char c = html[first + 2];
    return html[first] == '<' && (html[first + 1] == 'P' || html[first + 1] == 'p') && (c == '>' || c == ' ');
}

}  // namespace

PageView::PageView(QTextBrowser* view, QString workDir) : view_(view), workDir_(std::move(workDir)) {}

QString PageView::viewHtml(const std::string& fragment, const QString& pagePath) {
    const std::string shortened = shortenTables(fragment, kMaxShownRows, pagePath);
    const std::string shown = noteOversizedPictures(shortenValueLines(shortened, kMaxShownValues, pagePath), pagePath);
    return mendForView(fromWindows1251(shown));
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
    if (!end.block().text().isEmpty() && startsParagraph(bytes)) end.insertBlock();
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
    static const QRegularExpression picture(QStringLiteral("SRC\\s*=\\s*\"([^\"/\\\\]+)\""),
                                            QRegularExpression::CaseInsensitiveOption);
    auto it = picture.globalMatch(QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size())));
    while (it.hasNext()) {
        const QString name = it.next().captured(1);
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
