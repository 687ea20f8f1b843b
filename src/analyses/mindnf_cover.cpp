#include "analyses/mindnf_cover.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <queue>
#include <tuple>
#include <utility>

#include "analyses/mindnf_lp.h"

// The search is a branch and bound over the residual problem of a node (the
// rows not yet covered, the columns still allowed, the columns taken):
//  - reductions that keep the answer to "is there a cover of at most R more
//    columns": a row with one column left takes it; a column whose remaining
//    rows lie inside another column's goes; a row whose columns include all
//    columns of another row goes (covering the other covers it);
//  - a lower bound from the linear relaxation (a dual simplex kept warm from
//    node to node), turned into a Lagrangian bound at its duals, so that
//    rounding in the simplex can weaken the bound but never make it wrong;
//    subgradient steps stand in where the relaxation's tableau would be too
//    big; reduced costs fix columns in or out;
//  - greedy covers (costs from the relaxation) improved by exchanges, as the
//    upper bound;
//  - binary branching on the most fractional column of the relaxation, taken
//    first (on a row with the fewest columns when there is no relaxation).
// The relaxation of a node is built over the node's own problem when that is
// less than half of the enclosing one, and kept for its subtree: back at the
// parent, the parent's relaxation is still at its optimum.
//
// First the smallest size K is proved. Then the columns are decided from the
// highest index down: a column of the current witness (a K-cover agreeing with
// every decision) is taken; any other one is taken only when a search finds a
// K-cover that takes it, and that cover becomes the witness.
//
// A search only ever answers whether a cover within the target exists under
// the decisions made so far; which cover wins is settled by the decisions. So
// every reduction that keeps that answer may be used inside a search, column
// dominance in either direction included.

namespace qv::mindnf_detail {

namespace {

using Word = std::uint64_t;

constexpr double kEps = 1e-6;
int wordsFor(int bits) { return (bits + 63) / 64; }
bool testBit(const Word* b, int i) { return ((b[i >> 6] >> (i & 63)) & 1u) != 0; }
void setBit(Word* b, int i) { b[i >> 6] |= Word{1} << (i & 63); }
void clearBit(Word* b, int i) { b[i >> 6] &= ~(Word{1} << (i & 63)); }

template <class F>
void forEachBit(const Word* b, int words, F&& f) {
    for (int w = 0; w < words; ++w) {
        for (Word x = b[w]; x != 0; x &= x - 1) f(w * 64 + std::countr_zero(x));
    }
}

int popcount(const Word* b, int words) {
    int count = 0;
    for (int w = 0; w < words; ++w) count += std::popcount(b[w]);
    return count;
}

bool isEmpty(const Word* b, int words) {
    for (int w = 0; w < words; ++w) {
        if (b[w] != 0) return false;
    }
    return true;
}

// a & mask is a subset of b
bool subsetWithin(const Word* a, const Word* mask, const Word* b, int words) {
    for (int w = 0; w < words; ++w) {
        if ((a[w] & mask[w] & ~b[w]) != 0) return false;
    }
    return true;
}

class Solver {
public:
    Solver(int rows, const std::vector<std::vector<int>>& columns, const LongTaskControl* control,
           std::size_t maxTableau);
    CoverResult run();

private:
    struct Node {
        std::vector<Word> open;  // rows not covered by the chosen columns
        std::vector<Word> rows;  // open rows that still matter (not implied by another)
        std::vector<Word> cols;  // columns still allowed
        std::vector<int> chosen;
        std::vector<double> u;   // multipliers per row
    };

    // A linear relaxation over some rows and columns (local indexes).
    struct Scope {
        std::unique_ptr<CoverLp> lp;  // null when the tableau would be too big
        std::vector<int> row;         // global row -> local, or -1
        std::vector<int> col;         // global column -> local, or -1
        std::vector<int> cols;        // local column -> global
        int rows = 0;
        std::size_t size = 0;         // rows x columns
    };

    // Pops the scope it pushed, however the search of its node ends.
    class ScopeGuard {
    public:
        explicit ScopeGuard(Solver& s) : s_(s) {}
        ScopeGuard(const ScopeGuard&) = delete;
        ScopeGuard& operator=(const ScopeGuard&) = delete;
        ~ScopeGuard() {
            if (pushed) s_.popScope();
        }
        bool pushed = false;

    private:
        Solver& s_;
    };

    const Word* colBits(int j) const { return &colBits_[static_cast<std::size_t>(j) * static_cast<std::size_t>(wm_)]; }
    const Word* rowBits(int r) const { return &rowBits_[static_cast<std::size_t>(r) * static_cast<std::size_t>(wp_)]; }
    std::vector<Word> allRows() const;
    std::vector<Word> colsBelow(int end) const;

    void take(Node& nd, int j) const;
    bool reduce(Node& nd);
    void pushScope(const Word* rows, const Word* cols);
    void popScope();
    double bound(Node& nd, int slack, bool root, std::vector<double>& rc);
    double lagrange(Node& nd, const Word* rowSet, int slack, int maxIter, std::vector<double>& rc);
    std::vector<int> greedy(const Node& nd, const std::vector<double>& cost) const;
    void improve(const Node& nd, std::vector<int>& cover) const;
    std::vector<int> heuristic(const Node& nd, const std::vector<double>& rc) const;
    bool search(Node& nd, bool root);
    bool accept(std::vector<int> cover);
    bool pollStop();
    void report(double fraction) const;

    int m_ = 0;   // rows
    int p_ = 0;   // columns
    int wm_ = 0;  // words of a row set
    int wp_ = 0;  // words of a column set
    std::vector<std::vector<int>> colRows_;
    std::vector<std::vector<int>> rowCols_;
    std::vector<Word> colBits_;
    std::vector<Word> rowBits_;
    const LongTaskControl* control_ = nullptr;
    std::size_t maxTableau_ = 0;

    // search state
    int target_ = 0;          // a cover is wanted with at most this many columns
    bool firstOnly_ = false;  // stop at the first cover found
    std::vector<int> best_;
    bool found_ = false;
    bool stopped_ = false;
    long long nodes_ = 0;

    // the relaxations, innermost last, and the last solve's values
    std::vector<Scope> scopes_;
    std::vector<char> lpLo_, lpHi_;
    std::vector<double> lpDuals_;
    std::vector<double> lpX_;  // by local column of the innermost scope
    bool lpHaveX_ = false;

    // scratch of lagrange()
    std::vector<int> activeRows_, activeCols_, start_, idx_;
    std::vector<double> g_, bestU_, rcNow_;
};

Solver::Solver(int rows, const std::vector<std::vector<int>>& columns, const LongTaskControl* control,
               std::size_t maxTableau)
    : m_(rows), p_(static_cast<int>(columns.size())), control_(control), maxTableau_(maxTableau) {
    wm_ = wordsFor(m_);
    wp_ = wordsFor(p_);
    colRows_.resize(static_cast<std::size_t>(p_));
    rowCols_.resize(static_cast<std::size_t>(m_));
    colBits_.assign(static_cast<std::size_t>(p_) * static_cast<std::size_t>(wm_), 0);
    rowBits_.assign(static_cast<std::size_t>(m_) * static_cast<std::size_t>(wp_), 0);
    for (int j = 0; j < p_; ++j) {
        Word* cb = &colBits_[static_cast<std::size_t>(j) * static_cast<std::size_t>(wm_)];
        for (int r : columns[static_cast<std::size_t>(j)]) {
            if (r < 0 || r >= m_ || testBit(cb, r)) continue;
            setBit(cb, r);
            colRows_[static_cast<std::size_t>(j)].push_back(r);
            rowCols_[static_cast<std::size_t>(r)].push_back(j);
            setBit(&rowBits_[static_cast<std::size_t>(r) * static_cast<std::size_t>(wp_)], j);
        }
    }
    g_.assign(static_cast<std::size_t>(m_), 0.0);
    rcNow_.assign(static_cast<std::size_t>(p_), 0.0);
}

std::vector<Word> Solver::allRows() const {
    std::vector<Word> b(static_cast<std::size_t>(wm_), 0);
    for (int r = 0; r < m_; ++r) setBit(b.data(), r);
    return b;
}

std::vector<Word> Solver::colsBelow(int end) const {
    std::vector<Word> b(static_cast<std::size_t>(wp_), 0);
    for (int j = 0; j < end; ++j) setBit(b.data(), j);
    return b;
}

bool Solver::pollStop() {
    if (!stopped_ && control_ && control_->stopRequested()) stopped_ = true;
    return stopped_;
}

void Solver::report(double fraction) const {
    if (control_ && control_->progress) control_->progress(fraction);
}

void Solver::take(Node& nd, int j) const {
    nd.chosen.push_back(j);
    const Word* cb = colBits(j);
    for (int w = 0; w < wm_; ++w) {
        nd.rows[static_cast<std::size_t>(w)] &= ~cb[w];
        nd.open[static_cast<std::size_t>(w)] &= ~cb[w];
    }
    clearBit(nd.cols.data(), j);
}

// Applies the reductions until none applies. False when the node holds no
// cover within the target.
bool Solver::reduce(Node& nd) {
    Word* rows = nd.rows.data();
    Word* cols = nd.cols.data();
    std::vector<Word> buf(static_cast<std::size_t>(std::max(wm_, wp_)));
    for (bool changed = true; changed;) {
        changed = false;
        // Rows with one column left.
        for (int w = 0; w < wm_; ++w) {
            for (Word x = rows[w]; x != 0; x &= x - 1) {
                const int r = w * 64 + std::countr_zero(x);
                if (!testBit(rows, r)) continue;
                const Word* rb = rowBits(r);
                int count = 0;
                int last = -1;
                for (int v = 0; v < wp_ && count < 2; ++v) {
                    const Word y = rb[v] & cols[v];
                    if (y != 0) {
                        count += std::popcount(y);
                        last = v * 64 + std::countr_zero(y);
                    }
                }
                if (count == 0) return false;
                if (count == 1) {
                    take(nd, last);
                    changed = true;
                }
            }
        }
        if (static_cast<int>(nd.chosen.size()) > target_) return false;
        if (isEmpty(rows, wm_)) return true;

        // Columns without rows, and columns inside another column.
        for (int w = 0; w < wp_; ++w) {
            for (Word x = cols[w]; x != 0; x &= x - 1) {
                const int j = w * 64 + std::countr_zero(x);
                const Word* cb = colBits(j);
                int first = -1;
                for (int v = 0; v < wm_; ++v) {
                    buf[static_cast<std::size_t>(v)] = cb[v] & rows[v];
                    if (first < 0 && buf[static_cast<std::size_t>(v)] != 0)
                        first = v * 64 + std::countr_zero(buf[static_cast<std::size_t>(v)]);
                }
                if (first < 0) {
                    clearBit(cols, j);
                    continue;
                }
                for (int k : rowCols_[static_cast<std::size_t>(first)]) {
                    if (k == j || !testBit(cols, k)) continue;
                    const Word* kb = colBits(k);
                    if (!subsetWithin(buf.data(), rows, kb, wm_)) continue;
                    // j's rows lie in k's: j goes, unless both are equal and j is the later one
                    // (then k goes when its turn comes).
                    bool equal = subsetWithin(kb, rows, buf.data(), wm_);
                    if (!equal || j < k) {
                        clearBit(cols, j);
                        changed = true;
                        break;
                    }
                }
            }
        }

        // Rows whose columns include all columns of another row.
        for (int w = 0; w < wm_; ++w) {
            for (Word x = rows[w]; x != 0; x &= x - 1) {
                const int r1 = w * 64 + std::countr_zero(x);
                if (!testBit(rows, r1)) continue;
                const Word* rb = rowBits(r1);
                int first = -1;
                for (int v = 0; v < wp_; ++v) {
                    buf[static_cast<std::size_t>(v)] = rb[v] & cols[v];
                    if (first < 0 && buf[static_cast<std::size_t>(v)] != 0)
                        first = v * 64 + std::countr_zero(buf[static_cast<std::size_t>(v)]);
                }
                if (first < 0) return false;
                for (int r2 : colRows_[static_cast<std::size_t>(first)]) {
                    if (r2 == r1 || !testBit(rows, r2)) continue;
                    if (subsetWithin(buf.data(), cols, rowBits(r2), wp_)) {
                        clearBit(rows, r2);
                        changed = true;
                    }
                }
            }
        }
    }
    return true;
}

// Builds the linear relaxation over the given rows and the given columns that
// cover any of them, innermost of all. Every node searched while it stands
// allows only columns of it and has its rows that matter among its rows,
// apart from rows covered by columns taken before it was built.
void Solver::pushScope(const Word* rows, const Word* cols) {
    Scope scope;
    scope.row.assign(static_cast<std::size_t>(m_), -1);
    scope.col.assign(static_cast<std::size_t>(p_), -1);
    int nr = 0;
    forEachBit(rows, wm_, [&](int r) { scope.row[static_cast<std::size_t>(r)] = nr++; });
    std::vector<std::vector<int>> local;
    forEachBit(cols, wp_, [&](int j) {
        std::vector<int> c;
        for (int r : colRows_[static_cast<std::size_t>(j)]) {
            if (scope.row[static_cast<std::size_t>(r)] >= 0) c.push_back(scope.row[static_cast<std::size_t>(r)]);
        }
        if (c.empty()) return;
        scope.col[static_cast<std::size_t>(j)] = static_cast<int>(scope.cols.size());
        scope.cols.push_back(j);
        local.push_back(std::move(c));
    });
    scope.rows = nr;
    scope.size = CoverLp::tableauSize(nr, static_cast<int>(local.size()));
    if (scope.size <= maxTableau_) scope.lp = std::make_unique<CoverLp>(nr, local);
    scopes_.push_back(std::move(scope));
}

void Solver::popScope() { scopes_.pop_back(); }

// A lower bound on the columns still needed at the node, with the reduced cost
// of every allowed column in rc: the Lagrangian bound at the duals of the
// linear relaxation, or at multipliers from subgradient steps.
double Solver::bound(Node& nd, int slack, bool root, std::vector<double>& rc) {
    const int steps = root ? 400 : 60;
    lpHaveX_ = false;
    if (scopes_.empty() || !scopes_.back().lp) return lagrange(nd, nd.rows.data(), slack, steps, rc);
    Scope& scope = scopes_.back();

    const std::size_t nc = scope.cols.size();
    lpLo_.assign(nc, 0);
    lpHi_.assign(nc, 0);
    for (std::size_t c = 0; c < nc; ++c) {
        if (testBit(nd.cols.data(), scope.cols[c])) lpHi_[c] = 1;
    }
    for (int j : nd.chosen) {
        const int c = scope.col[static_cast<std::size_t>(j)];
        if (c >= 0) lpLo_[static_cast<std::size_t>(c)] = lpHi_[static_cast<std::size_t>(c)] = 1;
    }
    const int pivots = 10 * (scope.rows + static_cast<int>(nc));
    auto status = scope.lp->solve(lpLo_, lpHi_, pivots, control_);
    if (status == CoverLp::Status::Infeasible) {
        // After reduce() every open row has an allowed column, so the relaxation
        // is feasible: this is rounding. Start the tableau afresh once.
        scope.lp->reset();
        status = scope.lp->solve(lpLo_, lpHi_, pivots, control_);
        if (status == CoverLp::Status::Infeasible) return lagrange(nd, nd.rows.data(), slack, steps, rc);
    }
    lpHaveX_ = status == CoverLp::Status::Optimal;
    if (lpHaveX_) scope.lp->primal(lpX_);
    scope.lp->duals(lpDuals_);
    forEachBit(nd.open.data(), wm_, [&](int r) {
        const int lr = scope.row[static_cast<std::size_t>(r)];
        nd.u[static_cast<std::size_t>(r)] = lr >= 0 ? lpDuals_[static_cast<std::size_t>(lr)] : 0.0;
    });
    // Over all open rows: the duals may rest on rows that the reductions set aside.
    return lagrange(nd, nd.open.data(), slack, lpHaveX_ ? 1 : steps, rc);
}

// A Lagrangian lower bound on the columns still needed at the node, with the
// reduced cost of every allowed column in rc. The node's multipliers are the
// start and receive the best ones found. `slack` is the number of columns the
// node may still take: the steps aim just past it.
double Solver::lagrange(Node& nd, const Word* rows, int slack, int maxIter, std::vector<double>& rc) {
    activeRows_.clear();
    forEachBit(rows, wm_, [&](int r) { activeRows_.push_back(r); });
    activeCols_.clear();
    start_.clear();
    idx_.clear();
    forEachBit(nd.cols.data(), wp_, [&](int j) {
        const std::size_t s = idx_.size();
        for (int r : colRows_[static_cast<std::size_t>(j)]) {
            if (testBit(rows, r)) idx_.push_back(r);
        }
        if (idx_.size() == s) {
            rc[static_cast<std::size_t>(j)] = 1.0;
            return;
        }
        activeCols_.push_back(j);
        start_.push_back(static_cast<int>(s));
    });
    start_.push_back(static_cast<int>(idx_.size()));
    const int na = static_cast<int>(activeCols_.size());
    std::vector<double>& u = nd.u;

    bool fresh = true;
    for (int r : activeRows_) {
        if (u[static_cast<std::size_t>(r)] != 0.0) {
            fresh = false;
            break;
        }
    }
    if (fresh) {
        // u_r = min over the columns of r of 1/|column|: a dual feasible start
        for (int r : activeRows_) u[static_cast<std::size_t>(r)] = 1.0;
        for (int c = 0; c < na; ++c) {
            const double share = 1.0 / static_cast<double>(start_[static_cast<std::size_t>(c) + 1] - start_[static_cast<std::size_t>(c)]);
            for (int t = start_[static_cast<std::size_t>(c)]; t < start_[static_cast<std::size_t>(c) + 1]; ++t) {
                double& ur = u[static_cast<std::size_t>(idx_[static_cast<std::size_t>(t)])];
                ur = std::min(ur, share);
            }
        }
    }

    bestU_.assign(activeRows_.size(), 0.0);
    double bestL = -std::numeric_limits<double>::infinity();
    double lambda = 1.0;
    int since = 0;
    const int patience = maxIter >= 100 ? 20 : 5;
    for (int it = 0; it < maxIter; ++it) {
        double L = 0.0;
        for (int r : activeRows_) L += u[static_cast<std::size_t>(r)];
        for (int c = 0; c < na; ++c) {
            double s = 1.0;
            for (int t = start_[static_cast<std::size_t>(c)]; t < start_[static_cast<std::size_t>(c) + 1]; ++t)
                s -= u[static_cast<std::size_t>(idx_[static_cast<std::size_t>(t)])];
            rcNow_[static_cast<std::size_t>(c)] = s;
            if (s < 0) L += s;
        }
        if (L > bestL + 1e-9) {
            bestL = L;
            for (std::size_t i = 0; i < activeRows_.size(); ++i) bestU_[i] = u[static_cast<std::size_t>(activeRows_[i])];
            for (int c = 0; c < na; ++c) rc[static_cast<std::size_t>(activeCols_[static_cast<std::size_t>(c)])] = rcNow_[static_cast<std::size_t>(c)];
            since = 0;
        } else if (++since >= patience) {
            lambda *= 0.5;
            since = 0;
            if (lambda < 1e-3) break;
        }
        if (bestL > slack + kEps || it + 1 == maxIter) break;

        // Subgradient: 1 minus how often each row is covered by the columns of negative reduced cost.
        for (int r : activeRows_) g_[static_cast<std::size_t>(r)] = 1.0;
        for (int c = 0; c < na; ++c) {
            if (rcNow_[static_cast<std::size_t>(c)] >= 0) continue;
            for (int t = start_[static_cast<std::size_t>(c)]; t < start_[static_cast<std::size_t>(c) + 1]; ++t)
                g_[static_cast<std::size_t>(idx_[static_cast<std::size_t>(t)])] -= 1.0;
        }
        double norm = 0.0;
        for (int r : activeRows_) {
            double& gr = g_[static_cast<std::size_t>(r)];
            if (u[static_cast<std::size_t>(r)] <= 0.0 && gr < 0.0) gr = 0.0;
            norm += gr * gr;
        }
        if (norm == 0.0) break;
        const double step = lambda * (slack + 1 - L) / norm;
        for (int r : activeRows_) {
            double& ur = u[static_cast<std::size_t>(r)];
            ur = std::max(0.0, ur + step * g_[static_cast<std::size_t>(r)]);
        }
    }
    for (std::size_t i = 0; i < activeRows_.size(); ++i) u[static_cast<std::size_t>(activeRows_[i])] = bestU_[i];
    return bestL;
}

// A cover of the node's rows by its allowed columns, the column with the most
// new rows per unit of cost first; then columns that became redundant go, the
// most costly first.
std::vector<int> Solver::greedy(const Node& nd, const std::vector<double>& cost) const {
    std::vector<Word> open = nd.rows;
    using Entry = std::tuple<double, int, int>;  // (new rows per cost, new rows, column)
    std::priority_queue<Entry> heap;
    auto newRows = [&](int j) {
        const Word* cb = colBits(j);
        int count = 0;
        for (int w = 0; w < wm_; ++w) count += std::popcount(cb[w] & open[static_cast<std::size_t>(w)]);
        return count;
    };
    forEachBit(nd.cols.data(), wp_, [&](int j) {
        const int count = newRows(j);
        if (count > 0) heap.emplace(count / cost[static_cast<std::size_t>(j)], count, j);
    });
    std::vector<int> cover;
    while (!isEmpty(open.data(), wm_) && !heap.empty()) {
        const auto [score, count, j] = heap.top();
        heap.pop();
        const int now = newRows(j);
        if (now == 0) continue;
        if (now < count) {
            heap.emplace(now / cost[static_cast<std::size_t>(j)], now, j);
            continue;
        }
        cover.push_back(j);
        const Word* cb = colBits(j);
        for (int w = 0; w < wm_; ++w) open[static_cast<std::size_t>(w)] &= ~cb[w];
    }
    if (!isEmpty(open.data(), wm_)) return {};  // cannot happen after reduce(): every row has a column

    // Drop redundant columns, the most costly first.
    std::vector<int> times(static_cast<std::size_t>(m_), 0);
    for (int j : cover) {
        for (int r : colRows_[static_cast<std::size_t>(j)]) ++times[static_cast<std::size_t>(r)];
    }
    std::vector<int> order = cover;
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        return cost[static_cast<std::size_t>(a)] > cost[static_cast<std::size_t>(b)];
    });
    std::vector<char> dropped(static_cast<std::size_t>(p_), 0);
    for (int j : order) {
        bool needed = false;
        for (int r : colRows_[static_cast<std::size_t>(j)]) {
            if (testBit(nd.rows.data(), r) && times[static_cast<std::size_t>(r)] < 2) {
                needed = true;
                break;
            }
        }
        if (needed) continue;
        dropped[static_cast<std::size_t>(j)] = 1;
        for (int r : colRows_[static_cast<std::size_t>(j)]) --times[static_cast<std::size_t>(r)];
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
void Solver::improve(const Node& nd, std::vector<int>& cover) const {
    const Word* rows = nd.rows.data();
    std::vector<int> times(static_cast<std::size_t>(m_), 0);
    std::vector<char> in(static_cast<std::size_t>(p_), 0);
    for (int j : cover) {
        in[static_cast<std::size_t>(j)] = 1;
        for (int r : colRows_[static_cast<std::size_t>(j)]) ++times[static_cast<std::size_t>(r)];
    }
    auto active = [&](int r) { return testBit(rows, r); };
    auto drop = [&](int j) {
        in[static_cast<std::size_t>(j)] = 0;
        for (int r : colRows_[static_cast<std::size_t>(j)]) --times[static_cast<std::size_t>(r)];
    };
    std::vector<int> near;
    for (bool improved = true; improved;) {
        improved = false;
        for (int w = 0; w < wp_ && !improved; ++w) {
            for (Word x = nd.cols[static_cast<std::size_t>(w)]; x != 0 && !improved; x &= x - 1) {
                const int c = w * 64 + std::countr_zero(x);
                if (in[static_cast<std::size_t>(c)]) continue;
                const Word* cb = colBits(c);
                // Cover columns whose own rows c covers.
                near.clear();
                for (int r : colRows_[static_cast<std::size_t>(c)]) {
                    if (!active(r)) continue;
                    for (int a : rowCols_[static_cast<std::size_t>(r)]) {
                        if (!in[static_cast<std::size_t>(a)] || std::find(near.begin(), near.end(), a) != near.end()) continue;
                        bool inside = true;
                        for (int r2 : colRows_[static_cast<std::size_t>(a)]) {
                            if (active(r2) && times[static_cast<std::size_t>(r2)] == 1 && !testBit(cb, r2)) {
                                inside = false;
                                break;
                            }
                        }
                        if (inside) near.push_back(a);
                    }
                }
                for (std::size_t i = 0; i < near.size() && !improved; ++i) {
                    for (std::size_t k = i + 1; k < near.size() && !improved; ++k) {
                        const int a = near[i];
                        const int b = near[k];
                        const Word* bb = colBits(b);
                        bool fits = true;
                        for (int r2 : colRows_[static_cast<std::size_t>(a)]) {
                            if (active(r2) && times[static_cast<std::size_t>(r2)] == 2 && testBit(bb, r2) && !testBit(cb, r2)) {
                                fits = false;
                                break;
                            }
                        }
                        if (!fits) continue;
                        drop(a);
                        drop(b);
                        in[static_cast<std::size_t>(c)] = 1;
                        for (int r : colRows_[static_cast<std::size_t>(c)]) ++times[static_cast<std::size_t>(r)];
                        improved = true;
                    }
                }
            }
        }
        if (!improved) break;
        // Columns left without a row of their own go.
        for (int j = 0; j < p_; ++j) {
            if (!in[static_cast<std::size_t>(j)]) continue;
            bool own = false;
            for (int r : colRows_[static_cast<std::size_t>(j)]) {
                if (active(r) && times[static_cast<std::size_t>(r)] == 1) {
                    own = true;
                    break;
                }
            }
            if (!own) drop(j);
        }
    }
    cover.clear();
    for (int j = 0; j < p_; ++j) {
        if (in[static_cast<std::size_t>(j)]) cover.push_back(j);
    }
}

// The better of two greedy covers, one costed by reduced costs, one by the
// values of the relaxation where they are at hand; then improved.
std::vector<int> Solver::heuristic(const Node& nd, const std::vector<double>& rc) const {
    std::vector<double> cost(static_cast<std::size_t>(p_), 1.0);
    forEachBit(nd.cols.data(), wp_, [&](int j) {
        cost[static_cast<std::size_t>(j)] = std::max(rc[static_cast<std::size_t>(j)], 0.0) + 0.05;
    });
    std::vector<int> best = greedy(nd, cost);
    if (lpHaveX_) {
        const Scope& scope = scopes_.back();
        forEachBit(nd.cols.data(), wp_, [&](int j) {
            const int c = scope.col[static_cast<std::size_t>(j)];
            const double x = c >= 0 ? lpX_[static_cast<std::size_t>(c)] : 0.0;
            cost[static_cast<std::size_t>(j)] = 1.05 - std::clamp(x, 0.0, 1.0);
        });
        std::vector<int> other = greedy(nd, cost);
        if (!other.empty() && (best.empty() || other.size() < best.size())) best = std::move(other);
    }
    if (!best.empty()) improve(nd, best);
    return best;
}

// Records a cover within the target. True when the search should end.
bool Solver::accept(std::vector<int> cover) {
    std::sort(cover.begin(), cover.end());
    best_ = std::move(cover);
    found_ = true;
    if (firstOnly_) return true;
    target_ = static_cast<int>(best_.size()) - 1;
    return false;
}

// True when the search should end (a cover found in first-only mode, or stop).
bool Solver::search(Node& nd, bool root) {
    ++nodes_;
    if (pollStop()) return true;

    ScopeGuard guard(*this);
    std::vector<double> rc(static_cast<std::size_t>(p_), 0.0);
    double lower = 0.0;
    for (;;) {
        if (!reduce(nd)) return false;
        if (isEmpty(nd.rows.data(), wm_)) return accept(nd.chosen);
        const int slack = target_ - static_cast<int>(nd.chosen.size());
        if (slack <= 0) return false;
        if (!guard.pushed) {
            const std::size_t size = static_cast<std::size_t>(popcount(nd.rows.data(), wm_)) *
                                     static_cast<std::size_t>(popcount(nd.cols.data(), wp_));
            if (scopes_.empty() || 2 * size < scopes_.back().size) {
                pushScope(nd.rows.data(), nd.cols.data());
                guard.pushed = true;
            }
        }
        lower = bound(nd, slack, root, rc);
        if (lower > slack + kEps) return false;

        // Reduced-cost fixing: a column whose reduced cost lifts the bound past
        // the slack is in no cover within it; one whose absence would is in all.
        bool fixed = false;
        std::vector<int> takeNow;
        forEachBit(nd.cols.data(), wp_, [&](int j) {
            const double c = rc[static_cast<std::size_t>(j)];
            if (c >= 0 && lower + c > slack + kEps) {
                clearBit(nd.cols.data(), j);
                fixed = true;
            } else if (c < 0 && lower - c > slack + kEps) {
                takeNow.push_back(j);
            }
        });
        for (int j : takeNow) {
            take(nd, j);
            fixed = true;
        }
        if (fixed) continue;

        std::vector<int> cover = heuristic(nd, rc);
        if (!cover.empty() && static_cast<int>(cover.size()) <= slack) {
            cover.insert(cover.end(), nd.chosen.begin(), nd.chosen.end());
            if (accept(std::move(cover))) return true;
            continue;  // the target dropped: bound again
        }
        break;
    }

    // Binary branching on the most fractional column of the relaxation.
    if (lpHaveX_) {
        const Scope& scope = scopes_.back();
        int pick = -1;
        double most = 1e-6;
        forEachBit(nd.cols.data(), wp_, [&](int j) {
            const int c = scope.col[static_cast<std::size_t>(j)];
            if (c < 0) return;
            const double x = lpX_[static_cast<std::size_t>(c)];
            const double fraction = std::min(x, 1.0 - x);
            if (fraction > most) {
                most = fraction;
                pick = j;
            }
        });
        if (pick >= 0) {
            Node with = nd;
            take(with, pick);
            if (search(with, false)) return true;
            clearBit(nd.cols.data(), pick);
            return search(nd, false);
        }
    }

    // Otherwise on the row with the fewest allowed columns: one child per
    // column, each excluding the columns its older siblings took.
    int branchRow = -1;
    int fewest = std::numeric_limits<int>::max();
    double weight = -1.0;
    forEachBit(nd.rows.data(), wm_, [&](int r) {
        const Word* rb = rowBits(r);
        int count = 0;
        for (int v = 0; v < wp_; ++v) count += std::popcount(rb[v] & nd.cols[static_cast<std::size_t>(v)]);
        const double ur = nd.u[static_cast<std::size_t>(r)];
        if (count < fewest || (count == fewest && ur > weight)) {
            fewest = count;
            weight = ur;
            branchRow = r;
        }
    });
    std::vector<int> options;
    for (int j : rowCols_[static_cast<std::size_t>(branchRow)]) {
        if (testBit(nd.cols.data(), j)) options.push_back(j);
    }
    std::stable_sort(options.begin(), options.end(), [&](int a, int b) {
        return rc[static_cast<std::size_t>(a)] < rc[static_cast<std::size_t>(b)];
    });
    for (std::size_t k = 0; k < options.size(); ++k) {
        const int j = options[k];
        const int slack = target_ - static_cast<int>(nd.chosen.size());
        if (lower + std::max(rc[static_cast<std::size_t>(j)], 0.0) > slack + kEps) continue;
        Node child = nd;
        for (std::size_t e = 0; e < k; ++e) clearBit(child.cols.data(), options[e]);
        take(child, j);
        if (search(child, false)) return true;
    }
    return false;
}

CoverResult Solver::run() {
    CoverResult result;
    for (int r = 0; r < m_; ++r) {
        if (rowCols_[static_cast<std::size_t>(r)].empty()) {
            result.coverable = false;
            return result;
        }
    }
    report(0.0);
    if (m_ == 0) {
        report(1.0);
        return result;
    }
    if (pollStop()) {
        result.stopped = true;
        return result;
    }

    // The smallest size K.
    std::vector<double> outerU(static_cast<std::size_t>(m_), 0.0);
    {
        Node root{allRows(), allRows(), colsBelow(p_), {}, outerU};
        target_ = p_;
        firstOnly_ = false;
        found_ = false;
        search(root, true);
        outerU = root.u;
    }
    result.nodes = nodes_;
    if (stopped_) {
        result.stopped = true;
        return result;
    }
    const int k = static_cast<int>(best_.size());
    result.lowerBound = k;
    report(0.5);

    // The columns from the highest index down.
    std::vector<char> witness(static_cast<std::size_t>(p_), 0);
    for (int j : best_) witness[static_cast<std::size_t>(j)] = 1;
    std::vector<int> taken;
    std::vector<Word> open = allRows();
    std::vector<double> outerRc(static_cast<std::size_t>(p_), 0.0);
    double outerBound = 0.0;
    bool outerValid = false;
    for (int i = p_ - 1; i >= 0 && !isEmpty(open.data(), wm_); --i) {
        report(0.5 + 0.5 * static_cast<double>(p_ - 1 - i) / static_cast<double>(p_));
        if (pollStop()) break;
        const Word* cb = colBits(i);
        bool useful = false;
        for (int w = 0; w < wm_ && !useful; ++w) useful = (cb[w] & open[static_cast<std::size_t>(w)]) != 0;
        if (!useful) continue;  // a column that adds nothing is in no smallest cover

        if (!witness[static_cast<std::size_t>(i)]) {
            const int slack = k - static_cast<int>(taken.size());
            if (!outerValid) {
                Node outer{open, open, colsBelow(i + 1), taken, outerU};
                outerBound = lagrange(outer, outer.open.data(), slack, 100, outerRc);
                outerU = outer.u;
                outerValid = true;
            }
            // The bound stays valid while only exclusions follow.
            if (outerBound + std::max(outerRc[static_cast<std::size_t>(i)], 0.0) > slack + kEps) continue;

            // The checks share one relaxation over the open rows and the columns
            // up to i, built again when the problem has shrunk to half.
            const std::size_t size = static_cast<std::size_t>(popcount(open.data(), wm_)) * static_cast<std::size_t>(i + 1);
            if (scopes_.empty() || 2 * size < scopes_.back().size) {
                scopes_.clear();
                const auto cols = colsBelow(i + 1);
                pushScope(open.data(), cols.data());
            }
            Node nd{open, open, colsBelow(i), taken, outerU};
            take(nd, i);
            target_ = k;
            firstOnly_ = true;
            found_ = false;
            search(nd, true);
            if (stopped_) break;
            if (!found_) continue;
            std::fill(witness.begin(), witness.end(), 0);
            for (int j : best_) witness[static_cast<std::size_t>(j)] = 1;
        }
        taken.push_back(i);
        for (int w = 0; w < wm_; ++w) open[static_cast<std::size_t>(w)] &= ~cb[w];
        outerValid = false;
    }
    scopes_.clear();
    result.nodes = nodes_;
    if (stopped_) {
        result.stopped = true;
        return result;
    }
    std::sort(taken.begin(), taken.end());
    result.chosen = std::move(taken);
    report(1.0);
    return result;
}

}  // namespace

CoverResult minimumCover(int rows, const std::vector<std::vector<int>>& columns,
                         const LongTaskControl* control, std::size_t maxTableau) {
    Solver solver(rows, columns, control, maxTableau);
    return solver.run();
}

}  // namespace qv::mindnf_detail
