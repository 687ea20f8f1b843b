// Building expression trees: precedence and grouping, leaf indexes, refusals,
// and very large or deep formulas.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/engine.h"

namespace qv {
namespace {

// An alphabet that prints every leaf as its index, e.g. "#2".
Talphabet indexNames(const Talphabet& a) {
    Talphabet out;
    out.names.clear();
    for (std::size_t i = 0; i < a.names.size(); ++i) out.names.push_back("#" + std::to_string(i));
    return out;
}

std::string shape(const Tfunction& f) { return treeText(f, 0, indexNames(f.alphabet)); }

Tfunction built(const std::string& text, const Talphabet& alphabet) {
    Tfunction f;
    const BuildStatus status = buildFunction(text, alphabet, f);
    EXPECT_EQ(status, BuildStatus::Ok) << text;
    return f;
}

// Every node's children lie after it in the array, and the root comes first.
void expectChildrenAfterParents(const Tfunction& f) {
    const auto& nodes = f.tree->nodes;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const Tnode& n = nodes[i];
        if (n.op == OpLeaf) {
            EXPECT_EQ(n.left, -1);
            EXPECT_EQ(n.right, -1);
            continue;
        }
        EXPECT_GT(n.right, static_cast<std::int32_t>(i));
        EXPECT_LT(n.right, static_cast<std::int32_t>(nodes.size()));
        if (n.op == OpNot) {
            EXPECT_EQ(n.left, -1);
        } else {
            EXPECT_GT(n.left, static_cast<std::int32_t>(i));
            EXPECT_LT(n.left, static_cast<std::int32_t>(nodes.size()));
        }
    }
}

TEST(BuildFunction, GroupsByPrecedenceAndToTheRight) {
    const struct {
        const char* text;
        const char* printed;
    } cases[] = {
        {"x", "x"},
        {"(x)", "x"},
        {"((x))", "x"},
        {"(a)&(b)", "(a&b)"},
        {"a|b&c", "(a|(b&c))"},
        {"a&b|c", "((a&b)|c)"},
        {"a=b>c", "(a=(b>c))"},
        {"a>b=c", "((a>b)=c)"},
        {"a>b>c", "(a>(b>c))"},
        {"a&b&c", "(a&(b&c))"},
        {"a+b+c", "(a+(b+c))"},
        {"a+b|c", "((a+b)|c)"},
        {"a&b+c", "((a&b)+c)"},
        {"!a&b", "((!a)&b)"},
        {"!(a&b)", "(!(a&b))"},
        {"!!a", "(!(!a))"},
        {"(a|b)&c", "((a|b)&c)"},
        {"a&(b|c)=!(a>c)", "((a&(b|c))=(!(a>c)))"},
        {"x!y", "(!y)"},      // what stands in front of the chosen "!" is dropped
        {"a!b&c", "((!b)&c)"},
        {"!a!b", "(!(!b))"},
        {"!(a)", "(!a)"},
        {"((a&b)|(c))", "((a&b)|c)"},
    };
    const Talphabet abc = scanAlphabet("a&b&c&x&y");
    for (const auto& c : cases) {
        const Tfunction f = built(c.text, abc);
        EXPECT_EQ(formulaText(f), c.printed) << c.text;
        expectChildrenAfterParents(f);
    }
}

TEST(BuildFunction, LeavesHoldAlphabetIndexes) {
    const struct {
        const char* text;
        const char* alphabetOf;  // scanned for the alphabet
        const char* shape;
    } cases[] = {
        {"1", "1", "#1"},
        {"0", "x", "#0"},
        {"x&0", "x&0", "(#2&#3)"},  // "0" takes the highest index among equal entries
        {"0|x", "x&0", "(#3|#2)"},
        {"y&x", "x&y", "(#3&#2)"},
        {"x&1", "x&1", "(#2&#1)"},
    };
    for (const auto& c : cases) {
        const Tfunction f = built(c.text, scanAlphabet(c.alphabetOf));
        EXPECT_EQ(shape(f), c.shape) << c.text;
    }

    // An argument list may name the same entry twice; the last one counts.
    const Tfunction twice = built("x&y", headerAlphabet("f(x,y,x)"));
    EXPECT_EQ(shape(twice), "(#4&#3)");
}

TEST(BuildFunction, CopiesTheAlphabetAndSharesTheTreeBetweenCopies) {
    const Talphabet a = headerAlphabet("f(x,y)");
    Tfunction f = built("x>y", a);
    EXPECT_EQ(f.alphabet, a);
    Tfunction copy = f;
    copy.alphabet = headerAlphabet("g(p,q)");
    EXPECT_EQ(copy.tree, f.tree);
    EXPECT_EQ(formulaText(copy), "(p>q)");
    EXPECT_EQ(formulaText(f), "(x>y)");
}

TEST(BuildFunction, RefusesUnknownNamesAndLeavesTheResultAlone) {
    const Talphabet xy = headerAlphabet("f(x,y)");
    const char* unknown[] = {"x&z", "z", "", "x&", "&y", "x|()", "x&(y", "!", "xy"};
    const Tfunction before = built("x|y", xy);
    for (const char* text : unknown) {
        Tfunction out = before;
        EXPECT_EQ(buildFunction(text, xy, out), BuildStatus::UnknownName) << text;
        EXPECT_EQ(out.tree, before.tree) << text;
        EXPECT_EQ(out.alphabet, before.alphabet) << text;
    }
    // An empty entry (from "f()") makes an empty operand a name like any other.
    EXPECT_EQ(shape(built("x&", headerAlphabet("f(x,)"))), "(#2&#3)");
    EXPECT_EQ(buildError(BuildStatus::UnknownName), 4);
    EXPECT_EQ(buildError(BuildStatus::TooDeep), 5);
    EXPECT_EQ(buildError(BuildStatus::Ok), 0);
}

TEST(BuildFunction, BoundsTheDepthOfTheTree) {
    const Talphabet a = scanAlphabet("a");
    const struct {
        std::string text;
        BuildStatus status;
    } cases[] = {
        {std::string(kMaxTreeDepth - 1, '!') + "a", BuildStatus::Ok},
        {std::string(kMaxTreeDepth, '!') + "a", BuildStatus::TooDeep},
        {std::string(100000, '!') + "a", BuildStatus::TooDeep},
        {std::string(100000, '!'), BuildStatus::TooDeep},
        {std::string(50000, '(') + "a" + std::string(50000, ')'), BuildStatus::Ok},
        {std::string(100000, '('), BuildStatus::UnknownName},
        {std::string(100000, ')'), BuildStatus::UnknownName},
    };
    for (const auto& c : cases) {
        Tfunction f;
        EXPECT_EQ(buildFunction(c.text, a, f), c.status) << c.text.size();
    }
}

// "a" joined to `operands` operands by `op`, flat: a|a|...|a.
std::string flatChain(char op, int operands) {
    std::string text = "a";
    text.reserve(2 * static_cast<std::size_t>(operands));
    for (int i = 1; i < operands; ++i) (text += op) += 'a';
    return text;
}

// `operators` operators, each inside the parentheses of the one before, the
// operators taken from `ops` in turn: to the right a|(a&(a|inner)), to the
// left ((inner|a)&a)|a. `inner` is the innermost operand.
std::string nested(const std::string& ops, int operators, bool toTheRight, const std::string& inner = "a") {
    auto op = [&ops](int i) { return ops[static_cast<std::size_t>(i) % ops.size()]; };
    const auto n = static_cast<std::size_t>(operators);
    std::string text;
    if (toTheRight) {
        for (int i = 0; i < operators; ++i) (text += i == 0 ? "" : "(") += std::string("a") + op(i);
        text += inner + std::string(n > 0 ? n - 1 : 0, ')');
    } else {
        text = std::string(n > 0 ? n - 1 : 0, '(') + inner;
        for (int i = operators; i-- > 0;) (text += op(i)) += i == 0 ? "a" : "a)";
    }
    return text;
}

TEST(BuildFunction, AFlatChainOfOneOperatorIsOneLevelHoweverLong) {
    const Talphabet a = scanAlphabet("a");
    constexpr std::size_t kOperands = 100000;
    for (const char op : std::string("&+|>=")) {
        const std::string text = flatChain(op, static_cast<int>(kOperands));
        Tfunction f;
        ASSERT_EQ(buildFunction(text, a, f), BuildStatus::Ok) << op;
        EXPECT_EQ(f.tree->nodes.size(), 2 * kOperands - 1) << op;
        // Grouped to the right, as a short chain is: (a&(a&(...(a&a)...))).
        std::string expected;
        for (std::size_t i = 1; i < kOperands; ++i) (expected += "(a") += op;
        expected += "a" + std::string(kOperands - 1, ')');
        EXPECT_EQ(formulaText(f), expected) << op;
    }
    // The chain's own formula text, every operator in parentheses, is the
    // same tree, so it builds again.
    const std::string text = formulaText(built(flatChain('|', 50000), a));
    EXPECT_EQ(formulaText(built(text, a)), text);
    EXPECT_EQ(formulaText(built(nested("|", 50000 - 1, true), a)), text);

    // The chain itself is one level: under the deepest nesting that leaves
    // room for one more level it is built, one level deeper it is refused.
    const std::string chain = "(" + flatChain('|', 50000) + ")";
    Tfunction f;
    EXPECT_EQ(buildFunction(nested("&+", kMaxTreeDepth - 2, true, chain), a, f), BuildStatus::Ok);
    EXPECT_EQ(buildFunction(nested("&+", kMaxTreeDepth - 1, true, chain), a, f), BuildStatus::TooDeep);
    // Chains as operands of a chain, and negated terms, each add one level.
    const std::string terms = "(" + flatChain('&', 50000) + ")|!a|" + flatChain('|', 50000) + "|!(a+a+a)";
    EXPECT_EQ(buildFunction(terms, a, f), BuildStatus::Ok);
}

TEST(BuildFunction, RefusesNestingAsDeepAsTheLimit) {
    const Talphabet a = scanAlphabet("a");
    const struct {
        const char* what;
        std::string ops;
        bool toTheRight;
    } shapes[] = {
        {"one operator, to the left", "&", false},
        {"one operator, to the left", "=", false},
        {"two operators in turn", "&|", true},
        {"every operator in turn", "&+|>=", false},
    };
    for (const auto& shape : shapes) {
        Tfunction f;
        EXPECT_EQ(buildFunction(nested(shape.ops, kMaxTreeDepth - 1, shape.toTheRight), a, f), BuildStatus::Ok)
            << shape.what;
        EXPECT_EQ(buildFunction(nested(shape.ops, kMaxTreeDepth, shape.toTheRight), a, f), BuildStatus::TooDeep)
            << shape.what;
        EXPECT_EQ(buildFunction(nested(shape.ops, 50000, shape.toTheRight), a, f), BuildStatus::TooDeep)
            << shape.what;
    }
    // A negation between the links of a chain breaks it: a|!(a|!(a|...)).
    std::string negations = "a";
    for (int i = 0; i < kMaxTreeDepth / 2; ++i) negations = "a|!(" + negations + ")";
    Tfunction f;
    EXPECT_EQ(buildFunction(negations, a, f), BuildStatus::TooDeep);
}

// A balanced formula over x0..x9, every operator in parentheses.
std::string balanced(std::mt19937& rng, int depth) {
    if (depth == 0) return "x" + std::to_string(rng() % 10);
    static const char ops[] = "&+|>=";
    std::string left = balanced(rng, depth - 1);
    std::string right = balanced(rng, depth - 1);
    if (rng() % 3 == 0) right = "(!" + right + ")";
    return "(" + left + ops[rng() % 5] + right + ")";
}

TEST(BuildFunction, BuildsAHundredThousandCharacterFormula) {
    std::mt19937 rng(7);
    const std::string text = balanced(rng, 15);
    ASSERT_GE(text.size(), 100000u);
    const Talphabet a = scanAlphabet(text);
    const Tfunction f = built(text, a);
    expectChildrenAfterParents(f);
    // The text is fully parenthesised already, so it prints back unchanged.
    const std::string printed = formulaText(f);
    EXPECT_EQ(printed, text);
    const Tfunction again = built(printed, a);
    EXPECT_EQ(formulaText(again), printed);
}

// The split rule followed literally, one substring per level: the yardstick
// for the indexed builder. Leaves print as "#index", unknown ones fail.
std::string literalStrip(std::string t) {
    while (!t.empty() && t.front() == '(' && t.back() == ')') {
        int depth = 0;
        for (std::size_t i = 1; i + 1 < t.size(); ++i) {
            if (t[i] == '(') ++depth;
            else if (t[i] == ')') --depth;
            if (depth < 0) return t;
        }
        t = t.substr(1, t.size() - 2);
    }
    return t;
}

bool literalBuild(const std::string& text, const Talphabet& a, std::string& out) {
    const std::string t = literalStrip(text);
    int depth = 0, best = 0;
    std::size_t at = 0;
    for (std::size_t i = 0; i < t.size(); ++i) {
        const char c = t[i];
        if (c == '(') ++depth;
        else if (c == ')') --depth;
        const int code = std::string_view("!&+|>=").find(c) + 1;
        if (depth == 0 && code > 0 && code > best) {
            best = code;
            at = i;
        }
    }
    if (best == 0) {
        for (std::size_t k = a.names.size(); k-- > 0;)
            if (a.names[k] == t) {
                out += "#" + std::to_string(k);
                return true;
            }
        return false;
    }
    if (best == 1) {
        out += "(!";
        if (!literalBuild(t.substr(at + 1), a, out)) return false;
        out += ")";
        return true;
    }
    out += "(";
    if (!literalBuild(t.substr(0, at), a, out)) return false;
    out += t[at];
    if (!literalBuild(t.substr(at + 1), a, out)) return false;
    out += ")";
    return true;
}

TEST(BuildFunction, AgreesWithTheLiteralSplitRuleOnArbitraryText) {
    // Malformed text is included on purpose: unbalanced parentheses, empty
    // operands (the alphabet has an empty entry), stray characters.
    Talphabet a = headerAlphabet("f(a,b,0,,ab,b)");
    std::mt19937 rng(12345);
    const std::string pieces[] = {"a", "b", "0", "1", "ab", "(", ")", "!", "&", "+", "|", ">", "=", "c"};
    int built = 0;
    for (int round = 0; round < 30000; ++round) {
        std::string text;
        const int length = static_cast<int>(rng() % 16);
        for (int i = 0; i < length; ++i) text += pieces[rng() % std::size(pieces)];
        std::string expected;
        const bool ok = literalBuild(text, a, expected);
        Tfunction f;
        const BuildStatus status = buildFunction(text, a, f);
        ASSERT_EQ(status == BuildStatus::Ok, ok) << text;
        if (!ok) continue;
        ++built;
        ASSERT_EQ(shape(f), expected) << text;
    }
    EXPECT_GT(built, 3000);  // the comparison covered many built trees
}

}  // namespace
}  // namespace qv
