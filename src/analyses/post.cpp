#include "analyses/post.h"

#include <bit>

#include "analyses/vector_rows.h"

namespace qv {

namespace {

// Linear when no monomial of two or more inputs has coefficient 1.
bool isLinear(const Tfuncvector& vector, const VectorRows& r) {
    const std::vector<std::uint8_t> coef = zhegalkinCoefficients(vector, r);
    for (int k = 0; k < r.rows; ++k) {
        if (coef[static_cast<std::size_t>(k)] && std::popcount(static_cast<unsigned>(k)) >= 2) return false;
    }
    return true;
}

// Monotone when every row is at least each row obtained by clearing one of its
// 1 bits. Every pair of rows i under j is joined by such a chain of single
// steps through rows under j, so this equals the test over all pairs.
bool isMonotone(const Tfuncvector& vector, const VectorRows& r) {
    for (int k = 1; k < r.rows; ++k) {
        if (rowValue(vector, r, k)) continue;
        for (unsigned rest = static_cast<unsigned>(k); rest != 0; rest &= rest - 1) {
            const unsigned low = rest & (~rest + 1);
            if (rowValue(vector, r, static_cast<long long>(static_cast<unsigned>(k) ^ low))) return false;
        }
    }
    return true;
}

// Self-dual when each row of the first half has the opposite value of its
// complementary row (top - i). A vector without inputs never is: its one row
// is its own complement.
bool isSelfDual(const Tfuncvector& vector, const VectorRows& r) {
    const long long top = static_cast<long long>(r.rows) - 1;
    if (top <= 0) return false;
    for (long long i = 0; i <= top / 2; ++i) {
        if (rowValue(vector, r, top - i) == rowValue(vector, r, i)) return false;
    }
    return true;
}

}  // namespace

PostFlags postClasses(const Tfuncvector& vector) {
    const auto r = readRows(vector);
    PostFlags f;
    f.t0 = !rowValue(vector, r, 0);
    f.t1 = rowValue(vector, r, static_cast<long long>(r.rows) - 1);
    f.l = isLinear(vector, r);
    f.s = isSelfDual(vector, r);
    f.m = isMonotone(vector, r);
    return f;
}

}  // namespace qv
