// Long minimal-form searches and their control: a cancel or a passed
// deadline ends the search in error 6 whenever it comes, the progress rises
// to 1 on a search that ends, and a short search (at most 12 primes) never
// polls the control at all.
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
    ASSERT_GT(testing::primeTexts(v).size(), 12u);

    std::atomic<bool> cancel{true};
    LongTaskControl cancelControl;
    cancelControl.cancel = &cancel;
    LongTaskControl lateControl;
    lateControl.deadline = std::chrono::steady_clock::now() - std::chrono::seconds(1);
    for (const LongTaskControl* control : {&cancelControl, &lateControl}) {
        const Outcome stopped = minimise(v, true, *control);
        EXPECT_EQ(stopped.text, "");
        EXPECT_EQ(stopped.error, ErrLongTask);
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

TEST(MinFormsLong, ShortTasksIgnoreTheLongTaskControl) {
    // Within the limit of 12 primes the search is short and is never stopped.
    std::atomic<bool> cancel{true};
    LongTaskControl control;
    control.cancel = &cancel;
    const Outcome o = minimise(testing::makeVector({"a", "b", "c"}, "11100111"), false, control);
    EXPECT_EQ(o.text, "!a&!c|!b&c|a&b");
    EXPECT_EQ(o.error, ErrNone);
}

}  // namespace
}  // namespace qv
