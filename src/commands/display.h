// Displays of stored values and the two analyses commands. Each prepares what
// the page shows (evaluating formula text where the display needs it) and hands
// it to the session's output.
#pragma once

#include <string>

#include "workspace/session.h"

namespace qv {

void showFunction(Session& session, const std::string& name, const Talphabet& shownAs,
                  const Tfunction& function);
void showVector(Session& session, const std::string& name, const Tfuncvector& vector);
void showExpression(Session& session, const std::string& name, const std::string& text);
// After a function definition: the head, then the picture of the stored formula.
void showDefinedFunction(Session& session, const std::string& head, const Tfunction& function);

void showKarnaugh(Session& session, const std::string& line);
void showPostClasses(Session& session, const std::string& line);

}  // namespace qv
