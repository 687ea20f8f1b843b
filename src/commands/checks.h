// Syntax of a command line and the checks of names against the workspace.
#pragma once

#include <string_view>

#include "workspace/session.h"

namespace qv {

bool checkSyntax(std::string_view line);
bool namesInAlphabet(std::string_view text, const Talphabet& alphabet);
bool checkIdentifiers(const Session& session, std::string_view text, const Talphabet& alphabet);
bool checkAlphabet(const Session& session, const Talphabet& alphabet);

}  // namespace qv
