// Every minimal form against a reference that shares nothing with it
// (all_min_reference.h). Every function of up to four inputs, random ones of five and six
// with don't-care rows, both forms; the first form is the minimal form's, the
// count is exact and past 64 forms only 64 are listed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "analyses/all_min.h"
#include "analyses/min_forms.h"
#include "analyses/min_forms_reference.h"
#include "all_min_reference.h"
#include "support/values.h"

namespace qv {
namespace {

using all_min_reference::Reference;
using all_min_reference::reference;

constexpr MinFormKind kDnf = MinFormKind::Disjunctive;
constexpr MinFormKind kCnf = MinFormKind::Conjunctive;

void expectAllMinimal(MinFormKind form, const Tfuncvector& v, const std::string& label, bool checkFirst = true) {
    const Tfuncvector searched = form == kDnf ? v : min_forms_reference::complemented(v);
    const Reference expected = reference(searched);
    const MinFormParams params{true};
    const AllMinResult actual = form == kDnf ? allMinDnf(v, params) : allMinCnf(v, params);
    ASSERT_EQ(actual.status, MinFormStatus::Ok) << label;
    ASSERT_EQ(actual.count, expected.count) << label;
    ASSERT_EQ(actual.forms.size(), expected.forms.size()) << label;
    const std::vector<std::string> names(v.alphabet.names.begin() + 2, v.alphabet.names.end());
    for (std::size_t f = 0; f < actual.forms.size(); ++f) {
        std::vector<std::string> texts;
        for (const Cube& term : actual.forms[f].terms) texts.push_back(termText(term, names));
        // The reference writes a term of no literals as "1" too.
        EXPECT_EQ(texts, expected.forms[f]) << label << ", form " << f + 1;
        EXPECT_EQ(actual.forms[f].kind, form) << label;
        EXPECT_EQ(static_cast<int>(actual.forms[f].terms.size()), actual.terms) << label;
    }
    ASSERT_FALSE(actual.forms.empty()) << label;
    if (!checkFirst) return;
    const MinFormResult first = form == kDnf ? minDnf(v, params) : minCnf(v, params);
    EXPECT_EQ(actual.forms.front().text(), first.text()) << label;
}

std::string digitsOf(std::uint32_t bits, int rows) {
    std::string digits;
    for (int k = 0; k < rows; ++k) digits += ((bits >> k) & 1u) ? '1' : '0';
    return digits;
}

TEST(AllMinimalForms, EveryFunctionOfUpToFourInputs) {
    for (int n = 1; n <= 4; ++n) {
        const int rows = 1 << n;
        for (std::uint32_t bits = 0; bits < (std::uint32_t{1} << rows); ++bits) {
            const Tfuncvector v = testing::makeVector(testing::inputNames(n), digitsOf(bits, rows));
            // At four inputs the CNF of a function is the DNF of its complement,
            // which this loop meets too; the first form's match with mindnf is
            // checked on the smaller and the random functions.
            expectAllMinimal(kDnf, v, "dnf " + digitsOf(bits, rows), n <= 3);
            if (n <= 3) expectAllMinimal(kCnf, v, "cnf " + digitsOf(bits, rows));
        }
    }
}

TEST(AllMinimalForms, RandomFunctionsOfFiveAndSixInputsWithDontCares) {
    std::mt19937_64 rng(4343);
    for (const int n : {5, 6}) {
        for (const double dontCare : {0.0, 0.2}) {
            for (int round = 0; round < 25; ++round) {
                const Tfuncvector v = testing::randomVector(n, 0.45, rng, dontCare);
                const std::string label = std::to_string(n) + " inputs, round " + std::to_string(round);
                expectAllMinimal(kDnf, v, "dnf " + label);
                expectAllMinimal(kCnf, v, "cnf " + label);
            }
        }
    }
}

// A function true where one or two of five inputs are 1: a cyclic chart
// with 704 minimal forms; 64 are listed and all counted.
TEST(AllMinimalForms, PastSixtyFourFormsListsSixtyFourAndCountsAll) {
    std::string digits;
    for (unsigned k = 0; k < 32; ++k) digits += __builtin_popcount(k) == 1 || __builtin_popcount(k) == 2 ? '1' : '0';
    const Tfuncvector v = testing::makeVector(testing::inputNames(5), digits);
    ASSERT_GT(reference(v).count, static_cast<long long>(kMaxListedForms));
    expectAllMinimal(kDnf, v, "one or two of five");
}

// Without long tasks the minimal form's search has its budget of work, and a
// search past it refuses the list too, with what it had found and proved; the
// 5-input parity (16 primes, each alone on its rows) needs no search at all.
TEST(AllMinimalForms, ShortTasksRefuseWhatMinimalFormsRefuse) {
    const Tfuncvector parity = testing::makeVector(testing::inputNames(5), "01101001100101101001011001101001");
    const AllMinResult answered = allMinDnf(parity, MinFormParams{false});
    EXPECT_EQ(answered.status, MinFormStatus::Ok);
    EXPECT_EQ(answered.count, 1);
    EXPECT_EQ(answered.terms, 16);

    std::string digits;  // one or two of five inputs: a cyclic chart, 5 terms
    for (unsigned k = 0; k < 32; ++k) digits += __builtin_popcount(k) == 1 || __builtin_popcount(k) == 2 ? '1' : '0';
    const Tfuncvector cyclic = testing::makeVector(testing::inputNames(5), digits);
    MinFormParams tight{false};
    tight.shortTaskWork = 1;
    const MinFormResult form = minDnf(cyclic, tight);
    ASSERT_EQ(form.status, MinFormStatus::LongTaskRefused);
    const AllMinResult refused = allMinDnf(cyclic, tight);
    EXPECT_EQ(refused.status, MinFormStatus::LongTaskRefused);
    EXPECT_EQ(refused.count, 0);
    EXPECT_TRUE(refused.forms.empty());
    EXPECT_EQ(refused.stoppedBest, form.stoppedBest);
    EXPECT_EQ(refused.stoppedBound, form.stoppedBound);
    EXPECT_EQ(allMinDnf(cyclic, MinFormParams{true}).status, MinFormStatus::Ok);
}

}  // namespace
}  // namespace qv
