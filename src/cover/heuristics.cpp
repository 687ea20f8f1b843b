// Upper bounds of a search node: greedy covers costed by reduced costs or by
// the relaxation's values, and dives in the relaxation, improved by
// exchanges. Every cover returned covers all rows of the node that matter
// using only its allowed columns.

#include "cover/solver.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <queue>
#include <tuple>
#include <utility>
#include <vector>

namespace qv::cover::detail {

// A cover of the node's rows by its allowed columns, the column with the most
// new rows per unit of cost first; then columns that became redundant go, the
// most costly first.
std::vector<int> CoverSolver::greedy(const Node& node, const std::vector<double>& cost) const {
    std::vector<Word> open = node.rows;
    using Entry = std::tuple<double, int, int>;  // (new rows per cost, new rows, column)
    std::priority_queue<Entry> heap;
    auto newRows = [&](int j) {
        const Word* cb = columnBits(j);
        int count = 0;
        for (int w = 0; w < problem_.rowWords; ++w) count += countBits(cb[w] & open[static_cast<std::size_t>(w)]);
        return count;
    };
    forEachBit(node.columns.data(), problem_.columnWords, [&](int j) {
        const int count = newRows(j);
        if (count > 0) heap.emplace(count / cost[static_cast<std::size_t>(j)], count, j);
    });
    std::vector<int> cover;
    while (!isEmpty(open.data(), problem_.rowWords) && !heap.empty()) {
        const auto [score, count, j] = heap.top();
        heap.pop();
        const int now = newRows(j);
        if (now == 0) continue;
        if (now < count) {
            heap.emplace(now / cost[static_cast<std::size_t>(j)], now, j);
            continue;
        }
        cover.push_back(j);
        const Word* cb = columnBits(j);
        for (int w = 0; w < problem_.rowWords; ++w) open[static_cast<std::size_t>(w)] &= ~cb[w];
    }
    if (!isEmpty(open.data(), problem_.rowWords)) return {};  // cannot happen after reduce(): every row has a column

    // Drop redundant columns, the most costly first.
    std::vector<int> times(static_cast<std::size_t>(problem_.rowCount), 0);
    for (int j : cover) {
        for (int r : problem_.columnRows[static_cast<std::size_t>(j)]) ++times[static_cast<std::size_t>(r)];
    }
    std::vector<int> order = cover;
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        return cost[static_cast<std::size_t>(a)] > cost[static_cast<std::size_t>(b)];
    });
    std::vector<char> dropped(static_cast<std::size_t>(problem_.columnCount), 0);
    for (int j : order) {
        bool needed = false;
        for (int r : problem_.columnRows[static_cast<std::size_t>(j)]) {
            if (testBit(node.rows.data(), r) && times[static_cast<std::size_t>(r)] < 2) {
                needed = true;
                break;
            }
        }
        if (needed) continue;
        dropped[static_cast<std::size_t>(j)] = 1;
        for (int r : problem_.columnRows[static_cast<std::size_t>(j)]) --times[static_cast<std::size_t>(r)];
    }
    std::vector<int> kept;
    for (int j : cover) {
        if (!dropped[static_cast<std::size_t>(j)]) kept.push_back(j);
    }
    return kept;
}

// Improves a cover of the node's rows by exchanges: two columns give way to
// one allowed column that covers every row only they covered; columns that
// become redundant go.
void CoverSolver::improve(const Node& node, std::vector<int>& cover) const {
    const Word* rows = node.rows.data();
    // times[r]: cover columns on row r; sum[r]: the sum of their indexes, which
    // names the only one where times[r] is 1.
    std::vector<int> times(static_cast<std::size_t>(problem_.rowCount), 0);
    std::vector<long long> sum(static_cast<std::size_t>(problem_.rowCount), 0);
    std::vector<char> in(static_cast<std::size_t>(problem_.columnCount), 0);
    auto add = [&](int j) {
        in[static_cast<std::size_t>(j)] = 1;
        for (int r : problem_.columnRows[static_cast<std::size_t>(j)]) {
            ++times[static_cast<std::size_t>(r)];
            sum[static_cast<std::size_t>(r)] += j;
        }
    };
    auto drop = [&](int j) {
        in[static_cast<std::size_t>(j)] = 0;
        for (int r : problem_.columnRows[static_cast<std::size_t>(j)]) {
            --times[static_cast<std::size_t>(r)];
            sum[static_cast<std::size_t>(r)] -= j;
        }
    };
    for (int j : cover) add(j);
    auto active = [&](int r) { return testBit(rows, r); };
    auto ownRows = [&](int a) {
        int count = 0;
        for (int r : problem_.columnRows[static_cast<std::size_t>(a)]) {
            count += active(r) && times[static_cast<std::size_t>(r)] == 1;
        }
        return count;
    };
    std::vector<int> near, seen;
    // own rows of a cover column that c covers
    std::vector<int> inC(static_cast<std::size_t>(problem_.columnCount), 0);
    for (bool improved = true; improved;) {
        // One pass over the columns outside the cover, each exchange made at once.
        improved = false;
        for (int w = 0; w < problem_.columnWords; ++w) {
            for (Word x = node.columns[static_cast<std::size_t>(w)]; x != 0; x &= x - 1) {
                const int c = w * 64 + std::countr_zero(x);
                if (in[static_cast<std::size_t>(c)]) continue;
                const Word* cb = columnBits(c);
                // Cover columns all of whose own rows c covers.
                for (int a : seen) inC[static_cast<std::size_t>(a)] = 0;
                seen.clear();
                for (int r : problem_.columnRows[static_cast<std::size_t>(c)]) {
                    if (!active(r) || times[static_cast<std::size_t>(r)] != 1) continue;
                    const int a = static_cast<int>(sum[static_cast<std::size_t>(r)]);
                    if (inC[static_cast<std::size_t>(a)]++ == 0) seen.push_back(a);
                }
                if (seen.size() < 2) continue;
                near.clear();
                for (int a : seen) {
                    if (inC[static_cast<std::size_t>(a)] == ownRows(a)) near.push_back(a);
                }
                bool exchanged = false;
                for (std::size_t i = 0; i < near.size() && !exchanged; ++i) {
                    for (std::size_t k = i + 1; k < near.size() && !exchanged; ++k) {
                        const int a = near[i];
                        const int b = near[k];
                        const Word* bb = columnBits(b);
                        bool fits = true;
                        for (int r2 : problem_.columnRows[static_cast<std::size_t>(a)]) {
                            if (active(r2) && times[static_cast<std::size_t>(r2)] == 2 && testBit(bb, r2) && !testBit(cb, r2)) {
                                fits = false;
                                break;
                            }
                        }
                        if (!fits) continue;
                        drop(a);
                        drop(b);
                        add(c);
                        exchanged = true;
                    }
                }
                improved = improved || exchanged;
            }
        }
        if (!improved) break;
        // Columns left without a row of their own go.
        for (int j = 0; j < problem_.columnCount; ++j) {
            if (!in[static_cast<std::size_t>(j)]) continue;
            bool own = false;
            for (int r : problem_.columnRows[static_cast<std::size_t>(j)]) {
                if (active(r) && times[static_cast<std::size_t>(r)] == 1) {
                    own = true;
                    break;
                }
            }
            if (!own) drop(j);
        }
    }
    cover.clear();
    for (int j = 0; j < problem_.columnCount; ++j) {
        if (in[static_cast<std::size_t>(j)]) cover.push_back(j);
    }
}

// The better of two greedy covers, one costed by reduced costs, one by the
// values of the relaxation where they are at hand; then improved.
std::vector<int> CoverSolver::heuristic(const Node& node, const std::vector<double>& reducedCosts) const {
    std::vector<double> cost(static_cast<std::size_t>(problem_.columnCount), 1.0);
    forEachBit(node.columns.data(), problem_.columnWords, [&](int j) {
        cost[static_cast<std::size_t>(j)] = std::max(reducedCosts[static_cast<std::size_t>(j)], 0.0) + 0.05;
    });
    std::vector<int> best = greedy(node, cost);
    if (lp_.haveValues) {
        const Scope& scope = lp_.scopes.back();
        forEachBit(node.columns.data(), problem_.columnWords, [&](int j) {
            const int c = scope.localColumn[static_cast<std::size_t>(j)];
            const double x = c >= 0 ? lp_.values[static_cast<std::size_t>(c)] : 0.0;
            cost[static_cast<std::size_t>(j)] = 1.05 - std::clamp(x, 0.0, 1.0);
        });
        std::vector<int> other = greedy(node, cost);
        if (!other.empty() && (best.empty() || other.size() < best.size())) best = std::move(other);
    }
    if (!best.empty()) improve(node, best);
    return best;
}

// A cover found by diving in the relaxation: the columns at `threshold` or
// more are taken (else the largest fractional one), the reductions applied and the
// relaxation solved again, until the rows are covered; then improved. Greedy
// covers miss the smallest size on the dense functions where a dive finds it.
// The relaxation's basis and values are as before afterwards (each solve sets
// its own bounds). Empty when the dive fails (it stops past the target).
std::vector<int> CoverSolver::dive(const Node& node, double threshold) {
    if (lp_.scopes.empty() || !lp_.scopes.back().lp) return {};
    const Scope& scope = lp_.scopes.back();
    CoverLp& lp = *scope.lp;
    std::vector<unsigned char> basis;
    lp.saveBasis(basis);
    const std::vector<double> values = lp_.values;
    Node d = node;
    std::vector<int> cover;
    std::vector<int> takeNow;
    while (reduce(d)) {
        if (isEmpty(d.rows.data(), problem_.rowWords)) {
            cover = d.chosen;
            break;
        }
        setLpBounds(d);
        if (lp.solve(lp_.lower, lp_.upper, lpPivots(), params_.control) != CoverLp::Status::Optimal) break;
        lp.primal(lp_.diveValues);
        // The relaxation bounds every cover the dive can still reach: past the
        // target it ends.
        double z = 0.0;
        for (double x : lp_.diveValues) z += x;
        for (int j : d.chosen) z += scope.localColumn[static_cast<std::size_t>(j)] < 0 ? 1.0 : 0.0;
        if (z > search_.target + kEps) break;
        takeNow.clear();
        int largest = -1;
        double most = 1e-6;
        forEachBit(d.columns.data(), problem_.columnWords, [&](int j) {
            const int c = scope.localColumn[static_cast<std::size_t>(j)];
            if (c < 0) return;
            const double x = lp_.diveValues[static_cast<std::size_t>(c)];
            if (x >= threshold) {
                takeNow.push_back(j);
            } else if (x > most) {
                most = x;
                largest = j;
            }
        });
        if (takeNow.empty() && largest < 0) break;  // no column to take: rounding left the rows open
        if (takeNow.empty()) takeNow.push_back(largest);
        for (int j : takeNow) take(d, j);
    }
    lp.restoreBasis(basis);
    lp_.values = values;
    if (cover.empty() || search_.stopped) return {};
    std::vector<int> added(cover.begin() + static_cast<std::ptrdiff_t>(node.chosen.size()), cover.end());
    improve(node, added);
    return added;
}

// Moves a cover of all rows towards higher columns: a column below `end` gives
// way to the highest column below `end` that covers every row only it covered,
// when that one is higher, until no such exchange is left. Columns from `end`
// on stay as they are; the size never changes.
void CoverSolver::raise(std::vector<int>& cover, int end) const {
    std::vector<int> times(static_cast<std::size_t>(problem_.rowCount), 0);
    std::vector<char> in(static_cast<std::size_t>(problem_.columnCount), 0);
    for (int j : cover) {
        in[static_cast<std::size_t>(j)] = 1;
        for (int r : problem_.columnRows[static_cast<std::size_t>(j)]) ++times[static_cast<std::size_t>(r)];
    }
    std::vector<Word> own(static_cast<std::size_t>(problem_.rowWords));
    for (bool moved = true; moved;) {
        moved = false;
        for (int& w : cover) {
            if (w >= end) continue;
            std::fill(own.begin(), own.end(), 0);
            int first = -1;
            for (int r : problem_.columnRows[static_cast<std::size_t>(w)]) {
                if (times[static_cast<std::size_t>(r)] != 1) continue;
                setBit(own.data(), r);
                if (first < 0) first = r;
            }
            if (first < 0) continue;
            int best = w;
            for (int c : problem_.rowColumns[static_cast<std::size_t>(first)]) {
                if (c <= best || c >= end || in[static_cast<std::size_t>(c)]) continue;
                const Word* cb = columnBits(c);
                bool all = true;
                for (int v = 0; v < problem_.rowWords && all; ++v) {
                    all = (own[static_cast<std::size_t>(v)] & ~cb[v]) == 0;
                }
                if (all) best = c;
            }
            if (best == w) continue;
            in[static_cast<std::size_t>(w)] = 0;
            for (int r : problem_.columnRows[static_cast<std::size_t>(w)]) --times[static_cast<std::size_t>(r)];
            in[static_cast<std::size_t>(best)] = 1;
            for (int r : problem_.columnRows[static_cast<std::size_t>(best)]) ++times[static_cast<std::size_t>(r)];
            w = best;
            moved = true;
        }
    }
    std::sort(cover.begin(), cover.end());
}

}  // namespace qv::cover::detail
