// Minimal normal forms of a truth vector: the minimal DNF (the fewest prime
// implicants that cover every true row, ties broken towards the largest
// selection number) and the minimal CNF (the same search on the complemented
// vector, each chosen implicant written as the clause of its negation).
// Don't-care rows (kDontCare) may be covered or not: they join the gluing but
// need no cover. Both forms share one search; these functions read only their
// arguments and change nothing else.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "analyses/primes.h"
#include "workspace/long_task.h"
#include "workspace/types.h"

namespace qv {

enum class MinFormStatus {
    Ok,
    TooLarge,         // more rows or inputs than a minimal form is computed for, or a chart too large to search
    LongTaskRefused,  // long tasks not allowed, and the search passed the short-task budget
    Stopped,          // the long-task control cancelled the search or its deadline passed
    NoCover,          // some true row lies in no prime (cannot happen; reported, not hidden)
};

// Without long tasks, a minimal form is computed when its cover search ends
// within this many steps (cover::CoverParams::workBudget). Counted in the
// search's own steps, the same function gives the same answer on every run
// and machine, whatever the load. About a second of search on a 2-core
// machine: refused random functions of 9 and 10 inputs took a median of 0.61
// and 0.77 s, at most 0.95 s, while none of 6 to 8 inputs was refused
// (bench/short_task_budget.cpp; a loaded machine stretches the wall time).
inline constexpr long long kShortTaskWork = 15000;
// Without long tasks, a gluing that finds more primes than this ends at once:
// their chart alone would take longer to build than the budget lasts.
inline constexpr std::size_t kShortTaskMaxPrimes = std::size_t{1} << 16;

// The widest function minimised: 16 inputs, 65,536 rows (row sets of the cover
// search are bit sets of that size). More rows, or more inputs for the CNF
// (which reads the full table), are TooLarge.
inline constexpr int kMaxMinFormInputs = 16;
inline constexpr long long kMaxMinFormRows = 1LL << kMaxMinFormInputs;

// A gluing that has met this many implicants, or found this many primes, is
// long: from there on it polls the long-task control.
inline constexpr std::size_t kShortGluingImplicants = std::size_t{1} << 16;

inline const LongTaskControl kNoLongTaskControl{};

struct MinFormParams {
    // Without it the cover search has a budget of kShortTaskWork steps and runs
    // on one thread; with it, no budget and a second thread where there is one.
    bool allowLongTasks = false;
    // Polled to stop, and told the progress, by every search.
    const LongTaskControl& control = kNoLongTaskControl;
    bool recordSteps = false;  // fill MinFormResult::steps
    // The cover search's budget without long tasks; tests make it small to
    // reach its end on small charts.
    long long shortTaskWork = kShortTaskWork;
};

// The search's own data, for showing how a form was found. Row numbers are
// those of the searched vector (the complemented one for the CNF).
struct MinFormSteps {
    std::vector<GluingStage> stages;
    std::vector<Cube> primes;               // numbered from 0 in this order
    std::vector<std::uint64_t> chartRows;   // the true rows, ascending
    std::vector<std::vector<int>> chart;    // chart[t]: primes covering chartRows[t], ascending
    std::vector<int> essential;             // primes alone on some chart row, ascending
    std::vector<int> chosen;                // primes of the form, ascending
    int minimumTerms = 0;                   // K, the number of chosen primes
};

// Which minimal form: the conjunctive one searches the complemented vector
// and writes each chosen prime as the clause of its negation.
enum class MinFormKind { Disjunctive, Conjunctive };

struct MinFormResult {
    MinFormStatus status = MinFormStatus::Ok;
    MinFormKind kind = MinFormKind::Disjunctive;
    std::vector<std::string> inputs;  // the names the terms are over, in alphabet order
    // The chosen primes in the order of the form (the primes' order): the
    // terms of the DNF, or the cubes whose negations are the clauses of the
    // CNF. Empty unless status is Ok.
    std::vector<Cube> terms;
    std::optional<MinFormSteps> steps;  // only when params.recordSteps
    // When the cover search was Stopped or passed the short-task budget
    // (LongTaskRefused): the size of the smallest form it had
    // found (0 when none) and the fewest terms it had proved every form needs.
    int stoppedBest = 0;
    int stoppedBound = 0;

    // The form as formula text, written from the terms: for the DNF the terms
    // joined by "|", "0" without any; for the CNF the parenthesised clauses
    // joined by "&", "1" without any (a function 0 on every specified row has
    // the one clause "0"). Empty unless status is Ok.
    std::string text() const;
};

// The minimal DNF: the fewest primes that cover every true row.
MinFormResult minDnf(const Tfuncvector& vector, const MinFormParams& params);

// The minimal CNF: the minimal DNF of the complement, each term negated.
MinFormResult minCnf(const Tfuncvector& vector, const MinFormParams& params);

}  // namespace qv
