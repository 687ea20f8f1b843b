// The tie-break among the covers of the smallest size K: the columns are
// decided from the highest index down. A column of the witness (a K-cover
// agreeing with every decision so far) is taken without a check; any other
// one is taken only when a check finds a K-cover that takes it, which becomes
// the witness. Two bounds of the decisions so far rule most columns out
// without a check; the checks that are left run here or, once they take long,
// are answered ahead by the lookahead (lookahead.cpp).
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <vector>

#include "cover/solver.h"

namespace qv::cover::detail {

// Decides the columns under the smallest size k, starting the subgradient
// steps from `multipliers`; returns the columns taken (from the highest down).
// The witness leans towards high columns, so that it holds more of the
// columns to be taken: fewer checks are left to a search.
std::vector<int> CoverSolver::decideColumns(int k, std::vector<double> multipliers) {
    const int columns = problem_.columnCount;
    Decisions d;
    d.open = allRows();
    d.allowed = columnsBelow(columns);
    d.witness.assign(static_cast<std::size_t>(columns), 0);
    d.multipliers = std::move(multipliers);
    d.outerRc.assign(static_cast<std::size_t>(columns), 0.0);
    d.lpRc.assign(static_cast<std::size_t>(columns), 0.0);
    raise(search_.best, columns);
    for (int j : search_.best) d.witness[static_cast<std::size_t>(j)] = 1;
    for (int i = columns - 1; i >= 0 && !isEmpty(d.open.data(), problem_.rowWords); --i) {
        report(0.5 + 0.5 * static_cast<double>(columns - 1 - i) / static_cast<double>(columns));
        if (ahead_ && ahead_->column > i) cancelAhead();  // passed without its answer
        if (pollStop()) break;
        if (!adds(d, i)) continue;
        if (!d.witness[static_cast<std::size_t>(i)]) {
            const Verdict verdict = decideOffWitness(d, i, k);
            if (verdict == Verdict::Stop) break;
            if (verdict == Verdict::Skip) continue;
        }
        if (ahead_ && ahead_->column > i) cancelAhead();  // passed without its answer
        d.taken.push_back(i);
        const Word* taken = columnBits(i);
        for (int w = 0; w < problem_.rowWords; ++w) d.open[static_cast<std::size_t>(w)] &= ~taken[w];
        d.bounded = false;
    }
    cancelAhead();
    return std::move(d.taken);
}

// Whether column j covers an open row (one that does not is in no smallest cover).
bool CoverSolver::adds(const Decisions& d, int j) const {
    const Word* jb = columnBits(j);
    for (int w = 0; w < problem_.rowWords; ++w) {
        if ((jb[w] & d.open[static_cast<std::size_t>(w)]) != 0) return true;
    }
    return false;
}

// The allowed columns below `end`: the checks and the bounds leave the others out.
std::vector<Word> CoverSolver::allowedBelow(const Decisions& d, int end) const {
    std::vector<Word> b = d.allowed;
    for (int j = end; j < problem_.columnCount; ++j) clearBit(b.data(), j);
    return b;
}

// The two bounds of the decisions so far, each with its reduced costs:
// subgradient steps, and the relaxation where it is at hand. Their reduced
// costs rule out different columns, which leave the allowed ones for good.
// The checks share one relaxation over the open rows and the allowed columns
// up to column i. False when a stop came meanwhile.
bool CoverSolver::boundDecisions(Decisions& d, int i, int slack) {
    const auto cols = allowedBelow(d, i + 1);
    narrowScope(d.open.data(), cols.data());
    Node outer{d.open, d.open, cols, d.taken, d.multipliers, {}};
    d.outerBound = lagrange(outer, outer.open.data(), slack, kOuterSteps, d.outerRc);
    d.multipliers = outer.multipliers;
    d.lpBound = -1.0;
    if (lp_.scopes.back().lp && d.outerBound <= slack + kEps) {
        d.lpBound = bound(outer, slack, false, d.lpRc);
    }
    d.bounded = true;
    if (search_.stopped) return false;
    auto ruledOut = [&d, slack](int j) {
        const std::size_t c = static_cast<std::size_t>(j);
        if (d.outerBound + std::max(d.outerRc[c], 0.0) > slack + kEps) return true;
        return d.lpBound >= 0 && d.lpBound + std::max(d.lpRc[c], 0.0) > slack + kEps;
    };
    forEachBit(cols.data(), problem_.columnWords, [&](int j) {
        if (ruledOut(j)) clearBit(d.allowed.data(), j);
    });
    return true;
}

// A column i off the witness: taken when a K-cover agreeing with the
// decisions takes it, which becomes the witness, moved towards high columns.
CoverSolver::Verdict CoverSolver::decideOffWitness(Decisions& d, int i, int k) {
    const int slack = k - static_cast<int>(d.taken.size());
    if (!testBit(d.allowed.data(), i)) return Verdict::Skip;  // ruled out before the last decisions
    if (!d.bounded && !boundDecisions(d, i, slack)) return Verdict::Stop;
    if (!testBit(d.allowed.data(), i)) return Verdict::Skip;  // ruled out now

    Node node{d.open, d.open, allowedBelow(d, i), d.taken, d.multipliers, {}};
    take(node, i);
    const bool checkedAhead = ahead_ && ahead_->column == i && ahead_->decisions == d.taken.size();
    const Verdict verdict = checkedAhead ? useAhead(node, d, k) : checkHere(node, d, i, k);
    if (verdict != Verdict::Take) return verdict;
    cancelAhead();
    std::fill(d.witness.begin(), d.witness.end(), 0);
    raise(search_.best, i);
    for (int j : search_.best) d.witness[static_cast<std::size_t>(j)] = 1;
    return Verdict::Take;
}

// The check of column i on this solver. The check of the next column that may
// need a search runs ahead meanwhile, once checks take long enough to pay for
// a thread; it stops at the witness's next column, which would be taken
// without a check.
CoverSolver::Verdict CoverSolver::checkHere(Node& node, const Decisions& d, int i, int k) {
    cancelAhead();
    const bool worthIt = ahead_ && checks_.recentTime >= params_.lookaheadAfter;
    for (int j = i - 1; j >= 0 && worthIt; --j) {
        if (!adds(d, j)) continue;
        if (d.witness[static_cast<std::size_t>(j)]) break;
        if (!testBit(d.allowed.data(), j)) continue;
        startAhead(j, k, d);
        break;
    }
    const auto start = std::chrono::steady_clock::now();
    const bool found = checkColumn(node, k, d.outerRc, d.witness);
    // the time of recent checks, halved with each one
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    checks_.recentTime = 0.5 * checks_.recentTime + 0.5 * took;
    if (found) return Verdict::Take;
    return search_.stopped ? Verdict::Stop : Verdict::Skip;
}

// Whether a cover of size k takes the node's last chosen column under the
// node's decisions; the cover found is in search_.best. A greedy cover leaning
// on the witness settles many checks. On a small problem, or where there is no
// relaxation, the reductions and more greedy covers over the whole problem
// come next; the rest is a search that starts in the shared relaxation,
// whose reduced costs leave a small problem.
bool CoverSolver::checkColumn(Node& node, int k, const std::vector<double>& reducedCosts,
                              const std::vector<char>& witness) {
    search_.target = k;
    search_.firstOnly = true;
    search_.found = false;
    const bool whole = lp_.scopes.empty() || !lp_.scopes.back().lp ||
                       problemSize(node.rows.data(), node.columns.data()) <= params_.wholeCheckSize;
    const Quick quick = quickCheck(node, reducedCosts, witness, whole);
    if (quick == Quick::Unknown) search(node, true);
    return search_.found && !search_.stopped;
}

}  // namespace qv::cover::detail
