// The prime chart that the minimal forms search: which rows must be covered
// and which rows join the gluing (read from a vector, complemented for the
// conjunctive form), and for each prime the rows to cover that it covers.
// Shared by the exact minimal forms and the near-minimal ones, so that both
// read a vector the same way; these functions read only their arguments.
#pragma once

#include <cstdint>
#include <vector>

#include "analyses/cube.h"
#include "analyses/min_forms.h"
#include "analyses/vector_rows.h"

namespace qv {

// The tie-break's lookahead runs on a second thread; a build without threads
// (the browser's) never starts one, and the search then answers alone.
#ifdef QUORVEL_SINGLE_THREAD
inline constexpr bool kSecondThread = false;
#else
inline constexpr bool kSecondThread = true;
#endif

// `onRows` must be covered, `gluingRows` (the on rows and the don't-care
// rows, ascending) start the gluing.
struct RowSets {
    std::vector<std::uint64_t> onRows;
    std::vector<std::uint64_t> gluingRows;
};

// Reads rows 0 .. rowCount-1; rows past the stored values count as 0. The
// conjunctive form searches the complement: 0 and 1 swap, don't-care stays.
RowSets readRowSets(const Tfuncvector& vector, const VectorRows& layout, long long rowCount, MinFormKind form);

// Column j of the cover problem: the rows of `onRows` (by their place in it)
// that primes[j] covers, ascending. Every row a prime covers lies below
// rowCount; `inputs` is the number of inputs the cubes are over.
std::vector<std::vector<int>> chartColumns(const std::vector<Cube>& primes, const std::vector<std::uint64_t>& onRows,
                                           int inputs, long long rowCount);

}  // namespace qv
