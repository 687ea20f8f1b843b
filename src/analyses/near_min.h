// Near-minimal normal forms: a cover of the prime chart found within a time
// budget, with a lower bound on the size of every form of the same kind. The
// cover is the exact search's when it finishes in time (then it is the
// minimal form itself, tie-break included); otherwise the best cover the
// search had found when its time ran out, or, where the chart is too large to
// search, a greedy cover of it. Either way the terms are primes and no term
// can be dropped (irredundant). The bound is what the search proved, or the
// number of true rows no two of which share a prime, whichever is larger.
#pragma once

#include "analyses/min_forms.h"
#include "workspace/long_task.h"

namespace qv {

// The exact search's time before the best cover found is taken, in seconds.
inline constexpr double kNearMinSeconds = 1.0;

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
