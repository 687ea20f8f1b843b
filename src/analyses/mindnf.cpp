#include "analyses/mindnf.h"

#include <cstddef>
#include <cstdint>
#include <vector>

#include "analyses/mindnf_cover.h"
#include "analyses/mindnf_primes.h"
#include "analyses/vector_rows.h"

namespace qv {

namespace {

using mindnf_detail::Implicant;

// Above this many prime implicants the search runs only with long tasks allowed.
constexpr std::size_t kShortTaskPrimes = 12;

}  // namespace

std::string mindnfText(const Tfuncvector& vector, Session& session) {
    // The inputs are the alphabet entries that are not the constants "0" and
    // "1"; rows beyond the stored values count as 0 (vector_rows.h).
    const auto layout = rows_detail::readRows(vector);
    const int n = layout.inputCount();
    // A vector holds 1,024 values at most; an implicant, 64 inputs.
    if (layout.rows > kMaxVectorValues || n > mindnf_detail::kMaxImplicantInputs) {
        session.setError(ErrUnallowed);
        return std::string();
    }
    std::vector<std::string> names;
    names.reserve(static_cast<std::size_t>(n));
    for (int index : layout.inputs) names.push_back(vector.alphabet.names[static_cast<std::size_t>(index)]);

    std::vector<std::uint64_t> minterms;
    for (int row = 0; row < layout.rows; ++row) {
        if (rows_detail::rowValue(vector, layout, row)) minterms.push_back(static_cast<std::uint64_t>(row));
    }

    const std::vector<Implicant> primes = mindnf_detail::primeImplicants(minterms, n);
    if (primes.size() > kShortTaskPrimes && !session.options.allowLongTasks) {
        session.setError(ErrLongTask);
        return std::string();
    }
    if (minterms.empty()) return "0";

    // Column j of the cover problem: the true rows (by their place in
    // `minterms`) that prime j covers.
    std::vector<std::vector<int>> columns(primes.size());
    for (std::size_t j = 0; j < primes.size(); ++j) {
        for (std::size_t t = 0; t < minterms.size(); ++t) {
            if (primes[j].covers(minterms[t])) columns[j].push_back(static_cast<int>(t));
        }
    }
    const bool longTask = primes.size() > kShortTaskPrimes;
    const auto cover = mindnf_detail::minimumCover(static_cast<int>(minterms.size()), columns,
                                                   longTask ? &session.longTasks : nullptr);
    if (cover.stopped) {
        session.setError(ErrLongTask);
        return std::string();
    }
    if (!cover.coverable) {  // cannot happen: every true row lies in a prime implicant
        session.setError(ErrUnallowed);
        return std::string();
    }

    std::string text;
    for (int j : cover.chosen) {
        if (!text.empty()) text += '|';
        text += mindnf_detail::implicantText(primes[static_cast<std::size_t>(j)], names);
    }
    return text.empty() ? "0" : text;
}

}  // namespace qv
