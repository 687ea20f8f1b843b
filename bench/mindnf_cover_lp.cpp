// Writes the cover problem of every function of the hard families as an LP
// file (CPLEX LP format: minimise the number of primes taken, each true row
// covered at least once, binary variables), one file per function under
// <dir>/<family>/, so that an ILP solver can be timed on exactly the problems
// the minimal DNF solves. Without a directory it only says how to call it.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "analyses/primes.h"
#include "mindnf_families.h"

namespace {

void writeCover(const qv::Tfuncvector& v, int n, const std::filesystem::path& file) {
    std::vector<std::uint64_t> onRows;
    for (std::size_t r = 0; r < v.values.size(); ++r) {
        if (v.values[r] != 0) onRows.push_back(r);
    }
    const auto primes = qv::primeImplicants(onRows, n);
    std::ofstream out(file);
    out << "Minimize\n obj:";
    for (std::size_t j = 0; j < primes.size(); ++j) out << (j % 16 == 15 ? "\n" : "") << " + x" << j;
    out << "\nSubject To\n";
    for (std::size_t t = 0; t < onRows.size(); ++t) {
        out << " r" << t << ":";
        for (std::size_t j = 0; j < primes.size(); ++j) {
            if (primes[j].covers(onRows[t])) out << " + x" << j;
        }
        out << " >= 1\n";
    }
    out << "Binary\n";
    for (std::size_t j = 0; j < primes.size(); ++j) out << " x" << j << "\n";
    out << "End\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::puts("usage: mindnf_cover_lp DIR [wide]  (writes DIR/<family>/<function>.lp)");
        return 0;
    }
    const std::filesystem::path dir = argv[1];
    const bool wide = argc > 2 && std::string(argv[2]) == "wide";
    for (const auto& family : wide ? qv_bench::wideFamilies() : qv_bench::hardFamilies10()) {
        std::filesystem::create_directories(dir / family.name);
        for (const auto& member : family.members) {
            writeCover(member.vector, member.vector.alphabet.top() - 1, dir / family.name / (member.name + ".lp"));
        }
    }
    return 0;
}
