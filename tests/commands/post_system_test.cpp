// Tests of post( with several operands (the table and the verdict on the
// system) and of the witness lines the steps option adds to every post(.
// Expected verdicts, bases and witnesses are worked out by hand from the class
// definitions; the analysis itself is checked against the definitions on every
// small system in tests/analyses/completeness_test.cpp.
#include "commands/post_system.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "commands/define.h"
#include "commands/display.h"
#include "commands/executor.h"
#include "commands/recording_output.h"
#include "commands/session_start.h"
#include "output/encoding.h"
#include "output/html_page.h"
#include "output/transcript.h"
#include "support/temp_dir.h"
#include "support/test_surface.h"

namespace qv {
namespace {

using testing::RecordingOutput;
using Lines = std::vector<std::string>;

// Classes of the fixture, T0 T1 L S M:
//   con 0001 (a,b)        + + - - +    and
//   xr  0110 (a,b)        + - + - -    exclusive or
//   ng  10 (a)            - - + + -    not
//   id  01 (a)            + + + + +    identity
//   maj 00010111 (a,b,c)  + + - + +    majority
//   imp 1101 (a,b)        - + - - -    implication
//   nand 1110, nor 1000   - - - - -
//   pq  0111 (p,q)        + + - - +    or, over other names
//   one 1 (no inputs)     - + + - +
//   d   0-11 (a,b)        a row without a value
class PostSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        startSession(session, "", out);
        out.clear();
        for (const char* line : {"con:=vec(0001,(a,b));", "xr:=vec(0110,(a,b));", "ng:=vec(10,(a));",
                                 "id:=vec(01,(a));", "maj:=vec(00010111,(a,b,c));", "imp:=vec(1101,(a,b));",
                                 "nand:=vec(1110,(a,b));", "nor:=vec(1000,(a,b));", "pq:=vec(0111,(p,q));",
                                 "one:=vec(1,h);"}) {
            defineVector(session, line);
            ASSERT_EQ(session.errorCode, ErrNone) << line;
        }
        define(defineFunction, "f(x,y):=x&y;");
        define(defineExpression, "e:=expr(a|b);");
        Tfuncvector partial;
        partial.alphabet.append("a");
        partial.alphabet.append("b");
        partial.values = {0, kDontCare, 1, 1};
        partial.top = 3;
        session.storeVector("d", partial);
    }

    void define(void (*command)(Session&, const std::string&), const std::string& line) {
        command(session, line);
        ASSERT_EQ(session.errorCode, ErrNone) << line;
    }

    // The recorded lines of one post( line, its error cleared first.
    Lines run(const std::string& line) {
        out.clear();
        session.errorCode = ErrNone;
        showPostClasses(session, line);
        return out.lines;
    }

    static std::string text(const std::string& utf8) { return "text " + utf8ToCp1251(utf8); }
    static std::string step(const std::string& utf8) { return "step " + utf8ToCp1251(utf8); }

    Session session;
    RecordingOutput out;
};

TEST_F(PostSystemTest, TableAndVerdict) {
    struct Case {
        std::string line;
        std::string table;
        std::string verdict;  // UTF-8 here, Windows-1251 on the page
    };
    const std::vector<Case> cases = {
        {"post(con,ng);", "table |  T0 T1 L S M | con + + - - + | ng - - + + -",
         "Система {con,ng}: функционально полная. Базис: {con,ng}."},
        // A function in no class is a basis on its own; of two such, the first.
        {"post(con,nand,ng);", "table |  T0 T1 L S M | con + + - - + | nand - - - - - | ng - - + + -",
         "Система {con,nand,ng}: функционально полная. Базис: {nand}."},
        {"post(con,nor,nand);", "table |  T0 T1 L S M | con + + - - + | nor - - - - - | nand - - - - -",
         "Система {con,nor,nand}: функционально полная. Базис: {nor}."},
        // {con,ng}, {xr,imp} and {ng,imp} are all complete pairs: the positions
        // that come first in lexicographic order win, whatever the names.
        {"post(con,xr,ng,imp);",
         "table |  T0 T1 L S M | con + + - - + | xr + - + - - | ng - - + + - | imp - + - - -",
         "Система {con,xr,ng,imp}: функционально полная. Базис: {con,ng}."},
        {"post(xr,imp,con,ng);",
         "table |  T0 T1 L S M | xr + - + - - | imp - + - - - | con + + - - + | ng - - + + -",
         "Система {xr,imp,con,ng}: функционально полная. Базис: {xr,imp}."},
        // A basis of three: and, exclusive or and the constant 1.
        {"post(con,xr,one);", "table |  T0 T1 L S M | con + + - - + | xr + - + - - | one - + + - +",
         "Система {con,xr,one}: функционально полная. Базис: {con,xr,one}."},
        {"post(con,xr);", "table |  T0 T1 L S M | con + + - - + | xr + - + - -",
         "Система {con,xr}: не полная, все функции лежат в классе T0. Функционально полная в слабом смысле."},
        {"post(con,maj);", "table |  T0 T1 L S M | con + + - - + | maj + + - + +",
         "Система {con,maj}: не полная, все функции лежат в классах T0, T1, M."},
        {"post(con,vec(01000001,(a,b,c)));",
         "table |  T0 T1 L S M | con + + - - + | vec(01000001,(a,b,c)) + + - - -",
         "Система {con,vec(01000001,(a,b,c))}: не полная, все функции лежат в классах T0, T1. Функционально "
         "полная в слабом смысле."},
        {"post(ng,id);", "table |  T0 T1 L S M | ng - - + + - | id + + + + +",
         "Система {ng,id}: не полная, все функции лежат в классах L, S."},
        {"post(id,id);", "table |  T0 T1 L S M | id + + + + + | id + + + + +",
         "Система {id,id}: не полная, все функции лежат в классах T0, T1, L, S, M."},
        {"post(imp,one);", "table |  T0 T1 L S M | imp - + - - - | one - + + - +",
         "Система {imp,one}: не полная, все функции лежат в классе T1. Функционально полная в слабом смысле."},
        // Operands are written as given: a vector operand keeps its commas.
        {"post(vec(0110,(a,b)),imp);", "table |  T0 T1 L S M | vec(0110,(a,b)) + - + - - | imp - + - - -",
         "Система {vec(0110,(a,b)),imp}: функционально полная. Базис: {vec(0110,(a,b)),imp}."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(run(c.line), (Lines{c.table, text(c.verdict)})) << c.line;
        EXPECT_EQ(session.errorCode, ErrNone) << c.line;
    }
}

TEST_F(PostSystemTest, AnOperandThatIsNoFullyDefinedVectorStopsTheSystemWithNothingWritten) {
    struct Case {
        std::string line;
        std::uint8_t code;
        std::string param;  // of error 3
    };
    const std::vector<Case> cases = {
        {"post(con,f);", ErrWrongType, "post"},
        {"post(f,con);", ErrWrongType, "post"},
        {"post(con,f(a,b));", ErrWrongType, "post"},
        {"post(con,e);", ErrWrongType, "post"},
        {"post(con,w);", ErrWrongType, "post"},
        {"post(con,);", ErrWrongType, "post"},
        {"post(con,d);", ErrWrongType, "post"},
        {"post(d,con,ng);", ErrWrongType, "post"},
        {"post(d);", ErrWrongType, "post"},  // the one-operand form too
        {"post(con,vec(011,(a,b)));", ErrWrongType, "vec"},
        {"post(con,vec(01,(a,a)));", ErrWrongAlphabet, ""},
        {"post(con,vec(x&q,(x)));", ErrUnknownIdentifier, ""},
        // Operands are evaluated in order; the first failure is the one reported.
        {"post(vec(01,(a,a)),w);", ErrWrongAlphabet, ""},
        {"post(w,vec(01,(a,a)));", ErrWrongType, "post"},
    };
    for (const auto& c : cases) {
        session.errorParam.clear();
        EXPECT_TRUE(run(c.line).empty()) << c.line;
        EXPECT_EQ(session.errorCode, c.code) << c.line;
        if (c.code == ErrWrongType) {
            EXPECT_EQ(session.errorParam, c.param) << c.line;
        }
    }
}

TEST_F(PostSystemTest, OperandsAreCutAtTopLevelCommasOnly) {
    const std::vector<std::pair<std::string, Lines>> cases = {
        {"con", {"con"}},
        {"con,ng", {"con", "ng"}},
        {"vec(0110,(a,b)),ng,vec(01,(x))", {"vec(0110,(a,b))", "ng", "vec(01,(x))"}},
        {"con,,ng", {"con", "", "ng"}},
        {"con,", {"con", ""}},
        {"", {""}},
        {"a),(b", {"a),(b"}},  // a ")" without its "(" leaves the level below the top
    };
    for (const auto& [text, operands] : cases) EXPECT_EQ(splitPostOperands(text), operands) << text;
}

TEST_F(PostSystemTest, WitnessLinesFollowTheVerdictWhenStepsAreShown) {
    session.options.showSteps = true;
    struct Case {
        std::string line;
        Lines steps;  // UTF-8, after the verdict
    };
    const std::vector<Case> cases = {
        {"post(nand);",
         {"не T0: nand(0,0)=1", "не T1: nand(1,1)=0", "не L: a&b", "не S: nand(0,1)=nand(1,0)=1",
          "не M: nand(0,1)=1 > nand(1,1)=0"}},
        // M: of the rows with value 1 the first with a 0 neighbour above it;
        // of its inputs, the first in alphabet order that leads there.
        {"post(vec(1000,(a,b)));",
         {"не T0: vec(1000,(a,b))(0,0)=1", "не T1: vec(1000,(a,b))(1,1)=0", "не L: a&b",
          "не S: vec(1000,(a,b))(0,1)=vec(1000,(a,b))(1,0)=0",
          "не M: vec(1000,(a,b))(0,0)=1 > vec(1000,(a,b))(1,0)=0"}},
        {"post(ng);", {"не T0: ng(0)=1", "не T1: ng(1)=0", "не M: ng(0)=1 > ng(1)=0"}},
        // L: the monomial of the smallest row among those of two or more inputs.
        {"post(maj);", {"не L: b&c"}},
        {"post(pq);", {"не L: p&q", "не S: pq(0,1)=pq(1,0)=1"}},
        {"post(imp);", {"не T0: imp(0,0)=1", "не L: a&b", "не S: imp(0,0)=imp(1,1)=1", "не M: imp(0,0)=1 > imp(1,0)=0"}},
        {"post(one);", {"не T0: one()=1", "не S: one()=one()=1"}},
        {"post(id);", {}},
    };
    for (const auto& c : cases) {
        const Lines got = run(c.line);
        ASSERT_EQ(got.size(), 1 + c.steps.size()) << c.line;
        EXPECT_EQ(got.front().rfind("text ", 0), 0u) << c.line;
        for (std::size_t i = 0; i < c.steps.size(); ++i) EXPECT_EQ(got[i + 1], step(c.steps[i])) << c.line;
    }

    // A system: table and verdict first, then each operand's lines in operand order.
    EXPECT_EQ(run("post(con,ng);"),
              (Lines{"table |  T0 T1 L S M | con + + - - + | ng - - + + -",
                     text("Система {con,ng}: функционально полная. Базис: {con,ng}."), step("не L: a&b"),
                     step("не S: con(0,1)=con(1,0)=0"), step("не T0: ng(0)=1"), step("не T1: ng(1)=0"),
                     step("не M: ng(0)=1 > ng(1)=0")}));

    // A failing system shows no steps either.
    EXPECT_TRUE(run("post(con,d);").empty());
}

TEST_F(PostSystemTest, StepsOffLeaveTheOneOperandVerdictAlone) {
    EXPECT_EQ(run("post(nand);"),
              (Lines{text("Принадлежность nand: не T0, не T1, не L, не S, не M. Функционально полный класс.")}));
}

TEST_F(PostSystemTest, TranscriptAlignsTheTableAndWritesUtf8) {
    std::ostringstream written;
    Transcript transcript(written);
    session.out = &transcript;
    session.options.showSteps = true;
    showPostClasses(session, "post(con,ng);");
    EXPECT_EQ(session.errorCode, ErrNone);
    EXPECT_EQ(written.str(),
              "     T0  T1  L  S  M\n"
              "con  +   +   -  -  +\n"
              "ng   -   -   +  +  -\n"
              "Система {con,ng}: функционально полная. Базис: {con,ng}.\n"
              "    не L: a&b\n"
              "    не S: con(0,1)=con(1,0)=0\n"
              "    не T0: ng(0)=1\n"
              "    не T1: ng(1)=0\n"
              "    не M: ng(0)=1 > ng(1)=0\n");
}

TEST_F(PostSystemTest, PageGetsTheTableThenTheVerdictInWindows1251) {
    testing::TempDir dir;
    Session paged;
    TestSurfaceFactory pictures;
    HtmlPage page(paged, pictures);
    startSession(paged, dir.workDir(), page);
    paged.options.redStrings = false;
    for (const char* line : {"con:=vec(0001,(a,b));", "xr:=vec(0110,(a,b));", "post(con,xr);"})
        executeCommand(paged, line);
    const std::string table =
        "<TABLE align=\"center\" width:=\"50%\" cellpadding=\"1\" cellspacing=\"0\" border=\"1\">\r\n"
        "<TR>\r\n<TD></TD>\r\n<TD>T0</TD>\r\n<TD>T1</TD>\r\n<TD>L</TD>\r\n<TD>S</TD>\r\n<TD>M</TD>\r\n</TR>\r\n"
        "<TR>\r\n<TD>con</TD>\r\n<TD>+</TD>\r\n<TD>+</TD>\r\n<TD>-</TD>\r\n<TD>-</TD>\r\n<TD>+</TD>\r\n</TR>\r\n"
        "<TR>\r\n<TD>xr</TD>\r\n<TD>+</TD>\r\n<TD>-</TD>\r\n<TD>+</TD>\r\n<TD>-</TD>\r\n<TD>-</TD>\r\n</TR>\r\n"
        "</TABLE>\r\n";
    const std::string verdict = "<FONT size=2>" +
                                utf8ToCp1251("Система {con,xr}: не полная, все функции лежат в классе T0. "
                                             "Функционально полная в слабом смысле.") +
                                "</FONT>\r\n";
    EXPECT_NE(dir.read("page001.html").find(table + verdict), std::string::npos);
    EXPECT_NE(dir.read("tempwork.lwk").find("post(con,xr);\r\n"), std::string::npos);
}

// With the steps shown, every witness is a page line of its own: a browser
// runs a text line on from the one before, so each witness line begins with
// a break, while the verdict keeps its bytes.
TEST_F(PostSystemTest, WitnessesStandOnPageLinesOfTheirOwn) {
    testing::TempDir dir;
    Session paged;
    TestSurfaceFactory pictures;
    HtmlPage page(paged, pictures);
    startSession(paged, dir.workDir(), page);
    paged.options.showSteps = true;
    executeCommand(paged, "w:=vec(00010111,(a,b,c));");
    const std::string before = dir.read("page001.html");
    executeCommand(paged, "post(w,vec(10,(a)));");
    executeCommand(paged, "post(vec(10,(a)));");
    const std::string added = dir.read("page001.html").substr(before.size());
    auto line = [](const std::string& utf8) { return "<FONT size=2>" + utf8ToCp1251(utf8) + "</FONT>\r\n"; };
    auto witness = [](const std::string& utf8) { return "<FONT size=2><BR>" + utf8ToCp1251(utf8) + "</FONT>\r\n"; };
    const std::string system = line("Система {w,vec(10,(a))}: не полная, все функции лежат в классе S.") +
                               witness("не L: b&c") + witness("не T0: vec(10,(a))(0)=1") +
                               witness("не T1: vec(10,(a))(1)=0") + witness("не M: vec(10,(a))(0)=1 > vec(10,(a))(1)=0");
    EXPECT_NE(added.find("</TABLE>\r\n" + system + "<P>"), std::string::npos) << added;
    const std::string alone =
        line("Принадлежность vec(10,(a)): не T0, не T1, L, S, не M") +
        witness("не T0: vec(10,(a))(0)=1") + witness("не T1: vec(10,(a))(1)=0") +
        witness("не M: vec(10,(a))(0)=1 > vec(10,(a))(1)=0");
    EXPECT_EQ(added.substr(added.size() - alone.size()), alone) << added;
}

}  // namespace
}  // namespace qv
