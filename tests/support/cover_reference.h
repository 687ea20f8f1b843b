// Cover problems for the tests and plain references to check the search's
// answers against, sharing no code with it: whether a choice covers every
// row, a lower bound that any choice of multipliers makes valid, and an exact
// search small and slow enough to be plainly right.
#pragma once

#include <vector>

#include "workspace/types.h"

namespace qv::testing {

// columns[j] lists the rows (0 .. rows-1) that column j covers; the checks
// below ignore other entries, as the search does.
struct CoverProblem {
    int rows = 0;
    std::vector<std::vector<int>> columns;
};

// The prime chart of the function of the vector's first n inputs: its true
// rows (value 1), and for each prime implicant the true rows (by their place
// among them) that it covers.
CoverProblem primeChart(const Tfuncvector& v, int n);

// Adds `part` to `whole` on rows of its own, after whole's.
void appendPart(CoverProblem& whole, CoverProblem part);

// Whether the chosen columns (ascending, distinct, each a column of the
// problem) cover every row.
bool coversEveryRow(const CoverProblem& problem, const std::vector<int>& chosen);

// A lower bound on the size of every cover: for any multipliers u >= 0 on the
// rows, sum_r u_r + sum_j min(0, 1 - sum_{r in j} u_r) is at most the size of
// any cover (its columns pay 1 each, and between them meet every row). The
// multipliers come from `steps` subgradient steps aimed at `target`; they only
// make the bound tighter, never wrong.
double lagrangianLowerBound(const CoverProblem& problem, int target, int steps = 3000);

// The smallest number of columns that cover the rows, by a plain depth-first
// search with growing budgets. At most 256 rows; keep the problem small.
int smallCoverMinimum(const CoverProblem& problem);

// The cover of `size` columns that holds the highest indexes (compared from
// the highest index down), as ascending indexes.
std::vector<int> smallCoverLargest(const CoverProblem& problem, int size);

}  // namespace qv::testing
