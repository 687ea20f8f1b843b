// primesBySplitting(): the prime implicants from the truth table, split on one
// input at a time, never meeting an implicant that is not prime in some
// cofactor. The primes of f that do not hold the split input x are the primes
// of f0 & f1; those with !x are !x joined to the primes of f0 that are not
// primes of f0 & f1; those with x likewise from f1. Each distinct cofactor
// is solved once, the deepest first, and a cofactor has at most as many primes
// as the function itself, so a list past the limits ends the run at once.
// The result is sorted into the order of the gluing stages (see the header).
#include "analyses/primes.h"

#include <algorithm>
#include <bit>
#include <iterator>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

namespace qv {

namespace {

// The distinct tables of one depth: functions of the `bits` lowest inputs,
// stored one after another in `words` words each (a table of fewer than 64
// rows sits in the low bits of one word).
class Level {
public:
    explicit Level(int bits) : bits_(bits), words_(bits >= 6 ? std::size_t{1} << (bits - 6) : 1) {}

    int bits() const { return bits_; }
    std::size_t words() const { return words_; }
    std::size_t size() const { return kinds_.size(); }
    const std::uint64_t* table(std::size_t i) const { return &store_[i * words_]; }

    // The index of the table `t` (words() words), added when new.
    std::size_t intern(const std::uint64_t* t) {
        std::uint64_t h = 0x9e3779b97f4a7c15ULL;
        for (std::size_t w = 0; w < words_; ++w) {
            h ^= t[w] + 0x632be59bd9b4e019ULL + (h << 6) + (h >> 2);
        }
        auto [first, last] = byHash_.equal_range(h);
        for (auto it = first; it != last; ++it) {
            if (std::equal(t, t + words_, table(it->second))) return it->second;
        }
        const std::size_t index = kinds_.size();
        store_.insert(store_.end(), t, t + words_);
        byHash_.emplace(h, index);
        kinds_.push_back(kindOf(t));
        return index;
    }

    // 0: no true row, 1: every row true, 2: neither.
    int kind(std::size_t i) const { return kinds_[i]; }

private:
    int kindOf(const std::uint64_t* t) const {
        const std::uint64_t full = bits_ >= 6 ? ~std::uint64_t{0} : (std::uint64_t{1} << (std::size_t{1} << bits_)) - 1;
        bool none = true;
        bool all = true;
        for (std::size_t w = 0; w < words_; ++w) {
            none = none && t[w] == 0;
            all = all && t[w] == full;
        }
        return none ? 0 : all ? 1 : 2;
    }

    int bits_;
    std::size_t words_;
    std::vector<std::uint64_t> store_;
    std::vector<int> kinds_;
    std::unordered_multimap<std::uint64_t, std::size_t> byHash_;
};

bool canonicalLess(const Cube& a, const Cube& b) {
    return a.present != b.present ? a.present < b.present : a.polarity < b.polarity;
}

}  // namespace

bool gluingOrderLess(const Cube& a, const Cube& b) {
    const int freeA = std::popcount(~a.present);
    const int freeB = std::popcount(~b.present);
    if (freeA != freeB) return freeA < freeB;
    const std::uint64_t lowA = a.polarity & a.present;
    const std::uint64_t lowB = b.polarity & b.present;
    if (lowA != lowB) return lowA < lowB;
    // The absent inputs as ascending bit lists, compared in order: the lowest
    // input absent in one only decides.
    const std::uint64_t differ = ~a.present ^ ~b.present;
    if (differ == 0) return false;
    return (~a.present & (differ & (~differ + 1))) != 0;
}

std::vector<Cube> primesBySplitting(const std::vector<std::uint64_t>& minterms, int inputs, GluingRun* run) {
    GluingRun defaults;
    GluingRun& g = run ? *run : defaults;
    g.outcome = GluingRun::Outcome::Done;
    g.implicantsMet = 0;
    g.peakHeld = 0;
    if (inputs < 0 || inputs > kMaxSplitInputs) {
        g.outcome = GluingRun::Outcome::TooLarge;
        return {};
    }
    const std::uint64_t above = ~((std::uint64_t{1} << inputs) - 1);

    // The tables of every depth, from the whole function (depth 0) down to
    // single rows, each cofactor interned once; children[d][i] are the
    // indexes, one depth down, of table i's f0, f1 and f0 & f1.
    std::vector<Level> levels;
    levels.reserve(static_cast<std::size_t>(inputs) + 1);
    levels.emplace_back(inputs);
    {
        std::vector<std::uint64_t> top(levels[0].words(), 0);
        for (std::uint64_t row : minterms) {
            if ((row & above) == 0) top[row >> 6] |= std::uint64_t{1} << (row & 63);
        }
        levels[0].intern(top.data());
    }

    std::size_t work = 0;  // tables and implicants made so far
    std::size_t sincePoll = 0;
    std::size_t longest = 0;  // the longest prime list so far
    // True when the run must end now: a list past the limits, or a stop asked
    // for once the run is no longer short (polled every kGluingPollEvery units).
    auto mustEnd = [&](std::size_t units) {
        work += units;
        if (longest > g.maxPrimes) {
            g.outcome = GluingRun::Outcome::TooManyPrimes;
            return true;
        }
        if (g.peakHeld > 2 * kMaxGluingImplicants) {
            g.outcome = GluingRun::Outcome::TooLarge;
            return true;
        }
        sincePoll += units;
        if (sincePoll < kGluingPollEvery) return false;
        sincePoll = 0;
        if (!g.control || (work <= g.quietImplicants && longest <= g.quietPrimes)) return false;
        if (!g.control->stopRequested()) return false;
        g.outcome = GluingRun::Outcome::Stopped;
        return true;
    };

    std::vector<std::vector<std::size_t>> children(static_cast<std::size_t>(inputs));
    std::vector<std::uint64_t> half0, half1, both;
    for (int d = 0; d < inputs; ++d) {
        levels.emplace_back(levels[static_cast<std::size_t>(d)].bits() - 1);
        Level& down = levels.back();
        const Level& parent = levels[static_cast<std::size_t>(d)];
        const std::size_t w = down.words();
        half0.assign(w, 0);
        half1.assign(w, 0);
        both.assign(w, 0);
        std::vector<std::size_t>& kids = children[static_cast<std::size_t>(d)];
        kids.assign(3 * parent.size(), 0);
        for (std::size_t i = 0; i < parent.size(); ++i) {
            if (parent.kind(i) != 2) continue;  // a constant has no cofactors to solve
            const std::uint64_t* t = parent.table(i);
            if (parent.bits() >= 7) {
                std::copy(t, t + w, half0.begin());
                std::copy(t + w, t + 2 * w, half1.begin());
            } else {
                const unsigned half = 1u << (parent.bits() - 1);
                const std::uint64_t mask = (std::uint64_t{1} << half) - 1;
                half0[0] = t[0] & mask;
                half1[0] = (t[0] >> half) & mask;
            }
            for (std::size_t k = 0; k < w; ++k) both[k] = half0[k] & half1[k];
            kids[3 * i] = down.intern(half0.data());
            kids[3 * i + 1] = down.intern(half1.data());
            kids[3 * i + 2] = down.intern(both.data());
            if (mustEnd(1)) return {};
        }
    }

    // The primes of every table, the deepest depth first; only two depths'
    // lists live at a time, each sorted by canonicalLess.
    std::vector<std::vector<Cube>> below;
    std::vector<Cube> only0, only1;
    for (int d = inputs; d >= 0; --d) {
        const Level& level = levels[static_cast<std::size_t>(d)];
        std::vector<std::vector<Cube>> here(level.size());
        std::size_t held = 0;
        for (const auto& list : below) held += list.size();
        // The split input of this depth, as a row bit.
        const std::uint64_t bit = level.bits() > 0 ? std::uint64_t{1} << (level.bits() - 1) : 0;
        for (std::size_t i = 0; i < level.size(); ++i) {
            std::vector<Cube>& primes = here[i];
            if (level.kind(i) == 1) {
                primes.push_back({0, 0});
            } else if (level.kind(i) == 2) {
                const std::size_t* kid = &children[static_cast<std::size_t>(d)][3 * i];
                const std::vector<Cube>& p0 = below[kid[0]];
                const std::vector<Cube>& p1 = below[kid[1]];
                const std::vector<Cube>& p01 = below[kid[2]];
                only0.clear();
                only1.clear();
                std::set_difference(p0.begin(), p0.end(), p01.begin(), p01.end(), std::back_inserter(only0),
                                    canonicalLess);
                std::set_difference(p1.begin(), p1.end(), p01.begin(), p01.end(), std::back_inserter(only1),
                                    canonicalLess);
                primes.reserve(p01.size() + only0.size() + only1.size());
                primes.insert(primes.end(), p01.begin(), p01.end());
                for (const Cube& p : only0) primes.push_back({p.present | bit, p.polarity});
                for (const Cube& p : only1) primes.push_back({p.present | bit, p.polarity | bit});
                std::sort(primes.begin(), primes.end(), canonicalLess);
            }
            held += primes.size();
            longest = std::max(longest, primes.size());
            g.implicantsMet += primes.size();
            g.peakHeld = std::max(g.peakHeld, held);
            if (mustEnd(primes.size() + 1)) return {};
        }
        below = std::move(here);
    }

    std::vector<Cube> primes = std::move(below.front());
    std::sort(primes.begin(), primes.end(), gluingOrderLess);
    return primes;
}

}  // namespace qv
