// Perfect disjunctive and conjunctive normal forms of a truth vector.
#pragma once

#include <string>

#include "workspace/types.h"

namespace qv {

std::string sdnfText(const Tfuncvector& vector);
std::string scnfText(const Tfuncvector& vector);

}  // namespace qv
