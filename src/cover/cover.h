// The exact minimum cover of a set-cover problem: the fewest columns that
// cover every row, and among all such covers the one that holds the highest
// column indexes, compared from the highest index down. Nothing here knows
// what the rows and columns stand for (the minimal forms give true rows and
// prime implicants). The search reads only its arguments; every answer is the
// same whichever of its speed-ups (relaxation, lookahead, whole checks) run.
#pragma once

#include <cstddef>
#include <vector>

#include "workspace/long_task.h"

namespace qv::cover {

// The most storage the linear relaxation's solver may take, in entries of 8
// bytes (32 MB, CoverLp::storageSize); past it the lower bounds come from
// subgradient steps alone, and at 0 they always do.
inline constexpr std::size_t kMaxTableau = std::size_t{1} << 22;

// The most cells (rows times columns) of a part of the chart that no column
// joins to the rest: the search holds the part as two bit tables, one by
// columns and one by rows, of 128 MB each at this size, and the lookahead's
// solver a copy of both. The chart of 16 inputs' majority has 2^28.2 cells,
// but every one of its columns is alone on a row, so no part of it is left to
// search; a random function of 16 inputs at density 0.4 leaves one part of
// about 2^30 cells, and at density 0.9 one of about 2^34, whose tables would
// have taken 10 GB.
inline constexpr std::size_t kMaxCoverCells = std::size_t{1} << 30;

// The size of a check's problem (rows times allowed columns) up to which the
// tie-break's checks in the relaxation start with the reductions and greedy
// covers over the whole problem: on larger problems those cost more than the
// search, whose first bound fixes most columns out (10-input symmetric
// functions reach 3 million).
inline constexpr std::size_t kWholeCheckSize = std::size_t{1} << 18;

// The check time from which a caller may turn the lookahead on where the
// machine has a second core: shorter checks do not pay for a thread.
inline constexpr double kLookaheadCheckTime = 0.02;

struct CoverParams {
    // Polled to stop, and told the progress; null for a search that runs to its end.
    const LongTaskControl* control = nullptr;
    std::size_t maxTableau = kMaxTableau;
    // With `lookaheadAfter` >= 0, once the tie-break's checks take that long
    // (seconds, the recent ones weighing most) it runs the next check that may
    // need a search on a second thread while it searches one. With `race`, a
    // check that reaches the column checked ahead before its answer is there
    // runs too, the first answer counting; without, it waits for that answer.
    // With the lookahead on, the proof of the smallest size is shared with
    // that second thread too, which searches subtrees of it while this one
    // searches the rest.
    double lookaheadAfter = -1.0;
    bool race = true;
    // A check of the tie-break in the relaxation runs the reductions and
    // greedy covers over its whole problem before its search only while rows
    // times allowed columns are at most this.
    std::size_t wholeCheckSize = kWholeCheckSize;
    // The steps the search may take, 0 for no limit; past them it ends as
    // OverBudget, with what it had found and proved as a stop leaves it. A
    // step is one poll of the control (a search node, a subgradient step, a
    // column of the tie-break, a block of reductions), counted whether or not
    // there is a control, so a budget ends the search at the same place on
    // every run whatever the machine's speed or load. The parts of a chart
    // share it. With a budget leave the lookahead off: the second thread's
    // share of the work depends on timing.
    long long workBudget = 0;
};

enum class CoverState {
    Ok,
    Stopped,      // the control asked to stop
    Uncoverable,  // some row lies in no column
    TooLarge,     // a part has more than kMaxCoverCells cells; refused before any search
    OverBudget,   // the search took params.workBudget steps without ending; as Stopped otherwise
};

// Counters for measurements; they never change an answer.
struct CoverStats {
    long long nodes = 0;          // search nodes visited
    long long checksAhead = 0;    // tie-break checks answered by the lookahead
    long long subtreesAhead = 0;  // subtrees of the proof of the size searched by the lookahead
    long long work = 0;           // steps taken (CoverParams::workBudget) on the calling thread
};

struct CoverResult {
    CoverState state = CoverState::Ok;
    std::vector<int> chosen;  // ascending column indexes of the cover; empty unless Ok
    // When Ok: the size of the cover. When Stopped or OverBudget: what the search had proved
    // by then (no cover has fewer columns; 0 when nothing was proved).
    int lowerBound = 0;
    // When Stopped or OverBudget: the smallest cover the search had found, ascending (where
    // it had not yet searched a part of the chart, a greedy cover of that
    // part); empty when it had found none. It need not be the tie-break's.
    std::vector<int> best;
    CoverStats stats;
};

// `columns[j]` lists the rows (0 .. rows-1) that column j covers; entries
// outside that range and repeated ones are ignored. The search polls
// params.control to stop and reports its progress through it.
//
// Among the covers of the smallest size K, the one returned is the largest
// when covers are compared by their highest differing column: the columns are
// decided from the last down, each taken when some cover of size K agrees with
// the decisions so far and takes it.
CoverResult minimumCover(int rows, const std::vector<std::vector<int>>& columns, const CoverParams& params);

}  // namespace qv::cover
