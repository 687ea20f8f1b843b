// Minimal DNFs of symmetric functions (the value depends only on how many
// inputs are 1). Their charts hold many covers of the smallest size, so the
// choice among them rests on the tie-break: the exchanges that move the
// search's witness towards high primes, the checks settled by the bounds of
// the decisions so far, and the greedy covers that lean on the witness. Each
// answer is compared with the plain cover search of the reference, which
// picks the largest smallest cover by itself.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "analyses/mindnf.h"
#include "analyses/mindnf_primes.h"
#include "analyses/mindnf_reference.h"
#include "support/values.h"

namespace qv {
namespace {

// The symmetric function of n inputs that is 1 where bit w of `byWeight` is
// set, w being the number of inputs at 1.
Tfuncvector symmetric(int n, unsigned byWeight) {
    std::vector<std::string> names;
    for (int i = 0; i < n; ++i) names.push_back(std::string(1, static_cast<char>('a' + i)));
    std::string digits;
    for (unsigned row = 0; row < (1u << n); ++row) digits += ((byWeight >> std::popcount(row)) & 1u) ? '1' : '0';
    return testing::makeVector(names, digits);
}

// The reference's answer: the largest cover of the smallest size, written as
// the minimal form writes it; empty when the chart is past the plain search.
std::string referenceText(const Tfuncvector& v, int n) {
    std::vector<std::uint64_t> minterms;
    for (std::size_t k = 0; k < v.values.size(); ++k) {
        if (v.values[k]) minterms.push_back(k);
    }
    if (minterms.empty() || minterms.size() > 256) return {};
    const auto primes = mindnf_detail::primeImplicants(minterms, n);
    if (primes.size() > 46) return {};
    std::vector<mindnf_reference::Rows256> columns;
    for (const auto& m : primes) {
        mindnf_reference::Rows256 c{0, 0, 0, 0};
        for (std::size_t t = 0; t < minterms.size(); ++t) {
            if (m.covers(minterms[t])) c[t / 64] |= std::uint64_t{1} << (t % 64);
        }
        columns.push_back(c);
    }
    const int rows = static_cast<int>(minterms.size());
    const int k = mindnf_reference::smallCoverMinimum(rows, columns);
    std::vector<std::string> names(v.alphabet.names.begin() + 2, v.alphabet.names.end());
    std::string text;
    for (int j : mindnf_reference::smallCoverLargest(rows, columns, k)) {
        if (!text.empty()) text += '|';
        text += mindnf_detail::implicantText(primes[static_cast<std::size_t>(j)], names);
    }
    return text;
}

TEST(MinDnfSymmetric, EverySymmetricFunctionOfFiveAndSixInputsMatchesThePlainSearch) {
    int checked = 0;
    int manyPrimes = 0;  // charts where the tie-break has much to choose from
    for (const int n : {5, 6}) {
        for (unsigned byWeight = 1; byWeight < (1u << (n + 1)); ++byWeight) {
            const auto v = symmetric(n, byWeight);
            const std::string expected = referenceText(v, n);
            if (expected.empty()) continue;
            const auto result = minDnf(v, MinFormParams{true, kNoLongTaskControl});
            ASSERT_EQ(result.status, MinFormStatus::Ok) << n << " inputs, weights " << byWeight;
            EXPECT_EQ(result.text, expected) << n << " inputs, weights " << byWeight;
            ++checked;
            std::vector<std::uint64_t> minterms;
            for (std::size_t k = 0; k < v.values.size(); ++k) {
                if (v.values[k]) minterms.push_back(k);
            }
            manyPrimes += mindnf_detail::primeImplicants(minterms, n).size() >= 30;
        }
    }
    // Every function of five inputs and most of six are within the plain search.
    EXPECT_GT(checked, 150);
    EXPECT_GT(manyPrimes, 30);
}

}  // namespace
}  // namespace qv
