// Page text against a decoder written from the HTML5 rules (html5_decoder.h):
// what a browser shows of the written text is exactly the typed text, no
// markup opens, and only the '<' and the '&' that a parser would misread
// change, so that ordinary work keeps its bytes.
#include "output/html_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "output/html5_decoder.h"
#include "support/hostile_lines.h"

namespace qv {
namespace {

using testing::Html5Decoder;
using testing::loadNamedReferences;

const Html5Decoder& decoder() {
    static const Html5Decoder d(loadNamedReferences());
    return d;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isHexDigit(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// The window's text view reads "&#+65;" and "&#x+41;" as characters too.
bool viewReadsSign(const std::string& text, std::size_t amp) {
    std::size_t i = amp + 1;
    if (i >= text.size() || text[i] != '#') return false;
    const bool hex = ++i < text.size() && (text[i] == 'x' || text[i] == 'X');
    if (hex) ++i;
    if (i >= text.size() || text[i] != '+') return false;
    return ++i < text.size() && (hex ? isHexDigit(text[i]) : isDigit(text[i]));
}

// The fewest changes that make the page show `typed`: every '<', and each
// '&' that a reader would take for the start of a character reference.
std::string fewestChanges(const std::string& typed) {
    std::string out;
    for (std::size_t i = 0; i < typed.size(); ++i) {
        std::u32string unused;
        if (typed[i] == '<') {
            out += "&lt;";
        } else if (typed[i] == '&' && (decoder().referenceAt(typed, i, unused) > 0 || viewReadsSign(typed, i))) {
            out += "&amp;";
        } else {
            out += typed[i];
        }
    }
    return out;
}

void expectShownAsTyped(const std::string& typed) {
    const std::string written = htmlText(typed);
    const std::optional<std::string> shown = decoder().shown(written);
    ASSERT_TRUE(shown.has_value()) << "markup in " << written;
    EXPECT_EQ(*shown, typed) << "written as " << written;
    EXPECT_EQ(written, fewestChanges(typed)) << "typed " << typed;
}

TEST(Html5Decoder, ReadsTheTableAndTheRulesAsBrowsersDo) {
    const std::vector<testing::NamedReference> table = loadNamedReferences();
    ASSERT_EQ(table.size(), 2231u);
    EXPECT_EQ(std::count_if(table.begin(), table.end(), [](const auto& r) { return r.name.back() != ';'; }), 106);
    struct Case {
        const char* text;
        std::optional<std::string> shown;
    };
    const Case cases[] = {
        {"&notit;", "\u00ACit;"},  // the longest name that fits: "not", read without ';'
        {"&notin;", "\u2209"},     {"&amp", "&"},           {"&ampx", "&x"},       {"&lt;&LT", "<<"},
        {"&pi;", "\u03C0"},        {"&pi", "&pi"},          {"&Pi;", "\u03A0"},    {"&acE;", "\u223E\u0333"},
        {"&#60;", "<"},            {"&#x3c", "<"},          {"&#X3C;x", "<x"},     {"&#128;", "\u20AC"},
        {"&#0;", "\uFFFD"},        {"&#x110000;", "\uFFFD"}, {"&#", "&#"},         {"&#x", "&#x"},
        {"&#xg;", "&#xg;"},        {"&#+65;", "&#+65;"},    {"& lt;", "& lt;"},    {"&zz;", "&zz;"},
        {"a<1 < b", "a<1 < b"},    {"a<b", std::nullopt},   {"</x>", std::nullopt}, {"<!--", std::nullopt},
        {"<?x", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(decoder().shown(c.text), c.shown) << c.text;
}

TEST(HtmlText, HostileLinesShowAsTyped) {
    for (const std::string& line : testing::kHostileComments) expectShownAsTyped(line);
    for (const std::string& line : testing::kHostileStatements) expectShownAsTyped(line);
}

TEST(HtmlText, EveryNamedReferenceAndEachBeginningOfOneShowsAsTyped) {
    const std::vector<testing::NamedReference> table = loadNamedReferences();
    ASSERT_EQ(table.size(), 2231u);
    // After a name or part of one: nothing, its ';', a letter, a digit, a
    // blank, '=' and a Cyrillic letter.
    const char* const after[] = {"", ";", "z", "1", " ", "=", "\xE0"};
    for (const testing::NamedReference& r : table) {
        for (std::size_t length = 1; length <= r.name.size(); ++length)
            for (const char* tail : after) expectShownAsTyped("x&" + r.name.substr(0, length) + tail);
    }
}

TEST(HtmlText, NumericReferencesAndNearMissesShowAsTyped) {
    for (const char* text : {"&#65", "&#065;", "&#x41", "&#X41;", "&#xaf", "&#9", "&#x", "&#X", "&#xg",
                             "&#", "&#;", "&#a", "&#-1;", "&#+1;", "&#x+a;", "&#X+F", "&#++1;", "&#+x41;",
                             "&#x-1;", "&# 1;", "&##65;", "&&#65;"})
        expectShownAsTyped(text);
}

TEST(HtmlText, OrdinaryWorkKeepsItsBytes) {
    for (const std::string text :
         {"f(a,b):=a&!b;", "a&b", "a>b", "a&&b", "a&(b|c)", "x&y&z", "a & b", "&", "&;", "&#", "q&ab;",
          "m:=mindnf(vec(00010111,(x,y,z)));", "\xCF\xF0\xE8\xED\xE0\xE4\xEB\xE5\xE6\xED\xEE\xF1\xF2\xFC v: T0",
          "a&pi", "a&pi,", "a&mu|b", ""})
        EXPECT_EQ(htmlText(text), text);
}

TEST(HtmlText, MarkupAndReferencesAreWrittenSoTheyShow) {
    struct Case {
        const char* typed;
        const char* written;
    };
    const Case cases[] = {
        {"<b>x</b>", "&lt;b>x&lt;/b>"},
        {"<script>alert(1)</script>", "&lt;script>alert(1)&lt;/script>"},
        {"a&lt|b", "a&amp;lt|b"},
        {"a&not;", "a&amp;not;"},
        {"&pi; &pi", "&amp;pi; &pi"},
        {"&amp;&", "&amp;amp;&"},
        {"&#60;&#x3c", "&amp;#60;&amp;#x3c"},
    };
    for (const Case& c : cases) EXPECT_EQ(htmlText(c.typed), c.written) << c.typed;
}

}  // namespace
}  // namespace qv
