// The Karnaugh map of a truth vector for a split of its inputs into rows and columns.
#pragma once

#include <string>
#include <vector>

#include "workspace/types.h"

namespace qv {

// The reflected Gray codes of m bits, each as m digits, most significant first.
std::vector<std::string> grayCodes(int m);

// True when the two groups together name every input of the vector exactly
// once (and no other name); the grid is filled only then, each cell with the
// digit of its row's state ('0', '1', '-' for a don't-care row).
bool karnaughGrid(const Tfuncvector& vector, const Talphabet& rows, const Talphabet& columns,
                  KarnaughGrid& out);

}  // namespace qv
