/*
 * Builds cover problems and solves them exactly or bounds them from below. The exact searches turn
 * the columns into fixed 256-bit row sets, then ask one recursive yes/no question: can the open
 * rows be covered within a budget? One search raises the budget until the answer is yes, and the
 * other fixes columns from the highest index down while the answer stays yes. The lower bound and
 * the check of a choice work on the plain row lists, so the 256-row limit does not bind them.
 */
#include "support/cover_reference.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <utility>

#include "analyses/primes.h"

namespace qv::testing {

namespace {

// Up to 256 rows: one bit per row.
using Rows = std::array<std::uint64_t, 4>;

bool noRows(const Rows& r) { return (r[0] | r[1] | r[2] | r[3]) == 0; }
int countRows(const Rows& r) {
    return std::popcount(r[0]) + std::popcount(r[1]) + std::popcount(r[2]) + std::popcount(r[3]);
}
Rows andNot(const Rows& a, const Rows& b) { return {a[0] & ~b[0], a[1] & ~b[1], a[2] & ~b[2], a[3] & ~b[3]}; }
Rows both(const Rows& a, const Rows& b) { return {a[0] & b[0], a[1] & b[1], a[2] & b[2], a[3] & b[3]}; }
bool hasRow(const Rows& r, int t) { return ((r[static_cast<std::size_t>(t / 64)] >> (t % 64)) & 1u) != 0; }

// Does not check the limit itself: both callers run rowSets first, which throws above 256 rows.
// For 70 rows, word 0 is full and word 1 holds its low 6 bits.
Rows allRows(int rows) {
    Rows r{0, 0, 0, 0};
    for (int t = 0; t < rows; ++t) r[static_cast<std::size_t>(t / 64)] |= std::uint64_t{1} << (t % 64);
    return r;
}

std::vector<Rows> rowSets(const CoverProblem& problem) {
    if (problem.rows > 256) throw std::invalid_argument("the plain cover search holds at most 256 rows");
    std::vector<Rows> sets;
    for (const auto& column : problem.columns) {
        Rows b{0, 0, 0, 0};
        for (int r : column) {
            // Entries outside the problem's rows are dropped, and a repeated row sets the same bit
            // again, so neither distorts the counts.
            if (r >= 0 && r < problem.rows) b[static_cast<std::size_t>(r / 64)] |= std::uint64_t{1} << (r % 64);
        }
        sets.push_back(b);
    }
    return sets;
}

// Is there a cover of `open` with at most `budget` allowed columns?
bool coverWithin(const Rows& open, std::vector<char> allowed, int budget, const std::vector<Rows>& columns) {
    if (noRows(open)) return true;
    if (budget == 0) return false;
    int most = 0;
    for (std::size_t j = 0; j < columns.size(); ++j) {
        if (allowed[j]) most = std::max(most, countRows(both(columns[j], open)));
    }
    // No column can close more than `most` open rows: with 10 open, at most 3 per column and a
    // budget of 3, 9 < 10 ends this branch.
    if (most * budget < countRows(open)) return false;
    // The open row with the fewest allowed columns.
    int row = -1;
    int fewest = 1 << 30;
    for (int t = 0; t < 256; ++t) {
        if (!hasRow(open, t)) continue;
        int count = 0;
        for (std::size_t j = 0; j < columns.size(); ++j) count += allowed[j] && hasRow(columns[j], t);
        if (count < fewest) {
            fewest = count;
            row = t;
        }
    }
    if (fewest == 0) return false;
    // Any cover must hold one of this row's columns, so trying just those loses no answer, and the
    // fewest candidates keep the tree narrow. `allowed` is a copy, so exclusions reach only this
    // call's later branches.
    for (std::size_t j = 0; j < columns.size(); ++j) {
        if (!allowed[j] || !hasRow(columns[j], row)) continue;
        allowed[j] = 0;  // taken here; excluded for the later siblings
        if (coverWithin(andNot(open, columns[j]), allowed, budget - 1, columns)) return true;
    }
    return false;
}

}  // namespace

CoverProblem primeChart(const Tfuncvector& v, int n) {
    std::vector<std::uint64_t> minterms;
    for (std::size_t k = 0; k < v.values.size(); ++k) {
        if (v.values[k] == 1) minterms.push_back(k);
    }
    // Don't-care rows are not passed on, so the primes are those of the function with such rows
    // read as 0.
    const auto primes = primeImplicants(minterms, n);
    CoverProblem problem{static_cast<int>(minterms.size()), std::vector<std::vector<int>>(primes.size())};
    for (std::size_t j = 0; j < primes.size(); ++j) {
        for (std::size_t t = 0; t < minterms.size(); ++t) {
            if (primes[j].covers(minterms[t])) problem.columns[j].push_back(static_cast<int>(t));
        }
    }
    return problem;
}

void appendPart(CoverProblem& whole, CoverProblem part) {
    for (auto& column : part.columns) {
        // Uses the row count from before the addition below: with 3 rows in `whole`, the part's
        // row 0 becomes row 3.
        for (int& r : column) r += whole.rows;
        whole.columns.push_back(std::move(column));
    }
    whole.rows += part.rows;
}

bool coversEveryRow(const CoverProblem& problem, const std::vector<int>& chosen) {
    // Sorting alone lets equal neighbours through, so {1, 1, 2} is refused by the second test.
    if (!std::is_sorted(chosen.begin(), chosen.end()) ||
        std::adjacent_find(chosen.begin(), chosen.end()) != chosen.end()) {
        return false;
    }
    std::vector<char> covered(static_cast<std::size_t>(problem.rows), 0);
    for (int j : chosen) {
        if (j < 0 || static_cast<std::size_t>(j) >= problem.columns.size()) return false;
        for (int r : problem.columns[static_cast<std::size_t>(j)]) {
            if (r >= 0 && r < problem.rows) covered[static_cast<std::size_t>(r)] = 1;
        }
    }
    return std::find(covered.begin(), covered.end(), 0) == covered.end();
}

double lagrangianLowerBound(const CoverProblem& problem, int target, int steps) {
    const auto rows = static_cast<std::size_t>(problem.rows);
    auto inRange = [&problem](int r) { return r >= 0 && r < problem.rows; };
    std::vector<double> u(rows, 0.0);
    double best = 0.0;  // the bound at u = 0
    double scale = 2.0;
    int since = 0;
    for (int step = 0; step < steps; ++step) {
        double value = 0.0;
        for (double x : u) value += x;
        std::vector<double> gradient(rows, 1.0);
        for (const auto& column : problem.columns) {
            double cost = 1.0;
            for (int r : column) cost -= inRange(r) ? u[static_cast<std::size_t>(r)] : 0.0;
            if (cost >= 0.0) continue;
            value += cost;
            for (int r : column) {
                if (inRange(r)) gradient[static_cast<std::size_t>(r)] -= 1.0;
            }
        }
        if (value > best) {
            best = value;
            since = 0;
        } else if (++since >= 20) {
            scale /= 2.0;
            since = 0;
        }
        double norm = 0.0;
        for (std::size_t r = 0; r < rows; ++r) {
            // A multiplier already at 0 cannot fall, so its component must not lengthen the norm
            // and shorten the step.
            if (u[r] <= 0.0 && gradient[r] < 0.0) gradient[r] = 0.0;
            norm += gradient[r] * gradient[r];
        }
        if (norm == 0.0 || scale < 1e-6) break;
        // With two rows, a column for each and target 2, the first step has norm 2 and length 2,
        // so both multipliers become 2. The next value is 4 - 1 - 1 = 2, the gradient vanishes and
        // the bound is 2.
        const double length = scale * (target - value) / norm;
        for (std::size_t r = 0; r < rows; ++r) u[r] = std::max(0.0, u[r] + length * gradient[r]);
    }
    return best;
}

int smallCoverMinimum(const CoverProblem& problem) {
    const std::vector<Rows> columns = rowSets(problem);
    const std::vector<char> all(columns.size(), 1);
    // The first budget that succeeds is the minimum, as all smaller ones failed. Every row needs a
    // column that covers it, since only success ends the loop.
    for (int budget = 0;; ++budget) {
        if (coverWithin(allRows(problem.rows), all, budget, columns)) return budget;
    }
}

std::vector<int> smallCoverLargest(const CoverProblem& problem, int size) {
    const std::vector<Rows> columns = rowSets(problem);
    std::vector<int> taken;
    Rows open = allRows(problem.rows);
    for (int i = static_cast<int>(columns.size()) - 1; i >= 0; --i) {
        std::vector<char> below(columns.size(), 0);
        for (int j = 0; j < i; ++j) below[static_cast<std::size_t>(j)] = 1;
        const Rows rest = andNot(open, columns[static_cast<std::size_t>(i)]);
        const int budget = size - static_cast<int>(taken.size()) - 1;
        // Column i stays only if lower columns can finish the cover in the places left. For
        // columns {0}, {0,1}, {1} and size 2, column 2 stays, then column 1, giving {1, 2}. A size
        // below the minimum yields an empty result.
        if (budget >= 0 && coverWithin(rest, below, budget, columns)) {
            taken.insert(taken.begin(), i);
            open = rest;
        }
    }
    return taken;
}

}  // namespace qv::testing
