// Witnesses of non-membership in Post's classes and the Zhegalkin triangle.
//
// Every witness returned is read off the function's own rows, and one is
// returned for a class exactly when the function is outside it: the searches
// below are complete (each scans every row that could serve), so finding none
// means the class holds the function. Only fully defined vectors are read.
#include "analyses/witnesses.h"

#include <bit>
#include <cstddef>

#include "analyses/vector_rows.h"

namespace qv {

namespace {

// Every row present and every value a plain 0 or 1.
bool fullyDefined(const Tfuncvector& vector, const VectorRows& r) {
    if (!r.complete) return false;
    for (int k = 0; k < r.rows; ++k) {
        if (vector.values[static_cast<std::size_t>(k)] > 1) return false;
    }
    return true;
}

std::optional<SelfDualityWitness> selfDualityWitness(const Tfuncvector& v, std::uint32_t top) {
    for (std::uint32_t row = 0; row <= top; ++row) {
        const std::uint32_t complement = top ^ row;
        if (v.value(static_cast<int>(row)) == v.value(static_cast<int>(complement))) {
            return SelfDualityWitness{row, complement, v.value(static_cast<int>(row))};
        }
    }
    return std::nullopt;
}

// A function is monotone exactly when no row with value 1 has a neighbour one
// input above it with value 0 (any violating pair is joined by such steps), so
// scanning those neighbours decides the class.
std::optional<MonotonicityWitness> monotonicityWitness(const Tfuncvector& v, const VectorRows& r) {
    const auto top = static_cast<std::uint32_t>(r.rows - 1);
    for (std::uint32_t lower = 0; lower <= top; ++lower) {
        if (!v.value(static_cast<int>(lower))) continue;
        for (int j = 0; j < r.inputCount(); ++j) {
            const std::uint32_t bit = r.mask(j);
            if (lower & bit) continue;
            if (!v.value(static_cast<int>(lower | bit))) return MonotonicityWitness{lower, lower | bit};
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<ClassWitnesses> classWitnesses(const Tfuncvector& vector) {
    const VectorRows r = readRows(vector);
    if (!fullyDefined(vector, r)) return std::nullopt;
    ClassWitnesses w;
    w.inputCount = r.inputCount();
    const auto top = static_cast<std::uint32_t>(r.rows - 1);
    if (vector.value(0)) w.notT0 = 0u;
    if (!vector.value(static_cast<int>(top))) w.notT1 = top;
    const std::vector<std::uint8_t> coef = zhegalkinCoefficients(vector, r);
    for (std::uint32_t k = 0; k <= top; ++k) {
        if (coef[k] && std::popcount(k) >= 2) {
            w.notL = k;
            break;
        }
    }
    w.notS = selfDualityWitness(vector, top);
    w.notM = monotonicityWitness(vector, r);
    return w;
}

std::vector<std::uint8_t> rowArguments(std::uint32_t row, int inputCount) {
    std::vector<std::uint8_t> args;
    if (inputCount <= 0 || inputCount > 32) return args;
    args.reserve(static_cast<std::size_t>(inputCount));
    for (int j = 0; j < inputCount; ++j) args.push_back(static_cast<std::uint8_t>((row >> (inputCount - 1 - j)) & 1u));
    return args;
}

std::optional<ZhegalkinSteps> zhegalkinSteps(const Tfuncvector& vector) {
    const VectorRows r = readRows(vector);
    if (!fullyDefined(vector, r)) return std::nullopt;
    ZhegalkinSteps steps;
    steps.inputCount = r.inputCount();
    const auto rows = static_cast<std::size_t>(r.rows);
    if (steps.inputCount > kMaxTriangleInputs) {
        std::vector<std::uint8_t> coef = zhegalkinCoefficients(vector, r);
        coef.resize(rows);
        steps.coefficients = std::move(coef);
        return steps;
    }
    // Row t, entry i is the xor of the values of rows i + s for s under t, so
    // its first entry is the coefficient of the monomial of row t.
    steps.triangle.reserve(rows);
    steps.triangle.emplace_back(vector.values.begin(), vector.values.begin() + static_cast<std::ptrdiff_t>(rows));
    for (std::size_t t = 1; t < rows; ++t) {
        const std::vector<std::uint8_t>& above = steps.triangle.back();
        std::vector<std::uint8_t> next(above.size() - 1);
        for (std::size_t i = 0; i < next.size(); ++i) next[i] = above[i] ^ above[i + 1];
        steps.triangle.push_back(std::move(next));
    }
    steps.coefficients.reserve(rows);
    for (const auto& line : steps.triangle) steps.coefficients.push_back(line.front());
    return steps;
}

}  // namespace qv
