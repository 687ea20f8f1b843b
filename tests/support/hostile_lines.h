// Lines a user may type that a page could misread: markup, scripts (each one
// would leave the marker PWNED in the document, and none opens a dialog that
// would stop a browser), character
// references after '&' (legacy names that need no ';', names with it, numeric
// ones, and near misses that are no reference), names such as lt, amp, not and
// pi, and Cyrillic text in Windows-1251 bytes. The page tests, the window's
// view and the browser test all run this one table.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace qv::testing {

// Comment texts, as typed after "//". No runs of blanks: a page, like any HTML,
// shows a run of blanks as one.
inline const std::vector<std::string> kHostileComments = {
    " <b>bold</b> <script>document.title='PW'+'NED'</script>",
    " <script>document.body.append('PW'+'NED')</script>",
    " <img src=x onerror=\"document.title='PW'+'NED'\"> <svg onload=\"document.title='PW'+'NED'\">",
    "<!-- hidden --> <!doctype html> <?php echo 1 ?> <![CDATA[x]]> </> </p>",
    "</FONT></BR></P></TABLE><H1>big</H1><A HREF=\"x\">link</A>",
    " <plaintext> <xmp> <textarea> <title> <style> <iframe> <noscript>",
    "<a<b <1 < 2 a<b<c <<>> <",
    " a&lt|b &gt &amp &not &copy &nbsp &quot &reg &AMP &LT &GT &QUOT &COPY &REG",
    " &pi; &mu; &sum; &Sum; &notin; &notit; &NotEqual; &CounterClockwiseContourIntegral;",
    " &amplt; &ampx &notanything &ltx &lt2 &copy3 &nbsp; &frac12 &frac1 &sup23",
    " &#60; &#x3C; &#X3c; &#0; &#65 &#x41 &#x110000; &#128; &#9999999999;",
    " &# &#x &#X &#xg; &#a; &#; & # &#-65; &#+65; &#x+41; &#X+4",
    " &&amp;&; & ; &;lt && &",
    " &pi &mu &sum &piz; &pix &lt;&lt; &lt;amp; x&",
    " a&b a>b a&!b|c a&&b x&y&z (a|b)&c a=b a>b>c",
    " \xCF\xF0\xE8\xE2\xE5\xF2, \xEC\xE8\xF0! <i>\xEA\xF3\xF0\xF1\xE8\xE2</i> &not \xE0&lt\xE1 &\xE0",
    "\xD1\xE8\xF1\xF2\xE5\xEC\xE0 &amp;\xEF\xEE\xEB\xED\xE0\xFF <\xE1>",
};

// Statements, written without blanks as the page echoes them: names such as
// lt, not, amp, pi, copy and nbsp in definitions, displays, tables, verdicts,
// maps and steps, and lines that end in an error.
inline const std::vector<std::string> kHostileStatements = {
    "u:=expr(a&lt|b);",
    "f(a,not):=a&not;",
    "f(lt,amp);",
    "v:=vec(0001,(lt,not));",
    "v;",
    "post(v);",
    "post(vec(lt&not,(lt,not)));",
    "post(v,vec(0111,(lt,pi)));",
    "m:=mindnf(v);",
    "m;",
    "kmap(v);",
    "carnau(v,(lt),(not));",
    "n:=vec(0110,(nbsp,amp));",
    "carnau(n,(amp),(nbsp));",
    "p:=poly(vec(0111,(lt,amp)));",
    "e:=sdnf(vec(0110,(amp,copy)));",
    "c:=mincnf(vec(0111,(pi,copy)));",
    "f(a,b):=a&&lt;",
    "x&#65;",
    "<b>x</b>;",
};

// The HTML5 table of named character references as the tests keep it
// (tests/data/html5-references.txt): each name as written after '&' (with
// its ';' where the parser needs one) and the characters it stands for.
struct NamedReference {
    std::string name;
    std::u32string characters;
};

inline std::vector<NamedReference> loadNamedReferences() {
    const std::filesystem::path file =
        std::filesystem::path(__FILE__).parent_path().parent_path() / "data/html5-references.txt";
    std::ifstream in(file);
    std::vector<NamedReference> table;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        const std::size_t tab = line.find('\t');
        if (tab == std::string::npos) continue;
        NamedReference r{line.substr(0, tab), {}};
        std::size_t at = tab + 1;
        while (at < line.size()) {
            std::size_t used = 0;
            r.characters += static_cast<char32_t>(std::stoul(line.substr(at), &used, 16));
            at += used;
            while (at < line.size() && line[at] == ' ') ++at;
        }
        table.push_back(std::move(r));
    }
    return table;
}

}  // namespace qv::testing
