// One search for both minimal forms: the rows to cover and the rows free to
// glue are read from the vector (complemented for the CNF), the primes come
// in the order of the gluing stages (from the stages themselves where they are
// shown, else from splitting the table), the exact minimum cover picks the
// terms, and only the final writing differs between the forms: the result
// keeps the chosen primes, and its text is written from them.
#include "analyses/min_forms.h"

#include <cstddef>
#include <cstdint>
#include <thread>
#include <vector>

#include "analyses/min_chart.h"
#include "analyses/vector_rows.h"
#include "cover/cover.h"

namespace qv {

namespace {

// The primes alone on some row of the chart, ascending.
std::vector<int> essentialPrimes(const std::vector<std::vector<int>>& chart, std::size_t primeCount) {
    std::vector<char> alone(primeCount, 0);
    for (const auto& covering : chart) {
        if (covering.size() == 1) alone[static_cast<std::size_t>(covering.front())] = 1;
    }
    std::vector<int> essential;
    for (std::size_t j = 0; j < primeCount; ++j) {
        if (alone[j]) essential.push_back(static_cast<int>(j));
    }
    return essential;
}

MinFormResult minimalForm(const Tfuncvector& vector, const MinFormParams& params, MinFormKind form) {
    MinFormResult result;
    result.kind = form;
    auto refuse = [&result](MinFormStatus status) {
        result.status = status;
        result.terms.clear();
        return result;
    };
    // The inputs are the alphabet entries that are not the constants "0" and
    // "1" (vector_rows.h).
    const auto layout = readRows(vector);
    const int n = layout.inputCount();
    // At most kMaxMinFormRows rows are read; an implicant holds 64 inputs.
    if (layout.rows > kMaxMinFormRows || n > kMaxCubeInputs) {
        return refuse(MinFormStatus::TooLarge);
    }
    // The disjunctive form reads only the stored rows (the rest are 0). The
    // conjunctive form needs every row, since a missing row is a true row of
    // the complement: the full table must fit the row limit.
    long long rowCount = layout.rows;
    if (form == MinFormKind::Conjunctive) {
        if (n > kMaxMinFormInputs) return refuse(MinFormStatus::TooLarge);
        rowCount = 1LL << n;
    }
    result.inputs.reserve(static_cast<std::size_t>(n));
    for (int index : layout.inputs) {
        result.inputs.push_back(vector.alphabet.names[static_cast<std::size_t>(index)]);
    }

    const RowSets sets = readRowSets(vector, layout, rowCount, form);
    MinFormSteps* steps = nullptr;
    if (params.recordSteps) steps = &result.steps.emplace();

    // The primes' search polls the control once it has grown long; without
    // long tasks it ends once it has more primes than a short task can chart.
    GluingRun gluing;
    gluing.control = &params.control;
    gluing.quietImplicants = kShortGluingImplicants;
    gluing.quietPrimes = kShortGluingImplicants;
    if (!params.allowLongTasks) gluing.maxPrimes = kShortTaskMaxPrimes;
    // The gluing stages where they are shown; otherwise the same primes in the
    // same order from splitting the table, which never meets the implicants
    // that are not prime (millions for some functions of 16 inputs).
    const std::vector<Cube> primes =
        steps || n > kMaxSplitInputs
            ? primeImplicants(sets.gluingRows, n, steps ? &steps->stages : nullptr, &gluing)
            : primesBySplitting(sets.gluingRows, n, &gluing);
    switch (gluing.outcome) {
        case GluingRun::Outcome::Done: break;
        case GluingRun::Outcome::Stopped: return refuse(MinFormStatus::Stopped);
        case GluingRun::Outcome::TooLarge: return refuse(MinFormStatus::TooLarge);
        case GluingRun::Outcome::TooManyPrimes: return refuse(MinFormStatus::LongTaskRefused);
    }
    if (steps) steps->primes = primes;
    if (sets.onRows.empty()) return result;  // no term: "0", or the CNF's "1"

    const std::vector<std::vector<int>> columns = chartColumns(primes, sets.onRows, n, rowCount);
    if (steps) {
        steps->chartRows = sets.onRows;
        steps->chart.assign(sets.onRows.size(), {});
        for (std::size_t j = 0; j < columns.size(); ++j) {
            for (int t : columns[j]) steps->chart[static_cast<std::size_t>(t)].push_back(static_cast<int>(j));
        }
        steps->essential = essentialPrimes(steps->chart, primes.size());
    }
    // A short task counts its steps on one thread; a long one may take a
    // second thread for the lookahead.
    cover::CoverParams coverParams;
    coverParams.control = &params.control;
    if (!params.allowLongTasks) {
        coverParams.workBudget = params.shortTaskWork;
    } else if (kSecondThread && std::thread::hardware_concurrency() >= 2) {
        coverParams.lookaheadAfter = cover::kLookaheadCheckTime;
    }
    const cover::CoverResult found = cover::minimumCover(static_cast<int>(sets.onRows.size()), columns, coverParams);
    switch (found.state) {
        case cover::CoverState::Ok: break;
        case cover::CoverState::TooLarge: return refuse(MinFormStatus::TooLarge);
        case cover::CoverState::Stopped:
        case cover::CoverState::OverBudget:
            refuse(found.state == cover::CoverState::Stopped ? MinFormStatus::Stopped : MinFormStatus::LongTaskRefused);
            result.stoppedBest = static_cast<int>(found.best.size());
            result.stoppedBound = found.lowerBound;
            return result;
        case cover::CoverState::Uncoverable: return refuse(MinFormStatus::NoCover);
    }
    if (steps) {
        steps->chosen = found.chosen;
        steps->minimumTerms = static_cast<int>(found.chosen.size());
    }

    for (int j : found.chosen) result.terms.push_back(primes[static_cast<std::size_t>(j)]);
    return result;
}

}  // namespace

std::string MinFormResult::text() const {
    if (status != MinFormStatus::Ok) return {};
    const bool disjunctive = kind == MinFormKind::Disjunctive;
    if (terms.empty()) return disjunctive ? "0" : "1";
    std::string written;
    for (const Cube& term : terms) {
        if (!written.empty()) written += disjunctive ? '|' : '&';
        written += disjunctive ? termText(term, inputs) : clauseText(term, inputs);
    }
    return written;
}

MinFormResult minDnf(const Tfuncvector& vector, const MinFormParams& params) {
    return minimalForm(vector, params, MinFormKind::Disjunctive);
}

MinFormResult minCnf(const Tfuncvector& vector, const MinFormParams& params) {
    return minimalForm(vector, params, MinFormKind::Conjunctive);
}

}  // namespace qv
