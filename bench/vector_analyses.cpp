// Normal forms, Zhegalkin polynomial, Post classes and the Karnaugh grid on
// vectors of up to 16 inputs, the largest a vector holds. The quadratic
// baselines are the plain row-by-row polynomial solve and the all-pairs
// monotonicity test, for comparison with the transforms the analyses use.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "analyses/karnaugh.h"
#include "analyses/normal_forms.h"
#include "analyses/poly.h"
#include "analyses/post.h"

namespace {

qv::Tfuncvector randomVector(int n, unsigned seed) {
    qv::Tfuncvector v;
    for (int i = 0; i < n; ++i) v.alphabet.append("x" + std::to_string(i));
    std::mt19937 rng(seed);
    v.values.resize(std::size_t{1} << n);
    for (auto& x : v.values) x = rng() & 1;
    v.top = (1 << n) - 1;
    return v;
}

// A monotone vector (threshold of the number of ones): the monotonicity test
// cannot stop early on it.
qv::Tfuncvector thresholdVector(int n) {
    auto v = randomVector(n, 1);
    for (int k = 0; k <= v.top; ++k) v.values[static_cast<std::size_t>(k)] = __builtin_popcount(k) * 2 >= n;
    return v;
}

void BM_PolyText(benchmark::State& state) {
    const auto v = randomVector(static_cast<int>(state.range(0)), 42);
    for (auto _ : state) benchmark::DoNotOptimize(qv::polyText(v));
}
BENCHMARK(BM_PolyText)->DenseRange(4, 16, 2)->Unit(benchmark::kMicrosecond);

// Baseline: the row-by-row solve with an input-by-input subset test.
void BM_PolyRowByRowBaseline(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const auto v = randomVector(n, 42);
    for (auto _ : state) {
        std::vector<int> coef(static_cast<std::size_t>(v.top) + 1, 0);
        for (int k = 0; k <= v.top; ++k) {
            int acc = v.values[static_cast<std::size_t>(k)];
            for (int j = 0; j <= k; ++j) {
                bool under = true;
                for (int i = 0; i < n; ++i) {
                    if (((j >> i) & 1) && !((k >> i) & 1)) under = false;
                }
                if (under) acc ^= coef[static_cast<std::size_t>(j)];
            }
            coef[static_cast<std::size_t>(k)] = acc;
        }
        benchmark::DoNotOptimize(coef.data());
    }
}
BENCHMARK(BM_PolyRowByRowBaseline)->DenseRange(4, 10, 2);

void BM_PostClassesMonotone(benchmark::State& state) {
    const auto v = thresholdVector(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(qv::postClasses(v));
}
BENCHMARK(BM_PostClassesMonotone)->DenseRange(4, 16, 2)->Unit(benchmark::kMicrosecond);

// Baseline: all pairs of rows with an input-by-input subset test.
void BM_MonotoneAllPairsBaseline(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const auto v = thresholdVector(n);
    for (auto _ : state) {
        bool m = true;
        for (int i = 0; i < v.top && m; ++i) {
            for (int j = i + 1; j <= v.top; ++j) {
                bool under = true;
                for (int b = 0; b < n; ++b) {
                    if (((i >> b) & 1) && !((j >> b) & 1)) under = false;
                }
                if (under && v.values[static_cast<std::size_t>(i)] > v.values[static_cast<std::size_t>(j)]) {
                    m = false;
                    break;
                }
            }
        }
        benchmark::DoNotOptimize(m);
    }
}
BENCHMARK(BM_MonotoneAllPairsBaseline)->DenseRange(4, 10, 2);

void BM_SdnfText(benchmark::State& state) {
    const auto v = randomVector(static_cast<int>(state.range(0)), 7);
    for (auto _ : state) benchmark::DoNotOptimize(qv::sdnfText(v));
}
BENCHMARK(BM_SdnfText)->Arg(10)->Arg(16)->Unit(benchmark::kMicrosecond);

void BM_ScnfText(benchmark::State& state) {
    const auto v = randomVector(static_cast<int>(state.range(0)), 7);
    for (auto _ : state) benchmark::DoNotOptimize(qv::scnfText(v));
}
BENCHMARK(BM_ScnfText)->Arg(10)->Arg(16)->Unit(benchmark::kMicrosecond);

void BM_KarnaughGrid(benchmark::State& state) {
    const auto v = randomVector(10, 3);
    qv::Talphabet rows, cols;
    for (int i = 0; i < 5; ++i) rows.append("x" + std::to_string(i));
    for (int i = 5; i < 10; ++i) cols.append("x" + std::to_string(i));
    for (auto _ : state) {
        qv::KarnaughGrid g;
        benchmark::DoNotOptimize(qv::karnaughGrid(v, rows, cols, g));
    }
}
BENCHMARK(BM_KarnaughGrid);

}  // namespace

BENCHMARK_MAIN();
