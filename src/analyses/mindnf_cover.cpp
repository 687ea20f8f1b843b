#include "analyses/mindnf_cover.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "analyses/mindnf_solver.h"

// The outer loop of the exact minimum cover: first the smallest size K is
// proved, then the columns are decided from the highest index down (see
// mindnf_solver.h for the parts of the search).

namespace qv::mindnf_detail {

CoverSolver::CoverSolver(int rows, const std::vector<std::vector<int>>& columns, const LongTaskControl* control,
                         std::size_t maxTableau)
    : rowCount_(rows), columnCount_(static_cast<int>(columns.size())), control_(control), maxTableau_(maxTableau) {
    rowWords_ = wordsFor(rowCount_);
    columnWords_ = wordsFor(columnCount_);
    columnRows_.resize(static_cast<std::size_t>(columnCount_));
    rowColumns_.resize(static_cast<std::size_t>(rowCount_));
    columnBitsStore_.assign(static_cast<std::size_t>(columnCount_) * static_cast<std::size_t>(rowWords_), 0);
    rowBitsStore_.assign(static_cast<std::size_t>(rowCount_) * static_cast<std::size_t>(columnWords_), 0);
    for (int j = 0; j < columnCount_; ++j) {
        Word* cb = &columnBitsStore_[static_cast<std::size_t>(j) * static_cast<std::size_t>(rowWords_)];
        for (int r : columns[static_cast<std::size_t>(j)]) {
            if (r < 0 || r >= rowCount_ || testBit(cb, r)) continue;
            setBit(cb, r);
            columnRows_[static_cast<std::size_t>(j)].push_back(r);
            rowColumns_[static_cast<std::size_t>(r)].push_back(j);
            setBit(&rowBitsStore_[static_cast<std::size_t>(r) * static_cast<std::size_t>(columnWords_)], j);
        }
    }
    subgradient_.assign(static_cast<std::size_t>(rowCount_), 0.0);
    reducedCostNow_.assign(static_cast<std::size_t>(columnCount_), 0.0);
    for (std::size_t side = 0; side < 2; ++side) {
        pseudoSum_[side].assign(static_cast<std::size_t>(columnCount_), 0.0);
        pseudoCount_[side].assign(static_cast<std::size_t>(columnCount_), 0);
    }
}

std::vector<Word> CoverSolver::allRows() const {
    std::vector<Word> b(static_cast<std::size_t>(rowWords_), 0);
    for (int r = 0; r < rowCount_; ++r) setBit(b.data(), r);
    return b;
}

std::vector<Word> CoverSolver::columnsBelow(int end) const {
    std::vector<Word> b(static_cast<std::size_t>(columnWords_), 0);
    for (int j = 0; j < end; ++j) setBit(b.data(), j);
    return b;
}

bool CoverSolver::pollStop() {
    if (!stopped_ && control_ && control_->stopRequested()) stopped_ = true;
    return stopped_;
}

void CoverSolver::report(double fraction) const {
    if (control_ && control_->progress) control_->progress(fraction);
}

CoverResult CoverSolver::run() {
    CoverResult result;
    for (int r = 0; r < rowCount_; ++r) {
        if (rowColumns_[static_cast<std::size_t>(r)].empty()) {
            result.coverable = false;
            return result;
        }
    }
    report(0.0);
    if (rowCount_ == 0) {
        report(1.0);
        return result;
    }
    if (pollStop()) {
        result.stopped = true;
        return result;
    }

    // The smallest size K.
    std::vector<double> outerU(static_cast<std::size_t>(rowCount_), 0.0);
    {
        Node root{allRows(), allRows(), columnsBelow(columnCount_), {}, outerU, {}};
        target_ = columnCount_;
        firstOnly_ = false;
        found_ = false;
        search(root, true);
        outerU = root.multipliers;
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
    // The witness leans towards high columns, so that it holds more of the
    // columns to be taken: fewer checks are left to a search.
    std::vector<char> witness(static_cast<std::size_t>(columnCount_), 0);
    raise(best_, columnCount_);
    for (int j : best_) witness[static_cast<std::size_t>(j)] = 1;
    std::vector<int> taken;
    std::vector<Word> open = allRows();
    std::vector<double> outerRc(static_cast<std::size_t>(columnCount_), 0.0);
    double outerBound = 0.0;
    std::vector<double> lpRc(static_cast<std::size_t>(columnCount_), 0.0);
    double lpBound = -1.0;
    bool outerValid = false;
    for (int i = columnCount_ - 1; i >= 0 && !isEmpty(open.data(), rowWords_); --i) {
        report(0.5 + 0.5 * static_cast<double>(columnCount_ - 1 - i) / static_cast<double>(columnCount_));
        if (pollStop()) break;
        const Word* cb = columnBits(i);
        bool useful = false;
        for (int w = 0; w < rowWords_ && !useful; ++w) useful = (cb[w] & open[static_cast<std::size_t>(w)]) != 0;
        if (!useful) continue;  // a column that adds nothing is in no smallest cover

        if (!witness[static_cast<std::size_t>(i)]) {
            const int slack = k - static_cast<int>(taken.size());
            if (!outerValid) {
                // The checks share one relaxation over the open rows and the
                // columns up to i, built again when the problem has shrunk to half.
                const std::size_t size = static_cast<std::size_t>(popcount(open.data(), rowWords_)) * static_cast<std::size_t>(i + 1);
                if (scopes_.empty() || 2 * size < scopes_.back().size) {
                    scopes_.clear();
                    const auto cols = columnsBelow(i + 1);
                    pushScope(open.data(), cols.data());
                }
                // Two bounds of the decisions so far, each with its reduced
                // costs: subgradient steps, and the relaxation where it is at
                // hand. Their reduced costs rule out different columns.
                Node outer{open, open, columnsBelow(i + 1), taken, outerU, {}};
                outerBound = lagrange(outer, outer.open.data(), slack, 30, outerRc);
                outerU = outer.multipliers;
                lpBound = -1.0;
                if (scopes_.back().lp && outerBound <= slack + kEps) {
                    lpBound = bound(outer, slack, false, lpRc);
                }
                outerValid = true;
                if (stopped_) break;
            }
            // The bounds stay valid while only exclusions follow.
            if (outerBound + std::max(outerRc[static_cast<std::size_t>(i)], 0.0) > slack + kEps) continue;
            if (lpBound >= 0 && lpBound + std::max(lpRc[static_cast<std::size_t>(i)], 0.0) > slack + kEps) continue;

            Node node{open, open, columnsBelow(i), taken, outerU, {}};
            take(node, i);
            target_ = k;
            firstOnly_ = true;
            found_ = false;
            // Most checks are settled by the reductions or a greedy cover (at
            // the outer reduced costs, or leaning on the witness); only the
            // rest need a search, which starts in the shared relaxation.
            const Quick quick = quickCheck(node, outerRc, witness);
            if (quick == Quick::NoCover) continue;
            if (quick == Quick::Unknown) {
                search(node, true);
                if (stopped_) break;
                if (!found_) continue;
            }
            std::fill(witness.begin(), witness.end(), 0);
            raise(best_, i);
            for (int j : best_) witness[static_cast<std::size_t>(j)] = 1;
        }
        taken.push_back(i);
        for (int w = 0; w < rowWords_; ++w) open[static_cast<std::size_t>(w)] &= ~cb[w];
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


CoverResult minimumCover(int rows, const std::vector<std::vector<int>>& columns,
                         const LongTaskControl* control, std::size_t maxTableau) {
    CoverSolver solver(rows, columns, control, maxTableau);
    return solver.run();
}

}  // namespace qv::mindnf_detail
