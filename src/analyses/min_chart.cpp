// Reading the rows to cover and building the prime chart's columns: see
// min_chart.h.
#include "analyses/min_chart.h"

#include <cstddef>

namespace qv {

RowSets readRowSets(const Tfuncvector& vector, const VectorRows& layout, long long rowCount, MinFormKind form) {
    RowSets sets;
    for (long long row = 0; row < rowCount; ++row) {
        const std::uint8_t stored = row < layout.rows ? vector.values[static_cast<std::size_t>(row)] : 0;
        if (stored == kDontCare) {
            sets.gluingRows.push_back(static_cast<std::uint64_t>(row));
            continue;
        }
        const bool on = (stored != 0) != (form == MinFormKind::Conjunctive);
        if (!on) continue;
        sets.onRows.push_back(static_cast<std::uint64_t>(row));
        sets.gluingRows.push_back(static_cast<std::uint64_t>(row));
    }
    return sets;
}

std::vector<std::vector<int>> chartColumns(const std::vector<Cube>& primes, const std::vector<std::uint64_t>& onRows,
                                           int inputs, long long rowCount) {
    // Each prime's rows are listed from its free inputs, ascending.
    std::vector<int> onIndex(static_cast<std::size_t>(rowCount), -1);
    for (std::size_t t = 0; t < onRows.size(); ++t) onIndex[onRows[t]] = static_cast<int>(t);
    const std::uint64_t allInputs = inputs >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << inputs) - 1;
    std::vector<std::vector<int>> columns(primes.size());
    for (std::size_t j = 0; j < primes.size(); ++j) {
        const std::uint64_t fixed = primes[j].polarity & primes[j].present;
        const std::uint64_t free = allInputs & ~primes[j].present;
        // The subsets of `free` in increasing order, the empty one first.
        std::uint64_t sub = 0;
        do {
            const std::uint64_t row = fixed | sub;
            if (row < static_cast<std::uint64_t>(rowCount) && onIndex[row] >= 0) columns[j].push_back(onIndex[row]);
            sub = (sub - free) & free;
        } while (sub != 0);
    }
    return columns;
}

}  // namespace qv
