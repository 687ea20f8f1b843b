// The search of one node: reduce, bound, fix by reduced costs, try a heuristic
// cover, then branch. It answers only whether a cover within the target exists
// under the node's decisions; search_.best holds the last cover found.

#include "cover/solver.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <limits>
#include <utility>
#include <vector>

namespace qv::cover::detail {

// Records a cover within the target. True when the search should end.
bool CoverSolver::accept(std::vector<int> cover) {
    std::sort(cover.begin(), cover.end());
    search_.best = std::move(cover);
    search_.found = true;
    if (search_.firstOnly) return true;
    search_.target = static_cast<int>(search_.best.size()) - 1;
    if (proof_.best) {
        int shared = proof_.best->load();
        while (search_.target + 1 < shared && !proof_.best->compare_exchange_weak(shared, search_.target + 1)) {
        }
    }
    return false;
}

// The checks of the tie-break before a search. First a greedy cover that
// prefers the columns of the witness (a cover that differs from it by a few
// exchanges is often there). Unless the checks over the `whole` problem are
// wanted, that is all: on a large problem the reductions and further greedy
// covers cost more than the search, whose first bound fixes most columns out.
// Otherwise the reductions (which may prove that no cover within the target
// exists) come first, and after the witness's cover, greedy covers at the
// given reduced costs, plain and leaning towards high columns, and a few
// subgradient steps. A cover found is accepted.
CoverSolver::Quick CoverSolver::quickCheck(Node& node, const std::vector<double>& reducedCosts,
                                           const std::vector<char>& witness, bool whole) {
    if (whole && !reduce(node)) return Quick::NoCover;
    const int slack = search_.target - static_cast<int>(node.chosen.size());
    if (isEmpty(node.rows.data(), problem_.rowWords)) {
        accept(node.chosen);
        return Quick::Cover;
    }
    if (slack <= 0) return Quick::NoCover;
    lp_.haveValues = false;  // the greedy covers use no relaxation values here
    std::vector<double> cost(static_cast<std::size_t>(problem_.columnCount), 1.0);
    // A greedy cover at the costs in `cost`, accepted when it fits the slack
    // (none where a row has no column left, which the search then finds).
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
            forEachBit(node.columns.data(), problem_.columnWords, [&](int j) {
                const double low = 1.0 - static_cast<double>(j) / static_cast<double>(problem_.columnCount);
                cost[static_cast<std::size_t>(j)] = std::max(rc[static_cast<std::size_t>(j)], 0.0) + 0.05 + lean * low;
            });
            if (tryCost()) return true;
        }
        return false;
    };
    forEachBit(node.columns.data(), problem_.columnWords, [&](int j) {
        cost[static_cast<std::size_t>(j)] = witness[static_cast<std::size_t>(j)] ? 0.2 : 1.0;
    });
    if (tryCost()) return Quick::Cover;
    if (!whole) return Quick::Unknown;
    if (tryGreedy(reducedCosts)) return Quick::Cover;
    // The node's own bound, from a few subgradient steps, may show that no
    // cover within the slack exists.
    std::vector<double> own(static_cast<std::size_t>(problem_.columnCount), 1.0);
    if (lagrange(node, node.rows.data(), slack, 20, own) > slack + kEps) return Quick::NoCover;
    return Quick::Unknown;
}

// The value of the innermost relaxation's last solve.
double CoverSolver::lpValue() const {
    double z = 0.0;
    for (double x : lp_.values) z += x;
    return z;
}

// Learns how much the relaxation rose per unit of change in a column, from a
// child's first solve.
void CoverSolver::learn(int j, bool up, double fraction, double rise) {
    if (fraction < 1e-6) return;
    const std::size_t side = up ? 1 : 0;
    pseudo_.sum[side][static_cast<std::size_t>(j)] += std::max(rise, 0.0) / fraction;
    ++pseudo_.count[side][static_cast<std::size_t>(j)];
    pseudo_.total[side] += std::max(rise, 0.0) / fraction;
    ++pseudo_.trials[side];
}

// Pseudo-cost branching over the fractional columns of the node's
// relaxation: each side of a column is judged by how much the relaxation rose
// per unit of change when the column was branched on before (the average over
// all columns where it has not been), and the column whose two children are
// expected to rise most (the product of the rises) is chosen; among columns
// not seen yet that is the most fractional one. Only the choice rests on these
// estimates: each child bounds itself. takeFirst tells whether taking the
// column is expected to rise less. -1 when no column is fractional.
int CoverSolver::chooseBranch(const Node& node, bool& takeFirst) const {
    const Scope& scope = lp_.scopes.back();
    auto average = [&](std::size_t side) {
        return pseudo_.trials[side] > 0 ? pseudo_.total[side] / static_cast<double>(pseudo_.trials[side]) : 1.0;
    };
    auto estimate = [&](std::size_t side, int j) {
        const int count = pseudo_.count[side][static_cast<std::size_t>(j)];
        return count > 0 ? pseudo_.sum[side][static_cast<std::size_t>(j)] / count : average(side);
    };
    int pick = -1;
    double bestScore = -1.0;
    forEachBit(node.columns.data(), problem_.columnWords, [&](int j) {
        const int c = scope.localColumn[static_cast<std::size_t>(j)];
        if (c < 0) return;
        const double x = lp_.values[static_cast<std::size_t>(c)];
        if (std::min(x, 1.0 - x) <= 1e-6) return;
        const double down = estimate(0, j) * x;
        const double up = estimate(1, j) * (1.0 - x);
        const double score = std::max(down, 1e-6) * std::max(up, 1e-6);
        if (score > bestScore) {
            bestScore = score;
            pick = j;
            takeFirst = up <= down;
        }
    });
    return pick;
}

// True when the search should end (a cover found in first-only mode, or stop).
bool CoverSolver::search(Node& node, bool root) {
    ++search_.nodes;
    if (pollStop()) return true;
    // A smaller cover found by the other solver sharing the proof of K.
    if (proof_.best) search_.target = std::min(search_.target, proof_.best->load() - 1);
    if (proof_.on) offerWork();

    ScopeGuard guard(*this);
    std::vector<double> reducedCosts(static_cast<std::size_t>(problem_.columnCount), 0.0);
    double lower = 0.0;
    std::size_t dives = 0;
    // At the root of a check in a relaxation, the first bound comes before the
    // comparisons of columns and rows: its reduced costs fix most columns out,
    // and the comparisons are far cheaper on what is left.
    bool first = root && search_.firstOnly && !lp_.scopes.empty() && lp_.scopes.back().lp;
    for (;;) {
        if (!reduce(node, !first)) return false;
        if (isEmpty(node.rows.data(), problem_.rowWords)) return accept(node.chosen);
        const int slack = search_.target - static_cast<int>(node.chosen.size());
        if (slack <= 0) return false;
        if (!guard.pushed) {
            const std::size_t size = problemSize(node.rows.data(), node.columns.data());
            // Below the root of a search, a node whose problem is less than half
            // of the enclosing relaxation's gets its own where that pays off,
            // or where the enclosing one was too big to build.
            const bool smaller = !root && !lp_.scopes.empty() && 2 * size < lp_.scopes.back().size;
            if (lp_.scopes.empty() || (smaller && (CoverLp::kRebuildSmaller || !lp_.scopes.back().lp))) {
                pushScope(node.rows.data(), node.columns.data());
                guard.pushed = true;
            }
        }
        lower = bound(node, slack, root, reducedCosts);
        if (root && guard.pushed && lp_.haveValues) lp_.scopes.back().lp->saveBasis(lp_.rootBasis);
        if (node.branch.column >= 0 && lp_.haveValues && node.branch.scopes == lp_.scopes.size()) {
            learn(node.branch.column, node.branch.up, node.branch.fraction, lpValue() - node.branch.parentValue);
        }
        node.branch.column = -1;
        if (root && !search_.firstOnly) {
            // At the root of the proof of K the bound holds for every cover;
            // one past the slack proves that none within the target exists.
            const int chosen = static_cast<int>(node.chosen.size());
            const int proved = lower > slack + kEps ? search_.target + 1
                                                    : chosen + static_cast<int>(std::ceil(lower - kEps));
            search_.proved = std::max(search_.proved, proved);
        }
        if (lower > slack + kEps) return false;

        // Reduced-cost fixing: a column whose reduced cost lifts the bound past
        // the slack is in no cover within it; one whose absence would is in all.
        bool fixed = false;
        std::vector<int> takeNow;
        forEachBit(node.columns.data(), problem_.columnWords, [&](int j) {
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
        if (fixed || first) {
            first = false;
            continue;
        }

        std::vector<int> cover = heuristic(node, reducedCosts);
        // At the root of a search, where a cover within the target decides
        // most: dives in the relaxation, each taking columns at a different
        // value, until one fits. In the tie-break's checks, where most
        // answers may be "no such cover", only while dives have found covers
        // in at least a quarter of the checks that tried them.
        auto fits = [&] { return !cover.empty() && static_cast<int>(cover.size()) <= slack; };
        bool diving = root && lp_.haveValues && !fits();
        if (diving && search_.firstOnly) {
            diving = checks_.divesTried < kDiveTrials || 4 * checks_.divesFound >= checks_.divesTried;
            if (diving) ++checks_.divesTried;
        }
        while (diving && !fits() && dives < std::size(kDiveThresholds)) {
            cover = dive(node, kDiveThresholds[dives++]);
            if (search_.stopped) return true;
            if (search_.firstOnly && fits()) ++checks_.divesFound;
        }
        if (!cover.empty() && static_cast<int>(cover.size()) <= slack) {
            cover.insert(cover.end(), node.chosen.begin(), node.chosen.end());
            if (accept(std::move(cover))) return true;
            continue;  // the target dropped: bound again
        }
        break;
    }

    // Binary branching on a fractional column of the relaxation, chosen by its
    // pseudo-costs, each child from the node's basis. Where the smallest cover
    // is still open, the child expected to rise less is searched first. In a
    // check of the tie-break the target is fixed: a check that finds no cover
    // searches both children whatever their order, and one that does finds it
    // sooner by taking columns first, as a dive would.
    if (lp_.haveValues) {
        bool takeFirst = true;
        const int pick = chooseBranch(node, takeFirst);
        if (search_.firstOnly) takeFirst = true;
        if (pick >= 0) {
            const Scope& scope = lp_.scopes.back();
            CoverLp& lp = *scope.lp;
            const double parent = lpValue();
            const double x = lp_.values[static_cast<std::size_t>(scope.localColumn[static_cast<std::size_t>(pick)])];
            std::vector<unsigned char> basis;
            lp.saveBasis(basis);
            Node with = node;
            take(with, pick);
            with.branch = {pick, true, 1.0 - x, parent, lp_.scopes.size()};
            clearBit(node.columns.data(), pick);  // the node itself becomes the child without the column
            node.branch = {pick, false, x, parent, lp_.scopes.size()};
            Node& second = takeFirst ? node : with;
            // While the first child is searched in a shared proof, the second
            // one waits where the second solver may take it (offerWork()).
            if (proof_.on) proof_.pending.push_back({&second, &basis, lp_.scopes.size() == 1, false});
            const bool stop = search(takeFirst ? with : node, false);
            bool handed = false;
            if (proof_.on) {
                handed = proof_.pending.back().handed;
                proof_.pending.pop_back();
            }
            if (stop) return true;
            if (handed) return false;
            lp.restoreBasis(basis);
            return search(second, false);
        }
    }

    // Otherwise on the row with the fewest allowed columns: one child per
    // column, each excluding the columns its older siblings took.
    int branchRow = -1;
    int fewest = std::numeric_limits<int>::max();
    double weight = -1.0;
    forEachBit(node.rows.data(), problem_.rowWords, [&](int r) {
        const Word* rb = rowBits(r);
        int count = 0;
        for (int v = 0; v < problem_.columnWords; ++v) {
            count += countBits(rb[v] & node.columns[static_cast<std::size_t>(v)]);
        }
        const double ur = node.multipliers[static_cast<std::size_t>(r)];
        if (count < fewest || (count == fewest && ur > weight)) {
            fewest = count;
            weight = ur;
            branchRow = r;
        }
    });
    std::vector<int> options;
    for (int j : problem_.rowColumns[static_cast<std::size_t>(branchRow)]) {
        if (testBit(node.columns.data(), j)) options.push_back(j);
    }
    std::stable_sort(options.begin(), options.end(), [&](int a, int b) {
        return reducedCosts[static_cast<std::size_t>(a)] < reducedCosts[static_cast<std::size_t>(b)];
    });
    for (std::size_t k = 0; k < options.size(); ++k) {
        const int j = options[k];
        const int slack = search_.target - static_cast<int>(node.chosen.size());
        if (lower + std::max(reducedCosts[static_cast<std::size_t>(j)], 0.0) > slack + kEps) continue;
        Node child = node;
        for (std::size_t e = 0; e < k; ++e) clearBit(child.columns.data(), options[e]);
        take(child, j);
        if (search(child, false)) return true;
    }
    return false;
}

}  // namespace qv::cover::detail
