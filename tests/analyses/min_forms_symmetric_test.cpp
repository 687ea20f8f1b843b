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

#include "analyses/min_forms.h"
#include "analyses/min_forms_reference.h"
#include "support/form_check.h"
#include "support/values.h"

namespace qv {
namespace {

// The symmetric function of n inputs that is 1 where bit w of `byWeight` is
// set, w being the number of inputs at 1.
Tfuncvector symmetric(int n, unsigned byWeight) {
    std::string digits;
    for (unsigned row = 0; row < (1u << n); ++row) digits += ((byWeight >> std::popcount(row)) & 1u) ? '1' : '0';
    return testing::makeVector(testing::inputNames(n), digits);
}

TEST(MinFormsSymmetric, EverySymmetricFunctionOfFiveAndSixInputsMatchesThePlainSearch) {
    int checked = 0;
    int manyPrimes = 0;  // charts where the tie-break has much to choose from
    for (const int n : {5, 6}) {
        for (unsigned byWeight = 1; byWeight < (1u << (n + 1)); ++byWeight) {
            const auto v = symmetric(n, byWeight);
            const std::string expected = min_forms_reference::plainSearchText(v, n, 46);
            if (expected.empty()) continue;
            const auto result = minDnf(v, MinFormParams{true, kNoLongTaskControl});
            ASSERT_EQ(result.status, MinFormStatus::Ok) << n << " inputs, weights " << byWeight;
            EXPECT_EQ(result.text(), expected) << n << " inputs, weights " << byWeight;
            ++checked;
            manyPrimes += testing::primeTexts(v).size() >= 30;
        }
    }
    // Every function of five inputs and most of six are within the plain search.
    EXPECT_GT(checked, 150);
    EXPECT_GT(manyPrimes, 30);
}

}  // namespace
}  // namespace qv
