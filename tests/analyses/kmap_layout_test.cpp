// Tests of the Karnaugh map layout. The cells a term covers are found from the
// Gray labels of `grayCodes` (the labels `carnau` prints) by evaluating the
// term on each cell, never from the layout's own arithmetic; the rectangles
// must cover exactly those cells, once each, and be open exactly where the
// term continues across the map's edge.
#include "analyses/kmap_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "analyses/karnaugh.h"

namespace qv {
namespace {

using Cells = std::vector<std::vector<bool>>;  // [grid row][grid column]

std::size_t ix(int i) { return static_cast<std::size_t>(i); }

struct Map {
    std::vector<std::string> rowLabels, columnLabels;
    int rows() const { return static_cast<int>(rowLabels.size()); }
    int columns() const { return static_cast<int>(columnLabels.size()); }
};

Map mapOf(int n) { return Map{grayCodes(n / 2), grayCodes(n - n / 2)}; }

// Input j of a cell is digit j of its row label followed by its column label.
Cells cellsOf(int n, const Cube& cube, const Map& map) {
    Cells cells(ix(map.rows()), std::vector<bool>(ix(map.columns())));
    for (int r = 0; r < map.rows(); ++r) {
        for (int c = 0; c < map.columns(); ++c) {
            const std::string digits = map.rowLabels[ix(r)] + map.columnLabels[ix(c)];
            bool in = true;
            for (int j = 0; j < n; ++j) {
                const std::uint32_t bit = std::uint32_t{1} << (n - 1 - j);
                if (cube.present & bit) in = in && ((digits[ix(j)] == '1') == ((cube.polarity & bit) != 0));
            }
            cells[ix(r)][ix(c)] = in;
        }
    }
    return cells;
}

std::string describe(int n, const Cube& cube) {
    std::string s = std::to_string(n) + ":";
    for (int j = 0; j < n; ++j) {
        const std::uint32_t bit = std::uint32_t{1} << (n - 1 - j);
        s += !(cube.present & bit) ? '-' : (cube.polarity & bit) ? '1' : '0';
    }
    return s;
}

bool at(const Cells& cells, int r, int c) {
    const int rows = static_cast<int>(cells.size());
    const int columns = static_cast<int>(cells.front().size());
    return cells[ix((r + rows) % rows)][ix((c + columns) % columns)];
}

// The term continues across a side when every cell just beyond it (wrapping
// round the map) is the term's and lies outside the rectangle itself.
void checkTerm(int n, const Cube& cube, const KmapTermLayout& term, const Map& map) {
    const std::string what = describe(n, cube);
    const Cells want = cellsOf(n, cube, map);
    std::vector<std::vector<int>> hits(ix(map.rows()), std::vector<int>(ix(map.columns())));
    ASSERT_FALSE(term.rectangles.empty()) << what;
    for (const KmapRectangle& q : term.rectangles) {
        ASSERT_TRUE(0 <= q.firstRow && q.firstRow <= q.lastRow && q.lastRow < map.rows()) << what;
        ASSERT_TRUE(0 <= q.firstColumn && q.firstColumn <= q.lastColumn && q.lastColumn < map.columns()) << what;
        for (int r = q.firstRow; r <= q.lastRow; ++r) {
            for (int c = q.firstColumn; c <= q.lastColumn; ++c) ++hits[ix(r)][ix(c)];
        }
        const bool allRows = q.firstRow == 0 && q.lastRow == map.rows() - 1;
        const bool allColumns = q.firstColumn == 0 && q.lastColumn == map.columns() - 1;
        bool top = !allRows, bottom = !allRows, left = !allColumns, right = !allColumns;
        for (int c = q.firstColumn; c <= q.lastColumn; ++c) {
            top = top && at(want, q.firstRow - 1, c);
            bottom = bottom && at(want, q.lastRow + 1, c);
        }
        for (int r = q.firstRow; r <= q.lastRow; ++r) {
            left = left && at(want, r, q.firstColumn - 1);
            right = right && at(want, r, q.lastColumn + 1);
        }
        // Continuing is only possible across the map's edge (the rectangles are
        // as large as the term allows), and open means exactly that.
        EXPECT_TRUE(!top || q.firstRow == 0) << what;
        EXPECT_TRUE(!bottom || q.lastRow == map.rows() - 1) << what;
        EXPECT_TRUE(!left || q.firstColumn == 0) << what;
        EXPECT_TRUE(!right || q.lastColumn == map.columns() - 1) << what;
        EXPECT_EQ(q.openTop, top) << what;
        EXPECT_EQ(q.openBottom, bottom) << what;
        EXPECT_EQ(q.openLeft, left) << what;
        EXPECT_EQ(q.openRight, right) << what;
    }
    for (int r = 0; r < map.rows(); ++r) {
        for (int c = 0; c < map.columns(); ++c) {
            const int h = hits[ix(r)][ix(c)];
            EXPECT_LE(h, 1) << what << " cell " << r << "," << c << " in two rectangles";
            EXPECT_EQ(h == 1, want[ix(r)][ix(c)])
                << what << " cell " << r << "," << c;
        }
    }
}

// Every cube of n inputs: each input absent, negated or plain.
std::vector<Cube> allCubes(int n) {
    std::vector<Cube> cubes{{}};
    for (int j = 0; j < n; ++j) {
        const std::uint32_t bit = std::uint32_t{1} << j;
        std::vector<Cube> next;
        for (const auto& c : cubes) {
            next.push_back(c);
            next.push_back({c.present | bit, c.polarity});
            next.push_back({c.present | bit, c.polarity | bit});
        }
        cubes = next;
    }
    return cubes;
}

TEST(KmapLayout, EveryCubeOfOneToSixInputsCoversExactlyItsCells) {
    int split = 0;
    int wrapping = 0;
    for (int n = kMinKmapInputs; n <= kMaxKmapInputs; ++n) {
        const Map map = mapOf(n);
        const auto cubes = allCubes(n);
        std::size_t threeToN = 1;
        for (int j = 0; j < n; ++j) threeToN *= 3;
        ASSERT_EQ(cubes.size(), threeToN);
        for (const Cube& cube : cubes) {
            const auto layout = kmapLayout(n, {cube});
            ASSERT_TRUE(layout.has_value()) << describe(n, cube);
            EXPECT_EQ(layout->rowCount, map.rows());
            EXPECT_EQ(layout->columnCount, map.columns());
            ASSERT_EQ(layout->terms.size(), 1u);
            const KmapTermLayout& term = layout->terms.front();
            EXPECT_EQ(term.inset, 0);
            checkTerm(n, cube, term, map);
            if (::testing::Test::HasFatalFailure()) return;
            bool open = false;
            for (const auto& q : term.rectangles) {
                open = open || q.openTop || q.openBottom || q.openLeft || q.openRight;
            }
            wrapping += open;
            split += !open && term.rectangles.size() > 1;
        }
    }
    // Both kinds of separated groups were among the cases.
    EXPECT_GT(wrapping, 0);
    EXPECT_GT(split, 0);
}

TEST(KmapLayout, NamedGroups) {
    const KmapRectangle closedWholeMap{0, 0, 0, 1};
    const struct {
        int n;
        Cube cube;
        std::vector<KmapRectangle> rectangles;
    } cases[] = {
        {1, {0b0, 0b0}, {closedWholeMap}},
        {3, {0b100, 0b100}, {{1, 1, 0, 3}}},  // a: the second row
        // !b&!d over (a,b | c,d): the four corners, each open towards the edges
        {4,
         {0b0101, 0},
         {{0, 0, 0, 0, true, false, true, false},
          {0, 0, 3, 3, true, false, false, true},
          {3, 3, 0, 0, false, true, true, false},
          {3, 3, 3, 3, false, true, false, true}}},
        // !e on the 5-input map: columns 000,010,110,100 are positions 0, 3, 4, 7
        {5,
         {0b00001, 0},
         {{0, 3, 0, 0, false, false, true, false}, {0, 3, 3, 4}, {0, 3, 7, 7, false, false, false, true}}},
        // e: positions 1, 2, 5, 6, two closed pieces
        {5, {0b00001, 0b00001}, {{0, 3, 1, 2}, {0, 3, 5, 6}}},
        // c on the 6-input map: rows 001,011,101,111 at positions 1, 2, 5, 6
        {6, {0b001000, 0b001000}, {{1, 2, 0, 7}, {5, 6, 0, 7}}},
        // a&!f on the 6-input map: rows 4..7, columns with f=0 at 0, 3, 4, 7
        {6,
         {0b100001, 0b100000},
         {{4, 7, 0, 0, false, false, true, false}, {4, 7, 3, 4}, {4, 7, 7, 7, false, false, false, true}}},
    };
    for (const auto& c : cases) {
        const auto layout = kmapLayout(c.n, {c.cube});
        ASSERT_TRUE(layout.has_value()) << describe(c.n, c.cube);
        EXPECT_EQ(layout->terms.front().rectangles, c.rectangles) << describe(c.n, c.cube);
    }
}

TEST(KmapLayout, OverlappingTermsGetDistinctInsets) {
    // a, b, a&b, !a&!b over (a | b): a&b lies on both earlier terms.
    const auto named = kmapLayout(2, {{0b10, 0b10}, {0b01, 0b01}, {0b11, 0b11}, {0b11, 0}});
    ASSERT_TRUE(named.has_value());
    std::vector<int> insets;
    for (const auto& t : named->terms) insets.push_back(t.inset);
    EXPECT_EQ(insets, (std::vector<int>{0, 1, 2, 0}));

    std::mt19937 rng(16);
    for (int round = 0; round < 600; ++round) {
        const int n = 2 + static_cast<int>(rng() % 5);
        const Map map = mapOf(n);
        const auto every = allCubes(n);
        std::vector<Cube> terms;
        const int count = 1 + static_cast<int>(rng() % 12);
        for (int i = 0; i < count; ++i) terms.push_back(every[rng() % every.size()]);
        const auto layout = kmapLayout(n, terms);
        ASSERT_TRUE(layout.has_value());
        std::vector<Cells> cells;
        for (const auto& t : terms) cells.push_back(cellsOf(n, t, map));
        for (std::size_t i = 0; i < terms.size(); ++i) {
            const auto& term = layout->terms[i];
            checkTerm(n, terms[i], term, map);
            int expected = 0;
            for (std::size_t j = 0; j < i; ++j) {
                bool overlap = false;
                for (int r = 0; r < map.rows(); ++r) {
                    for (int c = 0; c < map.columns(); ++c) {
                        overlap = overlap || (cells[i][ix(r)][ix(c)] && cells[j][ix(r)][ix(c)]);
                    }
                }
                if (!overlap) continue;
                EXPECT_NE(term.inset, layout->terms[j].inset) << "terms " << j << " and " << i << " share a cell";
                expected = std::max(expected, layout->terms[j].inset + 1);
            }
            EXPECT_EQ(term.inset, expected) << i;
        }
    }
}

TEST(KmapLayout, RejectsWhatNoMapHolds) {
    EXPECT_FALSE(kmapLayout(0, {}).has_value());
    EXPECT_FALSE(kmapLayout(7, {}).has_value());
    EXPECT_FALSE(kmapLayout(-3, {}).has_value());
    EXPECT_FALSE(kmapLayout(3, {{0b1000, 0}}).has_value());
    EXPECT_FALSE(kmapLayout(6, std::vector<Cube>(kMaxKmapTerms + 1)).has_value());
    EXPECT_TRUE(kmapLayout(6, std::vector<Cube>(kMaxKmapTerms)).has_value());
    const auto none = kmapLayout(4, {});
    ASSERT_TRUE(none.has_value());
    EXPECT_TRUE(none->terms.empty());

    // Polarity bits of absent inputs are ignored, as the gluing may leave them.
    const auto stray = kmapLayout(4, {{0b0011, 0b1110}});
    const auto clean = kmapLayout(4, {{0b0011, 0b0010}});
    ASSERT_TRUE(stray.has_value() && clean.has_value());
    EXPECT_EQ(stray->terms.front().rectangles, clean->terms.front().rectangles);
}

TEST(KmapCellRow, FollowsTheGrayLabels) {
    for (int n = kMinKmapInputs; n <= kMaxKmapInputs; ++n) {
        const Map map = mapOf(n);
        std::set<int> seen;
        for (int r = 0; r < map.rows(); ++r) {
            for (int c = 0; c < map.columns(); ++c) {
                const int row = std::stoi(map.rowLabels[ix(r)] + map.columnLabels[ix(c)], nullptr, 2);
                EXPECT_EQ(kmapCellRow(n, r, c), row) << n << " " << r << "," << c;
                seen.insert(row);
            }
        }
        EXPECT_EQ(seen.size(), std::size_t{1} << n);
        EXPECT_EQ(kmapCellRow(n, map.rows(), 0), -1);
        EXPECT_EQ(kmapCellRow(n, 0, map.columns()), -1);
        EXPECT_EQ(kmapCellRow(n, -1, 0), -1);
    }
    EXPECT_EQ(kmapCellRow(0, 0, 0), -1);
    EXPECT_EQ(kmapCellRow(7, 0, 0), -1);
}

}  // namespace
}  // namespace qv
