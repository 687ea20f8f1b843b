// Membership in Post's five closed classes.
#pragma once

#include "workspace/types.h"

namespace qv {

// The classes the function of `vector` belongs to; the verdict's words are the
// outputs' (output/post_text.h).
PostFlags postClasses(const Tfuncvector& vector);

}  // namespace qv
