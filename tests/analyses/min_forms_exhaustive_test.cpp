// Minimal forms against the exhaustive definition (min_forms_reference), as
// one table over the forms (DNF and CNF) and the don't-care rows: every
// function of up to three inputs, without and with don't-care rows, and
// random functions of four to six inputs at several don't-care rates, with
// long tasks allowed and, past the limit, refused; beside each the prime
// list in the gluing's order. Then the limit's edges: twelve primes are
// searched without the option, sixteen are not, don't-care primes included.
#include <gtest/gtest.h>

#include <bit>
#include <cstddef>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "analyses/min_forms.h"
#include "analyses/min_forms_reference.h"
#include "commands/min_form_error.h"
#include "support/form_check.h"
#include "support/values.h"

namespace qv {
namespace {

using testing::inputNames;
using testing::makeVector;

constexpr MinFormKind kDnf = MinFormKind::Disjunctive;
constexpr MinFormKind kCnf = MinFormKind::Conjunctive;

const char* formName(MinFormKind form) { return form == kDnf ? "Dnf" : "Cnf"; }

MinFormResult minimalForm(MinFormKind form, const Tfuncvector& v, bool allowLongTasks) {
    const MinFormParams params{allowLongTasks};
    return form == kDnf ? minDnf(v, params) : minCnf(v, params);
}

// The vector whose true rows the form's search covers: the complement for the CNF.
Tfuncvector searched(MinFormKind form, const Tfuncvector& v) {
    return form == kDnf ? v : min_forms_reference::complemented(v);
}

void expectSameAsExhaustive(MinFormKind form, const Tfuncvector& v, bool allowLongTasks, const std::string& label) {
    const auto expected = form == kDnf ? min_forms_reference::exhaustiveMinDnf(v, allowLongTasks)
                                       : min_forms_reference::exhaustiveMinCnf(v, allowLongTasks);
    ASSERT_EQ(testing::primeTexts(searched(form, v)), expected.primeTexts) << label;
    const MinFormResult actual = minimalForm(form, v, allowLongTasks);
    if (expected.refused) {
        EXPECT_EQ(actual.status, MinFormStatus::LongTaskRefused) << label;
        EXPECT_EQ(actual.text(), "") << label;
        EXPECT_TRUE(actual.terms.empty()) << label;
        return;
    }
    EXPECT_EQ(actual.status, MinFormStatus::Ok) << label;
    EXPECT_EQ(actual.text(), expected.text) << label;
    EXPECT_TRUE(testing::agreesOnSpecifiedRows(actual, v)) << label << ": " << actual.text();
}

// ---------------------------------------------------------------------------
// Every function of up to three inputs, its rows 0 or 1, or 0, 1 or don't-care.

class EveryFunction : public ::testing::TestWithParam<std::tuple<MinFormKind, bool>> {};

TEST_P(EveryFunction, OfUpToThreeInputsMatchesTheExhaustiveSearch) {
    const auto [form, dontCares] = GetParam();
    const std::string digitSet = dontCares ? "01-" : "01";
    const int base = static_cast<int>(digitSet.size());
    int functions = 0;
    int withDontCare = 0;
    for (int n = 0; n <= 3; ++n) {
        const int rows = 1 << n;
        int count = 1;
        for (int k = 0; k < rows; ++k) count *= base;
        for (int f = 0; f < count; ++f) {
            std::string digits;
            for (int k = 0, rest = f; k < rows; ++k, rest /= base) {
                digits += digitSet[static_cast<std::size_t>(rest % base)];
            }
            withDontCare += digits.find('-') != std::string::npos;
            ++functions;
            expectSameAsExhaustive(form, makeVector(inputNames(n), digits), false, digits);
            if (HasFailure()) return;
        }
    }
    EXPECT_EQ(functions, dontCares ? 3 + 9 + 81 + 6561 : 2 + 4 + 16 + 256);
    EXPECT_EQ(withDontCare, dontCares ? (3 - 2) + (9 - 4) + (81 - 16) + (6561 - 256) : 0);
}

INSTANTIATE_TEST_SUITE_P(MinForms, EveryFunction, ::testing::Combine(::testing::Values(kDnf, kCnf), ::testing::Bool()),
                         [](const auto& info) {
                             return std::string(formName(std::get<0>(info.param))) +
                                    (std::get<1>(info.param) ? "WithDontCares" : "");
                         });

// ---------------------------------------------------------------------------
// Random functions of four to six inputs. The sample is not vacuous: most
// functions are compared (the exhaustive search takes those of at most 16
// primes), some beyond the refusal limit of 12.

struct RandomCase {
    MinFormKind form;
    double dontCare;  // the rate of don't-care rows
    int rounds;
    int minCompared;
    int minLong;
};

class RandomFunctions : public ::testing::TestWithParam<RandomCase> {};

TEST_P(RandomFunctions, OfFourToSixInputsMatchTheExhaustiveSearch) {
    const RandomCase c = GetParam();
    std::mt19937_64 rng(20240611);
    const double densities[] = {0.15, 0.3, 0.5, 0.7, 0.85};
    int compared = 0;
    int longOnes = 0;
    for (int round = 0; round < c.rounds; ++round) {
        const int n = 4 + round % 3;
        const auto v = testing::randomVector(n, densities[round % 5], rng, c.dontCare);
        const auto p = min_forms_reference::primes(searched(c.form, v)).size();
        if (p > 16) continue;
        const std::string label = std::to_string(n) + " inputs, round " + std::to_string(round);
        expectSameAsExhaustive(c.form, v, true, label);
        if (p > 12) {
            ++longOnes;
            expectSameAsExhaustive(c.form, v, false, label + ", refused");
        }
        ++compared;
        if (HasFailure()) return;
    }
    EXPECT_GT(compared, c.minCompared);
    EXPECT_GT(longOnes, c.minLong);
}

// form, don't-care rate, rounds, and the least compared and refused
const RandomCase kRandomCases[] = {
    {kDnf, 0.0, 3000, 2000, 100}, {kCnf, 0.0, 3000, 2000, 100},  //
    {kDnf, 0.1, 500, 300, 30},    {kCnf, 0.1, 500, 300, 30},     //
    {kDnf, 0.25, 500, 300, 30},   {kCnf, 0.25, 500, 300, 30},    //
    {kDnf, 0.5, 500, 300, 30},    {kCnf, 0.5, 500, 300, 30},
};

INSTANTIATE_TEST_SUITE_P(MinForms, RandomFunctions, ::testing::ValuesIn(kRandomCases),
                         [](const auto& info) {
                             return std::string(formName(info.param.form)) + "DontCare" +
                                    std::to_string(static_cast<int>(info.param.dontCare * 100));
                         });

// ---------------------------------------------------------------------------
// The refusal limit's edges.

TEST(MinForms, TwelvePrimesAreSearchedWithoutTheOption) {
    // Found by a fixed-seed scan of 5-input functions; its prime list has exactly 12 entries.
    const auto v = makeVector(inputNames(5), "01111010110011110110100001101010");
    ASSERT_EQ(min_forms_reference::primes(v).size(), 12u);
    expectSameAsExhaustive(kDnf, v, false, "twelve primes");
    const MinFormResult found = minDnf(v, MinFormParams{false});
    EXPECT_EQ(minFormError(found.status), ErrNone);
    EXPECT_NE(found.text(), "");
}

TEST(MinForms, ExclusiveOrOfFiveIsRefusedWithoutTheOption) {
    std::string digits;
    std::string all;  // every true row a term of its own
    for (int k = 0; k < 32; ++k) {
        const bool odd = std::popcount(static_cast<unsigned>(k)) % 2 == 1;
        digits += odd ? '1' : '0';
        if (!odd) continue;
        if (!all.empty()) all += '|';
        for (int j = 0; j < 5; ++j) {
            if (j > 0) all += '&';
            if (((k >> (4 - j)) & 1) == 0) all += '!';
            all += static_cast<char>('a' + j);
        }
    }
    const auto v = makeVector(inputNames(5), digits);
    ASSERT_EQ(testing::primeTexts(v).size(), 16u);

    const MinFormResult refused = minDnf(v, MinFormParams{false});
    EXPECT_EQ(minFormError(refused.status), ErrLongTask);
    EXPECT_EQ(refused.text(), "");

    const MinFormResult allowed = minDnf(v, MinFormParams{true});
    EXPECT_EQ(minFormError(allowed.status), ErrNone);
    EXPECT_EQ(allowed.text(), all);
    expectSameAsExhaustive(kDnf, v, true, "xor of five");
}

// The limit counts every prime, those made of don't-care rows too: one true
// row, but its don't-care neighbours give 16 primes.
TEST(MinForms, DontCarePrimesCountTowardsTheLongTaskLimit) {
    std::string digits;
    for (int k = 0; k < 32; ++k) {
        const int weight = std::popcount(static_cast<unsigned>(k));
        digits += k == 0 ? '1' : weight % 2 == 1 ? '-' : '0';
    }
    const auto v = makeVector(inputNames(5), digits);
    ASSERT_EQ(min_forms_reference::primes(v).size(), 16u);
    EXPECT_EQ(minDnf(v, MinFormParams{false}).status, MinFormStatus::LongTaskRefused);
    for (const MinFormKind form : {kDnf, kCnf}) expectSameAsExhaustive(form, v, true, "one true row");
    // The largest selection: the last prime over row 0, glued last in stage 2.
    EXPECT_EQ(minDnf(v, MinFormParams{true}).text(), "!b&!c&!d&!e");
}

}  // namespace
}  // namespace qv
