// The exact minimum cover on prime charts of Boolean functions and on charts
// built by hand: a smallest cover proved so without the search (a plain
// search where it is quick, a Lagrangian bound where it is not), the same
// cover whichever speed-ups run (no relaxation, checks that search first, the
// lookahead racing or waited for, the proof shared with the second thread),
// charts in independent parts and with columns alone on a row, and the ends
// of a search: uncoverable, too large, stopped, its progress, its budget of
// work.
#include "cover/cover.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <random>
#include <string>
#include <vector>

#include "support/cover_reference.h"
#include "support/values.h"

namespace qv {
namespace {

using testing::CoverProblem;
using testing::primeChart;
using testing::randomVector;

// The parameters of a search without a control.
cover::CoverParams paramsWith(double lookaheadAfter = -1.0, bool race = true,
                              std::size_t maxTableau = cover::kMaxTableau,
                              std::size_t wholeCheckSize = cover::kWholeCheckSize) {
    cover::CoverParams params;
    params.maxTableau = maxTableau;
    params.lookaheadAfter = lookaheadAfter;
    params.race = race;
    params.wholeCheckSize = wholeCheckSize;
    return params;
}

cover::CoverResult solve(const CoverProblem& p, const cover::CoverParams& params = paramsWith()) {
    return cover::minimumCover(p.rows, p.columns, params);
}

// Dense functions, past the plain search: the cover found covers every row
// and a Lagrangian bound computed without the search shows that no smaller one
// exists (their relaxations have no gap to the next integer).
TEST(MinimumCover, DenseChartsAreCoveredWithAProvedMinimum) {
    std::mt19937_64 rng(5);
    struct Shape {
        int n;
        double density;
    };
    for (const Shape s : {Shape{8, 0.5}, Shape{9, 0.3}, Shape{10, 0.1}}) {
        const CoverProblem chart = primeChart(randomVector(s.n, s.density, rng), s.n);
        const auto found = solve(chart);
        ASSERT_EQ(found.state, cover::CoverState::Ok) << s.n << " inputs";
        EXPECT_TRUE(testing::coversEveryRow(chart, found.chosen)) << s.n << " inputs";
        const int size = static_cast<int>(found.chosen.size());
        EXPECT_GT(testing::lagrangianLowerBound(chart, size), size - 1 + 1e-6) << s.n << " inputs";
    }
}

// Past the size limit of the relaxation's tableau the bounds come from
// subgradient steps alone, and the tie-break's checks start with the
// reductions and greedy covers over the whole problem; in the relaxation,
// checks of problems past a size start with the search, whose first bound
// comes before the comparisons of columns and rows (at size 0, all of them).
// The cover found must be the same every way.
TEST(MinimumCover, CoverWithoutTheRelaxationIsTheSame) {
    std::mt19937_64 rng(11);
    for (int round = 0; round < 12; ++round) {
        const int n = 6 + round % 3;
        const CoverProblem chart = primeChart(randomVector(n, round % 2 ? 0.5 : 0.3, rng), n);
        const auto withLp = solve(chart);
        ASSERT_EQ(withLp.state, cover::CoverState::Ok);
        EXPECT_TRUE(testing::coversEveryRow(chart, withLp.chosen)) << "round " << round;
        struct Way {
            const char* name;
            cover::CoverParams params;
        };
        for (const Way& way : {Way{"without the relaxation", paramsWith(-1.0, true, 0)},
                               Way{"searching first", paramsWith(-1.0, true, cover::kMaxTableau, 0)}}) {
            const auto other = solve(chart, way.params);
            EXPECT_EQ(other.chosen, withLp.chosen) << "round " << round << ", " << way.name;
            EXPECT_EQ(other.lowerBound, withLp.lowerBound) << "round " << round << ", " << way.name;
        }
    }
}

// The tie-break's lookahead runs checks on a second thread, each in a solver
// and relaxation of its own: whichever answers, the cover must be the one
// found without it. From check time 0 on it runs at every check that needs a
// search. Racing, which thread answers depends on timing; waiting for the
// second thread's answers, they are used wherever it ran.
TEST(MinimumCover, CoverWithTheLookaheadIsTheSame) {
    std::mt19937_64 rng(23);
    long long answeredAhead = 0;  // while waiting for them
    for (int round = 0; round < 10; ++round) {
        const int n = 7 + round % 2;
        const CoverProblem chart = primeChart(randomVector(n, round % 3 == 0 ? 0.6 : 0.5, rng), n);
        const auto alone = solve(chart);
        for (const bool race : {true, false}) {
            const auto ahead = solve(chart, paramsWith(0.0, race));
            ASSERT_EQ(ahead.state, cover::CoverState::Ok);
            EXPECT_EQ(ahead.chosen, alone.chosen) << "round " << round << (race ? ", racing" : ", waiting");
            EXPECT_EQ(ahead.lowerBound, alone.lowerBound) << "round " << round;
            if (!race) answeredAhead += ahead.stats.checksAhead;
        }
    }
    EXPECT_GT(answeredAhead, 0);  // the comparison above covered answers from the second thread
}

// With the lookahead on, the proof of K hands subtrees to the second thread
// once it has searched a few dozen nodes; the smallest cover either thread
// finds bounds both. Dense functions of nine inputs need such proofs (in the
// second one here, the greedy covers and dives at the root miss the smallest
// size, which the search finds later); the size and the cover must be those
// found on one thread.
TEST(MinimumCover, ProofOfTheSizeSharedWithTheSecondThreadIsTheSame) {
    std::mt19937_64 rng(47);
    long long shared = 0;
    for (int round = 0; round < 5; ++round) {
        const auto v = randomVector(9, round % 2 ? 0.6 : 0.7, rng);
        if (round != 1 && round != 4) continue;
        const CoverProblem chart = primeChart(v, 9);
        const auto alone = solve(chart);
        const auto both = solve(chart, paramsWith(0.0, false));
        ASSERT_EQ(both.state, cover::CoverState::Ok);
        EXPECT_EQ(both.lowerBound, alone.lowerBound) << "round " << round;
        EXPECT_EQ(both.chosen, alone.chosen) << "round " << round;
        shared += both.stats.subtreesAhead;
    }
    EXPECT_GT(shared, 0);  // the comparison above covered subtrees searched on the second thread
}

// Charts that fall into parts no column joins (a symmetric function's runs of
// true weights, say) are solved part by part. Here the parts are the charts of
// small functions, their columns shuffled together, beside a column that is
// alone on its rows and one that covers no row; the cover must be the plain
// search's over the whole chart.
TEST(MinimumCover, ChartsInIndependentPartsAreCoveredAsAWhole) {
    std::mt19937_64 rng(31);
    Tfuncvector first;
    for (int round = 0; round < 6; ++round) {
        CoverProblem whole;
        const int partCount = 2 + round % 2;
        for (int p = 0; p < partCount; ++p) {
            // The same function twice in round 0: equal parts, told apart by their column indexes.
            const auto v = (round == 0 && p == 1) ? first : randomVector(5, 0.5, rng);
            if (p == 0) first = v;
            testing::appendPart(whole, primeChart(v, 5));
        }
        whole.columns.push_back({whole.rows});
        whole.columns.push_back({});
        ++whole.rows;
        std::shuffle(whole.columns.begin(), whole.columns.end(), rng);
        ASSERT_LE(whole.rows, 256);

        const int k = testing::smallCoverMinimum(whole);
        const auto found = solve(whole);
        ASSERT_EQ(found.state, cover::CoverState::Ok);
        EXPECT_EQ(found.lowerBound, k) << "round " << round;
        EXPECT_EQ(found.chosen, testing::smallCoverLargest(whole, k)) << "round " << round;
    }
}

// A part's row that no column covers makes the whole chart uncoverable; a stop
// ends the search as stopped whichever part it comes in, and the progress
// rises over the parts to 1.
TEST(MinimumCover, ChartsInPartsReportUncoveredRowsStopsAndProgress) {
    std::mt19937_64 rng(37);
    CoverProblem whole;
    for (int p = 0; p < 3; ++p) testing::appendPart(whole, primeChart(randomVector(6, 0.5, rng), 6));
    const auto uncovered = cover::minimumCover(whole.rows + 1, whole.columns, paramsWith());
    EXPECT_EQ(uncovered.state, cover::CoverState::Uncoverable);
    EXPECT_TRUE(uncovered.chosen.empty());

    std::vector<double> reports;
    LongTaskControl control;
    control.progress = [&](double x) { reports.push_back(x); };
    cover::CoverParams watched;
    watched.control = &control;
    ASSERT_EQ(solve(whole, watched).state, cover::CoverState::Ok);
    ASSERT_FALSE(reports.empty());
    EXPECT_DOUBLE_EQ(reports.back(), 1.0);
    EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end()));
    EXPECT_GE(reports.front(), 0.0);

    for (const double stopAt : {0.1, 0.5, 0.9}) {
        std::atomic<bool> cancel{false};
        LongTaskControl stopping;
        stopping.cancel = &cancel;
        stopping.progress = [&](double x) {
            if (x >= stopAt) cancel.store(true);
        };
        cover::CoverParams stopped;
        stopped.control = &stopping;
        const auto result = solve(whole, stopped);
        EXPECT_EQ(result.state, cover::CoverState::Stopped) << stopAt;
        EXPECT_TRUE(result.chosen.empty()) << stopAt;
    }
}

// The cell limit is a part's: 40,000 rows in pairs, each pair covered by
// two columns of its own, are 20,000 parts of four cells (1.6e9 cells as a
// whole, past the limit) and are covered, the later column of each pair
// chosen; 40,000 rows on a ring, each column covering two neighbours, are one
// part past the limit, refused before any search. Neither has a column alone
// on a row, which would be taken before the parts are formed.
TEST(MinimumCover, ChartPartsPastTheCellLimitAreRefused) {
    const int rows = 40000;
    ASSERT_GT(static_cast<std::size_t>(rows) * rows, cover::kMaxCoverCells);
    CoverProblem pairs{rows, std::vector<std::vector<int>>(static_cast<std::size_t>(rows))};
    CoverProblem ring{rows, std::vector<std::vector<int>>(static_cast<std::size_t>(rows))};
    for (int r = 0; r < rows; ++r) {
        pairs.columns[static_cast<std::size_t>(r)] = {r - r % 2, r - r % 2 + 1};
        ring.columns[static_cast<std::size_t>(r)] = {r, (r + 1) % rows};
    }
    const auto parts = solve(pairs);
    EXPECT_EQ(parts.state, cover::CoverState::Ok);
    ASSERT_EQ(parts.chosen.size(), static_cast<std::size_t>(rows / 2));
    for (std::size_t t = 0; t < parts.chosen.size(); ++t) EXPECT_EQ(parts.chosen[t], static_cast<int>(2 * t + 1));
    const auto one = solve(ring);
    EXPECT_EQ(one.state, cover::CoverState::TooLarge);
    EXPECT_TRUE(one.chosen.empty());
}

// Columns alone on a row are taken before the search, which sees only the
// rows they leave open and the other columns renumbered: the tie-break among
// the rest still names the original columns. A chart of lone columns alone
// needs no search, and one without rows none at all.
TEST(MinimumCover, ColumnsAloneOnARowAreTakenFirst) {
    struct Case {
        const char* name;
        CoverProblem chart;
        std::vector<int> chosen;
    };
    const std::vector<Case> cases = {
        // Column 0 alone covers row 3; rows 1 and 2 are left to columns 1 and 2
        // (equal) and 3 (row 1 only, with row 0 already covered).
        {"lone and tied", {4, {{3, 0}, {1, 2}, {1, 2}, {0, 1}}}, {0, 2}},
        {"only lone columns", {3, {{0}, {}, {1, 2}}}, {0, 2}},
        {"no rows", {0, {{}, {}}}, {}},
        // Rows outside the chart and repeated rows are ignored.
        {"stray entries", {2, {{0, 0, 7, -1}, {1, 1}}}, {0, 1}},
    };
    for (const Case& c : cases) {
        const auto found = solve(c.chart);
        ASSERT_EQ(found.state, cover::CoverState::Ok) << c.name;
        EXPECT_EQ(found.chosen, c.chosen) << c.name;
        EXPECT_EQ(found.chosen, testing::smallCoverLargest(c.chart, testing::smallCoverMinimum(c.chart))) << c.name;
    }
}

// A stop asked for in the tie-break, where checks may be running ahead on the
// second thread, ends the search as stopped (and does not wait for them).
TEST(MinimumCover, StopInTheTieBreakEndsWithTheLookaheadOn) {
    std::mt19937_64 rng(29);
    const CoverProblem chart = primeChart(randomVector(8, 0.6, rng), 8);
    std::atomic<bool> cancel{false};
    LongTaskControl control;
    control.cancel = &cancel;
    control.progress = [&](double fraction) {
        if (fraction > 0.55) cancel.store(true);  // past the proof of the size, in the tie-break
    };
    cover::CoverParams params = paramsWith(0.0);
    params.control = &control;
    const auto found = solve(chart, params);
    EXPECT_EQ(found.state, cover::CoverState::Stopped);
    EXPECT_TRUE(found.chosen.empty());
}

// The budget of work: a search given exactly the steps it takes ends as it
// does without one, one step fewer ends it OverBudget (at the same place on
// every run), and what it leaves is sound: its best is a cover no smaller
// than the minimum, its bound at most the minimum. The parts of a chart share
// one budget.
TEST(MinimumCover, BudgetOfWorkEndsTheSearchAtTheSamePlaceEveryTime) {
    std::mt19937_64 rng(41);
    struct Case {
        const char* name;
        CoverProblem chart;
    };
    std::vector<Case> cases = {{"one part", primeChart(randomVector(8, 0.6, rng), 8)}, {"three parts", {}}};
    for (int p = 0; p < 3; ++p) testing::appendPart(cases[1].chart, primeChart(randomVector(6, 0.5, rng), 6));
    for (const Case& c : cases) {
        const auto free = solve(c.chart);
        ASSERT_EQ(free.state, cover::CoverState::Ok) << c.name;
        const long long work = free.stats.work;
        ASSERT_GT(work, 10) << c.name;  // a search, not a chart settled before it
        const int minimum = static_cast<int>(free.chosen.size());

        cover::CoverParams params = paramsWith();
        params.workBudget = work;
        const auto enough = solve(c.chart, params);
        EXPECT_EQ(enough.state, cover::CoverState::Ok) << c.name;
        EXPECT_EQ(enough.chosen, free.chosen) << c.name;
        EXPECT_EQ(enough.stats.work, work) << c.name;

        for (const long long budget : {work - 1, work / 2, work / 10, 1LL}) {
            params.workBudget = budget;
            const auto over = solve(c.chart, params);
            const auto again = solve(c.chart, params);
            const std::string label = std::string(c.name) + ", budget " + std::to_string(budget);
            EXPECT_EQ(over.state, cover::CoverState::OverBudget) << label;
            EXPECT_TRUE(over.chosen.empty()) << label;
            EXPECT_GT(over.stats.work, budget) << label;
            EXPECT_EQ(again.stats.work, over.stats.work) << label;
            EXPECT_EQ(again.best, over.best) << label;
            EXPECT_EQ(again.lowerBound, over.lowerBound) << label;
            EXPECT_LE(over.lowerBound, minimum) << label;
            if (!over.best.empty()) {
                EXPECT_TRUE(testing::coversEveryRow(c.chart, over.best)) << label;
                EXPECT_GE(static_cast<int>(over.best.size()), minimum) << label;
            }
        }
    }
}

}  // namespace
}  // namespace qv
