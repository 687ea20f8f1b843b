// Near-minimal forms against independent checks: on random functions with and
// without don't-care rows, for both forms, with the search given its time and
// with none (so that the stopped search's best cover and the greedy cover
// answer), every form agrees with its function, is made of primes of the
// gluing, and loses some true row when any term is dropped; its bound is never
// above the minimum of the reference enumeration (all_min_reference.h), and where the
// search finished the form is the minimal form itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "analyses/min_forms.h"
#include "analyses/min_forms_reference.h"
#include "analyses/near_min.h"
#include "all_min_reference.h"
#include "support/form_check.h"
#include "support/values.h"

namespace qv {
namespace {

constexpr MinFormKind kDnf = MinFormKind::Disjunctive;
constexpr MinFormKind kCnf = MinFormKind::Conjunctive;

// The vector whose true rows the form covers: the complement for the CNF.
Tfuncvector searched(MinFormKind form, const Tfuncvector& v) {
    return form == kDnf ? v : min_forms_reference::complemented(v);
}

NearMinResult nearForm(MinFormKind form, const Tfuncvector& v, double seconds,
                       const LongTaskControl& control = kNoLongTaskControl) {
    const NearMinParams params{control, seconds};
    return form == kDnf ? nearMinDnf(v, params) : nearMinCnf(v, params);
}

// Checks that need nothing of the code under test: the terms agree with the
// function, each is a prime of the searched vector (by the reference gluing),
// each is needed (without it some true row of the searched vector is lost),
// and the bound is at most the size.
void expectSoundForm(MinFormKind form, const Tfuncvector& v, const NearMinResult& near, const std::string& label) {
    ASSERT_EQ(near.form.status, MinFormStatus::Ok) << label;
    EXPECT_TRUE(testing::agreesOnSpecifiedRows(near.form, v)) << label << ": " << near.form.text();
    const Tfuncvector s = searched(form, v);
    std::set<std::string> primes;
    for (const auto& p : min_forms_reference::primes(s)) primes.insert(min_forms_reference::implicantText(p, s.alphabet));
    const std::vector<std::string> names = testing::inputNames(v.alphabet.inputCount());
    for (const Cube& term : near.form.terms) {
        EXPECT_TRUE(primes.count(termText(term, names))) << label << ": not a prime " << termText(term, names);
    }
    for (std::size_t drop = 0; drop < near.form.terms.size(); ++drop) {
        bool lost = false;
        for (std::size_t row = 0; row < s.values.size() && !lost; ++row) {
            if (s.values[row] != 1) continue;
            bool held = false;
            for (std::size_t t = 0; t < near.form.terms.size(); ++t) held = held || (t != drop && near.form.terms[t].covers(row));
            lost = !held;
        }
        EXPECT_TRUE(lost) << label << ": term " << drop << " can be dropped from " << near.form.text();
    }
    EXPECT_LE(near.lowerBound, static_cast<int>(near.form.terms.size())) << label;
    EXPECT_GE(near.lowerBound, 0) << label;
}

struct RandomCase {
    int inputs;
    double density;
    double dontCare;
};

// Small enough for the plain search of tests/support to give the minimum.
const RandomCase kSmallCases[] = {
    {3, 0.5, 0.0}, {4, 0.5, 0.0}, {4, 0.6, 0.2}, {5, 0.5, 0.0}, {5, 0.7, 0.15}, {6, 0.4, 0.0}, {6, 0.6, 0.1},
};

TEST(NearMinimalForms, AreSoundAndBoundedByTheMinimumWithAndWithoutTime) {
    std::mt19937_64 rng(43);
    for (const RandomCase& c : kSmallCases) {
        for (int round = 0; round < 12; ++round) {
            const Tfuncvector v = testing::randomVector(c.inputs, c.density, rng, c.dontCare);
            for (const MinFormKind form : {kDnf, kCnf}) {
                const all_min_reference::Reference minimal = all_min_reference::reference(searched(form, v));
                const int minimum = minimal.forms.empty() ? 0 : static_cast<int>(minimal.forms.front().size());
                for (const double seconds : {kNearMinSeconds, 0.0}) {
                    const std::string label = std::string(form == kDnf ? "dnf " : "cnf ") + std::to_string(c.inputs) +
                                              " inputs, round " + std::to_string(round) + ", " +
                                              std::to_string(seconds) + " s";
                    const NearMinResult near = nearForm(form, v, seconds);
                    expectSoundForm(form, v, near, label);
                    EXPECT_LE(near.lowerBound, minimum) << label << ", minimum " << minimum;
                    if (seconds > 0.0) {
                        // Time enough: the search finishes, and its form is the minimal form.
                        EXPECT_TRUE(near.minimal()) << label;
                        const MinFormResult exact = form == kDnf ? minDnf(v, MinFormParams{true}) : minCnf(v, MinFormParams{true});
                        EXPECT_EQ(near.form.text(), exact.text()) << label;
                        EXPECT_EQ(static_cast<int>(near.form.terms.size()), minimum) << label;
                    }
                }
            }
        }
    }
}

// Functions whose exact search does not finish in the time given (none, a
// little, or enough for the local search beside or after it to move many
// times): the form is still sound, and its bound at least what any true rows pairwise without a
// common prime prove is never passed by the size.
TEST(NearMinimalForms, StoppedSearchesOnLargerFunctionsGiveSoundForms) {
    std::mt19937_64 rng(4343);
    const RandomCase cases[] = {{8, 0.8, 0.0}, {9, 0.7, 0.0}, {9, 0.5, 0.1}};
    for (const RandomCase& c : cases) {
        const Tfuncvector v = testing::randomVector(c.inputs, c.density, rng, c.dontCare);
        for (const MinFormKind form : {kDnf, kCnf}) {
            for (const double seconds : {0.0, 0.05, 0.3}) {
                const std::string label =
                    std::to_string(c.inputs) + " inputs " + (form == kDnf ? "dnf " : "cnf ") + std::to_string(seconds);
                expectSoundForm(form, v, nearForm(form, v, seconds), label);
            }
        }
    }
}

// A cancel raised as soon as the cover search begins (it reports progress
// from then on) ends it with the best form found so far, still sound.
TEST(NearMinimalForms, CancelGivesTheBestFormFoundSoFar) {
    std::mt19937_64 rng(7);
    const Tfuncvector v = testing::randomVector(10, 0.75, rng);
    std::atomic<bool> cancel{false};
    LongTaskControl control;
    control.cancel = &cancel;
    control.progress = [&cancel](double) { cancel.store(true); };
    const NearMinResult near = nearForm(kDnf, v, 60.0, control);
    EXPECT_TRUE(cancel.load());
    expectSoundForm(kDnf, v, near, "cancelled");
}

TEST(NearMinimalForms, ConstantsAndTooManyInputs) {
    const auto constant = [](const std::string& digits) { return testing::makeVector({"a", "b"}, digits); };
    struct Case {
        std::string digits;
        MinFormKind form;
        std::string text;
    };
    for (const Case& c : {Case{"0000", kDnf, "0"}, Case{"1111", kDnf, "1"}, Case{"1111", kCnf, "1"},
                          Case{"0000", kCnf, "0"}, Case{"----", kDnf, "0"}, Case{"0-1-", kDnf, "a"}}) {
        const NearMinResult near = nearForm(c.form, constant(c.digits), kNearMinSeconds);
        EXPECT_EQ(near.form.text(), c.text) << c.digits;
        EXPECT_TRUE(near.minimal()) << c.digits;
    }
    // Past 16 inputs the CNF (which reads every row) is too large; a DNF of few stored rows is not.
    const Tfuncvector wide = testing::makeVector(testing::inputNames(17), "01");
    EXPECT_EQ(nearForm(kCnf, wide, kNearMinSeconds).form.status, MinFormStatus::TooLarge);
    EXPECT_EQ(nearForm(kDnf, wide, kNearMinSeconds).form.text(), "!a&!b&!c&!d&!e&!f&!g&!h&!i&!j&!k&!l&!m&!n&!o&!p&q");
}

}  // namespace
}  // namespace qv
