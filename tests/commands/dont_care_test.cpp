// Don't-care rows and the minimal CNF through a whole session: what each
// statement leaves in the transcript and on the page, the errors of the
// statements that need a fully defined function, and a log that replays to
// the same page.
#include <gtest/gtest.h>

#include <algorithm>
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

const std::string kHeader = "<HTML>\r\n<BODY>\r\n<FONT size=3>\r\n";

// One session writing its page and log into a scratch folder, and a transcript.
struct Workbench {
    Workbench() { startSession(session, dir.workDir(), both); }
    // The transcript lines the statement added after its echo.
    std::string run(const std::string& line) {
        const std::size_t before = text.str().size();
        executeCommand(session, line);
        std::string added = text.str().substr(before);
        const std::size_t echoEnd = added.find('\n');
        return withoutCauses(echoEnd == std::string::npos ? added : added.substr(echoEnd + 1));
    }
    // The transcript without the line after an error that gives its cause
    // (error_causes_test checks the causes).
    static std::string withoutCauses(const std::string& transcript) {
        std::string kept;
        bool afterError = false;
        std::size_t from = 0;
        while (from < transcript.size()) {
            const std::size_t end = std::min(transcript.find('\n', from), transcript.size());
            const std::string line = transcript.substr(from, end - from);
            from = end + 1;
            if (afterError && line.starts_with("  ")) {
                afterError = false;
                continue;
            }
            afterError = line.starts_with("Error ");
            kept += line + "\n";
        }
        return kept;
    }
    std::string body() const { return dir.read("page001.html").substr(kHeader.size()); }
    std::string log() const { return dir.read("tempwork.lwk"); }

    testing::TempDir dir;
    Session session;
    TestSurfaceFactory pictures;
    HtmlPage page{session, pictures};
    std::ostringstream text;
    Transcript transcript{text};
    TeeOutput both{page, transcript};
};

struct StatementCase {
    std::string line;
    std::string transcript;  // the lines after the echo
};

std::string wrongType(const std::string& keyword) {
    return "Error 3: wrong type of parameter in \"" + keyword + "\"\n";
}

void runAll(Workbench& bench, const std::vector<StatementCase>& cases) {
    for (const auto& c : cases) EXPECT_EQ(bench.run(c.line), c.transcript) << c.line;
}

TEST(DontCareRows, BitStringsWithDashesAreStoredAndShownAsGiven) {
    Workbench bench;
    runAll(bench, {
        {"v:=vec(01-1,(a,b));", "v = (01-1)\n"},
        {"v;", "v = (01-1)\n"},
        {"u:=v;", "u = (01-1)\n"},  // a copy keeps the don't-care row
        {"w:=vec(--------,(a,b,c));", "w = (---- ----)\n"},
        {"s:=vec(0-,(a,b));", "s = (0-)\n"},          // a length short of the header, as for 01
        {"t:=vec(0-1,(a,b));", wrongType("vec")},      // not a power of two, as for 011
        {"x:=vec(01*1,(a,b));", "Error 1: syntax error\n"},
        {"x:=vec(a-b,(a,b));", "Error 1: syntax error\n"},  // "-" only in a bit string
        {"x:=vec(01-2,(a,b));", "Error 1: syntax error\n"},
        {"f(a,b):=a-b;", "Error 1: syntax error\n"},
        {"x:=myvec(01-1,(a,b));", "Error 1: syntax error\n"},  // not a vector literal
        {"x:=vec(01,-(a,b));", "Error 1: syntax error\n"},
        // A vector computed from a formula is fully defined.
        {"m:=mindnf(v);", "m = b\n"},
        {"y:=vec(m,(a,b));", "y = (0101)\n"},
    });
    const std::string page = bench.body();
    EXPECT_NE(page.find("<P><FONT size=2>v=(</FONT> \r\n01-1)</P>"), std::string::npos) << page;
    EXPECT_NE(page.find("<P><FONT size=2>w=(</FONT> \r\n---- ----)</P>"), std::string::npos) << page;
}

TEST(DontCareRows, PerfectFormsListOnlyTheirOwnRowsAndWholeFunctionAnalysesRefuse) {
    Workbench bench;
    runAll(bench, {
        {"v:=vec(01-1,(a,b));", "v = (01-1)\n"},
        {"s:=sdnf(v);", "s = !a&b|a&b\n"},
        {"c:=scnf(v);", "c = (a|b)\n"},
        {"d:=sdnf(vec(----,(a,b)));", "d = 0\n"},
        {"k:=scnf(vec(----,(a,b)));", "k = 1\n"},
        {"p:=poly(v);", wrongType("poly")},
        {"p:=expr(poly(vec(1-,(a)))|b);", wrongType("poly")},
        {"p:=vec(poly(v),(a,b));", wrongType("poly")},
        {"post(v);", wrongType("post")},
        {"post(vec(1--0,(a,b)));", wrongType("post")},
    });
    EXPECT_EQ(bench.session.lookup("p"), nullptr);  // nothing refused was stored
    // Without a don't-care row both work as before.
    runAll(bench, {
        {"p:=poly(vec(0110,(a,b)));", "p = b+a\n"},
        {"q:=poly(vec(01,(a,b)));", "q = b\n"},
    });
}

TEST(DontCareRows, KarnaughMapWritesADashInADontCareCell) {
    Workbench bench;
    bench.run("seg:=vec(1011011111------,(a,b,c,d));");
    EXPECT_EQ(bench.run("carnau(seg,(a,b),(c,d));"),
              "a b \\ c d\n"
              "   00 01 11 10\n"
              "00 1  0  1  1\n"
              "01 0  1  1  1\n"
              "11 -  -  -  -\n"
              "10 1  1  -  -\n");
    const std::string page = bench.body();
    EXPECT_NE(page.find("<TR><TD>10</TD><TD>1</TD><TD>1</TD><TD>-</TD><TD>-</TD></TR>"), std::string::npos) << page;
}

TEST(MinimalForms, MindnfUsesDontCaresAndMincnfIsItsDual) {
    Workbench bench;
    runAll(bench, {
        {"v:=vec(01-1,(a,b));", "v = (01-1)\n"},
        {"m:=mindnf(v);", "m = b\n"},
        {"k:=mincnf(v);", "k = (b)\n"},
        {"k1:=mincnf(vec(0110,(a,b)));", "k1 = (a|b)&(!a|!b)\n"},
        {"k2:=mincnf(vec(0111,(a,b)));", "k2 = (a|b)\n"},
        {"k3:=mincnf(vec(0001,(a,b)));", "k3 = (a)&(b)\n"},
        {"k4:=mincnf(vec(1111,(a,b)));", "k4 = 1\n"},
        {"k5:=mincnf(vec(0000,(a,b)));", "k5 = 0\n"},
        // All rows unspecified, no true rows, no false rows.
        {"z1:=mindnf(vec(----,(a,b)));", "z1 = 0\n"},
        {"z2:=mincnf(vec(----,(a,b)));", "z2 = 1\n"},
        {"z3:=mindnf(vec(0-00,(a,b)));", "z3 = 0\n"},
        {"z4:=mincnf(vec(1-11,(a,b)));", "z4 = 1\n"},
        {"z5:=mincnf(vec(0-00,(a,b)));", "z5 = 0\n"},
        // Wherever mindnf( stands, mincnf( does.
        {"g:=expr(mincnf(vec(0111,(a,b)))&c);", "g = (a|b)&c\n"},
        {"y:=vec(mincnf(vec(0110,(a,b))),(a,b));", "y = (0110)\n"},
        {"h(a,b):=mincnf(vec(0001,(a,b)));", "h(a,b) = (a&b)\n"},
        {"mincnf(v);", "Error 2: unknown indentifier\n"},
        // The word without "(" is still an ordinary name.
        {"f(mincnf):=!mincnf;", "f(mincnf) = (!mincnf)\n"},
    });
}

TEST(MinimalForms, MincnfHasTheErrorsOfMindnf) {
    Workbench bench;
    const std::string parity = "vec(01101001100101101001011001101001,(a1,b1,c1,d1,e1))";
    bench.run("e:=expr(a|b);");
    bench.run("f(a,b):=a&b;");
    for (const std::string keyword : {"mindnf", "mincnf"}) {
        runAll(bench, {
            {"r:=" + keyword + "(e);", wrongType(keyword)},
            {"r:=" + keyword + "(a&b);", wrongType(keyword)},
            {"r:=" + keyword + "(f(a,b));", wrongType(keyword)},
            // Past a short task's work: the dense function, or its complement for the CNF.
            {"r:=" + keyword + "(" + testing::denseTenInputs(keyword == "mincnf") + ");",
             "Error 6: this task will got a lot of time\n"},
            {"r:=" + keyword + "(vec(0-1,(a,b)));", wrongType("vec")},
        });
        EXPECT_EQ(bench.session.lookup("r"), nullptr) << keyword;
    }
    bench.session.options.allowLongTasks = true;
    const std::string form = bench.run("r:=mincnf(" + parity + ");");
    // Sixteen clauses of five literals: every false row of the parity function is its own prime.
    EXPECT_EQ(std::count(form.begin(), form.end(), '&'), 15) << form;
}

TEST(DontCareRows, TheLogReplaysToTheSamePageAndLog) {
    Workbench first;
    for (const std::string line : {"v:=vec(01-1,(a,b));", "m:=mindnf(v);", "k:=mincnf(v);", "s:=sdnf(v);",
                                   "carnau(v,(a),(b));", "p:=poly(v);", "w:=vec(----,(a,b));"})
        first.run(line);
    const std::string log = first.log();
    ASSERT_NE(log.find("v:=vec(01-1,(a,b));\r\n"), std::string::npos) << log;
    Workbench replay;
    for (std::size_t at = 0; at < log.size();) {
        const std::size_t end = log.find("\r\n", at);
        replay.run(log.substr(at, end - at));
        at = end + 2;
    }
    EXPECT_EQ(replay.log(), log);
    EXPECT_EQ(replay.body(), first.body());
    EXPECT_EQ(replay.text.str(), first.text.str());
}

}  // namespace
}  // namespace qv
