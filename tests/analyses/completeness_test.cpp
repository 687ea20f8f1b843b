// Tests of the completeness verdict and the smallest basis of a system. The
// expected answers come from the class definitions applied pair by pair
// (class_reference.h) and from a search over every subsystem.
#include "analyses/completeness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <bit>
#include <random>
#include <string>
#include <vector>

#include "analyses/post.h"
#include "class_reference.h"

namespace qv {
namespace {

using testing::ClassMembership;
using testing::Values;

struct Expected {
    bool complete = false;
    std::vector<int> basis;
    bool holds[kPostClassCount] = {true, true, true, true, true};
    bool weak = false;
};

// Every subsystem in turn: the complete ones of the smallest size, and of
// those the first list of positions in lexicographic order.
Expected bruteForce(const std::vector<ClassMembership>& system) {
    Expected e;
    const int m = static_cast<int>(system.size());
    for (const auto& c : system) {
        for (int cls = 0; cls < kPostClassCount; ++cls) e.holds[cls] = e.holds[cls] && testing::inClass(c, cls);
    }
    for (unsigned subset = 1; subset < (1u << m); ++subset) {
        std::vector<int> positions;
        for (int i = 0; i < m; ++i) {
            if (subset & (1u << i)) positions.push_back(i);
        }
        bool complete = true;
        for (int cls = 0; cls < kPostClassCount; ++cls) {
            bool escaped = false;
            for (int i : positions) escaped = escaped || !testing::inClass(system[static_cast<std::size_t>(i)], cls);
            complete = complete && escaped;
        }
        if (!complete) continue;
        if (!e.complete || positions.size() < e.basis.size() ||
            (positions.size() == e.basis.size() && positions < e.basis)) {
            e.basis = positions;
        }
        e.complete = true;
    }
    e.weak = !e.complete && !e.holds[2] && !e.holds[3] && !e.holds[4];
    return e;
}

std::string describe(const std::vector<Values>& system) {
    std::string s;
    for (const auto& f : system) {
        s += s.empty() ? "{" : ",";
        for (auto d : f) s += d ? '1' : '0';
    }
    return s + "}";
}

// The analysis is fed the flags the program computes (postClasses), and must
// agree with the definitions in everything it returns.
void checkSystem(const std::vector<Values>& system) {
    std::vector<PostFlags> flags;
    std::vector<ClassMembership> defined;
    for (const auto& f : system) {
        const int n = static_cast<int>(std::countr_zero(f.size()));
        flags.push_back(postClasses(testing::vectorOf(n, f)));
        defined.push_back(testing::membership(f));
    }
    const SystemCompleteness got = systemCompleteness(flags);
    const Expected want = bruteForce(defined);
    const std::string what = describe(system);
    ASSERT_EQ(got.complete, want.complete) << what;
    EXPECT_EQ(got.basis, want.basis) << what;
    const bool holds[] = {got.holdsAll.t0, got.holdsAll.t1, got.holdsAll.l, got.holdsAll.s, got.holdsAll.m};
    for (int cls = 0; cls < kPostClassCount; ++cls) EXPECT_EQ(holds[cls], want.holds[cls]) << what << " class " << cls;
    EXPECT_EQ(got.weak, want.weak) << what;
}

TEST(SystemCompleteness, EveryPairOfFunctionsOfUpToTwoInputs) {
    int complete = 0;
    int pairs = 0;
    for (int n = 0; n <= 2; ++n) {
        const unsigned functions = 1u << (1u << n);
        for (unsigned a = 0; a < functions; ++a) {
            for (unsigned b = 0; b < functions; ++b) {
                checkSystem({testing::valuesOf(n, a), testing::valuesOf(n, b)});
                if (::testing::Test::HasFatalFailure()) return;
                std::vector<PostFlags> flags = {postClasses(testing::vectorOf(n, testing::valuesOf(n, a))),
                                                postClasses(testing::vectorOf(n, testing::valuesOf(n, b)))};
                complete += systemCompleteness(flags).complete;
                ++pairs;
            }
        }
    }
    EXPECT_EQ(pairs, 4 + 16 + 256);
    // Both outcomes occur: the sweep is not one-sided.
    EXPECT_GT(complete, 0);
    EXPECT_LT(complete, pairs);
}

// A random function, often pushed into one or several classes so that
// systems needing bases of two, three and four functions all occur.
Values randomFunction(int n, std::mt19937& rng) {
    const std::size_t rows = std::size_t{1} << n;
    Values f(rows);
    for (auto& d : f) d = static_cast<std::uint8_t>(rng() & 1u);
    const unsigned kind = rng() % 10;
    if (kind == 0) f[0] = 0;                                     // T0
    if (kind == 1) f[rows - 1] = 1;                              // T1
    if (kind == 2 || kind == 3) {                                // M: the true rows closed upwards
        Values up(rows, 0);
        for (std::size_t y = 0; y < rows; ++y) {
            for (std::size_t x = 0; x < rows; ++x) up[y] |= testing::under(x, y) ? f[x] : 0;
        }
        f = up;
        if (kind == 3 && rows > 1) f.front() = 0, f.back() = 1;  // and also T0, T1
    }
    if (kind == 4 || kind == 5) {                                // L: a constant xor some inputs
        // kind 5 with three inputs: a xor b xor c, in every class but M
        const unsigned pick = kind == 5 && n == 3 ? 0b1110u : static_cast<unsigned>(rng());
        for (std::size_t k = 0; k < rows; ++k) {
            f[k] = static_cast<std::uint8_t>((pick & 1u) ^ (std::popcount(k & (pick >> 1)) & 1));
        }
    }
    if (kind == 6) {                                             // S: the upper half mirrors the lower
        for (std::size_t k = 0; k < rows / 2; ++k) f[rows - 1 - k] = f[k] ^ 1u;
    }
    if (kind == 7) std::fill(f.begin(), f.end(), f[0]);          // a constant
    return f;
}

TEST(SystemCompleteness, RandomSystemsOfUpToSixFunctionsOfUpToFourInputs) {
    std::mt19937 rng(15);
    std::map<std::size_t, int> basisSizes;
    for (int round = 0; round < 20000; ++round) {
        const int n = static_cast<int>(rng() % 5);
        const int m = 2 + static_cast<int>(rng() % 5);
        std::vector<Values> system;
        for (int i = 0; i < m; ++i) system.push_back(randomFunction(n, rng));
        checkSystem(system);
        if (::testing::Test::HasFatalFailure()) return;
        std::vector<PostFlags> flags;
        for (const auto& f : system) flags.push_back(postClasses(testing::vectorOf(n, f)));
        const auto got = systemCompleteness(flags);
        if (got.complete) {
            // Post: a function outside T0 is also outside T1 or outside S, so
            // four functions always suffice.
            EXPECT_LE(got.basis.size(), 4u) << describe(system);
            ++basisSizes[got.basis.size()];
        }
    }
    // The sweep reaches every basis size Post allows.
    for (std::size_t size = 1; size <= 4; ++size) EXPECT_GT(basisSizes[size], 0) << "no basis of size " << size;
}

TEST(SystemCompleteness, NamedSystems) {
    const Values andF = {0, 0, 0, 1}, orF = {0, 1, 1, 1}, xorF = {0, 1, 1, 0}, notF = {1, 0};
    const Values zero = {0}, one = {1}, nand = {1, 1, 1, 0}, imp = {1, 1, 0, 1};
    const struct {
        std::vector<Values> system;
        bool complete;
        std::vector<int> basis;
        PostFlags holdsAll;
        bool weak;
    } cases[] = {
        {{andF, orF, notF}, true, {0, 2}, {false, false, false, false, false}, false},
        {{andF, orF}, false, {}, {true, true, false, false, true}, false},
        {{zero, one, xorF}, false, {}, {false, false, true, false, false}, false},
        {{andF, xorF}, false, {}, {true, false, false, false, false}, true},
        {{andF, xorF, one}, true, {0, 1, 2}, {false, false, false, false, false}, false},
        {{imp, zero}, true, {0, 1}, {false, false, false, false, false}, false},
        {{andF, nand, notF}, true, {1}, {false, false, false, false, false}, false},
        {{one, zero, andF, {0, 1, 1, 0, 1, 0, 0, 1}}, true, {0, 1, 2, 3}, {false, false, false, false, false}, false},
        {{notF, notF}, false, {}, {false, false, true, true, false}, false},
    };
    for (const auto& c : cases) {
        std::vector<PostFlags> flags;
        for (const auto& f : c.system) {
            flags.push_back(postClasses(testing::vectorOf(static_cast<int>(std::countr_zero(f.size())), f)));
        }
        const auto got = systemCompleteness(flags);
        const std::string what = describe(c.system);
        EXPECT_EQ(got.complete, c.complete) << what;
        EXPECT_EQ(got.basis, c.basis) << what;
        EXPECT_EQ(got.holdsAll, c.holdsAll) << what;
        EXPECT_EQ(got.weak, c.weak) << what;
    }
}

TEST(SystemCompleteness, LargeSystemsAndEdgeSizes) {
    const PostFlags andF{true, true, false, false, true};
    const PostFlags notF{false, false, true, true, false};
    const PostFlags nand{false, false, false, false, false};

    // The basis reaches from the first operand to the last of a long system.
    std::vector<PostFlags> system(5000, andF);
    system.push_back(notF);
    auto got = systemCompleteness(system);
    ASSERT_TRUE(got.complete);
    EXPECT_EQ(got.basis, (std::vector<int>{0, 5000}));

    // A single complete function later in the system beats any pair.
    system.push_back(nand);
    got = systemCompleteness(system);
    EXPECT_EQ(got.basis, (std::vector<int>{5001}));

    // No operand at all: every class holds the (empty) system, not complete.
    got = systemCompleteness({});
    EXPECT_FALSE(got.complete);
    EXPECT_TRUE(got.basis.empty());
    EXPECT_EQ(got.holdsAll, (PostFlags{true, true, true, true, true}));
    EXPECT_FALSE(got.weak);

    got = systemCompleteness({nand});
    EXPECT_EQ(got.basis, (std::vector<int>{0}));
}

TEST(SystemCompleteness, ClassListsKeepTheirOrder) {
    EXPECT_EQ(classesOf({true, false, true, false, true}),
              (std::vector<PostClass>{PostClass::T0, PostClass::L, PostClass::M}));
    EXPECT_EQ(classesOf({false, true, false, true, false}), (std::vector<PostClass>{PostClass::T1, PostClass::S}));
    EXPECT_TRUE(classesOf({}).empty());
    EXPECT_EQ(classesOf({true, true, true, true, true}).size(), 5u);
}

}  // namespace
}  // namespace qv
