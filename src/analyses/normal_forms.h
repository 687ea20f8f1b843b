// Perfect disjunctive and conjunctive normal forms of a truth vector: one
// full conjunction per true row, one full disjunction per false row. A
// don't-care row gives neither.
#pragma once

#include <string>

#include "workspace/types.h"

namespace qv {

std::string sdnfText(const Tfuncvector& vector);
std::string scnfText(const Tfuncvector& vector);

}  // namespace qv
