// The page's companion outputs and the lines' places on the page. Every
// display is sent to the page first; the LaTeX output and the transcript
// only format what they are given.
#include "ui/result_index.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "output/kmap_picture.h"
#include "output/picture.h"
#include "output/svg_surface.h"

namespace qv {

// Notes where each output stands, so it must run before the line's echo and displays. Only
// beginnings are stored; blockEnd() and textEnd() take a line's end from the beginning of the next
// one.
void ResultIndex::beginLine() {
    std::error_code ec;
    const auto size = std::filesystem::file_size(page_.pagePath(), ec);
    Line line;
    line.page = page_.pagesStarted();
    line.start = ec ? 0 : static_cast<std::size_t>(size);
    line.firstBlock = latex_.blocks().size();
    // Both marks start equal; echo() later moves textBegin past the echoed command, while
    // textStart stays as the end of the previous line's text.
    line.textStart = line.textBegin = static_cast<std::size_t>(text_.tellp());
    lines_.push_back(line);
}

// Walks back from the newest line to the first that begins at or before the offset. With lines
// beginning at 100, 250 and 400, offset 300 gives the second and offset 50 gives -1. Of lines that
// begin at the same offset, the latest is given.
int ResultIndex::lineAt(std::size_t offset) const {
    const int shown = page_.pagesStarted();
    for (int i = static_cast<int>(lines_.size()) - 1; i >= 0; --i) {
        const Line& line = lines_[static_cast<std::size_t>(i)];
        if (line.page != shown) break;  // lines of earlier pages are no longer on it
        if (line.start <= offset) return i;
    }
    return -1;
}

std::vector<std::size_t> ResultIndex::lineStarts() const {
    std::vector<std::size_t> starts;
    const int shown = page_.pagesStarted();
    for (const Line& line : lines_)
        if (line.page == shown) starts.push_back(line.start);
    // PageView finds its cuts by binary search, which needs ascending offsets.
    std::sort(starts.begin(), starts.end());
    return starts;
}

// A line counts as having a result when its LaTeX text is not empty; lines whose blocks hold none
// are passed over.
int ResultIndex::lastResultLine() const {
    for (int i = static_cast<int>(lines_.size()) - 1; i >= 0; --i)
        if (!latex(i).empty()) return i;
    return -1;
}

// The end is exclusive. With firstBlock 0, 2, 2 and five blocks in all, the lines own blocks 0-1,
// none, and 2-4; the last line's range grows until another line begins.
std::size_t ResultIndex::blockEnd(int line) const {
    const auto next = static_cast<std::size_t>(line) + 1;
    return next < lines_.size() ? lines_[next].firstBlock : latex_.blocks().size();
}

// Stops at the next line's textStart, not its textBegin, so the next command's echo does not count
// as this line's text.
std::size_t ResultIndex::textEnd(int line) const {
    const auto next = static_cast<std::size_t>(line) + 1;
    return next < lines_.size() ? lines_[next].textStart : static_cast<std::size_t>(text_.tellp());
}

std::string ResultIndex::latex(int line) const {
    if (line < 0 || static_cast<std::size_t>(line) >= lines_.size()) return {};
    std::string out;
    const auto& blocks = latex_.blocks();
    for (std::size_t b = lines_[static_cast<std::size_t>(line)].firstBlock; b < blockEnd(line) && b < blocks.size(); ++b)
        out += blocks[b].result;
    return out;
}

std::string ResultIndex::text(int line) const {
    if (line < 0 || static_cast<std::size_t>(line) >= lines_.size()) return {};
    const std::string all = text_.str();
    const std::size_t begin = std::min(lines_[static_cast<std::size_t>(line)].textBegin, all.size());
    const std::size_t end = std::min(textEnd(line), all.size());
    return begin < end ? all.substr(begin, end - begin) : std::string();
}

// Draws the picture again from its kept source, this time on a vector surface. A number with no
// kept source throws PictureError.
std::string ResultIndex::pictureSvg(int number, SurfaceFactory& raster, const SvgFont& font) const {
    const auto found = pictures_.find(number);
    if (found == pictures_.end()) throw PictureError("there is no picture " + std::to_string(number));
    const PictureSource& source = *found->second;
    SvgSurfaceFactory vector(raster, font);
    const std::unique_ptr<Surface> drawn =
        source.kmap ? drawKmap(*source.kmap, vector) : drawFormula(source.tree, source.labels, vector);
    const auto* svg = dynamic_cast<const SvgSurface*>(drawn.get());
    if (!svg) throw PictureError("the picture was not drawn on the vector surface");
    return svg->svg();
}

// A number used again replaces its earlier source. A picture that was not saved leaves both
// pictures_ and lastPicture_ as they were.
void ResultIndex::keepPicture(PictureOutcome outcome, int number, const Tfunction& tree, const Talphabet& labels) {
    if (outcome != PictureOutcome::Saved) return;
    auto source = std::make_shared<PictureSource>();
    source->tree = tree;  // copies share the tree, which never changes
    source->labels = labels;
    pictures_[number] = std::move(source);
    lastPicture_ = number;
}

void ResultIndex::resetPage() {
    page_.resetPage();
    latex_.resetPage();
    transcript_.resetPage();
    // Emptied together with lines_, whose offsets point into this text. str() drops the contents;
    // clear() only resets the stream's error flags.
    text_.str({});
    text_.clear();
    lines_.clear();
    pictures_.clear();
    lastPicture_ = 0;
}

void ResultIndex::newPage() {
    page_.newPage();
    latex_.newPage();
    // The line that started the page has its part on the new page, from its start.
    if (!lines_.empty()) {
        // Read after page_.newPage(), so the line carries the number lineAt() compares with. A
        // line that began at 900 on the old page now begins at 0 on the new one, and the lines
        // before it no longer match.
        lines_.back().page = page_.pagesStarted();
        lines_.back().start = 0;
    }
    // The transcript's rule for a new page is left out: it is no result.
}

void ResultIndex::comment(const std::string& text) {
    page_.comment(text);
    latex_.comment(text);
    transcript_.comment(text);
}

void ResultIndex::echo(const std::string& line) {
    page_.echo(line);
    latex_.echo(line);
    transcript_.echo(line);
    // Leaves the echo out of text(): if the line began at 120 and its echo ends at 140, text()
    // starts at 140 while the previous line still ends at 120.
    if (!lines_.empty()) lines_.back().textBegin = static_cast<std::size_t>(text_.tellp());
}

void ResultIndex::error(std::uint8_t code, const std::string& param, const std::string& cause) {
    page_.error(code, param, cause);
    latex_.error(code, param, cause);
    transcript_.error(code, param, cause);
}

PictureOutcome ResultIndex::functionDefinition(const std::string& head, const std::string& formula,
                                               const Tfunction* picture, int pictureNumber) {
    // The page's outcome alone decides whether the source is kept, and it is what the caller gets.
    const PictureOutcome shown = page_.functionDefinition(head, formula, picture, pictureNumber);
    latex_.functionDefinition(head, formula, picture, pictureNumber);
    transcript_.functionDefinition(head, formula, picture, pictureNumber);
    if (picture) keepPicture(shown, pictureNumber, *picture, picture->alphabet);
    return shown;
}

PictureOutcome ResultIndex::expressionDisplay(const std::string& name, const std::string& text,
                                              const Tfunction& picture, int pictureNumber) {
    const PictureOutcome shown = page_.expressionDisplay(name, text, picture, pictureNumber);
    latex_.expressionDisplay(name, text, picture, pictureNumber);
    transcript_.expressionDisplay(name, text, picture, pictureNumber);
    keepPicture(shown, pictureNumber, picture, picture.alphabet);
    return shown;
}

PictureOutcome ResultIndex::functionDisplay(const std::string& name, const Talphabet& shownAs,
                                            const Tfunction& function, const std::string& formula,
                                            const TruthTable* table, int pictureNumber) {
    const PictureOutcome shown = page_.functionDisplay(name, shownAs, function, formula, table, pictureNumber);
    latex_.functionDisplay(name, shownAs, function, formula, table, pictureNumber);
    transcript_.functionDisplay(name, shownAs, function, formula, table, pictureNumber);
    // The labels come from shownAs, not from the function's own alphabet, so the redrawn picture
    // bears the names used in this display.
    keepPicture(shown, pictureNumber, function, shownAs);
    return shown;
}

void ResultIndex::vectorDisplay(const std::string& name, const Tfuncvector& vector) {
    page_.vectorDisplay(name, vector);
    latex_.vectorDisplay(name, vector);
    transcript_.vectorDisplay(name, vector);
}

void ResultIndex::karnaughMap(const Talphabet& rows, const Talphabet& columns, const KarnaughGrid& grid) {
    page_.karnaughMap(rows, columns, grid);
    latex_.karnaughMap(rows, columns, grid);
    transcript_.karnaughMap(rows, columns, grid);
}

void ResultIndex::postVerdict(const std::string& operand, const PostFlags& flags) {
    page_.postVerdict(operand, flags);
    latex_.postVerdict(operand, flags);
    transcript_.postVerdict(operand, flags);
}

PictureOutcome ResultIndex::kmapCover(const std::string& operand, const KmapView& view, int pictureNumber) {
    const PictureOutcome shown = page_.kmapCover(operand, view, pictureNumber);
    latex_.kmapCover(operand, view, pictureNumber);
    transcript_.kmapCover(operand, view, pictureNumber);
    if (shown == PictureOutcome::Saved) {
        auto source = std::make_shared<PictureSource>();
        // The view is copied, so the map can be redrawn after the caller's own is gone; a set kmap
        // is what makes pictureSvg() choose drawKmap().
        source->kmap = std::make_unique<KmapView>(view);
        pictures_[pictureNumber] = std::move(source);
        lastPicture_ = pictureNumber;
    }
    return shown;
}

void ResultIndex::textLine(const std::string& text, TextRole role) {
    page_.textLine(text, role);
    latex_.textLine(text, role);
    transcript_.textLine(text, role);
}

void ResultIndex::textTable(const std::vector<std::vector<std::string>>& rows, TextRole role) {
    page_.textTable(rows, role);
    latex_.textTable(rows, role);
    transcript_.textTable(rows, role);
}

}  // namespace qv
