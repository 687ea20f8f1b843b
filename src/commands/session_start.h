// The start of a session's work, the same for the window, the runner, the fuzz
// target and the tests: where its files go, where its results go, a fresh page
// and no pictures or error yet.
#pragma once

#include <string>

#include "output/output.h"
#include "workspace/session.h"

namespace qv {

// Makes `workDir` the session's work folder (a '/' is added to a folder name
// without one; an empty one is the current folder),
// attaches `out`, numbers pictures from 1 again, clears the error and then
// resets the page. The session is set up before the page is written, so a page
// that cannot be written (IoError) leaves a session ready for the next try.
void startSession(Session& session, const std::string& workDir, Output& out);

}  // namespace qv
