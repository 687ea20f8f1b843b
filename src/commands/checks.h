// Syntax of a command line and the checks of names against the workspace.
#pragma once

#include <string>
#include <string_view>

#include "workspace/session.h"

namespace qv {

bool checkSyntax(std::string_view line);
// Why a line fails checkSyntax, with the position of its first fault (1-based,
// in the line without blanks); empty for a line that passes.
std::string syntaxFault(std::string_view line);
bool namesInAlphabet(std::string_view text, const Talphabet& alphabet);
bool checkIdentifiers(const Session& session, std::string_view text, const Talphabet& alphabet);
bool checkAlphabet(const Session& session, const Talphabet& alphabet);

// The causes of the checks' failures, as sentences: the first name of the
// text that is neither stored nor an input (checkIdentifiers), the first name
// of the text outside the alphabet (namesInAlphabet), the first input name
// checkAlphabet refuses and why.
std::string unknownNameCause(const Session& session, std::string_view text, const Talphabet& alphabet);
std::string outsideAlphabetCause(const Session& session, std::string_view text, const Talphabet& alphabet);
std::string alphabetCause(const Session& session, const Talphabet& alphabet);
// A text of the user in a cause: in double quotes, cut to its first 40
// characters with "..." after them, so that a cause stays one short line.
std::string quoted(std::string_view text);
// The inputs as written in a header: (a,b,c).
std::string inputList(const Talphabet& alphabet);

}  // namespace qv
