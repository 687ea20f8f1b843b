// A small cover found by local search where the exact search cannot finish:
// a cover of a set-cover problem is made smaller by moves that drop and add
// columns while rows left open weigh more and more (row weighting), each time
// the columns cover every row again with fewer than the best so far. The
// answer is always a cover of every row by the given columns, no larger than
// the one it started from, and irredundant (no column can go). It is the same
// for the same arguments whenever the search runs to its step limit; a stop
// (cancel or deadline) ends it early with the best cover found by then.
#pragma once

#include <vector>

#include "workspace/long_task.h"

namespace qv::cover {

// The moves of one run when nothing stops it earlier.
inline constexpr long long kLocalSearchSteps = 1LL << 40;

struct LocalSearchParams {
    // Polled now and then; a stop ends the search with the best cover so far.
    const LongTaskControl* control = nullptr;
    long long maxSteps = kLocalSearchSteps;
    unsigned seed = 43;
};

// `columns[j]` lists the rows (0 .. rows-1) that column j covers, each once;
// `start` is a cover of every row. Returns a cover no larger than `start`,
// irredundant, ascending.
std::vector<int> improveCover(int rows, const std::vector<std::vector<int>>& columns, const std::vector<int>& start,
                              const LocalSearchParams& params);

}  // namespace qv::cover
