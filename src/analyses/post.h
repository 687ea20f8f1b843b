// Membership in Post's five closed classes.
#pragma once

#include "workspace/types.h"

namespace qv {

// The classes the function of `vector` belongs to; the verdict's words are the
// outputs' (output/post_text.h). The vector must be fully defined: the command
// refuses one with a don't-care row (here such a row would read as 0).
PostFlags postClasses(const Tfuncvector& vector);

}  // namespace qv
