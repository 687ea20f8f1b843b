// The Zhegalkin polynomial (algebraic normal form) of a truth vector.
#pragma once

#include <string>

#include "workspace/types.h"

namespace qv {

// The polynomial of a fully defined vector: the command refuses a vector with
// a don't-care row before asking, since such a vector has no one polynomial
// (here a don't-care row would read as 0).
std::string polyText(const Tfuncvector& vector);

}  // namespace qv
