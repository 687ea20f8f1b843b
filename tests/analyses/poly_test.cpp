#include "analyses/poly.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>
#include "support/values.h"

namespace qv {
namespace {

Tfuncvector makeVector(int n, const std::vector<std::uint8_t>& values) {
    Tfuncvector v;
    for (int i = 0; i < n; ++i) v.alphabet.append(std::string(1, static_cast<char>('a' + i)));
    v.values = values;
    v.top = static_cast<int>(values.size()) - 1;
    return v;
}

using testing::makeVector;

// The plain solve, row by row from row 0 upwards: a row's coefficient is its
// value xor the coefficients of the rows under it; the subset test goes input
// by input. Each monomial is written as soon as its coefficient is known.
std::string rowByRowPoly(const Tfuncvector& v) {
    const int atop = v.alphabet.top();
    const int n = atop - 1;
    std::vector<int> coef(static_cast<std::size_t>(v.top) + 1, 0);
    std::string text;
    for (int k = 0; k <= v.top; ++k) {
        int acc = v.values[static_cast<std::size_t>(k)];
        for (int j = 0; j <= k; ++j) {
            bool under = true;
            for (int i = 0; i < n; ++i) {
                if (((j >> i) & 1) && !((k >> i) & 1)) under = false;
            }
            if (under) acc ^= coef[static_cast<std::size_t>(j)];
        }
        coef[static_cast<std::size_t>(k)] = acc;
        if (acc == 1) {
            std::string mono;
            for (int i = 2; i <= atop; ++i) {
                if ((k >> (atop - i)) & 1) {
                    if (!mono.empty()) mono += "&";
                    mono += v.alphabet.names[static_cast<std::size_t>(i)];
                }
            }
            text += (k == 0 ? std::string("1") : mono) + "+";
        }
    }
    if (text.empty()) return "0";
    text.pop_back();
    return text;
}

// The polynomial both ways, with the steps and without, against the row by
// row solve: the same text, and steps for every fully defined vector.
::testing::AssertionResult sameAsRowByRow(const Tfuncvector& v) {
    const std::string expected = rowByRowPoly(v);
    const std::string plain = polyText(v);
    const PolyResult withSteps = zhegalkinPolynomial(v, true);
    if (plain != expected) return ::testing::AssertionFailure() << plain << " instead of " << expected;
    if (withSteps.text != expected) {
        return ::testing::AssertionFailure() << "with steps " << withSteps.text << " instead of " << expected;
    }
    if (!withSteps.steps) return ::testing::AssertionFailure() << "no steps";
    return ::testing::AssertionSuccess();
}

TEST(Poly, KnownPolynomials) {
    const struct {
        std::vector<std::string> inputs;
        std::string digits;
        std::string poly;
    } cases[] = {
        {{"a", "b"}, "0111", "b+a+a&b"},
        {{"a", "b"}, "0001", "a&b"},
        {{"a", "b"}, "0110", "b+a"},
        {{"a", "b"}, "1001", "1+b+a"},
        {{"a", "b"}, "1101", "1+a+a&b"},
        {{"a"}, "01", "a"},
        {{"a"}, "10", "1+a"},
        {{"a", "b", "c"}, "00000000", "0"},
        {{"a", "b", "c"}, "11111111", "1"},
        {{}, "0", "0"},
        {{}, "1", "1"},
        {{"a", "b", "c"}, "01101001", "c+b+a"},
        // All eight monomials, in row order.
        {{"a", "b", "c"}, "10000000", "1+c+b+b&c+a+a&c+a&b+a&b&c"},
        // Constant entries take no bit and never appear in a monomial.
        {{"x", "0"}, "01", "x"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(polyText(makeVector(c.inputs, c.digits)), c.poly) << c.digits;
    }
}

TEST(Poly, EqualsRowByRowSolveOnEveryFunctionOfUpToFourInputs) {
    for (int n = 0; n <= 4; ++n) {
        const int rows = 1 << n;
        for (unsigned f = 0; f < (1u << rows); ++f) {
            std::vector<std::uint8_t> values(static_cast<std::size_t>(rows));
            for (int k = 0; k < rows; ++k) values[static_cast<std::size_t>(k)] = (f >> k) & 1;
            const auto v = makeVector(n, values);
            ASSERT_TRUE(sameAsRowByRow(v)) << "n=" << n << " f=" << f;
        }
    }
}

TEST(Poly, EqualsRowByRowSolveOnRandomFunctionsOfUpToTenInputs) {
    std::mt19937 rng(20240611);
    for (int n = 5; n <= 10; ++n) {
        for (int round = 0; round < 6; ++round) {
            // Sparse, dense and balanced vectors, so that long and short texts both occur.
            const unsigned density = round % 3 == 0 ? 10u : (round % 3 == 1 ? 90u : 50u);
            std::vector<std::uint8_t> values(static_cast<std::size_t>(1) << n);
            for (auto& x : values) x = rng() % 100 < density ? 1 : 0;
            const auto v = makeVector(n, values);
            ASSERT_TRUE(sameAsRowByRow(v)) << "n=" << n << " round=" << round;
        }
    }
}

TEST(Poly, EqualsRowByRowSolveAtElevenAndTwelveInputs) {
    std::mt19937 rng(20261216);
    for (int n = 11; n <= 12; ++n) {
        std::vector<std::uint8_t> values(static_cast<std::size_t>(1) << n);
        for (auto& x : values) x = rng() % 100 < 30 ? 1 : 0;
        const auto v = makeVector(n, values);
        ASSERT_TRUE(sameAsRowByRow(v)) << "n=" << n;
    }
}

// From 13 to 16 inputs the quadratic solve is too slow for a test, so the
// model goes the other way: a handful of chosen monomials, the vector they
// give computed row by row (a row is 1 when an odd number of them lie under
// it), and the polynomial must name exactly those monomials again.
TEST(Poly, RecoversSparsePolynomialsOfThirteenToSixteenInputs) {
    std::mt19937 rng(4242);
    for (int n = 13; n <= 16; ++n) {
        const std::size_t rows = std::size_t{1} << n;
        std::vector<std::size_t> monomials;
        for (int t = 0; t < 12; ++t) monomials.push_back(rng() % rows);
        monomials.push_back(rows - 1);  // the monomial of all inputs
        monomials.push_back(0);         // the constant 1
        std::sort(monomials.begin(), monomials.end());
        monomials.erase(std::unique(monomials.begin(), monomials.end()), monomials.end());

        std::vector<std::uint8_t> values(rows, 0);
        for (std::size_t k = 0; k < rows; ++k)
            for (std::size_t m : monomials)
                if ((m & ~k) == 0) values[k] ^= 1;
        std::string expected;
        for (std::size_t m : monomials) {
            std::string mono;
            for (int i = 0; i < n; ++i) {
                if (!((m >> (n - 1 - i)) & 1u)) continue;
                if (!mono.empty()) mono += '&';
                mono += static_cast<char>('a' + i);
            }
            expected += (expected.empty() ? "" : "+") + (m == 0 ? std::string("1") : mono);
        }
        EXPECT_EQ(polyText(makeVector(n, values)), expected) << "n=" << n;
    }
}

TEST(Poly, DisagreeingVectorKeepsTheCoefficientsOfTheRowsItHas) {
    // Three of four rows stored: the coefficients of rows 0..2 only depend on
    // rows 0..2, so they equal those of the full vector 0111 ("b+a+a&b").
    auto v = makeVector({"a", "b"}, "011");
    v.top = 3;
    EXPECT_EQ(polyText(v), "b+a");
    // Without every row it has no steps, and the text is the same.
    const PolyResult withSteps = zhegalkinPolynomial(v, true);
    EXPECT_EQ(withSteps.text, "b+a");
    EXPECT_FALSE(withSteps.steps.has_value());
    auto none = makeVector({"a", "b"}, "");
    EXPECT_EQ(polyText(none), "0");
}

}  // namespace
}  // namespace qv
