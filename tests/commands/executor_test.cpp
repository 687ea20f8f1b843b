// The executor on the real page, log and transcript: comments, echo, the log,
// one error per command, and the outcome it returns, an input/output failure
// that abandons a command included.
#include "commands/executor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "commands/session_start.h"
#include "output/file_io.h"
#include "output/html_page.h"
#include "output/transcript.h"
#include "support/runner_example.h"
#include "support/temp_dir.h"
#include "support/test_surface.h"

namespace qv {
namespace {

// A session writing the real page and log into a scratch folder, and a transcript.
class ExecutorTest : public ::testing::Test {
protected:
    ExecutorTest() { startSession(session, dir.workDir(), both); }
    CommandOutcome run(const std::string& line) { return executeCommand(session, line); }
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
    EXPECT_EQ(text.str(), kExampleTranscript);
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
              ">> f;\nError 4: wrong alphabet\n  \"f\" has 2 inputs, and the display names 0\n"
              ">> f(x);\nError 4: wrong alphabet\n  \"f\" has 2 inputs, and the display names 1\n"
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
        // The result's line ends the transcript; an error's cause follows it,
        // one short line however long the input.
        std::string t = text.str();
        const std::size_t lastLine = t.rfind('\n', t.size() >= 2 ? t.size() - 2 : 0);
        if (lastLine != std::string::npos && t.compare(lastLine + 1, 2, "  ") == 0) {
            EXPECT_LT(t.size() - lastLine, 300u) << t.substr(lastLine, 300);
            t.resize(lastLine + 1);
        }
        const std::size_t from = t.rfind('\n', t.size() >= 2 ? t.size() - 2 : 0);
        EXPECT_EQ(t.substr(from == std::string::npos ? 0 : from + 1), c.result + "\n") << c.line.substr(0, 40);
    }
    EXPECT_EQ(body().find("<HTML>"), std::string::npos);
}

// What each kind of line gives back: its error with the parameter, whether
// it entered the log, and no cause for errors the command knows no more of.
TEST_F(ExecutorTest, TheOutcomeSaysWhatTheLineDid) {
    const struct {
        const char* line;
        std::uint8_t error;
        const char* param;
        bool logged;
    } cases[] = {
        {"// a comment", ErrNone, "", true},
        {"f(a,b):=a&!b;", ErrNone, "", true},
        {"v:=vec(0110,(a,b));", ErrNone, "", true},
        {"f(a,b);", ErrNone, "", true},
        {"x;", ErrUnknownIdentifier, "", true},
        {"u:=vec(012,(a));", ErrWrongType, "vec", true},
        {"f(x);", ErrWrongAlphabet, "", true},
        {"h(a):=vecx;", ErrUnallowed, "", true},
        {"f(a;", ErrSyntax, "", false},
        {"", ErrSyntax, "", false},
        {"g:=1;", ErrNone, "", true},  // after errors, a line starts clean
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const std::string logBefore = log();
        const CommandOutcome outcome = run(c.line);
        EXPECT_EQ(outcome.error, c.error);
        EXPECT_EQ(outcome.failed(), c.error != ErrNone);
        EXPECT_EQ(outcome.param, c.param);
        EXPECT_EQ(outcome.logged, c.logged);
        EXPECT_EQ(outcome.logged, log().size() > logBefore.size());  // the log file agrees
        EXPECT_EQ(outcome.cause.empty(), c.error == ErrNone);  // every error has its cause
        EXPECT_TRUE(outcome.steps.empty());  // the option is off
    }
    // Without an output nothing is logged, and the error is still given.
    session.out = nullptr;
    const CommandOutcome silent = run("y;");
    EXPECT_EQ(silent.error, ErrUnknownIdentifier);
    EXPECT_FALSE(silent.logged);
}

// An input/output failure abandons the command: the failure passes through,
// saying whether the line had entered the log, and the next command starts
// clean once the file can be written again.
TEST_F(ExecutorTest, AnInputOutputFailureAbandonsTheCommandAndTheNextStartsClean) {
    const std::filesystem::path logFile = dir.path() / "tempwork.lwk";
    const std::filesystem::path pageFile = dir.path() / "page001.html";
    auto blockWith = [](const std::filesystem::path& file) {
        std::filesystem::remove(file);
        std::filesystem::create_directory(file);  // a folder where the file should be
    };
    auto unblock = [](const std::filesystem::path& file, const std::string& bytes) {
        std::filesystem::remove_all(file);
        std::ofstream(file, std::ios::binary) << bytes;
    };

    // The log cannot take the line: nothing was logged.
    blockWith(logFile);
    try {
        run("x;");
        ADD_FAILURE() << "no failure passed through";
    } catch (const CommandAbandoned& abandoned) {
        EXPECT_FALSE(abandoned.logged());
        EXPECT_NE(std::string(abandoned.what()).find("tempwork.lwk"), std::string::npos) << abandoned.what();
    }
    EXPECT_EQ(body(), "<P><FONT size=3 color=#FF0000>>>x;</FONT></P>\r\n");
    unblock(logFile, "");

    // The page cannot take the error of a logged line (no echo: the log is
    // written first). The error it had found does not reach the next command.
    session.options.redStrings = false;
    const std::string page = dir.read("page001.html");
    blockWith(pageFile);
    EXPECT_THROW(
        try { run("y;"); } catch (const CommandAbandoned& abandoned) {
            EXPECT_TRUE(abandoned.logged());
            throw;
        },
        IoError);
    EXPECT_EQ(log(), "y;\r\n");
    unblock(pageFile, page);
    const CommandOutcome next = run("g:=1;");
    EXPECT_FALSE(next.failed());
    EXPECT_TRUE(next.logged);
    EXPECT_EQ(body().find("Error"), std::string::npos) << body();
    EXPECT_EQ(text.str().find("Error"), std::string::npos) << text.str();
}

}  // namespace
}  // namespace qv
