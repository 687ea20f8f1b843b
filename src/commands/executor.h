// Runs one command line: comment, echo, syntax check, log, dispatch, error report.
#pragma once

#include <string>

#include "workspace/session.h"

namespace qv {

// Runs the line. On return errorCode is 0; an IoError from the output passes through.
void executeCommand(Session& session, const std::string& line);
// 0 display or analysis, 1 function, 2 vector, 3 expression definition.
int classifyCommand(const Session& session, const std::string& line);
void showCommand(Session& session, std::string line);
void removeBlanks(std::string& text);

}  // namespace qv
