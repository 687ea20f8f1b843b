// The colour picture of a Karnaugh map with its cover. The whole layout comes
// from the view and the surface's text metrics; the picture is sized once and
// painted in this order: grid, labels, outlines, cell values, formula. An
// outline keeps outlineMargin + inset*insetStep pixels inside its cells' edge
// and is drawn only inside its block of cells (crossing the grid lines
// between them), so a term's colour never reaches a cell it does not cover.
#include "output/kmap_picture.h"

#include <algorithm>
#include <utility>

namespace qv {

namespace {

constexpr int kMargin = 4;        // around the whole picture
constexpr int kPad = 3;           // between a text and what it labels
constexpr int kOutlineMargin = 2; // from a cell's edge to the outermost outline
constexpr int kInsetStep = 3;     // from one inset level to the next
constexpr int kOutlineWidth = 2;  // an outline's stroke

std::string joinNames(const Talphabet& a) {
    std::string s;
    for (int i = 2; i <= a.top(); ++i) {
        if (i > 2) s += ",";
        s += a.names[static_cast<std::size_t>(i)];
    }
    return s;
}

int widest(const Surface& s, const std::vector<std::string>& texts) {
    int w = 0;
    for (const std::string& t : texts) w = std::max(w, s.textWidth(t));
    return w;
}

// The corner of the grid, left of the column labels and above the row labels.
struct Corner {
    int width = 0, height = 0;
};

Corner cornerOf(const KmapView& view, const Surface& s) {
    const int rowNames = s.textWidth(joinNames(view.rows));
    const int columnNames = s.textWidth(joinNames(view.columns));
    const int th = s.textHeight("0");
    Corner c;
    c.width = std::max(widest(s, view.grid.rowLabels) + 2 * kPad, rowNames + columnNames + 3 * kPad);
    c.height = 2 * th + 3 * kPad;
    return c;
}

// A line that includes its end point.
void stroke(Surface& s, int x0, int y0, int x1, int y1) {
    s.line(x0, y0, x1 + (x1 > x0 ? 1 : x1 < x0 ? -1 : 0), y1 + (y1 > y0 ? 1 : y1 < y0 ? -1 : 0));
    if (x0 == x1 && y0 == y1) s.line(x0, y0, x0 + 1, y0);
}

// The formula under the grid, wrapped before a term that would pass
// `wrapWidth`: each piece is a text and whether it is a term (coloured).
struct Piece {
    int x = 0, y = 0;
    std::string text;
    const KmapTermView* term = nullptr;
};

std::vector<Piece> formulaPieces(const KmapView& view, const Surface& s, int left, int top, int wrapWidth) {
    std::vector<Piece> pieces;
    const int lineHeight = s.textHeight("0") + kPad;
    if (view.terms.empty()) {
        pieces.push_back({left, top, view.formula, nullptr});
        return pieces;
    }
    int x = left, y = top;
    const std::string separator = " | ";
    for (std::size_t i = 0; i < view.terms.size(); ++i) {
        const KmapTermView& term = view.terms[i];
        std::string lead = i == 0 ? std::string() : separator;
        if (i > 0 && x + s.textWidth(lead + term.text) > left + wrapWidth) {
            x = left;
            y += lineHeight;
            lead = "| ";
        }
        if (!lead.empty()) {
            pieces.push_back({x, y, lead, nullptr});
            x += s.textWidth(lead);
        }
        pieces.push_back({x, y, term.text, &term});
        x += s.textWidth(term.text);
    }
    return pieces;
}

void drawOutline(Surface& s, const KmapGeometry& g, const KmapRectangle& q, int inset) {
    const int d = g.outlineMargin + inset * g.insetStep;
    const int left = g.gridLeft + q.firstColumn * g.cellSize;
    const int right = g.gridLeft + (q.lastColumn + 1) * g.cellSize;
    const int top = g.gridTop + q.firstRow * g.cellSize;
    const int bottom = g.gridTop + (q.lastRow + 1) * g.cellSize;
    const int x0 = left + d, x1 = right - d, y0 = top + d, y1 = bottom - d;
    // An open side: the lines along it run on to the cells' edge, just inside the grid line.
    const int xs = q.openLeft ? left + 1 : x0, xe = q.openRight ? right - 1 : x1;
    const int ys = q.openTop ? top + 1 : y0, ye = q.openBottom ? bottom - 1 : y1;
    for (int w = 0; w < g.outlineWidth; ++w) {
        if (!q.openTop) stroke(s, xs, y0 + w, xe, y0 + w);
        if (!q.openBottom) stroke(s, xs, y1 - w, xe, y1 - w);
        if (!q.openLeft) stroke(s, x0 + w, ys, x0 + w, ye);
        if (!q.openRight) stroke(s, x1 - w, ys, x1 - w, ye);
    }
}

}  // namespace

KmapGeometry kmapGeometry(const KmapView& view, const Surface& measure) {
    KmapGeometry g;
    g.outlineMargin = kOutlineMargin;
    g.insetStep = kInsetStep;
    g.outlineWidth = kOutlineWidth;
    int deepest = 0;
    for (const KmapTermView& t : view.terms) deepest = std::max(deepest, t.inset);
    const int th = measure.textHeight("0");
    const int glyph = std::max({measure.textWidth("0"), measure.textWidth("1"), measure.textWidth("-"), th});
    // The innermost outline keeps a free pixel between itself and the value.
    const int inner = kOutlineMargin + deepest * kInsetStep + kOutlineWidth + 1;
    g.cellSize = std::max({2 * inner + glyph + 1, widest(measure, view.grid.columnLabels) + 2 * kPad, 2 * th});
    const Corner corner = cornerOf(view, measure);
    g.gridLeft = kMargin + corner.width;
    g.gridTop = kMargin + corner.height;
    return g;
}

std::unique_ptr<Surface> drawKmap(const KmapView& view, SurfaceFactory& factory) {
    std::unique_ptr<Surface> s = factory.create();
    const KmapGeometry g = kmapGeometry(view, *s);
    const int rows = static_cast<int>(view.grid.rowLabels.size());
    const int columns = static_cast<int>(view.grid.columnLabels.size());
    const int th = s->textHeight("0");
    const int gridRight = g.gridLeft + columns * g.cellSize;
    const int gridBottom = g.gridTop + rows * g.cellSize;

    const std::vector<Piece> pieces =
        formulaPieces(view, *s, kMargin, gridBottom + 2 * kPad, std::max(gridRight - kMargin, 40 * th));
    int width = gridRight + 1 + kMargin;
    int height = gridBottom + 1 + kMargin;
    for (const Piece& p : pieces) {
        width = std::max(width, p.x + s->textWidth(p.text) + kMargin);
        height = std::max(height, p.y + th + kMargin);
    }
    s->useColour();
    s->setSize(width, height);

    s->setPen(kBlack);
    for (int r = 0; r <= rows; ++r) stroke(*s, g.gridLeft, g.gridTop + r * g.cellSize, gridRight, g.gridTop + r * g.cellSize);
    for (int c = 0; c <= columns; ++c)
        stroke(*s, g.gridLeft + c * g.cellSize, g.gridTop, g.gridLeft + c * g.cellSize, gridBottom);
    // The corner: a diagonal with the column inputs above it and the row inputs below.
    stroke(*s, kMargin, kMargin, g.gridLeft, g.gridTop);
    const std::string columnNames = joinNames(view.columns);
    s->drawText(g.gridLeft - kPad - s->textWidth(columnNames), kMargin + kPad, columnNames);
    s->drawText(kMargin + kPad, g.gridTop - kPad - th, joinNames(view.rows));
    for (int c = 0; c < columns; ++c) {
        const std::string& label = view.grid.columnLabels[static_cast<std::size_t>(c)];
        s->drawText(g.gridLeft + c * g.cellSize + (g.cellSize - s->textWidth(label)) / 2, g.gridTop - kPad - th, label);
    }
    for (int r = 0; r < rows; ++r) {
        const std::string& label = view.grid.rowLabels[static_cast<std::size_t>(r)];
        s->drawText(g.gridLeft - kPad - s->textWidth(label), g.gridTop + r * g.cellSize + (g.cellSize - th) / 2, label);
    }

    for (const KmapTermView& term : view.terms) {
        s->setPen(term.colour);
        for (const KmapRectangle& q : term.outlines) drawOutline(*s, g, q, term.inset);
    }

    s->setPen(kBlack);
    for (int r = 0; r < rows && static_cast<std::size_t>(r) < view.grid.cells.size(); ++r) {
        const std::string& line = view.grid.cells[static_cast<std::size_t>(r)];
        for (int c = 0; c < columns && static_cast<std::size_t>(c) < line.size(); ++c) {
            const std::string value(1, line[static_cast<std::size_t>(c)]);
            s->drawText(g.gridLeft + c * g.cellSize + (g.cellSize - s->textWidth(value)) / 2,
                        g.gridTop + r * g.cellSize + (g.cellSize - th) / 2, value);
        }
    }
    for (const Piece& p : pieces) {
        s->setPen(p.term ? p.term->colour : kBlack);
        s->drawText(p.x, p.y, p.text);
    }
    return s;
}

}  // namespace qv
