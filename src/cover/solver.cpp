// The run of one solver over a part of the chart: first the smallest size K
// is proved (proof.cpp), then the columns are decided from the highest index
// down (tie_break.cpp); see solver.h for the parts of the search. The
// solver's own state is built here, and the lookahead's solver copies the
// problem it searches.
#include "cover/solver.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace qv::cover::detail {

Problem::Problem(int rows, const std::vector<std::vector<int>>& columns)
    : rowCount(rows), columnCount(static_cast<int>(columns.size())) {
    rowWords = wordsFor(rowCount);
    columnWords = wordsFor(columnCount);
    columnRows.resize(static_cast<std::size_t>(columnCount));
    rowColumns.resize(static_cast<std::size_t>(rowCount));
    columnTable.assign(static_cast<std::size_t>(columnCount) * static_cast<std::size_t>(rowWords), 0);
    rowTable.assign(static_cast<std::size_t>(rowCount) * static_cast<std::size_t>(columnWords), 0);
    for (int j = 0; j < columnCount; ++j) {
        Word* cb = columnTable.data() + static_cast<std::size_t>(j) * static_cast<std::size_t>(rowWords);
        for (int r : columns[static_cast<std::size_t>(j)]) {
            if (r < 0 || r >= rowCount || testBit(cb, r)) continue;
            setBit(cb, r);
            columnRows[static_cast<std::size_t>(j)].push_back(r);
            rowColumns[static_cast<std::size_t>(r)].push_back(j);
            setBit(rowTable.data() + static_cast<std::size_t>(r) * static_cast<std::size_t>(columnWords), j);
        }
    }
}

PseudoCosts::PseudoCosts(int columns) {
    for (std::size_t side = 0; side < 2; ++side) {
        sum[side].assign(static_cast<std::size_t>(columns), 0.0);
        count[side].assign(static_cast<std::size_t>(columns), 0);
    }
}

void PseudoCosts::addLearned(const PseudoCosts& now, const PseudoCosts& start) {
    for (std::size_t side = 0; side < 2; ++side) {
        for (std::size_t j = 0; j < sum[side].size(); ++j) {
            sum[side][j] += now.sum[side][j] - start.sum[side][j];
            count[side][j] += now.count[side][j] - start.count[side][j];
        }
        total[side] += now.total[side] - start.total[side];
        trials[side] += now.trials[side] - start.trials[side];
    }
}

CoverSolver::CoverSolver(int rows, const std::vector<std::vector<int>>& columns, const CoverParams& params)
    : problem_(rows, columns), params_(params), pseudo_(problem_.columnCount) {
    scratch_.subgradient.assign(static_cast<std::size_t>(problem_.rowCount), 0.0);
    scratch_.reducedCostNow.assign(static_cast<std::size_t>(problem_.columnCount), 0.0);
    if (params_.lookaheadAfter >= 0) {
        ahead_ = std::make_unique<Lookahead>();
        ahead_->control.cancel = &ahead_->abort;
        if (params_.control) ahead_->control.deadline = params_.control->deadline;
    }
}

CoverSolver::CoverSolver(const CoverSolver& problem, const LongTaskControl* control)
    : problem_(problem.problem_), params_(problem.params_), pseudo_(problem.pseudo_) {
    params_.control = control;
    params_.lookaheadAfter = -1.0;
    params_.race = true;
    scratch_.subgradient = problem.scratch_.subgradient;
    scratch_.reducedCostNow = problem.scratch_.reducedCostNow;
}

CoverSolver::~CoverSolver() {
    cancelAhead();
    if (ahead_ && ahead_->subtree.valid()) {
        ahead_->abort.store(true);
        ahead_->subtree.wait();
    }
}

std::vector<Word> CoverSolver::allRows() const {
    std::vector<Word> b(static_cast<std::size_t>(problem_.rowWords), 0);
    for (int r = 0; r < problem_.rowCount; ++r) setBit(b.data(), r);
    return b;
}

std::vector<Word> CoverSolver::columnsBelow(int end) const {
    std::vector<Word> b(static_cast<std::size_t>(problem_.columnWords), 0);
    for (int j = 0; j < end; ++j) setBit(b.data(), j);
    return b;
}

// The steps of the work budget: every poll, counted before the control is
// asked, and every pivot of a relaxation since the search started, weighted by
// the relaxation's size (CoverLp::pivotWeight; the pivots take most of the time
// on dense charts), so that a budget ends the search at the same place on every
// run.
bool CoverSolver::pollStop() {
    const LongTaskControl* control = params_.control;
    ++search_.polls;
    search_.work = search_.polls + (CoverLp::pivotWorkOnThisThread() - search_.pivotsBefore);
    if (params_.workBudget > 0 && search_.work > params_.workBudget) search_.overBudget = true;
    if (search_.overBudget) search_.stopped = true;
    if (!search_.stopped && ((control && control->stopRequested()) || (checks_.race && checks_.race->load()))) {
        search_.stopped = true;
    }
    return search_.stopped;
}

void CoverSolver::report(double fraction) const {
    if (params_.control && params_.control->progress) params_.control->progress(fraction);
}

CoverResult CoverSolver::run() {
    CoverResult result;
    for (int r = 0; r < problem_.rowCount; ++r) {
        if (problem_.rowColumns[static_cast<std::size_t>(r)].empty()) {
            result.state = CoverState::Uncoverable;
            return result;
        }
    }
    report(0.0);
    if (problem_.rowCount == 0) {
        report(1.0);
        return result;
    }
    if (pollStop()) {
        result.state = search_.overBudget ? CoverState::OverBudget : CoverState::Stopped;
        result.stats.work = search_.work;
        return result;
    }

    std::vector<double> multipliers = proveMinimum();
    result.stats.nodes = search_.nodes;
    result.stats.subtreesAhead = proof_.handOffs;
    result.stats.work = search_.work;
    if (search_.stopped) {
        result.state = search_.overBudget ? CoverState::OverBudget : CoverState::Stopped;
        result.lowerBound = search_.proved;
        if (search_.found) result.best = search_.best;
        return result;
    }
    const int k = static_cast<int>(search_.best.size());
    result.lowerBound = k;
    report(0.5);

    std::vector<int> taken = decideColumns(k, std::move(multipliers));
    lp_.scopes.clear();
    if (ahead_ && ahead_->solver) search_.nodes += ahead_->solver->search_.nodes;
    result.stats.nodes = search_.nodes;
    result.stats.checksAhead = checks_.answeredAhead;
    result.stats.work = search_.work;
    if (search_.stopped) {
        // K is proved; the witness of the decisions so far is a cover of that size.
        result.state = search_.overBudget ? CoverState::OverBudget : CoverState::Stopped;
        result.lowerBound = k;
        result.best = search_.best;
        std::sort(result.best.begin(), result.best.end());
        return result;
    }
    std::sort(taken.begin(), taken.end());
    result.chosen = std::move(taken);
    report(1.0);
    return result;
}

}  // namespace qv::cover::detail
