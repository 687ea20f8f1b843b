// Stripping of enclosing parentheses, the alphabet scan and argument lists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"

namespace qv {
namespace {

// The entries 0 and 1 hold the constants "0" and "1", so the inputs start at index 2. The alphabet
// must have at least those two entries, or the range would start past its end.
std::vector<std::string> inputsOf(const Talphabet& a) {
    return std::vector<std::string>(a.names.begin() + 2, a.names.end());
}

// Starting with "(" and ending with ")" is not enough: in "(a)&(b)" the first parenthesis closes
// at the third character, so the text stays whole.
TEST(StripParens, RemovesOnlyPairsThatEncloseTheWholeText) {
    const struct {
        const char* text;
        const char* stripped;
    } cases[] = {
        {"a", "a"},
        {"(a)", "a"},
        {"((a))", "a"},
        {"()", ""},
        {"(())", ""},
        {"(a)&(b)", "(a)&(b)"},
        {"((a)&(b))", "(a)&(b)"},
        {"((a)|b)", "(a)|b"},
        {"(a", "(a"},
        {"a)", "a)"},
        {"", ""},
        // The depth left over inside is not looked at: "((a)" loses its
        // outer characters and what remains no longer ends with ")".
        {"((a)", "(a"},
        {"(()", "("},
    };
    for (const auto& c : cases) EXPECT_EQ(stripParens(c.text), c.stripped) << c.text;
}

TEST(StripParens, HandlesVeryDeepNesting) {
    // At this depth, one recursive call per pair could exhaust the stack, and rescanning the
    // remaining text for each pair would take billions of steps.
    const std::string deep = std::string(50000, '(') + "x&y" + std::string(50000, ')');
    EXPECT_EQ(stripParens(deep), "x&y");
    // The first parenthesis closes just before "&(z)", which shows only after the whole deep part
    // has been passed.
    const std::string notOnePair = "(" + deep + ")&(z)";
    EXPECT_EQ(stripParens(notOnePair), notOnePair);
}

// "1" gets no second entry, but "0" does: "x&0" gives the names 0, 1, x, 0. That extra "0" is
// listed once, however often it occurs.
TEST(ScanAlphabet, ListsNamesInOrderOfFirstOccurrence) {
    const struct {
        const char* text;
        std::vector<std::string> inputs;
    } cases[] = {
        {"y&x|y", {"y", "x"}},
        {"x&0", {"x", "0"}},
        {"0&x&0", {"0", "x"}},
        {"x&1", {"x"}},
        {"sdnf(v)&x", {"v", "x"}},
        {"vec(0110,(a,b))", {"0110", "a", "b"}},
        {"mindnf(w)|scnf(u)|expr(t)", {"w", "u", "t"}},
        {"poly(p)", {"poly", "p"}},  // only five keywords are left out
        {"x&10", {"x", "10"}},
        {"a b!c", {"a", "b", "c"}},
        {"long_name1+x.y", {"long_name1", "x.y"}},
        {"", {}},
        {"!()", {}},
    };
    for (const auto& c : cases) {
        const Talphabet a = scanAlphabet(c.text);
        EXPECT_EQ(a.names[0], "0") << c.text;
        EXPECT_EQ(a.names[1], "1") << c.text;
        EXPECT_EQ(inputsOf(a), c.inputs) << c.text;
    }
}

TEST(ScanAlphabet, KeepsFirstOccurrenceOrderOverManyNames) {
    std::string text;
    for (int i = 0; i < 3000; ++i) text += "n" + std::to_string(i) + "&";
    text += "n0|n2999";
    const Talphabet a = scanAlphabet(text);
    // Fatal on a mismatch, since a shorter list would make the index 3001 below, n2999 after the
    // two constants, read out of bounds.
    ASSERT_EQ(a.inputCount(), 3000);
    EXPECT_EQ(a.names[2], "n0");
    EXPECT_EQ(a.names[3001], "n2999");
}

// Nesting is ignored after the first "(": "f(g(a,b),c)" is cut inside g. "f()" still yields one
// empty entry, while "f(" yields none.
TEST(HeaderAlphabet, SplitsAtEveryCommaAndDropsTheLastCharacter) {
    const struct {
        const char* text;
        std::vector<std::string> inputs;
    } cases[] = {
        {"f", {}},
        {"f()", {""}},
        {"f(x,y)", {"x", "y"}},
        {"f((a|b),c)", {"(a|b)", "c"}},
        {"f(g(a,b),c)", {"g(a", "b)", "c"}},
        {"f(x,,y)", {"x", "", "y"}},
        {"f(x,y", {"x", ""}},   // the last character is never part of an entry
        {"f(x,", {"x"}},        // a comma at the end ends the list
        {"f(", {}},
        {"(a,b)", {"a", "b"}},
        {"vec(0110,(a,b))", {"0110", "(a", "b)"}},
    };
    for (const auto& c : cases) {
        const Talphabet a = headerAlphabet(c.text);
        EXPECT_EQ(a.names[0], "0") << c.text;
        EXPECT_EQ(a.names[1], "1") << c.text;
        EXPECT_EQ(inputsOf(a), c.inputs) << c.text;
    }
}

}  // namespace
}  // namespace qv
