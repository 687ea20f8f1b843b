// Formula text printed from trees.
#include <gtest/gtest.h>

#include <string>

#include "engine/engine.h"
#include "support/values.h"

namespace qv {
namespace {

using testing::built;

// Parentheses in the input only steer grouping and are not stored, so redundant ones vanish and a
// lone leaf prints bare.
TEST(FormulaText, ParenthesisesEveryOperatorOnce) {
    const struct {
        const char* formula;
        const char* printed;
    } cases[] = {
        {"x&y|!z", "((x&y)|(!z))"},
        {"x", "x"},
        {"1", "1"},
        {"(((0)))", "0"},
        {"!!x", "(!(!x))"},
        {"x>y>z", "(x>(y>z))"},
        {"x+y=z", "((x+y)=z)"},
        {"(x)&(y)", "(x&y)"},
    };
    const Talphabet xyz = headerAlphabet("f(x,y,z)");
    for (const auto& c : cases) EXPECT_EQ(formulaText(built(c.formula, xyz)), c.printed) << c.formula;
}

TEST(TreeText, PrintsLeavesAsTheEntriesOfTheGivenAlphabet) {
    const Tfunction f = built("x&y|!x", headerAlphabet("f(x,y)"));
    // Leaves hold indexes, not names: x is entry 2, after the constants 0 and 1, so it prints as
    // p. Entries are copied verbatim, so q|r gets no parentheses.
    EXPECT_EQ(treeText(f, 0, headerAlphabet("g(p,q|r)")), "((p&q|r)|(!p))");
    EXPECT_EQ(treeText(f, 0, headerAlphabet("g(a(b),)")), "((a(b)&)|(!a(b)))");

    // A subtree on its own: the node that holds !x.
    const Tnode& root = f.root();
    // The children are read by position below, so the test stops here unless the root is the "|".
    ASSERT_EQ(root.op, OpOr);
    EXPECT_EQ(treeText(f, root.right, f.alphabet), "(!x)");
    EXPECT_EQ(treeText(f, root.left, f.alphabet), "(x&y)");

    EXPECT_EQ(treeText(f, -1, f.alphabet), "");
    EXPECT_EQ(treeText(f, 1000, f.alphabet), "");
    EXPECT_EQ(formulaText(Tfunction{}), "");
}

TEST(FormulaText, PrintsTheDeepestTreeThatCanBeBuilt) {
    const int depth = kMaxTreeDepth;
    // The leaf takes the last level: depth - 1 negations plus "a" reach the limit exactly, and one
    // more "!" would be refused.
    std::string formula(depth - 1, '!');
    formula += "a";
    const Tfunction negations = built(formula, headerAlphabet("f(a)"));
    std::string expected;
    for (int i = 0; i < depth - 1; ++i) expected += "(!";
    expected += "a" + std::string(depth - 1, ')');
    EXPECT_EQ(formulaText(negations), expected);

    std::string chain = "a";
    for (int i = 0; i < depth - 1; ++i) chain += ">a";
    const std::string printed = formulaText(built(chain, headerAlphabet("f(a)")));
    // Each operator adds one pair of parentheses: a>a>a has 5 characters and two operators, and
    // prints as the 9 of (a>(a>a)).
    EXPECT_EQ(printed.size(), chain.size() + 2 * static_cast<std::size_t>(depth - 1));
    EXPECT_EQ(printed.substr(0, 6), "(a>(a>");
    // The printed grouping matches the default one to the right, so building it again gives the
    // same text.
    EXPECT_EQ(formulaText(built(printed, headerAlphabet("f(a)"))), printed);
}

}  // namespace
}  // namespace qv
