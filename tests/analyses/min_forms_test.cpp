// Minimal forms on the method's own examples and edge cases: the texts of
// both forms (ties broken towards the largest selection, don't-care rows
// covered where that saves terms, the constant forms), the prime list in the
// gluing's order, vectors whose alphabet and values do not match one to one,
// the size limits, and the search's own data recorded only when asked.
#include "analyses/min_forms.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "commands/min_form_error.h"
#include "support/form_check.h"
#include "support/values.h"

namespace qv {
namespace {

using testing::inputNames;
using testing::makeVector;

struct Example {
    std::vector<std::string> inputs;
    std::string digits;
    std::string dnf;
    std::string cnf;  // empty where the example is the DNF's alone
};

// The error a command reports for a form, and its text.
void expectForm(const MinFormResult& form, const std::string& text, const std::string& label) {
    EXPECT_EQ(minFormError(form.status), ErrNone) << label;
    EXPECT_EQ(form.text(), text) << label;
}

TEST(MinForms, ExamplesAndEdgeCases) {
    const std::vector<Example> cases = {
        {{"a", "b"}, "0111", "b|a", "(a|b)"},
        {{"a", "b"}, "0110", "!a&b|a&!b", "(a|b)&(!a|!b)"},
        {{"a", "b"}, "1101", "!a|b", ""},
        {{"a", "b"}, "0001", "a&b", "(a)&(b)"},
        {{"a", "b"}, "1111", "1", "1"},
        {{"a", "b"}, "0000", "0", "0"},
        {{"a", "b", "c"}, "00010111", "b&c|a&c|a&b", ""},
        // Two selections of three cover it, s = 25 and s = 38: the later wins.
        {{"a", "b", "c"}, "11100111", "!a&!c|!b&c|a&b", ""},
        {{"a", "b", "c"}, "00000000", "0", ""},
        {{"a", "b", "c"}, "11111111", "1", ""},
        {{"a"}, "01", "a", ""},
        {{"a"}, "10", "!a", ""},
        {{}, "0", "0", ""},
        {{}, "1", "1", ""},
        // Names as stored, whatever their length.
        {{"alpha", "b12"}, "0010", "alpha&!b12", ""},
        // The don't-care row (a, !b) read as 1 lets b cover both true rows.
        {{"a", "b"}, "01-1", "b", "(b)"},
        {{"a", "b"}, "----", "0", "1"},
        {{"a", "b"}, "0--0", "0", "0"},
        {{"a", "b"}, "1--1", "1", "1"},
        // a is 1 on both true rows and otherwise on don't-care rows only.
        {{"a", "b", "c"}, "-0-0-1-1", "a", "(a)"},
        {{"p"}, "-1", "1", "1"},
        {{}, "-", "0", "1"},
    };
    for (const auto& c : cases) {
        const auto v = makeVector(c.inputs, c.digits);
        expectForm(minDnf(v, MinFormParams{false}), c.dnf, "dnf of " + c.digits);
        if (!c.cnf.empty()) expectForm(minCnf(v, MinFormParams{false}), c.cnf, "cnf of " + c.digits);
    }
}

TEST(MinForms, PrimeListFollowsTheGluingStages) {
    EXPECT_EQ(testing::primeTexts(makeVector({"a", "b"}, "0111")), (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(testing::primeTexts(makeVector({"a", "b", "c"}, "11100111")),
              (std::vector<std::string>{"!a&!b", "!a&!c", "!b&c", "b&!c", "a&c", "a&b"}));
    // Implicants that stop gluing early come first: the minterm a&b&c stays
    // whole while rows 0 and 1 glue to !a&!b.
    EXPECT_EQ(testing::primeTexts(makeVector({"a", "b", "c"}, "11000001")),
              (std::vector<std::string>{"a&b&c", "!a&!b"}));
}

// Vectors whose alphabet and values do not match one to one.
TEST(MinForms, ConstantEntriesAndIncompleteVectors) {
    const std::vector<Example> cases = {
        // x|0 scanned from its text: inputs x and an entry "0" that takes no bit.
        {{"x", "0"}, "01", "x", ""},
        {{"1", "p", "0", "q"}, "0010", "p&!q", ""},
        // Two values over two inputs: the rows that are not stored count as 0.
        {{"x", "y"}, "01", "!x&y", ""},
        {{"x", "y"}, "11", "!x", ""},
        // More values than rows: only the rows of the inputs are read.
        {{}, "0110", "0", ""},
        {{"a"}, "1001", "!a", ""},
    };
    for (const auto& c : cases) {
        expectForm(minDnf(makeVector(c.inputs, c.digits), MinFormParams{false}), c.dnf, c.digits);
    }
}

// Past the system's bounds (65,536 values; 64 inputs in one conjunction) the
// minimal form is refused with error 5 instead of running away.
TEST(MinForms, OversizedVectorsAreRefused) {
    const auto big = makeVector(inputNames(17), std::string(std::size_t{1} << 17, '1'));
    const MinFormResult refusedBig = minDnf(big, MinFormParams{true});
    EXPECT_EQ(minFormError(refusedBig.status), ErrUnallowed);
    EXPECT_EQ(refusedBig.text(), "");

    std::vector<std::string> many;
    for (int i = 0; i < 65; ++i) many.push_back(std::to_string(i).insert(0, 1, 'x'));
    const MinFormResult wide = minDnf(makeVector(many, "01"), MinFormParams{true});
    EXPECT_EQ(minFormError(wide.status), ErrUnallowed);
    EXPECT_EQ(wide.text(), "");

    // 64 inputs still fit: two stored values, the rest of the rows count as 0.
    many.pop_back();
    std::string expected;
    for (int i = 0; i < 64; ++i) {
        if (i > 0) expected += '&';
        if (i < 63) expected += '!';
        expected += many[static_cast<std::size_t>(i)];
    }
    expectForm(minDnf(makeVector(many, "01"), MinFormParams{true}), expected, "64 inputs");
}

// The search's own data, recorded only when asked.
TEST(MinForms, StepsAreRecordedOnlyWhenAsked) {
    const auto v = makeVector({"a", "b", "c"}, "11100111");
    EXPECT_FALSE(minDnf(v, MinFormParams{false}).steps.has_value());

    MinFormParams params;
    params.recordSteps = true;
    const auto result = minDnf(v, params);
    ASSERT_TRUE(result.steps.has_value());
    const auto& steps = *result.steps;
    EXPECT_EQ(result.text(), "!a&!c|!b&c|a&b");
    // Stage 1: six minterms, all glued; stage 2: six pairs, none glued.
    ASSERT_EQ(steps.stages.size(), 2u);
    EXPECT_EQ(steps.stages[0].implicants.size(), 6u);
    EXPECT_EQ(steps.stages[0].glued, std::vector<char>(6, 1));
    EXPECT_EQ(steps.stages[1].glued, std::vector<char>(6, 0));
    EXPECT_EQ(steps.primes.size(), 6u);
    EXPECT_EQ(steps.chartRows, (std::vector<std::uint64_t>{0, 1, 2, 5, 6, 7}));
    // Primes !a&!b, !a&!c, !b&c, b&!c, a&c, a&b: every row lies in two.
    EXPECT_EQ(steps.chart, (std::vector<std::vector<int>>{{0, 1}, {0, 2}, {1, 3}, {2, 4}, {3, 5}, {4, 5}}));
    EXPECT_TRUE(steps.essential.empty());
    EXPECT_EQ(steps.chosen, (std::vector<int>{1, 2, 5}));
    EXPECT_EQ(steps.minimumTerms, 3);
    // The form's terms are the chosen primes, in their order.
    EXPECT_EQ(result.terms, (std::vector<Cube>{steps.primes[1], steps.primes[2], steps.primes[5]}));

    // The CNF records the search on the complement: 01-0 complemented is
    // 10-1, primes !b and a, each alone on a row.
    const auto clauses = minCnf(makeVector({"a", "b"}, "01-0"), params);
    ASSERT_TRUE(clauses.steps.has_value());
    EXPECT_EQ(clauses.text(), "(b)&(!a)");
    EXPECT_EQ(clauses.steps->chartRows, (std::vector<std::uint64_t>{0, 3}));
    EXPECT_EQ(clauses.steps->essential, (std::vector<int>{0, 1}));
    EXPECT_EQ(clauses.steps->chosen, (std::vector<int>{0, 1}));
}

}  // namespace
}  // namespace qv
