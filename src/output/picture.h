// Formula pictures: a formula tree drawn in conventional notation (overline for
// negation, juxtaposition for conjunction, "+", a small V, arrows) on an
// abstract raster surface. The Qt surface lives in output/qt/; the tests draw
// on a surface of fixed metrics that needs no toolkit (tests/support).
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "workspace/types.h"

namespace qv {

// The largest picture a surface makes. A formula whose picture would be larger
// is drawn in rows, or refused as a whole before anything is drawn.
struct PictureLimits {
    int maxWidth = 32767;
    int maxHeight = 32767;
    std::int64_t maxPixels = std::int64_t{1} << 28;  // 256 Mi pixels, one byte each on both surfaces
};

// A picture that cannot be made: larger than the limits, or a tree that is not
// well formed (a dangling child, a shared node, a leaf outside its alphabet).
class PictureError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A colour of a picture's pixels or pen.
struct Rgb {
    std::uint8_t red = 0, green = 0, blue = 0;
    bool operator==(const Rgb&) const = default;
};
inline constexpr Rgb kBlack{0, 0, 0};
inline constexpr Rgb kWhite{255, 255, 255};

// A raster picture with a white ground. Coordinates are pixels, origin at the
// top-left, y growing downwards. A picture is black and white (saved as a
// 1-bit bitmap) unless useColour made it a colour picture (saved as a 24-bit
// bitmap); formula pictures never use colour, so their bytes do not depend on
// the colour operations.
class Surface {
public:
    virtual ~Surface();

    virtual int width() const = 0;
    virtual int height() const = 0;
    // Resizes the picture. Pixels keep their place; the area gained is white.
    // Throws PictureError beyond the surface's limits.
    virtual void setSize(int width, int height) = 0;

    // Extent of a text cell in the surface's font.
    virtual int textWidth(const std::string& text) const = 0;
    virtual int textHeight(const std::string& text) const = 0;
    // The pixels that `text` drawn at (0, 0) on white turns black, found
    // apart from the picture and its limits: one list of columns (ascending;
    // a glyph may reach past either side of its cell) for each row 0 to
    // textHeight - 1.
    virtual std::vector<std::vector<int>> textInk(const std::string& text) const = 0;

    // Every drawing operation below (text, copy, line) only touches pixels
    // inside the clip rectangle and the picture. clearClip makes the clip the
    // whole picture again.
    virtual void setClip(int x, int y, int width, int height) = 0;
    virtual void clearClip() = 0;

    // Makes the picture a colour picture; its pixels keep their colours.
    virtual void useColour() = 0;
    virtual bool inColour() const = 0;
    // The colour that text and lines are drawn in from now on (black at
    // first). A black-and-white picture draws every pen colour black.
    virtual void setPen(Rgb colour) = 0;

    // Pen-coloured text on an opaque white cell of textWidth x textHeight whose
    // top-left corner is (x, y).
    virtual void drawText(int x, int y, const std::string& text) = 0;
    // Puts every pixel of `from`, white ones included, at (x, y) onwards (in
    // black and white unless both pictures are in colour).
    virtual void copy(const Surface& from, int x, int y) = 0;
    // A 1-pixel pen-coloured line from (x0, y0) up to (x1, y1); the end point itself
    // is not drawn (see rasterLine).
    virtual void line(int x0, int y0, int x1, int y1) = 0;

    // True for a black pixel; coordinates outside the picture read as white.
    virtual bool isBlack(int x, int y) const = 0;
    // The colour of a pixel; coordinates outside the picture read as white.
    virtual Rgb pixel(int x, int y) const = 0;

    // Writes the picture as a Windows bitmap file. Throws IoError naming the
    // file when it cannot be written.
    virtual void save(const std::string& path) const = 0;
};

class SurfaceFactory {
public:
    virtual ~SurfaceFactory();
    // A new, empty (0 x 0) picture that can already measure text.
    virtual std::unique_ptr<Surface> create() = 0;
    virtual PictureLimits limits() const = 0;
};

// The pixels of a 1-pixel line from (x0, y0) to (x1, y1) without its end point,
// in drawing order (Bresenham). Every surface draws lines with it, so a line
// has the same pixels on all of them. A line of length 0 has no pixels.
template <class Plot>
void rasterLine(int x0, int y0, int x1, int y1, Plot&& plot) {
    const int dx = std::abs(x1 - x0);
    const int dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1;
    const int sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    while (x0 != x1 || y0 != y1) {
        plot(x0, y0);
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

// The narrowest gap between the operands of a two-operand operator (0 for a
// leaf or a negation): the gap of a font whose mark fits it.
int operatorGap(std::uint8_t op);

// The text of an operator's mark ("+", "  >", "< >"), empty for operators
// drawn without text.
const std::string& markText(std::uint8_t op);

// How the operator marks sit in their gaps in one surface's font. A mark is
// never overdrawn by the right operand: where its ink would reach past the
// narrowest gap, the gap is widened to just past the ink. The shaft of the
// implication and the bar of the equivalence run from the gap's second
// column on to the arrow head at their right: to where the last run of ink
// on their row begins, and never shorter than with a font whose mark fits.
// A font whose marks fit the narrowest gaps keeps every pixel of them.
struct MarkLayout {
    int gap[OpEq + 1] = {};
    int shaftEnd[OpEq + 1] = {};  // from the gap's start, the end point (not drawn); 0 for no shaft

    // Measured from the ink of each mark in the font of `surface`.
    static MarkLayout measure(const Surface& surface);
};

// Draws the tree of `f` with its leaves labelled by `labels` (not necessarily
// f's own alphabet) on a new surface from `factory`. The whole layout is
// computed first and the picture painted once, at its final size; the pixels
// are those of drawing every node into a picture of its own and copying it
// into its parent. Throws PictureError for an empty or malformed tree or a
// picture beyond factory.limits(). Neither recursion depth nor running time
// grows worse than linearly with the number of nodes.
//
// A formula whose picture would pass the limits is drawn in rows instead: the
// chain of the root's operator is broken after one of its operators wherever
// the next operand would not fit, and the rows (formulaRows) are stacked top
// to bottom, left-aligned, kPictureRowGap white pixels apart. Only a formula
// whose rows cannot be made within the limits either (no such chain, an
// operand too wide on its own, or rows too many) is refused.
std::unique_ptr<Surface> drawFormula(const Tfunction& f, const Talphabet& labels, SurfaceFactory& factory);

// White pixels between two rows of a picture drawn in rows.
inline constexpr int kPictureRowGap = 4;

// The rows of a formula too wide for one picture, each a tree drawn by the
// same rules as a whole formula. The leaves index `labels` extended by one
// entry, the empty name at index labels.top() + 1: every row but the last
// ends with the chain's operator followed by that empty leaf, so the operator
// mark stands at the end of the row. Throws PictureError as drawFormula does.
std::vector<Ttree> formulaRows(const Tfunction& f, const Talphabet& labels, SurfaceFactory& factory);

}  // namespace qv
