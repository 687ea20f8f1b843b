// The Zhegalkin polynomial (algebraic normal form) of a truth vector.
#pragma once

#include <string>

#include "workspace/types.h"

namespace qv {

std::string polyText(const Tfuncvector& vector);

}  // namespace qv
