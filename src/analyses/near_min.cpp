// Near-minimal forms (near_min.h): the chart of the exact forms, the exact
// search under a deadline, and a local search from a greedy cover beside it
// or after it. Every cover is made irredundant here, and the bound is the
// larger of the search's and a set of true rows pairwise without a common
// prime (each needs a term of its own). The local search's thread reads only
// the chart and ends before the chart goes.
#include "analyses/near_min.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <future>
#include <queue>
#include <thread>
#include <utility>
#include <vector>

#include "analyses/min_chart.h"
#include "cover/cover.h"
#include "cover/local_search.h"

namespace qv {

namespace {

using Columns = std::vector<std::vector<int>>;

// The rows' columns, each ascending.
Columns rowColumns(int rows, const Columns& columns) {
    Columns byRow(static_cast<std::size_t>(rows));
    for (std::size_t j = 0; j < columns.size(); ++j) {
        for (int r : columns[j]) byRow[static_cast<std::size_t>(r)].push_back(static_cast<int>(j));
    }
    return byRow;
}

// Rows taken by fewest columns first, each unless it shares a column with
// one taken before: no column covers two of them, so every cover has at
// least as many columns as there are.
int independentRows(const Columns& columns, const Columns& byRow) {
    std::vector<int> order(byRow.size());
    for (std::size_t r = 0; r < order.size(); ++r) order[r] = static_cast<int>(r);
    std::stable_sort(order.begin(), order.end(), [&byRow](int a, int b) {
        return byRow[static_cast<std::size_t>(a)].size() < byRow[static_cast<std::size_t>(b)].size();
    });
    std::vector<char> blocked(byRow.size(), 0);
    int count = 0;
    for (int r : order) {
        if (blocked[static_cast<std::size_t>(r)]) continue;
        ++count;
        for (int j : byRow[static_cast<std::size_t>(r)]) {
            for (int other : columns[static_cast<std::size_t>(j)]) blocked[static_cast<std::size_t>(other)] = 1;
        }
    }
    return count;
}

// The greedy cover: the column with the most rows still open, the higher
// index on ties (as the tie-break leans). Gains only fall, so a column's gain
// is recounted when it comes to the top, and taken when it still leads.
std::vector<int> greedyCover(int rows, const Columns& columns) {
    std::vector<char> open(static_cast<std::size_t>(rows), 1);
    std::priority_queue<std::pair<std::size_t, int>> heap;
    for (std::size_t j = 0; j < columns.size(); ++j) {
        if (!columns[j].empty()) heap.emplace(columns[j].size(), static_cast<int>(j));
    }
    std::vector<int> chosen;
    int left = rows;
    while (left > 0 && !heap.empty()) {
        const auto [stale, j] = heap.top();
        heap.pop();
        std::size_t gain = 0;
        for (int r : columns[static_cast<std::size_t>(j)]) gain += open[static_cast<std::size_t>(r)] ? 1 : 0;
        if (gain == 0) continue;
        if (!heap.empty() && gain < heap.top().first) {
            heap.emplace(gain, j);
            continue;
        }
        chosen.push_back(j);
        for (int r : columns[static_cast<std::size_t>(j)]) {
            if (open[static_cast<std::size_t>(r)]) {
                open[static_cast<std::size_t>(r)] = 0;
                --left;
            }
        }
    }
    if (left > 0) chosen.clear();  // a row without a column: no cover
    return chosen;
}

// Whether the columns cover every row.
bool coversAll(int rows, const Columns& columns, const std::vector<int>& chosen) {
    std::vector<char> seen(static_cast<std::size_t>(rows), 0);
    int count = 0;
    for (int j : chosen) {
        for (int r : columns[static_cast<std::size_t>(j)]) {
            if (!seen[static_cast<std::size_t>(r)]) {
                seen[static_cast<std::size_t>(r)] = 1;
                ++count;
            }
        }
    }
    return count == rows;
}

// Drops columns all of whose rows another chosen column covers, the smallest
// first, until none can go; the rest ascending.
std::vector<int> irredundant(int rows, const Columns& columns, std::vector<int> chosen) {
    std::vector<int> coverCount(static_cast<std::size_t>(rows), 0);
    for (int j : chosen) {
        for (int r : columns[static_cast<std::size_t>(j)]) ++coverCount[static_cast<std::size_t>(r)];
    }
    std::stable_sort(chosen.begin(), chosen.end(), [&columns](int a, int b) {
        return columns[static_cast<std::size_t>(a)].size() < columns[static_cast<std::size_t>(b)].size();
    });
    std::vector<int> kept;
    for (int j : chosen) {
        const auto& rowsOf = columns[static_cast<std::size_t>(j)];
        const bool needed = std::any_of(rowsOf.begin(), rowsOf.end(),
                                        [&coverCount](int r) { return coverCount[static_cast<std::size_t>(r)] < 2; });
        if (needed) {
            kept.push_back(j);
            continue;
        }
        for (int r : rowsOf) --coverCount[static_cast<std::size_t>(r)];
    }
    std::sort(kept.begin(), kept.end());
    return kept;
}

NearMinResult nearMinimalForm(const Tfuncvector& vector, const NearMinParams& params, MinFormKind form) {
    NearMinResult result;
    result.form.kind = form;
    auto refuse = [&result](MinFormStatus status) {
        result.form.status = status;
        result.form.terms.clear();
        result.lowerBound = 0;
        return result;
    };
    const auto layout = readRows(vector);
    const int n = layout.inputCount();
    // The limits of the exact forms: the conjunctive form reads the full table.
    if (layout.rows > kMaxMinFormRows || n > kMaxCubeInputs) return refuse(MinFormStatus::TooLarge);
    if (form == MinFormKind::Conjunctive && n > kMaxMinFormInputs) return refuse(MinFormStatus::TooLarge);
    const long long rowCount = form == MinFormKind::Conjunctive ? 1LL << n : layout.rows;
    for (int index : layout.inputs) result.form.inputs.push_back(vector.alphabet.names[static_cast<std::size_t>(index)]);

    const RowSets sets = readRowSets(vector, layout, rowCount, form);
    // The primes stop only at the caller's cancel or deadline: without them no form can be given.
    GluingRun gluing;
    gluing.control = &params.control;
    gluing.quietImplicants = kShortGluingImplicants;
    gluing.quietPrimes = kShortGluingImplicants;
    const std::vector<Cube> primes = n > kMaxSplitInputs ? primeImplicants(sets.gluingRows, n, nullptr, &gluing)
                                                         : primesBySplitting(sets.gluingRows, n, &gluing);
    switch (gluing.outcome) {
        case GluingRun::Outcome::Done: break;
        case GluingRun::Outcome::Stopped: return refuse(MinFormStatus::Stopped);
        case GluingRun::Outcome::TooLarge:
        case GluingRun::Outcome::TooManyPrimes: return refuse(MinFormStatus::TooLarge);
    }
    if (sets.onRows.empty()) return result;  // no term: "0", or the CNF's "1"

    const int rows = static_cast<int>(sets.onRows.size());
    const Columns columns = chartColumns(primes, sets.onRows, n, rowCount);
    // The time of both searches: the budget from now, or less where the caller's deadline comes first.
    const bool twoThreads = kSecondThread && std::thread::hardware_concurrency() >= 2;
    const auto now = std::chrono::steady_clock::now();
    const auto after = [now](double seconds) {
        return now + std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds));
    };
    const auto deadline = std::min(params.control.deadline, after(params.seconds));
    LongTaskControl control;
    control.cancel = params.control.cancel;
    control.progress = params.control.progress;
    control.onPoll = params.control.onPoll;
    control.deadline = twoThreads ? deadline : std::min(deadline, after(params.seconds * kNearMinExactShare));

    // The local search's own stop: the caller's cancel, passed on by its poll
    // (the caller's hook belongs to the caller's thread), the deadline, or the
    // exact search's end.
    std::atomic<bool> stopLocal{false};
    LongTaskControl improving;
    improving.cancel = &stopLocal;
    improving.deadline = deadline;
    const std::atomic<bool>* callerCancel = params.control.cancel;
    improving.onPoll = [callerCancel, &stopLocal] {
        if (callerCancel && callerCancel->load(std::memory_order_relaxed)) stopLocal.store(true);
    };
    cover::LocalSearchParams local;
    local.control = &improving;
    // The local search's cover: from a greedy one, irredundant; empty where
    // some row has no column or the search was stopped before it began.
    const auto localCover = [&] {
        std::vector<int> start = irredundant(rows, columns, greedyCover(rows, columns));
        if (start.empty() || improving.stopRequested()) return start;
        return irredundant(rows, columns, cover::improveCover(rows, columns, start, local));
    };
    // Beside the exact search, it starts a little later, so that the searches
    // that end at once do not share their core.
    std::future<std::vector<int>> improved;
    std::atomic<bool> exactEnded{false};  // without a cover (a chart too large for it): no reason to wait
    if (twoThreads) {
        const auto start = after(std::min(params.seconds * kNearMinExactShare / 4.0, kNearMinLocalDelay));
        improved = std::async(std::launch::async, [&localCover, &improving, &exactEnded, start] {
            while (std::chrono::steady_clock::now() < start && !exactEnded.load() && !improving.stopRequested()) {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
            return improving.stopRequested() ? std::vector<int>{} : localCover();
        });
    }

    cover::CoverParams coverParams;
    coverParams.control = &control;
    if (twoThreads) coverParams.lookaheadAfter = cover::kLookaheadCheckTime;
    cover::CoverResult found;
    try {
        found = cover::minimumCover(rows, columns, coverParams);
    } catch (...) {
        stopLocal.store(true);
        if (improved.valid()) improved.wait();
        throw;
    }
    if (found.state == cover::CoverState::Ok) stopLocal.store(true);
    exactEnded.store(true);
    std::vector<int> better;
    if (improved.valid()) better = improved.get();

    std::vector<int> chosen;
    int bound = 0;
    switch (found.state) {
        case cover::CoverState::Ok:
            chosen = found.chosen;
            bound = static_cast<int>(chosen.size());
            break;
        case cover::CoverState::Uncoverable: return refuse(MinFormStatus::NoCover);
        case cover::CoverState::Stopped:
        case cover::CoverState::OverBudget:  // no budget here
            bound = found.lowerBound;
            if (coversAll(rows, columns, found.best)) chosen = irredundant(rows, columns, found.best);
            break;
        case cover::CoverState::TooLarge: break;
    }
    if (found.state != cover::CoverState::Ok) {
        if (!twoThreads) better = localCover();
        if (better.empty()) better = irredundant(rows, columns, greedyCover(rows, columns));
        if (chosen.empty() || (!better.empty() && better.size() < chosen.size())) chosen = better;
        if (chosen.empty()) return refuse(MinFormStatus::NoCover);
        bound = std::max(bound, independentRows(columns, rowColumns(rows, columns)));
    }
    for (int j : chosen) result.form.terms.push_back(primes[static_cast<std::size_t>(j)]);
    result.lowerBound = bound;
    return result;
}

}  // namespace

NearMinResult nearMinDnf(const Tfuncvector& vector, const NearMinParams& params) {
    return nearMinimalForm(vector, params, MinFormKind::Disjunctive);
}

NearMinResult nearMinCnf(const Tfuncvector& vector, const NearMinParams& params) {
    return nearMinimalForm(vector, params, MinFormKind::Conjunctive);
}

}  // namespace qv
