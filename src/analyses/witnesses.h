// Why a function lies outside each of Post's classes, and the triangle of its
// Zhegalkin polynomial: the data behind the derivation lines, without text.
//
// Rows and monomials are bit patterns over the inputs in the vector
// convention: with n inputs, input j (0-based, alphabet order) is bit n-1-j,
// so writing the bits from the highest down gives the arguments in alphabet
// order, e.g. row 0b01 of f(a,b) is f(0,1).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "workspace/types.h"

namespace qv {

// The triangle of differences is given for up to this many inputs; beyond it
// only the coefficients (its 2^n rows would hold 2^(2n-1) digits).
inline constexpr int kMaxTriangleInputs = 5;

struct SelfDualityWitness {
    std::uint32_t row = 0;         // the first row in row order whose complement has the same value
    std::uint32_t complement = 0;  // its complement (all inputs flipped); equal to row without inputs
    bool value = false;            // the value both rows have
};

struct MonotonicityWitness {
    std::uint32_t lower = 0;  // value 1
    std::uint32_t upper = 0;  // value 0; lower with one input raised from 0 to 1
};

struct ClassWitnesses {
    int inputCount = 0;
    // Each is present exactly when the function is outside that class.
    std::optional<std::uint32_t> notT0;  // the all-zero row, whose value is 1
    std::optional<std::uint32_t> notT1;  // the all-one row, whose value is 0
    std::optional<std::uint32_t> notL;   // a monomial of two or more inputs (the set bits are its inputs)
    std::optional<SelfDualityWitness> notS;
    std::optional<MonotonicityWitness> notM;
};

// The witnesses of a fully defined vector (every row present, every value 0 or
// 1); nullopt for any other vector. Choices, all first in a fixed order:
// - S: the smallest row r with f(r) = f(~r).
// - M: the smallest row `lower` with value 1 that has a neighbour above with
//   value 0; of its 0 inputs, the first in alphabet order whose raising gives 0.
// - L: of the monomials of two or more inputs with coefficient 1, the one of
//   the smallest row number, i.e. the first such monomial `poly` writes.
std::optional<ClassWitnesses> classWitnesses(const Tfuncvector& vector);

// The arguments of a row in alphabet order (0 or 1 each), for writing f(0,1).
std::vector<std::uint8_t> rowArguments(std::uint32_t row, int inputCount);

struct ZhegalkinSteps {
    int inputCount = 0;
    // Up to kMaxTriangleInputs inputs: row 0 is the vector, row t (2^n - t
    // entries) holds the xor of neighbouring entries of row t-1. Empty beyond.
    std::vector<std::vector<std::uint8_t>> triangle;
    // The coefficient of the monomial of each row number (its set bits are its
    // inputs); with a triangle, exactly its first column.
    std::vector<std::uint8_t> coefficients;
};

// The steps of a fully defined vector; nullopt for any other vector.
std::optional<ZhegalkinSteps> zhegalkinSteps(const Tfuncvector& vector);

}  // namespace qv
