// The Zhegalkin polynomial (algebraic normal form) of a truth vector.
#pragma once

#include <optional>
#include <string>

#include "analyses/witnesses.h"
#include "workspace/types.h"

namespace qv {

struct PolyResult {
    std::string text;
    // The triangle or the coefficients the text was written from: only when
    // asked for, and for a fully defined vector.
    std::optional<ZhegalkinSteps> steps;
};

// The polynomial of a fully defined vector: the command refuses a vector with
// a don't-care row before asking, since such a vector has no one polynomial
// (here a don't-care row would read as 0). With `recordSteps` the text is
// written from the coefficients of the steps, which are computed once.
PolyResult zhegalkinPolynomial(const Tfuncvector& vector, bool recordSteps);

// The polynomial's text alone.
std::string polyText(const Tfuncvector& vector);

}  // namespace qv
