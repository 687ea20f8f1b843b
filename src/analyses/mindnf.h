// A minimal disjunctive normal form: the fewest prime implicants that cover the
// function, ties broken towards the largest selection number.
#pragma once

#include <string>

#include "workspace/session.h"

namespace qv {

// The minimal form as formula text. With more than 12 prime implicants and long
// tasks not allowed, or when the search is cancelled or runs out of time, sets
// error 6 on the session and returns the empty string.
std::string mindnfText(const Tfuncvector& vector, Session& session);

}  // namespace qv
