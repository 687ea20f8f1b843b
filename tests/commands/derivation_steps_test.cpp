// The derivation steps as the commands hand them to the output: they follow
// the command's own result, one block per keyword call in evaluation order,
// only with the option on and only for a command that succeeds, and the
// command's outcome carries the same fragments as data; large stages and
// charts come as counts, and the conjunctive form says what its stages glued.
#include "commands/derivation_steps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "commands/executor.h"
#include "commands/recording_output.h"
#include "commands/session_start.h"
#include "support/values.h"

namespace qv {
namespace {

using testing::RecordingOutput;

class StepsTest : public ::testing::Test {
protected:
    void SetUp() override {
        startSession(session, "", out);
        session.options.redStrings = false;
        session.options.showSteps = true;
    }
    // The recorded lines of one command; its outcome is kept in `outcome`.
    std::vector<std::string> run(const std::string& line) {
        out.clear();
        outcome = executeCommand(session, line);
        return out.lines;
    }
    // The lines the fragments give on an output.
    static std::vector<std::string> written(const std::vector<StepFragment>& steps) {
        RecordingOutput shown;
        writeSteps(shown, steps);
        return shown.lines;
    }
    static std::vector<std::string> stepLines(const std::vector<std::string>& lines) {
        std::vector<std::string> steps;
        for (const std::string& l : lines)
            if (l.rfind("step", 0) == 0) steps.push_back(l);
        return steps;
    }

    Session session;
    RecordingOutput out;
    CommandOutcome outcome;
};

TEST_F(StepsTest, MinimalFormStepsFollowTheDefinitionsOwnDisplay) {
    run("v:=vec(0111,(a,b));");
    EXPECT_EQ(run("m:=mindnf(v);"),
              (std::vector<std::string>{
                  "log m:=mindnf(v);",
                  "expression m = b|a picture (b|a) over (b,a)",
                  "step table | glued stage 1 | * !a&b | * a&!b | * a&b",
                  "step table | glued stage 2 |  b |  a",
                  "step table | prime implicant | P1 b | P2 a",
                  "step table | a b P1* P2* | 01 + . | 10 . + | 11 + +",
                  "step mindnf: essential P1, P2; chosen P1, P2; K = 2",
              }));
}

TEST_F(StepsTest, TriangleOrCoefficientsFollowThePolynomial) {
    EXPECT_EQ(stepLines(run("p:=poly(vec(0110,(a,b)));")),
              (std::vector<std::string>{
                  "step table | monomial triangle | 1 0110 | b 101 | a 11 | a&b 0",
                  "step poly: each line is the xor of neighbours in the line above, its first digit the "
                  "coefficient of its monomial",
              }));
    // Six inputs: x1&x6 alone is row 0b100001 = 33.
    const std::vector<std::string> six = stepLines(run("q:=poly(vec(x1&x6,(x1,x2,x3,x4,x5,x6)));"));
    ASSERT_EQ(six.size(), 2u);
    std::string digits(64, '0');
    digits[33] = '1';
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); i += 4) grouped += (i ? " " : "") + digits.substr(i, 4);
    EXPECT_EQ(six[0], "step table | coefficients in row order " + grouped);
    // A vector that does not give every row has no triangle, and says so.
    EXPECT_EQ(stepLines(run("s:=poly(vec(01,(a,b)));")),
              (std::vector<std::string>{"step table | poly no triangle, the vector does not give every row"}));
}

TEST_F(StepsTest, EveryCallOfACommandShowsItsStepsInEvaluationOrder) {
    const std::vector<std::string> lines = run("f(a,b):=mindnf(vec(0001,(a,b)))|poly(vec(0110,(a,b)));");
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[1].rfind("definition f(a,b) = ", 0), 0u) << lines[1];
    std::vector<std::string> closing;
    for (const std::string& l : stepLines(lines))
        if (l.rfind("step mindnf:", 0) == 0 || l.rfind("step poly:", 0) == 0) closing.push_back(l.substr(5, 5));
    EXPECT_EQ(closing, (std::vector<std::string>{"mindn", "poly:"}));
    // The outcome hands back, as data, exactly the steps the output was given.
    EXPECT_EQ(written(outcome.steps), stepLines(lines));
    EXPECT_FALSE(outcome.failed());
}

TEST_F(StepsTest, NoStepsWithTheOptionOffOrWhenTheCommandFails) {
    const struct {
        bool option;
        std::string line;
        const char* last;
    } cases[] = {
        {false, "m:=mindnf(vec(0110,(a,b)));", "expression m = !a&b|a&!b picture (((!a)&b)|(a&(!b))) over (a,b)"},
        {false, "p:=poly(vec(0110,(a,b)));", "expression p = b+a picture (b+a) over (b,a)"},
        {true, "g(a,b):=mindnf(vec(0110,(a,b)))&q;", "error 2"},
        {true, "m:=mindnf(" + testing::denseTenInputs() + ");", "error 6"},  // past a short task's work
        {true, "p:=poly(vec(0110,(a,b)))&vec(01,(a));", "error 5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        session.options.showSteps = c.option;
        const std::vector<std::string> lines = run(c.line);
        EXPECT_TRUE(stepLines(lines).empty());
        if (c.option && std::string(c.last).starts_with("error")) {
            // A failed command shows its error, and with the option its cause after it.
            ASSERT_GE(out.lines.size(), 2u);
            EXPECT_EQ(out.lines[out.lines.size() - 2], c.last);
            EXPECT_EQ(out.last().rfind("cause ", 0), 0u) << out.last();
        } else {
            EXPECT_EQ(out.last(), c.last);
        }
        EXPECT_TRUE(outcome.steps.empty());
        // A later command without calls shows none of them.
        session.options.showSteps = true;
        run("g:=1;");
        EXPECT_TRUE(stepLines(out.lines).empty());
        EXPECT_TRUE(outcome.steps.empty());
    }
}

// Binomial(n, k) * 2^(n-k): the implicants of stage k+1 of the constant 1 over n inputs.
std::size_t stageSize(int n, int k) {
    std::size_t binomial = 1;
    for (int i = 0; i < k; ++i) binomial = binomial * static_cast<std::size_t>(n - i) / static_cast<std::size_t>(i + 1);
    return binomial << (n - k);
}

TEST_F(StepsTest, StagesAndChartsOverSixtyFourRowsAreCounted) {
    // The constant 1 over 7 inputs: stage k+1 holds every implicant of 7-k
    // literals, all glued but the last; one prime covers 128 rows.
    std::string ones(128, '1');
    const std::vector<std::string> lines = stepLines(run("m:=mindnf(vec(" + ones + ",(a,b,c,d,e,f,g)));"));
    ASSERT_EQ(lines.size(), 8u + 3u);
    for (int k = 0; k < 8; ++k) {
        SCOPED_TRACE(k);
        const std::size_t size = stageSize(7, k);
        const std::string title = "stage " + std::to_string(k + 1);
        if (size > kMaxStepRows) {
            EXPECT_EQ(lines[k], "step table | " + title + " " + std::to_string(size) + " implicants, " +
                                    std::to_string(size) + " glued");
        } else {
            EXPECT_EQ(lines[k].rfind("step table | glued " + title + " | ", 0), 0u) << lines[k];
        }
    }
    EXPECT_EQ(lines[7], "step table | glued stage 8 |  1");
    EXPECT_EQ(lines[8], "step table | prime implicant | P1 1");
    EXPECT_EQ(lines[9], "step table | prime chart 128 rows by 1 prime");
    EXPECT_EQ(lines[10], "step mindnf: essential P1; chosen P1; K = 1");
    // Exactly 64 rows is still a table: the constant 1 over 6 inputs.
    const std::vector<std::string> six = stepLines(run("m:=mindnf(vec(" + ones.substr(0, 64) + ",(a,b,c,d,e,f)));"));
    ASSERT_FALSE(six.empty());
    EXPECT_EQ(std::count(six[0].begin(), six[0].end(), '|'), 65);
}

TEST_F(StepsTest, ConjunctiveStepsGlueTheFalseRowsAndNameTheClauses) {
    const Tfuncvector v = testing::makeVector({"a", "b"}, "0111");
    MinFormParams params;
    params.recordSteps = true;
    const MinFormResult cnf = minCnf(v, params);
    ASSERT_TRUE(cnf.steps);
    std::vector<StepFragment> steps;
    recordMinFormSteps(steps, *cnf.steps, {"a", "b"}, "mincnf", MinFormKind::Conjunctive);
    EXPECT_EQ(written(steps), (std::vector<std::string>{
                               "step table | glued stage 1 |  !a&!b",
                               "step table | prime implicant | P1 !a&!b",
                               "step table | a b P1* | 00 +",
                               "step mincnf: the stages glue the rows where the function is 0; essential P1; "
                               "chosen P1, each written as the clause of its negation; K = 1",
                           }));
}

}  // namespace
}  // namespace qv
