// Tests of the class witnesses and the Zhegalkin triangle. Each witness is
// checked against the function's own rows, the existence of a witness against
// the class definitions (class_reference.h), and the monomials and
// coefficients against a row-by-row solve of the polynomial.
#include "analyses/witnesses.h"

#include <gtest/gtest.h>

#include <bit>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "analyses/poly.h"
#include "class_reference.h"

namespace qv {
namespace {

using testing::Values;

// Builds truth tables of 2^n values, passes them through the analysis functions and compares what
// comes back with properties recomputed from the table itself. checkWitnesses and checkSteps do
// this for any one function; the tests feed them every function of up to three inputs and then
// seeded samples of larger ones. Fixed tables pin down which witness comes first, which vectors
// are refused and how a row splits into arguments. Throughout, a row number is read with the first
// input as its highest bit, so row 4 of three inputs is (1,0,0).
std::string digits(const Values& f) {
    std::string s;
    for (auto d : f) s += d ? '1' : '0';
    return s;
}

// The first monomial of two or more inputs in the text `poly` writes.
std::string firstLongMonomial(const Tfuncvector& v) {
    // The polynomial text is a sum, so cutting it at '+' gives the monomials in written order:
    // a+b+a&b yields a, b, a&b, and the last is the first to hold '&'. A linear function has no
    // such term and gives an empty string.
    std::stringstream terms(polyText(v));
    std::string term;
    while (std::getline(terms, term, '+')) {
        if (term.find('&') != std::string::npos) return term;
    }
    return {};
}

// Turns a mask into the product it stands for, input j being bit n-1-j. With n = 3, mask 5 (101)
// gives a&c; mask 0 gives an empty string.
std::string monomialText(std::uint32_t monomial, int n) {
    std::string s;
    for (int j = 0; j < n; ++j) {
        if (!((monomial >> (n - 1 - j)) & 1u)) continue;
        if (!s.empty()) s += '&';
        s += static_cast<char>('a' + j);
    }
    return s;
}

void checkWitnesses(int n, const Values& f) {
    const std::string what = std::to_string(n) + ":" + digits(f);
    const Tfuncvector v = testing::vectorOf(n, f);
    const auto got = classWitnesses(v);
    ASSERT_TRUE(got.has_value()) << what;
    const auto w = *got;
    const auto member = testing::membership(f);
    // The row with all inputs 1, so XOR with it complements a row. Without inputs it is 0, and row
    // 0 is then its own complement.
    const std::uint32_t top = static_cast<std::uint32_t>(f.size() - 1);
    EXPECT_EQ(w.inputCount, n) << what;

    // The comparison works both ways: a missing witness fails, and so does one given for a class
    // the function belongs to. The same holds for the four classes below.
    ASSERT_EQ(w.notT0.has_value(), !member.t0) << what;
    if (w.notT0) {
        EXPECT_EQ(*w.notT0, 0u) << what;
        EXPECT_EQ(f[*w.notT0], 1) << what;
    }
    ASSERT_EQ(w.notT1.has_value(), !member.t1) << what;
    if (w.notT1) {
        EXPECT_EQ(*w.notT1, top) << what;
        EXPECT_EQ(f[*w.notT1], 0) << what;
    }
    ASSERT_EQ(w.notS.has_value(), !member.s) << what;
    if (w.notS) {
        const auto s = *w.notS;
        EXPECT_EQ(s.row ^ s.complement, top) << what;
        EXPECT_EQ(f[s.row], s.value) << what;
        EXPECT_EQ(f[s.complement], s.value) << what;
        // No smaller row may agree with its complement, which makes s.row the first such row and
        // not just a valid one.
        for (std::uint32_t r = 0; r < s.row; ++r) EXPECT_NE(f[r], f[top ^ r]) << what << " earlier row " << r;
    }
    ASSERT_EQ(w.notM.has_value(), !member.m) << what;
    if (w.notM) {
        const auto m = *w.notM;
        EXPECT_TRUE(testing::under(m.lower, m.upper)) << what;
        // The two rows are neighbours that differ in one input, such as 4 (100) and 6 (110), and
        // the value falls from 1 to 0 between them.
        EXPECT_EQ(std::popcount(m.lower ^ m.upper), 1) << what;
        EXPECT_LE(m.upper, top) << what;
        EXPECT_EQ(f[m.lower], 1) << what;
        EXPECT_EQ(f[m.upper], 0) << what;
    }
    ASSERT_EQ(w.notL.has_value(), !member.l) << what;
    if (w.notL) {
        EXPECT_LE(*w.notL, top) << what;
        EXPECT_GE(std::popcount(*w.notL), 2) << what;
        EXPECT_EQ(testing::solvedCoefficients(f)[*w.notL], 1) << what;
        // Any monomial of two or more inputs with coefficient 1 would disprove linearity; this
        // ties the witness to the one polyText writes first.
        EXPECT_EQ(monomialText(*w.notL, n), firstLongMonomial(v)) << what;
    }
}

void checkSteps(int n, const Values& f) {
    const std::string what = std::to_string(n) + ":" + digits(f);
    const auto got = zhegalkinSteps(testing::vectorOf(n, f));
    ASSERT_TRUE(got.has_value()) << what;
    EXPECT_EQ(got->inputCount, n);
    EXPECT_EQ(got->coefficients, testing::solvedCoefficients(f)) << what;
    if (n > kMaxTriangleInputs) {
        EXPECT_TRUE(got->triangle.empty()) << what;
        return;
    }
    const auto& tri = got->triangle;
    ASSERT_EQ(tri.size(), f.size()) << what;
    EXPECT_EQ(tri[0], f) << what;
    // Each row is one shorter than the row above and holds the XOR of its neighbouring pairs. The
    // size assertion comes first because it keeps index i + 1 inside the row above.
    for (std::size_t t = 1; t < tri.size(); ++t) {
        ASSERT_EQ(tri[t].size(), f.size() - t) << what;
        for (std::size_t i = 0; i < tri[t].size(); ++i) {
            EXPECT_EQ(tri[t][i], tri[t - 1][i] ^ tri[t - 1][i + 1]) << what << " row " << t;
        }
    }
}

TEST(ClassWitnesses, EveryFunctionOfUpToThreeInputs) {
    int withEveryWitness = 0;
    for (int n = 0; n <= 3; ++n) {
        // There are 2^(2^n) functions of n inputs: 2, 4, 16 and 256 here. Each bit pattern stands
        // for one whole table.
        for (unsigned bits = 0; bits < (1u << (1u << n)); ++bits) {
            const Values f = testing::valuesOf(n, bits);
            checkWitnesses(n, f);
            checkSteps(n, f);
            // A failed ASSERT leaves only the helper it stands in, so the test has to stop itself
            // here, before w is dereferenced below.
            if (::testing::Test::HasFatalFailure()) return;
            const auto w = classWitnesses(testing::vectorOf(n, f));
            withEveryWitness += w->notT0 && w->notT1 && w->notL && w->notS && w->notM;
        }
    }
    // The Sheffer functions, outside all five classes: 2 of them (nand, nor)
    // on two inputs and 56 on three.
    EXPECT_EQ(withEveryWitness, 2 + 56);
}

TEST(ClassWitnesses, RandomFunctionsOfFourToSixInputs) {
    std::mt19937_64 rng(17);
    for (int n = 4; n <= 6; ++n) {
        for (int round = 0; round < 400; ++round) {
            Values f(std::size_t{1} << n);
            const unsigned kind = round % 4;
            for (std::size_t k = 0; k < f.size(); ++k) {
                // Plain random functions, and monotone, self-dual and linear
                // ones, whose witnesses are missing for one class.
                f[k] = static_cast<std::uint8_t>(rng() & 1u);
                // Setting the last input raises the bit count and the threshold alike, so that
                // input has no effect and the function stays monotone. For n = 4, rows 0110 (2 >=
                // 2) and 0111 (3 >= 3) both give 1.
                if (kind == 1) f[k] = static_cast<std::uint8_t>(std::popcount(k) >= n / 2 + static_cast<int>(k & 1u));
                // The parity of three fixed inputs is a sum without products, hence linear. Bit 3
                // exists because n is at least 4.
                if (kind == 3) f[k] = static_cast<std::uint8_t>(std::popcount(k & 0b1011u) & 1);
            }
            if (kind == 2) {
                // Row size-1-k is the complement of row k, for example 12 and 3 when n = 4. Giving
                // it the opposite value makes the function self-dual; the lower half must be
                // filled first.
                for (std::size_t k = 0; k < f.size() / 2; ++k) f[f.size() - 1 - k] = f[k] ^ 1u;
            }
            checkWitnesses(n, f);
            checkSteps(n, f);
            if (::testing::Test::HasFatalFailure()) return;
        }
    }
}

TEST(ClassWitnesses, NamedFunctionsGiveTheFirstWitnessOfEachKind) {
    // An empty optional means that the function is in the class and no witness may be reported.
    const struct {
        int n;
        std::string values;
        std::optional<std::uint32_t> t0, t1, l;
        std::optional<std::uint32_t> sRow, mLower, mUpper;
    } cases[] = {
        // nand over (a,b): f(0,0)=1; f(1,1)=0; 1+a&b; f(0,1)=f(1,0)=1; f(0,1)=1 > f(1,1)=0
        {2, "1110", 0u, 3u, 3u, 1u, 1u, 3u},
        // not a over (a): only T0, T1, M fail
        {1, "10", 0u, 1u, {}, {}, 0u, 1u},
        // majority of three, b&c+a&c+a&b: only L fails
        {3, "00010111", {}, {}, 3u, {}, {}, {}},
        // c|a&!b = c+a+a&c+a&b+a&b&c: f(0,1,1)=f(1,0,0)=1; f(1,0,0)=1 > f(1,1,0)=0
        {3, "01011101", {}, {}, 5u, 3u, 4u, 6u},
        // the constant 1 without inputs: its one row is its own complement
        {0, "1", 0u, {}, {}, 0u, {}, {}},
        // a+b+c+d: f(1,1,1,1)=0; f(0,0,0,0)=f(1,1,1,1)=0; f(0,0,0,1)=1 > f(1,0,0,1)=0
        {4, "0110100110010110", {}, 15u, {}, 0u, 1u, 9u},
    };
    for (const auto& c : cases) {
        Values f;
        for (char d : c.values) f.push_back(d == '1');
        const auto w = classWitnesses(testing::vectorOf(c.n, f));
        ASSERT_TRUE(w.has_value()) << c.values;
        EXPECT_EQ(w->notT0, c.t0) << c.values;
        EXPECT_EQ(w->notT1, c.t1) << c.values;
        EXPECT_EQ(w->notL, c.l) << c.values;
        EXPECT_EQ(w->notS ? std::optional<std::uint32_t>(w->notS->row) : std::nullopt, c.sRow) << c.values;
        EXPECT_EQ(w->notM ? std::optional<std::uint32_t>(w->notM->lower) : std::nullopt, c.mLower) << c.values;
        // checkWitnesses accepts any falling pair of neighbours, so the choice among them is fixed
        // here. In the four-input sum, row 1 falls to 3, 5 and 9 alike, and 9, which flips the
        // first input, is expected.
        EXPECT_EQ(w->notM ? std::optional<std::uint32_t>(w->notM->upper) : std::nullopt, c.mUpper) << c.values;
    }
}

TEST(ClassWitnesses, OnlyFullyDefinedVectorsAreRead) {
    // Each vector breaks one condition of being fully defined: too few stored values, a top below
    // the last row, an entry that is neither 0 nor 1, or no values at all.
    Tfuncvector shortStore = testing::vectorOf(2, {0, 1, 1, 0});
    shortStore.values.resize(3);
    Tfuncvector shortTop = testing::vectorOf(2, {0, 1, 1, 0});
    shortTop.top = 2;
    Tfuncvector dontCare = testing::vectorOf(2, {0, 1, 2, 0});
    Tfuncvector noValues = testing::vectorOf(1, {0, 1});
    noValues.values.clear();
    noValues.top = -1;
    for (const Tfuncvector* v : {&shortStore, &shortTop, &dontCare, &noValues}) {
        EXPECT_FALSE(classWitnesses(*v).has_value());
        EXPECT_FALSE(zhegalkinSteps(*v).has_value());
    }

    // A constant entry in the alphabet takes no row bit: x>0 is a vector of x alone.
    Tfuncvector notX = testing::vectorOf(1, {1, 0});
    notX.alphabet = Talphabet{};
    notX.alphabet.append("x");
    notX.alphabet.append("0");
    const auto w = classWitnesses(notX);
    ASSERT_TRUE(w.has_value());
    EXPECT_EQ(w->inputCount, 1);
    // With one real input the last row is 1; counting the constant as an input would make it 3.
    EXPECT_EQ(w->notT1, std::optional<std::uint32_t>(1u));
    EXPECT_FALSE(w->notS.has_value());
}

TEST(ZhegalkinSteps, TriangleUpToFiveInputsCoefficientsBeyond) {
    // The worked example of the triangle method: 0111 (a|b) = a+b+a&b.
    const auto small = zhegalkinSteps(testing::vectorOf(2, {0, 1, 1, 1}));
    ASSERT_TRUE(small.has_value());
    // The coefficients are the left edge of the triangle: the rows start with 0, 1, 1, 1, which
    // gives b, a and a&b.
    const std::vector<std::vector<std::uint8_t>> triangle = {{0, 1, 1, 1}, {1, 0, 0}, {1, 0}, {1}};
    EXPECT_EQ(small->triangle, triangle);
    EXPECT_EQ(small->coefficients, (std::vector<std::uint8_t>{0, 1, 1, 1}));

    std::mt19937_64 rng(5);
    for (int n = 5; n <= 8; ++n) {
        Values f(std::size_t{1} << n);
        for (auto& d : f) d = static_cast<std::uint8_t>(rng() & 1u);
        checkSteps(n, f);
    }
}

TEST(RowArguments, DigitsInAlphabetOrder) {
    // Rows are padded with leading zeros to n digits, so 5 over four inputs is 0,1,0,1. A count of
    // zero or below gives no arguments, whatever the row.
    const struct {
        std::uint32_t row;
        int n;
        std::vector<std::uint8_t> args;
    } cases[] = {
        {0b01, 2, {0, 1}},  {0b10, 2, {1, 0}},      {0b110, 3, {1, 1, 0}},
        {0, 0, {}},         {5, 4, {0, 1, 0, 1}},    {1, -1, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(rowArguments(c.row, c.n), c.args) << c.row << "/" << c.n;
}

}  // namespace
}  // namespace qv
