// The minimal DNF of functions of 11 to 16 inputs, built directly as truth
// vectors: structured functions whose minimal forms are known by construction
// (comparators, an adder's carry, multiplexers, threshold functions), the
// limits of the row and input counts, the gluing's stop and refusal, and the
// gluing's memory counted in implicants held.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "analyses/min_forms.h"
#include "analyses/primes.h"

namespace qv {
namespace {

// Inputs named a, b, c, ... in alphabet order; input j is bit n-1-j of a row.
Tfuncvector vectorOf(int n, const std::function<bool(std::uint32_t)>& f) {
    Tfuncvector v;
    for (int i = 0; i < n; ++i) v.alphabet.append(std::string(1, static_cast<char>('a' + i)));
    const std::uint32_t rows = std::uint32_t{1} << n;
    v.values.assign(rows, 0);
    for (std::uint32_t r = 0; r < rows; ++r) v.values[r] = f(r) ? 1 : 0;
    v.top = static_cast<int>(rows) - 1;
    return v;
}

// A term from the literals of inputs 0..n-1: 1 positive, -1 negated, 0 absent.
std::string termText(const std::vector<int>& literal) {
    std::string text;
    for (std::size_t j = 0; j < literal.size(); ++j) {
        if (literal[j] == 0) continue;
        if (!text.empty()) text += '&';
        if (literal[j] < 0) text += '!';
        text += static_cast<char>('a' + j);
    }
    return text.empty() ? "1" : text;
}

// The terms of a form, as texts.
std::set<std::string> termsOf(const MinFormResult& form) {
    std::set<std::string> terms;
    for (const Cube& term : form.terms) terms.insert(termText(term, form.inputs));
    return terms;
}

MinFormResult minimiseLong(const Tfuncvector& v, const LongTaskControl& control = kNoLongTaskControl) {
    return minDnf(v, MinFormParams{true, control});
}

// Operands of a k+k-bit circuit: a is inputs 0..k-1 (most significant first),
// b inputs k..2k-1.
std::uint32_t operandA(std::uint32_t r, int k) { return r >> k; }
std::uint32_t operandB(std::uint32_t r, int k) { return r & ((1u << k) - 1); }

// The terms "at place p the first operand's bit is `lead`-ed over the second's,
// and at every more significant place q one of two literals holds", for every
// p and every choice at q: the minimal DNF of a > b (literals a_p, !b_p; a_q
// or !b_q) and of the carry of a + b (a_p, b_p; a_q or b_q). Every such term
// is an essential prime, so the form has exactly these 2^k - 1 terms.
std::set<std::string> chainTerms(int k, int bSign) {
    std::set<std::string> terms;
    for (int p = 0; p < k; ++p) {
        for (std::uint32_t choice = 0; choice < (1u << p); ++choice) {
            std::vector<int> literal(static_cast<std::size_t>(2 * k), 0);
            literal[static_cast<std::size_t>(p)] = 1;
            literal[static_cast<std::size_t>(k + p)] = bSign;
            for (int q = 0; q < p; ++q) {
                if ((choice >> q) & 1u) {
                    literal[static_cast<std::size_t>(k + q)] = bSign;
                } else {
                    literal[static_cast<std::size_t>(q)] = 1;
                }
            }
            terms.insert(termText(literal));
        }
    }
    return terms;
}

TEST(MinFormsWide, ComparatorsAndCarriesHaveTheirChainTerms) {
    // 12 and 14 inputs here; the benchmark runs the 16-input ones.
    for (int k : {6, 7}) {
        const auto greater = minimiseLong(vectorOf(2 * k, [k](std::uint32_t r) { return operandA(r, k) > operandB(r, k); }));
        ASSERT_EQ(greater.status, MinFormStatus::Ok) << k;
        EXPECT_EQ(termsOf(greater), chainTerms(k, -1)) << k;
        EXPECT_EQ(termsOf(greater).size(), (1u << k) - 1) << k;

        const auto carry = minimiseLong(vectorOf(2 * k, [k](std::uint32_t r) { return operandA(r, k) + operandB(r, k) >= (1u << k); }));
        ASSERT_EQ(carry.status, MinFormStatus::Ok) << k;
        EXPECT_EQ(termsOf(carry), chainTerms(k, 1)) << k;
    }
}

// The 2^k:1 multiplexer (k select inputs, then 2^k data inputs), with `spare`
// inputs in front that it ignores: its minimal DNF is the 2^k select terms,
// each the select pattern of one data input and that input.
TEST(MinFormsWide, MultiplexerIsItsSelectTerms) {
    struct Case {
        int k;
        int spare;
    };
    for (const Case c : {Case{3, 0}, Case{3, 1}, Case{2, 8}}) {
        const int data = 1 << c.k;
        const int n = c.spare + c.k + data;
        const auto v = vectorOf(n, [&](std::uint32_t r) {
            const std::uint32_t select = (r >> data) & ((1u << c.k) - 1);
            return ((r >> (data - 1 - select)) & 1u) != 0;
        });
        std::set<std::string> expected;
        for (int s = 0; s < data; ++s) {
            std::vector<int> literal(static_cast<std::size_t>(n), 0);
            for (int i = 0; i < c.k; ++i) literal[static_cast<std::size_t>(c.spare + i)] = ((s >> (c.k - 1 - i)) & 1) ? 1 : -1;
            literal[static_cast<std::size_t>(c.spare + c.k + s)] = 1;
            expected.insert(termText(literal));
        }
        const auto o = minimiseLong(v);
        ASSERT_EQ(o.status, MinFormStatus::Ok) << n;
        EXPECT_EQ(termsOf(o), expected) << n;
    }
}

// A threshold function (sum of weights of the inputs at 1 reaches t) is
// monotone: its minimal DNF is its minimal true weight sets, found here by
// listing every set of inputs.
TEST(MinFormsWide, ThresholdFunctionIsItsMinimalTrueSets) {
    struct Case {
        std::vector<int> weights;
        int threshold;
    };
    const std::vector<Case> cases = {
        {std::vector<int>(16, 1), 14},                                   // at least 14 of 16
        {{4, 1, 3, 2, 2, 1, 4, 3, 1, 2, 3, 1, 2, 4}, 26},                 // 14 inputs, weights 1..4
        {{5, 5, 3, 3, 3, 2, 2, 2, 1, 1, 1, 1}, 20},                       // 12 inputs
        {{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, 13},             // 15 inputs
    };
    for (const auto& c : cases) {
        const int n = static_cast<int>(c.weights.size());
        auto weightOf = [&](std::uint32_t set) {
            int s = 0;
            for (int j = 0; j < n; ++j) {
                if ((set >> (n - 1 - j)) & 1u) s += c.weights[static_cast<std::size_t>(j)];
            }
            return s;
        };
        std::set<std::string> expected;
        for (std::uint32_t set = 0; set < (1u << n); ++set) {
            if (weightOf(set) < c.threshold) continue;
            bool minimal = true;
            for (std::uint32_t rest = set; rest != 0 && minimal; rest &= rest - 1) {
                minimal = weightOf(set & ~(rest & (~rest + 1))) < c.threshold;
            }
            if (!minimal) continue;
            std::vector<int> literal(static_cast<std::size_t>(n), 0);
            for (int j = 0; j < n; ++j) literal[static_cast<std::size_t>(j)] = (set >> (n - 1 - j)) & 1u;
            expected.insert(termText(literal));
        }
        const auto o = minimiseLong(vectorOf(n, [&](std::uint32_t r) { return weightOf(r) >= c.threshold; }));
        ASSERT_EQ(o.status, MinFormStatus::Ok) << n;
        EXPECT_EQ(termsOf(o), expected) << n;
    }
}

TEST(MinFormsWide, RowAndInputLimits) {
    // 16 inputs is the widest: the CNF of a 17-input function is too large, as
    // is a DNF reading more than 65,536 rows.
    auto wideVector = [](int n, std::size_t values) {
        Tfuncvector v;
        for (int i = 0; i < n; ++i) v.alphabet.append("x" + std::to_string(i));
        v.values.assign(values, 0);
        v.values[3] = 1;
        v.top = static_cast<int>(values) - 1;
        return v;
    };
    EXPECT_EQ(minCnf(wideVector(17, 8), MinFormParams{true}).status, MinFormStatus::TooLarge);
    EXPECT_EQ(minDnf(wideVector(17, (std::size_t{1} << 16) + 1), MinFormParams{true}).status, MinFormStatus::TooLarge);
    // A 17-input DNF that stores few rows reads only those.
    const auto few = minDnf(wideVector(17, 8), MinFormParams{true});
    EXPECT_EQ(few.status, MinFormStatus::Ok);
    EXPECT_EQ(few.text(), "!x0&!x1&!x2&!x3&!x4&!x5&!x6&!x7&!x8&!x9&!x10&!x11&!x12&!x13&!x14&x15&x16");
    // Half the rows of 16 inputs true at random: 69,268 primes over 32,863
    // rows in one part, a chart past the cell limit, refused as too large
    // (its two bit tables alone would take 570 MB).
    std::uint64_t state = 115;
    const auto dense = vectorOf(16, [&](std::uint32_t) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(state >> 11) / 9007199254740992.0 < 0.5;
    });
    EXPECT_EQ(minimiseLong(dense).status, MinFormStatus::TooLarge);
    // The CNF at 16 inputs: one false row is one clause.
    const auto one = minCnf(vectorOf(16, [](std::uint32_t r) { return r != 5; }), MinFormParams{true});
    EXPECT_EQ(one.status, MinFormStatus::Ok);
    EXPECT_EQ(one.text(), "(a|b|c|d|e|f|g|h|i|j|k|l|m|!n|o|!p)");
}

TEST(MinFormsWide, LongGluingStopsOrIsRefused) {
    // Half the rows at 16 inputs: hundreds of thousands of implicants to meet.
    std::uint64_t state = 12345;
    const auto v = vectorOf(16, [&](std::uint32_t) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return (state >> 63) != 0;
    });
    std::atomic<bool> cancel{true};
    LongTaskControl control;
    control.cancel = &cancel;
    EXPECT_EQ(minimiseLong(v, control).status, MinFormStatus::Stopped);
    // Without long tasks the gluing ends past kShortTaskMaxPrimes primes: refused as long.
    EXPECT_EQ(minDnf(v, MinFormParams{false}).status, MinFormStatus::LongTaskRefused);
}

// A cancel raised before a long gluing is answered in its first stage once
// that stage alone has made more implicants than a short gluing meets: an OR
// of eight input pairs at 16 inputs has 58,975 true rows (fewer than the
// quiet count) whose first stage makes 454,304 implicants. The stop comes
// before the second stage starts, and each index the stage fills or grows
// polls too, so the run has met only the first stage's rows.
TEST(MinFormsWide, CancelIsAnsweredInsideTheFirstStage) {
    std::vector<std::uint64_t> rows;
    for (std::uint64_t r = 0; r < (std::uint64_t{1} << 16); ++r) {
        bool any = false;
        for (int p = 0; p < 8; ++p) any = any || ((r >> (2 * p)) & 3u) == 3u;
        if (any) rows.push_back(r);
    }
    ASSERT_LT(rows.size(), kShortGluingImplicants);
    std::atomic<bool> cancel{true};
    LongTaskControl control;
    control.cancel = &cancel;
    GluingRun run;
    run.control = &control;
    run.quietImplicants = kShortGluingImplicants;
    run.quietPrimes = kShortGluingImplicants;
    EXPECT_TRUE(primeImplicants(rows, 16, nullptr, &run).empty());
    EXPECT_EQ(run.outcome, GluingRun::Outcome::Stopped);
    EXPECT_EQ(run.implicantsMet, rows.size());
    // A short gluing (the same function's first rows only) is never stopped.
    GluingRun shortRun = run;
    const std::vector<std::uint64_t> few(rows.begin(), rows.begin() + 64);
    primeImplicants(few, 16, nullptr, &shortRun);
    EXPECT_EQ(shortRun.outcome, GluingRun::Outcome::Done);
}

// The gluing holds only implicants it meets. A function whose true rows form
// two far-apart subcubes of dimension d has exactly 2 * 3^d implicants, of
// which 2 * C(d, s) * 2^(d-s) have s absent inputs: the gluing meets each
// once, whatever the number of inputs, and holds at most two such stages.
TEST(MinFormsWide, GluingMeetsOnlyTheImplicantsOfTheFunction) {
    struct Case {
        int inputs;
        int dimension;
    };
    for (const Case c : {Case{10, 3}, Case{16, 4}, Case{16, 6}}) {
        // Free inputs: the lowest d bits; the two cubes differ in every other bit.
        const std::uint64_t high = ((std::uint64_t{1} << c.inputs) - 1) & ~((std::uint64_t{1} << c.dimension) - 1);
        std::vector<std::uint64_t> rows;
        for (std::uint64_t low = 0; low < (std::uint64_t{1} << c.dimension); ++low) rows.push_back(low);
        for (std::uint64_t low = 0; low < (std::uint64_t{1} << c.dimension); ++low) rows.push_back(high | low);
        GluingRun run;
        const auto primes = primeImplicants(rows, c.inputs, nullptr, &run);
        const int d = c.dimension;
        std::vector<std::size_t> stage(static_cast<std::size_t>(d) + 2, 0);
        std::size_t choose = 1;  // C(d, s)
        for (int s = 0; s <= d; ++s) {
            stage[static_cast<std::size_t>(s)] = 2 * choose * (std::size_t{1} << (d - s));
            choose = choose * static_cast<std::size_t>(d - s) / static_cast<std::size_t>(s + 1);
        }
        std::size_t total = 0;
        std::size_t pair = 0;
        for (int s = 0; s <= d; ++s) {
            total += stage[static_cast<std::size_t>(s)];
            pair = std::max(pair, stage[static_cast<std::size_t>(s)] + stage[static_cast<std::size_t>(s) + 1]);
        }
        EXPECT_EQ(run.outcome, GluingRun::Outcome::Done);
        EXPECT_EQ(primes.size(), 2u) << c.inputs;
        EXPECT_EQ(run.implicantsMet, total) << c.inputs;
        EXPECT_EQ(run.peakHeld, pair) << c.inputs;
    }
}

}  // namespace
}  // namespace qv
