// forget(...) and clearpage() on the real page and log: what each removes or
// keeps, the errors that leave everything as it was, a stored name of the
// same spelling that keeps its display, and a replay of the log that gives
// the same workspace, page and log as the commands typed one by one.
#include "commands/housekeeping.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "commands/executor.h"
#include "commands/session_start.h"
#include "output/file_io.h"
#include "output/html_page.h"
#include "output/transcript.h"
#include "support/runner_example.h"
#include "support/temp_dir.h"
#include "support/test_surface.h"

namespace qv {
namespace {

// A session on a real page and log in a scratch folder.
struct Bench {
    Bench() { startSession(session, dir.workDir(), both); }
    void run(const std::vector<std::string>& lines) {
        for (const std::string& line : lines) last = executeCommand(session, line);
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const Tvariable& v : session.vars) out.push_back(v.name);
        return out;
    }
    std::string page() const { return dir.read("page001.html"); }
    std::string log() const { return dir.read("tempwork.lwk"); }

    testing::TempDir dir;
    Session session;
    TestSurfaceFactory pictures;
    HtmlPage html{session, pictures};
    std::ostringstream text;
    Transcript transcript{text};
    TeeOutput both{html, transcript};
    CommandOutcome last;
};

const std::vector<std::string> kDefinitions = {"f(a,b):=a&!b;", "v:=vec(0110,(a,b));", "e:=expr(a|b);",
                                               "g(x):=!x;"};

TEST(Forget, RemovesExactlyTheNamedValuesOrNothing) {
    struct Case {
        std::string statement;
        std::uint8_t error;
        std::vector<std::string> remaining;
    };
    const Case cases[] = {
        {"forget(v);", ErrNone, {"f", "e", "g"}},
        {"forget( f );", ErrNone, {"v", "e", "g"}},  // blanks are removed as everywhere
        {"forget(e,g);", ErrNone, {"f", "v"}},
        {"forget(g,g);", ErrNone, {"f", "v", "e"}},
        {"forget(h);", ErrUnknownIdentifier, {"f", "v", "e", "g"}},
        {"forget(f,h);", ErrUnknownIdentifier, {"f", "v", "e", "g"}},  // all or nothing
        {"forget(f,);", ErrUnknownIdentifier, {"f", "v", "e", "g"}},
        {"forget();", ErrSyntax, {"f", "v", "e", "g"}},
        {"forget(f(a));", ErrSyntax, {"f", "v", "e", "g"}},
        {"forget(f)g;", ErrSyntax, {"f", "v", "e", "g"}},
        {"forget(f;", ErrSyntax, {"f", "v", "e", "g"}},  // unbalanced: refused before the log
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statement);
        Bench b;
        b.run(kDefinitions);
        b.run({c.statement});
        EXPECT_EQ(b.last.error, c.error);
        EXPECT_EQ(b.names(), c.remaining);
        // Every remaining name is still found under its own entry.
        for (const std::string& name : c.remaining) {
            const Tvariable* v = b.session.lookup(name);
            ASSERT_NE(v, nullptr);
            EXPECT_EQ(v->name, name);
        }
    }
}

TEST(Forget, AForgottenNameIsUnknownAndOtherValuesAreUntouched) {
    Bench b;
    b.run(kDefinitions);
    b.run({"forget(v);", "v;"});
    EXPECT_EQ(b.last.error, ErrUnknownIdentifier);
    // A new vector takes the freed slot; the old value is not shown under any name.
    b.run({"w:=vec(1000,(a,b));", "w;", "f(a,b);"});
    EXPECT_EQ(b.last.error, ErrNone);
    ASSERT_NE(b.session.lookup("w"), nullptr);
    EXPECT_EQ(b.session.vector(*b.session.lookup("w")).values, (std::vector<std::uint8_t>{1, 0, 0, 0}));
    EXPECT_EQ(b.session.function(*b.session.lookup("f")).alphabet.top(), 3);
    EXPECT_NE(b.page().find("v is forgotten"), std::string::npos);
    EXPECT_NE(b.text.str().find("v is forgotten\n"), std::string::npos);
    // The name can be defined again, as any new name.
    b.run({"v:=vec(1111,(a,b));"});
    EXPECT_EQ(b.last.error, ErrNone);
    EXPECT_EQ(b.names(), (std::vector<std::string>{"f", "e", "g", "w", "v"}));
}

TEST(Housekeeping, AStoredNameSpelledAsTheWordKeepsItsDisplay) {
    for (const std::string word : {"forget", "clearpage"}) {
        SCOPED_TRACE(word);
        Bench b;
        b.run({word + "(a):=!a;", "f(a,b):=a&b;", word + "(f);"});
        EXPECT_EQ(b.last.error, ErrNone);
        EXPECT_EQ(b.names(), (std::vector<std::string>{word, "f"}));
        EXPECT_NE(b.page().find("<P><FONT size=3 color=#FF0000>>>" + word + "(f);"), std::string::npos);
        EXPECT_EQ(b.page().find("forgotten"), std::string::npos);
    }
}

TEST(ClearPage, StartsANewPageAndKeepsTheWorkspaceAndTheLog) {
    Bench b;
    b.run({"v:=vec(0110,(a,b));", "clearpage();"});
    EXPECT_EQ(b.last.error, ErrNone);
    EXPECT_EQ(b.page(), kHeader);
    EXPECT_EQ(b.log(), "v:=vec(0110,(a,b));\r\nclearpage();\r\n");
    EXPECT_EQ(b.names(), std::vector<std::string>{"v"});
    b.run({"v;"});
    // The new page holds what came after the clear, from its header on.
    EXPECT_EQ(b.page().rfind(kHeader + "<P><FONT size=3 color=#FF0000>>>v;</FONT></P>\r\n", 0), 0u);
    EXPECT_EQ(b.page().find("clearpage"), std::string::npos);
    EXPECT_NE(b.text.str().find("-- new page --\n"), std::string::npos);

    b.run({"clearpage(x);"});
    EXPECT_EQ(b.last.error, ErrSyntax);
    EXPECT_NE(b.page().find(">>v;"), std::string::npos);  // a refused clear keeps the page
}

TEST(Housekeeping, ReplayingTheLogGivesTheSameWorkspacePageAndLog) {
    const std::vector<std::string> typed = {"f(a,b):=a&!b;",  "v:=vec(0110,(a,b));", "forget(f);", "f;",
                                            "clearpage();",   "e:=expr(a|b);",       "forget(e,v);",
                                            "// after both",  "v:=vec(1000,(a,b));", "v;"};
    Bench live;
    live.run(typed);
    Bench replay;
    replay.run(splitLines(live.log()));
    EXPECT_EQ(replay.names(), live.names());
    EXPECT_EQ(replay.page(), live.page());
    EXPECT_EQ(replay.log(), live.log());
    EXPECT_EQ(replay.html.pagesStarted(), live.html.pagesStarted());
    EXPECT_EQ(live.names(), std::vector<std::string>{"v"});
}

}  // namespace
}  // namespace qv
