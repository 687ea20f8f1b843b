// The dense dual simplex behind CoverLp when CLP is not at hand: the whole
// tableau in memory, Devex pricing of the leaving row, a two-pass ratio test.
#include "cover/lp.h"

#ifndef QUORVEL_HAVE_CLP

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace qv::cover {

namespace {

// A basic value may miss its bound by kPrimalTol before its row has to leave. kDualTol is the
// slack the ratio test grants reduced costs, and an entry no larger than kPivotTol is never
// pivoted on, which keeps the division in pivot() away from zero.
constexpr double kPrimalTol = 1e-7;
constexpr double kDualTol = 1e-9;
constexpr double kPivotTol = 1e-9;
constexpr double kInf = std::numeric_limits<double>::infinity();

// Shared by every CoverLp on the thread and never set back, so the work of one stretch is the
// difference of two readings.
thread_local long long threadPivots = 0;  // pivotWorkOnThisThread()

}  // namespace

// The weight grows by one for each full 2048 rows and columns: 300 rows and 4,000 columns give 1 +
// 4300 / 2048 = 3. The columns are copied because each reset() builds the tableau from them again.
CoverLp::CoverLp(int rows, const std::vector<std::vector<int>>& columns)
    : pivotWeight_(1 + (rows + static_cast<int>(columns.size())) / kPivotWeightUnit),
      m_(rows),
      n_(static_cast<int>(columns.size())),
      columns_(columns) {
    reset();
}

CoverLp::~CoverLp() = default;

// Zeros are stored too, so the nonzeros do not matter: 812 rows by 4,220 columns take 3,426,640
// entries, about 27 MB.
std::size_t CoverLp::storageSize(int rows, int columns, std::size_t) {
    return static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns);
}

// The surplus basis: every row's surplus basic, every column nonbasic at 0.
void CoverLp::reset() {
    const auto m = static_cast<std::size_t>(m_);
    const auto n = static_cast<std::size_t>(n_);
    t_.assign(m * n, 0.0);
    for (std::size_t j = 0; j < n; ++j) {
        // A row's surplus is the sum of its columns minus 1, which in the form bbar - t * nonbasic
        // means bbar = -1 and entries of -1. Entries are assigned, not added up, so a row listed
        // twice in a column counts once.
        for (int r : columns_[j]) t_[static_cast<std::size_t>(r) * n + j] = -1.0;
    }
    bbar_.assign(m, -1.0);
    beta_.assign(m, -1.0);
    weight_.assign(m, 1.0);
    // With every surplus basic, a column's reduced cost is its own cost, 1. None is negative, so
    // the basis starts dual feasible.
    d_.assign(n, 1.0);
    value_.assign(n, 0.0);
    basic_.resize(m);
    nonbasic_.resize(n);
    for (std::size_t i = 0; i < m; ++i) basic_[i] = n_ + static_cast<int>(i);
    for (std::size_t k = 0; k < n; ++k) nonbasic_[k] = static_cast<int>(k);
    lo_.assign(n + m, 0.0);
    hi_.assign(n + m, kInf);
    for (std::size_t j = 0; j < n; ++j) hi_[j] = 1.0;
    pivotsSinceReset_ = 0;
}

// Puts every nonbasic variable at the bound its reduced cost asks for (so the
// basis stays dual feasible) and recomputes the basic values.
void CoverLp::placeNonbasic(const std::vector<char>& lo, const std::vector<char>& hi) {
    // Only the columns' bounds change between solves; the surpluses keep the 0 and infinity that
    // reset() gave them.
    for (int j = 0; j < n_; ++j) {
        lo_[static_cast<std::size_t>(j)] = lo[static_cast<std::size_t>(j)] ? 1.0 : 0.0;
        hi_[static_cast<std::size_t>(j)] = hi[static_cast<std::size_t>(j)] ? 1.0 : 0.0;
    }
    std::vector<int> set;
    for (int k = 0; k < n_; ++k) {
        const auto v = static_cast<std::size_t>(nonbasic_[static_cast<std::size_t>(k)]);
        double x = lo_[v];
        // A surplus has no upper bound to go to, so it stays at 0 even when rounding leaves its
        // reduced cost slightly negative.
        if (lo_[v] != hi_[v] && hi_[v] != kInf && d_[static_cast<std::size_t>(k)] < 0) x = hi_[v];
        value_[static_cast<std::size_t>(k)] = x;
        if (x != 0.0) set.push_back(k);
    }
    const auto n = static_cast<std::size_t>(n_);
    for (int i = 0; i < m_; ++i) {
        const double* row = &t_[static_cast<std::size_t>(i) * n];
        double s = bbar_[static_cast<std::size_t>(i)];
        for (int k : set) s -= row[k] * value_[static_cast<std::size_t>(k)];
        beta_[static_cast<std::size_t>(i)] = s;
    }
}

// The pivot is where the time goes: let it use wider vector units where the
// processor has them.
#if defined(__x86_64__) && defined(__GLIBC__) && defined(__has_attribute)
#if __has_attribute(target_clones)
#define QV_WIDE_VECTORS __attribute__((target_clones("avx2", "default")))
#endif
#endif
#ifndef QV_WIDE_VECTORS
#define QV_WIDE_VECTORS
#endif

// Exchanges the basic variable of row r with the nonbasic one at position q in t_, bbar_ and d_
// only. The caller updates beta_, value_ and weight_ and swaps the variable indexes itself.
QV_WIDE_VECTORS void CoverLp::pivot(int r, int q) {
    const auto n = static_cast<std::size_t>(n_);
    double* pr = &t_[static_cast<std::size_t>(r) * n];
    const double inv = 1.0 / pr[q];
    std::vector<int> nz;
    for (int k = 0; k < n_; ++k) {
        if (pr[k] != 0.0) {
            pr[k] *= inv;
            nz.push_back(k);
        }
    }
    pr[q] = inv;
    bbar_[static_cast<std::size_t>(r)] *= inv;
    const double br = bbar_[static_cast<std::size_t>(r)];
    // With more than a quarter of the row nonzero, a plain sweep over all positions replaces the
    // indexed one; the result is the same, as the extra entries subtract zero.
    const bool dense = nz.size() * 4 > n;
    for (int i = 0; i < m_; ++i) {
        if (i == r) continue;
        double* pi = &t_[static_cast<std::size_t>(i) * n];
        const double f = pi[q];
        if (f == 0.0) continue;
        if (dense) {
            for (int k = 0; k < n_; ++k) pi[k] -= f * pr[k];
        } else {
            for (int k : nz) pi[k] -= f * pr[k];
        }
        // The sweep has also changed position q, which now belongs to the leaving variable, so its
        // entry is written afresh from the saved f.
        pi[q] = -f * inv;
        bbar_[static_cast<std::size_t>(i)] -= f * br;
    }
    const double dq = d_[static_cast<std::size_t>(q)];
    if (dq != 0.0) {
        for (int k : nz) d_[static_cast<std::size_t>(k)] -= dq * pr[k];
    }
    // Entries that are zero up to rounding stay exact zeros in the pivot row.
    for (int k : nz) {
        if (std::fabs(pr[k]) < 1e-12) pr[k] = 0.0;
    }
    d_[static_cast<std::size_t>(q)] = -dq * inv;
    ++pivots_;
    threadPivots += pivotWeight_;
    ++pivotsSinceReset_;
}

CoverLp::Status CoverLp::solve(const std::vector<char>& lo, const std::vector<char>& hi, int maxPivots,
                               const LongTaskControl* control) {
    // A long run of pivots on a dense tableau gathers rounding: start afresh now and then.
    if (pivotsSinceReset_ > 50LL * (m_ + n_)) reset();
    // Reduced costs do not depend on the bounds, so the last basis still serves after a bound
    // change; only the values have to be placed again.
    placeNonbasic(lo, hi);
    const auto n = static_cast<std::size_t>(n_);
    for (int it = 0;; ++it) {
        // Leaving row: the largest infeasibility, scaled by the row's Devex weight.
        int r = -1;
        // 1 when the basic value lies below its lower bound and must rise, -1 when it lies above
        // its upper bound and must fall.
        int dir = 0;
        double worst = 0.0;
        for (int i = 0; i < m_; ++i) {
            const auto v = static_cast<std::size_t>(basic_[static_cast<std::size_t>(i)]);
            const double b = beta_[static_cast<std::size_t>(i)];
            double infeasible = 0.0;
            int side = 0;
            if (lo_[v] - b > kPrimalTol) {
                infeasible = lo_[v] - b;
                side = 1;
            } else if (b - hi_[v] > kPrimalTol) {
                infeasible = b - hi_[v];
                side = -1;
            }
            if (side == 0) continue;
            const double score = infeasible * infeasible / weight_[static_cast<std::size_t>(i)];
            if (r < 0 || score > worst) {
                worst = score;
                r = i;
                dir = side;
            }
        }
        if (r < 0) return Status::Optimal;
        // Polled every fourth pivot: a pivot of the largest tableau takes a few milliseconds.
        if (it >= maxPivots || (control && (it & 3) == 3 && control->stopRequested())) return Status::Limit;

        // Ratio test in two passes (Harris): the largest step that keeps every
        // reduced cost within the tolerance, then the largest pivot within it.
        const double* pr = &t_[static_cast<std::size_t>(r) * n];
        // A basic value moves by -a times the change of the nonbasic one. To raise it, a variable
        // at its lower bound, which can only grow, needs a negative entry. Fixed variables cannot
        // move. The exact comparison works because value_ only ever holds copies of the bounds.
        auto eligible = [&](int k) {
            const auto v = static_cast<std::size_t>(nonbasic_[static_cast<std::size_t>(k)]);
            if (lo_[v] == hi_[v]) return false;
            const double a = pr[k];
            const bool atLower = value_[static_cast<std::size_t>(k)] == lo_[v];
            if (dir > 0) return atLower ? a < -kPivotTol : a > kPivotTol;
            return atLower ? a > kPivotTol : a < -kPivotTol;
        };
        double limit = kInf;
        for (int k = 0; k < n_; ++k) {
            if (pr[k] == 0.0 || !eligible(k)) continue;
            limit = std::min(limit, (std::fabs(d_[static_cast<std::size_t>(k)]) + kDualTol) / std::fabs(pr[k]));
        }
        // No nonbasic variable can move this row towards its violated bound, so no solution meets
        // the bounds.
        if (limit == kInf) return Status::Infeasible;
        int q = -1;
        double bestPivot = 0.0;
        for (int k = 0; k < n_; ++k) {
            if (pr[k] == 0.0 || !eligible(k)) continue;
            const double a = std::fabs(pr[k]);
            // Take entries 0.001 and 1 with reduced costs 0 and 5e-7. The limit is 5.01e-7, both
            // pass, and the entry 1 wins; the other's reduced cost slips only to -5e-10. The
            // position that set the limit always passes, so q is found.
            if (std::fabs(d_[static_cast<std::size_t>(k)]) / a <= limit && a > bestPivot) {
                bestPivot = a;
                q = k;
            }
        }

        const auto vr = static_cast<std::size_t>(basic_[static_cast<std::size_t>(r)]);
        const double target = dir > 0 ? lo_[vr] : hi_[vr];
        // From the surplus basis, a row at -1 with target 0 and entry -1 gives a step of 1: the
        // column enters at 1. The step may carry it past its own bound; a later round then picks
        // its row to leave.
        const double deltaQ = -(target - beta_[static_cast<std::size_t>(r)]) / pr[q];
        // This and the weight update read column q as it was before the exchange, so both must
        // come before pivot().
        for (int i = 0; i < m_; ++i) {
            beta_[static_cast<std::size_t>(i)] -= t_[static_cast<std::size_t>(i) * n + static_cast<std::size_t>(q)] * deltaQ;
        }
        const double entering = value_[static_cast<std::size_t>(q)] + deltaQ;
        {
            const double ar = pr[q];
            const double wr = weight_[static_cast<std::size_t>(r)];
            for (int i = 0; i < m_; ++i) {
                if (i == r) continue;
                const double ratio = t_[static_cast<std::size_t>(i) * n + static_cast<std::size_t>(q)] / ar;
                double& wi = weight_[static_cast<std::size_t>(i)];
                wi = std::max(wi, ratio * ratio * wr);
            }
            // The entering variable takes over the row, with its weight rescaled by the pivot and
            // kept at 1 or more: weight 1 and pivot -0.5 give 4.
            weight_[static_cast<std::size_t>(r)] = std::max(wr / (ar * ar), 1.0);
            // Weights that grew without bound say nothing any more: start them afresh.
            if (*std::max_element(weight_.begin(), weight_.end()) > 1e8) std::fill(weight_.begin(), weight_.end(), 1.0);
        }
        pivot(r, q);
        value_[static_cast<std::size_t>(q)] = target;
        beta_[static_cast<std::size_t>(r)] = entering;
        std::swap(basic_[static_cast<std::size_t>(r)], nonbasic_[static_cast<std::size_t>(q)]);
    }
}

// Basic values are not clamped, so after an optimal solve a column may lie outside its bounds by
// up to kPrimalTol.
void CoverLp::primal(std::vector<double>& x) const {
    x.assign(static_cast<std::size_t>(n_), 0.0);
    for (int k = 0; k < n_; ++k) {
        const int v = nonbasic_[static_cast<std::size_t>(k)];
        if (v < n_) x[static_cast<std::size_t>(v)] = value_[static_cast<std::size_t>(k)];
    }
    for (int i = 0; i < m_; ++i) {
        const int v = basic_[static_cast<std::size_t>(i)];
        if (v < n_) x[static_cast<std::size_t>(v)] = beta_[static_cast<std::size_t>(i)];
    }
}

// The empty result stands for no saved basis; the tableau itself carries the basis on to the next
// solve.
void CoverLp::saveBasis(std::vector<unsigned char>& basis) const { basis.clear(); }

void CoverLp::restoreBasis(const std::vector<unsigned char>&) {}

void CoverLp::startFrom(const std::vector<unsigned char>&, int, const std::vector<int>&, const std::vector<int>&) {}

// The dual of a row is the reduced cost of its surplus. A row whose surplus is basic keeps 0, so
// before the first pivot all duals are 0.
void CoverLp::duals(std::vector<double>& y) const {
    y.assign(static_cast<std::size_t>(m_), 0.0);
    for (int k = 0; k < n_; ++k) {
        const int v = nonbasic_[static_cast<std::size_t>(k)];
        if (v >= n_) y[static_cast<std::size_t>(v - n_)] = std::max(0.0, d_[static_cast<std::size_t>(k)]);
    }
}

long long CoverLp::pivotWorkOnThisThread() { return threadPivots; }

}  // namespace qv::cover

#endif  // QUORVEL_HAVE_CLP
