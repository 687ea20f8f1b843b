// The one term type of the analyses: a cube, the conjunction of literals over
// up to 64 inputs, as two bit masks. It is a prime of the gluing, a term of a
// minimal form (or, negated, a clause of the CNF) and a block of a Karnaugh
// map.
//
// Bit b stands for the input that owns bit b of a row number: with n inputs,
// input j (0-based, alphabet order) owns bit n-1-j. `present` marks the
// inputs that occur; `polarity` is 1 where the literal is the input itself.
// The polarity bit of an absent input is kept as it was made (the gluing
// leaves some set): two cubes are equal only when both masks are, and
// whatever reads a cube's rows (covers, the texts, the map) ignores it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qv {

// The widest cube: one bit per input.
inline constexpr int kMaxCubeInputs = 64;

struct Cube {
    std::uint64_t present = 0;
    std::uint64_t polarity = 0;

    bool operator==(const Cube&) const = default;
    // Whether the row with this number satisfies the conjunction.
    bool covers(std::uint64_t row) const { return ((row ^ polarity) & present) == 0; }
};

// The cube as a term over the inputs `names` (alphabet order, the first name
// owning the highest bit): its literals joined by "&", "!" before a negated
// input; "1" for a cube without literals.
std::string termText(const Cube& cube, const std::vector<std::string>& names);

// The clause of the cube's negation: each present input negated, joined by
// "|" in parentheses; "0" for a cube without literals.
std::string clauseText(const Cube& cube, const std::vector<std::string>& names);

}  // namespace qv
