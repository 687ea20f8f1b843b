// Lower bounds of a search node: the linear relaxation over a scope (a dual
// simplex kept warm from node to node) turned into a Lagrangian bound at its
// duals, or subgradient steps alone. A bound is always a Lagrangian value at
// nonnegative multipliers, so rounding can weaken it but never make it wrong.

#include "analyses/mindnf_solver.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

namespace qv::mindnf_detail {

// Builds the linear relaxation over the given rows and the given columns that
// cover any of them, innermost of all. Every node searched while it stands
// allows only columns of it and has its rows that matter among its rows,
// apart from rows covered by columns taken before it was built.
void CoverSolver::pushScope(const Word* rows, const Word* cols) {
    Scope scope;
    scope.localRow.assign(static_cast<std::size_t>(rowCount_), -1);
    scope.localColumn.assign(static_cast<std::size_t>(columnCount_), -1);
    int localRows = 0;
    forEachBit(rows, rowWords_, [&](int r) { scope.localRow[static_cast<std::size_t>(r)] = localRows++; });
    std::vector<std::vector<int>> local;
    std::size_t nonzeros = 0;
    forEachBit(cols, columnWords_, [&](int j) {
        std::vector<int> c;
        for (int r : columnRows_[static_cast<std::size_t>(j)]) {
            if (scope.localRow[static_cast<std::size_t>(r)] >= 0) c.push_back(scope.localRow[static_cast<std::size_t>(r)]);
        }
        if (c.empty()) return;
        nonzeros += c.size();
        scope.localColumn[static_cast<std::size_t>(j)] = static_cast<int>(scope.globalColumns.size());
        scope.globalColumns.push_back(j);
        local.push_back(std::move(c));
    });
    scope.rows = localRows;
    scope.size = static_cast<std::size_t>(localRows) * local.size();
    if (CoverLp::storageSize(localRows, static_cast<int>(local.size()), nonzeros) <= maxTableau_) {
        scope.lp = std::make_unique<CoverLp>(localRows, local);
    }
    scopes_.push_back(std::move(scope));
}

void CoverSolver::popScope() {
    if (scopes_.size() == 1) retired_ = std::move(scopes_.back());
    scopes_.pop_back();
}

// Starts the innermost relaxation from `basis`, saved from the relaxation of
// `from`, through the rows and columns the two share: far fewer pivots than
// from the start when the new one is a part of the old one.
void CoverSolver::warmStart(const Scope& from, const std::vector<unsigned char>& basis) {
    Scope& to = scopes_.back();
    if (!to.lp || basis.empty()) return;
    std::vector<int> columnFrom(to.globalColumns.size());
    for (std::size_t c = 0; c < to.globalColumns.size(); ++c) {
        columnFrom[c] = from.localColumn[static_cast<std::size_t>(to.globalColumns[c])];
    }
    std::vector<int> rowFrom(static_cast<std::size_t>(to.rows), -1);
    for (int r = 0; r < rowCount_; ++r) {
        const int local = to.localRow[static_cast<std::size_t>(r)];
        if (local >= 0) rowFrom[static_cast<std::size_t>(local)] = from.localRow[static_cast<std::size_t>(r)];
    }
    to.lp->startFrom(basis, static_cast<int>(from.globalColumns.size()), columnFrom, rowFrom);
}

// The innermost relaxation's column bounds for the node: its allowed columns
// free, its chosen ones at 1, the rest at 0.
void CoverSolver::setLpBounds(const Node& node) {
    const Scope& scope = scopes_.back();
    const std::size_t nc = scope.globalColumns.size();
    lpLower_.assign(nc, 0);
    lpUpper_.assign(nc, 0);
    for (std::size_t c = 0; c < nc; ++c) {
        if (testBit(node.columns.data(), scope.globalColumns[c])) lpUpper_[c] = 1;
    }
    for (int j : node.chosen) {
        const int c = scope.localColumn[static_cast<std::size_t>(j)];
        if (c >= 0) lpLower_[static_cast<std::size_t>(c)] = lpUpper_[static_cast<std::size_t>(c)] = 1;
    }
}

// The pivots one solve of the innermost relaxation may take.
int CoverSolver::lpPivots() const {
    const Scope& scope = scopes_.back();
    return 10 * (scope.rows + static_cast<int>(scope.globalColumns.size()));
}

// The tie-break's relaxation over the given rows and columns: where there is
// none, or the problem has shrunk to half of the innermost one's, the
// relaxations are replaced by one built over them, started from the basis of
// the innermost one it replaces or, where there is none, from the last one at
// the root of the proof of K (retired_).
void CoverSolver::narrowScope(const Word* rows, const Word* cols) {
    if (!scopes_.empty() && 2 * problemSize(rows, cols) >= scopes_.back().size) return;
    Scope from;
    std::vector<unsigned char> basis;
    if (!scopes_.empty()) {
        from = std::move(scopes_.back());
        if (from.lp) from.lp->saveBasis(basis);
    } else {
        from = std::move(retired_);
        basis = std::move(rootBasis_);
    }
    scopes_.clear();
    retired_ = Scope{};
    pushScope(rows, cols);
    if (from.lp) warmStart(from, basis);
}

// A lower bound on the columns still needed at the node, with the reduced cost
// of every allowed column in reducedCosts: the Lagrangian bound at the duals of the
// linear relaxation, or at multipliers from subgradient steps.
double CoverSolver::bound(Node& node, int slack, bool root, std::vector<double>& reducedCosts) {
    const int steps = root ? 400 : 60;
    lpHaveValues_ = false;
    if (scopes_.empty() || !scopes_.back().lp) return lagrange(node, node.rows.data(), slack, steps, reducedCosts);
    Scope& scope = scopes_.back();

    setLpBounds(node);
    const int pivots = lpPivots();
    auto status = scope.lp->solve(lpLower_, lpUpper_, pivots, control_);
    if (status == CoverLp::Status::Infeasible) {
        // After reduce() every open row has an allowed column, so the relaxation
        // is feasible: this is rounding. Start the tableau afresh once.
        scope.lp->reset();
        status = scope.lp->solve(lpLower_, lpUpper_, pivots, control_);
        if (status == CoverLp::Status::Infeasible) return lagrange(node, node.rows.data(), slack, steps, reducedCosts);
    }
    lpHaveValues_ = status == CoverLp::Status::Optimal;
    if (lpHaveValues_) scope.lp->primal(lpValues_);
    scope.lp->duals(lpDuals_);
    forEachBit(node.open.data(), rowWords_, [&](int r) {
        const int lr = scope.localRow[static_cast<std::size_t>(r)];
        node.multipliers[static_cast<std::size_t>(r)] = lr >= 0 ? lpDuals_[static_cast<std::size_t>(lr)] : 0.0;
    });
    // Over all open rows: the duals may rest on rows that the reductions set aside.
    return lagrange(node, node.open.data(), slack, lpHaveValues_ ? 1 : steps, reducedCosts);
}

// A Lagrangian lower bound on the columns still needed at the node, with the
// reduced cost of every allowed column in reducedCosts. The node's multipliers are the
// start and receive the best ones found. `slack` is the number of columns the
// node may still take: the steps aim just past it.
double CoverSolver::lagrange(Node& node, const Word* rows, int slack, int maxIter, std::vector<double>& reducedCosts) {
    activeRows_.clear();
    forEachBit(rows, rowWords_, [&](int r) { activeRows_.push_back(static_cast<std::size_t>(r)); });
    activeColumns_.clear();
    columnStart_.clear();
    entryRows_.clear();
    forEachBit(node.columns.data(), columnWords_, [&](int j) {
        const std::size_t first = entryRows_.size();
        for (int r : columnRows_[static_cast<std::size_t>(j)]) {
            if (testBit(rows, r)) entryRows_.push_back(static_cast<std::size_t>(r));
        }
        if (entryRows_.size() == first) {
            reducedCosts[static_cast<std::size_t>(j)] = 1.0;
            return;
        }
        activeColumns_.push_back(static_cast<std::size_t>(j));
        columnStart_.push_back(first);
    });
    columnStart_.push_back(entryRows_.size());
    const std::size_t activeColumnCount = activeColumns_.size();
    std::vector<double>& u = node.multipliers;

    bool fresh = true;
    for (std::size_t r : activeRows_) {
        if (u[r] != 0.0) {
            fresh = false;
            break;
        }
    }
    if (fresh) {
        // u_r = min over the columns of r of 1/|column|: a dual feasible start
        for (std::size_t r : activeRows_) u[r] = 1.0;
        for (std::size_t c = 0; c < activeColumnCount; ++c) {
            const double share = 1.0 / static_cast<double>(columnStart_[c + 1] - columnStart_[c]);
            for (std::size_t t = columnStart_[c]; t < columnStart_[c + 1]; ++t) {
                double& ur = u[entryRows_[t]];
                ur = std::min(ur, share);
            }
        }
    }

    bestMultipliers_.assign(activeRows_.size(), 0.0);
    double bestLagrangian = -std::numeric_limits<double>::infinity();
    double stepScale = 1.0;
    int since = 0;
    const int patience = maxIter >= 100 ? 20 : 5;
    for (int iteration = 0; iteration < maxIter; ++iteration) {
        // A stop ends the steps; the best value so far is still a bound.
        if (pollStop()) break;
        double lagrangian = 0.0;
        for (std::size_t r : activeRows_) lagrangian += u[r];
        for (std::size_t c = 0; c < activeColumnCount; ++c) {
            double cost = 1.0;
            for (std::size_t t = columnStart_[c]; t < columnStart_[c + 1]; ++t) cost -= u[entryRows_[t]];
            reducedCostNow_[c] = cost;
            if (cost < 0) lagrangian += cost;
        }
        if (lagrangian > bestLagrangian + 1e-9) {
            bestLagrangian = lagrangian;
            for (std::size_t i = 0; i < activeRows_.size(); ++i) bestMultipliers_[i] = u[activeRows_[i]];
            for (std::size_t c = 0; c < activeColumnCount; ++c) reducedCosts[activeColumns_[c]] = reducedCostNow_[c];
            since = 0;
        } else if (++since >= patience) {
            stepScale *= 0.5;
            since = 0;
            if (stepScale < 1e-3) break;
        }
        if (bestLagrangian > slack + kEps || iteration + 1 == maxIter) break;

        // Subgradient: 1 minus how often each row is covered by the columns of negative reduced cost.
        for (std::size_t r : activeRows_) subgradient_[r] = 1.0;
        for (std::size_t c = 0; c < activeColumnCount; ++c) {
            if (reducedCostNow_[c] >= 0) continue;
            for (std::size_t t = columnStart_[c]; t < columnStart_[c + 1]; ++t) subgradient_[entryRows_[t]] -= 1.0;
        }
        double norm = 0.0;
        for (std::size_t r : activeRows_) {
            double& gr = subgradient_[r];
            if (u[r] <= 0.0 && gr < 0.0) gr = 0.0;
            norm += gr * gr;
        }
        if (norm == 0.0) break;
        const double step = stepScale * (slack + 1 - lagrangian) / norm;
        for (std::size_t r : activeRows_) u[r] = std::max(0.0, u[r] + step * subgradient_[r]);
    }
    for (std::size_t i = 0; i < activeRows_.size(); ++i) u[activeRows_[i]] = bestMultipliers_[i];
    return bestLagrangian;
}

}  // namespace qv::mindnf_detail
