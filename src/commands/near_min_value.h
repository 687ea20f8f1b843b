// The value of a near-minimal form's call and the line that says how near it
// is: "nearmindnf v: 26 terms, at least 24", or "... 24 terms, minimal" when
// the bound meets the size ("clauses" for the conjunctive form). The line is
// a note of the command, written after its own output. The search is never
// refused as long: it ends with the best form found by its time budget, the
// caller's deadline or Cancel.
#pragma once

#include <string>
#include <string_view>

#include "analyses/near_min.h"
#include "workspace/session.h"

namespace qv {

// The line for `result` of the call `word` on the operand text `operand`.
std::string nearMinLine(std::string_view word, std::string_view operand, const NearMinResult& result);

// The form's text with its line noted, or "" with the error set (5 for a
// vector too large, 6 when stopped before any form was found).
std::string nearMinValue(Session& session, const Tfuncvector& vector, std::string_view word,
                         std::string_view operand, MinFormKind kind);

}  // namespace qv
