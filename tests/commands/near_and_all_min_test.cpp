// Near-minimal forms and the lists of all minimal forms through a whole
// session: the near-minimal calls stand wherever the minimal forms' do, each
// adds its line after the command's output (on the page and in the
// transcript) and nothing is refused as long; the lists' lines; the errors of
// the minimal forms' operands are theirs too.
#include <gtest/gtest.h>

#include <atomic>
#include <sstream>
#include <string>
#include <vector>

#include "commands/executor.h"
#include "commands/session_start.h"
#include "output/html_page.h"
#include "output/transcript.h"
#include "support/temp_dir.h"
#include "support/test_surface.h"
#include "support/values.h"

namespace qv {
namespace {

// One session writing its page and log into a scratch folder, and a transcript.
struct Workbench {
    Workbench() { startSession(session, dir.workDir(), both); }
    // The transcript lines the statement added after its echo, and its outcome.
    std::string run(const std::string& line) {
        const std::size_t before = text.str().size();
        last = executeCommand(session, line);
        std::string added = text.str().substr(before);
        const std::size_t echoEnd = added.find('\n');
        return echoEnd == std::string::npos ? added : added.substr(echoEnd + 1);
    }
    std::string page() const { return dir.read("page001.html"); }

    testing::TempDir dir;
    Session session;
    TestSurfaceFactory pictures;
    HtmlPage htmlPage{session, pictures};
    std::ostringstream text;
    Transcript transcript{text};
    TeeOutput both{htmlPage, transcript};
    CommandOutcome last;
};

struct StatementCase {
    std::string line;
    std::string transcript;  // the lines after the echo
};

TEST(NearMinimalCalls, StandWhereverMinimalFormsDoAndAddTheirLine) {
    Workbench bench;
    const std::vector<StatementCase> cases = {
        {"v:=vec(01-1,(a,b));", "v = (01-1)\n"},
        {"m:=nearmindnf(v);", "m = b\nnearmindnf v: 1 term, minimal\n"},
        {"k:=nearmincnf(v);", "k = (b)\nnearmincnf v: 1 clause, minimal\n"},
        {"x:=nearmindnf(vec(0110,(a,b)));", "x = !a&b|a&!b\nnearmindnf vec(0110,(a,b)): 2 terms, minimal\n"},
        {"z:=nearmindnf(vec(0000,(a,b)));", "z = 0\nnearmindnf vec(0000,(a,b)): 0 terms, minimal\n"},
        // Inside other values: one line per call, in evaluation order.
        {"g:=expr(nearmincnf(vec(0111,(a,b)))&c);", "g = (a|b)&c\nnearmincnf vec(0111,(a,b)): 1 clause, minimal\n"},
        {"h(a,b):=nearmindnf(vec(0001,(a,b)));", "h(a,b) = (a&b)\nnearmindnf vec(0001,(a,b)): 1 term, minimal\n"},
        {"y:=vec(nearmindnf(v)|mindnf(v),(a,b));", "y = (0101)\nnearmindnf v: 1 term, minimal\n"},
        {"w:=expr(nearmindnf(v)|nearmincnf(vec(0111,(a,b))));",
         "w = b|(a|b)\nnearmindnf v: 1 term, minimal\nnearmincnf vec(0111,(a,b)): 1 clause, minimal\n"},
        // The words without "(" stay ordinary names.
        {"f(nearmindnf):=!nearmindnf;", "f(nearmindnf) = (!nearmindnf)\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(bench.run(c.line), c.transcript) << c.line;
    EXPECT_NE(bench.page().find("nearmindnf vec(0110,(a,b)): 2 terms, minimal"), std::string::npos);
}

TEST(NearMinimalCalls, HaveTheOperandErrorsOfTheMinimalFormsAndAreNeverRefusedAsLong) {
    Workbench bench;
    bench.run("e:=expr(a|b);");
    const std::string parity = "vec(01101001100101101001011001101001,(a1,b1,c1,d1,e1))";
    for (const std::string keyword : {"nearmindnf", "nearmincnf"}) {
        const std::vector<StatementCase> cases = {
            {"r:=" + keyword + "(e);", "Error 3: wrong type of parameter in \"" + keyword + "\"\n  " + keyword +
                                           "( needs a vector, and \"(a|b)\" is a formula: write a vector literal "
                                           "vec(...) or the name of a stored vector\n"},
            {"r:=" + keyword + "(a&b);", "Error 3: wrong type of parameter in \"" + keyword + "\"\n  " + keyword +
                                             "( needs a vector, and \"a&b\" is a formula: write a vector literal "
                                             "vec(...) or the name of a stored vector\n"},
            {keyword + "(v);", "Error 2: unknown indentifier\n  \"" + keyword +
                                   "(\" gives a value to store, it is no display: write m:=" + keyword +
                                   "(w); and then show the name\n"},
        };
        for (const auto& c : cases) EXPECT_EQ(bench.run(c.line), c.transcript) << c.line;
        EXPECT_EQ(bench.session.lookup("r"), nullptr) << keyword;
        // Sixteen primes, long tasks not allowed: the form all the same.
        EXPECT_FALSE(bench.session.options.allowLongTasks);
        const std::string form = bench.run("p:=" + keyword + "(" + parity + ");");
        EXPECT_NE(form.find(keyword + " " + parity + ": 16 "), std::string::npos) << form;
        EXPECT_NE(form.find(", minimal\n"), std::string::npos) << form;
        EXPECT_FALSE(bench.last.failed());
    }
}

// An exact search stopped once it has proved its size (the control's
// progress passes one half when the tie-break starts): error 6, and the cause
// names the size found, the bound and the near-minimal keyword.
TEST(NearMinimalCalls, AStoppedExactSearchPointsToThem) {
    Workbench bench;
    bench.session.options.allowLongTasks = true;
    std::atomic<bool> cancel{false};
    bench.session.longTasks.cancel = &cancel;
    bench.session.longTasks.progress = [&cancel](double fraction) {
        if (fraction > 0.5) cancel.store(true);
    };
    // 1 where one to four of five inputs are 1: 20 primes, 24 minimal forms
    // of 5 terms; its complement's CNF searches the same chart.
    std::string some;
    std::string ends;
    for (unsigned k = 0; k < 32; ++k) {
        const bool inner = k != 0 && k != 31;
        some += inner ? '1' : '0';
        ends += inner ? '0' : '1';
    }
    for (const std::string keyword : {"mindnf", "mincnf"}) {
        cancel.store(false);
        const std::string& digits = keyword == "mindnf" ? some : ends;
        const std::string unit = keyword == "mindnf" ? " terms" : " clauses";
        const std::string cause = "The search was stopped before it proved a minimal form; the best found has 5" +
                                  unit + ", and at least 5" + unit + " are needed. Use near" + keyword +
                                  "( for a form found in bounded time with its proven bound.";
        EXPECT_EQ(bench.run("r:=" + keyword + "(vec(" + digits + ",(a,b,c,d,e)));"),
                  "Error 6: this task will got a lot of time\n  " + cause + "\n")
            << keyword;
        EXPECT_EQ(bench.last.cause, cause);
    }
}

TEST(AllMinimalDisplays, ListTheFormsNumberedAfterTheirCount) {
    Workbench bench;
    bench.run("v:=vec(01111110,(a,b,c));");
    const std::string first = bench.run("m:=mindnf(v);").substr(4);  // "m = " cut, the form and "\n" left
    const std::string listed = bench.run("allmindnf(v);");
    EXPECT_EQ(listed.substr(0, listed.find('\n') + 1), "allmindnf v: 2 minimal forms of 3 terms\n");
    EXPECT_NE(listed.find("\n1: " + first), std::string::npos) << listed;
    EXPECT_NE(listed.find("\n2: "), std::string::npos) << listed;
    EXPECT_EQ(bench.run("allmincnf(vec(0110,(a,b)));"),
              "allmincnf vec(0110,(a,b)): 1 minimal form of 2 clauses\n1: (a|b)&(!a|!b)\n");
    EXPECT_EQ(bench.run("allmindnf(vec(0000,(a,b)));"), "allmindnf vec(0000,(a,b)): 1 minimal form of 0 terms\n1: 0\n");
    EXPECT_NE(bench.page().find("allmindnf v: 2 minimal forms of 3 terms"), std::string::npos);
}

TEST(AllMinimalDisplays, HaveTheErrorsOfTheMinimalForms) {
    Workbench bench;
    bench.run("e:=expr(a|b);");
    for (const std::string keyword : {"allmindnf", "allmincnf"}) {
        EXPECT_EQ(bench.run(keyword + "(e);"), "Error 3: wrong type of parameter in \"" + keyword + "\"\n  " +
                                                  keyword + "( lists the minimal forms of a vector: \"e\" is " +
                                                  "an expression, not a vector\n");
        const std::string refused = bench.run(keyword + "(" + testing::denseTenInputs(keyword == "allmincnf") + ");");
        EXPECT_EQ(refused.substr(0, refused.find('\n')), "Error 6: this task will got a lot of time");
        const std::string unit = keyword == "allmindnf" ? " terms" : " clauses";
        EXPECT_NE(refused.find("  this minimal form takes more work than a short task may: turn on Options > allow long "
                               "tasks (--allow-long-tasks for the runner) to let it run; the best found has "),
                  std::string::npos)
            << refused;
        EXPECT_NE(refused.find(unit + " are needed. Use near" + keyword.substr(3) + "("), std::string::npos) << refused;
        EXPECT_TRUE(bench.last.failed());
    }
}

}  // namespace
}  // namespace qv
