// How a command reports the outcome of a minimal-form search: the refusals of
// size and the internal failure are error 5, a search refused as long or
// stopped by its control is error 6. Every status but Ok sets an error.
#pragma once

#include <cstdint>
#include <string>

#include "analyses/min_forms.h"
#include "workspace/session.h"

namespace qv {

inline std::uint8_t minFormError(MinFormStatus status) {
    switch (status) {
        case MinFormStatus::Ok: return ErrNone;
        case MinFormStatus::LongTaskRefused:
        case MinFormStatus::Stopped: return ErrLongTask;
        case MinFormStatus::TooLarge:
        case MinFormStatus::NoCover: return ErrUnallowed;
    }
    return ErrUnallowed;
}

// The parameters a session gives a minimal-form search.
inline MinFormParams minFormParams(const Session& session) {
    return MinFormParams{session.options.allowLongTasks, session.longTasks};
}

// What a search stopped in its cover had found and proved, and the
// near-minimal form that gives the best found in bounded time: "; the best
// found has 5 terms, and at least 4 are needed. Use nearmindnf( ...".
inline std::string foundSoFar(const MinFormResult& result) {
    const bool dnf = result.kind == MinFormKind::Disjunctive;
    const std::string unit = dnf ? " terms" : " clauses";
    std::string said;
    if (result.stoppedBest > 0) said += "; the best found has " + std::to_string(result.stoppedBest) + unit;
    if (result.stoppedBound > 0) {
        said += (result.stoppedBest > 0 ? ", and at least " : "; at least ") + std::to_string(result.stoppedBound) +
                unit + " are needed";
    }
    return said + ". Use " + (dnf ? "nearmindnf(" : "nearmincnf(") +
           " for a form found in bounded time with its proven bound.";
}

// The cause of a search stopped by its control (Cancel or the time limit).
inline std::string stoppedCause(const MinFormResult& result) {
    return "The search was stopped before it proved a minimal form" + foundSoFar(result);
}

// The cause of a search that passed the short-task budget: how to let it run,
// and what it had found and proved by then.
inline std::string overBudgetCause(const MinFormResult& result) {
    return "this minimal form takes more work than a short task may: turn on Options > allow long tasks "
           "(--allow-long-tasks for the runner) to let it run" +
           foundSoFar(result);
}

// What stopped a minimal form, as the cause of its error.
inline std::string minFormCause(const MinFormResult& result) {
    switch (result.status) {
        case MinFormStatus::Ok: return std::string();
        case MinFormStatus::LongTaskRefused: return overBudgetCause(result);
        case MinFormStatus::Stopped: return stoppedCause(result);
        case MinFormStatus::TooLarge:
            return "a minimal form is computed for at most " + std::to_string(kMaxMinFormInputs) +
                   " inputs, and its search for charts of limited size: this function passes those limits";
        case MinFormStatus::NoCover: return "internal fault: some true row lies in no prime implicant";
    }
    return std::string();
}

// The form's text, or the empty string with the error and its cause set on
// the session.
inline std::string minFormText(const MinFormResult& result, Session& session) {
    const std::uint8_t error = minFormError(result.status);
    if (error != ErrNone) {
        session.setError(error, minFormCause(result));
        return std::string();
    }
    return result.text();
}

}  // namespace qv
