// The cover relaxation's solves: after bound changes a solve from the basis
// the last one left ends at an optimum its duals prove, as a relaxation built
// afresh does, small or large; and the start from another relaxation's basis:
// a relaxation over the same or fewer rows and columns, in another order,
// starts at the optimum the other one left where that optimum is still one, so
// its solve needs no pivot; mapped wrongly it starts from a basis that is not
// optimal.
#include "cover/lp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

namespace qv {
namespace {

using cover::CoverLp;

struct Relaxation {
    int rows = 0;
    std::vector<std::vector<int>> columns;
};

// Random columns of 3 to 8 rows each, every row in at least one.
Relaxation randomRelaxation(int rows, int columns, std::mt19937_64& rng) {
    Relaxation r{rows, std::vector<std::vector<int>>(static_cast<std::size_t>(columns))};
    std::uniform_int_distribution<int> size(3, 8), row(0, rows - 1);
    for (auto& column : r.columns) {
        for (int t = size(rng); t > 0; --t) column.push_back(row(rng));
        std::sort(column.begin(), column.end());
        column.erase(std::unique(column.begin(), column.end()), column.end());
    }
    for (int i = 0; i < rows; ++i) r.columns[static_cast<std::size_t>(i) % r.columns.size()].push_back(i);
    for (auto& column : r.columns) {
        std::sort(column.begin(), column.end());
        column.erase(std::unique(column.begin(), column.end()), column.end());
    }
    return r;
}

double solveFully(CoverLp& lp, std::size_t columns, std::vector<double>& x) {
    const std::vector<char> lo(columns, 0), hi(columns, 1);
    EXPECT_EQ(lp.solve(lo, hi, 1 << 20), CoverLp::Status::Optimal);
    lp.primal(x);
    return std::accumulate(x.begin(), x.end(), 0.0);
}

// The relaxation `from` keeps of `whole` (rows and columns listed in their
// new order), with its columns' rows renumbered.
Relaxation restricted(const Relaxation& whole, const std::vector<int>& rows, const std::vector<int>& columns) {
    std::vector<int> newRow(static_cast<std::size_t>(whole.rows), -1);
    for (std::size_t i = 0; i < rows.size(); ++i) newRow[static_cast<std::size_t>(rows[i])] = static_cast<int>(i);
    Relaxation part{static_cast<int>(rows.size()), {}};
    for (int j : columns) {
        std::vector<int> column;
        for (int r : whole.columns[static_cast<std::size_t>(j)]) {
            if (newRow[static_cast<std::size_t>(r)] >= 0) column.push_back(newRow[static_cast<std::size_t>(r)]);
        }
        part.columns.push_back(column);
    }
    return part;
}

TEST(CoverLp, StartsFromTheBasisOfAnotherRelaxationThroughTheMap) {
    std::mt19937_64 rng(5);
    for (int round = 0; round < 6; ++round) {
        const Relaxation whole = randomRelaxation(120, 360, rng);
        CoverLp first(whole.rows, whole.columns);
        std::vector<double> x;
        const double value = solveFully(first, whole.columns.size(), x);
        std::vector<unsigned char> basis;
        first.saveBasis(basis);
        if (basis.empty()) GTEST_SKIP() << "this build's simplex does not return to a basis";
        std::vector<double> y;
        first.duals(y);

        // Kept: every row that the optimum needs (a dual above 0 or met
        // exactly) and a random half of the others; every column the
        // optimum uses or prices at 0, and a random half of the others.
        // The rest is neither binding nor used, so the optimum stays one.
        std::bernoulli_distribution keep(0.5);
        std::vector<int> rows, columns;
        for (int i = 0; i < whole.rows; ++i) {
            double covered = 0.0;
            for (std::size_t j = 0; j < whole.columns.size(); ++j) {
                const auto& c = whole.columns[j];
                if (std::binary_search(c.begin(), c.end(), i)) covered += x[j];
            }
            if (y[static_cast<std::size_t>(i)] > 1e-9 || covered < 1.0 + 1e-6 || keep(rng)) rows.push_back(i);
        }
        for (std::size_t j = 0; j < whole.columns.size(); ++j) {
            double reduced = 1.0;
            for (int r : whole.columns[j]) reduced -= y[static_cast<std::size_t>(r)];
            if (x[j] > 1e-9 || reduced < 1e-6 || keep(rng)) columns.push_back(static_cast<int>(j));
        }
        std::shuffle(rows.begin(), rows.end(), rng);
        std::shuffle(columns.begin(), columns.end(), rng);
        const Relaxation part = restricted(whole, rows, columns);

        // The map: each of the part's rows and columns to its place in the whole.
        CoverLp mapped(part.rows, part.columns);
        mapped.startFrom(basis, static_cast<int>(whole.columns.size()), columns, rows);
        std::vector<double> xPart;
        EXPECT_NEAR(solveFully(mapped, part.columns.size(), xPart), value, 1e-6) << "round " << round;
        EXPECT_EQ(mapped.pivots(), 0) << "round " << round;

        // Read in the part's own order instead, the same basis is not optimal.
        std::vector<int> sameRows(rows.size()), sameColumns(columns.size());
        std::iota(sameRows.begin(), sameRows.end(), 0);
        std::iota(sameColumns.begin(), sameColumns.end(), 0);
        CoverLp unmapped(part.rows, part.columns);
        unmapped.startFrom(basis, static_cast<int>(whole.columns.size()), sameColumns, sameRows);
        EXPECT_NEAR(solveFully(unmapped, part.columns.size(), xPart), value, 1e-6) << "round " << round;
        EXPECT_GT(unmapped.pivots(), 0) << "round " << round;
    }
}

// Whether x is an optimum of the relaxation with bounds lo, hi, shown by the
// duals y: x is feasible, and the Lagrangian bound of y (never above the
// optimum) reaches x's value.
::testing::AssertionResult certifiedOptimal(const Relaxation& r, const std::vector<char>& lo,
                                            const std::vector<char>& hi, const std::vector<double>& x,
                                            const std::vector<double>& y) {
    std::vector<double> covered(static_cast<std::size_t>(r.rows), 0.0);
    double value = 0.0;
    double bound = 0.0;
    for (double yi : y) bound += std::max(yi, 0.0);
    for (std::size_t j = 0; j < r.columns.size(); ++j) {
        if (x[j] < lo[j] - 1e-7 || x[j] > hi[j] + 1e-7) {
            return ::testing::AssertionFailure() << "column " << j << " at " << x[j] << " outside its bounds";
        }
        value += x[j];
        double reduced = 1.0;
        for (int row : r.columns[j]) {
            covered[static_cast<std::size_t>(row)] += x[j];
            reduced -= std::max(y[static_cast<std::size_t>(row)], 0.0);
        }
        bound += reduced * (reduced < 0 ? hi[j] : lo[j]);
    }
    for (int i = 0; i < r.rows; ++i) {
        if (covered[static_cast<std::size_t>(i)] < 1.0 - 1e-7) return ::testing::AssertionFailure() << "row " << i << " not covered";
    }
    if (bound < value - 1e-6) return ::testing::AssertionFailure() << "value " << value << " above the duals' bound " << bound;
    return ::testing::AssertionSuccess();
}

// A branch and bound's walk: columns fixed to 0 or 1 and freed again, now and
// then back to a saved basis. Each solve must end at an optimum its duals
// prove, of the value and status that a relaxation built afresh with the same
// bounds gives. The large walk's relaxation is past the size from which the
// first solve takes another method.
TEST(CoverLp, WarmSolvesAfterBoundChangesMatchFreshOnes) {
    struct Walk {
        int rows, columns, steps, changes;
    };
    for (const Walk& walk : {Walk{60, 150, 80, 6}, Walk{520, 520, 30, 12}}) {
        SCOPED_TRACE(testing::Message() << walk.rows << " x " << walk.columns);
        std::mt19937_64 rng(11);
        const Relaxation r = randomRelaxation(walk.rows, walk.columns, rng);
        const std::size_t n = r.columns.size();
        CoverLp warm(r.rows, r.columns);
        std::vector<char> lo(n, 0), hi(n, 1);
        std::vector<unsigned char> saved;
        std::uniform_int_distribution<std::size_t> column(0, n - 1);
        std::uniform_int_distribution<int> action(0, 9);
        int infeasible = 0;
        for (int step = 0; step < walk.steps; ++step) {
            // The first solve with every column free; then the changes.
            for (int k = 0; k < walk.changes && step > 0; ++k) {
                const std::size_t j = column(rng);
                switch (action(rng)) {
                    case 0: case 1: case 2: case 3: case 4: case 5: case 6: lo[j] = 0; hi[j] = 0; break;
                    case 7: lo[j] = 1; hi[j] = 1; break;
                    default: lo[j] = 0; hi[j] = 1; break;
                }
            }
            if (step % 7 == 3) warm.saveBasis(saved);
            if (step % 7 == 6) warm.restoreBasis(saved);
            const CoverLp::Status status = warm.solve(lo, hi, 1 << 20);
            CoverLp fresh(r.rows, r.columns);
            ASSERT_EQ(status, fresh.solve(lo, hi, 1 << 20)) << "step " << step;
            if (status == CoverLp::Status::Infeasible) {
                ++infeasible;
                continue;
            }
            ASSERT_EQ(status, CoverLp::Status::Optimal) << "step " << step;
            std::vector<double> x, xFresh, y;
            warm.primal(x);
            warm.duals(y);
            fresh.primal(xFresh);
            EXPECT_TRUE(certifiedOptimal(r, lo, hi, x, y)) << "step " << step;
            EXPECT_NEAR(std::accumulate(x.begin(), x.end(), 0.0), std::accumulate(xFresh.begin(), xFresh.end(), 0.0),
                        1e-6)
                << "step " << step;
        }
        // The walk reaches fixings that leave a row uncovered, and others that do not.
        EXPECT_GT(infeasible, 0);
        EXPECT_LT(infeasible, walk.steps - 1);
    }
}

}  // namespace
}  // namespace qv
