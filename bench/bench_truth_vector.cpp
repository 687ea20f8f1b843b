// Truth vectors of formulas given as random trees (fixed seed): 10 inputs and
// about 1,000 operators, and 12 to 16 inputs with 100 operators, up to the
// largest vector the system takes.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "engine/engine.h"

namespace {

std::string randomFormula(std::mt19937& rng, int operators, unsigned inputs = 10) {
    if (operators == 0) return "x" + std::to_string(rng() % inputs);
    static const char ops[] = "&+|>=";
    if (rng() % 5 == 0) return "!(" + randomFormula(rng, operators - 1, inputs) + ")";
    const int left = static_cast<int>(rng() % static_cast<unsigned>(operators));
    return "(" + randomFormula(rng, left, inputs) + ops[rng() % 5] +
           randomFormula(rng, operators - 1 - left, inputs) + ")";
}

void BM_TruthVector10Inputs1000Operators(benchmark::State& state) {
    std::mt19937 rng(20240601);
    const std::string text = randomFormula(rng, 1000);
    qv::Talphabet alphabet;
    for (int i = 0; i < 10; ++i) alphabet.append("x" + std::to_string(i));
    qv::Tfunction f;
    if (qv::buildFunction(text, alphabet, f) != qv::BuildStatus::Ok) {
        state.SkipWithError("formula did not build");
        return;
    }
    state.counters["nodes"] = static_cast<double>(f.tree->nodes.size());
    qv::Tfuncvector v;
    for (auto _ : state) {
        if (!qv::truthVector(f, v)) state.SkipWithError("truthVector refused");
        benchmark::DoNotOptimize(v.values.data());
    }
}
BENCHMARK(BM_TruthVector10Inputs1000Operators)->Unit(benchmark::kMicrosecond);

// 100 operators over n inputs, every input used at least once (a chain of
// them is joined to the random tree) so that the vector has all 2^n rows.
void BM_TruthVector100Operators(benchmark::State& state) {
    const auto n = static_cast<unsigned>(state.range(0));
    std::mt19937 rng(20240601 + n);
    std::string text = "(" + randomFormula(rng, 100 - static_cast<int>(n), n) + ")";
    for (unsigned i = 0; i < n; ++i) text += "+x" + std::to_string(i);
    qv::Talphabet alphabet;
    for (unsigned i = 0; i < n; ++i) alphabet.append("x" + std::to_string(i));
    qv::Tfunction f;
    if (qv::buildFunction(text, alphabet, f) != qv::BuildStatus::Ok) {
        state.SkipWithError("formula did not build");
        return;
    }
    qv::Tfuncvector v;
    for (auto _ : state) {
        if (!qv::truthVector(f, v)) state.SkipWithError("truthVector refused");
        benchmark::DoNotOptimize(v.values.data());
    }
    state.counters["rows"] = static_cast<double>(v.values.size());
}
BENCHMARK(BM_TruthVector100Operators)->DenseRange(12, 16, 2)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
