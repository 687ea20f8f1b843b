// Minimal forms against the exhaustive definition (min_forms_reference), as
// one table over the forms (DNF and CNF) and the don't-care rows: every
// function of up to three inputs, without and with don't-care rows, and
// random functions of four to six inputs at several don't-care rates, with
// long tasks allowed and, for those of many primes, without; beside each the
// prime list in the gluing's order. Then functions of many primes, don't-care
// primes among them, answered without long tasks allowed.
#include <gtest/gtest.h>

#include <bit>
#include <cstddef>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "analyses/min_forms.h"
#include "analyses/min_forms_reference.h"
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
    const auto expected =
        form == kDnf ? min_forms_reference::exhaustiveMinDnf(v) : min_forms_reference::exhaustiveMinCnf(v);
    ASSERT_EQ(testing::primeTexts(searched(form, v)), expected.primeTexts) << label;
    const MinFormResult actual = minimalForm(form, v, allowLongTasks);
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
// primes), and those of more than 12 primes also without long tasks allowed.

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
            expectSameAsExhaustive(c.form, v, false, label + ", a short task");
        }
        ++compared;
        if (HasFailure()) return;
    }
    EXPECT_GT(compared, c.minCompared);
    EXPECT_GT(longOnes, c.minLong);
}

// form, don't-care rate, rounds, and the least compared and of many primes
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
// Functions of many primes are answered without long tasks allowed: the
// short task's budget is work, not a count of primes. Don't-care rows make
// primes too: one true row whose don't-care neighbours give 16.

std::string exclusiveOrOfFive() {
    std::string digits;
    for (int k = 0; k < 32; ++k) digits += std::popcount(static_cast<unsigned>(k)) % 2 == 1 ? '1' : '0';
    return digits;
}

std::string oneRowAmongDontCares() {
    std::string digits;
    for (int k = 0; k < 32; ++k) {
        const int weight = std::popcount(static_cast<unsigned>(k));
        digits += k == 0 ? '1' : weight % 2 == 1 ? '-' : '0';
    }
    return digits;
}

TEST(MinForms, ManyPrimesAreAnsweredWithoutLongTasks) {
    struct Case {
        const char* name;
        std::string digits;
        std::size_t primes;  // of the DNF's search
    };
    const Case cases[] = {
        {"twelve primes", "01111010110011110110100001101010", 12},
        {"xor of five", exclusiveOrOfFive(), 16},
        {"one row among don't-cares", oneRowAmongDontCares(), 16},
    };
    for (const Case& c : cases) {
        const auto v = makeVector(inputNames(5), c.digits);
        ASSERT_EQ(min_forms_reference::primes(v).size(), c.primes) << c.name;
        for (const MinFormKind form : {kDnf, kCnf}) {
            for (const bool allow : {false, true}) {
                expectSameAsExhaustive(form, v, allow, std::string(c.name) + " " + formName(form));
            }
        }
    }
    // The largest selection: the last prime over row 0, glued last in stage 2.
    EXPECT_EQ(minDnf(makeVector(inputNames(5), oneRowAmongDontCares()), MinFormParams{false}).text(), "!b&!c&!d&!e");
}

}  // namespace
}  // namespace qv
