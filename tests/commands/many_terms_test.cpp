// Statements whose results are formulas of thousands of terms: the perfect
// forms and the polynomial of random functions of 13, 14 and 16 inputs, and
// the minimal DNF of the 16-input majority and parity. Each result is stored,
// built into a tree and drawn (in rows) as any formula is. The stored text is
// then read by a reader of its own form, written here without the engine, and
// compared with the function; turning it back into a vector through the
// engine must give the function too.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "commands/executor.h"
#include "output/html_page.h"
#include "support/temp_dir.h"
#include "support/test_surface.h"

namespace qv {
namespace {

std::vector<std::string_view> split(std::string_view text, char at) {
    std::vector<std::string_view> parts;
    for (std::size_t from = 0;;) {
        const std::size_t cut = text.find(at, from);
        parts.push_back(text.substr(from, cut == std::string_view::npos ? std::string_view::npos : cut - from));
        if (cut == std::string_view::npos) return parts;
        from = cut + 1;
    }
}

// The inputs a, b, c, ... and their header "(a,b,c,...)".
std::vector<std::string> inputNames(int n) {
    std::vector<std::string> names;
    for (int i = 0; i < n; ++i) names.emplace_back(1, static_cast<char>('a' + i));
    return names;
}
std::string header(int n) {
    std::string text = "(";
    for (const std::string& name : inputNames(n)) text += (text.size() > 1 ? "," : "") + name;
    return text + ")";
}

// The bit of input `name` in a row number of n inputs (the first input is the
// most significant), or 0 for a name that is not an input.
std::uint32_t inputBit(std::string_view name, int n) {
    if (name.size() != 1 || name[0] < 'a' || name[0] >= 'a' + n) return 0;
    return 1u << (n - 1 - (name[0] - 'a'));
}

// The row a term of every input names, each input once in alphabet order
// (plain for 1, negated for 0 when `negatedIsZero`, the other way round
// otherwise); -1 for a term of any other shape.
long long rowOfFullTerm(std::string_view term, char join, int n, bool negatedIsZero) {
    const auto literals = split(term, join);
    if (static_cast<int>(literals.size()) != n) return -1;
    std::uint32_t row = 0;
    for (int i = 0; i < n; ++i) {
        std::string_view literal = literals[static_cast<std::size_t>(i)];
        const bool negated = !literal.empty() && literal[0] == '!';
        if (negated) literal.remove_prefix(1);
        const std::uint32_t bit = inputBit(literal, n);
        if (bit != 1u << (n - 1 - i)) return -1;
        if (negated != negatedIsZero) row |= bit;
    }
    return row;
}

// The values of a perfect DNF (one term per true row) or CNF (one
// parenthesised clause per false row); empty for a text of another shape.
std::vector<std::uint8_t> perfectFormValues(const std::string& text, int n, bool disjunctive) {
    std::vector<std::uint8_t> values(std::size_t{1} << n, disjunctive ? 0 : 1);
    for (std::string_view part : split(text, disjunctive ? '|' : '&')) {
        if (!disjunctive) {
            if (part.size() < 2 || part.front() != '(' || part.back() != ')') return {};
            part = part.substr(1, part.size() - 2);
        }
        const long long row = rowOfFullTerm(part, disjunctive ? '&' : '|', n, disjunctive);
        if (row < 0) return {};
        values[static_cast<std::size_t>(row)] = disjunctive ? 1 : 0;
    }
    return values;
}

// The values of a polynomial: the xor, over its monomials, of the monomial's
// value, summed over the supersets of each monomial's inputs in place.
std::vector<std::uint8_t> polynomialValues(const std::string& text, int n) {
    const std::size_t rows = std::size_t{1} << n;
    std::vector<std::uint8_t> values(rows, 0);
    for (std::string_view monomial : split(text, '+')) {
        std::uint32_t inputs = 0;
        if (monomial != "1") {
            for (std::string_view name : split(monomial, '&')) {
                const std::uint32_t bit = inputBit(name, n);
                if (bit == 0 || (inputs & bit) != 0) return {};
                inputs |= bit;
            }
        }
        values[inputs] ^= 1;
    }
    for (std::size_t bit = 1; bit < rows; bit <<= 1)
        for (std::size_t row = 0; row < rows; ++row)
            if (row & bit) values[row] ^= values[row ^ bit];
    return values;
}

class ManyTermsTest : public ::testing::Test {
protected:
    ManyTermsTest() {
        session.workDir = dir.workDir();
        session.out = &page;
        page.resetPage();
    }

    // Runs a statement that must succeed (no error on the page) and, unless
    // it defines a vector, draw its picture.
    void run(const std::string& line) {
        const int pictures = session.pictCount;
        const std::size_t before = dir.read("page001.html").size();
        executeCommand(session, line);
        EXPECT_EQ(dir.read("page001.html").find("<B>Error", before), std::string::npos) << line.substr(0, 80);
        if (line.find(":=vec(") == std::string::npos) {
            EXPECT_EQ(session.pictCount, pictures + 1) << line;
        }
    }
    std::string expression(const std::string& name) {
        const Tvariable* entry = session.lookup(name);
        EXPECT_TRUE(entry && entry->kind == KindExpression) << name;
        return entry && entry->kind == KindExpression ? session.expression(*entry) : std::string();
    }
    std::vector<std::uint8_t> vector(const std::string& name) {
        const Tvariable* entry = session.lookup(name);
        EXPECT_TRUE(entry && entry->kind == KindVector) << name;
        return entry && entry->kind == KindVector ? session.vector(*entry).values : std::vector<std::uint8_t>{};
    }
    std::string defineVector(const std::string& name, const std::vector<std::uint8_t>& values, int n) {
        std::string digits;
        for (std::uint8_t v : values) digits += v ? '1' : '0';
        const std::string line = name + ":=vec(" + digits + "," + header(n) + ");";
        run(line);
        return line;
    }

    testing::TempDir dir;
    Session session;
    TestSurfaceFactory pictures;
    HtmlPage page{session, pictures};
};

TEST_F(ManyTermsTest, PerfectFormsAndPolynomialsOfRandomFunctionsOfManyInputs) {
    std::mt19937 rng(42);
    for (const int n : {13, 14, 16}) {
        SCOPED_TRACE(n);
        std::vector<std::uint8_t> values(std::size_t{1} << n);
        for (std::uint8_t& v : values) v = static_cast<std::uint8_t>(rng() & 1u);
        defineVector("v", values, n);

        run("fd:=sdnf(v);");
        run("fc:=scnf(v);");
        run("fp:=poly(v);");
        EXPECT_EQ(perfectFormValues(expression("fd"), n, true), values);
        EXPECT_EQ(perfectFormValues(expression("fc"), n, false), values);
        EXPECT_EQ(polynomialValues(expression("fp"), n), values);
        for (const char* form : {"fd", "fc", "fp"}) {
            run(std::string("w:=vec(") + form + "," + header(n) + ");");
            EXPECT_EQ(vector("w"), values) << form;
        }
    }
}

// Every prime of these two functions is essential, so the minimal DNF is
// all of them: the majority's are the sets of 9 of the 16 inputs (a term of
// the inputs at 1 of each row of weight 9), the parity's are its true rows
// (a term of all 16 inputs each).
TEST_F(ManyTermsTest, MinimalFormsOfTheSixteenInputMajorityAndParity) {
    session.options.allowLongTasks = true;
    const int n = 16;
    const std::vector<std::string> names = inputNames(n);
    const struct {
        const char* what;
        bool (*value)(std::uint32_t row);
        bool (*isTerm)(std::uint32_t row);
        bool fullTerms;  // the zeros of the row as negated inputs too
        std::size_t terms;
    } cases[] = {
        {"majority", [](std::uint32_t row) { return std::popcount(row) >= 9; },
         [](std::uint32_t row) { return std::popcount(row) == 9; }, false, 11440},
        {"parity", [](std::uint32_t row) { return std::popcount(row) % 2 == 1; },
         [](std::uint32_t row) { return std::popcount(row) % 2 == 1; }, true, 32768},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::uint8_t> values(std::size_t{1} << n);
        std::set<std::string> expected;
        for (std::uint32_t row = 0; row < values.size(); ++row) {
            values[row] = c.value(row);
            if (!c.isTerm(row)) continue;
            std::string term;
            for (int i = 0; i < n; ++i) {
                const bool one = (row >> (n - 1 - i)) & 1u;
                if (!one && !c.fullTerms) continue;
                if (!term.empty()) term += '&';
                term += (one ? "" : "!") + names[static_cast<std::size_t>(i)];
            }
            expected.insert(term);
        }
        ASSERT_EQ(expected.size(), c.terms);
        defineVector("v", values, n);
        run("mf:=mindnf(v);");
        const std::string text = expression("mf");
        const std::vector<std::string_view> terms = split(text, '|');
        EXPECT_EQ(terms.size(), c.terms);
        EXPECT_EQ(std::set<std::string>(terms.begin(), terms.end()), expected);
        run("w:=vec(mf," + header(n) + ");");
        EXPECT_EQ(vector("w"), values);
    }
}

}  // namespace
}  // namespace qv
