// The Karnaugh map with a cover drawn on it: what the command hands to the
// outputs (KmapView, computed and finished) and the colour picture of it.
// Invariant of the picture: every pixel of a term's outline lies inside a cell
// of one of the term's rectangles (never on a grid line, never in another
// cell), so the outlines show exactly the cells each term covers.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "output/picture.h"
#include "workspace/types.h"

namespace qv {

// A block of cells, grid positions 0-based and inclusive, open on the sides
// where its term continues across the map's edge.
struct KmapOutline {
    int firstRow = 0, lastRow = 0, firstColumn = 0, lastColumn = 0;
    bool openTop = false, openBottom = false, openLeft = false, openRight = false;
};

struct KmapTermView {
    std::string text;  // as in the form, such as a&!c
    Rgb colour;
    int inset = 0;  // terms that share a cell have different insets
    std::vector<KmapOutline> outlines;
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
