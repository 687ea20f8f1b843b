// The operand evaluator: turns operand text into a vector or formula text.
#pragma once

#include <string>
#include <string_view>

#include "workspace/session.h"

namespace qv {

void evaluateOperand(Session& session, std::string text, Ttempvar& result);
int operandKind(const Session& session, std::string_view text);
// The text between the "(" just before 0-based position `start` and its matching ")".
std::string callArgument(std::string_view text, std::size_t start);

}  // namespace qv
