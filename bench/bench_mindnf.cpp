// The minimal form on random functions: time per function.
//
// Each family benchmark minimises every function of its family once per
// iteration and reports, besides the total, the median and the largest time of
// one function (counters median_ms and max_ms). Goals: sparse functions of 10
// inputs (rows 1 with probability 1/8) under 50 ms each; dense functions of 8
// inputs (probability 1/2) under 100 ms each; dense functions of 10 inputs a
// median under 1 s and each under 10 s. Long tasks are allowed throughout.
// The minimal CNF of the dense 10-input family and the minimal DNF of dense
// 10-input functions with a quarter of their rows don't-care run the same
// search and share the goals of the dense 10-input family.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <random>
#include <string>
#include <vector>

#include "analyses/min_forms.h"

namespace {

qv::Tfuncvector randomVector(int n, double density, std::mt19937_64& rng) {
    qv::Tfuncvector v;
    for (int i = 0; i < n; ++i) v.alphabet.append(std::string(1, static_cast<char>('a' + i)));
    std::bernoulli_distribution one(density);
    v.values.clear();
    for (int k = 0; k < (1 << n); ++k) v.values.push_back(one(rng) ? 1 : 0);
    v.top = (1 << n) - 1;
    return v;
}

// Rows don't-care with probability dontCare, otherwise 1 with probability density.
qv::Tfuncvector partialVector(int n, double density, double dontCare, std::mt19937_64& rng) {
    qv::Tfuncvector v = randomVector(n, density, rng);
    std::bernoulli_distribution unspecified(dontCare);
    for (auto& value : v.values) {
        if (unspecified(rng)) value = qv::kDontCare;
    }
    return v;
}

qv::Tfuncvector exclusiveOr(int n) {
    qv::Tfuncvector v;
    for (int i = 0; i < n; ++i) v.alphabet.append(std::string(1, static_cast<char>('a' + i)));
    v.values.clear();
    for (int k = 0; k < (1 << n); ++k) v.values.push_back(std::popcount(static_cast<unsigned>(k)) % 2 == 1 ? 1 : 0);
    v.top = (1 << n) - 1;
    return v;
}

std::vector<qv::Tfuncvector> family(int n, double density, int count, unsigned seed) {
    std::mt19937_64 rng(seed);
    std::vector<qv::Tfuncvector> vectors;
    for (int i = 0; i < count; ++i) vectors.push_back(randomVector(n, density, rng));
    return vectors;
}

std::vector<qv::Tfuncvector> partialFamily(int n, double density, double dontCare, int count, unsigned seed) {
    std::mt19937_64 rng(seed);
    std::vector<qv::Tfuncvector> vectors;
    for (int i = 0; i < count; ++i) vectors.push_back(partialVector(n, density, dontCare, rng));
    return vectors;
}

using MinimalForm = qv::MinFormResult (*)(const qv::Tfuncvector&, const qv::MinFormParams&);

void minimiseAll(benchmark::State& state, const std::vector<qv::Tfuncvector>& vectors,
                 MinimalForm form = &qv::minDnf) {
    const qv::MinFormParams params{true};
    std::vector<double> ms;
    for (auto _ : state) {
        for (const auto& v : vectors) {
            const auto start = std::chrono::steady_clock::now();
            auto result = form(v, params);
            std::string text = result.text();  // the statement's value
            const auto stop = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(text);
            if (result.status != qv::MinFormStatus::Ok) state.SkipWithError("minimal form failed");
            ms.push_back(std::chrono::duration<double, std::milli>(stop - start).count());
        }
    }
    std::sort(ms.begin(), ms.end());
    state.counters["functions"] = static_cast<double>(vectors.size());
    state.counters["median_ms"] = ms.empty() ? 0.0 : ms[ms.size() / 2];
    state.counters["max_ms"] = ms.empty() ? 0.0 : ms.back();
}

void BM_Sparse10(benchmark::State& state) {
    static const auto vectors = family(10, 1.0 / 8, 50, 1001);
    minimiseAll(state, vectors);
}
BENCHMARK(BM_Sparse10)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Dense8(benchmark::State& state) {
    static const auto vectors = family(8, 0.5, 50, 2002);
    minimiseAll(state, vectors);
}
BENCHMARK(BM_Dense8)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Dense10(benchmark::State& state) {
    static const auto vectors = family(10, 0.5, 20, 3003);
    minimiseAll(state, vectors);
}
BENCHMARK(BM_Dense10)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Dense10Cnf(benchmark::State& state) {
    static const auto vectors = family(10, 0.5, 20, 3003);
    minimiseAll(state, vectors, &qv::minCnf);
}
BENCHMARK(BM_Dense10Cnf)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Dense10DontCare(benchmark::State& state) {
    static const auto vectors = partialFamily(10, 0.5, 0.25, 20, 4004);
    minimiseAll(state, vectors);
}
BENCHMARK(BM_Dense10DontCare)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Dense10DontCareCnf(benchmark::State& state) {
    static const auto vectors = partialFamily(10, 0.5, 0.25, 20, 4004);
    minimiseAll(state, vectors, &qv::minCnf);
}
BENCHMARK(BM_Dense10DontCareCnf)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ExclusiveOr(benchmark::State& state) {
    const auto v = exclusiveOr(static_cast<int>(state.range(0)));
    const qv::MinFormParams params{true};
    for (auto _ : state) {
        std::string text = qv::minDnf(v, params).text();
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_ExclusiveOr)->Arg(5)->Arg(10)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
