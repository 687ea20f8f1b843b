// CoverLp on CLP's sparse simplex. The model is built once; a large one's
// first solve from the slack basis runs the primal simplex, every other one
// sets the column bounds and runs the dual simplex from the basis the last
// solve left, so a node of the branch and bound costs a few pivots, and none
// where the new bounds leave the last optimum optimal. An event handler polls
// the control every few iterations, so a stop ends a long solve soon.
#include "cover/lp.h"

#ifdef QUORVEL_HAVE_CLP

#include <ClpEventHandler.hpp>
#include <ClpSimplex.hpp>
#include <CoinHelperFunctions.hpp>
#include <CoinMessageHandler.hpp>

#include <algorithm>
#include <cstddef>
#include <limits>

namespace qv::cover {

namespace {

// The size (rows times columns) from which a relaxation's first solve runs
// the primal simplex: below it the first solve takes milliseconds either way,
// and the searches after the dual simplex's were a little quicker (random
// functions of density 0.2-0.5 took 6-30 % longer, a few milliseconds, when
// every relaxation started with the primal).
constexpr std::size_t kPrimalFirstSize = std::size_t{1} << 18;

// Stops the simplex when the control asks to, checked every 4th iteration.
class StopHandler : public ClpEventHandler {
public:
    explicit StopHandler(const LongTaskControl* const* control) : control_(control) {}
    int event(Event whichEvent) override {
        if (whichEvent != endOfIteration || !*control_) return -1;
        if ((++iterations_ & 3) != 0) return -1;
        return (*control_)->stopRequested() ? 0 : -1;
    }
    ClpEventHandler* clone() const override { return new StopHandler(*this); }

private:
    const LongTaskControl* const* control_;
    unsigned iterations_ = 0;
};

thread_local long long threadPivots = 0;  // pivotWorkOnThisThread()

}  // namespace

struct CoverLp::Engine {
    CoinMessageHandler quiet;  // outlives the model that writes to it
    ClpSimplex model;
    const LongTaskControl* control = nullptr;  // of the solve under way
    int columns = 0;
    bool keepsFactorization = false;  // the last solve kept its factorisation for the next
    bool primalFirst = false;  // the next solve is the first from the slack basis of a large relaxation
    bool optimal = false;      // the model's solution is an optimum under the bounds in its arrays
};

CoverLp::CoverLp(int rows, const std::vector<std::vector<int>>& columns)
    : pivotWeight_(1 + (rows + static_cast<int>(columns.size())) / kPivotWeightUnit), engine_(std::make_unique<Engine>()) {
    Engine& e = *engine_;
    e.columns = static_cast<int>(columns.size());
    std::vector<CoinBigIndex> start(1, 0);
    std::vector<int> index;
    std::vector<double> element;
    for (const auto& column : columns) {
        for (int r : column) {
            index.push_back(r);
            element.push_back(1.0);
        }
        start.push_back(static_cast<CoinBigIndex>(index.size()));
    }
    const std::vector<double> colLower(columns.size(), 0.0), colUpper(columns.size(), 1.0), cost(columns.size(), 1.0);
    const std::vector<double> rowLower(static_cast<std::size_t>(rows), 1.0);
    const std::vector<double> rowUpper(static_cast<std::size_t>(rows), COIN_DBL_MAX);
    e.quiet.setLogLevel(0);
    e.model.passInMessageHandler(&e.quiet);
    e.model.setLogLevel(0);
    e.model.scaling(0);  // every coefficient is 1
    e.model.loadProblem(e.columns, rows, start.data(), index.data(), element.data(), colLower.data(), colUpper.data(),
                        cost.data(), rowLower.data(), rowUpper.data());
    StopHandler handler(&e.control);
    e.model.passInEventHandler(&handler);
    e.model.allSlackBasis(true);
    e.primalFirst = static_cast<std::size_t>(rows) * columns.size() >= kPrimalFirstSize;
    // Cover relaxations are highly degenerate (many optimal bases, rows met
    // with slack 0 by several columns): perturbing from the start, rather than
    // only once the simplex stalls, lands on vertices that the greedy covers
    // and the branching use better (the symmetric functions' search: 934 ->
    // 163 nodes for the hardest).
    e.model.setPerturbation(50);
}

CoverLp::~CoverLp() = default;

// The column copy and the row copy of the matrix, a factorisation about as
// large, and the work vectors.
std::size_t CoverLp::storageSize(int rows, int columns, std::size_t nonzeros) {
    return 3 * nonzeros + 8 * (static_cast<std::size_t>(rows) + static_cast<std::size_t>(columns));
}

void CoverLp::reset() {
    Engine& e = *engine_;
    if (e.keepsFactorization) e.model.finish(0);
    e.keepsFactorization = false;
    e.model.allSlackBasis(true);
}

CoverLp::Status CoverLp::solve(const std::vector<char>& lo, const std::vector<char>& hi, int maxPivots,
                               const LongTaskControl* control) {
    Engine& e = *engine_;
    double* lower = e.model.columnLower();
    double* upper = e.model.columnUpper();
    // Whether the last optimum stays one: every column whose bounds change
    // keeps its value within them, and one at a bound of a range that is not
    // fixed keeps a reduced cost that does not pull it off that bound. Then the
    // solver is not called: a solve without a pivot still pays its start-up,
    // and a third of the solves on the hardest functions are such (156 of the
    // first 400 on a symmetric function of 4,220 primes, 221 of 800 on a
    // random one of density 0.6).
    constexpr double kTolerance = 1e-7;
    bool stays = e.keepsFactorization && e.optimal;
    const double* value = e.model.primalColumnSolution();
    const double* reduced = e.model.dualColumnSolution();
    for (int j = 0; j < e.columns; ++j) {
        const double l = lo[static_cast<std::size_t>(j)] ? 1.0 : 0.0;
        const double u = hi[static_cast<std::size_t>(j)] ? 1.0 : 0.0;
        if (l == lower[j] && u == upper[j]) continue;
        lower[j] = l;
        upper[j] = u;
        if (!stays) continue;
        const double x = value[j];
        if (x < l - kTolerance || x > u + kTolerance) {
            stays = false;
        } else if (l < u && e.model.getColumnStatus(j) != ClpSimplex::basic) {
            if (x <= l + kTolerance) {
                stays = reduced[j] >= -kTolerance;
            } else {
                stays = x >= u - kTolerance && reduced[j] <= kTolerance;
            }
        }
    }
    if (stays) return Status::Optimal;
    e.control = control;
    e.model.setMaximumIterations(maxPivots);
    // Bounds alone change between solves, so the basis' factorisation and the
    // work arrays carry over (the row copy of the matrix among them, which a
    // fresh start builds again: about 5 % of the symmetric functions' time); the
    // bounds, written straight into the model above, are marked as changed so
    // that the solve takes them in again.
    if (e.keepsFactorization) {
        e.model.setWhatsChanged(e.model.whatsChanged() & ~(COLUMN_LOWER_SAME | COLUMN_UPPER_SAME));
        e.model.dual(0, 1 | 2 | 4);
    } else if (e.primalFirst) {
        // From the slack basis the primal simplex is the quicker: these
        // relaxations are highly degenerate, and the dual simplex can take
        // several times its pivots (a symmetric function's 4,220 columns over
        // 812 rows: 3,600 dual pivots and 0.4 s against 460 primal ones and
        // 4 ms). The searches that go on from its optimal vertex took no
        // longer in all on the benchmark's families.
        e.model.primal(0, 1);
    } else {
        e.model.dual(0, 1);
    }
    e.primalFirst = false;
    e.keepsFactorization = true;
    e.control = nullptr;
    pivots_ += e.model.numberIterations();
    threadPivots += static_cast<long long>(e.model.numberIterations()) * pivotWeight_;
    e.optimal = e.model.isProvenOptimal();
    if (e.optimal) return Status::Optimal;
    if (e.model.isProvenPrimalInfeasible()) return Status::Infeasible;
    return Status::Limit;
}

void CoverLp::saveBasis(std::vector<unsigned char>& basis) const {
    const ClpSimplex& m = engine_->model;
    const unsigned char* status = const_cast<ClpSimplex&>(m).statusArray();
    basis.assign(status, status + m.getNumCols() + m.getNumRows());
}

void CoverLp::restoreBasis(const std::vector<unsigned char>& basis) {
    Engine& e = *engine_;
    if (e.keepsFactorization) e.model.finish(0);
    e.keepsFactorization = false;
    std::copy(basis.begin(), basis.end(), e.model.statusArray());
}

void CoverLp::startFrom(const std::vector<unsigned char>& basis, int otherColumns, const std::vector<int>& columnFrom,
                        const std::vector<int>& rowFrom) {
    Engine& e = *engine_;
    if (basis.empty()) return;
    e.primalFirst = false;
    if (e.keepsFactorization) e.model.finish(0);
    e.keepsFactorization = false;
    unsigned char* status = e.model.statusArray();
    const int rows = e.model.getNumRows();
    for (int j = 0; j < e.columns; ++j) {
        const int from = columnFrom[static_cast<std::size_t>(j)];
        status[j] = from >= 0 ? basis[static_cast<std::size_t>(from)] : static_cast<unsigned char>(ClpSimplex::atLowerBound);
    }
    for (int i = 0; i < rows; ++i) {
        const int from = rowFrom[static_cast<std::size_t>(i)];
        status[e.columns + i] = from >= 0 ? basis[static_cast<std::size_t>(otherColumns + from)]
                                          : static_cast<unsigned char>(ClpSimplex::basic);
    }
}

void CoverLp::duals(std::vector<double>& y) const {
    const ClpSimplex& m = engine_->model;
    const double* dual = m.getRowPrice();
    y.assign(static_cast<std::size_t>(m.getNumRows()), 0.0);
    for (int i = 0; i < m.getNumRows(); ++i) y[static_cast<std::size_t>(i)] = std::max(0.0, dual[i]);
}

void CoverLp::primal(std::vector<double>& x) const {
    const ClpSimplex& m = engine_->model;
    const double* value = m.getColSolution();
    x.assign(value, value + m.getNumCols());
}

long long CoverLp::pivotWorkOnThisThread() { return threadPivots; }

}  // namespace qv::cover

#endif  // QUORVEL_HAVE_CLP
