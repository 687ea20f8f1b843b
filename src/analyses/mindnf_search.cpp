// The search of one node: reduce, bound, fix by reduced costs, try a heuristic
// cover, then branch. It answers only whether a cover within the target exists
// under the node's decisions; best_ holds the last cover found.

#include "analyses/mindnf_solver.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <limits>
#include <utility>
#include <vector>

namespace qv::mindnf_detail {

// Records a cover within the target. True when the search should end.
bool CoverSolver::accept(std::vector<int> cover) {
    std::sort(cover.begin(), cover.end());
    best_ = std::move(cover);
    found_ = true;
    if (firstOnly_) return true;
    target_ = static_cast<int>(best_.size()) - 1;
    return false;
}

// A check without relaxation: the reductions (which may prove that no cover
// within the target exists), then greedy covers: one that prefers the columns
// of the witness (a cover that differs from it by a few exchanges is often
// there), then at the given reduced costs, plain and leaning towards high
// columns. A cover found is accepted.
CoverSolver::Quick CoverSolver::quickCheck(Node& node, const std::vector<double>& reducedCosts,
                                           const std::vector<char>& witness) {
    if (!reduce(node)) return Quick::NoCover;
    const int slack = target_ - static_cast<int>(node.chosen.size());
    if (isEmpty(node.rows.data(), rowWords_)) {
        accept(node.chosen);
        return Quick::Cover;
    }
    if (slack <= 0) return Quick::NoCover;
    lpHaveValues_ = false;  // the greedy covers use no relaxation values here
    std::vector<double> cost(static_cast<std::size_t>(columnCount_), 1.0);
    // A greedy cover at the costs in `cost`, accepted when it fits the slack.
    auto tryCost = [&] {
        std::vector<int> cover = greedy(node, cost);
        if (cover.empty()) return false;
        improve(node, cover);
        if (static_cast<int>(cover.size()) > slack) return false;
        cover.insert(cover.end(), node.chosen.begin(), node.chosen.end());
        accept(std::move(cover));
        return true;
    };
    auto tryGreedy = [&](const std::vector<double>& rc) {
        for (const double lean : {0.0, 0.5}) {
            forEachBit(node.columns.data(), columnWords_, [&](int j) {
                const double low = 1.0 - static_cast<double>(j) / static_cast<double>(columnCount_);
                cost[static_cast<std::size_t>(j)] = std::max(rc[static_cast<std::size_t>(j)], 0.0) + 0.05 + lean * low;
            });
            if (tryCost()) return true;
        }
        return false;
    };
    forEachBit(node.columns.data(), columnWords_, [&](int j) {
        cost[static_cast<std::size_t>(j)] = witness[static_cast<std::size_t>(j)] ? 0.2 : 1.0;
    });
    if (tryCost()) return Quick::Cover;
    if (tryGreedy(reducedCosts)) return Quick::Cover;
    // Reduced costs of the node itself, from a few subgradient steps; their
    // bound may also show that no cover within the slack exists.
    std::vector<double> own(static_cast<std::size_t>(columnCount_), 1.0);
    if (lagrange(node, node.rows.data(), slack, 60, own) > slack + kEps) return Quick::NoCover;
    if (tryGreedy(own)) return Quick::Cover;
    return Quick::Unknown;
}

// True when the search should end (a cover found in first-only mode, or stop).
bool CoverSolver::search(Node& node, bool root) {
    ++nodes_;
    if (pollStop()) return true;

    ScopeGuard guard(*this);
    std::vector<double> reducedCosts(static_cast<std::size_t>(columnCount_), 0.0);
    double lower = 0.0;
    for (;;) {
        if (!reduce(node)) return false;
        if (isEmpty(node.rows.data(), rowWords_)) return accept(node.chosen);
        const int slack = target_ - static_cast<int>(node.chosen.size());
        if (slack <= 0) return false;
        if (!guard.pushed) {
            const std::size_t size = static_cast<std::size_t>(popcount(node.rows.data(), rowWords_)) *
                                     static_cast<std::size_t>(popcount(node.columns.data(), columnWords_));
            // Below the root of a search, a node whose problem is less than half
            // of the enclosing relaxation's gets its own where that pays off,
            // or where the enclosing one was too big to build.
            const bool smaller = !root && !scopes_.empty() && 2 * size < scopes_.back().size;
            if (scopes_.empty() || (smaller && (CoverLp::kRebuildSmaller || !scopes_.back().lp))) {
                pushScope(node.rows.data(), node.columns.data());
                guard.pushed = true;
            }
        }
        lower = bound(node, slack, root, reducedCosts);
        if (lower > slack + kEps) return false;

        // Reduced-cost fixing: a column whose reduced cost lifts the bound past
        // the slack is in no cover within it; one whose absence would is in all.
        bool fixed = false;
        std::vector<int> takeNow;
        forEachBit(node.columns.data(), columnWords_, [&](int j) {
            const double c = reducedCosts[static_cast<std::size_t>(j)];
            if (c >= 0 && lower + c > slack + kEps) {
                clearBit(node.columns.data(), j);
                fixed = true;
            } else if (c < 0 && lower - c > slack + kEps) {
                takeNow.push_back(j);
            }
        });
        for (int j : takeNow) {
            take(node, j);
            fixed = true;
        }
        if (fixed) continue;

        std::vector<int> cover = heuristic(node, reducedCosts);
        if (!cover.empty() && static_cast<int>(cover.size()) <= slack) {
            cover.insert(cover.end(), node.chosen.begin(), node.chosen.end());
            if (accept(std::move(cover))) return true;
            continue;  // the target dropped: bound again
        }
        break;
    }

    // Binary branching on the most fractional column of the relaxation.
    if (lpHaveValues_) {
        const Scope& scope = scopes_.back();
        int pick = -1;
        double most = 1e-6;
        forEachBit(node.columns.data(), columnWords_, [&](int j) {
            const int c = scope.localColumn[static_cast<std::size_t>(j)];
            if (c < 0) return;
            const double x = lpValues_[static_cast<std::size_t>(c)];
            const double fraction = std::min(x, 1.0 - x);
            if (fraction > most) {
                most = fraction;
                pick = j;
            }
        });
        if (pick >= 0) {
            Node with = node;
            take(with, pick);
            if (search(with, false)) return true;
            clearBit(node.columns.data(), pick);
            return search(node, false);
        }
    }

    // Otherwise on the row with the fewest allowed columns: one child per
    // column, each excluding the columns its older siblings took.
    int branchRow = -1;
    int fewest = std::numeric_limits<int>::max();
    double weight = -1.0;
    forEachBit(node.rows.data(), rowWords_, [&](int r) {
        const Word* rb = rowBits(r);
        int count = 0;
        for (int v = 0; v < columnWords_; ++v) count += std::popcount(rb[v] & node.columns[static_cast<std::size_t>(v)]);
        const double ur = node.multipliers[static_cast<std::size_t>(r)];
        if (count < fewest || (count == fewest && ur > weight)) {
            fewest = count;
            weight = ur;
            branchRow = r;
        }
    });
    std::vector<int> options;
    for (int j : rowColumns_[static_cast<std::size_t>(branchRow)]) {
        if (testBit(node.columns.data(), j)) options.push_back(j);
    }
    std::stable_sort(options.begin(), options.end(), [&](int a, int b) {
        return reducedCosts[static_cast<std::size_t>(a)] < reducedCosts[static_cast<std::size_t>(b)];
    });
    for (std::size_t k = 0; k < options.size(); ++k) {
        const int j = options[k];
        const int slack = target_ - static_cast<int>(node.chosen.size());
        if (lower + std::max(reducedCosts[static_cast<std::size_t>(j)], 0.0) > slack + kEps) continue;
        Node child = node;
        for (std::size_t e = 0; e < k; ++e) clearBit(child.columns.data(), options[e]);
        take(child, j);
        if (search(child, false)) return true;
    }
    return false;
}

}  // namespace qv::mindnf_detail
