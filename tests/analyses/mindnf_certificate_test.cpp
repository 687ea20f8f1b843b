// Minimal DNFs of 8 to 10 inputs proved minimal without the solver: a set of
// true rows no two of which share a prime implicant (min_forms_reference::
// independentTrueRows) bounds the number of terms from below, so a valid cover
// of that many terms is a minimum. Where the bound falls short, the plain
// exact cover search of the reference decides when the chart is small enough
// for it to finish; the remaining functions are counted, not passed silently.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "analyses/cube.h"
#include "analyses/min_forms.h"
#include "analyses/min_forms_reference.h"
#include "support/cover_reference.h"
#include "support/form_check.h"
#include "support/values.h"

namespace qv {
namespace {

using testing::makeVector;

std::vector<std::string> inputNames(int n) {
    std::vector<std::string> names;
    for (int i = 0; i < n; ++i) names.push_back(std::string(1, static_cast<char>('a' + i)));
    return names;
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
        for (const Cube& d : cubes) apart = apart && std::popcount((c.polarity ^ d.polarity) & c.present & d.present) >= 2;
        if (apart) cubes.push_back(c);
    }
    return cubes;
}

MinFormResult dnf(const Tfuncvector& v) { return minDnf(v, MinFormParams{true}); }

TEST(MinDnfCertificate, SeparatedCubesAreProvedMinimal) {
    std::mt19937_64 rng(2024);
    for (int round = 0; round < 18; ++round) {
        const int n = 8 + round % 3;
        const int k = 3 + round % 9;
        const auto v = makeVector(inputNames(n), digitsOf(n, separatedCubes(n, k, rng)));
        const auto o = dnf(v);
        ASSERT_EQ(o.status, MinFormStatus::Ok) << "round " << round;
        const std::vector<Cube>& cubes = o.terms;
        EXPECT_TRUE(testing::agreesOnSpecifiedRows(o, v)) << "round " << round << ": " << o.text();
        EXPECT_EQ(cubes.size(), static_cast<std::size_t>(k)) << "round " << round;
        EXPECT_EQ(min_forms_reference::independentTrueRows(v, rng), static_cast<std::size_t>(k)) << "round " << round;
    }
}

TEST(MinDnfCertificate, RandomFunctionsOfEightToTenInputs) {
    std::mt19937_64 rng(810);
    std::mt19937_64 shuffles(17);
    int proved = 0, searched = 0, open = 0;
    for (int round = 0; round < 30; ++round) {
        const int n = 8 + round % 3;
        const double density = (round / 3 % 3 == 0 ? 0.04 : round / 3 % 3 == 1 ? 0.1 : 0.3) * (n == 8 ? 2 : 1);
        std::string digits(std::size_t{1} << n, '0');
        for (char& d : digits) d = std::uniform_real_distribution<double>(0, 1)(rng) < density ? '1' : '0';
        const auto v = makeVector(inputNames(n), digits);
        const auto o = dnf(v);
        ASSERT_EQ(o.status, MinFormStatus::Ok) << "round " << round;
        const std::vector<Cube>& cubes = o.terms;
        ASSERT_TRUE(testing::agreesOnSpecifiedRows(o, v)) << "round " << round << ": " << o.text();
        const std::size_t bound = min_forms_reference::independentTrueRows(v, shuffles);
        EXPECT_GE(cubes.size(), bound) << "round " << round;
        if (cubes.size() == bound) {
            ++proved;
            continue;
        }
        const auto chart = testing::primeChart(v, n);
        if (chart.rows <= 256 && chart.columns.size() <= 48) {
            EXPECT_EQ(static_cast<int>(cubes.size()), testing::smallCoverMinimum(chart)) << "round " << round;
            ++searched;
        } else {
            ++open;
        }
    }
    // With these seeds the bound proves 19 of the 30 minima and the plain search
    // one more; 10 dense ones are past both (open). A weaker bound or a
    // larger cover than the minimum shows here.
    EXPECT_GE(proved, 19);
    EXPECT_GE(searched, 1);
    EXPECT_LE(open, 10);
}

}  // namespace
}  // namespace qv
