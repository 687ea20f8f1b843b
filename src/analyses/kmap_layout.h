// Where the terms of a cover lie on a Karnaugh map: the rectangles each term
// occupies, their open sides, an inset level that keeps overlapping outlines
// apart, and the palette the outlines are drawn in.
//
// The map of n inputs (1..6) has the first floor(n/2) inputs on its rows and
// the rest on its columns, both in the reflected Gray order of `grayCodes`
// (the order of `carnau`). Invariant: the cells inside the rectangles of a
// term are exactly the cells whose rows satisfy the term, and no cell lies in
// two rectangles of one term.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "analyses/cube.h"

namespace qv {

inline constexpr int kMinKmapInputs = 1;
inline constexpr int kMaxKmapInputs = 6;
// A cover never needs more terms than the map has cells.
inline constexpr int kMaxKmapTerms = 1 << kMaxKmapInputs;

// Grid positions are 0-based and inclusive. A side is open when the term's
// cells continue across it by wrapping to the opposite edge of the map; only a
// side on the map's edge is ever open. A term that spans a whole axis is closed
// on both of its sides along it.
struct KmapRectangle {
    int firstRow = 0, lastRow = 0, firstColumn = 0, lastColumn = 0;
    bool openTop = false, openBottom = false, openLeft = false, openRight = false;
    bool operator==(const KmapRectangle&) const = default;
};

struct KmapTermLayout {
    // Ordered by first row, then first column.
    std::vector<KmapRectangle> rectangles;
    // 0 when the term shares no cell with an earlier term; otherwise one more
    // than the largest inset of the earlier terms it shares a cell with. Terms
    // that share a cell therefore never have the same inset. Every rectangle
    // of the term is drawn at this inset.
    int inset = 0;
    // Index into kKmapPalette: the term's position modulo the palette size.
    int colour = 0;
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

struct KmapColour {
    std::uint8_t red = 0, green = 0, blue = 0;
    bool operator==(const KmapColour&) const = default;
};

// The Okabe-Ito colours that are safe for colour-blind readers, without black
// (the grid, digits and labels are black) and yellow (unreadable on white),
// strongest contrast against white first.
inline constexpr std::array<KmapColour, 6> kKmapPalette = {{
    {0x00, 0x72, 0xB2},  // blue
    {0xD5, 0x5E, 0x00},  // vermillion
    {0x00, 0x9E, 0x73},  // bluish green
    {0xCC, 0x79, 0xA7},  // reddish purple
    {0xE6, 0x9F, 0x00},  // orange
    {0x56, 0xB4, 0xE9},  // sky blue
}};

}  // namespace qv
