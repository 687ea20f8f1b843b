// The one interface through which every result of a command leaves the core.
// The HTML page and the terminal transcript implement it; tests record it.
//
// Commands compute, outputs format: every value an output shows (formula text,
// truth table, Karnaugh grid, Post flags) is computed by the command and handed
// over finished. An output never changes the session; the one judgement only a
// drawing surface can make (a picture it cannot make, such as one too large)
// comes back as a PictureOutcome and the command turns it into its error.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "output/kmap_picture.h"
#include "workspace/types.h"

namespace qv {

// What became of the picture of a display.
enum class PictureOutcome {
    NotDrawn,  // this output draws no pictures, or there was no tree to draw
    Saved,     // drawn and saved under the number the command gave
    Refused,   // the surface cannot make it (beyond its limits, or a tree it cannot draw)
};

// Of two outputs' outcomes for one picture: a refusal wins, then a saved picture.
inline PictureOutcome combine(PictureOutcome a, PictureOutcome b) {
    if (a == PictureOutcome::Refused || b == PictureOutcome::Refused) return PictureOutcome::Refused;
    if (a == PictureOutcome::Saved || b == PictureOutcome::Saved) return PictureOutcome::Saved;
    return PictureOutcome::NotDrawn;
}

// A truth table as it is shown: one column per input, first input most
// significant, and one value per row (row r gives input k of n the bit
// (n - k) of r).
struct TruthTable {
    std::vector<std::string> inputs;
    std::vector<std::uint8_t> values;
};

// What a text line or table is: part of a command's result, a step of the
// derivation that the option "show steps" adds after it, or the cause of the
// command's error, which that option adds after the error as a step.
enum class TextRole { Result, Step, Cause };

class Output {
public:
    virtual ~Output() = default;

    // The page header anew and an empty command log.
    virtual void resetPage() = 0;
    // The page header anew; the command log goes on (clearpage()).
    virtual void newPage() = 0;
    // A "//" line: its text after the two slashes, blanks kept.
    virtual void comment(const std::string& text) = 0;
    // The blank-free command, before it is checked.
    virtual void echo(const std::string& line) = 0;
    // One line of the command log.
    virtual void logCommand(const std::string& line) = 0;
    // The error of the command (code 1 to 6) and its cause in words (maybe
    // empty); codes outside that range show nothing. The page shows the error
    // line alone; the transcript writes the cause on the next line.
    virtual void error(std::uint8_t code, const std::string& param, const std::string& cause) = 0;

    // The displays that carry a picture draw it as picture number
    // `pictureNumber` (pict<N>.bmp beside the page).
    //
    // After a function definition: the head such as f(a,b), the formula text of
    // the stored function, and the function whose picture follows (null when
    // it could not be built).
    virtual PictureOutcome functionDefinition(const std::string& head, const std::string& formula,
                                              const Tfunction* picture, int pictureNumber) = 0;
    // An expression, defined or shown: its name (empty for a bare picture), its
    // stored text, and the function whose picture is drawn.
    virtual PictureOutcome expressionDisplay(const std::string& name, const std::string& text,
                                             const Tfunction& picture, int pictureNumber) = 0;
    // A stored function shown under the names `shownAs`: its picture over those
    // names, the caption, the formula text over those names, and its truth
    // table (null when it could not be made).
    virtual PictureOutcome functionDisplay(const std::string& name, const Talphabet& shownAs,
                                           const Tfunction& function, const std::string& formula,
                                           const TruthTable* table, int pictureNumber) = 0;
    virtual void vectorDisplay(const std::string& name, const Tfuncvector& vector) = 0;
    // A Karnaugh map: rows labelled by the inputs `rows`, columns by
    // `columns`, the cells read into `grid`.
    virtual void karnaughMap(const Talphabet& rows, const Talphabet& columns, const KarnaughGrid& grid) = 0;
    // The Post-class verdict on `operand` (as the user wrote it).
    virtual void postVerdict(const std::string& operand, const PostFlags& flags) = 0;
    // The Karnaugh map of `operand` (as the user wrote it) with its minimal
    // cover: the page draws it as picture `pictureNumber` and writes the form.
    virtual PictureOutcome kmapCover(const std::string& operand, const KmapView& view, int pictureNumber) = 0;

    // A plain text line of the page (non-ASCII bytes are Windows-1251), shown
    // as it stands: an output that writes markup escapes it. A step
    // line belongs to a derivation shown under a command's result: the page
    // puts it on a line of its own, the transcript indents it. A cause line
    // is a step on the page; the transcript has written it with the error.
    virtual void textLine(const std::string& text, TextRole role = TextRole::Result) = 0;
    // A table of text cells, the first row its header (same table frame as the
    // truth table on the page, aligned columns in the transcript).
    virtual void textTable(const std::vector<std::vector<std::string>>& rows,
                           TextRole role = TextRole::Result) = 0;

    // Why the last picture this output refused could not be made, in plain
    // words (empty when it refused none or gives no reason).
    virtual std::string refusalReason() const { return {}; }
};

// Sends every call to two outputs in turn (the page and the transcript).
class TeeOutput final : public Output {
public:
    TeeOutput(Output& first, Output& second) : a_(first), b_(second) {}
    void resetPage() override { a_.resetPage(); b_.resetPage(); }
    void newPage() override { a_.newPage(); b_.newPage(); }
    void comment(const std::string& t) override { a_.comment(t); b_.comment(t); }
    void echo(const std::string& l) override { a_.echo(l); b_.echo(l); }
    void logCommand(const std::string& l) override { a_.logCommand(l); b_.logCommand(l); }
    void error(std::uint8_t c, const std::string& p, const std::string& cause) override {
        a_.error(c, p, cause);
        b_.error(c, p, cause);
    }
    PictureOutcome functionDefinition(const std::string& h, const std::string& f, const Tfunction* p,
                                      int n) override {
        const PictureOutcome first = a_.functionDefinition(h, f, p, n);
        return combine(first, b_.functionDefinition(h, f, p, n));
    }
    PictureOutcome expressionDisplay(const std::string& name, const std::string& t, const Tfunction& p,
                                     int n) override {
        const PictureOutcome first = a_.expressionDisplay(name, t, p, n);
        return combine(first, b_.expressionDisplay(name, t, p, n));
    }
    PictureOutcome functionDisplay(const std::string& name, const Talphabet& s, const Tfunction& f,
                                   const std::string& t, const TruthTable* table, int n) override {
        const PictureOutcome first = a_.functionDisplay(name, s, f, t, table, n);
        return combine(first, b_.functionDisplay(name, s, f, t, table, n));
    }
    void vectorDisplay(const std::string& n, const Tfuncvector& v) override {
        a_.vectorDisplay(n, v);
        b_.vectorDisplay(n, v);
    }
    void karnaughMap(const Talphabet& r, const Talphabet& c, const KarnaughGrid& g) override {
        a_.karnaughMap(r, c, g);
        b_.karnaughMap(r, c, g);
    }
    void postVerdict(const std::string& operand, const PostFlags& flags) override {
        a_.postVerdict(operand, flags);
        b_.postVerdict(operand, flags);
    }
    PictureOutcome kmapCover(const std::string& operand, const KmapView& view, int n) override {
        const PictureOutcome first = a_.kmapCover(operand, view, n);
        return combine(first, b_.kmapCover(operand, view, n));
    }
    void textLine(const std::string& t, TextRole role) override {
        a_.textLine(t, role);
        b_.textLine(t, role);
    }
    void textTable(const std::vector<std::vector<std::string>>& rows, TextRole role) override {
        a_.textTable(rows, role);
        b_.textTable(rows, role);
    }

private:
    Output& a_;
    Output& b_;
    std::string refusalReason() const override {
        const std::string first = a_.refusalReason();
        return first.empty() ? b_.refusalReason() : first;
    }
};

}  // namespace qv
