// Functional completeness of a system of functions by Post's criterion.
//
// A system is complete exactly when, for each of the five closed classes
// T0, T1, L, S, M, some function of the system lies outside it. The analysis
// reads only the class flags of each operand, so its answer is a function of
// those flags alone and never depends on how many inputs the operands have.
#pragma once

#include <cstdint>
#include <vector>

#include "analyses/post.h"

namespace qv {

// The five classes in the order every list of them is given.
enum class PostClass : std::uint8_t { T0 = 0, T1 = 1, L = 2, S = 3, M = 4 };
inline constexpr int kPostClassCount = 5;

// The classes whose flag is set, in the order T0, T1, L, S, M.
std::vector<PostClass> classesOf(const PostFlags& flags);

struct SystemCompleteness {
    bool complete = false;
    // When complete: the operand positions (0-based, ascending) of a smallest
    // complete subsystem; among those of that size, the lexicographically first
    // list of positions. Empty when not complete.
    std::vector<int> basis;
    // A class flag is set when every operand lies in that class. All clear
    // exactly when the system is complete.
    PostFlags holdsAll;
    // Not complete, and none of L, S, M holds every operand: only T0 and/or T1
    // do, so the system together with the constants is complete.
    bool weak = false;
};

// The verdict on the system whose operands have the given class flags, in
// operand order. Works for any number of operands (the empty system holds all
// classes and is not complete); the time is linear in the number of operands.
SystemCompleteness systemCompleteness(const std::vector<PostFlags>& operands);

}  // namespace qv
