// Minimal forms of partially defined functions and the minimal CNF: against
// the exhaustive definition on small functions, against a proved minimum on
// larger ones, and the search's recorded steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "analyses/min_forms.h"
#include "analyses/min_forms_reference.h"
#include "support/form_check.h"

namespace qv {
namespace {

std::vector<std::string> inputNames(int n) {
    std::vector<std::string> names;
    for (int i = 0; i < n; ++i) names.push_back(std::string(1, static_cast<char>('a' + i)));
    return names;
}

// A vector over the inputs with digits '0', '1' and '-' (don't-care).
Tfuncvector partialVector(const std::vector<std::string>& inputs, const std::string& digits) {
    Tfuncvector v;
    for (const auto& name : inputs) v.alphabet.append(name);
    v.values.clear();
    for (char d : digits) v.values.push_back(d == '-' ? kDontCare : d == '1' ? 1 : 0);
    v.top = static_cast<int>(v.values.size()) - 1;
    return v;
}

// Each row '-' with probability dontCare, otherwise '1' with probability density.
std::string randomDigits(int n, double density, double dontCare, std::mt19937_64& rng) {
    std::bernoulli_distribution unspecified(dontCare);
    std::bernoulli_distribution one(density);
    std::string digits;
    for (int k = 0; k < (1 << n); ++k) digits += unspecified(rng) ? '-' : one(rng) ? '1' : '0';
    return digits;
}

MinFormResult dnf(const Tfuncvector& v, bool allowLongTasks = false) { return minDnf(v, MinFormParams{allowLongTasks}); }
MinFormResult cnf(const Tfuncvector& v, bool allowLongTasks = false) { return minCnf(v, MinFormParams{allowLongTasks}); }

// ---------------------------------------------------------------------------
// The examples and the edge cases.

TEST(MinForms, ExamplesAndEdgeCases) {
    struct Case {
        std::vector<std::string> inputs;
        std::string digits;
        std::string dnf;
        std::string cnf;
    };
    const std::vector<Case> cases = {
        {{"a", "b"}, "0110", "!a&b|a&!b", "(a|b)&(!a|!b)"},
        {{"a", "b"}, "0111", "b|a", "(a|b)"},
        {{"a", "b"}, "0001", "a&b", "(a)&(b)"},
        {{"a", "b"}, "1111", "1", "1"},
        {{"a", "b"}, "0000", "0", "0"},
        // The don't-care row (a, !b) read as 1 lets b cover both true rows.
        {{"a", "b"}, "01-1", "b", "(b)"},
        {{"a", "b"}, "----", "0", "1"},
        {{"a", "b"}, "0--0", "0", "0"},
        {{"a", "b"}, "1--1", "1", "1"},
        // a is 1 on both true rows and otherwise on don't-care rows only.
        {{"a", "b", "c"}, "-0-0-1-1", "a", "(a)"},
        {{"p"}, "-1", "1", "1"},
        {{}, "-", "0", "1"},
    };
    for (const auto& c : cases) {
        const auto v = partialVector(c.inputs, c.digits);
        const auto d = dnf(v);
        const auto k = cnf(v);
        EXPECT_EQ(d.status, MinFormStatus::Ok) << c.digits;
        EXPECT_EQ(d.text(), c.dnf) << c.digits;
        EXPECT_EQ(k.status, MinFormStatus::Ok) << c.digits;
        EXPECT_EQ(k.text(), c.cnf) << c.digits;
    }
}

// ---------------------------------------------------------------------------
// The same answer as the exhaustive search over all selection numbers.

void expectBothAsExhaustive(const Tfuncvector& v, bool allowLongTasks, const std::string& label) {
    struct Form {
        min_forms_reference::ExhaustiveResult expected;
        MinFormResult actual;
    };
    const Form forms[] = {
        {min_forms_reference::exhaustiveMinDnf(v, allowLongTasks), dnf(v, allowLongTasks)},
        {min_forms_reference::exhaustiveMinCnf(v, allowLongTasks), cnf(v, allowLongTasks)},
    };
    for (const auto& form : forms) {
        if (form.expected.refused) {
            EXPECT_EQ(form.actual.status, MinFormStatus::LongTaskRefused) << label;
            EXPECT_EQ(form.actual.text(), "") << label;
            continue;
        }
        EXPECT_EQ(form.actual.status, MinFormStatus::Ok) << label;
        EXPECT_EQ(form.actual.text(), form.expected.text) << label;
        EXPECT_TRUE(testing::agreesOnSpecifiedRows(form.actual, v)) << label << ": " << form.actual.text();
    }
}

TEST(MinForms, EveryPartialFunctionOfUpToThreeInputsMatchesTheExhaustiveSearch) {
    int withDontCare = 0;
    for (int n = 0; n <= 3; ++n) {
        const int rows = 1 << n;
        int count = 1;
        for (int k = 0; k < rows; ++k) count *= 3;
        for (int f = 0; f < count; ++f) {
            std::string digits;
            for (int k = 0, rest = f; k < rows; ++k, rest /= 3) digits += "01-"[rest % 3];
            withDontCare += digits.find('-') != std::string::npos;
            expectBothAsExhaustive(partialVector(inputNames(n), digits), false, digits);
            if (HasFailure()) return;
        }
    }
    EXPECT_EQ(withDontCare, (3 - 2) + (9 - 4) + (81 - 16) + (6561 - 256));
}

TEST(MinForms, RandomPartialFunctionsOfFourToSixInputsMatchTheExhaustiveSearch) {
    std::mt19937_64 rng(20261216);
    const double densities[] = {0.2, 0.5, 0.8};
    const double dontCares[] = {0.1, 0.25, 0.5};
    int compared = 0;
    int longOnes = 0;
    for (int round = 0; round < 1500; ++round) {
        const int n = 4 + round % 3;
        const auto v = partialVector(inputNames(n), randomDigits(n, densities[round % 3], dontCares[(round / 3) % 3], rng));
        const auto p = std::max(min_forms_reference::primes(v).size(),
                                min_forms_reference::primes(min_forms_reference::complemented(v)).size());
        if (p > 16) continue;
        const std::string label = std::to_string(n) + " inputs, round " + std::to_string(round);
        expectBothAsExhaustive(v, true, label);
        if (p > 12) {
            ++longOnes;
            expectBothAsExhaustive(v, false, label + ", refused");
        }
        ++compared;
        if (HasFailure()) return;
    }
    // Most functions are compared, some beyond the refusal limit.
    EXPECT_GT(compared, 800);
    EXPECT_GT(longOnes, 50);
}

// The threshold counts every prime, those made of don't-care rows too: one
// true row, but its don't-care neighbours give 16 primes.
TEST(MinForms, DontCarePrimesCountTowardsTheLongTaskLimit) {
    std::string digits;
    for (int k = 0; k < 32; ++k) {
        const int weight = std::popcount(static_cast<unsigned>(k));
        digits += k == 0 ? '1' : weight % 2 == 1 ? '-' : '0';
    }
    const auto v = partialVector(inputNames(5), digits);
    ASSERT_EQ(min_forms_reference::primes(v).size(), 16u);
    EXPECT_EQ(dnf(v, false).status, MinFormStatus::LongTaskRefused);
    expectBothAsExhaustive(v, true, "one true row");
    // The largest selection: the last prime over row 0, glued last in stage 2.
    EXPECT_EQ(dnf(v, true).text(), "!b&!c&!d&!e");
}

// ---------------------------------------------------------------------------
// Larger functions: the number of terms equals a lower bound proved without
// the code under test. Two true rows share a prime implicant exactly when the
// smallest cube holding both has no false row, so true rows that pairwise
// share none each need a term of their own.

TEST(MinForms, LargerPartialFunctionsReachAProvedMinimum) {
    std::mt19937_64 rng(8910);
    int proved = 0;
    for (int round = 0; round < 24; ++round) {
        const int n = 8 + round % 3;
        // A sparse function for the DNF, and its complement for the CNF: both
        // searches cover the few true rows of `sparse`.
        const auto sparse = partialVector(inputNames(n), randomDigits(n, n == 8 ? 0.15 : 0.08, 0.2, rng));
        const auto dense = min_forms_reference::complemented(sparse);
        struct Form {
            const Tfuncvector& given;
            MinFormResult actual;
        };
        const Form forms[] = {
            {sparse, dnf(sparse, true)},
            {dense, cnf(dense, true)},
        };
        const std::size_t bound = min_forms_reference::independentTrueRows(sparse, rng);
        for (const auto& form : forms) {
            ASSERT_EQ(form.actual.status, MinFormStatus::Ok) << "round " << round;
            EXPECT_TRUE(testing::agreesOnSpecifiedRows(form.actual, form.given)) << "round " << round;
            const std::size_t terms = form.actual.terms.size();
            EXPECT_GE(terms, bound) << "round " << round;
            proved += terms == bound;
        }
    }
    // Most forms (44 of the 48 with this seed) are proved minimal by the bound alone.
    EXPECT_GE(proved, 40);
}

// ---------------------------------------------------------------------------
// The search's own data, recorded only when asked.

TEST(MinForms, StepsAreRecordedOnlyWhenAsked) {
    const auto v = partialVector({"a", "b", "c"}, "11100111");
    EXPECT_FALSE(dnf(v).steps.has_value());

    MinFormParams params;
    params.recordSteps = true;
    const auto result = minDnf(v, params);
    ASSERT_TRUE(result.steps.has_value());
    const auto& steps = *result.steps;
    EXPECT_EQ(result.text(), "!a&!c|!b&c|a&b");
    // Stage 1: six minterms, all glued; stage 2: six pairs, none glued.
    ASSERT_EQ(steps.stages.size(), 2u);
    EXPECT_EQ(steps.stages[0].implicants.size(), 6u);
    EXPECT_EQ(steps.stages[0].glued, std::vector<char>(6, 1));
    EXPECT_EQ(steps.stages[1].glued, std::vector<char>(6, 0));
    EXPECT_EQ(steps.primes.size(), 6u);
    EXPECT_EQ(steps.chartRows, (std::vector<std::uint64_t>{0, 1, 2, 5, 6, 7}));
    // Primes !a&!b, !a&!c, !b&c, b&!c, a&c, a&b: every row lies in two.
    EXPECT_EQ(steps.chart, (std::vector<std::vector<int>>{{0, 1}, {0, 2}, {1, 3}, {2, 4}, {3, 5}, {4, 5}}));
    EXPECT_TRUE(steps.essential.empty());
    EXPECT_EQ(steps.chosen, (std::vector<int>{1, 2, 5}));
    EXPECT_EQ(steps.minimumTerms, 3);
    // The form's terms are the chosen primes, in their order.
    EXPECT_EQ(result.terms, (std::vector<Cube>{steps.primes[1], steps.primes[2], steps.primes[5]}));

    // The CNF records the search on the complement: 01-0 complemented is
    // 10-1, primes !b and a, each alone on a row.
    const auto clauses = minCnf(partialVector({"a", "b"}, "01-0"), params);
    ASSERT_TRUE(clauses.steps.has_value());
    EXPECT_EQ(clauses.text(), "(b)&(!a)");
    EXPECT_EQ(clauses.steps->chartRows, (std::vector<std::uint64_t>{0, 3}));
    EXPECT_EQ(clauses.steps->essential, (std::vector<int>{0, 1}));
    EXPECT_EQ(clauses.steps->chosen, (std::vector<int>{0, 1}));
}

}  // namespace
}  // namespace qv
