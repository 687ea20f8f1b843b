#include "analyses/poly.h"

#include "analyses/vector_rows.h"

namespace qv {

using rows_detail::readRows;
using rows_detail::rowValue;

// The coefficient of a row's monomial is the exclusive-or of the values of all
// rows under it (its subsets), computed for every row at once by the Moebius
// transform: one pass per bit, O(n * 2^n). A coefficient depends only on rows
// with smaller numbers, so a vector that cannot be read to its end still gets
// the coefficients of the rows it has.
std::string polyText(const Tfuncvector& vector) {
    const auto r = readRows(vector);
    std::size_t size = 1;
    while (size < static_cast<std::size_t>(r.rows)) size <<= 1;
    std::vector<std::uint8_t> coef(size, 0);
    for (int k = 0; k < r.rows; ++k) coef[static_cast<std::size_t>(k)] = rowValue(vector, r, k) ? 1 : 0;
    for (std::size_t bit = 1; bit < size; bit <<= 1) {
        for (std::size_t k = 0; k < size; ++k) {
            if (k & bit) coef[k] ^= coef[k ^ bit];
        }
    }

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
