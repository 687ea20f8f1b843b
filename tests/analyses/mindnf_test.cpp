#include "analyses/min_forms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "analyses/primes.h"
#include "analyses/min_forms_reference.h"
#include "commands/min_form_error.h"
#include "support/cover_reference.h"
#include "support/form_check.h"
#include "support/values.h"

namespace qv {
namespace {

using testing::inputNames;
using testing::makeVector;
using testing::randomVector;

struct Outcome {
    std::string text;
    int error = 0;
    MinFormResult form;
};

// The text and the error a command would report for the minimal form.
Outcome minimise(const Tfuncvector& v, bool allowLongTasks, const LongTaskControl& control = kNoLongTaskControl) {
    const auto result = minDnf(v, MinFormParams{allowLongTasks, control});
    Outcome o;
    o.text = result.text();
    o.error = minFormError(result.status);
    o.form = result;
    return o;
}

std::vector<std::uint64_t> trueRows(const Tfuncvector& v) {
    std::vector<std::uint64_t> minterms;
    for (std::size_t k = 0; k < v.values.size(); ++k) {
        if (v.values[k]) minterms.push_back(k);
    }
    return minterms;
}

std::vector<std::string> primeTexts(const Tfuncvector& v) {
    const int n = v.alphabet.inputCount();
    const std::vector<std::uint64_t> minterms = trueRows(v);
    std::vector<std::string> names(v.alphabet.names.begin() + 2, v.alphabet.names.end());
    std::vector<std::string> texts;
    for (const auto& m : primeImplicants(minterms, n)) texts.push_back(termText(m, names));
    return texts;
}

// ---------------------------------------------------------------------------
// The method's own examples and edge cases.

struct Example {
    std::vector<std::string> inputs;
    std::string digits;
    std::string text;
};

TEST(MinDnf, ExamplesAndEdgeCases) {
    const std::vector<Example> cases = {
        {{"a", "b"}, "0111", "b|a"},
        {{"a", "b"}, "0110", "!a&b|a&!b"},
        {{"a", "b"}, "1101", "!a|b"},
        {{"a", "b", "c"}, "00010111", "b&c|a&c|a&b"},
        // Two selections of three cover it, s = 25 and s = 38: the later wins.
        {{"a", "b", "c"}, "11100111", "!a&!c|!b&c|a&b"},
        {{"a", "b", "c"}, "00000000", "0"},
        {{"a", "b", "c"}, "11111111", "1"},
        {{"a"}, "01", "a"},
        {{"a"}, "10", "!a"},
        {{}, "0", "0"},
        {{}, "1", "1"},
        // Names as stored, whatever their length.
        {{"alpha", "b12"}, "0010", "alpha&!b12"},
    };
    for (const auto& c : cases) {
        const auto v = makeVector(c.inputs, c.digits);
        const auto o = minimise(v, false);
        EXPECT_EQ(o.text, c.text) << c.digits;
        EXPECT_EQ(o.error, 0) << c.digits;
    }
}

TEST(MinDnf, PrimeListFollowsTheGluingStages) {
    EXPECT_EQ(primeTexts(makeVector({"a", "b"}, "0111")), (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(primeTexts(makeVector({"a", "b", "c"}, "11100111")),
              (std::vector<std::string>{"!a&!b", "!a&!c", "!b&c", "b&!c", "a&c", "a&b"}));
    // Implicants that stop gluing early come first: the minterm a&b&c stays
    // whole while rows 0 and 1 glue to !a&!b.
    EXPECT_EQ(primeTexts(makeVector({"a", "b", "c"}, "11000001")),
              (std::vector<std::string>{"a&b&c", "!a&!b"}));
}

// ---------------------------------------------------------------------------
// The same answer as the exhaustive search over all selection numbers.

void expectSameAsExhaustive(const Tfuncvector& v, bool allowLongTasks, const std::string& label) {
    const auto expected = min_forms_reference::exhaustiveMinDnf(v, allowLongTasks);
    ASSERT_EQ(primeTexts(v), expected.primeTexts) << label;
    const auto o = minimise(v, allowLongTasks);
    if (expected.refused) {
        EXPECT_EQ(o.error, ErrLongTask) << label;
        EXPECT_EQ(o.text, "") << label;
    } else {
        EXPECT_EQ(o.error, 0) << label;
        EXPECT_EQ(o.text, expected.text) << label;
    }
}

TEST(MinDnf, EveryFunctionOfUpToThreeInputsMatchesTheExhaustiveSearch) {
    for (int n = 0; n <= 3; ++n) {
        const int rows = 1 << n;
        for (int f = 0; f < (1 << rows); ++f) {
            std::string digits;
            for (int k = 0; k < rows; ++k) digits += ((f >> k) & 1) ? '1' : '0';
            expectSameAsExhaustive(makeVector(inputNames(n), digits), false, digits);
        }
    }
}

TEST(MinDnf, RandomFunctionsOfFourToSixInputsMatchTheExhaustiveSearch) {
    std::mt19937_64 rng(20240611);
    const double densities[] = {0.15, 0.3, 0.5, 0.7, 0.85};
    int compared = 0;
    int longOnes = 0;
    for (int round = 0; round < 3000; ++round) {
        const int n = 4 + round % 3;
        const auto v = randomVector(n, densities[round % 5], rng);
        const auto p = min_forms_reference::primes(v).size();
        if (p > 16) continue;
        const std::string label = std::to_string(n) + " inputs, round " + std::to_string(round);
        expectSameAsExhaustive(v, true, label);
        if (p > 12) {
            ++longOnes;
            expectSameAsExhaustive(v, false, label + ", refused");
        }
        ++compared;
        if (HasFailure()) return;
    }
    // The sample is not vacuous: most functions are compared, some of them
    // beyond the refusal limit.
    EXPECT_GT(compared, 2000);
    EXPECT_GT(longOnes, 100);
}

TEST(MinDnf, TwelvePrimesAreSearchedWithoutTheOption) {
    // Found by a fixed-seed scan of 5-input functions; its prime list has exactly 12 entries.
    const auto v = makeVector(inputNames(5), "01111010110011110110100001101010");
    ASSERT_EQ(min_forms_reference::primes(v).size(), 12u);
    expectSameAsExhaustive(v, false, "twelve primes");
    EXPECT_NE(minimise(v, false).text, "");
}

TEST(MinDnf, ExclusiveOrOfFiveIsRefusedWithoutTheOption) {
    std::string digits;
    std::vector<std::string> minterms;
    for (int k = 0; k < 32; ++k) {
        const bool odd = std::popcount(static_cast<unsigned>(k)) % 2 == 1;
        digits += odd ? '1' : '0';
        if (!odd) continue;
        std::string term;
        for (int j = 0; j < 5; ++j) {
            if (j > 0) term += '&';
            if (((k >> (4 - j)) & 1) == 0) term += '!';
            term += static_cast<char>('a' + j);
        }
        minterms.push_back(term);
    }
    const auto v = makeVector(inputNames(5), digits);
    ASSERT_EQ(primeTexts(v).size(), 16u);

    const auto refused = minimise(v, false);
    EXPECT_EQ(refused.error, ErrLongTask);
    EXPECT_EQ(refused.text, "");

    std::string all;
    for (const auto& t : minterms) {
        if (!all.empty()) all += '|';
        all += t;
    }
    const auto allowed = minimise(v, true);
    EXPECT_EQ(allowed.error, 0);
    EXPECT_EQ(allowed.text, all);
    expectSameAsExhaustive(v, true, "xor of five");
}

// ---------------------------------------------------------------------------
// Larger functions: an exact cover that is as small as any, checked against a
// plain independent search where that is quick, and against bounds computed
// without the search where it is not.

TEST(MinDnf, LargerFunctionsAgreeWithAPlainCoverSearch) {
    std::mt19937_64 rng(77);
    int checked = 0;
    for (int round = 0; round < 40; ++round) {
        const int n = 7 + round % 2;
        const auto v = randomVector(n, n == 7 ? 0.2 : 0.1, rng);
        const std::string expected = min_forms_reference::plainSearchText(v, n, 48);
        if (expected.empty()) continue;
        const auto o = minimise(v, true);
        EXPECT_EQ(o.text, expected) << "round " << round;
        EXPECT_TRUE(testing::agreesOnSpecifiedRows(o.form, v)) << "round " << round;
        ++checked;
    }
    EXPECT_GT(checked, 20);
}

// Past the plain search: the number of terms is proved minimal by a
// Lagrangian bound over the prime chart, and on the sparsest by true rows
// that pairwise share no prime (min_forms_reference::independentTrueRows).
TEST(MinDnf, DenseFunctionsAreCoveredExactlyWithTheProvedMinimum) {
    std::mt19937_64 rng(5);
    struct Shape {
        int n;
        double density;
    };
    std::mt19937_64 shuffles(3);
    int proved = 0;  // by independentTrueRows
    for (const Shape s : {Shape{8, 0.5}, Shape{9, 0.3}, Shape{10, 0.1}}) {
        const auto v = randomVector(s.n, s.density, rng);
        const auto o = minimise(v, true);
        EXPECT_EQ(o.error, 0);
        EXPECT_TRUE(testing::agreesOnSpecifiedRows(o.form, v)) << s.n << " inputs";
        const std::vector<Cube>& terms = o.form.terms;
        const int size = static_cast<int>(terms.size());
        EXPECT_GT(testing::lagrangianLowerBound(testing::primeChart(v, s.n), size), size - 1 + 1e-6)
            << s.n << " inputs";
        const std::size_t bound = min_forms_reference::independentTrueRows(v, shuffles);
        EXPECT_GE(terms.size(), bound) << s.n << " inputs";
        proved += terms.size() == bound;
        // Every term is a prime implicant.
        const auto primes = primeImplicants(trueRows(v), s.n);
        for (const Cube& term : terms) {
            EXPECT_NE(std::find(primes.begin(), primes.end(), term), primes.end()) << termText(term, o.form.inputs);
        }
    }
    // The rows that share no prime prove one of the three (10 inputs); the
    // denser two are past them.
    EXPECT_GE(proved, 1);
}

TEST(MinDnf, ExclusiveOrOfTenKeepsEveryMinterm) {
    std::string digits;
    for (int k = 0; k < 1024; ++k) digits += std::popcount(static_cast<unsigned>(k)) % 2 == 1 ? '1' : '0';
    const auto v = makeVector(inputNames(10), digits);
    const auto o = minimise(v, true);
    EXPECT_EQ(o.error, 0);
    EXPECT_EQ(o.form.terms.size(), 512u);
    EXPECT_TRUE(testing::agreesOnSpecifiedRows(o.form, v));
}

// ---------------------------------------------------------------------------
// Long searches: cancel, deadline, progress.

TEST(MinDnf, CancelledOrTimedOutSearchEndsInErrorSix) {
    std::mt19937_64 rng(3);
    const auto v = randomVector(8, 0.5, rng);
    ASSERT_GT(primeTexts(v).size(), 12u);

    std::atomic<bool> cancel{true};
    LongTaskControl cancelControl;
    cancelControl.cancel = &cancel;
    const auto cancelled = minimise(v, true, cancelControl);
    EXPECT_EQ(cancelled.text, "");
    EXPECT_EQ(cancelled.error, ErrLongTask);

    LongTaskControl lateControl;
    lateControl.deadline = std::chrono::steady_clock::now() - std::chrono::seconds(1);
    const auto late = minimise(v, true, lateControl);
    EXPECT_EQ(late.text, "");
    EXPECT_EQ(late.error, ErrLongTask);

    // A cancel raised while the search runs, from a progress report: at the
    // start, and once the smallest size is known and the columns are decided.
    for (const double when : {0.0, 0.6}) {
        std::atomic<bool> raised{false};
        LongTaskControl midwayControl;
        midwayControl.cancel = &raised;
        midwayControl.progress = [&](double x) {
            if (x >= when) raised = true;
        };
        const auto midway = minimise(v, true, midwayControl);
        EXPECT_EQ(midway.text, "") << when;
        EXPECT_EQ(midway.error, ErrLongTask) << when;
    }
}

TEST(MinDnf, ProgressRisesToOneOnASearchThatEnds) {
    std::mt19937_64 rng(4);
    const auto v = randomVector(8, 0.5, rng);
    std::vector<double> reports;
    LongTaskControl control;
    control.progress = [&](double x) { reports.push_back(x); };
    const auto o = minimise(v, true, control);
    EXPECT_EQ(o.error, 0);
    EXPECT_TRUE(testing::agreesOnSpecifiedRows(o.form, v));
    ASSERT_FALSE(reports.empty());
    EXPECT_DOUBLE_EQ(reports.back(), 1.0);
    for (std::size_t i = 0; i < reports.size(); ++i) {
        EXPECT_GE(reports[i], 0.0);
        EXPECT_LE(reports[i], 1.0);
        if (i > 0) {
            EXPECT_GE(reports[i], reports[i - 1]);
        }
    }
}

TEST(MinDnf, ShortTasksIgnoreTheLongTaskControl) {
    // Within the limit of 12 primes the search is short and is never stopped.
    std::atomic<bool> cancel{true};
    LongTaskControl control;
    control.cancel = &cancel;
    const auto o = minimise(makeVector({"a", "b", "c"}, "11100111"), false, control);
    EXPECT_EQ(o.text, "!a&!c|!b&c|a&b");
    EXPECT_EQ(o.error, 0);
}

// ---------------------------------------------------------------------------
// Vectors whose alphabet and values do not match one to one.

TEST(MinDnf, ConstantEntriesAndIncompleteVectors) {
    const std::vector<Example> cases = {
        // x|0 scanned from its text: inputs x and an entry "0" that takes no bit.
        {{"x", "0"}, "01", "x"},
        {{"1", "p", "0", "q"}, "0010", "p&!q"},
        // Two values over two inputs: the rows that are not stored count as 0.
        {{"x", "y"}, "01", "!x&y"},
        {{"x", "y"}, "11", "!x"},
        // More values than rows: only the rows of the inputs are read.
        {{}, "0110", "0"},
        {{"a"}, "1001", "!a"},
    };
    for (const auto& c : cases) {
        const auto o = minimise(makeVector(c.inputs, c.digits), false);
        EXPECT_EQ(o.text, c.text) << c.digits;
        EXPECT_EQ(o.error, 0) << c.digits;
    }
}

}  // namespace
}  // namespace qv

namespace qv {
namespace {

// Past the system's bounds (65,536 values; 64 inputs in one conjunction) the
// minimal form is refused with error 5 instead of running away.
TEST(MinDnf, OversizedVectorsAreRefused) {
    const auto big = makeVector(inputNames(17), std::string(std::size_t{1} << 17, '1'));
    const auto refusedBig = minimise(big, true);
    EXPECT_EQ(refusedBig.error, ErrUnallowed);
    EXPECT_EQ(refusedBig.text, "");

    std::vector<std::string> many;
    for (int i = 0; i < 65; ++i) many.push_back(std::to_string(i).insert(0, 1, 'x'));
    const auto wide = minimise(makeVector(many, "01"), true);
    EXPECT_EQ(wide.error, ErrUnallowed);
    EXPECT_EQ(wide.text, "");

    // 64 inputs still fit: two stored values, the rest of the rows count as 0.
    many.pop_back();
    const auto fits = minimise(makeVector(many, "01"), true);
    EXPECT_EQ(fits.error, 0);
    std::string expected;
    for (int i = 0; i < 64; ++i) {
        if (i > 0) expected += '&';
        if (i < 63) expected += '!';
        expected += many[static_cast<std::size_t>(i)];
    }
    EXPECT_EQ(fits.text, expected);
}

}  // namespace
}  // namespace qv
