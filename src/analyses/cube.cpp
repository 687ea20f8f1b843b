// The texts of a cube. Only the first kMaxCubeInputs names can own a bit; a
// name past them is never present.
#include "analyses/cube.h"

#include <cstddef>

namespace qv {

namespace {

// The literals of the cube in alphabet order, joined by `joiner`, each
// negated where its polarity bit equals `negatedWhen`.
std::string literals(const Cube& cube, const std::vector<std::string>& names, char joiner, bool negatedWhen) {
    const std::size_t n = names.size();
    std::string text;
    for (std::size_t j = 0; j < n; ++j) {
        const std::size_t shift = n - 1 - j;
        if (shift >= static_cast<std::size_t>(kMaxCubeInputs)) continue;
        const std::uint64_t bit = std::uint64_t{1} << shift;
        if ((cube.present & bit) == 0) continue;
        if (!text.empty()) text += joiner;
        if (((cube.polarity & bit) != 0) == negatedWhen) text += '!';
        text += names[j];
    }
    return text;
}

}  // namespace

std::string termText(const Cube& cube, const std::vector<std::string>& names) {
    const std::string text = literals(cube, names, '&', false);
    return text.empty() ? "1" : text;
}

std::string clauseText(const Cube& cube, const std::vector<std::string>& names) {
    const std::string text = literals(cube, names, '|', true);
    return text.empty() ? "0" : "(" + text + ")";
}

}  // namespace qv
