// Expansion of references to stored functions and expressions inside a formula.
#pragma once

#include <string>
#include <string_view>

#include "workspace/session.h"

namespace qv {

bool hasReferences(const Session& session, std::string_view text);

// Replaces every reference, one per pass, until none is left. Sets error 4 on a
// call with a wrong number of arguments, and error 5 when the expansion does
// not end within kMaxExpansionPasses passes or its work bound, or the text
// grows past kMaxFormulaLength.
void expandReferences(Session& session, std::string& text);

// Whether `name`, stored as an expression with the text `text`, would be a
// reference that no later definition can end: `text` holds the whole name at a
// place outside the argument list of every call. Expanding the name then puts
// in a copy of `text` with that place again, and later definitions cannot take
// it out: an expression is put in whole, a function replaces only its own
// call. A place inside a call's arguments (of a function not defined yet, since
// `text` is already expanded) may still be dropped by that function's body, so
// it is not counted.
bool refersToItselfOutsideCalls(std::string_view name, std::string_view text);

}  // namespace qv
