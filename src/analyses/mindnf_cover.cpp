#include "analyses/mindnf_cover.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <future>
#include <system_error>
#include <utility>
#include <vector>

#include "analyses/mindnf_solver.h"

// The outer loop of the exact minimum cover: the columns alone on some row
// are taken, the rest of the chart is split into parts that no column joins,
// each solved alone; in each, first the smallest size K is proved, then the
// columns are decided from the highest index down (see mindnf_solver.h for
// the parts of the search). Where the machine has a
// second core, a second solver on another thread searches subtrees of the
// proof of K and runs the tie-break's next check ahead.

namespace qv::mindnf_detail {

struct CoverSolver::Lookahead {
    std::atomic<bool> abort{false};
    LongTaskControl control;  // `abort` and the deadline of the whole search
    std::unique_ptr<CoverSolver> solver;
    std::future<bool> answer;   // whether the check found a cover
    std::atomic<bool> done{false};  // the answer is there
    int column = -1;            // the column of the check under way, -1 when none
    std::size_t decisions = 0;  // the columns taken when it started
    // While the proof of K is shared: the subtree searched there, and the
    // size of the smallest cover either solver has found.
    std::future<void> subtree;
    std::atomic<bool> subtreeBusy{false};
    std::atomic<int> bestSize{0};
    // The pseudo-costs the subtree's search started from: what it learned
    // on top of them is added to this solver's.
    std::vector<double> givenSum[2];
    std::vector<int> givenCount[2];
    double givenTotal[2] = {0.0, 0.0};
    long long givenTrials[2] = {0, 0};
};

CoverSolver::CoverSolver(int rows, const std::vector<std::vector<int>>& columns, const LongTaskControl* control,
                         std::size_t maxTableau, double lookaheadAfter, bool race, std::size_t wholeCheckSize)
    : rowCount_(rows),
      columnCount_(static_cast<int>(columns.size())),
      control_(control),
      maxTableau_(maxTableau),
      lookaheadAfter_(lookaheadAfter),
      raceAhead_(race),
      wholeCheckSize_(wholeCheckSize) {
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
    if (lookaheadAfter >= 0) {
        ahead_ = std::make_unique<Lookahead>();
        ahead_->control.cancel = &ahead_->abort;
        if (control_) ahead_->control.deadline = control_->deadline;
    }
}

// The lookahead's solver, made when first needed: its copy of the problem
// (as large as this one's, 256 MB at the most) is spent only on searches that
// use it.
CoverSolver& CoverSolver::aheadSolver() {
    if (!ahead_->solver) ahead_->solver.reset(new CoverSolver(*this, &ahead_->control));
    return *ahead_->solver;
}

CoverSolver::CoverSolver(const CoverSolver& problem, const LongTaskControl* control)
    : rowCount_(problem.rowCount_),
      columnCount_(problem.columnCount_),
      rowWords_(problem.rowWords_),
      columnWords_(problem.columnWords_),
      columnRows_(problem.columnRows_),
      rowColumns_(problem.rowColumns_),
      columnBitsStore_(problem.columnBitsStore_),
      rowBitsStore_(problem.rowBitsStore_),
      control_(control),
      maxTableau_(problem.maxTableau_),
      wholeCheckSize_(problem.wholeCheckSize_),
      subgradient_(problem.subgradient_),
      reducedCostNow_(problem.reducedCostNow_) {
    for (std::size_t side = 0; side < 2; ++side) {
        pseudoSum_[side] = problem.pseudoSum_[side];
        pseudoCount_[side] = problem.pseudoCount_[side];
    }
}

CoverSolver::~CoverSolver() {
    cancelAhead();
    if (ahead_ && ahead_->subtree.valid()) {
        ahead_->abort.store(true);
        ahead_->subtree.wait();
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
    if (!stopped_ && ((control_ && control_->stopRequested()) || (race_ && race_->load()))) stopped_ = true;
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
        if (ahead_) {
            shareProof_ = true;
            ahead_->bestSize.store(columnCount_ + 1);
            sharedBest_ = &ahead_->bestSize;
        }
        search(root, true);
        if (shareProof_) {
            joinSubtree(true);
            shareProof_ = false;
            pending_.clear();
            sharedBest_ = nullptr;
            if (ahead_->solver) {
                ahead_->solver->sharedBest_ = nullptr;
                ahead_->solver->scopes_.clear();
            }
        }
        outerU = root.multipliers;
    }
    result.nodes = nodes_;
    result.subtreesAhead = handOffs_;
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
    // The columns that may still be in a K-cover agreeing with the decisions:
    // a column the bounds ruled out stays out, since later decisions only
    // narrow the covers left. The checks and the bounds leave the others out.
    std::vector<Word> allowed = columnsBelow(columnCount_);
    auto allowedBelow = [&](int end) {
        std::vector<Word> b = allowed;
        for (int j = end; j < columnCount_; ++j) clearBit(b.data(), j);
        return b;
    };
    // Whether column j covers an open row (one that does not is in no smallest cover).
    auto adds = [&](int j) {
        const Word* jb = columnBits(j);
        for (int w = 0; w < rowWords_; ++w) {
            if ((jb[w] & open[static_cast<std::size_t>(w)]) != 0) return true;
        }
        return false;
    };
    // Whether the bounds of the decisions so far rule column j out.
    auto ruledOut = [&](int j, int slack) {
        const std::size_t c = static_cast<std::size_t>(j);
        if (outerBound + std::max(outerRc[c], 0.0) > slack + kEps) return true;
        return lpBound >= 0 && lpBound + std::max(lpRc[c], 0.0) > slack + kEps;
    };
    for (int i = columnCount_ - 1; i >= 0 && !isEmpty(open.data(), rowWords_); --i) {
        report(0.5 + 0.5 * static_cast<double>(columnCount_ - 1 - i) / static_cast<double>(columnCount_));
        if (ahead_ && ahead_->column > i) cancelAhead();  // passed without its answer
        if (pollStop()) break;
        if (!adds(i)) continue;

        if (!witness[static_cast<std::size_t>(i)]) {
            const int slack = k - static_cast<int>(taken.size());
            if (!testBit(allowed.data(), i)) continue;  // ruled out before the last decisions
            if (!outerValid) {
                // The checks share one relaxation over the open rows and the
                // allowed columns up to i.
                const auto cols = allowedBelow(i + 1);
                narrowScope(open.data(), cols.data());
                // Two bounds of the decisions so far, each with its reduced
                // costs: subgradient steps, and the relaxation where it is at
                // hand. Their reduced costs rule out different columns.
                Node outer{open, open, cols, taken, outerU, {}};
                outerBound = lagrange(outer, outer.open.data(), slack, kOuterSteps, outerRc);
                outerU = outer.multipliers;
                lpBound = -1.0;
                if (scopes_.back().lp && outerBound <= slack + kEps) {
                    lpBound = bound(outer, slack, false, lpRc);
                }
                outerValid = true;
                if (stopped_) break;
                forEachBit(cols.data(), columnWords_, [&](int j) {
                    if (ruledOut(j, slack)) clearBit(allowed.data(), j);
                });
            }
            if (!testBit(allowed.data(), i)) continue;  // ruled out now

            Node node{open, open, allowedBelow(i), taken, outerU, {}};
            take(node, i);
            if (ahead_ && ahead_->column == i && ahead_->decisions == taken.size()) {
                // Checked ahead under these decisions. Until that answer is
                // there this solver checks too, and the first answer counts:
                // the same check can take very different times in the two.
                bool mine = false;
                bool found = false;
                if (raceAhead_ && !ahead_->done.load()) {
                    race_ = &ahead_->done;
                    found = checkColumn(node, k, outerRc, witness);
                    race_ = nullptr;
                    if (stopped_ && control_ && control_->stopRequested()) break;
                    mine = !stopped_;
                    stopped_ = false;
                }
                if (mine) {
                    cancelAhead();
                } else {
                    // The answer from the second thread, waited for where this
                    // solver did not race it, answering a stop meanwhile.
                    while (ahead_->answer.wait_for(std::chrono::milliseconds(2)) != std::future_status::ready) {
                        if (pollStop()) break;
                    }
                    if (stopped_) break;
                    ++result.checksAhead;
                    found = ahead_->answer.get();
                    ahead_->column = -1;
                    if (ahead_->solver->stopped_) {
                        stopped_ = true;
                        break;
                    }
                    if (found) best_ = ahead_->solver->best_;
                }
                if (!found) continue;
            } else {
                cancelAhead();
                // The check of the next column that may need a search runs
                // ahead meanwhile, once checks take long enough to pay for a
                // thread; it stops at the witness's next column, which would
                // be taken without a check.
                const bool worthIt = ahead_ && checkTime_ >= lookaheadAfter_;
                for (int j = i - 1; j >= 0 && worthIt; --j) {
                    if (!adds(j)) continue;
                    if (witness[static_cast<std::size_t>(j)]) break;
                    if (!testBit(allowed.data(), j)) continue;
                    startAhead(j, k, open, allowedBelow(j + 1), taken, outerRc, witness, outerU);
                    break;
                }
                const auto start = std::chrono::steady_clock::now();
                const bool found = checkColumn(node, k, outerRc, witness);
                // the time of recent checks, halved with each one
                checkTime_ = 0.5 * checkTime_ + 0.5 * std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                if (!found) {
                    if (stopped_) break;
                    continue;
                }
            }
            cancelAhead();
            std::fill(witness.begin(), witness.end(), 0);
            raise(best_, i);
            for (int j : best_) witness[static_cast<std::size_t>(j)] = 1;
        }
        if (ahead_ && ahead_->column > i) cancelAhead();  // passed without its answer
        taken.push_back(i);
        for (int w = 0; w < rowWords_; ++w) open[static_cast<std::size_t>(w)] &= ~columnBits(i)[w];
        outerValid = false;
    }
    cancelAhead();
    scopes_.clear();
    if (ahead_ && ahead_->solver) nodes_ += ahead_->solver->nodes_;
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

// Whether a cover of size k takes the node's last chosen column under the
// node's decisions; the cover found is in best_. A greedy cover leaning on the
// witness settles many checks. On a small problem, or where there is no
// relaxation, the reductions and more greedy covers over the whole problem
// come next; the rest is a search that starts in the shared relaxation,
// whose reduced costs leave a small problem.
bool CoverSolver::checkColumn(Node& node, int k, const std::vector<double>& reducedCosts,
                              const std::vector<char>& witness) {
    target_ = k;
    firstOnly_ = true;
    found_ = false;
    const bool whole = scopes_.empty() || !scopes_.back().lp ||
                       problemSize(node.rows.data(), node.columns.data()) <= wholeCheckSize_;
    const Quick quick = quickCheck(node, reducedCosts, witness, whole);
    if (quick == Quick::Unknown) search(node, true);
    return found_ && !stopped_;
}

// Starts the check of column i under the decisions (open, taken, the allowed
// `columns` up to i) on the lookahead's solver, with copies of everything it
// reads: its relaxation is its own, built over the open rows and those
// columns, and built again as the main one is, when the problem has shrunk to
// half.
void CoverSolver::startAhead(int i, int k, const std::vector<Word>& open, const std::vector<Word>& columns,
                             const std::vector<int>& taken,
                             const std::vector<double>& reducedCosts, const std::vector<char>& witness,
                             const std::vector<double>& multipliers) {
    CoverSolver& helper = aheadSolver();
    helper.stopped_ = false;
    ahead_->abort.store(false);
    lendPseudoCosts(helper);
    helper.checkDives_.tried = checkDives_.tried;
    helper.checkDives_.found = checkDives_.found;
    ahead_->done.store(false);
    ahead_->column = i;
    ahead_->decisions = taken.size();
    auto check = [&helper, &done = ahead_->done, i, k, open, columns, taken, reducedCosts, witness, multipliers] {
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

// The lookahead's solver starts from this one's pseudo-costs.
void CoverSolver::lendPseudoCosts(CoverSolver& to) const {
    for (std::size_t side = 0; side < 2; ++side) {
        to.pseudoSum_[side] = pseudoSum_[side];
        to.pseudoCount_[side] = pseudoCount_[side];
        to.pseudoTotal_[side] = pseudoTotal_[side];
        to.pseudoTrials_[side] = pseudoTrials_[side];
    }
}

// While the proof of K is shared, once it has searched kHandOffAfter nodes:
// when the second solver is idle, hands it the shallowest second child still
// waiting (the largest subtree to be had). It searches it in a relaxation over
// the rows and columns of this solver's outermost, which it keeps from one
// subtree to the next, starting from the parent's basis when the parent was
// solved in this solver's outermost.
void CoverSolver::offerWork() {
    if (nodes_ < kHandOffAfter) return;
    auto waiting = std::find_if(pending_.begin(), pending_.end(), [](const Pending& p) { return !p.handed; });
    if (waiting == pending_.end()) return;
    if (!joinSubtree(false) || stopped_) return;
    CoverSolver& helper = aheadSolver();
    lendPseudoCosts(helper);
    for (std::size_t side = 0; side < 2; ++side) {
        ahead_->givenSum[side] = pseudoSum_[side];
        ahead_->givenCount[side] = pseudoCount_[side];
        ahead_->givenTotal[side] = pseudoTotal_[side];
        ahead_->givenTrials[side] = pseudoTrials_[side];
    }
    helper.target_ = target_;
    helper.firstOnly_ = false;
    helper.stopped_ = false;
    helper.sharedBest_ = &ahead_->bestSize;
    if (helper.scopes_.empty()) {
        const Scope& outer = scopes_.front();
        std::vector<Word> rows(static_cast<std::size_t>(rowWords_), 0);
        std::vector<Word> cols(static_cast<std::size_t>(columnWords_), 0);
        for (int r = 0; r < rowCount_; ++r) {
            if (outer.localRow[static_cast<std::size_t>(r)] >= 0) setBit(rows.data(), r);
        }
        for (int j : outer.globalColumns) setBit(cols.data(), j);
        helper.pushScope(rows.data(), cols.data());
    }
    std::vector<unsigned char> start;
    if (waiting->outermost && helper.scopes_.size() == 1) start = *waiting->basis;
    ahead_->abort.store(false);
    ahead_->subtreeBusy.store(true);
    auto task = [&helper, &busy = ahead_->subtreeBusy, node = *waiting->node, start = std::move(start)]() mutable {
        struct Done {
            std::atomic<bool>& busy;
            ~Done() { busy.store(false); }
        } signal{busy};
        if (!start.empty() && helper.scopes_.back().lp) helper.scopes_.back().lp->restoreBasis(start);
        helper.search(node, false);
    };
    try {
        ahead_->subtree = std::async(std::launch::async, std::move(task));
    } catch (const std::system_error&) {
        ahead_->subtreeBusy.store(false);
        return;  // no thread to be had: this solver searches it
    }
    waiting->handed = true;
    ++handOffs_;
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
    for (std::size_t side = 0; side < 2; ++side) {
        for (std::size_t j = 0; j < pseudoSum_[side].size(); ++j) {
            pseudoSum_[side][j] += helper.pseudoSum_[side][j] - ahead_->givenSum[side][j];
            pseudoCount_[side][j] += helper.pseudoCount_[side][j] - ahead_->givenCount[side][j];
        }
        pseudoTotal_[side] += helper.pseudoTotal_[side] - ahead_->givenTotal[side];
        pseudoTrials_[side] += helper.pseudoTrials_[side] - ahead_->givenTrials[side];
    }
    if (helper.stopped_) stopped_ = true;
    if (helper.found_ && (!found_ || helper.best_.size() < best_.size())) {
        best_ = helper.best_;
        found_ = true;
    }
    helper.found_ = false;
    return true;
}

// Stops the check under way ahead, if any, and waits for it to end.
void CoverSolver::cancelAhead() {
    if (!ahead_ || ahead_->column < 0) return;
    ahead_->abort.store(true);
    ahead_->answer.wait();
    ahead_->column = -1;
}

namespace {

// A part of a cover problem that no column joins to the rest: its rows and
// columns, ascending.
struct Part {
    std::vector<int> rows;
    std::vector<int> columns;
};

// The parts of a problem: two rows are in one part when a chain of columns
// joins them. A column that covers no row is in none; a row that no column
// covers is a part of its own, without columns.
std::vector<Part> independentParts(int rows, const std::vector<std::vector<int>>& columns) {
    std::vector<int> parent(static_cast<std::size_t>(rows));
    for (int r = 0; r < rows; ++r) parent[static_cast<std::size_t>(r)] = r;
    auto root = [&parent](int r) {
        while (parent[static_cast<std::size_t>(r)] != r) {
            int& up = parent[static_cast<std::size_t>(r)];
            up = parent[static_cast<std::size_t>(up)];
            r = up;
        }
        return r;
    };
    std::vector<int> firstRow(columns.size(), -1);
    for (std::size_t j = 0; j < columns.size(); ++j) {
        for (int r : columns[j]) {
            if (r < 0 || r >= rows) continue;
            if (firstRow[j] < 0) {
                firstRow[j] = r;
                continue;
            }
            const int a = root(firstRow[j]);
            const int b = root(r);
            if (a != b) parent[static_cast<std::size_t>(std::max(a, b))] = std::min(a, b);
        }
    }
    std::vector<int> partOf(static_cast<std::size_t>(rows), -1);
    std::vector<Part> parts;
    for (int r = 0; r < rows; ++r) {
        int& part = partOf[static_cast<std::size_t>(root(r))];
        if (part < 0) {
            part = static_cast<int>(parts.size());
            parts.emplace_back();
        }
        parts[static_cast<std::size_t>(part)].rows.push_back(r);
    }
    for (std::size_t j = 0; j < columns.size(); ++j) {
        if (firstRow[j] < 0) continue;
        parts[static_cast<std::size_t>(partOf[static_cast<std::size_t>(root(firstRow[j]))])].columns.push_back(
            static_cast<int>(j));
    }
    return parts;
}

}  // namespace

// A smallest cover of the whole is a smallest cover of each part, and each
// decision of the tie-break only asks about the part of its column, so the
// parts are solved one by one (a part of one column takes it) and their
// covers joined. Progress runs over the parts in proportion to their size.
namespace {

CoverResult coverParts(int rows, const std::vector<std::vector<int>>& columns, const LongTaskControl* control,
                       std::size_t maxTableau, double lookaheadAfter, bool race, std::size_t wholeCheckSize) {
    const std::vector<Part> parts = independentParts(rows, columns);
    for (const Part& part : parts) {
        // A problem of one part is searched whole, its columns without rows included.
        const std::size_t width = parts.size() == 1 ? columns.size() : part.columns.size();
        if (part.rows.size() * width > kMaxCoverCells) {
            CoverResult refused;
            refused.tooLarge = true;
            return refused;
        }
    }
    if (parts.size() <= 1) {
        CoverSolver solver(rows, columns, control, maxTableau, lookaheadAfter, race, wholeCheckSize);
        return solver.run();
    }
    CoverResult result;
    double total = 0.0;
    for (const Part& part : parts) {
        if (part.columns.empty()) {
            result.coverable = false;
            return result;
        }
        if (part.columns.size() > 1) total += static_cast<double>(part.rows.size() * part.columns.size());
    }
    auto report = [control](double fraction) {
        if (control && control->progress) control->progress(fraction);
    };
    report(0.0);
    double done = 0.0;
    std::vector<int> localRow(static_cast<std::size_t>(rows), -1);
    for (const Part& part : parts) {
        if (part.columns.size() == 1) {
            result.chosen.push_back(part.columns.front());
            ++result.lowerBound;
            continue;
        }
        for (std::size_t t = 0; t < part.rows.size(); ++t) {
            localRow[static_cast<std::size_t>(part.rows[t])] = static_cast<int>(t);
        }
        std::vector<std::vector<int>> local(part.columns.size());
        for (std::size_t c = 0; c < part.columns.size(); ++c) {
            for (int r : columns[static_cast<std::size_t>(part.columns[c])]) {
                if (r >= 0 && r < rows) local[c].push_back(localRow[static_cast<std::size_t>(r)]);
            }
        }
        const double weight = static_cast<double>(part.rows.size() * part.columns.size()) / total;
        LongTaskControl partControl;
        if (control) {
            partControl.cancel = control->cancel;
            partControl.deadline = control->deadline;
            if (control->progress) {
                partControl.progress = [&](double fraction) { control->progress(done + weight * fraction); };
            }
        }
        CoverSolver solver(static_cast<int>(part.rows.size()), local, control ? &partControl : nullptr, maxTableau,
                           lookaheadAfter, race, wholeCheckSize);
        const CoverResult cover = solver.run();
        result.nodes += cover.nodes;
        result.checksAhead += cover.checksAhead;
        result.subtreesAhead += cover.subtreesAhead;
        if (cover.stopped) {
            result.stopped = true;
            return result;
        }
        for (int c : cover.chosen) result.chosen.push_back(part.columns[static_cast<std::size_t>(c)]);
        result.lowerBound += cover.lowerBound;
        done += weight;
    }
    std::sort(result.chosen.begin(), result.chosen.end());
    report(1.0);
    return result;
}

}  // namespace

// A column alone on a row is in every cover, and so in the one the tie-break
// picks: those are taken first, and the rest of the chart (the rows they leave
// open, the columns that cover any of them, in the same order) is searched
// without them. Charts whose columns are all such (a threshold function's,
// an adder's carry: thousands of primes) need no search and no bit tables.
CoverResult minimumCover(int rows, const std::vector<std::vector<int>>& columns,
                         const LongTaskControl* control, std::size_t maxTableau, double lookaheadAfter,
                         bool race, std::size_t wholeCheckSize) {
    std::vector<int> only(static_cast<std::size_t>(std::max(rows, 0)), -1);  // -1: none yet, -2: several
    for (std::size_t j = 0; j < columns.size(); ++j) {
        for (int r : columns[j]) {
            if (r < 0 || r >= rows) continue;
            int& o = only[static_cast<std::size_t>(r)];
            o = o == -1 || o == static_cast<int>(j) ? static_cast<int>(j) : -2;
        }
    }
    std::vector<char> essential(columns.size(), 0);
    for (int o : only) {
        if (o == -1) {
            CoverResult uncoverable;
            uncoverable.coverable = false;
            return uncoverable;
        }
        if (o >= 0) essential[static_cast<std::size_t>(o)] = 1;
    }
    if (std::find(essential.begin(), essential.end(), 1) == essential.end()) {
        return coverParts(rows, columns, control, maxTableau, lookaheadAfter, race, wholeCheckSize);
    }
    std::vector<char> open(static_cast<std::size_t>(rows), 1);
    std::vector<int> taken;
    for (std::size_t j = 0; j < columns.size(); ++j) {
        if (!essential[j]) continue;
        taken.push_back(static_cast<int>(j));
        for (int r : columns[j]) {
            if (r >= 0 && r < rows) open[static_cast<std::size_t>(r)] = 0;
        }
    }
    std::vector<int> restRow(static_cast<std::size_t>(rows), -1);
    int restRows = 0;
    for (int r = 0; r < rows; ++r) {
        if (open[static_cast<std::size_t>(r)]) restRow[static_cast<std::size_t>(r)] = restRows++;
    }
    std::vector<std::vector<int>> rest;
    std::vector<int> restColumn;  // residual column -> column
    for (std::size_t j = 0; j < columns.size() && restRows > 0; ++j) {
        if (essential[j]) continue;
        std::vector<int> c;
        for (int r : columns[j]) {
            if (r >= 0 && r < rows && restRow[static_cast<std::size_t>(r)] >= 0) c.push_back(restRow[static_cast<std::size_t>(r)]);
        }
        if (c.empty()) continue;
        rest.push_back(std::move(c));
        restColumn.push_back(static_cast<int>(j));
    }
    CoverResult result;
    if (restRows > 0) {
        result = coverParts(restRows, rest, control, maxTableau, lookaheadAfter, race, wholeCheckSize);
        if (result.stopped || !result.coverable || result.tooLarge) return result;
        for (int& j : result.chosen) j = restColumn[static_cast<std::size_t>(j)];
    } else if (control && control->progress) {
        control->progress(0.0);
        control->progress(1.0);
    }
    result.chosen.insert(result.chosen.end(), taken.begin(), taken.end());
    std::sort(result.chosen.begin(), result.chosen.end());
    result.lowerBound += static_cast<int>(taken.size());
    return result;
}

}  // namespace qv::mindnf_detail
