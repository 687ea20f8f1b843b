// Every minimal form of a vector: all covers of the prime chart by the
// fewest primes, in the tie-break's order (covers compared by their highest
// differing prime, the one holding it first), so that the first is the form
// minDnf (minCnf) gives. At most kMaxListedForms are kept; all are counted.
// The smallest size comes from the minimal form's own search, under its
// refusals; the enumeration then decides the primes from the last down,
// taking each before leaving it out, and prunes a branch whose open rows
// cannot be covered by the primes below it within the terms left.
#pragma once

#include <vector>

#include "analyses/min_forms.h"

namespace qv {

inline constexpr std::size_t kMaxListedForms = 64;

// Branches of the enumeration a short task may take; past them, without
// long tasks allowed, it is refused as long (with them, only the control
// stops it).
inline constexpr long long kShortEnumerationNodes = 2'000'000;

struct AllMinResult {
    MinFormStatus status = MinFormStatus::Ok;
    std::vector<MinFormResult> forms;  // the first kMaxListedForms, in the tie-break's order
    long long count = 0;               // all minimal forms
    int terms = 0;                     // the terms (clauses) of each
    // Where the minimal form's own search was stopped or passed the short-task
    // budget: what it had found and proved (MinFormResult::stoppedBest, stoppedBound).
    int stoppedBest = 0;
    int stoppedBound = 0;
};

AllMinResult allMinDnf(const Tfuncvector& vector, const MinFormParams& params);
AllMinResult allMinCnf(const Tfuncvector& vector, const MinFormParams& params);

}  // namespace qv
