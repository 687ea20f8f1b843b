// Karnaugh map geometry of a cover: each term's cells are the product of a
// set of row positions and a set of column positions (the term restricted to
// the row inputs and to the column inputs), so its rectangles are the products
// of the runs of consecutive positions on the two axes. A run that touches
// both ends of an axis it does not fill continues across the edge; its two
// pieces are open on the edge side.
#include "analyses/kmap_layout.h"

#include <algorithm>
#include <cstddef>

namespace qv {

namespace {

struct Run {
    int first = 0, last = 0;
    bool openStart = false, openEnd = false;
};

std::uint32_t gray(std::uint32_t position) { return position ^ (position >> 1); }

// The runs of the positions on an axis of `bits` inputs whose Gray code agrees
// with the cube's literals on that axis (already shifted down to the axis).
std::vector<Run> axisRuns(int bits, std::uint32_t present, std::uint32_t polarity) {
    const int length = 1 << bits;
    std::vector<bool> member(static_cast<std::size_t>(length));
    for (int p = 0; p < length; ++p) {
        member[static_cast<std::size_t>(p)] = ((gray(static_cast<std::uint32_t>(p)) ^ polarity) & present) == 0;
    }
    std::vector<Run> runs;
    for (int p = 0; p < length; ++p) {
        if (!member[static_cast<std::size_t>(p)]) continue;
        if (p > 0 && member[static_cast<std::size_t>(p - 1)]) {
            runs.back().last = p;
        } else {
            runs.push_back(Run{p, p, false, false});
        }
    }
    // A cube always has at least one cell, so runs is never empty here.
    const bool full = runs.size() == 1 && runs.front().first == 0 && runs.front().last == length - 1;
    if (!full && member.front() && member.back()) {
        runs.front().openStart = true;
        runs.back().openEnd = true;
    }
    return runs;
}

bool shareACell(const Cube& a, const Cube& b) {
    return ((a.polarity ^ b.polarity) & a.present & b.present) == 0;
}

}  // namespace

std::optional<KmapLayout> kmapLayout(int inputCount, const std::vector<Cube>& terms) {
    if (inputCount < kMinKmapInputs || inputCount > kMaxKmapInputs) return std::nullopt;
    if (terms.size() > static_cast<std::size_t>(kMaxKmapTerms)) return std::nullopt;
    const std::uint64_t inputs = (std::uint64_t{1} << inputCount) - 1;
    std::vector<Cube> cubes;
    cubes.reserve(terms.size());
    for (const Cube& t : terms) {
        if (t.present & ~inputs) return std::nullopt;
        cubes.push_back(Cube{t.present, t.polarity & t.present});
    }

    KmapLayout layout;
    layout.inputCount = inputCount;
    layout.rowInputs = inputCount / 2;
    layout.columnInputs = inputCount - layout.rowInputs;
    layout.rowCount = 1 << layout.rowInputs;
    layout.columnCount = 1 << layout.columnInputs;
    const int shift = layout.columnInputs;  // the row inputs own the high bits
    const std::uint64_t columnMask = (std::uint64_t{1} << shift) - 1;

    for (std::size_t i = 0; i < cubes.size(); ++i) {
        const Cube& c = cubes[i];
        // Every present bit is below 2^inputCount: the axes' masks fit 32 bits.
        const auto rowRuns = axisRuns(layout.rowInputs, static_cast<std::uint32_t>(c.present >> shift),
                                      static_cast<std::uint32_t>(c.polarity >> shift));
        const auto columnRuns = axisRuns(layout.columnInputs, static_cast<std::uint32_t>(c.present & columnMask),
                                         static_cast<std::uint32_t>(c.polarity & columnMask));
        KmapTermLayout term;
        for (const Run& r : rowRuns) {
            for (const Run& col : columnRuns) {
                term.rectangles.push_back(KmapRectangle{r.first, r.last, col.first, col.last, r.openStart, r.openEnd,
                                                        col.openStart, col.openEnd});
            }
        }
        for (std::size_t j = 0; j < i; ++j) {
            if (shareACell(c, cubes[j])) term.inset = std::max(term.inset, layout.terms[j].inset + 1);
        }
        layout.terms.push_back(std::move(term));
    }
    return layout;
}

int kmapCellRow(int inputCount, int gridRow, int gridColumn) {
    if (inputCount < kMinKmapInputs || inputCount > kMaxKmapInputs) return -1;
    const int rowInputs = inputCount / 2;
    const int columnInputs = inputCount - rowInputs;
    if (gridRow < 0 || gridRow >= (1 << rowInputs) || gridColumn < 0 || gridColumn >= (1 << columnInputs)) return -1;
    return static_cast<int>((gray(static_cast<std::uint32_t>(gridRow)) << columnInputs) |
                            gray(static_cast<std::uint32_t>(gridColumn)));
}

}  // namespace qv
