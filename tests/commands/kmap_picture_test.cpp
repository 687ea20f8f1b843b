// The kmap picture read back pixel by pixel on the fixed-metric surface. The
// cells a term covers are found by evaluating the term's own text on the
// Gray labels of its cell; the picture must agree: every pixel of a term's
// colour on the grid lies in cells of the term, and a cell is enclosed by the
// term's outlines (a ray from its centre meets the colour on both axes)
// exactly when the term covers it. The terms together must cover the true
// cells and no false cell, and every cell shows the value of its row.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "commands/display.h"
#include "commands/recording_output.h"
#include "commands/session_start.h"
#include "output/kmap_picture.h"
#include "support/test_surface.h"

namespace qv {
namespace {

using Cells = std::vector<std::vector<bool>>;  // [grid row][grid column]

std::size_t ix(int i) { return static_cast<std::size_t>(i); }

// The value of input `name` in a cell: its digit in row label + column label.
char digitOf(const KmapView& view, int r, int c, const std::string& name) {
    const std::string digits = view.grid.rowLabels[ix(r)] + view.grid.columnLabels[ix(c)];
    std::vector<std::string> names(view.rows.names.begin() + 2, view.rows.names.end());
    names.insert(names.end(), view.columns.names.begin() + 2, view.columns.names.end());
    for (std::size_t j = 0; j < names.size(); ++j)
        if (names[j] == name) return digits[j];
    ADD_FAILURE() << "no input " << name;
    return '?';
}

// The cells where the conjunction `text` (such as a&!c, or 1) is true.
Cells termCells(const KmapView& view, const std::string& text) {
    const int rows = static_cast<int>(view.grid.rowLabels.size());
    const int columns = static_cast<int>(view.grid.columnLabels.size());
    Cells cells(ix(rows), std::vector<bool>(ix(columns), true));
    if (text == "1") return cells;
    std::size_t from = 0;
    while (from <= text.size()) {
        const std::size_t amp = std::min(text.find('&', from), text.size());
        std::string literal = text.substr(from, amp - from);
        const bool negated = !literal.empty() && literal[0] == '!';
        if (negated) literal.erase(0, 1);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
                if ((digitOf(view, r, c, literal) == '1') == negated) cells[ix(r)][ix(c)] = false;
        from = amp + 1;
    }
    return cells;
}

// Checks one map as drawn; `values` are the vector's rows (0, 1 or don't-care).
void checkPicture(const KmapView& handed, const std::vector<std::uint8_t>& values, const std::string& what) {
    SCOPED_TRACE(what);
    // Each term its own colour, so that a pixel tells its term.
    KmapView view = handed;
    for (std::size_t t = 0; t < view.terms.size(); ++t)
        view.terms[t].colour = Rgb{static_cast<std::uint8_t>(10 + 3 * t), 200, static_cast<std::uint8_t>(90 + t)};
    TestSurfaceFactory factory;
    const auto picture = drawKmap(view, factory);
    const Surface& s = *picture;
    ASSERT_TRUE(s.inColour());
    const KmapGeometry g = kmapGeometry(view, s);
    const int rows = static_cast<int>(view.grid.rowLabels.size());
    const int columns = static_cast<int>(view.grid.columnLabels.size());
    const int size = g.cellSize;
    const int right = g.gridLeft + columns * size, bottom = g.gridTop + rows * size;
    ASSERT_LT(right, s.width());
    ASSERT_LT(bottom, s.height());

    // The grid lies where the geometry says: its crossings are black.
    for (int r = 0; r <= rows; ++r)
        for (int c = 0; c <= columns; ++c)
            ASSERT_TRUE(s.isBlack(g.gridLeft + c * size, g.gridTop + r * size)) << r << "," << c;

    // The values: each cell the value of the row its labels spell.
    Cells ones(ix(rows), std::vector<bool>(ix(columns)));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            const std::uint8_t v =
                values[ix(std::stoi("0" + view.grid.rowLabels[ix(r)] + view.grid.columnLabels[ix(c)], nullptr, 2))];
            EXPECT_EQ(view.grid.cells[ix(r)][ix(c)], v == 0 ? '0' : v == 1 ? '1' : '-') << r << "," << c;
            ones[ix(r)][ix(c)] = v == 1;
        }

    Cells covered(ix(rows), std::vector<bool>(ix(columns)));
    for (const KmapTermView& term : view.terms) {
        SCOPED_TRACE(term.text);
        const Cells cells = termCells(view, term.text);
        auto cellsAround = [&](int p, int origin, int count) {
            std::vector<int> found;
            const int d = p - origin;
            if (d <= 0 || d >= count * size) return found;
            if (d % size == 0) found.push_back(d / size - 1);
            found.push_back(d / size);
            return found;
        };
        int stray = 0;
        bool inFormula = false;
        for (int y = 0; y < s.height(); ++y)
            for (int x = 0; x < s.width(); ++x) {
                if (!(s.pixel(x, y) == term.colour)) continue;
                if (y > bottom) {
                    inFormula = true;
                    continue;
                }
                const std::vector<int> rs = cellsAround(y, g.gridTop, rows), cs = cellsAround(x, g.gridLeft, columns);
                bool ok = !rs.empty() && !cs.empty();
                for (int r : rs)
                    for (int c : cs) ok = ok && cells[ix(r)][ix(c)];
                stray += !ok;
            }
        EXPECT_EQ(stray, 0) << "pixels of the term outside its cells";

        // A closed side is drawn across its middle; an open one is not, and
        // the lines along it run on to the grid line at the map's edge.
        const int d = g.outlineMargin + term.inset * g.insetStep;
        for (const KmapRectangle& q : term.outlines) {
            const int left = g.gridLeft + q.firstColumn * size, right = g.gridLeft + (q.lastColumn + 1) * size;
            const int top = g.gridTop + q.firstRow * size, low = g.gridTop + (q.lastRow + 1) * size;
            const int midX = (left + right) / 2, midY = (top + low) / 2;
            const bool sides[] = {q.openLeft, q.openRight, q.openTop, q.openBottom};
            const int sideX[] = {left + d, right - d, midX, midX}, sideY[] = {midY, midY, top + d, low - d};
            // The line that runs on: along a closed side of the other axis.
            const int alongX = q.openLeft ? right - d : left + d, alongY = q.openTop ? low - d : top + d;
            const int edgeX[] = {left + 1, right - 1, alongX, alongX}, edgeY[] = {alongY, alongY, top + 1, low - 1};
            for (int k = 0; k < 4; ++k) {
                EXPECT_EQ(s.pixel(sideX[k], sideY[k]) == term.colour, !sides[k]) << "side " << k;
                if (sides[k]) {
                    EXPECT_TRUE(s.pixel(edgeX[k], edgeY[k]) == term.colour) << "open side " << k;
                }
            }
        }
        EXPECT_TRUE(inFormula) << "the term is written under the grid in its colour";

        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c) {
                const int cx = g.gridLeft + c * size + size / 2, cy = g.gridTop + r * size + size / 2;
                auto hit = [&](int dx, int dy) {
                    for (int x = cx, y = cy; x > g.gridLeft && x < right && y > g.gridTop && y < bottom;
                         x += dx, y += dy)
                        if (s.pixel(x, y) == term.colour) return true;
                    return false;
                };
                const bool enclosed = (hit(-1, 0) || hit(1, 0)) && (hit(0, -1) || hit(0, 1));
                EXPECT_EQ(enclosed, cells[ix(r)][ix(c)]) << "cell " << r << "," << c;
                if (cells[ix(r)][ix(c)]) covered[ix(r)][ix(c)] = true;
            }
    }
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            const char v = view.grid.cells[ix(r)][ix(c)];
            if (v == '1') {
                EXPECT_TRUE(covered[ix(r)][ix(c)]) << "true cell " << r << "," << c << " uncovered";
            } else if (v == '0') {
                EXPECT_FALSE(covered[ix(r)][ix(c)]) << "false cell " << r << "," << c << " covered";
            }
        }
}

class KmapPicture : public ::testing::Test {
protected:
    void SetUp() override {
        startSession(session, "", out);
        out.clear();
        session.options.allowLongTasks = true;
    }

    // kmap of a stored vector over the first n of a..f; the view handed over.
    const KmapView* map(const std::vector<std::uint8_t>& values) {
        int n = 0;
        while ((std::size_t{1} << n) < values.size()) ++n;
        Tfuncvector v;
        v.top = static_cast<int>(values.size()) - 1;
        v.values = values;
        for (int j = 0; j < n; ++j) v.alphabet.append(std::string(1, static_cast<char>('a' + j)));
        session.storeVector("v", v);
        out.clear();
        showKmap(session, "kmap(v);");
        if (session.failed() || out.kmaps.size() != 1) {
            ADD_FAILURE() << "no map, error " << int{session.errorCode};
            session.errorCode = ErrNone;
            return nullptr;
        }
        return &out.kmaps.front();
    }

    void check(const std::vector<std::uint8_t>& values) {
        std::string what;
        for (std::uint8_t v : values) what += v == kDontCare ? '-' : static_cast<char>('0' + v);
        if (const KmapView* view = map(values)) checkPicture(*view, values, what);
    }

    Session session;
    testing::RecordingOutput out;
};

TEST_F(KmapPicture, EveryFunctionOfOneToThreeInputs) {
    for (int n = 1; n <= 3; ++n)
        for (unsigned bits = 0; bits < (1u << (1u << n)); ++bits) {
            std::vector<std::uint8_t> values;
            for (unsigned k = 0; k < (1u << n); ++k) values.push_back((bits >> k) & 1u);
            check(values);
            if (HasFailure()) return;
        }
}

TEST_F(KmapPicture, NamedFourToSixInputMaps) {
    const char* cases[] = {
        "1010000000001010",                  // !b&!d: the four corners, open towards the edges
        "1001000000001001",                  // wrapping rows and columns at once
        "1101001011010110",                  // overlapping terms, distinct insets
        "1111111111111111",                  // the constant 1: one closed rectangle
        "11-0-1100--00--1",                  // don't-cares
        "10100101101001011010010110100101",  // 5 inputs: split along the three-input axis
        "0110100110010110011010011001011010010110011010010110100110010110",  // 6-input parity
        "0011111111111100000000000000000000000000000000000000000000111111",
    };
    for (const char* text : cases) {
        std::vector<std::uint8_t> values;
        for (const char* p = text; *p; ++p)
            values.push_back(*p == '-' ? kDontCare : static_cast<std::uint8_t>(*p - '0'));
        check(values);
    }
}

TEST_F(KmapPicture, RandomFourToSixInputFunctions) {
    std::mt19937 rng(16);
    for (int round = 0; round < 120; ++round) {
        const int n = 4 + round % 3;
        std::vector<std::uint8_t> values;
        for (int k = 0; k < (1 << n); ++k) {
            const unsigned roll = rng() % 10;
            values.push_back(roll < 4 ? 0 : roll < 9 ? 1 : kDontCare);
        }
        check(values);
        if (HasFailure()) return;
    }
}

// The outlines' colours: distinct, and none black (the grid's), white (the
// background's) or yellow (unreadable on white).
TEST(KmapPalette, DistinctColoursWithoutBlackWhiteOrYellow) {
    std::set<std::uint32_t> distinct;
    for (const auto& c : kKmapPalette) {
        distinct.insert((std::uint32_t{c.red} << 16) | (std::uint32_t{c.green} << 8) | c.blue);
        EXPECT_FALSE(c.red < 0x20 && c.green < 0x20 && c.blue < 0x20);    // black
        EXPECT_FALSE(c.red > 0xE0 && c.green > 0xE0 && c.blue > 0xE0);    // white
        EXPECT_FALSE(c.red > 0xC0 && c.green > 0xC0 && c.blue < 0x80);    // yellow
    }
    EXPECT_EQ(distinct.size(), kKmapPalette.size());
}

}  // namespace
}  // namespace qv
