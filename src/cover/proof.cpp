// The proof of the smallest size K: one search from the whole problem whose
// target drops with every cover found, until none within it is left. With the
// lookahead on, the proof is shared with the second solver: once this one has
// searched kHandOffAfter nodes, whenever the second one is idle it is handed
// the shallowest second child still waiting for its first sibling's subtree;
// each solver lowers its target to the smallest cover either has found, and
// the proof ends when both have searched their parts. K is the same either way.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <future>
#include <system_error>
#include <utility>
#include <vector>

#include "cover/solver.h"

namespace qv::cover::detail {

// Searches the whole problem for its smallest cover, left in search_.best
// (unless stopped); returns the root's multipliers, the start of the
// tie-break's subgradient steps.
std::vector<double> CoverSolver::proveMinimum() {
    const std::vector<double> zeros(static_cast<std::size_t>(problem_.rowCount), 0.0);
    Node root{allRows(), allRows(), columnsBelow(problem_.columnCount), {}, zeros, {}};
    search_.target = problem_.columnCount;
    search_.firstOnly = false;
    search_.found = false;
    if (ahead_) {
        proof_.on = true;
        ahead_->bestSize.store(problem_.columnCount + 1);
        proof_.best = &ahead_->bestSize;
    }
    search(root, true);
    if (proof_.on) {
        joinSubtree(true);
        proof_.on = false;
        proof_.pending.clear();
        proof_.best = nullptr;
        if (ahead_->solver) {
            ahead_->solver->proof_.best = nullptr;
            ahead_->solver->lp_.scopes.clear();
        }
    }
    return std::move(root.multipliers);
}

// While the proof of K is shared, once it has searched kHandOffAfter nodes:
// when the second solver is idle, hands it the shallowest second child still
// waiting (the largest subtree to be had). It searches it in a relaxation over
// the rows and columns of this solver's outermost, which it keeps from one
// subtree to the next, starting from the parent's basis when the parent was
// solved in this solver's outermost.
void CoverSolver::offerWork() {
    if (search_.nodes < kHandOffAfter) return;
    auto waiting = std::find_if(proof_.pending.begin(), proof_.pending.end(),
                                [](const SharedProof::Pending& p) { return !p.handed; });
    if (waiting == proof_.pending.end()) return;
    if (!joinSubtree(false) || search_.stopped) return;
    CoverSolver& helper = aheadSolver();
    helper.pseudo_ = pseudo_;
    ahead_->given = pseudo_;
    helper.search_.target = search_.target;
    helper.search_.firstOnly = false;
    helper.search_.stopped = false;
    helper.proof_.best = &ahead_->bestSize;
    if (helper.lp_.scopes.empty()) {
        const Scope& outer = lp_.scopes.front();
        std::vector<Word> rows(static_cast<std::size_t>(problem_.rowWords), 0);
        std::vector<Word> cols(static_cast<std::size_t>(problem_.columnWords), 0);
        for (int r = 0; r < problem_.rowCount; ++r) {
            if (outer.localRow[static_cast<std::size_t>(r)] >= 0) setBit(rows.data(), r);
        }
        for (int j : outer.globalColumns) setBit(cols.data(), j);
        helper.pushScope(rows.data(), cols.data());
    }
    std::vector<unsigned char> start;
    if (waiting->outermost && helper.lp_.scopes.size() == 1) start = *waiting->basis;
    ahead_->abort.store(false);
    ahead_->subtreeBusy.store(true);
    auto task = [&helper, &busy = ahead_->subtreeBusy, node = *waiting->node, start = std::move(start)]() mutable {
        struct Done {
            std::atomic<bool>& busy;
            ~Done() { busy.store(false); }
        } signal{busy};
        if (!start.empty() && helper.lp_.scopes.back().lp) helper.lp_.scopes.back().lp->restoreBasis(start);
        helper.search(node, false);
    };
    try {
        ahead_->subtree = std::async(std::launch::async, std::move(task));
    } catch (const std::system_error&) {
        ahead_->subtreeBusy.store(false);
        return;  // no thread to be had: this solver searches it
    }
    waiting->handed = true;
    ++proof_.handOffs;
}

// Takes in the subtree the lookahead's solver searched: its smallest cover,
// what its pseudo-costs learned, and a stop that left it unfinished (then the
// proof is not complete). With `wait` it waits for the subtree, answering a
// stop meanwhile; without, it returns false while the subtree is still being
// searched.
bool CoverSolver::joinSubtree(bool wait) {
    if (!ahead_ || !ahead_->subtree.valid()) return true;
    if (!wait && ahead_->subtreeBusy.load()) return false;
    while (ahead_->subtree.wait_for(std::chrono::milliseconds(2)) != std::future_status::ready) {
        if (pollStop()) ahead_->abort.store(true);
    }
    ahead_->subtree.get();
    CoverSolver& helper = *ahead_->solver;
    pseudo_.addLearned(helper.pseudo_, ahead_->given);
    if (helper.search_.stopped) search_.stopped = true;
    if (helper.search_.found && (!search_.found || helper.search_.best.size() < search_.best.size())) {
        search_.best = helper.search_.best;
        search_.found = true;
    }
    helper.search_.found = false;
    return true;
}

}  // namespace qv::cover::detail
