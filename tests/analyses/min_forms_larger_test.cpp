// Minimal forms of 7 to 10 inputs, past the exhaustive search, proved minimal
// without the code under test: the plain exact cover search of tests/support
// where its chart is small, a set of true rows no two of which share a prime
// (min_forms_reference::independentTrueRows: each needs a term of its own),
// and a Lagrangian bound over the prime chart. Every form must agree with its
// function; the functions no proof reaches are counted, not passed silently.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "analyses/min_forms.h"
#include "analyses/min_forms_reference.h"
#include "support/cover_reference.h"
#include "support/form_check.h"
#include "support/values.h"

namespace qv {
namespace {

using testing::inputNames;
using testing::makeVector;
using testing::randomVector;

MinFormResult dnf(const Tfuncvector& v) { return minDnf(v, MinFormParams{true}); }

// Whether a Lagrangian bound over the prime chart shows that no form has
// fewer terms than `terms`.
bool boundReaches(const Tfuncvector& v, int n, std::size_t terms) {
    const int size = static_cast<int>(terms);
    return testing::lagrangianLowerBound(testing::primeChart(v, n), size) > size - 1 + 1e-6;
}

TEST(MinFormsLarger, AgreeWithThePlainCoverSearch) {
    std::mt19937_64 rng(77);
    int checked = 0;
    for (int round = 0; round < 40; ++round) {
        const int n = 7 + round % 2;
        const auto v = randomVector(n, n == 7 ? 0.2 : 0.1, rng);
        const std::string expected = min_forms_reference::plainSearchText(v, n, 48);
        if (expected.empty()) continue;
        const auto o = dnf(v);
        EXPECT_EQ(o.text(), expected) << "round " << round;
        EXPECT_TRUE(testing::agreesOnSpecifiedRows(o, v)) << "round " << round;
        ++checked;
    }
    EXPECT_GT(checked, 20);
}

// Past the plain search: the number of terms is proved minimal by the
// Lagrangian bound, and on the sparsest by rows that share no prime; every
// term is a prime.
TEST(MinFormsLarger, DenseFunctionsReachAProvedMinimum) {
    std::mt19937_64 rng(5);
    struct Shape {
        int n;
        double density;
    };
    std::mt19937_64 shuffles(3);
    int proved = 0;  // by independentTrueRows
    for (const Shape s : {Shape{8, 0.5}, Shape{9, 0.3}, Shape{10, 0.1}}) {
        const auto v = randomVector(s.n, s.density, rng);
        const auto o = dnf(v);
        ASSERT_EQ(o.status, MinFormStatus::Ok) << s.n << " inputs";
        EXPECT_TRUE(testing::agreesOnSpecifiedRows(o, v)) << s.n << " inputs";
        EXPECT_TRUE(boundReaches(v, s.n, o.terms.size())) << s.n << " inputs";
        const std::size_t bound = min_forms_reference::independentTrueRows(v, shuffles);
        EXPECT_GE(o.terms.size(), bound) << s.n << " inputs";
        proved += o.terms.size() == bound;
        const auto primes = primeImplicants(testing::gluingRows(v), s.n);
        for (const Cube& term : o.terms) {
            EXPECT_NE(std::find(primes.begin(), primes.end(), term), primes.end()) << termText(term, o.inputs);
        }
    }
    // The rows that share no prime prove one of the three (10 inputs); the
    // denser two are past them.
    EXPECT_GE(proved, 1);
}

TEST(MinFormsLarger, ExclusiveOrOfTenKeepsEveryMinterm) {
    std::string digits;
    for (int k = 0; k < 1024; ++k) digits += std::popcount(static_cast<unsigned>(k)) % 2 == 1 ? '1' : '0';
    const auto v = makeVector(inputNames(10), digits);
    const auto o = dnf(v);
    EXPECT_EQ(o.status, MinFormStatus::Ok);
    EXPECT_EQ(o.terms.size(), 512u);
    EXPECT_TRUE(testing::agreesOnSpecifiedRows(o, v));
}

std::string digitsOf(int n, const std::vector<Cube>& cubes) {
    std::string digits(std::size_t{1} << n, '0');
    for (std::size_t row = 0; row < digits.size(); ++row) {
        for (const Cube& c : cubes) {
            if (c.covers(row)) digits[row] = '1';
        }
    }
    return digits;
}

// k cubes of about half the inputs each, every two of them opposed in at
// least two inputs: no two can be glued, and no consensus term joins them.
std::vector<Cube> separatedCubes(int n, int k, std::mt19937_64& rng) {
    std::vector<Cube> cubes;
    while (static_cast<int>(cubes.size()) < k) {
        Cube c;
        for (int j = 0; j < n; ++j) {
            if (rng() % 3 == 0) continue;
            c.present |= std::uint64_t{1} << j;
            if (rng() % 2) c.polarity |= std::uint64_t{1} << j;
        }
        bool apart = true;
        for (const Cube& d : cubes) {
            apart = apart && std::popcount((c.polarity ^ d.polarity) & c.present & d.present) >= 2;
        }
        if (apart) cubes.push_back(c);
    }
    return cubes;
}

TEST(MinFormsLarger, SeparatedCubesAreProvedMinimal) {
    std::mt19937_64 rng(2024);
    for (int round = 0; round < 18; ++round) {
        const int n = 8 + round % 3;
        const int k = 3 + round % 9;
        const auto v = makeVector(inputNames(n), digitsOf(n, separatedCubes(n, k, rng)));
        const auto o = dnf(v);
        ASSERT_EQ(o.status, MinFormStatus::Ok) << "round " << round;
        EXPECT_TRUE(testing::agreesOnSpecifiedRows(o, v)) << "round " << round << ": " << o.text();
        EXPECT_EQ(o.terms.size(), static_cast<std::size_t>(k)) << "round " << round;
        EXPECT_EQ(min_forms_reference::independentTrueRows(v, rng), static_cast<std::size_t>(k)) << "round " << round;
    }
}

TEST(MinFormsLarger, RandomFunctionsOfEightToTenInputs) {
    std::mt19937_64 rng(810);
    std::mt19937_64 shuffles(17);
    int proved = 0, searched = 0, bounded = 0, open = 0;
    for (int round = 0; round < 30; ++round) {
        const int n = 8 + round % 3;
        const double density = (round / 3 % 3 == 0 ? 0.04 : round / 3 % 3 == 1 ? 0.1 : 0.3) * (n == 8 ? 2 : 1);
        std::string digits(std::size_t{1} << n, '0');
        for (char& d : digits) d = std::uniform_real_distribution<double>(0, 1)(rng) < density ? '1' : '0';
        const auto v = makeVector(inputNames(n), digits);
        const auto o = dnf(v);
        ASSERT_EQ(o.status, MinFormStatus::Ok) << "round " << round;
        ASSERT_TRUE(testing::agreesOnSpecifiedRows(o, v)) << "round " << round << ": " << o.text();
        const std::size_t terms = o.terms.size();
        const std::size_t bound = min_forms_reference::independentTrueRows(v, shuffles);
        EXPECT_GE(terms, bound) << "round " << round;
        if (terms == bound) {
            ++proved;
            continue;
        }
        const auto chart = testing::primeChart(v, n);
        if (chart.rows <= 256 && chart.columns.size() <= 48) {
            EXPECT_EQ(static_cast<int>(terms), testing::smallCoverMinimum(chart)) << "round " << round;
            ++searched;
        } else if (boundReaches(v, n, terms)) {
            ++bounded;
        } else {
            ++open;
        }
    }
    // With these seeds the rows that share no prime prove 19 of the 30 minima,
    // the plain search one more and the Lagrangian bound the other 10. A
    // weaker bound or a larger cover than the minimum shows here.
    EXPECT_GE(proved, 19);
    EXPECT_GE(searched, 1);
    EXPECT_GE(bounded, 10);
    EXPECT_EQ(open, 0);
}

// Partially defined functions: a sparse one for the DNF and its complement
// for the CNF, so that both searches cover the few true rows of the sparse
// one, and the rows that share no prime bound both.
TEST(MinFormsLarger, PartialFunctionsReachAProvedMinimum) {
    std::mt19937_64 rng(8910);
    int proved = 0;
    for (int round = 0; round < 24; ++round) {
        const int n = 8 + round % 3;
        const auto sparse = makeVector(inputNames(n), testing::randomDigits(n, n == 8 ? 0.15 : 0.08, 0.2, rng));
        const auto dense = min_forms_reference::complemented(sparse);
        struct Form {
            const Tfuncvector& given;
            MinFormResult actual;
        };
        const Form forms[] = {
            {sparse, minDnf(sparse, MinFormParams{true})},
            {dense, minCnf(dense, MinFormParams{true})},
        };
        const std::size_t bound = min_forms_reference::independentTrueRows(sparse, rng);
        for (const auto& form : forms) {
            ASSERT_EQ(form.actual.status, MinFormStatus::Ok) << "round " << round;
            EXPECT_TRUE(testing::agreesOnSpecifiedRows(form.actual, form.given)) << "round " << round;
            const std::size_t terms = form.actual.terms.size();
            EXPECT_GE(terms, bound) << "round " << round;
            proved += terms == bound;
        }
    }
    // Most forms (44 of the 48 with this seed) are proved minimal by the bound alone.
    EXPECT_GE(proved, 40);
}

}  // namespace
}  // namespace qv
