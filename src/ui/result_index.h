// The window's output beside the page: every call goes to the page first,
// then to a LaTeX output and a plain-text transcript kept in memory, and the
// trees of the pictures the page saved are kept, so that a picture can be
// drawn again on another surface (SVG). Each line the window runs is noted
// with where its part of the page file begins, which maps a place on the
// page to the line's results. Invariant: the page gets exactly the calls it
// would get alone and its outcome is the one returned, so the page, the log
// and the pictures do not depend on this index. It is written by the worker
// while a line runs and read by the window only between lines.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "output/html_page.h"
#include "output/latex_document.h"
#include "output/transcript.h"

namespace qv {

class SurfaceFactory;
struct SvgFont;

class ResultIndex final : public Output {
public:
    explicit ResultIndex(HtmlPage& page) : page_(page), transcript_(text_) {}

    // Before a line runs: its results follow from here, and its part of the
    // page begins at the page file's present end.
    void beginLine();
    // The line whose part of the page file holds byte `offset` of the page now
    // shown, or -1 (the page's header, or no line yet).
    int lineAt(std::size_t offset) const;
    // The page-file offsets where the lines of the page now shown begin, ascending.
    std::vector<std::size_t> lineStarts() const;
    // The last line that gave a result, or -1.
    int lastResultLine() const;
    // A line's results without its command: LaTeX paragraphs, and the
    // transcript's lines (UTF-8). Empty for a line that gave none.
    std::string latex(int line) const;
    std::string text(int line) const;
    // Every result of the work as one LaTeX document.
    std::string document() const { return latex_.document(); }
    bool empty() const { return latex_.blocks().empty(); }

    // The number of the last picture the page saved (0 for none).
    int lastPicture() const { return lastPicture_; }
    bool hasPicture(int number) const { return pictures_.count(number) != 0; }
    // Picture `number` drawn again by the picture rules on an SVG surface over
    // `raster`. Throws PictureError when there is no such picture or it
    // cannot be drawn.
    std::string pictureSvg(int number, SurfaceFactory& raster, const SvgFont& font) const;

    void resetPage() override;
    void newPage() override;
    void comment(const std::string& text) override;
    void echo(const std::string& line) override;
    void logCommand(const std::string& line) override { page_.logCommand(line); }
    void error(std::uint8_t code, const std::string& param, const std::string& cause) override;
    PictureOutcome functionDefinition(const std::string& head, const std::string& formula,
                                      const Tfunction* picture, int pictureNumber) override;
    PictureOutcome expressionDisplay(const std::string& name, const std::string& text, const Tfunction& picture,
                                     int pictureNumber) override;
    PictureOutcome functionDisplay(const std::string& name, const Talphabet& shownAs, const Tfunction& function,
                                   const std::string& formula, const TruthTable* table,
                                   int pictureNumber) override;
    void vectorDisplay(const std::string& name, const Tfuncvector& vector) override;
    void karnaughMap(const Talphabet& rows, const Talphabet& columns, const KarnaughGrid& grid) override;
    void postVerdict(const std::string& operand, const PostFlags& flags) override;
    PictureOutcome kmapCover(const std::string& operand, const KmapView& view, int pictureNumber) override;
    void textLine(const std::string& text, TextRole role) override;
    void textTable(const std::vector<std::vector<std::string>>& rows, TextRole role) override;
    std::string refusalReason() const override { return page_.refusalReason(); }

private:
    struct Line {
        int page = 0;            // the page's pagesStarted() the line's part lies on
        std::size_t start = 0;   // where that part begins in the page file
        std::size_t firstBlock = 0;  // its LaTeX blocks from here
        std::size_t textStart = 0;   // its transcript lines from here,
        std::size_t textBegin = 0;   // and its results from here, after the echo
    };
    // What a saved picture was drawn from: a formula tree with its labels, or a Karnaugh map.
    struct PictureSource {
        Tfunction tree;
        Talphabet labels;
        std::unique_ptr<KmapView> kmap;
    };
    void keepPicture(PictureOutcome outcome, int number, const Tfunction& tree, const Talphabet& labels);
    std::size_t textEnd(int line) const;
    std::size_t blockEnd(int line) const;

    HtmlPage& page_;
    LatexOutput latex_;
    mutable std::ostringstream text_;  // mutable: its write position is read by const queries
    Transcript transcript_;
    std::vector<Line> lines_;
    std::map<int, std::shared_ptr<const PictureSource>> pictures_;
    int lastPicture_ = 0;
};

}  // namespace qv
