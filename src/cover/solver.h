// The branch and bound behind minimumCover() (cover.h), shared by the files
// that hold its parts: reduce.cpp (reductions), bounds.cpp (linear relaxation
// and Lagrangian bounds), heuristics.cpp (greedy covers and exchanges),
// search.cpp (the search of one node), proof.cpp (the proof of the smallest
// size K, shared with a second thread), tie_break.cpp (the columns decided
// from the highest down), lookahead.cpp (the second thread's solver) and
// solver.cpp (the run of one part: the proof, then the tie-break); cover.cpp
// and parts.cpp take the columns alone on a row and split the rest into the
// parts that no column joins, each run by a solver of its own.
//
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
//  - greedy covers (costs from the relaxation), and at the root of a search
//    dives in the relaxation, improved by exchanges, as the upper bound;
//  - binary branching on a fractional column of the relaxation chosen by
//    pseudo-costs (how much the relaxation rose when the column was branched
//    on before), the child expected to rise less first (in the tie-break's
//    checks, whose target is fixed, the child that takes the column), the
//    second child solved from the node's basis (on a row with the fewest
//    columns when there is no relaxation).
// Below the root of a search, the relaxation of a node is built over the
// node's own problem when that is less than half of the enclosing one and the
// solver gains by it (CoverLp::kRebuildSmaller, or the enclosing one was too
// big to build), and kept for its subtree: back at the parent, the parent's
// relaxation is solved again from its last basis.
//
// First the smallest size K is proved. Then the columns are decided from the
// highest index down: a column of the current witness (a K-cover agreeing with
// every decision) is taken; any other one is taken only when a K-cover that
// takes it is found (by a greedy cover leaning on the witness, the reductions
// and more greedy covers where the problem is small or there is no
// relaxation, else by a search that starts in the shared relaxation, whose
// reduced costs leave a small problem), and that cover becomes the witness. The
// decisions so far have two bounds (subgradient steps, and the relaxation that
// all checks share), whose reduced costs rule most columns out without a
// check; a column ruled out stays out of every later check and bound, since
// later decisions only narrow the covers left. The shared relaxation starts
// from the basis of the one it replaces (at first the last one at the root of
// the proof of K). The witness is moved towards high columns by exchanges,
// and the greedy covers lean towards high columns and towards the witness, so
// the witness holds more of the columns still to decide.
//
// Once those checks take long (lookaheadAfter), the next column below the
// one being searched that would need a search of its own (up to the witness's
// next column) is checked meanwhile on a second thread, by a solver of its own
// over copies of the decisions; when the decisions reach that column
// unchanged its answer is used, and while it is not there yet this solver
// checks the column too, the first answer counting.
//
// With the lookahead on, the proof of K is shared with the same second
// solver: once the proof has searched kHandOffAfter nodes, whenever that
// solver is idle it is handed the shallowest second child still waiting for
// its first sibling's subtree (with the parent's basis and this solver's
// pseudo-costs, whose gains come back when the subtree is done), and each
// solver lowers its target to the smallest cover either has found. The proof
// ends when both have searched their parts.
//
// A search only ever answers whether a cover within the target exists under
// the decisions made so far; which cover wins is settled by the decisions. So
// every reduction that keeps that answer may be used inside a search, column
// dominance in either direction included.
#pragma once

#include <atomic>
#include <cstddef>
#include <future>
#include <memory>
#include <vector>

#include "cover/bitset.h"
#include "cover/cover.h"
#include "cover/lp.h"
#include "workspace/long_task.h"

namespace qv::cover::detail {

// Slack for comparisons of bounds computed in floating point.
inline constexpr double kEps = 1e-6;

// The dives at the root of a search take the columns at these values or more;
// dives of different depth find different covers.
inline constexpr double kDiveThresholds[] = {0.7, 0.9, 0.999};
// The checks of the tie-break that dive whatever the dives found before.
inline constexpr long long kDiveTrials = 4;
// The proof of K hands subtrees to the second thread once it has searched
// kHandOffAfter nodes: before, the pseudo-costs that the subtree's search
// starts from have learned too little.
inline constexpr long long kHandOffAfter = 30;
// Subgradient steps of the tie-break's bound on the decisions so far. Each
// starts from the multipliers the previous decision's bound left, so a few
// steps suffice: with 30 the symmetric functions took 5-11 % longer in
// all, the random ones as long.
inline constexpr int kOuterSteps = 10;

// The problem as the solver holds it, fixed once built: each column's rows
// and each row's columns as lists and as bit tables. Entries outside the rows
// and repeated ones are dropped.
struct Problem {
    Problem(int rows, const std::vector<std::vector<int>>& columns);

    // Pointers into the tables (no element at all where the sets have no words).
    const Word* columnBits(int j) const {
        return columnTable.data() + static_cast<std::size_t>(j) * static_cast<std::size_t>(rowWords);
    }
    const Word* rowBits(int r) const {
        return rowTable.data() + static_cast<std::size_t>(r) * static_cast<std::size_t>(columnWords);
    }

    int rowCount = 0;
    int columnCount = 0;
    int rowWords = 0;     // words of a row set
    int columnWords = 0;  // words of a column set
    std::vector<std::vector<int>> columnRows;  // in the order the input lists them
    std::vector<std::vector<int>> rowColumns;  // ascending
    std::vector<Word> columnTable;  // column j's rows from word j * rowWords on
    std::vector<Word> rowTable;     // row r's columns from word r * columnWords on
};

// Pseudo-costs per column, [0] for leaving it out, [1] for taking it: the
// sum of the rises per unit and how many were seen, and over all columns.
struct PseudoCosts {
    explicit PseudoCosts(int columns = 0);
    // Adds what `now` learned since it was `start`.
    void addLearned(const PseudoCosts& now, const PseudoCosts& start);

    std::vector<double> sum[2];
    std::vector<int> count[2];
    double total[2] = {0.0, 0.0};
    long long trials[2] = {0, 0};
};

class CoverSolver {
public:
    CoverSolver(int rows, const std::vector<std::vector<int>>& columns, const CoverParams& params);
    ~CoverSolver();
    CoverSolver(const CoverSolver&) = delete;
    CoverSolver& operator=(const CoverSolver&) = delete;
    CoverResult run();

private:
    // A solver over the same problem, for the lookahead, polling `control`.
    CoverSolver(const CoverSolver& problem, const LongTaskControl* control);

    struct Node {
        std::vector<Word> open;  // rows not covered by the chosen columns
        std::vector<Word> rows;  // open rows that still matter (not implied by another)
        std::vector<Word> columns;  // columns still allowed
        std::vector<int> chosen;    // columns taken, in the order taken
        std::vector<double> multipliers;  // Lagrange multiplier per row
        // How the node was made, for the pseudo-costs: the column branched
        // on, which way, its distance to the new bound, and the parent's
        // relaxation value with the number of scopes it was taken in.
        struct Branch {
            int column = -1;
            bool up = false;
            double fraction = 0.0;
            double parentValue = 0.0;
            std::size_t scopes = 0;
        } branch;
    };

    // A linear relaxation over some rows and columns (local indexes).
    struct Scope {
        std::unique_ptr<CoverLp> lp;  // null when the tableau would be too big
        std::vector<int> localRow;       // global row -> local, or -1
        std::vector<int> localColumn;    // global column -> local, or -1
        std::vector<int> globalColumns;  // local column -> global
        int rows = 0;
        std::size_t size = 0;         // rows x columns
    };

    // Pops the scope it pushed, however the search of its node ends.
    class ScopeGuard {
    public:
        explicit ScopeGuard(CoverSolver& s) : s_(s) {}
        ScopeGuard(const ScopeGuard&) = delete;
        ScopeGuard& operator=(const ScopeGuard&) = delete;
        ~ScopeGuard() {
            if (pushed) s_.popScope();
        }
        bool pushed = false;

    private:
        CoverSolver& s_;
    };

    // The tie-break's decisions so far: the columns taken (from the highest
    // down), the rows they leave open, the columns that may still be in a
    // K-cover agreeing with them (a column the bounds ruled out stays out,
    // since later decisions only narrow the covers left), and the witness, a
    // K-cover agreeing with them all. The two bounds of the decisions and
    // their reduced costs hold until the next decision.
    struct Decisions {
        std::vector<int> taken;
        std::vector<Word> open;
        std::vector<Word> allowed;
        std::vector<char> witness;        // by column
        std::vector<double> multipliers;  // the subgradient steps' start, by row
        bool bounded = false;
        double outerBound = 0.0;          // from subgradient steps
        std::vector<double> outerRc;
        double lpBound = -1.0;            // from the shared relaxation; < 0 when not solved
        std::vector<double> lpRc;
    };
    // What a check of the tie-break decided for its column.
    enum class Verdict { Take, Skip, Stop };

    const Word* columnBits(int j) const { return problem_.columnBits(j); }
    const Word* rowBits(int r) const { return problem_.rowBits(r); }
    std::vector<Word> allRows() const;
    // rows × columns of a problem: what its relaxation's size is measured in
    std::size_t problemSize(const Word* rows, const Word* cols) const {
        return static_cast<std::size_t>(popcount(rows, problem_.rowWords)) *
               static_cast<std::size_t>(popcount(cols, problem_.columnWords));
    }
    std::vector<Word> columnsBelow(int end) const;

    // reduce.cpp
    void take(Node& node, int j) const;
    bool reduce(Node& node, bool dominance = true);
    // bounds.cpp
    void pushScope(const Word* rows, const Word* cols);
    void popScope();
    void warmStart(const Scope& from, const std::vector<unsigned char>& basis);
    void narrowScope(const Word* rows, const Word* cols);
    void setLpBounds(const Node& node);
    int lpPivots() const;
    double bound(Node& node, int slack, bool root, std::vector<double>& reducedCosts);
    double lagrange(Node& node, const Word* rowSet, int slack, int maxIter, std::vector<double>& reducedCosts);
    // heuristics.cpp
    std::vector<int> greedy(const Node& node, const std::vector<double>& cost) const;
    void improve(const Node& node, std::vector<int>& cover) const;
    std::vector<int> heuristic(const Node& node, const std::vector<double>& reducedCosts) const;
    std::vector<int> dive(const Node& node, double threshold);
    void raise(std::vector<int>& cover, int end) const;
    // search.cpp
    enum class Quick { Cover, NoCover, Unknown };
    Quick quickCheck(Node& node, const std::vector<double>& reducedCosts, const std::vector<char>& witness,
                     bool whole);
    double lpValue() const;
    void learn(int j, bool up, double fraction, double rise);
    int chooseBranch(const Node& node, bool& takeFirst) const;
    bool search(Node& node, bool root);
    bool accept(std::vector<int> cover);
    // solver.cpp
    bool pollStop();
    void report(double fraction) const;
    // proof.cpp
    std::vector<double> proveMinimum();
    void offerWork();
    bool joinSubtree(bool wait);
    // tie_break.cpp
    std::vector<int> decideColumns(int k, std::vector<double> multipliers);
    bool adds(const Decisions& d, int j) const;
    std::vector<Word> allowedBelow(const Decisions& d, int end) const;
    bool boundDecisions(Decisions& d, int i, int slack);
    Verdict decideOffWitness(Decisions& d, int i, int k);
    Verdict checkHere(Node& node, const Decisions& d, int i, int k);
    bool checkColumn(Node& node, int k, const std::vector<double>& reducedCosts, const std::vector<char>& witness);
    // lookahead.cpp
    CoverSolver& aheadSolver();
    void startAhead(int i, int k, const Decisions& d);
    Verdict useAhead(Node& node, const Decisions& d, int k);
    void cancelAhead();

    const Problem problem_;
    // The caller's parameters; the lookahead's solver has its own control
    // and no lookahead of its own.
    CoverParams params_;

    // The search under way: a cover is wanted with at most `target` columns.
    struct SearchState {
        int target = 0;
        bool firstOnly = false;  // stop at the first cover found
        std::vector<int> best;   // the last cover found, ascending
        bool found = false;
        bool stopped = false;
        bool overBudget = false;  // stopped by params_.workBudget, for good
        long long nodes = 0;
        long long polls = 0;
        long long pivotsBefore = CoverLp::pivotWorkOnThisThread();  // the thread's pivot work when the search began
        long long work = 0;       // polls and weighted pivots so far: the steps of the work budget
        int proved = 0;  // a lower bound on every cover, from the roots of the proof of K
    } search_;

    // The relaxations, innermost last, and the last solve's values.
    struct Relaxations {
        std::vector<Scope> scopes;
        // The outermost relaxation once its search has ended, and the basis of
        // the last solve at that search's root: the tie-break's first
        // relaxation starts from it.
        Scope retired;
        std::vector<unsigned char> rootBasis;
        std::vector<char> lower, upper;  // column bounds of the next solve
        std::vector<double> duals;
        std::vector<double> values;  // by local column of the innermost scope
        bool haveValues = false;
        std::vector<double> diveValues;  // scratch of dive()
    } lp_;

    PseudoCosts pseudo_;

    // How the tie-break's checks went, for the choices of later ones.
    struct CheckRecord {
        long long divesTried = 0, divesFound = 0;  // checks that dived, and that found a cover so
        double recentTime = 0.0;  // seconds, the recent checks of this solver, the last weighing most
        long long answeredAhead = 0;  // checks whose answer came from the lookahead
        const std::atomic<bool>* race = nullptr;  // set while a check races the lookahead: it stops the search
    } checks_;

    // The lookahead of the tie-break: while this solver searches the check of
    // one column, a second solver on another thread runs the check of the next
    // column that would need a search should this one find no cover. Its
    // answer is used only under the decisions it was given. The same solver
    // searches subtrees of the proof of K.
    struct Lookahead {
        std::atomic<bool> abort{false};
        LongTaskControl control;  // `abort` and the deadline of the whole search
        std::unique_ptr<CoverSolver> solver;
        std::future<bool> answer;       // whether the check found a cover
        std::atomic<bool> done{false};  // the answer is there
        int column = -1;                // the column of the check under way, -1 when none
        std::size_t decisions = 0;      // the columns taken when it started
        // While the proof of K is shared: the subtree searched there, the size
        // of the smallest cover either solver has found, and the pseudo-costs
        // the subtree's search started from (what it learned on top of them is
        // added to this solver's).
        std::future<void> subtree;
        std::atomic<bool> subtreeBusy{false};
        std::atomic<int> bestSize{0};
        PseudoCosts given;
    };
    std::unique_ptr<Lookahead> ahead_;  // null without the lookahead

    // The proof of K shared with the lookahead's solver: while it is idle, it
    // takes the shallowest subtree waiting; both lower their targets to the
    // smallest cover either has found.
    struct SharedProof {
        bool on = false;
        std::atomic<int>* best = nullptr;  // the size of that cover, while the proof is shared
        long long handOffs = 0;
        // The second children waiting while their first ones are searched,
        // shallowest first; `handed` when the second solver took one.
        struct Pending {
            Node* node;
            const std::vector<unsigned char>* basis;  // the parent's
            bool outermost;  // the parent was solved in the outermost relaxation
            bool handed;
        };
        std::vector<Pending> pending;
    } proof_;

    // Scratch of lagrange().
    struct LagrangeScratch {
        std::vector<std::size_t> activeRows, activeColumns;
        std::vector<std::size_t> columnStart;  // active column -> first of its entries in entryRows
        std::vector<std::size_t> entryRows;    // the rows of each active column, one after another
        std::vector<double> subgradient, bestMultipliers, reducedCostNow;
    } scratch_;
};

// The parts of the problem that no column joins, each searched by a solver of
// its own (parts.cpp).
CoverResult coverParts(int rows, const std::vector<std::vector<int>>& columns, const CoverParams& params);

}  // namespace qv::cover::detail
