// Membership in Post's five closed classes.
#pragma once

#include <string>

#include "workspace/types.h"

namespace qv {

struct PostFlags {
    bool t0 = false, t1 = false, l = false, s = false, m = false;
    bool operator==(const PostFlags&) const = default;
};

PostFlags postClasses(const Tfuncvector& vector);

// The verdict line "Принадлежность <operand>: ..." with its Russian words in
// Windows-1251 bytes, as it goes onto the page.
std::string postLine(const std::string& operand, const PostFlags& flags);

}  // namespace qv
