// The parts of post( beyond the one-operand verdict: the evaluation every
// operand goes through, the witness lines of the classes a function misses,
// and the verdict on a system of several operands.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "workspace/session.h"

namespace qv {

// Evaluates one operand of post(. Anything but a fully defined vector (every
// value 0 or 1) is error 3 "post", except that an error the vector operand
// itself recorded stands. On success `out` holds the vector.
bool evaluatePostOperand(Session& session, const std::string& text, Tfuncvector& out);

// The operand texts of post(V1,V2,...), cut at its top-level commas; one text
// when there is none.
std::vector<std::string> splitPostOperands(std::string_view text);

// One line per class the function of `vector` is not in, in the order T0, T1,
// L, S, M, each naming its witness with `operand` written in place of f and
// the arguments in alphabet order: "не T0: f(0,0)=1", "не T1: f(1,1)=0",
// "не L: a&b", "не S: f(0,1)=f(1,0)=1", "не M: f(0,1)=1 > f(1,1)=0"
// (Windows-1251). None for a vector that is not fully defined.
std::vector<std::string> postWitnessLines(const std::string& operand, const Tfuncvector& vector);

// post(V1,V2,...) with two or more operands: every operand is evaluated first,
// and the first that fails stops the command with nothing written. Then the
// table of classes (a row of + and - per operand), the verdict line, and with
// the steps option the witness lines of each operand in operand order.
void showPostSystem(Session& session, const std::vector<std::string>& operands);

}  // namespace qv
