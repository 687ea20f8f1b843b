// The local search for small covers, against checks that share nothing with
// it: every answer covers every row, no column of it can go, it is never
// larger than its start nor smaller than the plain search's minimum, and on
// small prime charts and a ring whose irredundant covers are not all minimal
// it reaches the minimum within a fixed number of moves. A stop or no moves
// at all still give a sound cover.
#include "cover/local_search.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "support/cover_reference.h"
#include "support/values.h"

namespace qv {
namespace {

using testing::CoverProblem;

// Whether every column of the cover covers some row that no other one does.
bool irredundant(const CoverProblem& p, const std::vector<int>& chosen) {
    std::vector<int> times(static_cast<std::size_t>(p.rows), 0);
    for (int j : chosen) {
        for (int r : p.columns[static_cast<std::size_t>(j)]) ++times[static_cast<std::size_t>(r)];
    }
    for (int j : chosen) {
        bool alone = false;
        for (int r : p.columns[static_cast<std::size_t>(j)]) alone = alone || times[static_cast<std::size_t>(r)] == 1;
        if (!alone) return false;
    }
    return true;
}

std::vector<int> allColumns(const CoverProblem& p) {
    std::vector<int> all(p.columns.size());
    std::iota(all.begin(), all.end(), 0);
    return all;
}

void expectSound(const CoverProblem& p, const std::vector<int>& start, const std::vector<int>& found,
                 const std::string& label) {
    EXPECT_TRUE(testing::coversEveryRow(p, found)) << label;
    EXPECT_TRUE(irredundant(p, found)) << label;
    EXPECT_LE(found.size(), start.size()) << label;
}

cover::LocalSearchParams steps(long long count) {
    cover::LocalSearchParams params;
    params.maxSteps = count;
    return params;
}

// Six rows in a ring, each column two neighbours: {0,1},{1,2},{3,4},{4,5} is
// an irredundant cover of four, while three columns suffice.
TEST(LocalSearch, LeavesAnIrredundantCoverThatIsNotMinimal) {
    CoverProblem ring{6, {}};
    for (int r = 0; r < 6; ++r) ring.columns.push_back({r, (r + 1) % 6});
    const std::vector<int> start = {0, 1, 3, 4};
    ASSERT_TRUE(testing::coversEveryRow(ring, start));
    ASSERT_TRUE(irredundant(ring, start));
    const std::vector<int> found = cover::improveCover(ring.rows, ring.columns, start, steps(1000));
    expectSound(ring, start, found, "ring");
    EXPECT_EQ(static_cast<int>(found.size()), testing::smallCoverMinimum(ring));
}

// Prime charts of random functions small enough for the plain search: from
// every column at once the search reaches the minimum.
TEST(LocalSearch, ReachesTheMinimumOfSmallPrimeCharts) {
    std::mt19937_64 rng(4343);
    struct Shape {
        int inputs;
        double density;
    };
    for (const Shape shape : {Shape{5, 0.5}, Shape{6, 0.4}, Shape{6, 0.6}, Shape{7, 0.5}}) {
        for (int round = 0; round < 6; ++round) {
            const CoverProblem p = testing::primeChart(testing::randomVector(shape.inputs, shape.density, rng), shape.inputs);
            if (p.rows == 0 || p.rows > 256) continue;
            const std::string label = std::to_string(shape.inputs) + " inputs at " + std::to_string(shape.density) +
                                      ", round " + std::to_string(round);
            const std::vector<int> start = allColumns(p);
            const std::vector<int> found = cover::improveCover(p.rows, p.columns, start, steps(20000));
            expectSound(p, start, found, label);
            EXPECT_EQ(static_cast<int>(found.size()), testing::smallCoverMinimum(p)) << label;
        }
    }
}

// No moves, or a stop raised before the first poll: the redundant columns of
// the start still go, and what is left covers every row.
TEST(LocalSearch, NoMovesOrAStopStillGiveASoundCover) {
    std::mt19937_64 rng(7);
    const CoverProblem p = testing::primeChart(testing::randomVector(8, 0.7, rng), 8);
    const std::vector<int> start = allColumns(p);
    std::atomic<bool> cancel{true};
    LongTaskControl control;
    control.cancel = &cancel;
    cover::LocalSearchParams stopped;
    stopped.control = &control;
    for (const auto& [label, params] : {std::pair<std::string, cover::LocalSearchParams>{"no moves", steps(0)},
                                        std::pair<std::string, cover::LocalSearchParams>{"stopped", stopped}}) {
        expectSound(p, start, cover::improveCover(p.rows, p.columns, start, params), label);
    }
}

// A start that is not a cover is given back unchanged; no rows need no column.
TEST(LocalSearch, StartsThatAreNoCoverAndEmptyProblems) {
    const CoverProblem p{3, {{0}, {1}, {2}}};
    EXPECT_EQ(cover::improveCover(p.rows, p.columns, {0, 1}, steps(100)), (std::vector<int>{0, 1}));
    EXPECT_TRUE(cover::improveCover(0, {}, {}, steps(100)).empty());
}

}  // namespace
}  // namespace qv
