// The linear relaxation of a set cover problem, solved by a bounded dual
// simplex:
//   minimise sum x_j  subject to  sum_{j covers r} x_j >= 1 for every row r,
//   lo_j <= x_j <= hi_j with bounds 0 or 1.
// Where CLP is at hand (QUORVEL_HAVE_CLP) its sparse simplex solves it
// (lp_clp.cpp); otherwise a dense tableau of our own (lp_dense.cpp).
// The basis is kept from one solve to the next, so a solve after a few bound
// changes (a node of a branch and bound) takes a few pivots. The caller turns
// the row duals into a lower bound itself, so rounding in the solver can make
// the bound weaker but never wrong.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "workspace/long_task.h"

namespace qv::cover {

class CoverLp {
public:
    enum class Status { Optimal, Infeasible, Limit };

    // columns[j] lists the rows (0 .. rows-1) that column j covers.
    CoverLp(int rows, const std::vector<std::vector<int>>& columns);
    ~CoverLp();
    CoverLp(const CoverLp&) = delete;
    CoverLp& operator=(const CoverLp&) = delete;

    // The storage the solver needs for this problem, in entries of 8 bytes:
    // the tableau (rows x columns) for the dense one, the nonzeros and a
    // factorisation's share for the sparse one.
    static std::size_t storageSize(int rows, int columns, std::size_t nonzeros);

    // Whether a relaxation built afresh over a node's smaller problem pays off
    // against warm solves of the enclosing one: the dense tableau's pivots
    // cost its whole size, the sparse solver's do not.
#ifdef QUORVEL_HAVE_CLP
    static constexpr bool kRebuildSmaller = false;
#else
    static constexpr bool kRebuildSmaller = true;
#endif

    // Solves with the bounds lo[j], hi[j] (0 or 1 each, lo <= hi), in at most
    // maxPivots pivots; stops early (Limit) when `control` asks to stop.
    Status solve(const std::vector<char>& lo, const std::vector<char>& hi, int maxPivots,
                 const LongTaskControl* control = nullptr);

    // The row duals of the last solve, clamped to >= 0.
    void duals(std::vector<double>& y) const;

    // The column values of the last solve.
    void primal(std::vector<double>& x) const;

    long long pivots() const { return pivots_; }

    // The pivots of every relaxation solved on the calling thread so far, each
    // weighted by pivotWeight(): the search counts them as steps of its budget
    // of work (CoverParams::workBudget).
    static long long pivotWorkOnThisThread();
    // The steps one pivot counts for: it costs time in proportion to the
    // relaxation's rows and columns, one step for up to kPivotWeightUnit.
    static constexpr int kPivotWeightUnit = 2048;
    int pivotWeight() const { return pivotWeight_; }

    // The basis of the last solve, and a later return to it: a branch and
    // bound solves its second child from the parent's basis rather than from
    // wherever the first child's subtree left off. Where the solver cannot
    // return (the dense tableau), restoreBasis does nothing.
    void saveBasis(std::vector<unsigned char>& basis) const;
    void restoreBasis(const std::vector<unsigned char>& basis);

    // Starts from a basis saved from another relaxation of `otherColumns`
    // columns whose rows and columns this one's map to (columnFrom[j],
    // rowFrom[i]: the other's index, or -1 where it had none; those start at
    // 0 and with their surplus basic). The first solve repairs a basis that
    // does not fit. Where the solver cannot return, it does nothing.
    void startFrom(const std::vector<unsigned char>& basis, int otherColumns, const std::vector<int>& columnFrom,
                   const std::vector<int>& rowFrom);

    // Back to the surplus basis (every column at 0), dropping the rounding
    // that pivots gather.
    void reset();

private:
    int pivotWeight_ = 1;
#ifdef QUORVEL_HAVE_CLP
    struct Engine;
    std::unique_ptr<Engine> engine_;
    long long pivots_ = 0;
#else
    void pivot(int r, int q);
    void placeNonbasic(const std::vector<char>& lo, const std::vector<char>& hi);

    int m_ = 0;  // rows
    int n_ = 0;  // columns; variables 0..n-1 are the columns, n..n+m-1 the row surpluses
    std::vector<std::vector<int>> columns_;
    std::vector<double> t_;      // m x n: basic = bbar - t * nonbasic
    std::vector<double> bbar_;   // m
    std::vector<double> beta_;   // m: current values of the basic variables
    std::vector<double> weight_; // m: Devex reference weights of the rows
    std::vector<double> d_;      // n: reduced costs of the nonbasic positions
    std::vector<double> value_;  // n: current values of the nonbasic positions
    std::vector<int> basic_;     // m: variable of each basic row
    std::vector<int> nonbasic_;  // n: variable of each nonbasic position
    std::vector<double> lo_, hi_;  // per variable
    long long pivots_ = 0;
    long long pivotsSinceReset_ = 0;
#endif
};

}  // namespace qv::cover
