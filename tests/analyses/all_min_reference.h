// The reference for every minimal form, sharing nothing with the code under
// test: the primes of the reference gluing (min_forms_reference), the
// smallest size by iterative deepening, and every cover of that size by
// branching on the lowest open row (each cover reached once: a branch forbids
// the primes its earlier siblings took), sorted by the tie-break (the cover
// holding the highest differing prime first). Rows as bits of one word: at
// most 6 inputs.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "analyses/all_min.h"
#include "analyses/min_forms_reference.h"

namespace qv::all_min_reference {

struct Reference {
    std::vector<std::vector<std::string>> forms;  // each as its prime texts, ascending prime order
    long long count = 0;
};

// Rows of the reference implicant (alphabet index i owns bit top - i).
inline std::uint64_t rowsOf(const min_forms_reference::Timplicant& m, int top, std::size_t rows) {
    std::uint64_t mask = 0;
    for (std::size_t k = 0; k < rows; ++k) {
        bool holds = true;
        for (int i = 2; i <= top; ++i) {
            const auto u = static_cast<std::size_t>(i);
            if (m.present[u] && static_cast<int>((k >> (top - i)) & 1u) != m.polarity[u]) holds = false;
        }
        if (holds) mask |= std::uint64_t{1} << k;
    }
    return mask;
}

// All covers of `on` by at most `budget` of `columns`, none of `forbidden`.
inline void coversWithin(const std::vector<std::uint64_t>& columns, std::uint64_t open, int budget, std::vector<char>& forbidden,
                  std::vector<int>& chosen, std::vector<std::vector<int>>& found) {
    if (open == 0) {
        std::vector<int> sorted = chosen;
        std::sort(sorted.begin(), sorted.end());
        found.push_back(sorted);
        return;
    }
    if (budget == 0) return;
    const int row = __builtin_ctzll(open);
    std::vector<int> tried;
    for (std::size_t j = 0; j < columns.size(); ++j) {
        if (forbidden[j] || !((columns[j] >> row) & 1u)) continue;
        chosen.push_back(static_cast<int>(j));
        coversWithin(columns, open & ~columns[j], budget - 1, forbidden, chosen, found);
        chosen.pop_back();
        forbidden[j] = 1;
        tried.push_back(static_cast<int>(j));
    }
    for (int j : tried) forbidden[static_cast<std::size_t>(j)] = 0;
}

inline Reference reference(const Tfuncvector& searched) {
    const auto primes = min_forms_reference::primes(searched);
    const int top = searched.alphabet.top();
    std::uint64_t on = 0;
    for (std::size_t k = 0; k < searched.values.size(); ++k) {
        if (searched.values[k] == 1) on |= std::uint64_t{1} << k;
    }
    std::vector<std::uint64_t> columns;
    for (const auto& p : primes) columns.push_back(rowsOf(p, top, searched.values.size()));
    std::vector<std::vector<int>> found;
    for (int k = 0; found.empty(); ++k) {
        std::vector<char> forbidden(columns.size(), 0);
        std::vector<int> chosen;
        coversWithin(columns, on, k, forbidden, chosen, found);
    }
    // The tie-break: the cover holding the highest prime where two differ first.
    std::sort(found.begin(), found.end(), [](const std::vector<int>& a, const std::vector<int>& b) {
        return std::lexicographical_compare(a.rbegin(), a.rend(), b.rbegin(), b.rend(), std::greater<int>());
    });
    Reference ref;
    ref.count = static_cast<long long>(found.size());
    for (std::size_t f = 0; f < found.size() && f < kMaxListedForms; ++f) {
        std::vector<std::string> texts;
        for (int j : found[f]) texts.push_back(min_forms_reference::implicantText(primes[static_cast<std::size_t>(j)], searched.alphabet));
        ref.forms.push_back(texts);
    }
    return ref;
}

}  // namespace qv::all_min_reference
