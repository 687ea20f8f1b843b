// The Karnaugh map with a cover drawn on it: what the command hands to the
// outputs (KmapView, computed and finished) and the colour picture of it.
// Invariant of the picture: every pixel of a term's outline lies inside a cell
// of one of the term's rectangles (never on a grid line, never in another
// cell), so the outlines show exactly the cells each term covers.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "output/picture.h"
#include "workspace/types.h"

namespace qv {

// The colours the terms' outlines take in turn: the Okabe-Ito colours that
// are safe for colour-blind readers, without black (the grid, digits and
// labels are black) and yellow (unreadable on white), strongest contrast
// against white first.
inline constexpr std::array<Rgb, 6> kKmapPalette = {{
    {0x00, 0x72, 0xB2},  // blue
    {0xD5, 0x5E, 0x00},  // vermillion
    {0x00, 0x9E, 0x73},  // bluish green
    {0xCC, 0x79, 0xA7},  // reddish purple
    {0xE6, 0x9F, 0x00},  // orange
    {0x56, 0xB4, 0xE9},  // sky blue
}};

struct KmapTermView {
    std::string text;  // as in the form, such as a&!c
    Rgb colour;
    int inset = 0;  // terms that share a cell have different insets
    std::vector<KmapRectangle> outlines;  // the blocks of cells it covers
};

struct KmapView {
    Talphabet rows, columns;  // the inputs on each axis
    KarnaughGrid grid;        // Gray labels and the cells '0', '1', '-'
    std::vector<KmapTermView> terms;
    std::string formula;  // the terms joined by "|", or "0"
};

// Where the grid lies in the picture: cell (r, c) spans the pixels
// gridLeft + c*cellSize .. gridLeft + (c+1)*cellSize (grid lines on both ends)
// and likewise downwards from gridTop.
struct KmapGeometry {
    int gridLeft = 0, gridTop = 0, cellSize = 0;
    // The outline of a term with inset k runs outlineMargin + k*insetStep
    // pixels inside its cells' edge, outlineWidth pixels wide.
    int outlineMargin = 0, insetStep = 0, outlineWidth = 0;
};

KmapGeometry kmapGeometry(const KmapView& view, const Surface& measure);

// The colour picture: the labelled grid with the cells' values in black, each
// term's outlines in its colour, and under the grid the terms in their colours
// separated by black " | ". Throws PictureError beyond factory.limits().
std::unique_ptr<Surface> drawKmap(const KmapView& view, SurfaceFactory& factory);

}  // namespace qv
