// The tie-break's lookahead: once its checks take long (lookaheadAfter), the
// next column below the one being searched that would need a search of its
// own (up to the witness's next column) is checked meanwhile on a second
// thread, by a solver of its own over copies of the decisions. When the
// decisions reach that column unchanged its answer is used; while it is not
// there yet this solver checks the column too, the first answer counting
// (or, without racing, waits for it). The answer is the same either way.
#include <atomic>
#include <chrono>
#include <future>
#include <system_error>
#include <utility>
#include <vector>

#include "cover/solver.h"

namespace qv::cover::detail {

// The lookahead's solver, made when first needed: its copy of the problem
// (as large as this one's, 256 MB at the most) is spent only on searches that
// use it.
CoverSolver& CoverSolver::aheadSolver() {
    if (!ahead_->solver) ahead_->solver.reset(new CoverSolver(*this, &ahead_->control));
    return *ahead_->solver;
}

// Starts the check of column i under the decisions (the open rows, the
// columns taken, the allowed columns up to i) on the lookahead's solver, with
// copies of everything it reads: its relaxation is its own, built over the
// open rows and those columns, and built again as the main one is, when the
// problem has shrunk to half.
void CoverSolver::startAhead(int i, int k, const Decisions& d) {
    CoverSolver& helper = aheadSolver();
    helper.search_.stopped = false;
    ahead_->abort.store(false);
    helper.pseudo_ = pseudo_;
    helper.checks_.divesTried = checks_.divesTried;
    helper.checks_.divesFound = checks_.divesFound;
    ahead_->done.store(false);
    ahead_->column = i;
    ahead_->decisions = d.taken.size();
    auto check = [&helper, &done = ahead_->done, i, k, open = d.open, columns = allowedBelow(d, i + 1),
                  taken = d.taken, reducedCosts = d.outerRc, witness = d.witness, multipliers = d.multipliers] {
        struct Done {
            std::atomic<bool>& done;
            ~Done() { done.store(true); }
        } signal{done};
        helper.narrowScope(open.data(), columns.data());
        Node node{open, open, columns, taken, multipliers, {}};
        helper.take(node, i);
        return helper.checkColumn(node, k, reducedCosts, witness);
    };
    try {
        ahead_->answer = std::async(std::launch::async, std::move(check));
    } catch (const std::system_error&) {
        ahead_->column = -1;  // no thread to be had: this check is left to this solver
    }
}

// The check of the node's column, checked ahead under these decisions. Until
// that answer is there this solver checks too, and the first answer counts:
// the same check can take very different times in the two.
CoverSolver::Verdict CoverSolver::useAhead(Node& node, const Decisions& d, int k) {
    bool mine = false;
    bool found = false;
    if (params_.race && !ahead_->done.load()) {
        checks_.race = &ahead_->done;
        found = checkColumn(node, k, d.outerRc, d.witness);
        checks_.race = nullptr;
        if (search_.stopped && params_.control && params_.control->stopRequested()) return Verdict::Stop;
        mine = !search_.stopped;
        search_.stopped = false;
    }
    if (mine) {
        cancelAhead();
    } else {
        // The answer from the second thread, waited for where this solver did
        // not race it, answering a stop meanwhile.
        while (ahead_->answer.wait_for(std::chrono::milliseconds(2)) != std::future_status::ready) {
            if (pollStop()) break;
        }
        if (search_.stopped) return Verdict::Stop;
        ++checks_.answeredAhead;
        found = ahead_->answer.get();
        ahead_->column = -1;
        if (ahead_->solver->search_.stopped) {
            search_.stopped = true;
            return Verdict::Stop;
        }
        if (found) search_.best = ahead_->solver->search_.best;
    }
    return found ? Verdict::Take : Verdict::Skip;
}

// Stops the check under way ahead, if any, and waits for it to end.
void CoverSolver::cancelAhead() {
    if (!ahead_ || ahead_->column < 0) return;
    ahead_->abort.store(true);
    ahead_->answer.wait();
    ahead_->column = -1;
}

}  // namespace qv::cover::detail
