// Prime implicants of a function by the Quine gluing stages, on bit masks:
// each stage holds only the implicants it really meets (a hash of their
// literals finds the partners), never a table over all 3^n conjunctions, and
// no list grows past kMaxGluingImplicants. Implicants are cubes (cube.h); the
// gluing leaves an input it makes absent with the polarity it had.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "analyses/cube.h"
#include "workspace/long_task.h"

namespace qv {

// The prime implicants of the function whose true rows are `minterms`
// (ascending row numbers, each below 2^inputs), in the order the gluing stages
// give them: the implicants that could not be glued in stage 1 in row order,
// then those of stage 2, and so on. Within a stage the pairs (a, b) of the
// current list are glued in list order, a before b, the glued implicant being a
// with the differing input made absent; it joins the next list unless an equal
// one is already there.
//
// When `stages` is given, it receives every stage's list with the implicants
// that were glued marked (a stage without any glued one is the last).
struct GluingStage {
    std::vector<Cube> implicants;
    std::vector<char> glued;  // 1 where the implicant was glued with another
};

// The most implicants one stage's list may hold (16 bytes each, about as much
// again for the hash that finds partners): past it the gluing ends as too large.
inline constexpr std::size_t kMaxGluingImplicants = std::size_t{1} << 22;

// Where the gluing polls, stops and counts. With `control`, it polls every
// kGluingPollEvery implicants (and while it fills or rehashes a large index)
// once it has met more than `quietImplicants`, counting those the running
// stage has made so far, or found more than `quietPrimes` primes (a short task
// is never stopped). It ends early, with `outcome` saying why, when the control asks to stop, when a list
// would pass kMaxGluingImplicants, or when more than `maxPrimes` primes are found.
struct GluingRun {
    enum class Outcome { Done, Stopped, TooLarge, TooManyPrimes };
    const LongTaskControl* control = nullptr;
    std::size_t quietImplicants = 0;
    std::size_t quietPrimes = 0;
    std::size_t maxPrimes = static_cast<std::size_t>(-1);

    Outcome outcome = Outcome::Done;
    std::size_t implicantsMet = 0;  // entries of all stage lists together
    std::size_t peakHeld = 0;       // most entries in two consecutive lists at once
};
inline constexpr std::size_t kGluingPollEvery = 4096;

std::vector<Cube> primeImplicants(const std::vector<std::uint64_t>& minterms, int inputs,
                                       std::vector<GluingStage>* stages = nullptr, GluingRun* run = nullptr);

// The same primes in the same order as primeImplicants() without its stages,
// from the truth table split on one input at a time: only the primes of
// cofactors are ever made, so a function with few primes but millions of
// implicants (a carry of eight-bit numbers: 255 primes) takes milliseconds
// where the gluing takes seconds. `run` is used as by primeImplicants(),
// implicantsMet counting the primes of all cofactors and peakHeld the most
// held at once. The table has 2^inputs bits: more than kMaxSplitInputs
// inputs end as too large.
inline constexpr int kMaxSplitInputs = 16;
std::vector<Cube> primesBySplitting(const std::vector<std::uint64_t>& minterms, int inputs,
                                         GluingRun* run = nullptr);

// The order of the gluing stages' primes: a prime of more absent inputs comes
// later; among primes of as many, the one with the lower lowest row (the
// present literals as a row number) first, then the one whose absent inputs,
// as ascending lists of row bits, come first. Each stage's list holds its
// implicants in that order, the gluing keeping the earlier partner's
// polarity, which is 0 at every absent input.
bool gluingOrderLess(const Cube& a, const Cube& b);

}  // namespace qv
