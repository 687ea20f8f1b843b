#include "commands/display.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "analyses/karnaugh.h"
#include "commands/define.h"
#include "commands/executor.h"
#include "commands/recording_output.h"
#include "commands/session_start.h"
#include "engine/engine.h"
#include "output/encoding.h"
#include "output/html_page.h"
#include "output/transcript.h"
#include "support/temp_dir.h"
#include "support/test_surface.h"

namespace qv {
namespace {

using testing::RecordingOutput;

class DisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        startSession(session, "", out);
        out.clear();
    }

    void define(void (*command)(Session&, const std::string&), const std::string& line) {
        command(session, line);
        ASSERT_EQ(session.errorCode, ErrNone) << line;
    }

    const Tfunction& stored(const std::string& name) { return session.function(*session.lookup(name)); }

    Session session;
    RecordingOutput out;
};

// --- value displays -------------------------------------------------------

TEST_F(DisplayTest, FunctionIsTabledOverTheDistinctShownNames) {
    define(defineFunction, "f(a,b,c):=a&b|c;");
    struct Case {
        std::vector<std::string> names;
        std::string line;
    };
    const std::vector<Case> cases = {
        {{"a", "b", "c"}, "function f(a,b,c) = ((a&b)|c) picture over (a,b,c) table 01010111 over (a,b,c)"},
        {{"x", "1", "x"}, "function f(x,1,x) = ((x&1)|x) picture over (a,b,c) table 01 over (x)"},
        {{"y", "x", "y"}, "function f(y,x,y) = ((y&x)|y) picture over (a,b,c) table 0011 over (y,x)"},
        {{"0", "0", "z"}, "function f(0,0,z) = ((0&0)|z) picture over (a,b,c) table 01 over (z)"},
        {{"1", "1", "0"}, "function f(1,1,0) = ((1&1)|0) picture over (a,b,c) table 1 over ()"},
    };
    for (const auto& c : cases) {
        out.clear();
        Talphabet shown;
        for (const auto& n : c.names) shown.append(n);
        showFunction(session, "f", shown, stored("f"));
        EXPECT_EQ(session.errorCode, ErrNone);
        ASSERT_EQ(out.lines.size(), 1u);
        EXPECT_EQ(out.last(), c.line);
    }
}

// The names of a display are formula text too: a stored name among them is
// expanded or refused, and the table cannot be made. The picture and the
// caption still appear; the error is reported after them.
TEST_F(DisplayTest, FunctionShownUnderNamesThatCannotBeTabled) {
    define(defineFunction, "f(x,y):=x&y;");
    define(defineVector, "v:=vec(0110,(a,b));");
    define(defineExpression, "e:=expr(a|b);");
    define(defineFunction,
           "big(a,b,c,d,e1,f1,g1,h1,i1,j1,k1,l1,m1,n1,o1,p1,q1):=a&b&c&d&e1&f1&g1&h1&i1&j1&k1&l1&m1&n1&o1&p1&q1;");
    struct Case {
        std::string name;
        std::vector<std::string> names;
        std::uint8_t code;
        std::string line;
    };
    const std::vector<Case> cases = {
        {"f", {"e", "y"}, ErrWrongAlphabet, "function f(e,y) = (e&y) picture over (x,y) table none"},
        {"f", {"v", "y"}, ErrUnallowed, "function f(v,y) = (v&y) picture over (x,y) table none"},
        {"f", {"vecx", "y"}, ErrUnallowed, "function f(vecx,y) = (vecx&y) picture over (x,y) table none"},
        {"big", {"a", "b", "c", "d", "e1", "f1", "g1", "h1", "i1", "j1", "k1", "l1", "m1", "n1", "o1",
          "p1", "q1"}, ErrUnallowed,
         "function big(a,b,c,d,e1,f1,g1,h1,i1,j1,k1,l1,m1,n1,o1,p1,q1) = "
         "(a&(b&(c&(d&(e1&(f1&(g1&(h1&(i1&(j1&(k1&(l1&(m1&(n1&(o1&(p1&q1))))))))))))))))"
         " picture over (a,b,c,d,e1,f1,g1,h1,i1,j1,k1,l1,m1,n1,o1,p1,q1) "
         "table none"},
    };
    for (const auto& c : cases) {
        out.clear();
        session.errorCode = ErrNone;
        Talphabet shown;
        for (const auto& n : c.names) shown.append(n);
        showFunction(session, c.name, shown, stored(c.name));
        EXPECT_EQ(session.errorCode, c.code) << c.line;
        EXPECT_EQ(out.lines, std::vector<std::string>{c.line});
    }

    // Names that do not line up with the inputs are refused before anything is shown.
    out.clear();
    session.errorCode = ErrNone;
    Talphabet one;
    one.append("x");
    showFunction(session, "f", one, stored("f"));
    EXPECT_EQ(session.errorCode, ErrWrongAlphabet);
    EXPECT_TRUE(out.lines.empty());
}

TEST_F(DisplayTest, ExpressionVectorAndDefinedFunction) {
    define(defineFunction, "f(a,b):=a&!b;");
    showDefinedFunction(session, "f(a,b)", stored("f"));
    showExpression(session, "e", "a|b&c");
    showExpression(session, "", "y>x");
    Tfuncvector v;
    v.top = 4;
    v.values = {0, 1, 1, 0, 1};
    v.alphabet.append("p");
    showVector(session, "v", v);
    EXPECT_EQ(session.errorCode, ErrNone);
    EXPECT_EQ(out.lines, (std::vector<std::string>{
                             "definition f(a,b) = (a&(!b)) picture (a&(!b)) over (a,b)",
                             "expression e = a|b&c picture (a|(b&c)) over (a,b,c)",
                             "expression  = y>x picture (y>x) over (y,x)",
                             "vector v = 01101 over (p)",
                         }));
}

// An input named like a keyword is not scanned as a name, so the formula of
// such a function does not build again from its text; the stored tree is
// drawn and the successful definition reports nothing.
TEST_F(DisplayTest, DefinedFunctionFallsBackToItsStoredTree) {
    define(defineFunction, "k(mindnf,x):=mindnf&x;");
    showDefinedFunction(session, "k(mindnf,x)", stored("k"));
    EXPECT_EQ(session.errorCode, ErrNone);
    EXPECT_EQ(out.lines, std::vector<std::string>{"definition k(mindnf,x) = (mindnf&x) picture (mindnf&x) over (mindnf,x)"});
}

// A stored expression whose names have become stored values since: its text
// evaluates to something that its own names no longer build.
TEST_F(DisplayTest, ExpressionThatNoLongerBuildsShowsNothing) {
    define(defineExpression, "e:=expr(a&b);");
    define(defineExpression, "a:=expr(c|d);");
    showExpression(session, "e", "a&b");
    EXPECT_EQ(session.errorCode, ErrWrongAlphabet);

    session.errorCode = ErrNone;
    define(defineVector, "b:=vec(01,(q));");
    showExpression(session, "e", "a&b");
    EXPECT_EQ(session.errorCode, ErrUnallowed);
    EXPECT_TRUE(out.lines.empty());
}

TEST_F(DisplayTest, WithoutAnOutputNothingIsWrittenButErrorsStillCount) {
    session.out = nullptr;
    define(defineFunction, "f(x,y):=x&y;");
    define(defineVector, "v:=vec(0110,(a,b));");
    Talphabet shown;
    shown.append("v");
    shown.append("y");
    showFunction(session, "f", shown, stored("f"));
    EXPECT_EQ(session.errorCode, ErrUnallowed);
    session.errorCode = ErrNone;
    showDefinedFunction(session, "f(x,y)", stored("f"));
    showExpression(session, "e", "a|b");
    showVector(session, "v", session.vector(*session.lookup("v")));
    showPostClasses(session, "post(v);");
    showKarnaugh(session, "carnau(v,(a),(b));");
    EXPECT_EQ(session.errorCode, ErrNone);
    showKarnaugh(session, "carnau(v,(a),(c));");
    EXPECT_EQ(session.errorCode, ErrWrongAlphabet);
}

// --- Post classes -----------------------------------------------------------

TEST_F(DisplayTest, PostClassesOfTheExampleVectors) {
    struct Case {
        std::string bits;
        std::string verdict;  // UTF-8 here, Windows-1251 on the page
    };
    const std::vector<Case> cases = {
        {"1110", "Принадлежность v: не T0, не T1, не L, не S, не M. Функционально полный класс."},
        {"0010", "Принадлежность v: T0, не T1, не L, не S, не M. Функционально полный в слабом смысле класс."},
        {"0001", "Принадлежность v: T0, T1, не L, не S, M"},
        {"0110", "Принадлежность v: T0, не T1, L, не S, не M"},
        {"1001", "Принадлежность v: не T0, T1, L, не S, не M"},
    };
    for (const auto& c : cases) {
        out.clear();
        define(defineVector, "v:=vec(" + c.bits + ",(a,b));");
        showPostClasses(session, "post(v);");
        EXPECT_EQ(session.errorCode, ErrNone);
        EXPECT_EQ(out.lines, std::vector<std::string>{"text " + utf8ToCp1251(c.verdict)}) << c.bits;
    }

    // Any vector operand will do; the line quotes the operand as written.
    out.clear();
    showPostClasses(session, "post(vec(00010111,(a,b,c)));");
    EXPECT_EQ(out.lines, std::vector<std::string>{"text " + utf8ToCp1251("Принадлежность vec(00010111,(a,b,c)): T0, T1, не L, S, M")});
}

TEST_F(DisplayTest, PostOfSomethingThatIsNoVector) {
    define(defineFunction, "f(x,y):=x&y;");
    define(defineExpression, "e:=expr(a|b);");
    define(defineVector, "v:=vec(0110,(a,b));");
    struct Case {
        std::string line;
        std::uint8_t code;
        std::string param;
    };
    const std::vector<Case> cases = {
        {"post(f);", ErrWrongType, "post"},
        {"post(f(a,b));", ErrWrongType, "post"},
        {"post(e);", ErrWrongType, "post"},
        {"post(w);", ErrWrongType, "post"},
        {"post(f(a));", ErrWrongType, "post"},          // the expansion error gives way too
        {"post(vec(011,(a,b)));", ErrWrongType, "vec"},  // a vector operand's own error stands
        {"post(vec(01,(a,a)));", ErrWrongAlphabet, "keep"},
        {"post(vec(x&q,(x)));", ErrUnknownIdentifier, "keep"},
    };
    for (const auto& c : cases) {
        out.clear();
        session.errorCode = ErrNone;
        session.errorParam = "keep";
        showPostClasses(session, c.line);
        EXPECT_EQ(session.errorCode, c.code) << c.line;
        EXPECT_EQ(session.errorParam, c.param) << c.line;
        EXPECT_TRUE(out.lines.empty()) << c.line;
    }
}

// --- Karnaugh maps ----------------------------------------------------------

class KarnaughTest : public DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        define(defineFunction, "f(a,b,c):=a&b|a&c|b&c;");  // majority
        define(defineVector, "v:=vec(0110,(a,b));");
        define(defineExpression, "e:=expr(p|q&r);");
    }
};

TEST_F(KarnaughTest, MajorityExample) {
    showKarnaugh(session, "carnau(f(a,b,c),(a),(b,c));");
    EXPECT_EQ(session.errorCode, ErrNone);
    EXPECT_EQ(out.lines, std::vector<std::string>{"karnaugh rows (a) columns (b,c) cells 0010/0111"});

    // The map itself: rows 0 and 1, columns 00 01 11 10.
    Tfunction maj;
    ASSERT_EQ(buildFunction("a&b|a&c|b&c", scanAlphabet("a&b|a&c|b&c"), maj), BuildStatus::Ok);
    Tfuncvector vector;
    ASSERT_TRUE(truthVector(maj, vector));
    Talphabet rows, columns;
    rows.append("a");
    columns.append("b");
    columns.append("c");
    KarnaughGrid grid;
    ASSERT_TRUE(karnaughGrid(vector, rows, columns, grid));
    EXPECT_EQ(grid.cells, (std::vector<std::string>{"0010", "0111"}));
}

TEST_F(KarnaughTest, OperandsAndSplits) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"carnau(f(x,y,z),(z),(x,y));", "karnaugh rows (z) columns (x,y) cells 0010/0111"},
        {"carnau(f,(c,a),(b));", "karnaugh rows (c,a) columns (b) cells 00/01/11/01"},
        {"carnau(v,(b),(a));", "karnaugh rows (b) columns (a) cells 01/10"},
        {"carnau(e,(q,r),(p));", "karnaugh rows (q,r) columns (p) cells 01/01/11/01"},
        // a vector literal, its header giving the inputs; a don't-care row stays one
        {"carnau(vec(0111,(x,y)),(y),(x));", "karnaugh rows (y) columns (x) cells 01/11"},
        {"carnau(vec(01-1,(x,y)),(x),(y));", "karnaugh rows (x) columns (y) cells 01/-1"},
    };
    for (const auto& [line, expected] : cases) {
        out.clear();
        session.errorCode = ErrNone;
        showKarnaugh(session, line);
        EXPECT_EQ(session.errorCode, ErrNone) << line;
        EXPECT_EQ(out.lines, std::vector<std::string>{expected}) << line;
    }
}

TEST_F(KarnaughTest, FailuresWriteNothing) {
    define(defineVector, "u:=vec(01,(a,b));");  // fewer values than its inputs span
    define(defineExpression, "big:=expr(a&b&c&d&e1&f1&g1&h1&i1&j1&k1&l1&m1&n1&o1&p1&q1);");
    struct Case {
        std::string line;
        std::uint8_t code;
    };
    const std::vector<Case> cases = {
        // groups that fail the alphabet check
        {"carnau(v,(a,a),(b));", ErrUnknownIdentifier},
        {"carnau(v,(a),(f));", ErrUnknownIdentifier},   // a stored name
        {"carnau(v,(a&b),(c));", ErrUnknownIdentifier},
        // operands that name nothing stored
        {"carnau(w,(a),(b));", ErrUnknownIdentifier},
        {"carnau(v);", ErrUnknownIdentifier},
        // a count of group names other than the value's inputs
        {"carnau(v,(a),(b,c));", ErrWrongAlphabet},
        {"carnau(v,(a,b));", ErrWrongAlphabet},          // one group only
        {"carnau(vec(0110,(a,b)),(a),(b,c));", ErrWrongAlphabet},
        {"carnau(vec(012,(a,b)),(a),(b));", ErrWrongType},  // the literal's own error
        {"carnau(f(a,b,c),(a),(b));", ErrWrongAlphabet},
        {"carnau(e,(p),(q));", ErrWrongAlphabet},
        // the right count, but not every input named exactly once
        {"carnau(v,(a),(c));", ErrWrongAlphabet},
        {"carnau(v,(a),(a));", ErrWrongAlphabet},
        {"carnau(f(x,x,y),(x),(y,z));", ErrWrongAlphabet},
        {"carnau(u,(a),(b));", ErrWrongAlphabet},        // values do not cover the inputs
        // errors of the operand evaluation
        {"carnau(f(a,b,vecc),(a),(b,vecc));", ErrUnallowed},
        {"carnau(big,(a,b,c,d,e1),(f1,g1,h1,i1,j1,k1,l1,m1,n1,o1,p1,q1));", ErrUnallowed},
    };
    for (const auto& c : cases) {
        out.clear();
        session.errorCode = ErrNone;
        showKarnaugh(session, c.line);
        EXPECT_EQ(session.errorCode, c.code) << c.line;
        EXPECT_TRUE(out.lines.empty()) << c.line;
    }
}

// A formula too large for a picture even in rows: error 5 on the page, and
// the command's outcome gives the surface's reason as its cause (for the
// window's status bar), never written on the page.
TEST(DisplayErrors, APictureTooLargeEvenInRowsGivesItsReasonAsTheCause) {
    testing::TempDir dir;
    Session session;
    TestSurfaceFactory pictures({}, PictureLimits{30, 100, 10000});
    HtmlPage page(session, pictures);
    startSession(session, dir.workDir(), page);
    const CommandOutcome refused = executeCommand(session, "x:=expr((a&b&c&d&e&f)|g);");  // shows its picture
    EXPECT_EQ(refused.error, ErrUnallowed);
    EXPECT_NE(dir.read("page001.html").find("Error 5:"), std::string::npos);
    EXPECT_NE(refused.cause.find("even on a row of its own"), std::string::npos) << refused.cause;
    EXPECT_EQ(dir.read("page001.html").find(refused.cause), std::string::npos);
    const CommandOutcome drawn = executeCommand(session, "x:=expr(a|b);");
    EXPECT_FALSE(drawn.failed());
    EXPECT_EQ(drawn.cause, "");
    // A later error has a cause of its own, never the picture's.
    executeCommand(session, "x:=expr((a&b&c&d&e&f)|g);");
    const CommandOutcome unknown = executeCommand(session, "w;");
    EXPECT_EQ(unknown.error, ErrUnknownIdentifier);
    EXPECT_EQ(unknown.cause.find("even on a row of its own"), std::string::npos) << unknown.cause;
}

// --- the same errors through every output --------------------------------

// One work of display commands run through the recording output, the
// transcript and the page (with its pictures): each command ends with the same
// error on all three, since the outputs only format what the commands computed.
TEST(DisplayErrors, AreTheSameWhicheverOutputIsAttached) {
    struct Step {
        std::string line;
        std::uint8_t code;
    };
    const std::vector<Step> steps = {
        {"f(a,b,c):=a&b|c;", ErrNone},
        {"f(x,1,x);", ErrNone},
        {"big(a,b,c,d,e1,f1,g1,h1,i1,j1,k1,l1,m1,n1,o1,p1,q1):="
         "a&b&c&d&e1&f1&g1&h1&i1&j1&k1&l1&m1&n1&o1&p1&q1;",
         ErrNone},
        {"big(a,b,c,d,e1,f1,g1,h1,i1,j1,k1,l1,m1,n1,o1,p1,q1);", ErrUnallowed},  // a table of seventeen inputs
        {"v:=vec(0110,(a,b));", ErrNone},
        {"v;", ErrNone},
        {"e:=expr(p|q&r);", ErrNone},
        {"e;", ErrNone},
        {"g(x,y):=x&y;", ErrNone},
        {"g(e,y);", ErrWrongAlphabet},  // shown, but the table cannot be made
        {"carnau(f(a,b,c),(a),(b,c));", ErrNone},
        {"carnau(v,(a),(c));", ErrWrongAlphabet},
        {"carnau(v,(a),(a));", ErrWrongAlphabet},
        {"carnau(w,(a),(b));", ErrUnknownIdentifier},
        {"post(v);", ErrNone},
        {"post(e);", ErrWrongType},
        {"h(a):=vecx;", ErrUnallowed},
    };
    testing::TempDir dir;
    // The error each step reports (0 for none), with `out` attached to
    // `session` from the start. The executor clears the error once reported,
    // so a second output beside `out` records the reports.
    auto run = [&](Session& session, Output& out) {
        RecordingOutput reports;
        TeeOutput both(out, reports);
        startSession(session, dir.workDir(), both);
        std::vector<std::uint8_t> codes;
        for (const Step& step : steps) {
            reports.clear();
            executeCommand(session, step.line);
            std::uint8_t code = ErrNone;
            for (const std::string& line : reports.lines)
                if (line.rfind("error ", 0) == 0) code = static_cast<std::uint8_t>(std::stoi(line.substr(6)));
            codes.push_back(code);
        }
        return codes;
    };
    std::vector<std::uint8_t> expected;
    for (const Step& step : steps) expected.push_back(step.code);

    Session recorded, transcribed, paged;
    RecordingOutput recording;
    std::ostringstream text;
    Transcript transcript(text);
    TestSurfaceFactory pictures;
    HtmlPage page(paged, pictures);
    EXPECT_EQ(run(recorded, recording), expected) << "recording output";
    EXPECT_EQ(run(transcribed, transcript), expected) << "transcript";
    EXPECT_EQ(run(paged, page), expected) << "page";
    // Two tables reached the page, the one truth table and the one map; the
    // refused splits drew none.
    const std::string html = dir.read("page001.html");
    std::size_t tables = 0;
    for (std::size_t at = html.find("<TABLE align"); at != std::string::npos; at = html.find("<TABLE align", at + 1))
        ++tables;
    EXPECT_EQ(tables, 2u);
}

}  // namespace
}  // namespace qv
