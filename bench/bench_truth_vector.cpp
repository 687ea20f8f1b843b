// Truth vectors of formulas given as random trees (fixed seed): 10 inputs and
// about 1,000 operators, and 12 to 16 inputs with 100 operators, up to the
// largest vector the system takes; and perfect forms of 13 and 16 inputs
// (chains of thousands of terms): their trees built, and their vectors.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "analyses/normal_forms.h"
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

// The perfect DNF of a random function of n inputs (about 2^(n-1) terms, a
// chain of one operator): the tree built from its text, and its vector.
qv::Tfunction perfectForm(unsigned n) {
    qv::Tfuncvector v;
    for (unsigned i = 0; i < n; ++i) v.alphabet.append(std::string(1, static_cast<char>('a' + i)));
    std::mt19937 rng(20240601 + n);
    v.values.resize(std::size_t{1} << n);
    for (auto& x : v.values) x = rng() & 1u;
    v.top = static_cast<int>(v.values.size()) - 1;
    qv::Tfunction f;
    if (qv::buildFunction(qv::sdnfText(v), v.alphabet, f) != qv::BuildStatus::Ok) f = qv::Tfunction{};
    return f;
}

void BM_BuildPerfectForm(benchmark::State& state) {
    const auto n = static_cast<unsigned>(state.range(0));
    qv::Tfuncvector v;
    for (unsigned i = 0; i < n; ++i) v.alphabet.append(std::string(1, static_cast<char>('a' + i)));
    v.values.assign(std::size_t{1} << n, 1);
    v.top = static_cast<int>(v.values.size()) - 1;
    const std::string text = qv::sdnfText(v);
    for (auto _ : state) {
        qv::Tfunction f;
        if (qv::buildFunction(text, v.alphabet, f) != qv::BuildStatus::Ok) state.SkipWithError("did not build");
        benchmark::DoNotOptimize(f.tree);
    }
    state.counters["terms"] = static_cast<double>(v.values.size());
}
BENCHMARK(BM_BuildPerfectForm)->Arg(13)->Arg(16)->Unit(benchmark::kMillisecond);

void BM_TruthVectorOfAPerfectForm(benchmark::State& state) {
    const qv::Tfunction f = perfectForm(static_cast<unsigned>(state.range(0)));
    if (f.empty()) {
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
BENCHMARK(BM_TruthVectorOfAPerfectForm)->Arg(13)->Arg(16)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
