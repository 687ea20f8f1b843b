// The main window's view of the output page. The page file grows by one
// fragment per command; the view appends only what the file gained since it
// last looked, so its update costs the size of the new fragment, not of the
// page. Invariant: `shownBytes()` is the length of the page file that the view
// reflects; a file that became shorter (a new page) is shown whole again.
// Each line's part of the page is inserted as a piece of its own, so a place
// in the view tells where in the page file its piece began.
#pragma once

#include <QHash>
#include <QString>
#include <cstddef>
#include <functional>
#include <utility>
#include <string>
#include <vector>

class QImage;
class QTextBrowser;

namespace qv {

class PageView {
public:
    // A table with more rows than this below its heading is shown shortened
    // in the view (the file keeps it whole).
    static constexpr int kMaxShownRows = 64;
    // A line of more values than this (a vector of more than 10 inputs, a
    // row of coefficients) is shown shortened in the view likewise.
    static constexpr int kMaxShownValues = 1024;

    PageView(QTextBrowser* view, QString workDir);

    // Shows the whole page file anew. Throws IoError when it cannot be read.
    void reload(const std::string& pagePath);
    // Appends what the page file gained; returns those bytes. Throws IoError
    // when the file cannot be read.
    std::string update(const std::string& pagePath);
    std::size_t shownBytes() const { return shown_; }

    // Gives where the lines' parts of the page file begin (ascending); each
    // reading of the page asks it and inserts pieces cut at those offsets.
    void setLineStarts(std::function<std::vector<std::size_t>()> starts) { starts_ = std::move(starts); }
    // The page-file offset where the piece that holds document position
    // `position` begins; 0 before the first piece.
    std::size_t pageOffsetAt(int position) const;

    // Shows every picture `scale` times its size (the files stay as they are);
    // 1 is their own size. Pictures added later are shown at the same scale.
    void setPictureScale(double scale);
    double pictureScale() const { return scale_; }
    // Scrolls so that the part the last update added is in sight from its
    // first line: its end when it fits the view, else its start at the top.
    void bringNewPartIntoView();

    // The HTML the view shows for a piece of the page: the constructs the view
    // reads differently from a browser mended, every outermost table of more
    // than kMaxShownRows rows below its heading cut after that many, and every
    // line of more than kMaxShownValues values cut after that many, each
    // followed by a note that names the page file, and a picture too large
    // for Qt to read replaced by a note. Other bytes pass unchanged.
    static QString viewHtml(const std::string& fragment, const QString& pagePath);

private:
    void scrollToEnd();
    // The picture file as the view shows it at the current scale.
    QImage shownPicture(const QString& name) const;
    void addPictureResource(const QString& name);
    void insert(const std::string& bytes, const QString& pagePath);
    void insertPiece(const std::string& bytes, const QString& pagePath);
    // Notes the pictures a piece of the page shows, with the state of their files.
    void trackPictures(const std::string& bytes);
    // Shows anew a picture whose file changed since it was shown (the same
    // name written again); the rest of the view is not read again.
    void refreshChangedPictures();

    using FileState = std::pair<qint64, qint64>;  // modification time (ms), size
    static FileState stateOf(const QString& path);

    QTextBrowser* view_;
    QString workDir_;
    std::size_t shown_ = 0;
    double scale_ = 1.0;
    int newPartStart_ = -1;  // document position where the last update's part begins; -1 for none
    QHash<QString, FileState> pictures_;  // picture name -> state of its file when shown
    std::function<std::vector<std::size_t>()> starts_;
    std::vector<std::size_t> lineStarts_;  // as starts_ gave them for the reading under way
    // Each piece inserted: the document position where it begins, and its page-file offset.
    std::vector<std::pair<int, std::size_t>> pieces_;
};

}  // namespace qv
