// Truth vector of a 10-input function given by a formula of about 1,000
// operators (fixed seed), the largest vector the system takes.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "engine/engine.h"

namespace {

std::string randomFormula(std::mt19937& rng, int operators) {
    if (operators == 0) return "x" + std::to_string(rng() % 10);
    static const char ops[] = "&+|>=";
    if (rng() % 5 == 0) return "!(" + randomFormula(rng, operators - 1) + ")";
    const int left = static_cast<int>(rng() % static_cast<unsigned>(operators));
    return "(" + randomFormula(rng, left) + ops[rng() % 5] + randomFormula(rng, operators - 1 - left) + ")";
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

}  // namespace

BENCHMARK_MAIN();
