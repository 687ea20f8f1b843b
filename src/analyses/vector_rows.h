// How the analyses read the rows of a truth vector.
//
// The inputs of a vector are the entries of its alphabet that take a row bit
// (Talphabet::takesRowBit). With n such inputs, input j (0-based, alphabet order) is bit n-1-j of the
// row number: the first input is the most significant bit.
//
// A row holds 0, 1 or kDontCare (unspecified); each reader below says which
// of the three it reads.
//
// A vector whose `top`, `values` and alphabet disagree is read only as far as
// all three allow: the rows read are 0..rows-1 with
// rows = min(top + 1, values.size(), 2^n), so nothing past the stored values
// is ever touched.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "workspace/types.h"

namespace qv {

struct VectorRows {
    std::vector<int> inputs;  // alphabet indexes of the inputs, in alphabet order
    int rows = 0;             // rows that can be read
    bool complete = false;    // rows == 2^n: every assignment has its value

    int inputCount() const { return static_cast<int>(inputs.size()); }
    // The mask of input j (0-based) in a row number; 0 when the input is too far
    // down to have a bit in any readable row.
    std::uint32_t mask(int j) const {
        const int shift = inputCount() - 1 - j;
        return shift < 31 ? (std::uint32_t{1} << shift) : 0u;
    }
};

inline VectorRows readRows(const Tfuncvector& v) {
    VectorRows r;
    const int top = v.alphabet.top();
    for (int i = 2; i <= top; ++i) {
        if (v.alphabet.takesRowBit(i)) r.inputs.push_back(i);
    }
    long long rows = v.top < 0 ? 0 : static_cast<long long>(v.top) + 1;
    rows = std::min<long long>(rows, static_cast<long long>(v.values.size()));
    const int n = r.inputCount();
    if (n < 31) rows = std::min<long long>(rows, 1LL << n);
    rows = std::min<long long>(rows, 1LL << 30);
    r.rows = static_cast<int>(rows);
    r.complete = n < 31 && rows == (1LL << n);
    return r;
}

// The stored state of a row: 0, 1 or kDontCare; 0 for a row that cannot be read.
inline std::uint8_t rowState(const Tfuncvector& v, const VectorRows& r, long long row) {
    return row >= 0 && row < r.rows ? v.values[static_cast<std::size_t>(row)] : std::uint8_t{0};
}

// Whether a row is true (a value other than 0 and kDontCare): false for a false row, a don't-care row and
// a row that cannot be read. Analyses of the whole function (polynomial, Post
// classes) are given only vectors without don't-care rows, where this is the
// function's value; the others ask rowState.
inline bool rowValue(const Tfuncvector& v, const VectorRows& r, long long row) {
    const std::uint8_t state = rowState(v, r, row);
    return state != 0 && state != kDontCare;
}

// The Zhegalkin coefficients of the readable rows: the coefficient of a row's
// monomial is the exclusive-or of the values of all rows under it (its
// subsets), computed for every row at once by the Moebius transform, one pass
// per bit, O(n * 2^n). A coefficient depends only on rows with smaller
// numbers, so a vector that cannot be read to its end still gets the
// coefficients of the rows it has. The result has at least r.rows entries.
inline std::vector<std::uint8_t> zhegalkinCoefficients(const Tfuncvector& v, const VectorRows& r) {
    std::size_t size = 1;
    while (size < static_cast<std::size_t>(r.rows)) size <<= 1;
    std::vector<std::uint8_t> coef(size, 0);
    for (int k = 0; k < r.rows; ++k) coef[static_cast<std::size_t>(k)] = rowValue(v, r, k) ? 1 : 0;
    for (std::size_t bit = 1; bit < size; bit <<= 1) {
        for (std::size_t k = 0; k < size; ++k) {
            if (k & bit) coef[k] ^= coef[k ^ bit];
        }
    }
    return coef;
}

}  // namespace qv
