// The vocabulary tables and the scanning steps built on them.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/lexicon.h"
#include "engine/scan.h"

namespace qv {
namespace {

TEST(Lexicon, NoKeywordCallBeginsAnother) {
    // The classification and the operand evaluator take the first call that
    // matches; that is only well defined while no call is a prefix of another.
    for (const KeywordRow& a : kKeywords)
        for (const KeywordRow& b : kKeywords) {
            if (a.id == b.id) continue;
            EXPECT_FALSE(b.call.starts_with(a.call)) << a.call << " begins " << b.call;
        }
    EXPECT_EQ(callAtStart("mindnf(v)&x"), &keywordRow(Keyword::Mindnf));
    EXPECT_EQ(callAtStart("mincnf(v)&x"), &keywordRow(Keyword::Mincnf));
    EXPECT_EQ(callAtStart("vecx(1)"), nullptr);
    EXPECT_EQ(callAtStart("vec"), nullptr);
}

TEST(Lexicon, OperatorCodesAreTheSplitPrioritiesOneToSix) {
    // The tree builder counts its operator groups by code 1..6.
    std::set<int> codes;
    for (const OperatorRow& op : kOperators) {
        EXPECT_EQ(operatorCode(op.symbol), op.code) << op.symbol;
        EXPECT_EQ(operatorSymbol(op.code), op.symbol) << op.symbol;
        codes.insert(op.code);
    }
    EXPECT_EQ(codes, (std::set<int>{1, 2, 3, 4, 5, 6}));
    for (char c : std::string("abz01(),; ;:"))
        EXPECT_EQ(operatorCode(c), OpLeaf) << c;
    EXPECT_EQ(operatorSymbol(OpLeaf), '?');
    EXPECT_FALSE(isBinaryOperator('!'));
    EXPECT_TRUE(isBinaryOperator('='));
}

TEST(Lexicon, TheStatementSeparatorsAreTheNameSeparatorsAndTheSemicolon) {
    for (int i = 0; i < 256; ++i) {
        const char c = static_cast<char>(i);
        EXPECT_EQ(isStatementSeparator(c), isNameSeparator(c) || c == ';') << i;
    }
    // Every operator ends a name.
    for (const OperatorRow& op : kOperators) EXPECT_TRUE(isNameSeparator(op.symbol)) << op.symbol;
}

TEST(Lexicon, TheScanSkipsOnlyTheMarkedWords) {
    const struct {
        const char* word;
        bool skipped;
    } cases[] = {{"vec", true},  {"sdnf", true},   {"scnf", true},  {"mindnf", true}, {"expr", true},
                 {"poly", false}, {"func", false}, {"carnau", false}, {"post", false}, {"mincnf", false}, {"vec(", false},
                 {"ve", false},  {"", false}};
    for (const auto& c : cases) EXPECT_EQ(skippedByScan(c.word), c.skipped) << c.word;
}

TEST(Scan, KeywordCutTakesTheKeywordsInTableOrder) {
    const struct {
        const char* text;
        const char* cut;
    } cases[] = {
        {"sdnf(v)&x", "(v)&x"},
        {"xsdnf(a)", "x(a)"},
        {"sdnfsdnf(a)", "(a)"},       // until none is left
        {"polyvec(a)", "(a)"},        // the vec cut leaves poly(, cut later
        {"vecpoly(a)", "vec(a)"},     // the poly cut leaves vec(, already done
        {"mindnf(expr(e))", "((e))"},
        {"carnau(f,(a),(b))", "carnau(f,(a),(b))"},  // a display keyword stays
        {"sdnf", "sdnf"},
        {"", ""},
    };
    for (const auto& c : cases) {
        std::string text = c.text;
        cutKeywordCalls(text);
        EXPECT_EQ(text, c.cut) << c.text;
    }
    EXPECT_TRUE(endsWithCutKeyword("asdnf"));
    EXPECT_TRUE(endsWithCutKeyword("poly"));
    EXPECT_FALSE(endsWithCutKeyword("post"));
    EXPECT_FALSE(endsWithCutKeyword("sdnfx"));
}

TEST(Scan, ParenthesesAndTopLevelCommas) {
    const struct {
        const char* text;
        std::size_t from;
        std::size_t closing;
        std::size_t comma;
    } cases[] = {
        {"a,b)", 0, 3, 1},
        {"(a,b),c)", 0, 7, 5},
        {"f(x,y)&g(z)),q", 0, 11, std::string::npos},  // the comma after the ")" is outside
        {"a&(b", 0, 4, std::string::npos},             // never closed: the end
        {"x(a,b)", 2, 5, 3},
        {"ab", 5, 2, std::string::npos},               // past the end
        {"", 0, 0, std::string::npos},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(closingParen(c.text, c.from), c.closing) << c.text;
        EXPECT_EQ(topLevelComma(c.text, c.from), c.comma) << c.text;
    }
}

}  // namespace
}  // namespace qv
