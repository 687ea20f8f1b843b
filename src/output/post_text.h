// The words of the Post-class verdict, on the output side: the analysis gives
// flags only, and every output words them with this one function.
#pragma once

#include <string>
#include <vector>

#include "workspace/types.h"

namespace qv {

// The verdict line "Принадлежность <operand>: ..." with its Russian words in
// Windows-1251 bytes, as it goes onto the page.
std::string postLine(const std::string& operand, const PostFlags& flags);

// The verdict on a system of operands (their texts as written, in order), in
// Windows-1251 bytes: "Система {f,g}: ..." The system is complete exactly when
// `holdsAll` (the classes that hold every operand) has no flag set; `basis`
// then gives the operand positions (0-based) of its basis. Otherwise the line
// names each class of `holdsAll`, in the order T0, T1, L, S, M, and adds the
// weak-completeness sentence when none of L, S, M is among them.
std::string systemVerdictLine(const std::vector<std::string>& operands, const PostFlags& holdsAll,
                              const std::vector<int>& basis);

// A witness line "не <cls>: <why>" of a class a function is not in.
std::string notInClassLine(const std::string& cls, const std::string& why);

}  // namespace qv
