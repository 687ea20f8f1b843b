#include "analyses/poly.h"

#include "analyses/vector_rows.h"

namespace qv {

using rows_detail::readRows;

// The monomials whose Zhegalkin coefficient is 1, in ascending order of their rows.
std::string polyText(const Tfuncvector& vector) {
    const auto r = readRows(vector);
    const std::vector<std::uint8_t> coef = rows_detail::zhegalkinCoefficients(vector, r);

    std::string text;
    for (int k = 0; k < r.rows; ++k) {
        if (!coef[static_cast<std::size_t>(k)]) continue;
        if (!text.empty()) text += '+';
        if (k == 0) {
            text += '1';
            continue;
        }
        bool first = true;
        for (int j = 0; j < r.inputCount(); ++j) {
            if ((static_cast<std::uint32_t>(k) & r.mask(j)) == 0) continue;
            if (!first) text += '&';
            first = false;
            text += vector.alphabet.names[static_cast<std::size_t>(r.inputs[static_cast<std::size_t>(j)])];
        }
    }
    return text.empty() ? "0" : text;
}

}  // namespace qv
