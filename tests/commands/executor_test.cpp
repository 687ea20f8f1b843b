#include "commands/executor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "output/html_page.h"
#include "output/file_io.h"
#include "support/test_surface.h"
#include "output/transcript.h"
#include "support/temp_dir.h"

namespace qv {
namespace {

const std::string kHeader = "<HTML>\r\n<BODY>\r\n<FONT size=3>\r\n";

// A session writing the real page and log into a scratch folder, and a transcript.
class ExecutorTest : public ::testing::Test {
protected:
    ExecutorTest() {
        session.workDir = dir.workDir();
        session.out = &both;
        page.resetPage();
    }
    void run(const std::string& line) { executeCommand(session, line); }
    // The page without its header.
    std::string body() const {
        std::string p = dir.read("page001.html");
        EXPECT_EQ(p.substr(0, kHeader.size()), kHeader);
        return p.substr(kHeader.size());
    }
    std::string log() const { return dir.read("tempwork.lwk"); }

    testing::TempDir dir;
    Session session;
    TestSurfaceFactory pictures;
    HtmlPage page{session, pictures};
    std::ostringstream text;
    Transcript transcript{text};
    TeeOutput both{page, transcript};
};

TEST_F(ExecutorTest, CommentUnknownNameAndSyntaxErrorLikeTheRunnerExample) {
    run("// hello");
    run("x;");
    run("f(a;");
    EXPECT_EQ(body(),
              "<BR><FONT size=3> hello</FONT></BR>\r\n"
              "<P><FONT size=3 color=#FF0000>>>x;</FONT></P>\r\n"
              "<FONT size=2><BR><B>Error 2: unknown indentifier</B></FONT>\r\n"
              "<P><FONT size=3 color=#FF0000>>>f(a;</FONT></P>\r\n"
              "<FONT size=2><BR><B>Error 1: syntax error</B></FONT>\r\n");
    EXPECT_EQ(log(), "// hello\r\nx;\r\n");
    EXPECT_EQ(text.str(), "// hello\n>> x;\nError 2: unknown indentifier\n>> f(a;\nError 1: syntax error\n");
}

TEST_F(ExecutorTest, CommentsKeepBlanksAndOnlyALeadingPairCounts) {
    run("//");
    run("// a  b ");
    run(" // not a comment");
    EXPECT_EQ(body(),
              "<BR><FONT size=3></FONT></BR>\r\n"
              "<BR><FONT size=3> a  b </FONT></BR>\r\n"
              "<P><FONT size=3 color=#FF0000>>>//notacomment</FONT></P>\r\n"
              "<FONT size=2><BR><B>Error 1: syntax error</B></FONT>\r\n");
    EXPECT_EQ(log(), "//\r\n// a  b \r\n");
}

TEST_F(ExecutorTest, EmptyLineIsEchoedRefusedAndNotLogged) {
    run("");
    EXPECT_EQ(body(),
              "<P><FONT size=3 color=#FF0000>>></FONT></P>\r\n"
              "<FONT size=2><BR><B>Error 1: syntax error</B></FONT>\r\n");
    EXPECT_EQ(log(), "");
}

TEST_F(ExecutorTest, BlanksAreRemovedBeforeLoggingAndTheEchoCanBeTurnedOff) {
    session.options.redStrings = false;
    run("v := vec ( 01 , ( a ) ) ;");
    EXPECT_EQ(log(), "v:=vec(01,(a));\r\n");
    EXPECT_EQ(body(), "<P><FONT size=2>v=(</FONT> \r\n01)</P>");
    EXPECT_EQ(text.str(), "v = (01)\n");
}

TEST_F(ExecutorTest, FunctionDisplayNeedsTheRightNumberOfNames) {
    run("f(a,b):=a&!b;");
    EXPECT_EQ(body(),
              "<P><FONT size=3 color=#FF0000>>>f(a,b):=a&!b;</FONT></P>\r\n"
              "<FONT size=2><P>f(a,b)=</FONT>\r\n<IMG SRC=\"pict1.bmp\">");
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "pict1.bmp"));
    run("f;");
    run("f(x);");
    run("f(x,y);");
    EXPECT_EQ(text.str(),
              ">> f(a,b):=a&!b;\nf(a,b) = (a&(!b))\n"
              ">> f;\nError 4: wrong alphabet\n"
              ">> f(x);\nError 4: wrong alphabet\n"
              ">> f(x,y);\nf(x,y) = (x&(!y))\n"
              "x y | function\n0 0 | False\n0 1 | False\n1 0 | True\n1 1 | False\n");
    EXPECT_EQ(log(), "f(a,b):=a&!b;\r\nf;\r\nf(x);\r\nf(x,y);\r\n");
}

TEST_F(ExecutorTest, AssigningAStoredNameCopiesItsKind) {
    run("v:=vec(0110,(a,b));");
    run("e:=expr(a&b);");
    run("f(x):=!x;");
    run("w:=v;");
    run("d:=e;");
    run("g:=f;");  // f has an input, so the bare name is refused by the function definition
    EXPECT_EQ(classifyCommand(session, "w:=v;"), KindVector);
    EXPECT_EQ(classifyCommand(session, "d:=e;"), KindExpression);
    EXPECT_EQ(classifyCommand(session, "g:=f(a);"), KindFunction);
    EXPECT_EQ(session.lookup("w")->kind, KindVector);
    EXPECT_EQ(session.lookup("d")->kind, KindExpression);
    EXPECT_EQ(session.expression(*session.lookup("d")), "(a&b)");
    run("v(p,q);");  // an argument list is ignored for a vector
    EXPECT_NE(text.str().find(">> v(p,q);\nv = (0110)\n"), std::string::npos) << text.str();
}

TEST(Classify, KeywordsDecideWhenTheRightSideIsNoStoredName) {
    Session s;
    const struct {
        const char* line;
        int kind;
    } cases[] = {
        {"f;", 0},           {"carnau(f,(a),(b));", 0}, {"f(a,b):=vec(01,(a));", 1}, {"v:=vec(01,(a));", 2},
        {"e:=sdnf(v);", 3},  {"e:=scnf(v);", 3},        {"e:=mindnf(v);", 3},        {"e:=poly(v);", 3},
        {"e:=expr(a);", 3},  {"g:=func(a&b);", 1},      {"k:=carnau(f);", 0},        {"g:=a&b;", 1},
        {"g:=undefined;", 1}, {"e:=vecx(1);", 1},
        {"k:=post(v);", 1},  // only carnau( among the displays classifies a definition
    };
    for (const auto& c : cases) EXPECT_EQ(classifyCommand(s, c.line), c.kind) << c.line;
}

TEST_F(ExecutorTest, AnAssignedMapIsAnUnknownName) {
    run("f(a):=a;");
    run("k:=carnau(f);");
    EXPECT_NE(text.str().find(">> k:=carnau(f);\nError 2: unknown indentifier\n"), std::string::npos) << text.str();
}

TEST_F(ExecutorTest, FailedDefinitionsAreLoggedShowNothingAndReplayTheSame) {
    run("u:=vec(012,(a));");
    run("w:=nothing;");
    EXPECT_EQ(body(),
              "<P><FONT size=3 color=#FF0000>>>u:=vec(012,(a));</FONT></P>\r\n"
              "<FONT size=2><BR><B>Error 3: wrong type of parameter in \"vec\"</B></FONT>\r\n"
              "<P><FONT size=3 color=#FF0000>>>w:=nothing;</FONT></P>\r\n"
              "<FONT size=2><BR><B>Error 2: unknown indentifier</B></FONT>\r\n");
    EXPECT_EQ(log(), "u:=vec(012,(a));\r\nw:=nothing;\r\n");
    EXPECT_EQ(session.varCount(), 0);
}

// Each hostile line ends in its own result, the last line of its transcript:
// the error it must give, or the expression it defines.
TEST_F(ExecutorTest, HostileLinesEndInTheirResults) {
    const std::string unknown = "Error 2: unknown indentifier";
    const std::string syntax = "Error 1: syntax error";
    const struct {
        std::string line;
        std::string result;
    } cases[] = {
        {std::string(100000, 'a') + ";", unknown},
        {"g:=" + std::string(100000, '!') + "a;", unknown},
        {"g:=" + std::string(50000, '(') + "a" + std::string(50000, ')') + ";", unknown},
        {std::string("f\0;", 3), syntax},
        {"\xC0\xFF;", syntax},
        {";", syntax},
        {"f(a,b):=" + std::string(20000, 'a') + ";", unknown},
        {"e:=expr(" + std::string(30000, '(') + "a" + std::string(30000, ')') + ");",
         "e = " + std::string(30000, '(') + "a" + std::string(30000, ')')},
    };
    for (const auto& c : cases) {
        text.str("");
        executeCommand(session, c.line);
        const std::string t = text.str();
        const std::size_t from = t.rfind('\n', t.size() >= 2 ? t.size() - 2 : 0);
        EXPECT_EQ(t.substr(from == std::string::npos ? 0 : from + 1), c.result + "\n") << c.line.substr(0, 40);
    }
    EXPECT_EQ(body().find("<HTML>"), std::string::npos);
}

TEST_F(ExecutorTest, AnInputOutputFailureAbandonsTheCommandButClearsTheError) {
    std::filesystem::remove(dir.path() / "tempwork.lwk");
    std::filesystem::create_directory(dir.path() / "tempwork.lwk");
    EXPECT_THROW(executeCommand(session, "x;"), IoError);
    EXPECT_EQ(session.errorCode, 0);
    EXPECT_EQ(body(), "<P><FONT size=3 color=#FF0000>>>x;</FONT></P>\r\n");
}

}  // namespace
}  // namespace qv
