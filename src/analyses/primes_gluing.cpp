// The gluing stages behind primeImplicants(): each stage indexes its list by
// literals, glues every pair that differs in one input in list order, and keeps
// the entries that glued with none as primes. Only two lists live at a time.
#include "analyses/primes.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace qv {

namespace {

struct ImplicantHash {
    std::size_t operator()(const Cube& m) const {
        // splitmix64 finaliser over both masks
        std::uint64_t x = m.present * 0x9e3779b97f4a7c15ULL ^ (m.polarity + 0x632be59bd9b4e019ULL);
        x ^= x >> 30;
        x *= 0xbf58476d1ce4e5b9ULL;
        x ^= x >> 27;
        x *= 0x94d049bb133111ebULL;
        x ^= x >> 31;
        return static_cast<std::size_t>(x);
    }
};

// An open-addressing table from implicants to entry numbers (linear probing,
// at most half full, so a lookup ends at an empty slot within a few steps).
// Slots are one flat array: no allocation per entry. A table of millions of
// slots takes a noticeable time to fill or rehash, so the operations that walk
// slots (clear, makeRoom) call `stop` every kSlotsPerPoll slots and give up,
// returning false and leaving the table unusable, when it says so.
class ImplicantIndex {
public:
    static constexpr std::size_t kSlotsPerPoll = std::size_t{1} << 16;

    // Empties the table and gives it room for `expected` entries.
    template <class Stop>
    bool clear(std::size_t expected, const Stop& stop) {
        size_ = 0;
        return fill(slots_, capacityFor(expected), stop);
    }
    // Makes room for `more` entries beyond those held, so that as many
    // inserts follow without growing.
    template <class Stop>
    bool makeRoom(std::size_t more, const Stop& stop) {
        if (2 * (size_ + more) + 2 <= slots_.size()) return true;
        std::vector<Slot> old;
        old.swap(slots_);
        if (!fill(slots_, capacityFor(size_ + more), stop)) return false;
        size_ = 0;
        std::size_t sincePoll = 0;
        for (const Slot& s : old) {
            if (s.value >= 0) place(s.key, s.value);
            if (++sincePoll == kSlotsPerPoll) {
                sincePoll = 0;
                if (stop()) return false;
            }
        }
        return true;
    }
    // The slot value for `key`, -1 when absent.
    int find(const Cube& key) const {
        for (std::size_t i = hash_(key) & (slots_.size() - 1);; i = (i + 1) & (slots_.size() - 1)) {
            const Slot& s = slots_[i];
            if (s.value < 0) return -1;
            if (s.key == key) return s.value;
        }
    }
    // Inserts key -> value when absent; returns a reference to the stored value.
    // `fresh` tells whether it was absent. The room was made beforehand.
    int& insert(const Cube& key, int value, bool& fresh) {
        if (2 * (size_ + 1) > slots_.size()) makeRoom(1, [] { return false; });
        for (std::size_t i = hash_(key) & (slots_.size() - 1);; i = (i + 1) & (slots_.size() - 1)) {
            Slot& s = slots_[i];
            if (s.value < 0) {
                s.key = key;
                s.value = value;
                ++size_;
                fresh = true;
                return s.value;
            }
            if (s.key == key) {
                fresh = false;
                return s.value;
            }
        }
    }

private:
    struct Slot {
        Cube key;
        int value = -1;
    };
    static std::size_t capacityFor(std::size_t entries) {
        std::size_t capacity = 16;
        while (capacity < 2 * entries + 2) capacity *= 2;
        return capacity;
    }
    // `slots` as `capacity` empty slots, written a part at a time.
    template <class Stop>
    static bool fill(std::vector<Slot>& slots, std::size_t capacity, const Stop& stop) {
        slots.clear();
        slots.reserve(capacity);
        while (slots.size() < capacity) {
            slots.resize(std::min(capacity, slots.size() + kSlotsPerPoll));
            if (slots.size() < capacity && stop()) return false;
        }
        return true;
    }
    void place(const Cube& key, int value) {
        bool fresh = false;
        insert(key, value, fresh);
    }
    std::vector<Slot> slots_{16};
    std::size_t size_ = 0;
    ImplicantHash hash_;
};

// The literals of an implicant alone: two implicants of one stage glue when
// these keys differ in exactly one polarity bit of the same present mask.
Cube literals(const Cube& m) { return {m.present, m.polarity & m.present}; }

}  // namespace

std::vector<Cube> primeImplicants(const std::vector<std::uint64_t>& minterms, int inputs,
                                       std::vector<GluingStage>* stages, GluingRun* run) {
    GluingRun defaults;
    GluingRun& g = run ? *run : defaults;
    g.outcome = GluingRun::Outcome::Done;
    g.implicantsMet = 0;
    g.peakHeld = 0;
    if (minterms.size() > kMaxGluingImplicants) {
        g.outcome = GluingRun::Outcome::TooLarge;
        return {};
    }
    const std::uint64_t all =
        inputs >= 64 ? ~std::uint64_t{0} : ((std::uint64_t{1} << inputs) - 1);
    std::vector<Cube> current;
    current.reserve(minterms.size());
    for (std::uint64_t row : minterms) current.push_back({all, row & all});

    std::vector<Cube> primes;
    std::vector<Cube> next;
    std::vector<char> used;
    std::vector<int> chain;  // earlier entry with the same literals, or -1
    ImplicantIndex byLiterals;  // literals -> last entry
    ImplicantIndex inNext;      // the entries of `next`
    std::vector<std::pair<int, std::uint64_t>> partners;  // (entry b, differing bit)

    // Polls the control, except in a short gluing (few implicants met,
    // counting those this stage has made so far, and few primes): true when
    // the gluing must stop now.
    auto stopNow = [&] {
        if (!g.control) return false;
        const bool quiet = g.implicantsMet + next.size() <= g.quietImplicants && primes.size() <= g.quietPrimes;
        if (quiet || !g.control->stopRequested()) return false;
        g.outcome = GluingRun::Outcome::Stopped;
        return true;
    };
    std::size_t sincePoll = 0;
    // True when the gluing must end now; polls every kGluingPollEvery calls.
    auto mustEnd = [&](std::size_t heldNow, std::size_t primesNow) {
        g.peakHeld = std::max(g.peakHeld, heldNow);
        if (heldNow > 2 * kMaxGluingImplicants) {
            g.outcome = GluingRun::Outcome::TooLarge;
            return true;
        }
        if (primesNow > g.maxPrimes) {
            g.outcome = GluingRun::Outcome::TooManyPrimes;
            return true;
        }
        if (++sincePoll < kGluingPollEvery) return false;
        sincePoll = 0;
        return stopNow();
    };

    while (!current.empty()) {
        const int size = static_cast<int>(current.size());
        g.implicantsMet += current.size();
        used.assign(current.size(), 0);
        chain.assign(current.size(), -1);
        next.clear();
        if (!byLiterals.clear(current.size(), stopNow)) return {};
        for (int i = 0; i < size; ++i) {
            bool fresh = false;
            int& last = byLiterals.insert(literals(current[static_cast<std::size_t>(i)]), i, fresh);
            if (!fresh) {
                chain[static_cast<std::size_t>(i)] = last;
                last = i;
            }
            if (i % kGluingPollEvery == kGluingPollEvery - 1 && stopNow()) return {};
        }
        if (!inNext.clear(current.size() * 2, stopNow)) return {};

        for (int a = 0; a < size; ++a) {
            const Cube& ma = current[static_cast<std::size_t>(a)];
            const Cube key = literals(ma);
            partners.clear();
            for (std::uint64_t rest = ma.present; rest != 0; rest &= rest - 1) {
                const std::uint64_t bit = rest & (~rest + 1);
                // The chain runs from the last entry down: the partners after a come first.
                for (int b = byLiterals.find({key.present, key.polarity ^ bit}); b > a;
                     b = chain[static_cast<std::size_t>(b)]) {
                    partners.emplace_back(b, bit);
                }
            }
            // Partners in list order; one entry differs from a at one input only.
            std::sort(partners.begin(), partners.end());
            if (!inNext.makeRoom(partners.size(), stopNow)) return {};
            for (const auto& [b, bit] : partners) {
                const Cube glued{ma.present & ~bit, ma.polarity};
                bool fresh = false;
                inNext.insert(glued, static_cast<int>(next.size()), fresh);
                if (fresh) next.push_back(glued);
                used[static_cast<std::size_t>(a)] = 1;
                used[static_cast<std::size_t>(b)] = 1;
            }
            if (next.size() > kMaxGluingImplicants || mustEnd(current.size() + next.size(), primes.size())) {
                if (g.outcome == GluingRun::Outcome::Done) g.outcome = GluingRun::Outcome::TooLarge;
                return {};
            }
        }
        for (int i = 0; i < size; ++i) {
            if (!used[static_cast<std::size_t>(i)]) primes.push_back(current[static_cast<std::size_t>(i)]);
        }
        if (primes.size() > g.maxPrimes) {
            g.outcome = GluingRun::Outcome::TooManyPrimes;
            return {};
        }
        if (stages) stages->push_back({current, used});
        current.swap(next);
    }
    return primes;
}

}  // namespace qv
