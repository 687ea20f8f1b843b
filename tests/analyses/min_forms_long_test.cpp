// Minimal-form searches and their control: a cancel or a passed deadline ends
// the search in error 6 whenever it comes, with long tasks allowed or not, the
// progress rises to 1 on a search that ends; without long tasks the search
// ends at its budget of work, always at the same place, with what it had
// found and proved.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "analyses/min_forms.h"
#include "commands/min_form_error.h"
#include "support/form_check.h"
#include "support/values.h"

namespace qv {
namespace {

// The error a command would report for the minimal DNF, with its text.
struct Outcome {
    std::uint8_t error = 0;
    std::string text;
};

Outcome minimise(const Tfuncvector& v, bool allowLongTasks, const LongTaskControl& control) {
    const MinFormResult result = minDnf(v, MinFormParams{allowLongTasks, control});
    return {minFormError(result.status), result.text()};
}

TEST(MinFormsLong, CancelledOrTimedOutSearchEndsInErrorSix) {
    std::mt19937_64 rng(3);
    const auto v = testing::randomVector(8, 0.5, rng);

    std::atomic<bool> cancel{true};
    LongTaskControl cancelControl;
    cancelControl.cancel = &cancel;
    LongTaskControl lateControl;
    lateControl.deadline = std::chrono::steady_clock::now() - std::chrono::seconds(1);
    for (const bool allowLongTasks : {true, false}) {
        for (const LongTaskControl* control : {&cancelControl, &lateControl}) {
            const MinFormResult stopped = minDnf(v, MinFormParams{allowLongTasks, *control});
            EXPECT_EQ(stopped.status, MinFormStatus::Stopped) << allowLongTasks;
            EXPECT_EQ(stopped.text(), "") << allowLongTasks;
            EXPECT_EQ(minFormError(stopped.status), ErrLongTask);
        }
    }

    // A cancel raised while the search runs, from a progress report: at the
    // start, and once the smallest size is known and the columns are decided.
    for (const double when : {0.0, 0.6}) {
        std::atomic<bool> raised{false};
        LongTaskControl midwayControl;
        midwayControl.cancel = &raised;
        midwayControl.progress = [&](double x) {
            if (x >= when) raised = true;
        };
        const Outcome midway = minimise(v, true, midwayControl);
        EXPECT_EQ(midway.text, "") << when;
        EXPECT_EQ(midway.error, ErrLongTask) << when;
    }
}

TEST(MinFormsLong, ProgressRisesToOneOnASearchThatEnds) {
    std::mt19937_64 rng(4);
    const auto v = testing::randomVector(8, 0.5, rng);
    std::vector<double> reports;
    LongTaskControl control;
    control.progress = [&](double x) { reports.push_back(x); };
    const MinFormResult o = minDnf(v, MinFormParams{true, control});
    EXPECT_EQ(o.status, MinFormStatus::Ok);
    EXPECT_TRUE(testing::agreesOnSpecifiedRows(o, v));
    ASSERT_FALSE(reports.empty());
    EXPECT_DOUBLE_EQ(reports.back(), 1.0);
    for (std::size_t i = 0; i < reports.size(); ++i) {
        EXPECT_GE(reports[i], 0.0);
        EXPECT_LE(reports[i], 1.0);
        if (i > 0) {
            EXPECT_GE(reports[i], reports[i - 1]);
        }
    }
}

// The budget of a short task, made small so that these charts reach it: the
// search ends refused as long, the same way on every run, and what it had
// found and proved brackets the true minimum. A search that ends within its
// budget gives the form long tasks give.
TEST(MinFormsLong, ShortTaskBudgetEndsTheSearchTheSameWayEveryTime) {
    std::mt19937_64 rng(5);
    int refused = 0;
    for (int round = 0; round < 4; ++round) {
        const auto v = testing::randomVector(7 + round % 2, 0.5, rng);
        const MinFormResult exact = minDnf(v, MinFormParams{true});
        ASSERT_EQ(exact.status, MinFormStatus::Ok);
        const int minimum = static_cast<int>(exact.terms.size());
        for (const long long budget : {1LL, 50LL, 400LL}) {
            const std::string label = "round " + std::to_string(round) + ", budget " + std::to_string(budget);
            MinFormParams tight{false};
            tight.shortTaskWork = budget;
            const MinFormResult first = minDnf(v, tight);
            const MinFormResult second = minDnf(v, tight);
            if (first.status == MinFormStatus::Ok) {
                // A search this short: the same form as without a budget.
                EXPECT_EQ(first.text(), exact.text()) << label;
                continue;
            }
            ++refused;
            EXPECT_EQ(first.status, MinFormStatus::LongTaskRefused) << label;
            EXPECT_EQ(first.text(), "") << label;
            EXPECT_EQ(second.status, first.status) << label;
            EXPECT_EQ(second.stoppedBest, first.stoppedBest) << label;
            EXPECT_EQ(second.stoppedBound, first.stoppedBound) << label;
            EXPECT_LE(first.stoppedBound, minimum) << label;
            if (first.stoppedBest > 0) {
                EXPECT_GE(first.stoppedBest, minimum) << label;
            }
        }
    }
    EXPECT_GE(refused, 4);  // budget 1 refuses any chart that needs a search
}

}  // namespace
}  // namespace qv
