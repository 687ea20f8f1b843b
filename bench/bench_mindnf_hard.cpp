// The minimal DNF on the hard families: each family benchmark minimises every
// function of its family once, with long tasks allowed and a limit of 10 s per
// function, and reports the median and the largest time of one function
// (median_ms, max_ms; a stopped function counts as the limit), how many hit the
// limit (stopped) and the most primes met (primes_max). Goals: every function
// exact within the limit, a median under 500 ms per family. The wide families
// (structured functions of 12 to 16 inputs, random ones at 12) report the same.
// scripts/bench-hard.sh runs these beside an ILP solver on the same covers.
// BM_CancelLatency raises Cancel 100, 300 and 1000 ms into long searches
// (functions of 12 and 16 inputs among them) and reports the
// largest time until the search returns (latency_ms; goal: under 200 ms).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>
#include <cstdio>
#include <string>
#include <vector>

#include "analyses/min_forms.h"
#include "mindnf_families.h"

namespace {

constexpr auto kLimit = std::chrono::seconds(10);

void minimiseFamily(benchmark::State& state, const qv_bench::Family& family) {
    std::vector<double> ms;
    int stopped = 0;
    std::size_t primesMax = 0;
    const bool verbose = std::getenv("QV_BENCH_VERBOSE") != nullptr;
    for (auto _ : state) {
        for (const auto& member : family.members) {
            qv::LongTaskControl control;
            control.deadline = std::chrono::steady_clock::now() + kLimit;
            // Timed as the statement runs it, the form's text written: without
            // the steps, whose gluing stages and chart are made only where
            // they are shown.
            qv::MinFormParams params{true, control};
            const auto start = std::chrono::steady_clock::now();
            auto result = qv::minDnf(member.vector, params);
            std::string text = result.text();
            const auto stop = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(text);
            const double took = std::chrono::duration<double, std::milli>(stop - start).count();
            std::vector<std::uint64_t> rows;
            for (std::size_t r = 0; r < member.vector.values.size(); ++r) {
                if (member.vector.values[r] != 0) rows.push_back(r);
            }
            const std::size_t primes =
                qv::primesBySplitting(rows, member.vector.alphabet.inputCount()).size();
            primesMax = std::max(primesMax, primes);
            const int terms = static_cast<int>(result.terms.size());
            if (result.status == qv::MinFormStatus::Stopped) {
                ++stopped;
            } else if (result.status != qv::MinFormStatus::Ok) {
                state.SkipWithError("minimal form failed");
            }
            ms.push_back(took);
            if (verbose) {
                std::fprintf(stderr, "%s %s primes=%zu terms=%d ms=%.1f%s\n", family.name.c_str(),
                             member.name.c_str(), primes, terms, took,
                             result.status == qv::MinFormStatus::Stopped ? " STOPPED" : "");
            }
        }
    }
    std::sort(ms.begin(), ms.end());
    state.counters["functions"] = static_cast<double>(family.members.size());
    state.counters["median_ms"] = ms.empty() ? 0.0 : ms[ms.size() / 2];
    state.counters["max_ms"] = ms.empty() ? 0.0 : ms.back();
    state.counters["stopped"] = stopped;
    state.counters["primes_max"] = static_cast<double>(primesMax);
}

void registerFamilies(const std::vector<qv_bench::Family>& families) {
    for (const auto& family : families) {
        benchmark::RegisterBenchmark(("BM_Hard/" + family.name).c_str(),
                                     [family](benchmark::State& state) { minimiseFamily(state, family); })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
    }
}

void cancelLatency(benchmark::State& state) {
    std::vector<qv::Tfuncvector> hard;
    for (const auto& family : qv_bench::hardFamilies10()) {
        if (family.name == "symmetric10") hard.push_back(family.members[14].vector);
        if (family.name == "random10_d70" || family.name == "nearfull10_z15") hard.push_back(family.members[0].vector);
    }
    for (const auto& family : qv_bench::wideFamilies()) {
        for (const auto& member : family.members) {
            if (member.name == "carry8" || member.name == "majority16") hard.push_back(member.vector);
        }
        if (family.name == "random12_d50") hard.push_back(family.members[0].vector);
    }
    // 58,884 true rows of 16 inputs, 335,084 primes: finding them takes about 0.7 s.
    hard.push_back(qv_bench::randomFamily(16, 0.9, 1, 1930).members[0].vector);
    // Cancel is raised early (while the primes are found), midway and late.
    const int raiseAfterMs[] = {100, 300, 1000};
    double worst = 0.0;
    for (auto _ : state) {
        for (const auto& v : hard) {
            for (int after : raiseAfterMs) {
                std::atomic<bool> cancel{false};
                qv::LongTaskControl control;
                control.cancel = &cancel;
                qv::MinFormStatus status = qv::MinFormStatus::Ok;
                std::thread worker([&] { status = qv::minDnf(v, qv::MinFormParams{true, control}).status; });
                std::this_thread::sleep_for(std::chrono::milliseconds(after));
                const auto raised = std::chrono::steady_clock::now();
                cancel = true;
                worker.join();
                const double latency =
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - raised).count();
                // A search that ended before the cancel has no latency to report.
                if (status == qv::MinFormStatus::Stopped) worst = std::max(worst, latency);
                if (std::getenv("QV_BENCH_VERBOSE") != nullptr)
                    std::fprintf(stderr, "function %zu, cancel after %d ms: %s, %.1f ms\n",
                                 static_cast<std::size_t>(&v - hard.data()), after,
                                 status == qv::MinFormStatus::Stopped ? "stopped" : "ended first", latency);
            }
        }
    }
    state.counters["functions"] = static_cast<double>(hard.size());
    state.counters["latency_ms"] = worst;
}
BENCHMARK(cancelLatency)->Name("BM_CancelLatency")->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    registerFamilies(qv_bench::hardFamilies10());
    registerFamilies(qv_bench::wideFamilies());
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
