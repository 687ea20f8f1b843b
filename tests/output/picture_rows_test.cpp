// Formulas too wide for one picture, drawn in rows: each row laid out by the
// plain node-by-node construction, the rows stacked with white gaps, the
// operands of the outermost chain kept in order, every row but the last ending
// with the chain's operator; and the formulas that still cannot be drawn.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analyses/normal_forms.h"
#include "engine/engine.h"
#include "output/picture.h"
#include "output/picture_fixtures.h"
#include "support/test_surface.h"

namespace qv {
namespace {

using testing::formula;
using testing::referencePicture;

// The leaf labels of a tree, left to right, read without recursion.
std::vector<std::string> leavesInOrder(const std::vector<Tnode>& nodes, const Talphabet& labels) {
    std::vector<std::string> out;
    std::vector<std::int32_t> stack{0};
    while (!stack.empty()) {
        const Tnode& n = nodes[static_cast<std::size_t>(stack.back())];
        stack.pop_back();
        if (n.op == OpLeaf) {
            out.push_back(labels.names[static_cast<std::size_t>(n.index)]);
            continue;
        }
        stack.push_back(n.right);
        if (n.op != OpNot) stack.push_back(n.left);
    }
    return out;
}

// Checks the picture of `f` against its rows: row r occupies the band that
// starts below the rows before it and kPictureRowGap white lines; within the
// band it has exactly the pixels of the row's reference picture, and white
// right of it. Returns the number of rows.
std::size_t checkRows(const Tfunction& f, SurfaceFactory& factory) {
    const auto picture = drawFormula(f, f.alphabet, factory);
    const std::vector<Ttree> rows = formulaRows(f, f.alphabet, factory);
    Talphabet rowLabels = f.alphabet;
    rowLabels.append("");
    const int emptyIndex = rowLabels.top();

    std::vector<std::string> joined;
    int y = 0;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const Tfunction row{rowLabels, std::make_shared<Ttree>(rows[r])};
        const auto alone = referencePicture(row, 0, rowLabels, factory);
        EXPECT_LE(alone->width(), factory.limits().maxWidth) << "row " << r;
        for (int py = 0; py < alone->height(); ++py) {
            for (int px = 0; px < picture->width(); ++px) {
                if (picture->isBlack(px, y + py) != alone->isBlack(px, py)) {
                    ADD_FAILURE() << "row " << r << " differs at (" << px << "," << py << ")";
                    return rows.size();
                }
            }
        }
        y += alone->height();
        if (r + 1 < rows.size()) {
            for (int gy = 0; gy < kPictureRowGap; ++gy, ++y)
                for (int px = 0; px < picture->width(); ++px) EXPECT_FALSE(picture->isBlack(px, y)) << px << "," << y;
            // Broken after an operator of the chain: the row is that operator
            // with the empty leaf as its last operand.
            EXPECT_EQ(rows[r].nodes[0].op, f.root().op) << "row " << r;
            EXPECT_EQ(rows[r].nodes.back().index, emptyIndex) << "row " << r;
        }
        for (const std::string& leaf : leavesInOrder(rows[r].nodes, rowLabels))
            if (!leaf.empty()) joined.push_back(leaf);
    }
    EXPECT_EQ(y, picture->height());
    EXPECT_EQ(joined, leavesInOrder(f.tree->nodes, f.alphabet)) << "the rows together hold the formula in order";
    return rows.size();
}

TEST(FormulaRows, TenInputPerfectFormsAreDrawnInRowsThatFollowTheLayout) {
    // Parity of ten inputs: 512 terms of ten literals in either perfect form.
    // Names x0..x9 (10 pixels each) make even the DNF far wider than 32,767.
    Tfuncvector parity;
    for (int i = 0; i < 10; ++i) parity.alphabet.append("x" + std::to_string(i));
    parity.top = 1023;
    parity.values.resize(1024);
    for (int k = 0; k < 1024; ++k) parity.values[static_cast<std::size_t>(k)] = std::popcount(unsigned(k)) % 2;
    for (const std::string& text : {sdnfText(parity), scnfText(parity)}) {
        Tfunction f;
        ASSERT_EQ(buildFunction(text, scanAlphabet(text), f), BuildStatus::Ok);
        TestSurfaceFactory factory;
        EXPECT_GT(checkRows(f, factory), 1u) << text.substr(0, 40);
    }
}

TEST(FormulaRows, SmallLimitsBreakEveryKindOfChain) {
    struct Case {
        const char* formula;
        PictureLimits limits;
        std::size_t rows;
    };
    // Letters are 5 wide and 8 high; gaps: + 7, | 8, & 0, and > 13 and = 17,
    // as wide as these metrics' marks.
    const Case cases[] = {
        {"a|b|c", {30, 100, 10000}, 2},        // a|b| (26) and c: 31 in one line
        {"a|b", {17, 100, 10000}, 2},          // a| and b
        {"a&b&c&d&e&f", {12, 100, 10000}, 3},  // conjunction has no mark: ab, cd, ef
        {"a+b+c+d", {20, 100, 10000}, 4},
        {"a>b>c>d", {40, 100, 10000}, 2},
        {"((a=b)=c)=d", {44, 100, 10000}, 2},  // nested to the left, read in order: a=b= and c=d
        {"(a|b)&!c&(d+e)&f", {40, 100, 10000}, 2},  // bracketed and overlined operands
    };
    for (const Case& c : cases) {
        TestSurfaceFactory factory({}, c.limits);
        EXPECT_EQ(checkRows(formula(c.formula), factory), c.rows) << c.formula;
    }
}

TEST(FormulaRows, FormulasThatNoRowsCanHoldAreRefusedSayingWhatWasTooLarge) {
    const struct {
        const char* formula;
        PictureLimits limits;
        const char* why;
        const char* says;  // part of the reason the window shows
    } cases[] = {
        {"!(a|b|c|d)", {30, 100, 10000}, "a negation at the top has no chain to break",
         "has no top operator"},
        {"abcdefgh", {30, 100, 10000}, "a single name", "has no top operator"},
        {"(a&b&c&d&e&f)|g", {30, 100, 10000}, "an operand wider than a row", "even on a row of its own"},
        {"a|b|c|d|e|f", {13, 30, 10000}, "more rows than the height holds", "6 rows would be 13 x 68 px"},
        {"a|b", {100, 100, 143}, "more pixels than the surface holds", "a row does not fit in 100 x 100 px or 143 px in all"},
    };
    for (const auto& c : cases) {
        TestSurfaceFactory factory({}, c.limits);
        const Tfunction f = formula(c.formula);
        std::string reason;
        try {
            drawFormula(f, f.alphabet, factory);
        } catch (const PictureError& e) {
            reason = e.what();
        }
        EXPECT_NE(reason.find("picture too large: "), std::string::npos) << c.why << ": " << reason;
        EXPECT_NE(reason.find(c.says), std::string::npos) << c.why << ": " << reason;
    }
}

}  // namespace
}  // namespace qv
