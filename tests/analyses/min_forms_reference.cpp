/*
 * Finds minimal forms straight from their definition, slowly but plainly, for tests to compare
 * against. Rows are glued into primes, then every selection of primes is tried and the smallest
 * one covering the true rows is written as text. The CNF takes the same path over the complemented
 * vector, each chosen term being negated into a clause. For functions too large for that, there is
 * a lower bound from true rows that cannot share a term, and a form read off a cover search over
 * the prime chart.
 */
#include "analyses/min_forms_reference.h"

#include "analyses/primes.h"
#include "support/cover_reference.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <random>

namespace qv::min_forms_reference {

namespace {

// Polarity is compared for absent inputs too, so equal cubes match only if their dropped inputs
// hold the same leftover polarity; the gluing order in primes() ensures this.
bool sameImplicant(const Timplicant& a, const Timplicant& b, int top) {
    for (int i = 2; i <= top; ++i) {
        if (a.present[static_cast<std::size_t>(i)] != b.present[static_cast<std::size_t>(i)] ||
            a.polarity[static_cast<std::size_t>(i)] != b.polarity[static_cast<std::size_t>(i)])
            return false;
    }
    return true;
}

// Whether the implicant holds on row k (input i has bit top - i of k).
bool holds(const Timplicant& m, int top, std::size_t k) {
    for (int i = 2; i <= top; ++i) {
        if (!m.present[static_cast<std::size_t>(i)]) continue;
        // With three inputs top is 4, so input 2 reads bit 2 and input 4 reads bit 0: row 4 (100)
        // sets only the first input.
        const int bit = static_cast<int>((k >> (top - i)) & 1u);
        if (bit != m.polarity[static_cast<std::size_t>(i)]) return false;
    }
    return true;
}

}  // namespace

// Glues stage by stage; implicants of one stage all have the same number of literals, and those
// that glue with no other are primes. The result runs from most literals to fewest, and
// exhaustive() breaks ties by this order, so reordering it can change the expected text.
std::vector<Timplicant> primes(const Tfuncvector& vector) {
    const int top = vector.alphabet.top();
    const std::size_t width = static_cast<std::size_t>(top) + 1;
    std::vector<Timplicant> current;
    for (std::size_t k = 0; k < vector.values.size(); ++k) {
        // Don't-care rows are nonzero and start here as well, so they widen primes and may form
        // primes that cover no true row.
        if (!vector.values[k]) continue;
        Timplicant m{std::vector<int>(width, 0), std::vector<int>(width, 0)};
        for (int i = 2; i <= top; ++i) {
            m.present[static_cast<std::size_t>(i)] = 1;
            m.polarity[static_cast<std::size_t>(i)] = static_cast<int>((k >> (top - i)) & 1u);
        }
        current.push_back(m);
    }
    std::vector<Timplicant> result;
    while (!current.empty()) {
        std::vector<bool> used(current.size(), false);
        std::vector<Timplicant> next;
        for (std::size_t a = 0; a + 1 < current.size(); ++a) {
            for (std::size_t b = a + 1; b < current.size(); ++b) {
                int count = 0;
                int differing = 0;
                for (int i = 2; i <= top; ++i) {
                    const auto u = static_cast<std::size_t>(i);
                    const bool pa = current[a].present[u] != 0;
                    const bool pb = current[b].present[u] != 0;
                    if (pa != pb || (pa && pb && current[a].polarity[u] != current[b].polarity[u])) {
                        ++count;
                        differing = i;
                    }
                }
                // Within a stage the literal counts are equal, so differing sets of inputs give a
                // count of at least 2. A count of 1 therefore means the same inputs with one
                // opposite polarity.
                if (count != 1) continue;
                // The dropped input keeps a's polarity. Each list stays sorted by lowest row, so
                // that is 0, and one cube reached by two routes compares equal: rows 0,1 with 2,3
                // and rows 0,2 with 1,3.
                Timplicant glued = current[a];
                glued.present[static_cast<std::size_t>(differing)] = 0;
                bool there = false;
                for (const auto& e : next) there = there || sameImplicant(e, glued, top);
                if (!there) next.push_back(glued);
                // Marked even when the glued implicant was already listed: a larger implicant
                // contains both, so neither is prime.
                used[a] = true;
                used[b] = true;
            }
        }
        for (std::size_t i = 0; i < current.size(); ++i) {
            if (!used[i]) result.push_back(current[i]);
        }
        current = next;
    }
    return result;
}

std::string implicantText(const Timplicant& m, const Talphabet& alphabet) {
    std::string text;
    for (int i = 2; i <= alphabet.top(); ++i) {
        if (!m.present[static_cast<std::size_t>(i)]) continue;
        if (!m.polarity[static_cast<std::size_t>(i)]) text += "!";
        text += alphabet.names[static_cast<std::size_t>(i)];
        text += "&";
    }
    // No literals means it holds on every row; returning here also keeps pop_back off an empty
    // string.
    if (text.empty()) return "1";
    text.pop_back();
    return text;
}

namespace {

// The clause of an implicant's negation: "(a|!b)" for !a&b, "0" for no literals.
std::string clauseText(const Timplicant& m, const Talphabet& alphabet) {
    std::string text;
    for (int i = 2; i <= alphabet.top(); ++i) {
        if (!m.present[static_cast<std::size_t>(i)]) continue;
        if (!text.empty()) text += "|";
        if (m.polarity[static_cast<std::size_t>(i)]) text += "!";
        text += alphabet.names[static_cast<std::size_t>(i)];
    }
    return text.empty() ? "0" : "(" + text + ")";
}

enum class Written { Terms, Clauses };

// For Clauses the vector must already be the complement. The prime texts are written as terms in
// both cases.
ExhaustiveResult exhaustive(const Tfuncvector& vector, Written written) {
    ExhaustiveResult result;
    const auto list = primes(vector);
    for (const auto& m : list) result.primeTexts.push_back(implicantText(m, vector.alphabet));
    const int p = static_cast<int>(list.size());
    const int top = vector.alphabet.top();
    // Up to 64 rows: one bit per row.
    std::uint64_t ones = 0;
    std::uint64_t zeros = 0;
    for (std::size_t k = 0; k < vector.values.size(); ++k) {
        // Don't-care rows enter neither mask, so a selection may cover them or not.
        if (vector.values[k] == 1) ones |= std::uint64_t{1} << k;
        if (vector.values[k] == 0) zeros |= std::uint64_t{1} << k;
    }
    std::vector<std::uint64_t> rowsOf(list.size(), 0);
    for (std::size_t j = 0; j < list.size(); ++j) {
        for (std::size_t k = 0; k < vector.values.size(); ++k) {
            if (holds(list[j], top, k)) rowsOf[j] |= std::uint64_t{1} << k;
        }
    }
    // Time and memory double with each prime: 16 primes make 65536 selections, so callers must
    // keep the count small.
    const std::uint64_t selections = std::uint64_t{1} << p;
    std::vector<std::uint64_t> candidate(static_cast<std::size_t>(selections), 0);
    int best = p;
    for (std::uint64_t s = 0; s < selections; ++s) {
        // Adds the lowest selected prime to a smaller selection already computed: s = 6 (110)
        // takes candidate[4] and rowsOf[1].
        if (s > 0) candidate[s] = candidate[s & (s - 1)] | rowsOf[static_cast<std::size_t>(std::countr_zero(s))];
        const int selected = std::popcount(s);
        // Equal sizes pass, so among minimal selections the largest s wins: 110 replaces 011. The
        // selection of all primes always qualifies, so a text is always set.
        if ((candidate[s] & ones) != ones || (candidate[s] & zeros) != 0 || selected > best) continue;
        best = selected;
        std::string text;
        for (int m = 0; m < p; ++m) {
            if (((s >> m) & 1u) == 0) continue;
            const auto& prime = list[static_cast<std::size_t>(m)];
            if (!text.empty()) text += written == Written::Terms ? "|" : "&";
            text += written == Written::Terms ? implicantText(prime, vector.alphabet) : clauseText(prime, vector.alphabet);
        }
        // The empty selection passes only when there is no true row: an empty disjunction is 0, an
        // empty conjunction 1.
        result.text = s != 0 ? text : written == Written::Terms ? "0" : "1";
    }
    return result;
}

}  // namespace

ExhaustiveResult exhaustiveMinDnf(const Tfuncvector& vector) {
    return exhaustive(vector, Written::Terms);
}

// Don't-care rows keep their value, so complementing twice gives the vector back.
Tfuncvector complemented(const Tfuncvector& vector) {
    Tfuncvector result = vector;
    for (auto& value : result.values) {
        if (value == 0) value = 1;
        else if (value == 1) value = 0;
    }
    return result;
}

ExhaustiveResult exhaustiveMinCnf(const Tfuncvector& vector) {
    return exhaustive(complemented(vector), Written::Clauses);
}

// Two rows lie under a common prime exactly when the smallest cube holding both contains no 0 row.
// For a = 5 and b = 6 the free bits are 3, and rows 7, 6, 5 and 4 are checked.
bool shareAPrime(const Tfuncvector& vector, std::uint64_t a, std::uint64_t b) {
    const std::uint64_t free = a ^ b;
    // Every row of the cube: the common bits of a and b, any values of the free ones.
    for (std::uint64_t sub = free;; sub = (sub - 1) & free) {
        if (vector.values[static_cast<std::size_t>((a & ~free) | sub)] == 0) return false;
        if (sub == 0) return true;
    }
}

// A term covers at most one of the chosen rows, so their number is a lower bound on the terms of
// any form. The choice is greedy over a shuffled order; every attempt gives a valid bound and more
// attempts can only raise it.
std::size_t independentTrueRows(const Tfuncvector& vector, std::mt19937_64& rng, int attempts) {
    std::vector<std::uint64_t> ones;
    for (std::size_t k = 0; k < vector.values.size(); ++k) {
        if (vector.values[k] == 1) ones.push_back(k);
    }
    std::size_t best = 0;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        std::shuffle(ones.begin(), ones.end(), rng);
        std::vector<std::uint64_t> chosen;
        for (std::uint64_t row : ones) {
            bool alone = true;
            for (std::size_t j = 0; j < chosen.size() && alone; ++j) alone = !shareAPrime(vector, row, chosen[j]);
            if (alone) chosen.push_back(row);
        }
        best = std::max(best, chosen.size());
    }
    return best;
}

// Empty text means the chart has no rows or exceeds the limits, not that a form was found; callers
// must skip it.
std::string plainSearchText(const Tfuncvector& vector, int n, std::size_t maxPrimes) {
    const testing::CoverProblem chart = testing::primeChart(vector, n);
    if (chart.rows == 0 || chart.rows > 256 || chart.columns.size() > maxPrimes) return {};
    std::vector<std::uint64_t> minterms;
    for (std::size_t k = 0; k < vector.values.size(); ++k) {
        if (vector.values[k] == 1) minterms.push_back(k);
    }
    // Chart column numbers index this list below, so both must hold the primes in the same order.
    const auto primes = primeImplicants(minterms, n);
    const int k = testing::smallCoverMinimum(chart);
    // Inputs start at index 2 of the alphabet, while termText takes names counted from the first
    // input.
    const std::vector<std::string> names(vector.alphabet.names.begin() + 2, vector.alphabet.names.end());
    std::string text;
    for (int j : testing::smallCoverLargest(chart, k)) {
        if (!text.empty()) text += '|';
        text += termText(primes[static_cast<std::size_t>(j)], names);
    }
    return text;
}

}  // namespace qv::min_forms_reference
