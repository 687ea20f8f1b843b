// The minimal DNF of every function of the hard families, timed one function
// at a time, as a plain program: the same source builds natively and to
// WebAssembly (scripts/bench-web.sh runs both and prints the ratio), where
// Google Benchmark is not to be had. Per family it prints one line:
//   family functions total_ms median_ms max_ms stopped digest
// `digest` is an FNV-1a hash of every result text in order, so two builds that
// found different forms show different digests. A stopped function (past the
// limit) counts as the limit and adds "stopped" to the digest. Standard
// error gets one line per function: family, name, ms, ok or stopped, hash.
// One function is minimised first, untimed, so that a WebAssembly engine has
// compiled the search with its optimising tier before the clock runs.
//   mindnf_family_times [hard|wide] [LIMIT_SECONDS] [FAMILY_PREFIX]
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "analyses/min_forms.h"
#include "mindnf_families.h"

namespace {

std::uint64_t fnv1a(std::uint64_t hash, const std::string& text) {
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ULL;
    }
    return hash;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string which = argc > 1 ? argv[1] : "hard";
    const double limit = argc > 2 ? std::atof(argv[2]) : 10.0;
    const std::string prefix = argc > 3 ? argv[3] : "";
    if ((which != "hard" && which != "wide") || !(limit > 0)) {
        std::fprintf(stderr, "usage: mindnf_family_times [hard|wide] [LIMIT_SECONDS] [FAMILY_PREFIX]\n");
        return 2;
    }
    const auto families = which == "hard" ? qv_bench::hardFamilies10() : qv_bench::wideFamilies();
    {
        const auto warmUp = qv_bench::randomFamily(9, 0.5, 1, 1899).members[0].vector;
        qv::LongTaskControl control;
        control.deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        (void)qv::minDnf(warmUp, qv::MinFormParams{true, control});
    }
    std::printf("%-22s %9s %10s %10s %10s %8s %s\n", "family", "functions", "total_ms", "median_ms", "max_ms",
                "stopped", "digest");
    double allMs = 0;
    for (const auto& family : families) {
        if (family.name.rfind(prefix, 0) != 0) continue;
        std::vector<double> ms;
        int stopped = 0;
        std::uint64_t digest = 1469598103934665603ULL;
        for (const auto& member : family.members) {
            qv::LongTaskControl control;
            const auto start = std::chrono::steady_clock::now();
            control.deadline = start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                           std::chrono::duration<double>(limit));
            const auto result = qv::minDnf(member.vector, qv::MinFormParams{true, control});
            const double took =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            const bool stop = result.status == qv::MinFormStatus::Stopped;
            const std::string text = stop ? "stopped" : result.status == qv::MinFormStatus::Ok ? result.text() : "failed";
            digest = fnv1a(digest, text);
            ms.push_back(stop ? limit * 1000 : took);
            stopped += stop ? 1 : 0;
            std::fprintf(stderr, "%s %s %.3f %s %016llx\n", family.name.c_str(), member.name.c_str(), took,
                         stop ? "stopped" : "ok", static_cast<unsigned long long>(fnv1a(1469598103934665603ULL, text)));
        }
        std::sort(ms.begin(), ms.end());
        double total = 0;
        for (double t : ms) total += t;
        allMs += total;
        std::printf("%-22s %9zu %10.0f %10.1f %10.1f %8d %016llx\n", family.name.c_str(), ms.size(), total,
                    ms.empty() ? 0.0 : ms[ms.size() / 2], ms.empty() ? 0.0 : ms.back(), stopped,
                    static_cast<unsigned long long>(digest));
        std::fflush(stdout);
    }
    std::printf("%-22s %9s %10.0f\n", "all", "", allMs);
    return 0;
}
