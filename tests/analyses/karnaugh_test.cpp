/*
 * Checks the Gray code labels and the Karnaugh grids built from a function's value vector. The
 * helpers turn input names and a string of digits into that vector, and `karnaughGrid` takes it
 * with a row group and a column group and fills a grid of labels and cells. Small maps are
 * compared with cells written out by hand. The larger ones work back from a cell's two labels to a
 * row number and look that up in the digit string, so the expected cell never depends on how the
 * grid was filled. Bad groups or vectors must be refused with the grid left alone.
 */
#include "analyses/karnaugh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace qv {
namespace {

Talphabet group(const std::vector<std::string>& names) {
    Talphabet a;
    for (const auto& n : names) a.append(n);
    return a;
}

// Digit k of the string becomes the value of row k, where the first input is the most significant
// bit of k. A '-' becomes a don't-care, and any character other than '-' or '1' counts as 0.
Tfuncvector mapVector(const std::vector<std::string>& inputs, const std::string& digits) {
    Tfuncvector v;
    v.alphabet = group(inputs);
    v.values.clear();
    for (char d : digits) v.values.push_back(d == '-' ? kDontCare : d == '1' ? 1 : 0);
    // `top` is the index of the last row, not the row count: "00010111" gives 7.
    v.top = static_cast<int>(v.values.size()) - 1;
    return v;
}

TEST(GrayCodes, SmallWidthsInReflectedOrder) {
    // Width 0 has one code, the empty string, so a map with an empty group still has one row or
    // column.
    EXPECT_EQ(grayCodes(0), (std::vector<std::string>{""}));
    EXPECT_EQ(grayCodes(1), (std::vector<std::string>{"0", "1"}));
    EXPECT_EQ(grayCodes(2), (std::vector<std::string>{"00", "01", "11", "10"}));
    // The first half is the two-digit list behind a 0, the second half the same list backwards
    // behind a 1: 10, 11, 01, 00 become 110, 111, 101, 100.
    EXPECT_EQ(grayCodes(3), (std::vector<std::string>{"000", "001", "011", "010", "110", "111", "101", "100"}));
    // A width outside 0..16 yields an empty list, unlike width 0 with its single empty code.
    EXPECT_TRUE(grayCodes(-1).empty());
    EXPECT_TRUE(grayCodes(17).empty());
    EXPECT_EQ(grayCodes(16).size(), 65536u);
}

TEST(GrayCodes, EveryCodeOnceAndNeighboursDifferInOneDigit) {
    for (int m = 1; m <= 16; ++m) {
        const auto codes = grayCodes(m);
        ASSERT_EQ(codes.size(), std::size_t{1} << m);
        // The set drops duplicates, so equal sizes mean that no code occurs twice.
        EXPECT_EQ(std::set<std::string>(codes.begin(), codes.end()).size(), codes.size()) << m;
        for (std::size_t j = 0; j < codes.size(); ++j) {
            const auto& a = codes[j];
            const auto& b = codes[(j + 1) % codes.size()];  // the last wraps to the first
            ASSERT_EQ(a.size(), static_cast<std::size_t>(m));
            int diff = 0;
            for (std::size_t k = 0; k < a.size(); ++k) diff += a[k] != b[k];
            EXPECT_EQ(diff, 1) << "m=" << m << " j=" << j;
        }
    }
}

TEST(KarnaughGrid, MajorityOfThree) {
    KarnaughGrid g;
    ASSERT_TRUE(karnaughGrid(mapVector({"a", "b", "c"}, "00010111"), group({"a"}), group({"b", "c"}), g));
    EXPECT_EQ(g.rowLabels, (std::vector<std::string>{"0", "1"}));
    EXPECT_EQ(g.columnLabels, (std::vector<std::string>{"00", "01", "11", "10"}));
    // The columns run 00, 01, 11, 10, so the a=1 line reads rows 4, 5, 7, 6 of the vector: 0, 1,
    // 1, 1.
    EXPECT_EQ(g.cells, (std::vector<std::string>{"0010", "0111"}));
}

TEST(KarnaughGrid, DontCareRowsShowAsDashes) {
    // The seven-segment "a" of a BCD digit: rows 10..15 are no digit.
    KarnaughGrid g;
    ASSERT_TRUE(karnaughGrid(mapVector({"a", "b", "c", "d"}, "1011011111------"), group({"a", "b"}),
                             group({"c", "d"}), g));
    // The third line is ab=11, rows 12, 13, 15, 14, all dashes. The last is ab=10, rows 8, 9, 11,
    // 10, giving "11--".
    EXPECT_EQ(g.cells, (std::vector<std::string>{"1011", "0111", "----", "11--"}));
}

TEST(KarnaughGrid, CellsAreReadByNameForEverySplitAndOrder) {
    const std::vector<std::string> inputs = {"a", "b", "c", "d"};
    std::mt19937 rng(7);
    std::string digits;
    for (int k = 0; k < 16; ++k) digits += rng() % 2 ? '1' : '0';
    const auto v = mapVector(inputs, digits);

    std::vector<std::string> order = inputs;
    int maps = 0;
    // `next_permutation` visits all 24 orders only because `inputs` starts sorted. Each order is
    // cut at 5 places, and the first and last cut leave one group empty.
    do {
        for (std::size_t split = 0; split <= order.size(); ++split) {
            const std::vector<std::string> rows(order.begin(), order.begin() + static_cast<long>(split));
            const std::vector<std::string> cols(order.begin() + static_cast<long>(split), order.end());
            KarnaughGrid g;
            ASSERT_TRUE(karnaughGrid(v, group(rows), group(cols), g));
            ASSERT_EQ(g.rowLabels.size(), std::size_t{1} << rows.size());
            ASSERT_EQ(g.columnLabels.size(), std::size_t{1} << cols.size());
            ASSERT_EQ(g.cells.size(), g.rowLabels.size());
            for (std::size_t i = 0; i < g.rowLabels.size(); ++i) {
                ASSERT_EQ(g.cells[i].size(), g.columnLabels.size());
                for (std::size_t j = 0; j < g.columnLabels.size(); ++j) {
                    std::map<std::string, int> digit;
                    // Digit k of a label belongs to the k-th name of its group, whatever that
                    // input's place in the alphabet.
                    for (std::size_t k = 0; k < rows.size(); ++k) digit[rows[k]] = g.rowLabels[i][k] - '0';
                    for (std::size_t k = 0; k < cols.size(); ++k) digit[cols[k]] = g.columnLabels[j][k] - '0';
                    // The weights follow the alphabet, not the groups: a=1, b=0, c=1, d=1 is row
                    // 11 in every split.
                    const int row = digit["a"] * 8 + digit["b"] * 4 + digit["c"] * 2 + digit["d"];
                    ASSERT_EQ(g.cells[i][j], digits[static_cast<std::size_t>(row)])
                        << "rows " << ::testing::PrintToString(rows) << " cell " << i << "," << j;
                }
            }
            ++maps;
        }
    } while (std::next_permutation(order.begin(), order.end()));
    EXPECT_EQ(maps, 24 * 5);
}

TEST(KarnaughGrid, ConstantEntriesAreNoInputs) {
    // x&0 scanned from its text: input x and an entry "0"; two rows.
    const auto v = mapVector({"x", "0"}, "00");
    KarnaughGrid g;
    ASSERT_TRUE(karnaughGrid(v, group({"x"}), group({}), g));
    EXPECT_EQ(g.rowLabels, (std::vector<std::string>{"0", "1"}));
    EXPECT_EQ(g.columnLabels, (std::vector<std::string>{""}));
    EXPECT_EQ(g.cells, (std::vector<std::string>{"0", "0"}));
    // The entry "0" stands in the alphabet, yet naming it in a group is refused.
    EXPECT_FALSE(karnaughGrid(v, group({"x"}), group({"0"}), g));
}

TEST(KarnaughGrid, GroupsThatDoNotNameEveryInputOnceAreRefused) {
    const auto abc = mapVector({"a", "b", "c"}, "01101001");
    auto dupAlphabet = mapVector({"a", "a"}, "0110");
    auto shortValues = abc;
    // Only the values shrink, to 5 of 8; `top` still says 7.
    shortValues.values.resize(5);
    auto shortTop = abc;
    shortTop.top = 6;
    const struct {
        const char* what;
        // A reference, so the vectors declared above must outlive the table.
        const Tfuncvector& vector;
        std::vector<std::string> rows, cols;
    } cases[] = {
        {"name that is no input", abc, {"a", "z"}, {"c"}},
        {"input named twice in one group", abc, {"a", "a"}, {"b", "c"}},
        {"input named in both groups", abc, {"a", "b"}, {"b", "c"}},
        {"input left out", abc, {"a"}, {"b"}},
        {"extra name", abc, {"a", "b"}, {"c", "d"}},
        {"no names at all", abc, {}, {}},
        {"alphabet holds the name twice", dupAlphabet, {"a"}, {"a"}},
        {"fewer values than rows", shortValues, {"a"}, {"b", "c"}},
        {"top short of the rows", shortTop, {"a"}, {"b", "c"}},
    };
    for (const auto& c : cases) {
        KarnaughGrid g;
        // A marker that shows whether a refused call wrote to the grid.
        g.rowLabels = {"untouched"};
        EXPECT_FALSE(karnaughGrid(c.vector, group(c.rows), group(c.cols), g)) << c.what;
        EXPECT_EQ(g.rowLabels, (std::vector<std::string>{"untouched"})) << c.what;
        EXPECT_TRUE(g.cells.empty()) << c.what;
    }
}

TEST(KarnaughGrid, TenInputsFiveByFive) {
    std::vector<std::string> names;
    std::string digits;
    for (int i = 0; i < 10; ++i) names.push_back("x" + std::to_string(i));
    // A period of 3 does not divide the 32 columns, so neighbouring row codes get shifted
    // patterns.
    for (int k = 0; k < 1024; ++k) digits += (k % 3 == 0) ? '1' : '0';
    KarnaughGrid g;
    ASSERT_TRUE(karnaughGrid(mapVector(names, digits), group({names.begin(), names.begin() + 5}),
                             group({names.begin() + 5, names.end()}), g));
    ASSERT_EQ(g.cells.size(), 32u);
    // With the inputs in alphabet order, row code r and column code c give row
    // number r * 32 + c.
    for (std::size_t i = 0; i < 32; ++i) {
        for (std::size_t j = 0; j < 32; ++j) {
            // Labels are read as binary numbers because position and code differ: position 2 is
            // labelled 00011, so cell (2, 2) shows row 3 * 32 + 3 = 99.
            const auto r = std::stoi(g.rowLabels[i], nullptr, 2);
            const auto c = std::stoi(g.columnLabels[j], nullptr, 2);
            ASSERT_EQ(g.cells[i][j], digits[static_cast<std::size_t>(r * 32 + c)]);
        }
    }
}

// Wide maps with the inputs dealt to rows and columns out of alphabet order:
// each cell's row number is assembled input by input from the two labels.
TEST(KarnaughGrid, TwelveAndSixteenInputsWithInterleavedGroups) {
    for (const int n : {12, 16}) {
        std::vector<std::string> names, rowNames, colNames;
        std::vector<int> rowInputs, colInputs;
        for (int i = 0; i < n; ++i) names.push_back("x" + std::to_string(i));
        for (int i = n - 1; i >= 0; --i) {  // rows take the odd inputs, backwards
            // Index and name are pushed together, so label digit b always belongs to
            // `rowInputs[b]`.
            if (i % 2 == 1) rowInputs.push_back(i), rowNames.push_back(names[static_cast<std::size_t>(i)]);
        }
        for (int i = 0; i < n; i += 2) colInputs.push_back(i), colNames.push_back(names[static_cast<std::size_t>(i)]);
        std::mt19937 rng(static_cast<unsigned>(n));
        std::string digits;
        for (int k = 0; k < (1 << n); ++k) digits += rng() % 2 ? '1' : '0';

        KarnaughGrid g;
        ASSERT_TRUE(karnaughGrid(mapVector(names, digits), group(rowNames), group(colNames), g)) << n;
        const std::size_t side = std::size_t{1} << (n / 2);
        ASSERT_EQ(g.rowLabels.size(), side);
        ASSERT_EQ(g.columnLabels.size(), side);
        ASSERT_EQ(g.cells.size(), side);
        for (std::size_t i = 0; i < side; ++i) {
            ASSERT_EQ(g.cells[i].size(), side);
            for (std::size_t j = 0; j < side; ++j) {
                std::size_t row = 0;
                // Input i weighs 2^(n-1-i). For n=12 the leftmost row digit is x11 and adds 1,
                // while the leftmost column digit is x0 and adds 2048.
                for (std::size_t b = 0; b < rowInputs.size(); ++b)
                    if (g.rowLabels[i][b] == '1') row |= std::size_t{1} << (n - 1 - rowInputs[b]);
                for (std::size_t b = 0; b < colInputs.size(); ++b)
                    if (g.columnLabels[j][b] == '1') row |= std::size_t{1} << (n - 1 - colInputs[b]);
                ASSERT_EQ(g.cells[i][j], digits[row]) << "n=" << n << " cell " << i << "," << j;
            }
        }
    }
}

TEST(KarnaughGrid, SeventeenInputsHaveNoMap) {
    std::vector<std::string> names;
    for (int i = 0; i < 17; ++i) names.push_back("x" + std::to_string(i));
    const std::string digits(std::size_t{1} << 17, '1');
    KarnaughGrid g;
    // Groups of 8 and 9 are each within the width `grayCodes` accepts, and the vector has all 2^17
    // values, so the refusal comes from the total number of inputs.
    EXPECT_FALSE(karnaughGrid(mapVector(names, digits), group({names.begin(), names.begin() + 8}),
                              group({names.begin() + 8, names.end()}), g));
    EXPECT_TRUE(g.cells.empty());
}

}  // namespace
}  // namespace qv
