// Runs one command line: comment, echo, syntax check, log, dispatch, error
// report, derivation steps; and says what happened as plain data, so that the
// window and the runner never read the page to learn it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "output/file_io.h"
#include "workspace/session.h"

namespace qv {

// What became of one command line.
struct CommandOutcome {
    std::uint8_t error = ErrNone;     // the error reported (on the output, if any), 0 for none
    std::string param;                // its parameter (the keyword of error 3), else empty
    std::string cause;                // what it was about in words, when the command knew; else empty
    bool logged = false;              // the line entered the command log: the work changed
    std::vector<StepFragment> steps;  // the derivation steps shown after the result; none on an error

    bool failed() const { return error != ErrNone; }
};

// An input/output failure that abandoned a command part-way. It says whether
// the line had entered the command log before the failure, so that whoever
// catches it knows whether the work changed; it is caught as any IoError.
class CommandAbandoned : public IoError {
public:
    CommandAbandoned(const IoError& failure, bool logged) : IoError(failure), logged_(logged) {}
    bool logged() const { return logged_; }

private:
    bool logged_;
};

// Runs the line and returns its outcome. On return, and when it throws, the
// session's error is cleared and its command record empty; an input/output
// failure of the output passes through as CommandAbandoned.
CommandOutcome executeCommand(Session& session, const std::string& line);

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
