/*
 * Finds the prime implicants of a set of minterms by gluing in stages, and prints an implicant as
 * a product. Two entries with the same present mask and one opposite polarity bit lose that input
 * and pass to the next stage; entries without a partner are primes. A glued entry keeps its
 * earlier partner's polarity even at the dropped input, so matching goes through literals(), which
 * masks such leftovers off.
 */
#include "analyses/mindnf_primes.h"

#include <algorithm>
#include <cstddef>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace qv::mindnf_detail {

namespace {

// Raw polarity is mixed in, so implicants that differ only at a dropped input hash apart; a lookup
// by literals needs a key from literals().
struct ImplicantHash {
    std::size_t operator()(const Implicant& m) const {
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

// The literals of an implicant alone: two implicants of one stage glue when
// these keys differ in exactly one polarity bit of the same present mask.
Implicant literals(const Implicant& m) { return {m.present, m.polarity & m.present}; }

}  // namespace

std::vector<Implicant> primeImplicants(const std::vector<std::uint64_t>& minterms, int inputs,
                                       std::vector<GluingStage>* stages) {
    // Shifting a 64-bit value by 64 is undefined, hence the separate case; 3 inputs give 7.
    const std::uint64_t all =
        inputs >= 64 ? ~std::uint64_t{0} : ((std::uint64_t{1} << inputs) - 1);
    std::vector<Implicant> current;
    current.reserve(minterms.size());
    for (std::uint64_t row : minterms) current.push_back({all, row & all});

    std::vector<Implicant> primes;
    std::vector<Implicant> next;
    std::vector<char> used;
    std::vector<int> chain;  // earlier entry with the same literals, or -1
    std::unordered_map<Implicant, int, ImplicantHash> byLiterals;  // literals -> last entry
    std::unordered_set<Implicant, ImplicantHash> inNext;
    std::vector<std::pair<int, std::uint64_t>> partners;  // (entry b, differing bit)

    while (!current.empty()) {
        const int size = static_cast<int>(current.size());
        used.assign(current.size(), 0);
        chain.assign(current.size(), -1);
        byLiterals.clear();
        byLiterals.reserve(current.size());
        for (int i = 0; i < size; ++i) {
            auto [it, fresh] = byLiterals.try_emplace(literals(current[static_cast<std::size_t>(i)]), i);
            // Equal literals are linked from the latest entry back: entries 0, 2 and 5 leave 5 in
            // the map, chain[5] = 2, chain[2] = 0 and chain[0] = -1.
            if (!fresh) {
                chain[static_cast<std::size_t>(i)] = it->second;
                it->second = i;
            }
        }
        next.clear();
        inNext.clear();
        inNext.reserve(current.size() * 2);

        for (int a = 0; a < size; ++a) {
            const Implicant& ma = current[static_cast<std::size_t>(a)];
            const Implicant key = literals(ma);
            partners.clear();
            for (std::uint64_t rest = ma.present; rest != 0; rest &= rest - 1) {
                const std::uint64_t bit = rest & (~rest + 1);
                auto it = byLiterals.find({key.present, key.polarity ^ bit});
                if (it == byLiterals.end()) continue;
                for (int b = it->second; b >= 0; b = chain[static_cast<std::size_t>(b)]) {
                    if (b > a) partners.emplace_back(b, bit);
                }
            }
            // Partners in list order; one entry differs from a at one input only.
            std::sort(partners.begin(), partners.end());
            for (const auto& [b, bit] : partners) {
                // Rows 5 (101) and 7 (111) differ in bit 010 and give present 101, with polarity
                // 101 when 5 comes first.
                const Implicant glued{ma.present & ~bit, ma.polarity};
                if (inNext.insert(glued).second) next.push_back(glued);
                // Set even when next already holds the glued entry; otherwise the members of a
                // repeated gluing could pass for primes.
                used[static_cast<std::size_t>(a)] = 1;
                used[static_cast<std::size_t>(b)] = 1;
            }
        }
        for (int i = 0; i < size; ++i) {
            if (!used[static_cast<std::size_t>(i)]) primes.push_back(current[static_cast<std::size_t>(i)]);
        }
        // Copied before the swap replaces current; the last stage, where nothing glues, is
        // recorded too.
        if (stages) stages->push_back({current, used});
        current.swap(next);
    }
    return primes;
}

}  // namespace qv::mindnf_detail

namespace qv::mindnf_detail {

std::string implicantText(const Implicant& m, const std::vector<std::string>& names) {
    const int n = static_cast<int>(names.size());
    std::string text;
    for (int j = 0; j < n; ++j) {
        // The first name belongs to the highest of the n bits: with names a, b, c, present 101 and
        // polarity 001 give "!a&c".
        const std::uint64_t bit = std::uint64_t{1} << (n - 1 - j);
        if ((m.present & bit) == 0) continue;
        if (!text.empty()) text += '&';
        if ((m.polarity & bit) == 0) text += '!';
        text += names[static_cast<std::size_t>(j)];
    }
    // A product without literals is true everywhere.
    return text.empty() ? "1" : text;
}

}  // namespace qv::mindnf_detail
