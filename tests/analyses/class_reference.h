// Reference definitions of Post's classes for tests, written from the
// definitions pair by pair and independent of the analyses under test.
//
// Rows follow the vector convention: with n inputs, input j (0-based) is bit
// n-1-j of a row number. A function is given as its values, one per row.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "workspace/types.h"

namespace qv::testing {

using Values = std::vector<std::uint8_t>;

// The values of the function numbered `bits` on n inputs: row k has bit k.
inline Values valuesOf(int n, std::uint64_t bits) {
    Values v(std::size_t{1} << n);
    for (std::size_t k = 0; k < v.size(); ++k) v[k] = static_cast<std::uint8_t>((bits >> k) & 1u);
    return v;
}

inline Tfuncvector vectorOf(int n, const Values& values) {
    Tfuncvector v;
    for (int i = 0; i < n; ++i) v.alphabet.append(std::string(1, static_cast<char>('a' + i)));
    v.values = values;
    v.top = static_cast<int>(values.size()) - 1;
    return v;
}

// Whether every input set in row i is also set in row j.
inline bool under(std::size_t i, std::size_t j) { return (i & ~j) == 0; }

// The Zhegalkin coefficients solved row by row: the monomial of row k takes
// the value of row k minus (xor) the monomials of its proper sub-rows already
// fixed, since at row k exactly the monomials under k are 1.
inline Values solvedCoefficients(const Values& f) {
    Values c(f.size(), 0);
    for (std::size_t k = 0; k < f.size(); ++k) {
        std::uint8_t sum = 0;
        for (std::size_t j = 0; j < k; ++j) {
            if (under(j, k)) sum ^= c[j];
        }
        c[k] = static_cast<std::uint8_t>(f[k] ^ sum);
    }
    return c;
}

inline int popcount(std::size_t k) {
    int c = 0;
    for (; k != 0; k >>= 1) c += static_cast<int>(k & 1u);
    return c;
}

struct ClassMembership {
    bool t0, t1, l, s, m;
};

// Each class by its definition: the all-zero and all-one rows; no monomial of
// two or more inputs; f(~x) = ~f(x) for every row x; f(x) <= f(y) for every
// pair of rows x under y.
inline ClassMembership membership(const Values& f) {
    const std::size_t top = f.size() - 1;
    ClassMembership c{f[0] == 0, f[top] == 1, true, true, true};
    const Values coef = solvedCoefficients(f);
    for (std::size_t k = 0; k < f.size(); ++k) {
        if (coef[k] && popcount(k) >= 2) c.l = false;
    }
    for (std::size_t x = 0; x < f.size(); ++x) {
        if (f[x] == f[top ^ x]) c.s = false;
    }
    for (std::size_t x = 0; x < f.size(); ++x) {
        for (std::size_t y = 0; y < f.size(); ++y) {
            if (under(x, y) && f[x] > f[y]) c.m = false;
        }
    }
    return c;
}

inline bool inClass(const ClassMembership& c, int cls) {
    const bool flags[] = {c.t0, c.t1, c.l, c.s, c.m};
    return flags[cls];
}

}  // namespace qv::testing
