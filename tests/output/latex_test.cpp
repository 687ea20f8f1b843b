// The LaTeX output: formulas written from their trees (every operator, the
// picture's brackets, bars over groups, constants, names), the escaping of
// user text, and the LaTeX of each kind of display against expected text.
#include <gtest/gtest.h>

#include <stdexcept>

#include "output/latex_document.h"
#include "output/latex_text.h"
#include "output/picture_fixtures.h"
#include "workspace/session.h"

namespace qv {
namespace {

using testing::alphabetOf;
using testing::formula;

TEST(LatexFormula, EveryOperatorWithThePicturesBrackets) {
    const struct {
        const char* text;
        const char* juxtaposed;
        const char* wedge;
    } cases[] = {
        {"a", "a", "a"},
        {"!a", "\\overline{a}", "\\overline{a}"},
        {"a&b", "a b", "a \\land b"},
        {"a+b", "a \\oplus b", "a \\oplus b"},
        {"a|b", "a \\lor b", "a \\lor b"},
        {"a>b", "a \\to b", "a \\to b"},
        {"a=b", "a \\leftrightarrow b", "a \\leftrightarrow b"},
        // Tighter operands stand bare, looser ones in brackets.
        {"a|b&c", "a \\lor b c", "a \\lor b \\land c"},
        {"(a|b)&c", "(a \\lor b) c", "(a \\lor b) \\land c"},
        {"(a=b)>(c+d)", "(a \\leftrightarrow b) \\to c \\oplus d", "(a \\leftrightarrow b) \\to c \\oplus d"},
        {"a&b|c&d", "a b \\lor c d", "a \\land b \\lor c \\land d"},
        // A chain of one operator needs no brackets however it is grouped.
        {"a|(b|c)", "a \\lor b \\lor c", "a \\lor b \\lor c"},
        {"a>b>c", "a \\to b \\to c", "a \\to b \\to c"},
        // A bar covers its whole operand, which needs no brackets under it.
        {"!(a|b)", "\\overline{a \\lor b}", "\\overline{a \\lor b}"},
        {"!!a&b", "\\overline{\\overline{a}} b", "\\overline{\\overline{a}} \\land b"},
        {"!(a&!b)|c", "\\overline{a \\overline{b}} \\lor c", "\\overline{a \\land \\overline{b}} \\lor c"},
        // Constants are digits; next to a digit a conjunction gets a thin space.
        {"0|1", "0 \\lor 1", "0 \\lor 1"},
        {"a&1", "a\\,1", "a \\land 1"},
        {"!0&b", "\\overline{0}\\,b", "\\overline{0} \\land b"},
    };
    for (const auto& c : cases) {
        const Tfunction f = formula(c.text);
        EXPECT_EQ(latexFormula(f, f.alphabet, LatexAnd::Juxtaposition), c.juxtaposed) << c.text;
        EXPECT_EQ(latexFormula(f, f.alphabet, LatexAnd::Wedge), c.wedge) << c.text;
    }
}

TEST(LatexFormula, LeavesTakeTheLabelsGivenAndLongNamesAreItalicWords) {
    const Tfunction f = formula("a&b|!c");
    EXPECT_EQ(latexFormula(f, alphabetOf({"x", "y", "z"}), LatexAnd::Juxtaposition), "x y \\lor \\overline{z}");
    // A multi-letter name is one italic word, and juxtaposition keeps the names apart.
    EXPECT_EQ(latexFormula(f, alphabetOf({"x1", "y", "in_2"}), LatexAnd::Juxtaposition),
              "\\mathit{x1}\\,y \\lor \\overline{\\mathit{in\\_2}}");
    // A name outside ASCII (Windows-1251 "\xe0") is text in UTF-8.
    EXPECT_EQ(latexName("\xe0"), "\\textnormal{\xd0\xb0}");
}

TEST(LatexFormula, MalformedTreesAreRefusedAndDeepOnesWrittenWithoutRecursion) {
    Tfunction empty;
    EXPECT_THROW(latexFormula(empty, {}, LatexAnd::Juxtaposition), std::invalid_argument);
    Tfunction f = formula("a&b");
    EXPECT_THROW(latexFormula(f, Talphabet{}, LatexAnd::Juxtaposition), std::invalid_argument);  // leaf outside
    auto shared = std::make_shared<Ttree>(*f.tree);
    shared->nodes[0].right = shared->nodes[0].left;  // one node reached twice
    f.tree = shared;
    EXPECT_THROW(latexFormula(f, f.alphabet, LatexAnd::Juxtaposition), std::invalid_argument);
    // 20000 nested bars: the text is every bar opened and closed once round a.
    constexpr int depth = 20000;
    auto deep = std::make_shared<Ttree>();
    for (int i = 0; i < depth; ++i) deep->nodes.push_back({OpNot, -1, i + 1, 0});
    deep->nodes.push_back({OpLeaf, -1, -1, 2});
    const Tfunction bars{alphabetOf({"a"}), deep};
    std::string expected;
    for (int i = 0; i < depth; ++i) expected += "\\overline{";
    expected += "a" + std::string(depth, '}');
    EXPECT_EQ(latexFormula(bars, bars.alphabet, LatexAnd::Juxtaposition), expected);
}

TEST(LatexText, MarkupCharactersAreWrittenAsCharacters) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"a&!b|c", "a\\&!b\\textbar{}c"},
        {"\\x{y}$#%_^~", "\\textbackslash{}x\\{y\\}\\$\\#\\%\\_\\textasciicircum{}\\textasciitilde{}"},
        {"x<y>z", "x\\textless{}y\\textgreater{}z"},
        // Pairs that a TeX font would join into a dash, quote or inverted mark.
        {"--,,''``!`", "-{}-,{},'{}'`{}`!{}`"},
        {"tab\there\x01", "tab here "},
        // Windows-1251 text leaves as UTF-8.
        {"\xcd\xe5", "\xd0\x9d\xd0\xb5"},
    };
    for (const auto& c : cases) EXPECT_EQ(latexText(c.in), c.out) << c.in;
}

TEST(LatexText, TermsOfAFormAreProductsOfLiterals) {
    EXPECT_EQ(latexTerm("a&!b&c", LatexAnd::Juxtaposition), "a \\overline{b} c");
    EXPECT_EQ(latexTerm("a&!b", LatexAnd::Wedge), "a \\land \\overline{b}");
    EXPECT_EQ(latexTerm("x1&y", LatexAnd::Juxtaposition), "\\mathit{x1}\\,y");
    EXPECT_EQ(latexTerm("1", LatexAnd::Juxtaposition), "1");
    for (const char* notAProduct : {"", "a|b", "a&", "!", "a&&b", "(a)"})
        EXPECT_EQ(latexTerm(notAProduct, LatexAnd::Juxtaposition), "") << notAProduct;
}

// The result of one command as the output keeps it.
std::string resultOf(const LatexOutput& out) { return out.blocks().empty() ? "" : out.blocks().back().result; }

TEST(LatexOutput, EachDisplayKind) {
    LatexOutput out;
    out.echo("f(a,b):=a&!b;");
    const Tfunction f = formula("a&!b");
    EXPECT_EQ(out.functionDefinition("f(a,b)", "(a&(!b))", &f, 1), PictureOutcome::NotDrawn);
    EXPECT_EQ(out.blocks().back().command, "\\noindent\\texttt{\\textgreater\\textgreater{} f(a,b):=a\\&!b;}\n\n");
    EXPECT_EQ(resultOf(out), "\\noindent $f(a,b) = a \\overline{b}$\n\n");

    // Without a tree the formula's text stands in typewriter type.
    out.echo("g");
    out.functionDefinition("g(x)", "x|y", nullptr, 2);
    EXPECT_EQ(resultOf(out), "\\noindent $g(x)$ = \\texttt{x\\textbar{}y}\n\n");

    out.echo("e");
    out.expressionDisplay("", "a&!b", f, 3);
    EXPECT_EQ(resultOf(out), "\\noindent $a \\overline{b}$\n\n");

    out.echo("f(x,y);");
    const TruthTable table{{"x", "y"}, {0, 0, 1, 0}};
    out.functionDisplay("f", alphabetOf({"x", "y"}), f, "(x&(!y))", &table, 4);
    EXPECT_EQ(resultOf(out),
              "\\noindent $f(x,y) = x \\overline{y}$\n\n"
              "\\noindent \\begin{tabular}{cc|c}\n$x$ & $y$ & $f$ \\\\\n\\hline\n"
              "0 & 0 & 0 \\\\\n0 & 1 & 0 \\\\\n1 & 0 & 1 \\\\\n1 & 1 & 0 \\\\\n\\end{tabular}\n\n");

    out.echo("v;");
    Tfuncvector v;
    v.top = 7;
    v.values = {0, 1, 1, 0, 1, kDontCare, 0, 1};
    out.vectorDisplay("v", v);
    EXPECT_EQ(resultOf(out), "\\noindent $v$ = \\texttt{(0110 1-01)}\n\n");

    out.echo("karnaugh");
    const KarnaughGrid grid{{"0", "1"}, {"00", "01", "11", "10"}, {"0110", "1-01"}};
    out.karnaughMap(alphabetOf({"a"}), alphabetOf({"b", "c"}), grid);
    EXPECT_EQ(resultOf(out),
              "\\noindent \\begin{tabular}{c|cccc}\n$a \\backslash bc$ & 00 & 01 & 11 & 10 \\\\\n\\hline\n"
              "0 & 0 & 1 & 1 & 0 \\\\\n1 & 1 & - & 0 & 1 \\\\\n\\end{tabular}\n\n");

    out.echo("post(v);");
    out.postVerdict("v", {true, false, true, false, false});
    EXPECT_EQ(resultOf(out),
              "\\noindent \xd0\x9f\xd1\x80\xd0\xb8\xd0\xbd\xd0\xb0\xd0\xb4\xd0\xbb\xd0\xb5\xd0\xb6\xd0\xbd\xd0\xbe"
              "\xd1\x81\xd1\x82\xd1\x8c v: T0, \xd0\xbd\xd0\xb5 T1, L, \xd0\xbd\xd0\xb5 S, \xd0\xbd\xd0\xb5 M\n\n");

    out.echo("x;");
    out.error(ErrUnknownIdentifier, "", "x_1 is not stored");
    out.textLine("x_1 is not stored", TextRole::Cause);  // the same cause as a step line: written once
    out.error(0, "", "");  // no error: nothing
    EXPECT_EQ(resultOf(out),
              "\\noindent Error 2: unknown indentifier\n\n\\noindent\\hspace*{2em}x\\_1 is not stored\n\n");
}

TEST(LatexOutput, KarnaughCoverListsEachTermWithItsCells) {
    KmapView view;
    view.rows = alphabetOf({"a"});
    view.columns = alphabetOf({"b", "c"});
    view.grid = {{"0", "1"}, {"00", "01", "11", "10"}, {"1001", "1101"}};
    view.terms = {{"!c", kKmapPalette[0], 0, {{0, 1, 0, 0, false, false, true, false}, {0, 1, 3, 3, false, false, false, true}}},
                  {"a&!b", kKmapPalette[1], 1, {{1, 1, 0, 1}}}};
    view.formula = "!c|a&!b";
    LatexOutput out;
    out.echo("kmap(f);");
    EXPECT_EQ(out.kmapCover("f", view, 1), PictureOutcome::NotDrawn);
    EXPECT_EQ(resultOf(out),
              "\\noindent \\begin{tabular}{c|cccc}\n$a \\backslash bc$ & 00 & 01 & 11 & 10 \\\\\n\\hline\n"
              "0 & 1 & 0 & 0 & 1 \\\\\n1 & 1 & 1 & 0 & 1 \\\\\n\\end{tabular}\n\n"
              "\\noindent \\texttt{kmap} \\texttt{f} = $\\overline{c} \\lor a \\overline{b}$\n\n"
              "\\begin{itemize}\n"
              "\\item $\\overline{c}$: rows 0, 1, columns 00; rows 0, 1, columns 10\n"
              "\\item $a \\overline{b}$: rows 1, columns 00, 01\n"
              "\\end{itemize}\n\n");
    // A form of no terms is its constant, and no list follows.
    view.terms.clear();
    view.formula = "0";
    out.echo("kmap(g);");
    out.kmapCover("g", view, 2);
    EXPECT_NE(resultOf(out).find("\\texttt{kmap} \\texttt{g} = $0$\n\n"), std::string::npos);
    EXPECT_EQ(resultOf(out).find("itemize"), std::string::npos);
}

TEST(LatexOutput, StepsCommentsAndTheDocument) {
    LatexOutput out;
    out.comment(" Lesson & more");
    out.echo("m:=mindnf(v);");
    out.textLine("m = a|b", TextRole::Result);
    out.textLine("glued", TextRole::Step);
    // Terms in cells are formulas, other cells text (a|b is no term).
    out.textTable({{"P1", "!a&b"}, {"P2"}}, TextRole::Step);
    out.textTable({{"a|b&c"}}, TextRole::Result);
    out.textTable({}, TextRole::Step);  // nothing to show: nothing written
    ASSERT_EQ(out.blocks().size(), 2u);
    EXPECT_EQ(out.blocks()[0].command, "");
    EXPECT_EQ(out.blocks()[0].result, "\\noindent  Lesson \\& more\n\n");
    EXPECT_EQ(out.blocks()[1].result,
              "\\noindent m = a\\textbar{}b\n\n"
              "\\noindent\\hspace*{2em}glued\n\n"
              "\\noindent\\hspace*{2em}\\begin{tabular}{ll}\nP1 & $\\overline{a} b$ \\\\\n\\hline\nP2 &  \\\\\n\\end{tabular}\n\n"
              "\\noindent \\begin{tabular}{l}\na\\textbar{}b\\&c \\\\\n\\hline\n\\end{tabular}\n\n");
    const std::string doc = out.document();
    EXPECT_EQ(doc.rfind("\\documentclass{article}\n", 0), 0u);
    EXPECT_NE(doc.find("\\begin{document}\n\n\\noindent  Lesson"), std::string::npos);
    EXPECT_EQ(doc.substr(doc.size() - 15), "\\end{document}\n");
    out.resetPage();
    EXPECT_TRUE(out.blocks().empty());
}

}  // namespace
}  // namespace qv
