// The operand evaluator: turns operand text into a vector or formula text,
// and the steps every command takes to get a function from operand text.
// A step that fails sets the session's error and returns false.
#pragma once

#include <string>
#include <string_view>

#include "engine/engine.h"
#include "engine/lexicon.h"
#include "workspace/session.h"

namespace qv {

void evaluateOperand(Session& session, std::string text, Ttempvar& result);
int operandKind(const Session& session, std::string_view text);
// The text between the "(" just before 0-based position `start` and its matching ")".
std::string callArgument(std::string_view text, std::size_t start);

// Error 3 quoting the keyword's word, with its cause.
void setWrongType(Session& session, Keyword keyword, std::string cause);

// The error of a failed build (buildError) with its cause: the name outside
// the alphabet, or the nesting limit.
void setBuildError(Session& session, BuildStatus status, std::string_view formula, const Talphabet& alphabet);

// What a stored name holds, for causes: "a function", "a vector", "an expression".
std::string kindWords(int kind);

// Evaluates an operand whose value must be formula text: a vector value is
// error 3 quoting the vector keyword. On success `formula` holds the text.
bool evaluateFormula(Session& session, const std::string& text, std::string& formula);

// Builds the function of formula text over `alphabet`: error 4 when the text
// names something that is no entry of the alphabet, else the build's error.
bool buildOverAlphabet(Session& session, std::string_view formula, const Talphabet& alphabet, Tfunction& out);

}  // namespace qv
