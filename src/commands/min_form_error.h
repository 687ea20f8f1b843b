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

// The form's text, or the empty string with the error set on the session.
inline std::string minFormText(const MinFormResult& result, Session& session) {
    const std::uint8_t error = minFormError(result.status);
    if (error != ErrNone) {
        session.setError(error);
        return std::string();
    }
    return result.text();
}

}  // namespace qv
