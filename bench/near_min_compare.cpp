// The near-minimal DNF on the families where the exact search does not
// finish, with each function also written for the peers the benchmark script
// runs beside it: a PLA file (on-set rows) for Espresso and an LP file (the
// prime chart as a set cover, binary variables) for CBC. One line per
// function: family, member, our terms, our proven bound, our time in ms (the
// whole call: primes, chart, search and the greedy fallback). The script
// gives CBC the same time per function.
//   near_min_compare DIR [quick]   (quick: two functions per family)
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "analyses/near_min.h"
#include "analyses/primes.h"
#include "mindnf_families.h"

namespace {

using qv_bench::Family;

std::vector<Family> nearFamilies(int count) {
    std::vector<Family> all;
    for (int d : {7, 8, 9}) all.push_back(qv_bench::randomFamily(10, d / 10.0, count, 4300u + static_cast<unsigned>(d)));
    all.push_back(qv_bench::nearFullFamily(10, count, 15, 35, 4310));
    all.push_back(qv_bench::nearFullFamily(10, count, 40, 90, 4311));
    for (int n : {12, 14, 16}) {
        for (int d = 1; d <= 5; ++d) {
            all.push_back(qv_bench::randomFamily(n, d / 10.0, count, 4320u + static_cast<unsigned>(10 * n + d)));
        }
    }
    return all;
}

std::vector<std::uint64_t> trueRows(const qv::Tfuncvector& v) {
    std::vector<std::uint64_t> rows;
    for (std::size_t r = 0; r < v.values.size(); ++r) {
        if (v.values[r] == 1) rows.push_back(r);
    }
    return rows;
}

void writePla(const qv::Tfuncvector& v, int n, const std::filesystem::path& file) {
    const auto rows = trueRows(v);
    std::ofstream out(file);
    out << ".i " << n << "\n.o 1\n.p " << rows.size() << "\n";
    for (std::uint64_t r : rows) {
        for (int b = n - 1; b >= 0; --b) out << ((r >> b) & 1u ? '1' : '0');
        out << " 1\n";
    }
    out << ".e\n";
}

// The chart as a set cover: each true row covered by one of its primes.
void writeLp(const qv::Tfuncvector& v, int n, const std::filesystem::path& file) {
    const auto rows = trueRows(v);
    const auto primes = qv::primesBySplitting(rows, n);
    std::vector<std::vector<std::size_t>> byRow(std::size_t{1} << n);
    for (std::size_t j = 0; j < primes.size(); ++j) {
        const std::uint64_t all = (std::uint64_t{1} << n) - 1;
        const std::uint64_t fixed = primes[j].polarity & primes[j].present;
        const std::uint64_t free = all & ~primes[j].present;
        std::uint64_t sub = 0;
        do {
            byRow[fixed | sub].push_back(j);
            sub = (sub - free) & free;
        } while (sub != 0);
    }
    std::ofstream out(file);
    out << "Minimize\n obj:";
    for (std::size_t j = 0; j < primes.size(); ++j) out << (j % 16 == 15 ? "\n" : "") << " + x" << j;
    out << "\nSubject To\n";
    for (std::size_t t = 0; t < rows.size(); ++t) {
        out << " r" << t << ":";
        for (std::size_t j : byRow[rows[t]]) out << " + x" << j;
        out << " >= 1\n";
    }
    out << "Binary\n";
    for (std::size_t j = 0; j < primes.size(); ++j) out << " x" << j << "\n";
    out << "End\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::puts("usage: near_min_compare DIR [quick]  (writes DIR/<family>/<function>.pla and .lp)");
        return 0;
    }
    const std::filesystem::path dir = argv[1];
    const bool quick = argc > 2 && std::string(argv[2]) == "quick";
    for (const Family& family : nearFamilies(quick ? 2 : 5)) {
        std::filesystem::create_directories(dir / family.name);
        for (const auto& member : family.members) {
            const int n = member.vector.alphabet.top() - 1;
            writePla(member.vector, n, dir / family.name / (member.name + ".pla"));
            writeLp(member.vector, n, dir / family.name / (member.name + ".lp"));
            const auto start = std::chrono::steady_clock::now();
            const qv::NearMinResult near = qv::nearMinDnf(member.vector, qv::NearMinParams{});
            const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
            std::printf("%s %s %zu %d %lld\n", family.name.c_str(), member.name.c_str(), near.form.terms.size(),
                        near.lowerBound, static_cast<long long>(ms.count()));
            std::fflush(stdout);
        }
    }
    return 0;
}
