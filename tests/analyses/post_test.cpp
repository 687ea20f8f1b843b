#include "analyses/post.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "analyses/poly.h"
#include "output/post_text.h"

namespace qv {
namespace {

Tfuncvector postVector(int n, unsigned bits) {
    Tfuncvector v;
    for (int i = 0; i < n; ++i) v.alphabet.append(std::string(1, static_cast<char>('a' + i)));
    const int rows = 1 << n;
    v.values.assign(static_cast<std::size_t>(rows), 0);
    for (int k = 0; k < rows; ++k) v.values[static_cast<std::size_t>(k)] = (bits >> k) & 1;
    v.top = rows - 1;
    return v;
}

Tfuncvector postVector(int n, const std::string& digits) {
    unsigned bits = 0;
    for (std::size_t k = 0; k < digits.size(); ++k) {
        if (digits[k] == '1') bits |= 1u << k;
    }
    return postVector(n, bits);
}

// The classes by their definitions: the complement of each row of the first
// half, every pair of rows i < j with i under j, and "no & in the polynomial".
PostFlags pairwisePost(const Tfuncvector& v) {
    const int top = v.top;
    const int n = v.alphabet.top() - 1;
    PostFlags f;
    f.t0 = v.values[0] == 0;
    f.t1 = v.values[static_cast<std::size_t>(top)] == 1;
    f.l = polyText(v).find('&') == std::string::npos;
    f.s = true;
    for (int i = 0; i <= top / 2; ++i) {
        if (v.values[static_cast<std::size_t>(top - i)] == v.values[static_cast<std::size_t>(i)]) {
            f.s = false;
            break;
        }
    }
    f.m = true;
    for (int i = 0; i < top && f.m; ++i) {
        for (int j = i + 1; j <= top; ++j) {
            bool under = true;
            for (int b = 0; b < n; ++b) {
                if (((i >> b) & 1) && !((j >> b) & 1)) under = false;
            }
            if (under && v.values[static_cast<std::size_t>(i)] > v.values[static_cast<std::size_t>(j)]) {
                f.m = false;
                break;
            }
        }
    }
    return f;
}

std::string show(const PostFlags& f) {
    return std::string("T0=") + (f.t0 ? "1" : "0") + " T1=" + (f.t1 ? "1" : "0") + " L=" + (f.l ? "1" : "0") +
           " S=" + (f.s ? "1" : "0") + " M=" + (f.m ? "1" : "0");
}

TEST(PostClasses, EqualsDefinitionsOnEveryFunctionOfUpToFourInputsWithKnownCounts) {
    // Functions of exactly n inputs in each class: T0 and T1 half of them,
    // L 2^(n+1), S 2^(2^(n-1)), M the Dedekind numbers 2, 3, 6, 20, 168.
    struct Counts { int t0, t1, l, s, m; };
    const std::array<Counts, 5> expected = {{
        {1, 1, 2, 0, 2}, {2, 2, 4, 2, 3}, {8, 8, 8, 4, 6}, {128, 128, 16, 16, 20},
        {32768, 32768, 32, 256, 168},
    }};
    for (int n = 0; n <= 4; ++n) {
        Counts got{0, 0, 0, 0, 0};
        for (unsigned bits = 0; bits < (1u << (1 << n)); ++bits) {
            const auto v = postVector(n, bits);
            const PostFlags f = postClasses(v);
            const PostFlags ref = pairwisePost(v);
            ASSERT_EQ(f, ref) << "n=" << n << " bits=" << bits << " got " << show(f) << " want " << show(ref);
            got.t0 += f.t0;
            got.t1 += f.t1;
            got.l += f.l;
            got.s += f.s;
            got.m += f.m;
        }
        const auto& want = expected[static_cast<std::size_t>(n)];
        EXPECT_EQ(got.t0, want.t0) << n;
        EXPECT_EQ(got.t1, want.t1) << n;
        EXPECT_EQ(got.l, want.l) << n;
        EXPECT_EQ(got.s, want.s) << n;
        EXPECT_EQ(got.m, want.m) << n;
    }
}

TEST(PostClasses, NamedFunctions) {
    const struct {
        int n;
        std::string digits;
        PostFlags flags;  // T0, T1, L, S, M
    } cases[] = {
        {0, "0", {true, false, true, false, true}},
        {0, "1", {false, true, true, false, true}},
        {1, "01", {true, true, true, true, true}},
        {1, "10", {false, false, true, true, false}},
        {2, "0000", {true, false, true, false, true}},
        {2, "1111", {false, true, true, false, true}},
        {3, "00010111", {true, true, false, true, true}},   // majority
        {2, "1110", {false, false, false, false, false}},   // not-and
        {4, "0110100110010110", {true, false, true, false, false}},  // parity of four
    };
    for (const auto& c : cases) {
        EXPECT_EQ(postClasses(postVector(c.n, c.digits)), c.flags) << c.digits;
    }
}

Tfuncvector vectorByRow(int n, const std::function<bool(unsigned)>& value) {
    Tfuncvector v;
    for (int i = 0; i < n; ++i) v.alphabet.append(std::string(1, static_cast<char>('a' + i)));
    v.top = (1 << n) - 1;
    v.values.resize(std::size_t{1} << n);
    for (unsigned k = 0; k <= static_cast<unsigned>(v.top); ++k) v.values[k] = value(k) ? 1 : 0;
    return v;
}

TEST(PostClasses, EqualsDefinitionsAtElevenAndTwelveInputs) {
    std::mt19937 rng(1216);
    for (int n = 11; n <= 12; ++n) {
        const std::function<bool(unsigned)> shapes[] = {
            [&](unsigned) { return rng() % 2 == 1; },
            [&](unsigned k) { return std::popcount(k) * 2 >= n; },              // threshold: monotone
            [&](unsigned k) { return std::popcount(k & 0x2Au) % 2 == 1; },      // parity of three inputs
            [&](unsigned k) { return std::popcount(k) * 2 > n || k == 1u; },  // row 1 above row 3 breaks M
        };
        for (const auto& shape : shapes) {
            const Tfuncvector v = vectorByRow(n, shape);
            EXPECT_EQ(show(postClasses(v)), show(pairwisePost(v))) << "n=" << n;
        }
    }
}

// From 13 to 16 inputs the pairwise model is too slow for a test; these
// functions have memberships known from their definitions. The broken
// majority of 15 keeps T0, T1 and S (a weight-9 row and its complement are
// swapped) but a weight-8 row under the cleared weight-9 row now lies above it.
TEST(PostClasses, KnownFunctionsOfThirteenToSixteenInputs) {
    const unsigned w9 = 0x01FFu, w6 = 0x7FFFu ^ w9;
    const struct {
        const char* name;
        int n;
        std::function<bool(unsigned)> value;
        PostFlags flags;  // T0, T1, L, S, M
    } cases[] = {
        {"majority of 15", 15, [](unsigned k) { return std::popcount(k) >= 8; }, {true, true, false, true, true}},
        {"or of 16", 16, [](unsigned k) { return k != 0; }, {true, true, false, false, true}},
        {"parity of 16", 16, [](unsigned k) { return std::popcount(k) % 2 == 1; }, {true, false, true, false, false}},
        {"parity of 13", 13, [](unsigned k) { return std::popcount(k) % 2 == 1; }, {true, true, true, true, false}},
        {"not-parity of 14", 14, [](unsigned k) { return std::popcount(k) % 2 == 0; },
         {false, true, true, false, false}},
        {"broken majority of 15", 15,
         [=](unsigned k) { return k == w6 || (k != w9 && std::popcount(k) >= 8); }, {true, true, false, true, false}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(show(postClasses(vectorByRow(c.n, c.value))), show(c.flags)) << c.name;
    }
}

TEST(PostClasses, ConstantEntriesAndDisagreeingVectors) {
    // x>0 scanned from its text: input x and an entry "0"; values of x alone.
    Tfuncvector notX = postVector(1, "10");
    notX.alphabet = Talphabet{};
    notX.alphabet.append("x");
    notX.alphabet.append("0");
    EXPECT_EQ(postClasses(notX), (PostFlags{false, false, true, true, false}));

    // Short or empty value stores are read only as far as they go.
    Tfuncvector cut = postVector(3, "00010111");
    cut.values.resize(3);
    // Rows 0..2 are 0, 0, 0: their coefficients are 0, so nothing non-linear is seen.
    EXPECT_EQ(postClasses(cut), (PostFlags{true, false, true, false, true}));
    Tfuncvector empty = postVector(2, "0110");
    empty.values.clear();
    empty.top = -5;
    EXPECT_EQ(postClasses(empty), (PostFlags{true, false, true, false, true}));
}

// Windows-1251 of UTF-8 text: ASCII as is, Cyrillic letters by their offset.
std::string toCp1251(const std::string& utf8) {
    std::string out;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            out += static_cast<char>(c);
            continue;
        }
        const unsigned cp = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(utf8[++i]) & 0x3Fu);
        if (cp >= 0x410 && cp <= 0x44F) out += static_cast<char>(0xC0 + (cp - 0x410));
        else if (cp == 0x401) out += static_cast<char>(0xA8);
        else if (cp == 0x451) out += static_cast<char>(0xB8);
        else ADD_FAILURE() << "no Windows-1251 byte for U+" << std::hex << cp;
    }
    return out;
}

TEST(PostLine, VerdictLinesOfTheTwoInputFunctions) {
    const struct {
        std::string digits;
        std::string line;
    } cases[] = {
        {"1110", "Принадлежность v: не T0, не T1, не L, не S, не M. Функционально полный класс."},
        {"0010", "Принадлежность v: T0, не T1, не L, не S, не M. Функционально полный в слабом смысле класс."},
        {"0001", "Принадлежность v: T0, T1, не L, не S, M"},
        {"0110", "Принадлежность v: T0, не T1, L, не S, не M"},
        {"1001", "Принадлежность v: не T0, T1, L, не S, не M"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(postLine("v", postClasses(postVector(2, c.digits))), toCp1251(c.line)) << c.digits;
    }
}

TEST(PostLine, ConclusionFollowsOnlyFromLSM) {
    // T0 and T1 decide only between the two conclusions; any of L, S, M drops both.
    EXPECT_EQ(postLine("f(a,b)", {true, true, false, false, false}),
              toCp1251("Принадлежность f(a,b): T0, T1, не L, не S, не M. Функционально полный в слабом смысле класс."));
    EXPECT_EQ(postLine("", {false, false, false, true, false}),
              toCp1251("Принадлежность : не T0, не T1, не L, S, не M"));
    EXPECT_EQ(postLine("vec(01,(x))", {true, true, true, true, true}),
              toCp1251("Принадлежность vec(01,(x)): T0, T1, L, S, M"));
}

}  // namespace
}  // namespace qv
