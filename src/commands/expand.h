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

}  // namespace qv
