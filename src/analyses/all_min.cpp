// Every minimal form (all_min.h): the minimal form's search gives the size K
// and its refusals; the chart is read again as the search read it, and its
// covers of K primes are enumerated depth first, primes decided from the
// highest index down (taken first), which is the tie-break's order. The
// enumeration keeps its own stack (no recursion on the chart's size).
#include "analyses/all_min.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "analyses/min_chart.h"
#include "analyses/vector_rows.h"

namespace qv {

namespace {

using Columns = std::vector<std::vector<int>>;

// The enumeration over the chart: `open[r]` counts the chosen columns that
// cover row r (0: open).
class Enumeration {
public:
    Enumeration(int rows, const Columns& columns, int k, const MinFormParams& params)
        : columns_(columns), k_(k), params_(params), cover_(static_cast<std::size_t>(rows), 0),
          lowest_(static_cast<std::size_t>(rows), static_cast<int>(columns.size())), openRows_(rows) {
        for (std::size_t j = 0; j < columns.size(); ++j) {
            for (int r : columns[j]) lowest_[static_cast<std::size_t>(r)] = std::min(lowest_[static_cast<std::size_t>(r)], static_cast<int>(j));
            widest_ = std::max(widest_, columns[j].size());
        }
    }

    // Runs to the end, or to a stop or refusal (status other than Ok).
    MinFormStatus run(std::vector<std::vector<int>>& listed, long long& count) {
        // Each frame: the column decided, and whether it was taken (then the
        // leave-out branch is still to come).
        struct Frame {
            int column;
            bool taken;
        };
        std::vector<Frame> stack;
        std::vector<int> chosen;
        int next = static_cast<int>(columns_.size()) - 1;  // the column to decide
        long long nodes = 0;
        for (;;) {
            ++nodes;
            if (nodes % 4096 == 0) {
                if (!params_.allowLongTasks && nodes > kShortEnumerationNodes) return MinFormStatus::LongTaskRefused;
                if (params_.allowLongTasks && params_.control.stopRequested()) return MinFormStatus::Stopped;
            }
            bool descend = false;
            if (openRows_ == 0) {
                ++count;
                if (listed.size() < kMaxListedForms) listed.push_back(chosen);
            } else if (next >= 0 && feasible(static_cast<int>(chosen.size()))) {
                // A column that covers no open row is in no cover of K (the
                // cover without it would have K - 1 columns): it is left out
                // without a branch.
                if (!adds(next)) {
                    --next;
                    continue;
                }
                descend = true;
            }
            if (descend) {
                // Take `next` first.
                add(next, +1);
                chosen.push_back(next);
                stack.push_back({next, true});
                --next;
                continue;
            }
            // Back up to the last taken column whose leave-out branch may run.
            bool resumed = false;
            while (!stack.empty()) {
                Frame& top = stack.back();
                if (top.taken) {
                    add(top.column, -1);
                    chosen.pop_back();
                    top.taken = false;
                    if (canSkip(top.column)) {
                        next = top.column - 1;
                        resumed = true;
                        break;
                    }
                }
                stack.pop_back();
            }
            if (!resumed) return MinFormStatus::Ok;
        }
    }

private:
    void add(int j, int delta) {
        for (int r : columns_[static_cast<std::size_t>(j)]) {
            int& c = cover_[static_cast<std::size_t>(r)];
            if (delta > 0 && c++ == 0) --openRows_;
            if (delta < 0 && --c == 0) ++openRows_;
        }
    }
    // Leaving column j out keeps every open row it covers coverable below it.
    bool canSkip(int j) const {
        for (int r : columns_[static_cast<std::size_t>(j)]) {
            if (cover_[static_cast<std::size_t>(r)] == 0 && lowest_[static_cast<std::size_t>(r)] >= j) return false;
        }
        return true;
    }
    bool adds(int j) const {
        const auto& rows = columns_[static_cast<std::size_t>(j)];
        return std::any_of(rows.begin(), rows.end(), [this](int r) { return cover_[static_cast<std::size_t>(r)] == 0; });
    }
    // With `size` columns taken: terms left for the open rows, each at most
    // as wide as the widest column. (Every open row keeps a column below the
    // next one to decide: canSkip held when its others were left out.)
    bool feasible(int size) const {
        const long long left = k_ - size;
        if (left <= 0) return false;
        return static_cast<long long>(openRows_) <= left * static_cast<long long>(widest_);
    }

    const Columns& columns_;
    const int k_;
    const MinFormParams& params_;
    std::vector<int> cover_;
    std::vector<int> lowest_;  // the lowest column of each row
    std::size_t widest_ = 0;
    int openRows_;
};

AllMinResult allMinimalForms(const Tfuncvector& vector, const MinFormParams& params, MinFormKind form) {
    AllMinResult result;
    MinFormParams searchParams = params;
    searchParams.recordSteps = false;
    const MinFormResult first = form == MinFormKind::Disjunctive ? minDnf(vector, searchParams) : minCnf(vector, searchParams);
    result.status = first.status;
    if (first.status != MinFormStatus::Ok) {
        result.stoppedBest = first.stoppedBest;
        result.stoppedBound = first.stoppedBound;
        return result;
    }
    result.terms = static_cast<int>(first.terms.size());

    // The chart as the search read it (its limits have passed).
    const auto layout = readRows(vector);
    const int n = layout.inputCount();
    const long long rowCount = form == MinFormKind::Conjunctive ? 1LL << n : layout.rows;
    const RowSets sets = readRowSets(vector, layout, rowCount, form);
    if (sets.onRows.empty()) {
        result.forms.push_back(first);
        result.count = 1;
        return result;
    }
    const std::vector<Cube> primes =
        n > kMaxSplitInputs ? primeImplicants(sets.gluingRows, n) : primesBySplitting(sets.gluingRows, n);
    const Columns columns = chartColumns(primes, sets.onRows, n, rowCount);

    std::vector<std::vector<int>> listed;
    Enumeration enumeration(static_cast<int>(sets.onRows.size()), columns, result.terms, params);
    result.status = enumeration.run(listed, result.count);
    if (result.status != MinFormStatus::Ok) {
        result.count = 0;
        return result;
    }
    for (std::vector<int>& chosen : listed) {
        std::sort(chosen.begin(), chosen.end());
        MinFormResult one;
        one.kind = form;
        one.inputs = first.inputs;
        for (int j : chosen) one.terms.push_back(primes[static_cast<std::size_t>(j)]);
        result.forms.push_back(std::move(one));
    }
    return result;
}

}  // namespace

AllMinResult allMinDnf(const Tfuncvector& vector, const MinFormParams& params) {
    return allMinimalForms(vector, params, MinFormKind::Disjunctive);
}

AllMinResult allMinCnf(const Tfuncvector& vector, const MinFormParams& params) {
    return allMinimalForms(vector, params, MinFormKind::Conjunctive);
}

}  // namespace qv
