// The statements that act on the workspace or the page rather than compute:
// forget(name,...); removes stored names, clearpage(); starts a new page and
// keeps every stored name. Both enter the command log as any statement does,
// so replaying a work file that holds them gives the same workspace, page and
// log. Invariant: a statement that fails changes nothing.
#pragma once

#include <string>

#include "workspace/session.h"

namespace qv {

// Runs the blank-free `line` when it is one of these statements and returns
// true; false (nothing done) for any other line. A stored name spelled as the
// statement's word keeps its display: these statements never shadow a name a
// work file defined. Errors: 1 for a malformed statement, 2 for a name that
// is not stored (then nothing is forgotten).
bool runHousekeeping(Session& session, const std::string& line);

}  // namespace qv
