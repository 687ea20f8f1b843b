// Evaluation of trees and truth vectors in the system's row order.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "support/values.h"

namespace qv {
namespace {

using testing::built;

std::string digits(const Tfuncvector& v) {
    std::string s;
    for (int k = 0; k <= v.top; ++k) s += v.value(k) ? '1' : '0';
    return s;
}

TEST(TruthVector, FollowsTheAlphabetOrderWithTheFirstInputMostSignificant) {
    const struct {
        const char* formula;
        const char* header;  // gives the alphabet
        const char* vector;
    } cases[] = {
        {"1", "f", "1"},
        {"0", "f", "0"},
        {"!1|0", "f", "0"},
        {"!x", "f(x)", "10"},
        {"x&y", "f(x,y)", "0001"},
        {"x+y", "f(x,y)", "0110"},
        {"x|y", "f(x,y)", "0111"},
        {"x>y", "f(x,y)", "1101"},
        {"x=y", "f(x,y)", "1001"},
        {"x&y", "f(y,x)", "0001"},
        {"x>y", "f(y,x)", "1011"},
        {"x", "f(x,y,z)", "00001111"},
        {"z", "f(x,y,z)", "01010101"},
        {"x&!y|z", "f(x,y,z)", "01011101"},
        {"x>y>z", "f(x,y,z)", "11111101"},
        // Entries named "0" or "1" are constants: they take no bit and do not
        // move the others.
        {"x&y", "f(x,1,y)", "0001"},
        {"x>1", "f(x,1)", "11"},
        {"x|0", "f(0,x)", "01"},
        {"x", "f(1,0,x,1)", "01"},
    };
    for (const auto& c : cases) {
        const Tfunction f = built(c.formula, headerAlphabet(c.header));
        Tfuncvector v;
        ASSERT_TRUE(truthVector(f, v)) << c.formula;
        EXPECT_EQ(digits(v), c.vector) << c.formula << " over " << c.header;
        EXPECT_EQ(static_cast<int>(v.values.size()), v.top + 1);
        EXPECT_EQ(v.alphabet, f.alphabet) << "the vector keeps the whole alphabet";
    }
}

TEST(TruthVector, ScannedConstantEntryTakesNoBit) {
    const Talphabet a = scanAlphabet("x&0");
    ASSERT_EQ(a.top(), 3);
    Tfuncvector v;
    ASSERT_TRUE(truthVector(built("x&0", a), v));
    EXPECT_EQ(v.top, 1);
    EXPECT_EQ(digits(v), "00");
    EXPECT_EQ(v.alphabet.names[3], "0");

    ASSERT_TRUE(truthVector(built("x|0", a), v));
    EXPECT_EQ(digits(v), "01");
}

Talphabet inputs(int n, const std::string& prefix = "x") {
    Talphabet a;
    for (int i = 0; i < n; ++i) a.append(prefix + std::to_string(i));
    return a;
}

TEST(TruthVector, RefusesMoreThanSixteenRealInputs) {
    Tfuncvector v;
    v.top = 1;
    v.values = {1, 0};
    const Tfuncvector before = v;

    Talphabet seventeen = inputs(17);
    EXPECT_FALSE(truthVector(built("x0&x16", seventeen), v));
    EXPECT_EQ(v.top, before.top);
    EXPECT_EQ(v.values, before.values);
    EXPECT_EQ(v.alphabet, before.alphabet);

    // Sixteen inputs fit, and so do constant entries on top of them.
    Talphabet sixteen = inputs(16);
    sixteen.append("0");
    sixteen.append("1");
    ASSERT_TRUE(truthVector(built("x0&x15", sixteen), v));
    EXPECT_EQ(v.top, kMaxVectorValues - 1);
    EXPECT_EQ(v.values.size(), static_cast<std::size_t>(kMaxVectorValues));
    EXPECT_TRUE(v.value(kMaxVectorValues - 1));
    EXPECT_TRUE(v.value(32768 + 1));
    EXPECT_FALSE(v.value(32768));
    EXPECT_FALSE(v.value(1));

    EXPECT_FALSE(truthVector(Tfunction{}, v)) << "a function without a tree has no vector";
}

// Random formulas of 11 to 16 inputs, every input used, against the tree
// evaluated row by row: the rows past the first word take their high bits
// from the word number, which only vectors this wide reach for every bit.
TEST(TruthVector, EqualsRowByRowEvaluationFromElevenToSixteenInputs) {
    std::mt19937 rng(1611);
    static const char ops[] = "&+|>=";
    for (int n = 11; n <= 16; ++n) {
        std::string text = "x0";
        for (int i = 1; i < n; ++i) text += std::string(1, ops[rng() % 5]) + "x" + std::to_string(i);
        for (int extra = 0; extra < 60; ++extra) {
            const std::string leaf = (rng() % 3 == 0 ? "!x" : "x") + std::to_string(rng() % static_cast<unsigned>(n));
            text = rng() % 2 ? "(" + text + ")" + ops[rng() % 5] + leaf : leaf + ops[rng() % 5] + "(" + text + ")";
        }
        const Talphabet alphabet = inputs(n);
        const Tfunction f = built(text, alphabet);
        Tfuncvector v;
        ASSERT_TRUE(truthVector(f, v)) << n;
        ASSERT_EQ(v.values.size(), std::size_t{1} << n);
        std::vector<std::uint8_t> assignment(static_cast<std::size_t>(alphabet.top()) + 1, 0);
        for (std::size_t row = 0; row < v.values.size(); ++row) {
            for (int i = 0; i < n; ++i) assignment[static_cast<std::size_t>(i) + 2] = (row >> (n - 1 - i)) & 1u;
            ASSERT_EQ(v.value(static_cast<int>(row)), evaluateTree(f, assignment)) << "n=" << n << " row " << row;
        }
    }
}

TEST(EvaluateTree, ReadsTheAssignmentAtInputIndexesOnly) {
    const Tfunction f = built("x>y", headerAlphabet("f(x,y)"));
    const struct {
        std::vector<std::uint8_t> assignment;
        bool value;
    } cases[] = {
        {{0, 0, 0, 0}, true}, {{0, 0, 0, 1}, true}, {{0, 0, 1, 0}, false}, {{1, 0, 1, 1}, true},
        {{1, 1, 1, 0}, false},  // the places of the constants are not read
        {{0, 0, 1}, false},     // a missing place reads as 0
    };
    for (const auto& c : cases) EXPECT_EQ(evaluateTree(f, c.assignment), c.value);

    const Tfunction constants = built("1&!0", headerAlphabet("g"));
    EXPECT_TRUE(evaluateTree(constants, {}));
}

// No built tree has them, but a damaged tree (a link that does not lead
// further down the array, a node reached twice, a leaf outside its
// alphabet, an unknown operator) must not hang or read out of bounds: such
// a link and such a leaf read as the constant 0, and so does the unknown
// operator.
TEST(TruthVector, DamagedTreesReadTheirBadPartsAsZero) {
    const Talphabet xy = headerAlphabet("f(x,y)");
    const struct {
        const char* what;
        std::vector<Tnode> nodes;
        const char* values;
    } cases[] = {
        {"a link back to the root", {{OpOr, 0, 1, 0}, {OpLeaf, -1, -1, 2}}, "0011"},
        {"a link past the end", {{OpOr, 1, 7, 0}, {OpLeaf, -1, -1, 3}}, "0101"},
        {"a node reached twice", {{OpEq, 1, 1, 0}, {OpLeaf, -1, -1, 2}}, "1100"},
        {"a leaf outside the alphabet", {{OpImp, 1, 2, 0}, {OpLeaf, -1, -1, 9}, {OpLeaf, -1, -1, 2}}, "1111"},
        {"an unknown operator", {{9, 1, 2, 0}, {OpLeaf, -1, -1, 2}, {OpLeaf, -1, -1, 3}}, "0000"},
    };
    for (const auto& c : cases) {
        Tfunction f;
        f.alphabet = xy;
        auto tree = std::make_shared<Ttree>();
        tree->nodes = c.nodes;
        f.tree = tree;
        Tfuncvector v;
        ASSERT_TRUE(truthVector(f, v)) << c.what;
        EXPECT_EQ(digits(v), c.values) << c.what;
    }
}

// A random formula of about `operators` operators over the entries of `a`.
std::string randomFormula(std::mt19937& rng, const Talphabet& a, int operators) {
    if (operators == 0) return a.names[rng() % a.names.size()];
    static const char ops[] = "&+|>=";
    if (rng() % 5 == 0) return "!(" + randomFormula(rng, a, operators - 1) + ")";
    const int left = static_cast<int>(rng() % static_cast<unsigned>(operators));
    return "(" + randomFormula(rng, a, left) + ops[rng() % 5] + randomFormula(rng, a, operators - 1 - left) + ")";
}

// The row order spelled out: count through every combination of all entries
// 2..top, skip those that give an entry "0" the value 1 or an entry "1" the
// value 0, and evaluate the rest one by one.
std::vector<std::uint8_t> rowByRow(const Tfunction& f) {
    const int top = f.alphabet.top();
    std::vector<std::uint8_t> values;
    for (std::uint32_t c = 0; c < (1u << (top - 1)); ++c) {
        std::vector<std::uint8_t> assignment(static_cast<std::size_t>(top) + 1, 0);
        bool skip = false;
        for (int k = 2; k <= top; ++k) {
            assignment[static_cast<std::size_t>(k)] = (c >> (top - k)) & 1u;
            const std::string& name = f.alphabet.names[static_cast<std::size_t>(k)];
            if ((name == "0" && assignment[static_cast<std::size_t>(k)]) ||
                (name == "1" && !assignment[static_cast<std::size_t>(k)]))
                skip = true;
        }
        if (!skip) values.push_back(evaluateTree(f, assignment));
    }
    return values;
}

TEST(TruthVector, MatchesRowByRowEvaluationOnRandomFormulas) {
    std::mt19937 rng(2024);
    for (int round = 0; round < 60; ++round) {
        const int n = 1 + round % 10;
        Talphabet a = inputs(n);
        // Sometimes constant entries stand between the inputs.
        if (round % 3 == 0) a.names.insert(a.names.begin() + 2 + rng() % (n + 1), "0");
        if (round % 4 == 0) a.names.insert(a.names.begin() + 2 + rng() % (n + 1), "1");
        const Tfunction f = built(randomFormula(rng, a, 40), a);
        Tfuncvector v;
        ASSERT_TRUE(truthVector(f, v));
        ASSERT_EQ(v.top, (1 << n) - 1);
        ASSERT_EQ(v.values, rowByRow(f)) << formulaText(f);
    }
}

}  // namespace
}  // namespace qv
