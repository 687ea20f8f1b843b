// The one start-up of a session (see session_start.h).
#include "commands/session_start.h"

namespace qv {

void startSession(Session& session, const std::string& workDir, Output& out) {
    session.workDir = workDir;
    if (!session.workDir.empty() && session.workDir.back() != '/') session.workDir += '/';
    session.out = &out;
    session.pictCount = 0;
    session.errorCode = ErrNone;
    session.errorParam.clear();
    out.resetPage();
}

}  // namespace qv
