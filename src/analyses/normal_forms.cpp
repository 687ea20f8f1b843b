#include "analyses/normal_forms.h"

#include "analyses/vector_rows.h"

namespace qv {

// Terms follow the ascending order of their rows and literals the alphabet
// order. A vector without inputs has one row: its forms are the constants.
// The perfect DNF lists the true rows only and the perfect CNF the false rows
// only, so a don't-care row is in neither.

std::string sdnfText(const Tfuncvector& vector) {
    const auto r = readRows(vector);
    if (r.inputs.empty()) return rowValue(vector, r, 0) ? "1" : "0";
    std::string text;
    for (int k = 0; k < r.rows; ++k) {
        if (!rowValue(vector, r, k)) continue;
        if (!text.empty()) text += '|';
        for (int j = 0; j < r.inputCount(); ++j) {
            if (j > 0) text += '&';
            if ((static_cast<std::uint32_t>(k) & r.mask(j)) == 0) text += '!';
            text += vector.alphabet.names[static_cast<std::size_t>(r.inputs[static_cast<std::size_t>(j)])];
        }
    }
    return text.empty() ? "0" : text;
}

std::string scnfText(const Tfuncvector& vector) {
    const auto r = readRows(vector);
    if (r.inputs.empty()) return r.rows > 0 && rowState(vector, r, 0) == 0 ? "0" : "1";
    std::string text;
    for (int k = 0; k < r.rows; ++k) {
        if (rowState(vector, r, k) != 0) continue;
        if (!text.empty()) text += '&';
        text += '(';
        for (int j = 0; j < r.inputCount(); ++j) {
            if (j > 0) text += '|';
            if ((static_cast<std::uint32_t>(k) & r.mask(j)) != 0) text += '!';
            text += vector.alphabet.names[static_cast<std::size_t>(r.inputs[static_cast<std::size_t>(j)])];
        }
        text += ')';
    }
    return text.empty() ? "1" : text;
}

}  // namespace qv
