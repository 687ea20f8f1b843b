// The primes from splitting the truth table against the gluing stages, which
// define both the primes and their order; on a function whose gluing is too
// long for a test, against the definition of a prime (an implicant that no
// literal can leave). Also the run's ends: stop, too many primes, too large.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "analyses/primes.h"

namespace qv {
namespace {

std::vector<std::uint64_t> rowsOf(int n, const std::function<bool(std::uint64_t)>& f) {
    std::vector<std::uint64_t> rows;
    for (std::uint64_t r = 0; r < (std::uint64_t{1} << n); ++r) {
        if (f(r)) rows.push_back(r);
    }
    return rows;
}

std::vector<std::uint64_t> randomRows(int n, double density, std::uint64_t seed) {
    std::uint64_t state = seed;
    return rowsOf(n, [&](std::uint64_t) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(state >> 11) / 9007199254740992.0 < density;
    });
}

// The carry out of k+k-bit operands: a is bits 2k-1..k, b bits k-1..0.
bool carry(std::uint64_t r, int k) {
    const std::uint64_t mask = (std::uint64_t{1} << k) - 1;
    return ((r >> k) & mask) + (r & mask) > mask;
}

TEST(PrimesBySplitting, SameListInTheGluingsOrder) {
    struct Case {
        std::string name;
        int inputs;
        std::vector<std::uint64_t> rows;
    };
    std::vector<Case> cases = {
        {"no rows", 4, {}},
        {"every row", 5, rowsOf(5, [](std::uint64_t) { return true; })},
        {"no inputs, true", 0, {0}},
        {"one row", 6, {37}},
        {"parity", 7, rowsOf(7, [](std::uint64_t r) { return __builtin_popcountll(r) % 2 == 1; })},
        {"majority of 7", 7, rowsOf(7, [](std::uint64_t r) { return __builtin_popcountll(r) >= 4; })},
        {"carry of 4+4", 8, rowsOf(8, [](std::uint64_t r) { return carry(r, 4); })},
        {"two far subcubes", 9, rowsOf(9, [](std::uint64_t r) { return (r >> 3) == 0 || (r >> 3) == 63; })},
        {"low rows of 12 inputs", 12, rowsOf(12, [](std::uint64_t r) { return r < 700 && r % 3 != 0; })},
    };
    for (int n : {1, 2, 3, 5, 6, 7, 9, 10}) {
        for (double density : {0.2, 0.5, 0.8}) {
            cases.push_back({"random " + std::to_string(n) + " inputs, density " + std::to_string(density), n,
                             randomRows(n, density, 1000u * static_cast<std::uint64_t>(n) +
                                                        static_cast<std::uint64_t>(density * 10))});
        }
    }
    for (const Case& c : cases) {
        const std::vector<Cube> glued = primeImplicants(c.rows, c.inputs);
        GluingRun run;
        const std::vector<Cube> split = primesBySplitting(c.rows, c.inputs, &run);
        EXPECT_EQ(run.outcome, GluingRun::Outcome::Done) << c.name;
        ASSERT_EQ(split.size(), glued.size()) << c.name;
        for (std::size_t j = 0; j < split.size(); ++j) {
            EXPECT_TRUE(split[j] == glued[j]) << c.name << ", prime " << j;
        }
    }
}

// carry8 has 255 primes among millions of implicants: each prime found lies
// inside the function and leaves it when any literal goes, every true row is
// covered, and the primes are told apart.
TEST(PrimesBySplitting, CarryOfEightBitOperandsHasItsPrimes) {
    const int n = 16;
    std::vector<char> on(std::size_t{1} << n, 0);
    const auto rows = rowsOf(n, [](std::uint64_t r) { return carry(r, 8); });
    for (std::uint64_t r : rows) on[r] = 1;
    const std::vector<Cube> primes = primesBySplitting(rows, n);
    ASSERT_EQ(primes.size(), 255u);
    // Whether every row of the cube (present, polarity) is true.
    auto inside = [&](std::uint64_t present, std::uint64_t polarity) {
        const std::uint64_t free = ((std::uint64_t{1} << n) - 1) & ~present;
        std::uint64_t sub = 0;
        do {
            if (!on[(polarity & present) | sub]) return false;
            sub = (sub - free) & free;
        } while (sub != 0);
        return true;
    };
    std::vector<char> covered(on.size(), 0);
    for (std::size_t j = 0; j < primes.size(); ++j) {
        const Cube& p = primes[j];
        EXPECT_TRUE(inside(p.present, p.polarity)) << j;
        for (std::uint64_t rest = p.present; rest != 0; rest &= rest - 1) {
            const std::uint64_t literal = rest & (~rest + 1);
            EXPECT_FALSE(inside(p.present & ~literal, p.polarity)) << j << " without bit " << literal;
        }
        if (j > 0) {
            EXPECT_TRUE(gluingOrderLess(primes[j - 1], primes[j])) << j;
        }
        for (std::uint64_t r : rows) covered[r] = covered[r] || p.covers(r);
    }
    for (std::uint64_t r : rows) EXPECT_TRUE(covered[r]) << r;
}

TEST(PrimesBySplitting, EndsAsAsked) {
    const auto rows = randomRows(16, 0.5, 77);
    // A cancel raised before the run: answered once it is no longer short.
    std::atomic<bool> cancel{true};
    LongTaskControl control;
    control.cancel = &cancel;
    GluingRun stopped;
    stopped.control = &control;
    stopped.quietImplicants = 1 << 16;
    stopped.quietPrimes = 12;
    EXPECT_TRUE(primesBySplitting(rows, 16, &stopped).empty());
    EXPECT_EQ(stopped.outcome, GluingRun::Outcome::Stopped);
    // A short run is never stopped.
    GluingRun quiet = stopped;
    const std::vector<std::uint64_t> few = {3, 5, 6, 9};
    EXPECT_EQ(primesBySplitting(few, 16, &quiet).size(), 4u);
    EXPECT_EQ(quiet.outcome, GluingRun::Outcome::Done);
    // More primes than allowed: ends as soon as any cofactor has too many.
    GluingRun full;
    const auto primes = primesBySplitting(rows, 16, &full);
    ASSERT_GT(primes.size(), 12u);
    GluingRun capped;
    capped.maxPrimes = 12;
    EXPECT_TRUE(primesBySplitting(rows, 16, &capped).empty());
    EXPECT_EQ(capped.outcome, GluingRun::Outcome::TooManyPrimes);
    EXPECT_LT(capped.implicantsMet, full.implicantsMet / 10);
    // A table past the widest one.
    GluingRun wide;
    EXPECT_TRUE(primesBySplitting({1}, kMaxSplitInputs + 1, &wide).empty());
    EXPECT_EQ(wide.outcome, GluingRun::Outcome::TooLarge);
}

}  // namespace
}  // namespace qv
