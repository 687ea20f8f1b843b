// Lower bounds of a search node: the linear relaxation over a scope (a dual
// simplex kept warm from node to node) turned into a Lagrangian bound at its
// duals, or subgradient steps alone. A bound is always a Lagrangian value at
// nonnegative multipliers, so rounding can weaken it but never make it wrong.

#include "cover/solver.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

namespace qv::cover::detail {

// Builds the linear relaxation over the given rows and the given columns that
// cover any of them, innermost of all. Every node searched while it stands
// allows only columns of it and has its rows that matter among its rows,
// apart from rows covered by columns taken before it was built.
void CoverSolver::pushScope(const Word* rows, const Word* cols) {
    Scope scope;
    scope.localRow.assign(static_cast<std::size_t>(problem_.rowCount), -1);
    scope.localColumn.assign(static_cast<std::size_t>(problem_.columnCount), -1);
    int localRows = 0;
    forEachBit(rows, problem_.rowWords, [&](int r) { scope.localRow[static_cast<std::size_t>(r)] = localRows++; });
    std::vector<std::vector<int>> local;
    std::size_t nonzeros = 0;
    forEachBit(cols, problem_.columnWords, [&](int j) {
        std::vector<int> c;
        for (int r : problem_.columnRows[static_cast<std::size_t>(j)]) {
            const int local = scope.localRow[static_cast<std::size_t>(r)];
            if (local >= 0) c.push_back(local);
        }
        if (c.empty()) return;
        nonzeros += c.size();
        scope.localColumn[static_cast<std::size_t>(j)] = static_cast<int>(scope.globalColumns.size());
        scope.globalColumns.push_back(j);
        local.push_back(std::move(c));
    });
    scope.rows = localRows;
    scope.size = static_cast<std::size_t>(localRows) * local.size();
    if (CoverLp::storageSize(localRows, static_cast<int>(local.size()), nonzeros) <= params_.maxTableau) {
        scope.lp = std::make_unique<CoverLp>(localRows, local);
    }
    lp_.scopes.push_back(std::move(scope));
}

void CoverSolver::popScope() {
    if (lp_.scopes.size() == 1) lp_.retired = std::move(lp_.scopes.back());
    lp_.scopes.pop_back();
}

// Starts the innermost relaxation from `basis`, saved from the relaxation of
// `from`, through the rows and columns the two share: far fewer pivots than
// from the start when the new one is a part of the old one.
void CoverSolver::warmStart(const Scope& from, const std::vector<unsigned char>& basis) {
    Scope& to = lp_.scopes.back();
    if (!to.lp || basis.empty()) return;
    std::vector<int> columnFrom(to.globalColumns.size());
    for (std::size_t c = 0; c < to.globalColumns.size(); ++c) {
        columnFrom[c] = from.localColumn[static_cast<std::size_t>(to.globalColumns[c])];
    }
    std::vector<int> rowFrom(static_cast<std::size_t>(to.rows), -1);
    for (int r = 0; r < problem_.rowCount; ++r) {
        const int local = to.localRow[static_cast<std::size_t>(r)];
        if (local >= 0) rowFrom[static_cast<std::size_t>(local)] = from.localRow[static_cast<std::size_t>(r)];
    }
    to.lp->startFrom(basis, static_cast<int>(from.globalColumns.size()), columnFrom, rowFrom);
}

// The innermost relaxation's column bounds for the node: its allowed columns
// free, its chosen ones at 1, the rest at 0.
void CoverSolver::setLpBounds(const Node& node) {
    const Scope& scope = lp_.scopes.back();
    const std::size_t nc = scope.globalColumns.size();
    lp_.lower.assign(nc, 0);
    lp_.upper.assign(nc, 0);
    for (std::size_t c = 0; c < nc; ++c) {
        if (testBit(node.columns.data(), scope.globalColumns[c])) lp_.upper[c] = 1;
    }
    for (int j : node.chosen) {
        const int c = scope.localColumn[static_cast<std::size_t>(j)];
        if (c >= 0) lp_.lower[static_cast<std::size_t>(c)] = lp_.upper[static_cast<std::size_t>(c)] = 1;
    }
}

// The pivots one solve of the innermost relaxation may take.
int CoverSolver::lpPivots() const {
    const Scope& scope = lp_.scopes.back();
    const int pivots = 10 * (scope.rows + static_cast<int>(scope.globalColumns.size()));
    if (params_.workBudget <= 0) return pivots;
    // With a budget of work, no more than it has left: one solve of a large
    // relaxation could take many times the whole budget's time.
    const long long work = search_.polls + (CoverLp::pivotWorkOnThisThread() - search_.pivotsBefore);
    return static_cast<int>(std::clamp<long long>((params_.workBudget - work) / (scope.lp ? scope.lp->pivotWeight() : 1), 1, pivots));
}

// The tie-break's relaxation over the given rows and columns: where there is
// none, or the problem has shrunk to half of the innermost one's, the
// relaxations are replaced by one built over them, started from the basis of
// the innermost one it replaces or, where there is none, from the last one at
// the root of the proof of K (lp_.retired).
void CoverSolver::narrowScope(const Word* rows, const Word* cols) {
    if (!lp_.scopes.empty() && 2 * problemSize(rows, cols) >= lp_.scopes.back().size) return;
    Scope from;
    std::vector<unsigned char> basis;
    if (!lp_.scopes.empty()) {
        from = std::move(lp_.scopes.back());
        if (from.lp) from.lp->saveBasis(basis);
    } else {
        from = std::move(lp_.retired);
        basis = std::move(lp_.rootBasis);
    }
    lp_.scopes.clear();
    lp_.retired = Scope{};
    pushScope(rows, cols);
    if (from.lp) warmStart(from, basis);
}

// A lower bound on the columns still needed at the node, with the reduced cost
// of every allowed column in reducedCosts: the Lagrangian bound at the duals of the
// linear relaxation, or at multipliers from subgradient steps.
double CoverSolver::bound(Node& node, int slack, bool root, std::vector<double>& reducedCosts) {
    const int steps = root ? 400 : 60;
    lp_.haveValues = false;
    if (lp_.scopes.empty() || !lp_.scopes.back().lp) {
        return lagrange(node, node.rows.data(), slack, steps, reducedCosts);
    }
    Scope& scope = lp_.scopes.back();

    setLpBounds(node);
    const int pivots = lpPivots();
    auto status = scope.lp->solve(lp_.lower, lp_.upper, pivots, params_.control);
    if (status == CoverLp::Status::Infeasible) {
        // After reduce() every open row has an allowed column, so the relaxation
        // is feasible: this is rounding. Start the tableau afresh once.
        scope.lp->reset();
        status = scope.lp->solve(lp_.lower, lp_.upper, pivots, params_.control);
        if (status == CoverLp::Status::Infeasible) return lagrange(node, node.rows.data(), slack, steps, reducedCosts);
    }
    lp_.haveValues = status == CoverLp::Status::Optimal;
    if (lp_.haveValues) scope.lp->primal(lp_.values);
    scope.lp->duals(lp_.duals);
    forEachBit(node.open.data(), problem_.rowWords, [&](int r) {
        const int lr = scope.localRow[static_cast<std::size_t>(r)];
        node.multipliers[static_cast<std::size_t>(r)] = lr >= 0 ? lp_.duals[static_cast<std::size_t>(lr)] : 0.0;
    });
    // Over all open rows: the duals may rest on rows that the reductions set aside.
    return lagrange(node, node.open.data(), slack, lp_.haveValues ? 1 : steps, reducedCosts);
}

// A Lagrangian lower bound on the columns still needed at the node, with the
// reduced cost of every allowed column in reducedCosts. The node's multipliers are the
// start and receive the best ones found. `slack` is the number of columns the
// node may still take: the steps aim just past it.
double CoverSolver::lagrange(Node& node, const Word* rows, int slack, int maxIter, std::vector<double>& reducedCosts) {
    auto& activeRows = scratch_.activeRows;
    auto& activeColumns = scratch_.activeColumns;
    auto& columnStart = scratch_.columnStart;
    auto& entryRows = scratch_.entryRows;
    auto& subgradient = scratch_.subgradient;
    auto& bestMultipliers = scratch_.bestMultipliers;
    auto& reducedCostNow = scratch_.reducedCostNow;
    activeRows.clear();
    forEachBit(rows, problem_.rowWords, [&](int r) { activeRows.push_back(static_cast<std::size_t>(r)); });
    activeColumns.clear();
    columnStart.clear();
    entryRows.clear();
    forEachBit(node.columns.data(), problem_.columnWords, [&](int j) {
        const std::size_t first = entryRows.size();
        for (int r : problem_.columnRows[static_cast<std::size_t>(j)]) {
            if (testBit(rows, r)) entryRows.push_back(static_cast<std::size_t>(r));
        }
        if (entryRows.size() == first) {
            reducedCosts[static_cast<std::size_t>(j)] = 1.0;
            return;
        }
        activeColumns.push_back(static_cast<std::size_t>(j));
        columnStart.push_back(first);
    });
    columnStart.push_back(entryRows.size());
    const std::size_t activeColumnCount = activeColumns.size();
    std::vector<double>& u = node.multipliers;

    bool fresh = true;
    for (std::size_t r : activeRows) {
        if (u[r] != 0.0) {
            fresh = false;
            break;
        }
    }
    if (fresh) {
        // u_r = min over the columns of r of 1/|column|: a dual feasible start
        for (std::size_t r : activeRows) u[r] = 1.0;
        for (std::size_t c = 0; c < activeColumnCount; ++c) {
            const double share = 1.0 / static_cast<double>(columnStart[c + 1] - columnStart[c]);
            for (std::size_t t = columnStart[c]; t < columnStart[c + 1]; ++t) {
                double& ur = u[entryRows[t]];
                ur = std::min(ur, share);
            }
        }
    }

    bestMultipliers.assign(activeRows.size(), 0.0);
    double bestLagrangian = -std::numeric_limits<double>::infinity();
    double stepScale = 1.0;
    int since = 0;
    const int patience = maxIter >= 100 ? 20 : 5;
    for (int iteration = 0; iteration < maxIter; ++iteration) {
        // A stop ends the steps; the best value so far is still a bound.
        if (pollStop()) break;
        double lagrangian = 0.0;
        for (std::size_t r : activeRows) lagrangian += u[r];
        for (std::size_t c = 0; c < activeColumnCount; ++c) {
            double cost = 1.0;
            for (std::size_t t = columnStart[c]; t < columnStart[c + 1]; ++t) cost -= u[entryRows[t]];
            reducedCostNow[c] = cost;
            if (cost < 0) lagrangian += cost;
        }
        if (lagrangian > bestLagrangian + 1e-9) {
            bestLagrangian = lagrangian;
            for (std::size_t i = 0; i < activeRows.size(); ++i) bestMultipliers[i] = u[activeRows[i]];
            for (std::size_t c = 0; c < activeColumnCount; ++c) reducedCosts[activeColumns[c]] = reducedCostNow[c];
            since = 0;
        } else if (++since >= patience) {
            stepScale *= 0.5;
            since = 0;
            if (stepScale < 1e-3) break;
        }
        if (bestLagrangian > slack + kEps || iteration + 1 == maxIter) break;

        // Subgradient: 1 minus how often each row is covered by the columns of negative reduced cost.
        for (std::size_t r : activeRows) subgradient[r] = 1.0;
        for (std::size_t c = 0; c < activeColumnCount; ++c) {
            if (reducedCostNow[c] >= 0) continue;
            for (std::size_t t = columnStart[c]; t < columnStart[c + 1]; ++t) subgradient[entryRows[t]] -= 1.0;
        }
        double norm = 0.0;
        for (std::size_t r : activeRows) {
            double& gr = subgradient[r];
            if (u[r] <= 0.0 && gr < 0.0) gr = 0.0;
            norm += gr * gr;
        }
        if (norm == 0.0) break;
        const double step = stepScale * (slack + 1 - lagrangian) / norm;
        for (std::size_t r : activeRows) u[r] = std::max(0.0, u[r] + step * subgradient[r]);
    }
    for (std::size_t i = 0; i < activeRows.size(); ++i) u[activeRows[i]] = bestMultipliers[i];
    return bestLagrangian;
}

}  // namespace qv::cover::detail
