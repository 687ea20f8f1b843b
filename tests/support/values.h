// Small builders of records for tests.
#pragma once

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "workspace/types.h"

namespace qv::testing {

// A vector over the named inputs with the given digits as its values; a "-"
// is a don't-care row.
inline Tfuncvector makeVector(const std::vector<std::string>& inputs, const std::string& digits) {
    Tfuncvector v;
    for (const auto& name : inputs) v.alphabet.append(name);
    v.values.clear();
    for (char d : digits) v.values.push_back(d == '-' ? kDontCare : d == '1' ? 1 : 0);
    v.top = static_cast<int>(v.values.size()) - 1;
    return v;
}

// The input names a, b, c, ... of a function of n inputs (n <= 26).
inline std::vector<std::string> inputNames(int n) {
    std::vector<std::string> names;
    for (int i = 0; i < n; ++i) names.push_back(std::string(1, static_cast<char>('a' + i)));
    return names;
}

// The digits of a function of n inputs: each row '-' with probability
// `dontCare`, otherwise '1' with probability `density`. Without don't-care
// rows, one draw per row.
inline std::string randomDigits(int n, double density, double dontCare, std::mt19937_64& rng) {
    std::bernoulli_distribution unspecified(dontCare);
    std::bernoulli_distribution one(density);
    std::string digits;
    for (int k = 0; k < (1 << n); ++k) {
        if (dontCare > 0.0 && unspecified(rng)) {
            digits += '-';
        } else {
            digits += one(rng) ? '1' : '0';
        }
    }
    return digits;
}

// A function of n inputs named as inputNames(n) whose rows are 1 with the
// given probability (and don't-care with probability `dontCare`).
inline Tfuncvector randomVector(int n, double density, std::mt19937_64& rng, double dontCare = 0.0) {
    return makeVector(inputNames(n), randomDigits(n, density, dontCare, rng));
}

// A dense function of ten inputs (70 % of its rows true, a fixed seed), as
// a vector literal over x1 .. x10: hundreds of primes whose minimal
// form's search runs for many seconds, far past a short task's budget of
// work, and whose Cancel tests need a search that is still running. Its
// complement (30 % true) gives the minimal CNF the same search.
inline std::string denseTenInputs(bool complement = false) {
    std::mt19937 random(7);
    std::string bits;
    for (int i = 0; i < 1024; ++i) bits += ((random() % 10 < 7) != complement) ? '1' : '0';
    return "vec(" + bits + ",(x1,x2,x3,x4,x5,x6,x7,x8,x9,x10))";
}

// The function of a formula over an alphabet; the build must succeed.
inline Tfunction built(const std::string& text, const Talphabet& alphabet) {
    Tfunction f;
    EXPECT_EQ(buildFunction(text, alphabet, f), BuildStatus::Ok) << text;
    return f;
}

}  // namespace qv::testing
