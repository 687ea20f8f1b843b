// Near-minimal normal forms: a cover of the prime chart found within a time
// budget, with a lower bound on the size of every form of the same kind. The
// cover is the exact search's when it finishes in time (then it is the
// minimal form itself, tie-break included); otherwise the smaller of the best
// cover the search had found when its time ran out and the cover of a local
// search (cover/local_search.h) started from a greedy cover, which runs on a
// second thread beside the exact search where there is one, and after it
// otherwise. Where the chart is too large for the exact search, the local
// search alone. Either way the terms are primes and no term can be dropped
// (irredundant). The bound is what the search proved, or the number of true
// rows no two of which share a prime, whichever is larger.
#pragma once

#include "analyses/min_forms.h"
#include "workspace/long_task.h"

namespace qv {

// The time of the searches before the best cover found is taken, in seconds.
inline constexpr double kNearMinSeconds = 1.0;
// Without a second thread, the exact search's share of that time; the local
// search has the rest.
inline constexpr double kNearMinExactShare = 0.6;
// With a second thread, the seconds after which the local search starts
// beside the exact search (most exact searches that end have ended by then),
// or a quarter of the exact search's share where the time is shorter.
inline constexpr double kNearMinLocalDelay = 0.15;

struct NearMinParams {
    // Its cancel flag and deadline end the search early with the best cover
    // found so far; it is told the progress.
    const LongTaskControl& control = kNoLongTaskControl;
    double seconds = kNearMinSeconds;
};

struct NearMinResult {
    // Ok unless the vector is too large (TooLarge), the primes could not be
    // listed before a stop (Stopped), or a row lies in no prime (NoCover).
    MinFormResult form;
    int lowerBound = 0;  // no form of this kind has fewer terms; at most the form's size
    bool minimal() const { return lowerBound >= static_cast<int>(form.terms.size()); }
};

NearMinResult nearMinDnf(const Tfuncvector& vector, const NearMinParams& params);
NearMinResult nearMinCnf(const Tfuncvector& vector, const NearMinParams& params);

}  // namespace qv
