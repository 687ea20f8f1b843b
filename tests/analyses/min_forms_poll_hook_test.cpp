// The long-task control's poll hook, as a program without threads uses it: the
// search learns of a Cancel only inside the hook (where the browser's worker
// lets its waiting messages in), so each long phase of the minimal form must
// poll through it, and a flag raised there must stop the search. A hook that
// raises nothing changes no result.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "analyses/min_forms.h"
#include "support/values.h"

namespace qv {
namespace {

Tfuncvector randomVector(int n, double density, unsigned seed) {
    std::mt19937_64 rng(seed);
    return testing::randomVector(n, density, rng);
}

// When the hook raises the flag: at its first call, or at its first call once
// the cover search has reported its start (the primes are known by then).
enum class RaiseAt { FirstPoll, FirstPollOfTheCover };

struct PhaseCase {
    const char* phase;
    Tfuncvector vector;
    RaiseAt raise;
};

TEST(MinFormsPollHook, AFlagRaisedInTheHookStopsEachLongPhase) {
    const PhaseCase cases[] = {
        // 16 inputs, 90 % true: the gluing meets far more than kShortGluingImplicants.
        {"finding the primes", randomVector(16, 0.9, 1930), RaiseAt::FirstPoll},
        // 10 inputs, 70 % true: the cover search runs for seconds.
        {"the cover search", randomVector(10, 0.7, 1907), RaiseAt::FirstPollOfTheCover},
    };
    for (const PhaseCase& c : cases) {
        std::atomic<bool> cancel{false};
        bool coverStarted = false;
        long polls = 0, pollsWhenRaised = -1;
        LongTaskControl control;
        control.cancel = &cancel;
        control.progress = [&](double) { coverStarted = true; };
        control.onPoll = [&] {
            ++polls;
            if (pollsWhenRaised < 0 && (c.raise == RaiseAt::FirstPoll || coverStarted)) {
                cancel = true;
                pollsWhenRaised = polls;
            }
        };
        const MinFormResult result = minDnf(c.vector, MinFormParams{true, control});
        EXPECT_EQ(result.status, MinFormStatus::Stopped) << c.phase;
        EXPECT_GT(pollsWhenRaised, 0) << c.phase << ": the hook never raised the flag";
        if (c.raise == RaiseAt::FirstPoll) {
            EXPECT_FALSE(coverStarted) << c.phase << " polled no hook";
        }
    }
}

TEST(MinFormsPollHook, AHookThatRaisesNothingChangesNoForm) {
    for (unsigned seed : {3u, 4u, 5u}) {
        const Tfuncvector v = randomVector(7, 0.55, seed);
        LongTaskControl plain;
        const MinFormResult expected = minDnf(v, MinFormParams{true, plain});
        ASSERT_EQ(expected.status, MinFormStatus::Ok);
        long polls = 0;
        LongTaskControl hooked;
        hooked.onPoll = [&] { ++polls; };
        const MinFormResult result = minDnf(v, MinFormParams{true, hooked});
        EXPECT_EQ(result.status, MinFormStatus::Ok) << "seed " << seed;
        EXPECT_EQ(result.text(), expected.text()) << "seed " << seed;
        // Every search that is more than its lone columns polls; these do.
        EXPECT_GT(polls, 0) << "seed " << seed;
    }
}

}  // namespace
}  // namespace qv
