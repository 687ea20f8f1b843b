// Plain reference implementations for the minimal form tests.
//
// exhaustiveMinDnf follows the method step by step: minterms, gluing stages
// with quadratic scans over flag arrays, the prime texts, and the search over
// every selection number s from 0 to 2^p - 1, keeping the last smallest
// selection that reproduces the vector. Candidates are evaluated directly on
// the rows (the disjunction of the selected implicants) instead of through a
// formula. A row holding kDontCare may come out either way: a selection
// reproduces the vector when it holds on every 1 row and on no 0 row.
// exhaustiveMinCnf runs the same search on the complemented vector (0 and 1
// swapped, don't-care kept) and writes the clauses of the negations.
//
// plainSearchText runs the plain exact cover search of tests/support on the
// prime chart, for functions too big for the exhaustive search.
//
// independentTrueRows is a certificate of minimality that needs no solver: two
// true rows share a prime implicant exactly when the smallest cube holding both
// has no 0 row (don't-care rows may be in it), so true rows that pairwise share
// none each need a term of their own, and their number bounds K from below.
#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "workspace/types.h"

namespace qv::min_forms_reference {

struct Timplicant {
    std::vector<int> polarity;  // indexed like the alphabet; entries 0 and 1 unused
    std::vector<int> present;
};

// The prime implicants in the order the gluing stages give them, gluing the 1
// rows and the don't-care rows. The vector must have no constant entries and
// 2^n values.
std::vector<Timplicant> primes(const Tfuncvector& vector);

// The text of one implicant: literals in alphabet order, "1" for none.
std::string implicantText(const Timplicant& m, const Talphabet& alphabet);

struct ExhaustiveResult {
    std::vector<std::string> primeTexts;
    std::string text;
};

// The whole method. Runs 2^p selections: keep p small.
ExhaustiveResult exhaustiveMinDnf(const Tfuncvector& vector);
ExhaustiveResult exhaustiveMinCnf(const Tfuncvector& vector);

// 0 and 1 swapped, kDontCare kept.
Tfuncvector complemented(const Tfuncvector& vector);

// The minimal DNF the plain cover search gives over the gluing's primes of the
// vector's first n inputs: the largest cover of the smallest size, written as
// the minimal form writes it. Empty when the chart has no true row, more than
// 256 true rows or more than `maxPrimes` primes (past the plain search).
std::string plainSearchText(const Tfuncvector& vector, int n, std::size_t maxPrimes);

// Whether true rows a and b lie in one prime implicant of the vector.
bool shareAPrime(const Tfuncvector& vector, std::uint64_t a, std::uint64_t b);

// The largest set found, greedily over `attempts` shuffled orders of the true
// rows, of true rows no two of which share a prime implicant: a lower bound on
// the number of terms of any DNF of the vector.
std::size_t independentTrueRows(const Tfuncvector& vector, std::mt19937_64& rng, int attempts = 20);

}  // namespace qv::min_forms_reference
