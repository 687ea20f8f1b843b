#include "analyses/normal_forms.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "support/values.h"

namespace qv {
namespace {

using testing::makeVector;

struct FormCase {
    std::vector<std::string> inputs;
    std::string digits;
    std::string sdnf;
    std::string scnf;
};

TEST(NormalForms, TermsByRowLiteralsByAlphabet) {
    const std::vector<FormCase> cases = {
        {{"a", "b"}, "0110", "!a&b|a&!b", "(a|b)&(!a|!b)"},
        {{"a", "b"}, "0001", "a&b", "(a|b)&(a|!b)&(!a|b)"},
        {{"a", "b"}, "0111", "!a&b|a&!b|a&b", "(a|b)"},
        {{"a"}, "01", "a", "(a)"},
        {{"a"}, "10", "!a", "(!a)"},
        {{"a", "b"}, "0000", "0", "(a|b)&(a|!b)&(!a|b)&(!a|!b)"},
        {{"a", "b"}, "1111", "!a&!b|!a&b|a&!b|a&b", "1"},
        // The first input is the most significant bit of the row number.
        {{"x", "y", "z"}, "00000010", "x&y&!z", "(x|y|z)&(x|y|!z)&(x|!y|z)&(x|!y|!z)&(!x|y|z)&(!x|y|!z)&(!x|!y|!z)"},
        // Names appear as stored, whatever their length.
        {{"alpha", "b12"}, "1000", "!alpha&!b12", "(alpha|!b12)&(!alpha|b12)&(!alpha|!b12)"},
    };
    for (const auto& c : cases) {
        const auto v = makeVector(c.inputs, c.digits);
        EXPECT_EQ(sdnfText(v), c.sdnf) << c.digits;
        EXPECT_EQ(scnfText(v), c.scnf) << c.digits;
    }
}

TEST(NormalForms, DontCareRowsAreInNeitherForm) {
    const std::vector<FormCase> cases = {
        {{"a", "b"}, "01-1", "!a&b|a&b", "(a|b)"},
        {{"a", "b"}, "-10-", "!a&b", "(!a|b)"},
        {{"a", "b"}, "----", "0", "1"},  // no true row and no false row
        {{"a", "b"}, "0-00", "0", "(a|b)&(!a|b)&(!a|!b)"},
        {{"a", "b"}, "11-1", "!a&!b|!a&b|a&b", "1"},
        {{}, "-", "0", "1"},
    };
    for (const auto& c : cases) {
        const auto v = makeVector(c.inputs, c.digits);
        EXPECT_EQ(sdnfText(v), c.sdnf) << c.digits;
        EXPECT_EQ(scnfText(v), c.scnf) << c.digits;
    }
}

TEST(NormalForms, VectorWithoutInputsGivesItsConstant) {
    EXPECT_EQ(sdnfText(makeVector({}, "1")), "1");
    EXPECT_EQ(scnfText(makeVector({}, "1")), "1");
    EXPECT_EQ(sdnfText(makeVector({}, "0")), "0");
    EXPECT_EQ(scnfText(makeVector({}, "0")), "0");
}

TEST(NormalForms, ConstantEntriesOfTheAlphabetTakeNoBit) {
    // x|0 scanned from its text: inputs x and an entry "0"; the vector has the
    // two rows of x alone.
    EXPECT_EQ(sdnfText(makeVector({"x", "0"}, "01")), "x");
    EXPECT_EQ(scnfText(makeVector({"x", "0"}, "01")), "(x)");
    EXPECT_EQ(sdnfText(makeVector({"1", "p", "0", "q"}, "0010")), "p&!q");
}

TEST(NormalForms, DisagreeingVectorIsReadOnlyAsFarAsItGoes) {
    // top promises four rows but only two values are stored.
    auto shortValues = makeVector({"a", "b"}, "01");
    shortValues.top = 3;
    EXPECT_EQ(sdnfText(shortValues), "!a&b");
    EXPECT_EQ(scnfText(shortValues), "(a|b)");

    // More rows than the alphabet has inputs for: rows past 2^n are not read.
    auto longValues = makeVector({"a"}, "0111");
    EXPECT_EQ(sdnfText(longValues), "a");

    // No values at all.
    auto empty = makeVector({"a", "b"}, "");
    EXPECT_EQ(sdnfText(empty), "0");
    EXPECT_EQ(scnfText(empty), "1");

    // Far more inputs than any vector holds.
    std::vector<std::string> many;
    for (int i = 0; i < 60; ++i) many.push_back("v" + std::to_string(i));
    auto wide = makeVector(many, "1");
    const std::string text = sdnfText(wide);
    EXPECT_EQ(text.substr(0, 8), "!v0&!v1&");
    EXPECT_EQ(text.find('|'), std::string::npos);
}

}  // namespace
}  // namespace qv
