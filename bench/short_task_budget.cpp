// How long a short task's budget of work lasts: random functions of 6 to 10
// inputs (fixed seeds, several densities) are minimised without long tasks, as
// the statement runs them, and those whose search passes the budget (refused
// with error 6) are timed. Reports per input count the median and the largest
// time of a refused search (median_ms, max_ms; goal: about one second, at most
// two), the same in processor time of the thread (median_cpu_ms, max_cpu_ms:
// what a loaded machine stretches the wall time from), how many of the scanned
// functions were refused and answered, and the largest time of an answered one
// (answered_max_ms). The time depends on the machine and its load; which
// functions are refused does not.
// scripts/bench-short-tasks.sh builds and runs it.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <random>
#include <string>
#include <vector>

#include "analyses/min_forms.h"

namespace {

// Functions scanned per input count, at most; the scan ends once this many were refused.
constexpr int kMaxScanned = 120;
constexpr int kRefusedWanted = 15;

qv::Tfuncvector randomFunction(int n, double density, std::mt19937_64& rng) {
    qv::Tfuncvector v;
    for (int i = 1; i <= n; ++i) v.alphabet.append("x" + std::to_string(i));
    v.values.assign(std::size_t{1} << n, 0);
    v.top = static_cast<int>(v.values.size()) - 1;
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (auto& value : v.values) value = unit(rng) < density ? 1 : 0;
    return v;
}

// The processor time of the calling thread, in milliseconds.
double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double largest(const std::vector<double>& xs) { return xs.empty() ? 0.0 : *std::max_element(xs.begin(), xs.end()); }

double median(std::vector<double> xs) {
    if (xs.empty()) return 0.0;
    std::sort(xs.begin(), xs.end());
    const std::size_t m = xs.size() / 2;
    return xs.size() % 2 ? xs[m] : 0.5 * (xs[m - 1] + xs[m]);
}

void BM_ShortTaskBudget(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const double densities[] = {0.5, 0.7, 0.85, 0.3};
    std::vector<double> refused;
    std::vector<double> refusedCpu;
    std::vector<double> answered;
    for (auto _ : state) {
        refused.clear();
        refusedCpu.clear();
        answered.clear();
        std::mt19937_64 rng(static_cast<unsigned>(7000 + n));
        for (int k = 0; k < kMaxScanned && static_cast<int>(refused.size()) < kRefusedWanted; ++k) {
            const qv::Tfuncvector v = randomFunction(n, densities[k % 4], rng);
            const qv::MinFormParams params{false};
            const double startCpu = threadCpuMs();
            const auto start = std::chrono::steady_clock::now();
            const qv::MinFormResult result = qv::minDnf(v, params);
            std::string text = result.text();
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            const double cpuMs = threadCpuMs() - startCpu;
            benchmark::DoNotOptimize(text);
            if (result.status == qv::MinFormStatus::LongTaskRefused) {
                refused.push_back(ms);
                refusedCpu.push_back(cpuMs);
            } else if (result.status == qv::MinFormStatus::Ok) {
                answered.push_back(ms);
            } else {
                state.SkipWithError("a minimal form neither answered nor refused as long");
                return;
            }
        }
    }
    state.counters["refused"] = static_cast<double>(refused.size());
    state.counters["answered"] = static_cast<double>(answered.size());
    state.counters["median_ms"] = median(refused);
    state.counters["max_ms"] = largest(refused);
    state.counters["median_cpu_ms"] = median(refusedCpu);
    state.counters["max_cpu_ms"] = largest(refusedCpu);
    state.counters["answered_max_ms"] = largest(answered);
}

BENCHMARK(BM_ShortTaskBudget)->DenseRange(6, 10)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
