#include "commands/checks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.h"

namespace qv {
namespace {

struct SyntaxCase {
    const char* line;
    bool wellFormed;
};

TEST(CheckSyntax, DefinitionsAndDisplays) {
    const SyntaxCase cases[] = {
        {"f(a,b):=a&b;", true},
        {"g:=!(a>b)|c;", true},
        {"v:=vec(0110,(a,b));", true},
        {"f;", true},
        {"f(x,y);", true},
        {"carnau(v,(a),(b));", true},
        {"post(v);", true},
        {"(f);", true},
        {"g:=a&!b;", true},
        {"g:=!!a;", true},
        {"g:=(a)&();", true},  // an empty pair further on passes every rule
        {"f():=1;", false},
        {"g:=();", false},
        {"g:=a&&b;", false},
        {"g:=(&a);", false},
        {"g:=(a&);", false},
        {"g:=!&a;", false},
        {"g:=!);", false},
        {"g:=h(a,);", false},
        {"g:=h(,a);", false},
        {"g:=a;;", false},
        {"g:=a;b;", false},
        {"g:=a&", false},
        {"g:=a&;", false},
        {"1f:=a;", false},
        {"\xC0:=a;", false},
        {"f(a;", false},
        {";", false},
        {"", false},
        {"x", false},
        {"f+g;", false},
        {"g:=)a(;", false},
        {"g:=a/b;", false},
        {"f(a b):=a;", true},  // blanks are in both sets; the executor removes them before
    };
    for (const auto& c : cases) EXPECT_EQ(checkSyntax(c.line), c.wellFormed) << c.line;
}

// "-" stands only for a don't-care row: in a bit string right after "vec(".
TEST(CheckSyntax, DashesOnlyInTheBitStringOfAVectorLiteral) {
    const SyntaxCase cases[] = {
        {"v:=vec(01-1,(a,b));", true},
        {"v:=vec(----,(a,b));", true},
        {"v:=vec(-);", true},
        {"m:=mindnf(vec(0-,(a)))|sdnf(vec(-1,(b)));", true},
        {"post(vec(1-,(a)));", true},
        {"v:=vec(0-1,(a,b));", true},  // the length is judged later, as for 011
        {"f(a,b):=a-b;", false},
        {"v:=vec(a-b,(a,b));", false},
        {"v:=vec(01-2,(a,b));", false},
        {"v:=vec(01-1(a,b));", false},
        {"v:=vec(01,(a,-b));", false},
        {"v:=xvec(01-1,(a,b));", false},
        {"v:=vec(01-1,(a,b))-;", false},
        {"-v;", false},
        {"v:=vec(01*1,(a,b));", false},
    };
    for (const auto& c : cases) EXPECT_EQ(checkSyntax(c.line), c.wellFormed) << c.line;
    // A long run of dashes is read once.
    EXPECT_TRUE(checkSyntax("v:=vec(" + std::string(1 << 20, '-') + ",(a));"));
    EXPECT_FALSE(checkSyntax("v:=" + std::string(100000, '-') + "vec(;"));
}

TEST(CheckSyntax, HugeAndHostileLinesEndInAnAnswer) {
    std::string deep = "g:=" + std::string(100000, '(') + "a" + std::string(100000, ')') + ";";
    EXPECT_TRUE(checkSyntax(deep));
    std::string nots = "g:=" + std::string(100000, '!') + "a;";
    EXPECT_TRUE(checkSyntax(nots));
    std::string withNul("g:=a\0b;", 7);
    EXPECT_FALSE(checkSyntax(withNul));
    EXPECT_FALSE(checkSyntax(std::string(100000, ')')));
}

Talphabet alphabetOf(std::initializer_list<const char*> names) {
    Talphabet a;
    for (const char* n : names) a.append(n);
    return a;
}

TEST(NamesInAlphabet, EveryScannedNameMustBeAnEntry) {
    Talphabet abc = alphabetOf({"a", "b", "c"});
    EXPECT_TRUE(namesInAlphabet("a&b", abc));
    EXPECT_FALSE(namesInAlphabet("a&d", abc));
    EXPECT_TRUE(namesInAlphabet("1&0", abc));  // "0" counts as entry 0
    EXPECT_TRUE(namesInAlphabet("", abc));
}

class NameChecks : public ::testing::Test {
protected:
    void storeExpr(const char* name) { session.storeExpression(name, "a"); }
    Session session;
};

TEST_F(NameChecks, IdentifiersAreStoredNamesAlphabetNamesKeywordsAndConstants) {
    storeExpr("f");
    Talphabet none;
    EXPECT_TRUE(checkIdentifiers(session, "sdnf(f)", none));
    EXPECT_FALSE(checkIdentifiers(session, "a2", none));
    EXPECT_TRUE(checkIdentifiers(session, "a2&1", alphabetOf({"a2"})));
    EXPECT_FALSE(checkIdentifiers(session, "a1", alphabetOf({"a"})));
    EXPECT_TRUE(checkIdentifiers(session, "mindnf(vec(01,(f)))", none));
    EXPECT_TRUE(checkIdentifiers(session, "!(f|1)>0", none));
    // Deleting a keyword must not leave a second one behind unnoticed.
    EXPECT_TRUE(checkIdentifiers(session, "sdnfsdnf(f)", none));
}

TEST_F(NameChecks, OnlyTheFirstOccurrenceOfANameIsExamined) {
    storeExpr("b");
    storeExpr("ab");
    EXPECT_FALSE(checkIdentifiers(session, "ab&b", Talphabet{}));
    Session reversed;
    reversed.storeExpression("ab", "a");
    reversed.storeExpression("b", "a");
    EXPECT_TRUE(checkIdentifiers(reversed, "ab&b", Talphabet{}));
}

// The name check followed literally: every name in turn deleted by finding
// its first occurrence from the start again after each deletion.
bool literalIdentifierCheck(const std::string& text, const std::vector<std::string>& names) {
    std::string t = " " + text + " ";
    const auto separator = [](char c) { return std::string_view(" !&()+,=>|").find(c) != std::string_view::npos; };
    for (const std::string& name : names) {
        for (;;) {
            const std::size_t p = t.find(name);
            if (p == std::string::npos || p == 0 || p + name.size() >= t.size()) break;
            if (!separator(t[p - 1]) || !separator(t[p + name.size()])) break;
            t.erase(p, name.size());
        }
    }
    return std::all_of(t.begin(), t.end(), [&](char c) { return c == '0' || c == '1' || separator(c); });
}

TEST_F(NameChecks, AgreesWithTheLiteralRuleOnArbitraryText) {
    // Short words that are parts of each other, so that the first occurrence
    // is often not a whole word and deletions bring words together.
    const std::vector<std::string> words = {"a", "b", "ab", "ba", "a1", "1", "&", "|", "(", ")", " ", "!"};
    std::mt19937 rng(2024);
    int accepted = 0;
    for (int round = 0; round < 20000; ++round) {
        std::string text;
        for (int i = static_cast<int>(rng() % 12); i > 0; --i) text += words[rng() % words.size()];
        Talphabet alphabet;
        std::vector<std::string> names;
        for (int i = static_cast<int>(rng() % 4); i > 0; --i) {
            alphabet.append(words[rng() % 5]);
            names.push_back(alphabet.names.back());
        }
        const bool expected = literalIdentifierCheck(text, names);
        ASSERT_EQ(checkIdentifiers(session, text, alphabet), expected) << "\"" << text << "\" over " << names.size();
        accepted += expected;
    }
    EXPECT_GT(accepted, 2000);
    // A long formula, each name in one pass over it (a name that is part of
    // another comes last, or the other one's first occurrence stops it).
    std::string chain = "a";
    for (int i = 0; i < 200000; ++i) chain += i % 2 ? "|ab" : "&!a";
    EXPECT_TRUE(checkIdentifiers(session, chain, alphabetOf({"ab", "a"})));
    EXPECT_FALSE(checkIdentifiers(session, chain, alphabetOf({"a", "ab"})));
    EXPECT_FALSE(checkIdentifiers(session, chain + "|b", alphabetOf({"ab", "a"})));
}

TEST_F(NameChecks, AlphabetNamesMustBeFreeDistinctAndUnstored) {
    storeExpr("s");
    EXPECT_TRUE(checkAlphabet(session, alphabetOf({"a", "b"})));
    EXPECT_FALSE(checkAlphabet(session, alphabetOf({"a", "a"})));
    EXPECT_FALSE(checkAlphabet(session, alphabetOf({"a+b"})));
    EXPECT_FALSE(checkAlphabet(session, alphabetOf({"a", "s"})));
    EXPECT_TRUE(checkAlphabet(session, Talphabet{}));
    EXPECT_TRUE(checkAlphabet(session, alphabetOf({"a", ""})));  // an empty place is no delimiter
    EXPECT_TRUE(checkAlphabet(session, alphabetOf({"0", "x"})));
}

}  // namespace
}  // namespace qv
