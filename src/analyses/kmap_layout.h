// Where the terms of a cover lie on a Karnaugh map: the rectangles each term
// occupies (KmapRectangle, workspace/types.h), their open sides, and an inset
// level that keeps overlapping outlines apart.
//
// The map of n inputs (1..6) has the first floor(n/2) inputs on its rows and
// the rest on its columns, both in the reflected Gray order of `grayCodes`
// (the order of `carnau`). Invariant: the cells inside the rectangles of a
// term are exactly the cells whose rows satisfy the term, and no cell lies in
// two rectangles of one term.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "analyses/cube.h"
#include "workspace/types.h"

namespace qv {

inline constexpr int kMinKmapInputs = 1;
inline constexpr int kMaxKmapInputs = 6;
// A cover never needs more terms than the map has cells.
inline constexpr int kMaxKmapTerms = 1 << kMaxKmapInputs;

struct KmapTermLayout {
    // Ordered by first row, then first column.
    std::vector<KmapRectangle> rectangles;
    // 0 when the term shares no cell with an earlier term; otherwise one more
    // than the largest inset of the earlier terms it shares a cell with. Terms
    // that share a cell therefore never have the same inset. Every rectangle
    // of the term is drawn at this inset.
    int inset = 0;
};

struct KmapLayout {
    int inputCount = 0;
    int rowInputs = 0, columnInputs = 0;
    int rowCount = 0, columnCount = 0;  // 2^rowInputs and 2^columnInputs
    std::vector<KmapTermLayout> terms;  // in the order the terms were given
};

// The layout of the terms (in the order of the minimal form) on the map of
// `inputCount` inputs, the polarity bits of absent inputs ignored; nullopt when the count is outside 1..6, there are more
// than kMaxKmapTerms terms, or a term names an input the map does not have.
std::optional<KmapLayout> kmapLayout(int inputCount, const std::vector<Cube>& terms);

// The row number of the vector shown in a cell of the map; -1 for a count or a
// position outside the map.
int kmapCellRow(int inputCount, int gridRow, int gridColumn);

}  // namespace qv
