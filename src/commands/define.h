// The definition commands: store a function, a vector or an expression by name.
#pragma once

#include <string>

#include "workspace/session.h"

namespace qv {

void defineFunction(Session& session, const std::string& line);
void defineVector(Session& session, const std::string& line);
void defineExpression(Session& session, const std::string& line);

}  // namespace qv
