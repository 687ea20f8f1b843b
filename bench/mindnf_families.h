// Families of functions for the minimal-form benchmarks, built directly as
// truth vectors from fixed seeds, so every run and every solver sees the same
// functions: random ones at a given density, symmetric ones with a random value
// per weight, weighted threshold functions, near-full functions whose zeros are
// pairwise apart (a cover without essential primes), the bits of an adder,
// comparators and multiplexers. Row r of an n-input vector gives input j the
// value of bit n-1-j of r.
#pragma once

#include <bit>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "workspace/types.h"

namespace qv_bench {

struct NamedVector {
    std::string name;
    qv::Tfuncvector vector;
};

struct Family {
    std::string name;
    std::vector<NamedVector> members;
};

// The vector of the predicate f over n inputs.
inline qv::Tfuncvector vectorOf(int n, const std::function<bool(std::uint32_t)>& f) {
    qv::Tfuncvector v;
    for (int i = 0; i < n; ++i) v.alphabet.append("x" + std::to_string(i + 1));
    const std::uint32_t rows = std::uint32_t{1} << n;
    v.values.assign(rows, 0);
    for (std::uint32_t r = 0; r < rows; ++r) v.values[r] = f(r) ? 1 : 0;
    v.top = static_cast<int>(rows) - 1;
    return v;
}

inline Family randomFamily(int n, double density, int count, unsigned seed) {
    Family f{"random" + std::to_string(n) + "_d" + std::to_string(static_cast<int>(density * 100 + 0.5)), {}};
    std::mt19937_64 rng(seed);
    std::bernoulli_distribution one(density);
    for (int i = 0; i < count; ++i) {
        f.members.push_back({f.name + "_" + std::to_string(i), vectorOf(n, [&](std::uint32_t) { return one(rng); })});
    }
    return f;
}

// Value by the number of ones of the row, one random bit per weight 0..n.
inline Family symmetricFamily(int n, int count, unsigned seed) {
    Family f{"symmetric" + std::to_string(n), {}};
    std::mt19937_64 rng(seed);
    for (int i = 0; i < count; ++i) {
        std::vector<char> byWeight(static_cast<std::size_t>(n + 1));
        for (auto& b : byWeight) b = static_cast<char>(rng() & 1u);
        f.members.push_back({f.name + "_" + std::to_string(i), vectorOf(n, [&](std::uint32_t r) {
                                 return byWeight[static_cast<std::size_t>(std::popcount(r))] != 0;
                             })});
    }
    return f;
}

// 1 where the weights (1..maxWeight each) of the inputs at 1 reach a threshold
// drawn between a quarter and three quarters of the total weight.
inline Family thresholdFamily(int n, int count, int maxWeight, unsigned seed) {
    Family f{"threshold" + std::to_string(n), {}};
    std::mt19937_64 rng(seed);
    for (int i = 0; i < count; ++i) {
        std::vector<int> w(static_cast<std::size_t>(n));
        int total = 0;
        for (auto& x : w) total += x = 1 + static_cast<int>(rng() % static_cast<unsigned>(maxWeight));
        const int t = total / 4 + static_cast<int>(rng() % static_cast<unsigned>(total / 2 + 1));
        f.members.push_back({f.name + "_" + std::to_string(i), vectorOf(n, [&](std::uint32_t r) {
                                 int s = 0;
                                 for (int j = 0; j < n; ++j) {
                                     if ((r >> (n - 1 - j)) & 1u) s += w[static_cast<std::size_t>(j)];
                                 }
                                 return s >= t;
                             })});
    }
    return f;
}

// 1 except on `zeros` random rows no two of which are neighbours (differ in
// one input): every prime meets many others and few are essential.
inline Family nearFullFamily(int n, int count, int zerosLow, int zerosHigh, unsigned seed) {
    Family f{"nearfull" + std::to_string(n) + "_z" + std::to_string(zerosLow), {}};
    std::mt19937_64 rng(seed);
    const std::uint32_t rows = std::uint32_t{1} << n;
    for (int i = 0; i < count; ++i) {
        const int zeros = zerosLow + static_cast<int>(rng() % static_cast<unsigned>(zerosHigh - zerosLow + 1));
        std::vector<char> zero(rows, 0);
        int placed = 0;
        for (int tries = 0; placed < zeros && tries < 100000; ++tries) {
            const std::uint32_t r = static_cast<std::uint32_t>(rng() % rows);
            bool apart = zero[r] == 0;
            for (int b = 0; b < n && apart; ++b) apart = zero[r ^ (1u << b)] == 0;
            if (!apart) continue;
            zero[r] = 1;
            ++placed;
        }
        f.members.push_back({f.name + "_" + std::to_string(i),
                             vectorOf(n, [&](std::uint32_t r) { return zero[r] == 0; })});
    }
    return f;
}

// The operands a (high half of the row) and b (low half) of a k+k-bit circuit.
inline std::uint32_t highOperand(std::uint32_t r, int k) { return r >> k; }
inline std::uint32_t lowOperand(std::uint32_t r, int k) { return r & ((1u << k) - 1); }

// Every bit of a + b (k bits each, so 2k inputs): the sum bits 0..k-1, then the carry.
inline Family adderFamily(int k) {
    Family f{"adder" + std::to_string(k) + "+" + std::to_string(k), {}};
    for (int bit = 0; bit <= k; ++bit) {
        f.members.push_back({f.name + "_s" + std::to_string(bit), vectorOf(2 * k, [=](std::uint32_t r) {
                                 return ((highOperand(r, k) + lowOperand(r, k)) >> bit) & 1u;
                             })});
    }
    return f;
}

// a > b over k+k bits.
inline qv::Tfuncvector greaterThan(int k) {
    return vectorOf(2 * k, [=](std::uint32_t r) { return highOperand(r, k) > lowOperand(r, k); });
}

// The 2^k:1 multiplexer: k select inputs first, then the 2^k data inputs;
// the value is the data input the select inputs number.
inline qv::Tfuncvector multiplexer(int k) {
    const int data = 1 << k;
    return vectorOf(k + data, [=](std::uint32_t r) {
        const std::uint32_t select = r >> data;
        return ((r >> (data - 1 - select)) & 1u) != 0;
    });
}

// The hard families at 10 inputs, as the benchmarks and the cover writer use them.
inline std::vector<Family> hardFamilies10() {
    std::vector<Family> all;
    for (int d = 1; d <= 9; ++d) all.push_back(randomFamily(10, d / 10.0, 6, 1900u + static_cast<unsigned>(d)));
    all.push_back(symmetricFamily(10, 20, 1910));
    all.push_back(thresholdFamily(10, 10, 6, 1911));
    all.push_back(nearFullFamily(10, 8, 15, 35, 1913));
    all.push_back(nearFullFamily(10, 8, 40, 90, 1912));
    all.push_back(adderFamily(5));
    return all;
}

// Structured functions of 12 to 16 inputs and random ones at 12.
inline std::vector<Family> wideFamilies() {
    std::vector<Family> all;
    Family structured{"structured12-16", {}};
    for (int k : {6, 7, 8}) {
        structured.members.push_back({"carry" + std::to_string(k), adderFamily(k).members.back().vector});
        structured.members.push_back({"greater" + std::to_string(k), greaterThan(k)});
    }
    structured.members.push_back({"sum6_s2", adderFamily(6).members[2].vector});
    structured.members.push_back({"mux8", multiplexer(3)});
    for (int n : {12, 14, 16}) {
        structured.members.push_back({"majority" + std::to_string(n), vectorOf(n, [=](std::uint32_t r) {
                                          return std::popcount(r) > n / 2;
                                      })});
    }
    all.push_back(std::move(structured));
    Family t = thresholdFamily(14, 4, 4, 1920);
    all.push_back(std::move(t));
    all.push_back(randomFamily(12, 0.2, 4, 1921));
    all.push_back(randomFamily(12, 0.5, 4, 1922));
    return all;
}

}  // namespace qv_bench
