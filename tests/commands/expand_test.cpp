// Expansion of references to stored functions and expressions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/define.h"
#include "commands/executor.h"
#include "commands/expand.h"
#include "engine/engine.h"

namespace qv {
namespace {

// Stores the function `head` := `formula`, e.g. ("f(x,y)", "x&y").
void storeFunction(Session& s, const std::string& head, const std::string& formula) {
    Tfunction f;
    ASSERT_EQ(buildFunction(formula, headerAlphabet(head), f), BuildStatus::Ok) << head;
    s.storeFunction(head.substr(0, head.find('(')), f);
}

// The workspace of the examples: f(x,y) = x&y, g(x) = !x, k(x,y) = x|y,
// kk(x,y) = x|y, z = 1 (no parameters), e = a|b, e2 = f(a,b)|c, a vector v.
// With `oddName`, one more expression has a separator in its name, which
// makes the expansion compare every position with every name instead of
// looking words up; the results must not change.
Session exampleWorkspace(bool oddName) {
    Session s;
    storeFunction(s, "f(x,y)", "x&y");
    storeFunction(s, "g(x)", "!x");
    storeFunction(s, "k(x,y)", "x|y");
    storeFunction(s, "kk(x,y)", "x|y");
    storeFunction(s, "z", "1");
    storeFunction(s, "nf(x)", "x");
    s.storeExpression("e", "a|b");
    s.storeExpression("e2", "f(a,b)|c");
    Tfuncvector v;
    v.top = 1;
    v.values = {0, 1};
    v.alphabet = headerAlphabet("v(x)");
    s.storeVector("v", v);
    if (oddName) s.storeExpression("q|q", "never");
    return s;
}

class ExpansionTable : public ::testing::TestWithParam<bool> {};

TEST_P(ExpansionTable, ExpandsReferencesOnePassAtATime) {
    const struct {
        const char* text;
        const char* expanded;
        int error;
    } cases[] = {
        {"f(p,q)", "(p&q)", 0},
        {"g(g(p))", "(!(!p))", 0},
        {"f(a|b,c)", "(a|b&c)", 0},  // the argument goes in without parentheses
        {"f((a|b),c)", "((a|b)&c)", 0},
        {"e&c", "(a|b)&c", 0},
        {"e2", "((a&b)|c)", 0},
        {"!e|f(e,g(x))", "!(a|b)|((a|b)&(!x))", 0},
        {"f(kk(a,b),c)", "((a|b)&c)", 0},  // the longer inner name goes first
        // A function without parameters only goes in a pass run for something else.
        {"x&z", "x&z", 0},
        {"x&z&e", "x&1&(a|b)", 0},
        {"z&e", "1&(a|b)", 0},
        {"e&z", "(a|b)&z", 0},
        {"ef&e", "ef&(a|b)", 0},  // names are whole words
        {"f&e", "f&(a|b)", 0},    // a function with parameters needs its "("
        {"v&x", "v&x", 0},
        {"a&b", "a&b", 0},
        {"", "", 0},
        {"sdnf(e)", "sdnf((a|b))", 0},
        {"sdnf(x)", "sdnf(x)", 0},  // "nf(" inside the keyword is no call
        {"expr(f(a,b))&g(c)", "expr((a&b))&(!c)", 0},
        // Wrong number of arguments: the text keeps what was expanded so far.
        {"f(p)", "f(p)", 4},
        {"g(f(p,q))", "g(f(p,q))", 4},    // the outer call splits at the inner comma
        {"f(k(a,b),c)", "f(k(a,b),c)", 4},  // k is not longer than f: outer first
        {"e&f(p)", "(a|b)&f(p)", 4},
        {"g()", "(!)", 0},  // "()" is one empty argument
    };
    for (const auto& c : cases) {
        Session s = exampleWorkspace(GetParam());
        std::string text = c.text;
        expandReferences(s, text);
        EXPECT_EQ(s.errorCode, c.error) << c.text;
        EXPECT_EQ(text, c.expanded) << c.text;
    }
}

TEST_P(ExpansionTable, HasReferencesIsAPlainSubstringTestAfterTheKeywordCut) {
    const struct {
        const char* text;
        bool referenced;
    } cases[] = {
        {"f(p,q)", true},  {"f", false},      {"x&z", false},   {"z(", true},
        {"e", true},       {"xe", true},      {"v&x", false},   {"sdnf(x)", false},
        {"nf(x)", true},   {"sdnf(e)", true}, {"mindnf(a)", false}, {"x", false},
    };
    for (const auto& c : cases) {
        const Session s = exampleWorkspace(GetParam());
        EXPECT_EQ(hasReferences(s, c.text), c.referenced) << c.text;
    }
}

INSTANTIATE_TEST_SUITE_P(WordsAndPositions, ExpansionTable, ::testing::Bool());

TEST(ExpandReferences, ExpandsAChainOfExpressions) {
    Session s;
    s.storeExpression("p1", "p2&x");
    s.storeExpression("p2", "p3|y");
    s.storeExpression("p3", "w");
    std::string text = "p1+p3";
    expandReferences(s, text);
    EXPECT_EQ(s.errorCode, 0);
    EXPECT_EQ(text, "(((w)|y)&x)+(w)");
}

TEST(ExpandReferences, EndsCyclesOfExpressionsWithError5) {
    // e := expr(a&b); a := expr(e); stores a as (a&b), which refers to itself.
    const struct {
        const char* text;
    } texts[] = {{"e"}, {"a"}, {"x|e"}, {"p"}, {"r&c"}, {"f(e,x)"}};
    for (const auto& t : texts) {
        Session s;
        s.storeExpression("e", "a&b");
        s.storeExpression("a", "(a&b)");
        s.storeExpression("p", "q|x");  // p and q refer to each other
        s.storeExpression("q", "p&y");
        s.storeExpression("r", "c|e");  // r leads into the cycle
        storeFunction(s, "f(x,y)", "x&y");
        std::string text = t.text;
        expandReferences(s, text);
        EXPECT_EQ(s.errorCode, ErrUnallowed) << t.text;
        EXPECT_LE(text.size(), kMaxFormulaLength);
    }

    // A cycle elsewhere in the store does not stop other expansions.
    Session s;
    s.storeExpression("a", "(a&b)");
    s.storeExpression("d", "c|c");
    std::string text = "d&x";
    expandReferences(s, text);
    EXPECT_EQ(s.errorCode, 0);
    EXPECT_EQ(text, "(c|c)&x");
}

TEST(ExpandReferences, ACycleInTheStoreIsRefusedOnlyWhenTheExpansionTakesIt) {
    // The statements run through the definition commands; the last one is
    // u := ..., whose error and stored text are checked. An inner reference
    // that a pass never chooses, or that a function call drops, ends.
    const struct {
        std::vector<const char*> lines;
        int error;
        const char* stored;  // u's text when there is no error
    } cases[] = {
        {{"e:=expr(f(e,b));", "f(x,y):=y;", "u:=expr(e&c);"}, 0, "(b)&c"},
        {{"e:=expr(k(e));", "k(x):=1;", "u:=expr(e);"}, 0, "(1)"},
        {{"e:=expr(f(e));", "f(x,y):=y;", "u:=expr(e|c);"}, ErrWrongAlphabet, ""},
        // The inner e is kept by the call: the expansion never ends.
        {{"e:=expr(f(e,b));", "f(x,y):=x;", "u:=expr(e&c);"}, ErrUnallowed, ""},
        // Two expressions that refer to each other through a call that keeps its argument.
        {{"p:=expr(h(q));", "q:=expr(h(p));", "h(s):=s;", "u:=expr(p);"}, ErrUnallowed, ""},
    };
    for (const auto& c : cases) {
        Session s;
        std::string last;
        for (const char* line : c.lines) {
            ASSERT_EQ(s.errorCode, 0) << last;
            last = line;
            switch (classifyCommand(s, line)) {
                case CommandDefineFunction: defineFunction(s, line); break;
                case CommandDefineExpression: defineExpression(s, line); break;
                default: FAIL() << line;
            }
        }
        EXPECT_EQ(s.errorCode, c.error) << last;
        const Tvariable* u = s.lookup("u");
        if (c.error == 0) {
            ASSERT_NE(u, nullptr) << last;
            EXPECT_EQ(s.expression(*u), c.stored) << last;
        } else {
            EXPECT_EQ(u, nullptr) << last;  // nothing is stored
        }
    }
}

TEST(ExpandReferences, BoundsRunAwayGrowthWithError5) {
    // Each call of h puts its argument in four times: 16 nested calls would
    // give a text of billions of characters.
    Session s;
    storeFunction(s, "h(x)", "x&x&x&x");
    std::string text = "a";
    for (int i = 0; i < 16; ++i) text = "h(" + text + ")";
    expandReferences(s, text);
    EXPECT_EQ(s.errorCode, ErrUnallowed);
    EXPECT_LE(text.size(), kMaxFormulaLength);

    // An expression too long to go in twice.
    Session big;
    big.storeExpression("b", std::string(kMaxFormulaLength / 2, 'x'));
    std::string twice = "b&b";
    expandReferences(big, twice);
    EXPECT_EQ(big.errorCode, ErrUnallowed);
    EXPECT_EQ(twice.size(), kMaxFormulaLength / 2 + 4);  // the first one went in
}

TEST(ExpandReferences, DoesNothingOnceAnErrorIsSet) {
    Session s = exampleWorkspace(false);
    s.setError(ErrSyntax, "an earlier error");
    std::string text = "f(p,q)";
    expandReferences(s, text);
    EXPECT_EQ(text, "f(p,q)");
    EXPECT_EQ(s.errorCode, ErrSyntax);
}

TEST(ExpandReferences, ExpandsReferencesInALongFormula) {
    Session s = exampleWorkspace(false);
    std::string text;
    std::string expected;
    for (int i = 0; i < 10000; ++i) {
        text += i % 1000 == 0 ? "f(a,b)|" : "x" + std::to_string(i) + "|";
        expected += i % 1000 == 0 ? "(a&b)|" : "x" + std::to_string(i) + "|";
    }
    text += "e";
    expected += "(a|b)";
    ASSERT_GE(text.size(), 50000u);
    expandReferences(s, text);
    EXPECT_EQ(s.errorCode, 0);
    EXPECT_EQ(text, expected);
}

}  // namespace
}  // namespace qv
