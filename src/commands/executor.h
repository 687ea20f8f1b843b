// Runs one command line: comment, echo, syntax check, log, dispatch, error report.
#pragma once

#include <string>

#include "workspace/session.h"

namespace qv {

// Runs the line. On return errorCode is 0; an IoError from the output passes through.
void executeCommand(Session& session, const std::string& line);
// What a command line does. A definition is numbered as the kind of value it
// stores, so each value equals its Kind.
enum CommandKind : int {
    CommandShow = KindNone,  // a display or an analysis
    CommandDefineFunction = KindFunction,
    CommandDefineVector = KindVector,
    CommandDefineExpression = KindExpression,
};

CommandKind classifyCommand(const Session& session, const std::string& line);
void showCommand(Session& session, std::string line);
void removeBlanks(std::string& text);

}  // namespace qv
