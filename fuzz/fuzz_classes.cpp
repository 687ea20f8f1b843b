// libFuzzer target: the Zhegalkin polynomial and Post's classes of a function
// against the plain definitions of the tests (tests/analyses/class_reference.h):
// the coefficients solved row by row from the values, each class checked pair
// by pair. Any difference aborts.
//
// Input: byte 0 gives the number of inputs (0..8), the following bytes the
// values, one bit per row from row 0 (missing rows are 0).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "analyses/class_reference.h"
#include "analyses/poly.h"
#include "analyses/post.h"
#include "workspace/types.h"

namespace {

constexpr int kMaxInputs = 8;

[[noreturn]] void fail(const char* what, const qv::testing::Values& f, const std::string& detail) {
    std::string digits;
    for (std::uint8_t d : f) digits += static_cast<char>('0' + d);
    std::fprintf(stderr, "fuzz_classes: %s of %s: %s\n", what, digits.c_str(), detail.c_str());
    std::fflush(stderr);
    std::abort();
}

// The polynomial written from the solved coefficients: monomials by ascending
// row, "1" for row 0, inputs of a monomial in alphabet order joined by "&",
// monomials joined by "+", "0" for none.
std::string polynomialText(int n, const qv::testing::Values& coef) {
    std::string text;
    for (std::size_t k = 0; k < coef.size(); ++k) {
        if (!coef[k]) continue;
        std::string mono;
        for (int j = 0; j < n; ++j) {
            if ((k >> (n - 1 - j)) & 1u) mono += (mono.empty() ? "" : "&") + std::string(1, static_cast<char>('a' + j));
        }
        text += (k == 0 ? std::string("1") : mono) + "+";
    }
    if (text.empty()) return "0";
    text.pop_back();
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const int n = data[0] % (kMaxInputs + 1);
    qv::testing::Values f(std::size_t{1} << n, 0);
    for (std::size_t row = 0; row < f.size() && 1 + row / 8 < size; ++row)
        f[row] = static_cast<std::uint8_t>((data[1 + row / 8] >> (row % 8)) & 1u);
    const qv::Tfuncvector v = qv::testing::vectorOf(n, f);

    const std::string expected = polynomialText(n, qv::testing::solvedCoefficients(f));
    const std::string actual = qv::polyText(v);
    if (actual != expected) fail("polynomial", f, "reference \"" + expected + "\", analysis \"" + actual + "\"");

    const auto c = qv::testing::membership(f);
    const qv::PostFlags flags = qv::postClasses(v);
    const qv::PostFlags want{c.t0, c.t1, c.l, c.s, c.m};
    if (!(flags == want)) {
        const auto bits = [](const qv::PostFlags& p) {
            return std::string{char('0' + p.t0), char('0' + p.t1), char('0' + p.l), char('0' + p.s), char('0' + p.m)};
        };
        fail("Post classes (T0 T1 L S M)", f, "reference " + bits(want) + ", analysis " + bits(flags));
    }
    return 0;
}
