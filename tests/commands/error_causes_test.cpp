// Every error names its cause: for each way a command can fail, the error
// number, and the words of the cause that tell the user what went wrong (the
// name, the operand, the limit and its value, the position of a syntax fault)
// and how to mend it. The page keeps the error line alone; the transcript and
// the steps carry the cause.
#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "commands/executor.h"
#include "commands/session_start.h"
#include "output/transcript.h"
#include "recording_output.h"
#include "support/values.h"

namespace qv {
namespace {

using testing::RecordingOutput;

std::string repeated(const std::string& piece, int times) {
    std::string s;
    for (int i = 0; i < times; ++i) s += piece;
    return s;
}

// The header (a,b,...) of n inputs and the parity's bit string over them.
std::string header(int n) {
    std::string h = "(";
    for (int i = 0; i < n; ++i) h += std::string(i ? "," : "") + static_cast<char>('a' + i);
    return h + ")";
}
std::string parityBits(int n) {
    std::string bits;
    for (int row = 0; row < (1 << n); ++row) bits += (__builtin_popcount(static_cast<unsigned>(row)) & 1) ? '1' : '0';
    return bits;
}

struct CauseCase {
    std::vector<std::string> setup;  // lines run first, each without error
    std::string line;
    int error;
    std::vector<std::string> words;  // each must stand in the cause
};

class ErrorCauses : public ::testing::Test {
protected:
    ErrorCauses() { startSession(session, "", out); }
    Session session;
    RecordingOutput out;
};

TEST_F(ErrorCauses, EveryErrorPathNamesItsCulpritAndTheFix) {
    const std::string deep = "f(a):=" + repeated("!", 4000) + "a;";
    const std::string nested = "m:=" + repeated("expr(", 201) + "a" + repeated(")", 201) + ";";
    const std::string seventeen = "v:=vec(" + std::string("a&b&c&d&e&f&g&h&i&j&k&l&m&n&o&p&q") + "," + header(17) + ");";
    const std::vector<CauseCase> cases = {
        // Syntax: the fault and its position in the line without blanks.
        {{}, "f(a;", 1, {"\"(\"", "character 2", "never closed"}},
        {{}, "f:=a);", 1, {"\")\"", "character 5", "closes no"}},
        {{}, "f(a):=a&|b;", 1, {"\"&|\"", "character 8", "operand is missing"}},
        {{}, "f:=a", 1, {"end with \";\""}},
        {{}, "f:=a;b;", 1, {"\";\"", "character 5", "one command per line"}},
        {{}, "f():=a;", 1, {"\"()\"", "character 2"}},
        {{}, "1f:=a;", 1, {"Latin letter", "\"1\""}},
        {{}, "f:=a&;", 1, {"\"&\"", "operand is missing"}},
        {{}, "f:=a#b;", 1, {"\"#\"", "character 5"}},
        {{}, "f:=a-b;", 1, {"\"-\"", "bit string"}},
        {{}, "f$:=a;", 1, {"\"$\"", "character 2", "before \":=\""}},
        {{}, "x#;", 1, {"\"#\"", "character 2", "\":=\""}},
        // Unknown names: which one, and a value keyword used as a display.
        {{}, "x;", 2, {"\"x\"", "not defined"}},
        {{}, "mindnf(w);", 2, {"\"mindnf(\"", "m:=mindnf(w);"}},
        {{}, "poly(w);", 2, {"\"poly(\"", "m:=poly(w);"}},
        {{}, "f(a):=a&zz;", 2, {"\"zz\"", "neither a stored name nor one of the inputs (a)"}},
        {{}, "v:=vec(a&q,(a));", 2, {"\"q\""}},
        {{}, "v:=w;", 2, {"\"w\"", "not a stored name"}},
        // The statements on the workspace and the page.
        {{"g:=1;"}, "forget(g,zz);", 2, {"\"zz\"", "nothing was forgotten"}},
        {{}, "forget();", 1, {"forget(v);"}},
        {{}, "forget(f(a));", 1, {"plain names"}},
        {{}, "clearpage(x);", 1, {"clearpage();"}},
        {{}, "carnau(zz,(a),(b));", 2, {"\"zz\"", "not defined"}},
        {{"f(a,b):=a;"}, "carnau(f,(f),(b));", 2, {"\"f\"", "already a stored name", "carnau("}},
        // Wrong types: which keyword wants what, and what the operand is.
        {{}, "v:=vec(012,(a));", 3, {"\"012\"", "0 and 1"}},
        {{}, "v:=vec(011,(a));", 3, {"3 bits", "65536"}},
        {{}, "m:=mindnf(a&b);", 3, {"mindnf(", "needs a vector", "\"a&b\""}},
        {{}, "e:=expr(vec(0110,(a,b)));", 3, {"expr(", "needs a formula"}},

        {{}, "p:=poly(vec(01-1,(a,b)));", 3, {"poly(", "don't-care"}},
        {{"f(a):=a;"}, "post(f);", 3, {"post(", "\"f\"", "vec("}},
        {{}, "post(vec(01-1,(a,b)));", 3, {"post(", "don't-care"}},
        {{}, "f(a):=vec(01,(a));", 3, {"\"vec(01,(a))\"", "is a vector"}},
        {{}, "v:=vec(vec(01,(a)),(a));", 3, {"first part of vec(", "is a vector"}},
        // Wrong alphabets: the input refused, the counts that disagree.
        {{}, "f(a,a):=a;", 4, {"\"a\"", "named twice"}},
        {{"g(a):=a;"}, "f(g):=1;", 4, {"\"g\"", "already a stored name"}},
        {{"f(a,b):=a;"}, "f(a,b,c);", 4, {"\"f\"", "2 inputs", "names 3"}},
        {{"f(a,b):=a&b;"}, "h(x):=f(x);", 4, {"\"f\"", "takes 2 inputs", "gives 1"}},
        {{"g(a):=a;"}, "v:=g;", 4, {"\"g\"", "1 input", "g(a)"}},
        {{"f(a,b):=a;"}, "carnau(f,(a),(b,c));", 4, {"3 inputs", "\"f\" has 2"}},
        {{"f(a,b):=a;"}, "carnau(f,(a),(a));", 4, {"(a)", "exactly once"}},
        {{"v:=vec(01,(a,b));"}, "kmap(v);", 4, {"\"v\"", "2 values", "need 4"}},
        // Refused operations: the name or the limit and its value.
        {{"e:=expr(a&b);"}, "a:=expr(e);", 5, {"\"a\"", "refers to itself"}},
        {{"f(x):=x&x&x&x;"}, "g(x):=f(f(f(f(f(f(f(f(f(f(x))))))))));", 5, {"\"f\"", "copied again and again"}},
        {{"v:=vec(" + parityBits(7) + "," + header(7) + ");"}, "kmap(v);", 5, {"kmap(", "6 inputs", "has 7", "carnau("}},
        {{}, deep, 5, {"4000"}},
        {{}, nested, 5, {"200 levels"}},
        {{}, seventeen, 5, {"17 inputs", "16"}},
        {{}, "f(a):=a&vec(01,(a));", 5, {"vec(", "inside a formula"}},
        {{"v:=vec(01,(a));"}, "f(a):=a&v;", 5, {"\"v\"", "is a vector", "mindnf(v)"}},
        // A search that passes the short-task budget.
        {{}, "m:=mindnf(" + testing::denseTenInputs() + ");", 6,
         {"allow long tasks", "--allow-long-tasks", "the best found has", "are needed", "nearmindnf("}},
    };
    for (const CauseCase& c : cases) {
        SCOPED_TRACE(c.line.substr(0, 80));
        session.resetWorkspace();
        for (const std::string& line : c.setup) ASSERT_FALSE(executeCommand(session, line).failed()) << line;
        const CommandOutcome outcome = executeCommand(session, c.line);
        EXPECT_EQ(outcome.error, c.error);
        for (const std::string& word : c.words)
            EXPECT_NE(outcome.cause.find(word), std::string::npos) << "missing \"" << word << "\" in: " << outcome.cause;
        EXPECT_LT(outcome.cause.size(), 300u) << outcome.cause;
    }
}

// A search that Cancel (or the time limit) ended says it was stopped.
TEST_F(ErrorCauses, ACancelledSearchSaysItWasStopped) {
    // Half the rows of 8 inputs true at random: many primes, and a search.
    std::mt19937_64 rng(8);
    std::string bits;
    for (int row = 0; row < 256; ++row) bits += rng() % 2 ? '1' : '0';
    std::atomic<bool> cancel{true};
    session.longTasks.cancel = &cancel;
    session.options.allowLongTasks = true;
    const CommandOutcome stopped = executeCommand(session, "m:=mindnf(vec(" + bits + "," + header(8) + "));");
    EXPECT_EQ(stopped.error, ErrLongTask);
    EXPECT_NE(stopped.cause.find("stopped"), std::string::npos) << stopped.cause;
}

// The name table's limit names the name that did not fit.
TEST_F(ErrorCauses, AFullNameTableNamesTheNameLeftOut) {
    // Filled directly: ten thousand definitions through the executor take long.
    for (int i = 0; i < kMaxNames; ++i) session.storeExpression("n" + std::to_string(i), "1");
    ASSERT_FALSE(session.failed());
    const CommandOutcome outcome = executeCommand(session, "last:=1;");
    EXPECT_EQ(outcome.error, ErrUnallowed);
    EXPECT_NE(outcome.cause.find("\"last\""), std::string::npos) << outcome.cause;
    EXPECT_NE(outcome.cause.find(std::to_string(kMaxNames)), std::string::npos) << outcome.cause;
}

// The page keeps the error line alone; with the steps shown the cause follows
// it as a step; the transcript writes it under the error, indented by two.
TEST_F(ErrorCauses, TheCauseGoesToTheStepsAndTheTranscriptOnly) {
    executeCommand(session, "x;");
    ASSERT_EQ(out.lines.back(), "error 2");
    session.options.showSteps = true;
    executeCommand(session, "x;");
    ASSERT_GE(out.lines.size(), 2u);
    EXPECT_EQ(out.lines[out.lines.size() - 2], "error 2");
    EXPECT_EQ(out.lines.back().rfind("cause \"x\" is not defined", 0), 0u) << out.lines.back();

    std::ostringstream text;
    Transcript transcript{text};
    Session plain;
    startSession(plain, "", transcript);
    executeCommand(plain, "y;");
    EXPECT_EQ(text.str().substr(text.str().find(">> y;")),
              ">> y;\nError 2: unknown indentifier\n  \"y\" is not defined: define it first (such as y:=...;), or "
              "correct its spelling\n");
}

}  // namespace
}  // namespace qv
