// Every place where the page writes text that came from the user (comments,
// echoes, heads, names, table cells, verdicts, steps, map labels and forms,
// error texts) writes it as page text: its markup and its character
// references show as typed and none of it becomes markup of the page.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "output/html_page.h"
#include "output/picture_fixtures.h"
#include "support/test_surface.h"
#include "support/temp_dir.h"

namespace qv {
namespace {

const std::string kHeader = "<HTML>\r\n<BODY>\r\n<FONT size=3>\r\n";
// Typed text with markup and a legacy reference, and how the page writes it.
const std::string kTyped = "<i>&not";
const std::string kWritten = "&lt;i>&amp;not";

Talphabet namesOf(const std::vector<std::string>& list) {
    Talphabet a;
    for (const std::string& n : list) a.append(n);
    return a;
}

std::size_t occurrences(const std::string& hay, const std::string& needle) {
    std::size_t n = 0;
    for (std::size_t at = hay.find(needle); at != std::string::npos; at = hay.find(needle, at + 1)) ++n;
    return n;
}

TEST(HtmlPageText, EveryEntryWritesTheUsersTextAsPageText) {
    const Tfunction f = testing::formula("a&b");
    Tfuncvector v;
    v.alphabet = namesOf({kTyped, "b"});
    v.values = {0, 0, 0, 1};
    v.top = 3;
    const KarnaughGrid grid{{"0", "1"}, {"0", "1"}, {"00", "01"}};
    KmapView view{namesOf({"a"}), namesOf({"b"}), grid, {}, kTyped};
    const TruthTable table{{kTyped, "b"}, {0, 0, 0, 1}};

    struct Case {
        const char* entry;
        std::function<void(HtmlPage&)> write;
        std::size_t texts;  // how many times the entry writes the text
    };
    const Case cases[] = {
        {"comment", [&](HtmlPage& p) { p.comment(kTyped); }, 1},
        {"echo", [&](HtmlPage& p) { p.echo(kTyped); }, 1},
        {"error", [&](HtmlPage& p) { p.error(ErrWrongType, kTyped, kTyped); }, 1},
        {"result line", [&](HtmlPage& p) { p.textLine(kTyped, TextRole::Result); }, 1},
        {"step line", [&](HtmlPage& p) { p.textLine(kTyped, TextRole::Step); }, 1},
        {"table cells", [&](HtmlPage& p) { p.textTable({{"", kTyped}, {kTyped, "+"}}, TextRole::Step); }, 2},
        {"Post verdict", [&](HtmlPage& p) { p.postVerdict(kTyped, PostFlags{}); }, 1},
        {"definition head", [&](HtmlPage& p) { p.functionDefinition(kTyped, "a&b", &f, 1); }, 1},
        {"expression name", [&](HtmlPage& p) { p.expressionDisplay(kTyped, "a&b", f, 1); }, 1},
        {"function name and inputs", [&](HtmlPage& p) { p.functionDisplay(kTyped, f.alphabet, f, "", &table, 1); },
         2},
        {"vector name", [&](HtmlPage& p) { p.vectorDisplay(kTyped, v); }, 1},
        {"map inputs", [&](HtmlPage& p) { p.karnaughMap(namesOf({kTyped}), namesOf({kTyped}), grid); }, 2},
        {"map form", [&](HtmlPage& p) { p.kmapCover("v", view, 1); }, 1},
    };
    for (const Case& c : cases) {
        testing::TempDir dir;
        Session session;
        session.workDir = dir.workDir();
        TestSurfaceFactory pictures;
        HtmlPage page(session, pictures);
        page.resetPage();
        c.write(page);
        const std::string body = dir.read("page001.html").substr(kHeader.size());
        EXPECT_EQ(occurrences(body, kWritten), c.texts) << c.entry << ": " << body;
        EXPECT_EQ(body.find("<i>"), std::string::npos) << c.entry << ": " << body;
    }
}

}  // namespace
}  // namespace qv
