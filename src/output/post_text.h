// The words of the Post-class verdict, on the output side: the analysis gives
// flags only, and every output words them with this one function.
#pragma once

#include <string>

#include "workspace/types.h"

namespace qv {

// The verdict line "Принадлежность <operand>: ..." with its Russian words in
// Windows-1251 bytes, as it goes onto the page.
std::string postLine(const std::string& operand, const PostFlags& flags);

}  // namespace qv
