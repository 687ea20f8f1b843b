// The LaTeX of each result, and the document around them. Every text from
// the user goes through latexText or latexName, so nothing typed is read as
// a LaTeX command; formulas stand in inline math, where TeX may break a long
// one after an operator.
#include "output/latex_document.h"

#include <algorithm>
#include <stdexcept>

#include "output/post_text.h"
#include "output/transcript.h"
#include "workspace/session.h"

namespace qv {

namespace {

const char* const kParagraph = "\\noindent ";

std::string typewriter(const std::string& cp1251) { return "\\texttt{" + latexText(cp1251) + "}"; }

// A call or head as a command shows it, "f(a,b)": the name and each argument
// as names. Any other text is written as it stands.
std::string latexCall(const std::string& text) {
    const std::size_t open = text.find('(');
    if (open == std::string::npos || open == 0 || text.back() != ')')
        return text.empty() ? std::string() : latexName(text);
    std::string out = latexName(text.substr(0, open)) + "(";
    std::size_t start = open + 1;
    const std::size_t end = text.size() - 1;
    while (start <= end) {
        std::size_t comma = text.find(',', start);
        if (comma == std::string::npos || comma > end) comma = end;
        const std::string argument = text.substr(start, comma - start);
        if (argument.empty() || argument.find_first_of("()") != std::string::npos)
            return "\\textnormal{" + latexText(text) + "}";
        if (start > open + 1) out += ",";
        out += latexName(argument);
        start = comma + 1;
    }
    return out + ")";
}

std::string joinNames(const Talphabet& a, const char* separator) {
    std::string s;
    for (int i = 2; i <= a.top(); ++i) {
        if (i > 2) s += separator;
        s += latexName(a.names[static_cast<std::size_t>(i)]);
    }
    return s;
}

// A tabular whose columns are laid out by `columnFormat` ("lll", "c|cccc").
std::string tabular(const std::string& columnFormat, const std::vector<std::vector<std::string>>& rows, bool headerRule,
                    bool indented) {
    std::string out = indented ? "\\noindent\\hspace*{2em}" : "\\noindent ";
    out += "\\begin{tabular}{" + columnFormat + "}\n";
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t c = 0; c < rows[r].size(); ++c) out += (c ? " & " : "") + rows[r][c];
        out += " \\\\\n";
        if (r == 0 && headerRule) out += "\\hline\n";
    }
    return out + "\\end{tabular}";
}

// The grid of a Karnaugh map: the corner names the row and column inputs,
// then the Gray labels and the cells.
std::string karnaughTabular(const Talphabet& rows, const Talphabet& columns, const KarnaughGrid& grid) {
    std::vector<std::vector<std::string>> cells;
    std::vector<std::string> head{"$" + joinNames(rows, "") + " \\backslash " + joinNames(columns, "") + "$"};
    for (const std::string& label : grid.columnLabels) head.push_back(label);
    cells.push_back(std::move(head));
    for (std::size_t r = 0; r < grid.rowLabels.size(); ++r) {
        std::vector<std::string> row{grid.rowLabels[r]};
        const std::string& values = r < grid.cells.size() ? grid.cells[r] : std::string();
        for (std::size_t c = 0; c < grid.columnLabels.size(); ++c)
            row.push_back(c < values.size() ? std::string(1, values[c]) : std::string());
        cells.push_back(std::move(row));
    }
    return tabular("c|" + std::string(grid.columnLabels.size(), 'c'), cells, true, false);
}

// The labels of the grid positions first..last (as the rectangle gives them).
std::string labelRange(const std::vector<std::string>& labels, int first, int last) {
    std::string out;
    for (int k = first; k <= last && k >= 0 && k < static_cast<int>(labels.size()); ++k)
        out += (k > first ? ", " : "") + labels[static_cast<std::size_t>(k)];
    return out;
}

}  // namespace

void LatexOutput::add(const std::string& paragraph) {
    if (blocks_.empty()) blocks_.emplace_back();
    blocks_.back().result += paragraph + "\n\n";
}

std::string LatexOutput::equation(const std::string& lhs, const Tfunction* tree, const Talphabet& labels,
                                  const std::string& text) const {
    if (tree && !tree->empty()) {
        try {
            const std::string rhs = latexFormula(*tree, labels, conjunction_);
            return std::string(kParagraph) + "$" + (lhs.empty() ? rhs : lhs + " = " + rhs) + "$";
        } catch (const std::invalid_argument&) {
            // A tree the picture would refuse too: its text still says what it is.
        }
    }
    return std::string(kParagraph) + (lhs.empty() ? "" : "$" + lhs + "$ = ") + typewriter(text);
}

void LatexOutput::comment(const std::string& text) {
    blocks_.push_back({});
    add(kParagraph + latexText(text));
}

void LatexOutput::echo(const std::string& line) {
    blocks_.push_back({"\\noindent\\texttt{\\textgreater\\textgreater{} " + latexText(line) + "}\n\n", {}});
}

void LatexOutput::error(std::uint8_t code, const std::string& param, const std::string& cause) {
    if (code < ErrSyntax || code > ErrLongTask) return;
    add(kParagraph + latexText("Error " + std::to_string(code) + ": " + errorMessage(code, param)));
    if (!cause.empty()) add("\\noindent\\hspace*{2em}" + latexText(cause));
}

PictureOutcome LatexOutput::functionDefinition(const std::string& head, const std::string& text,
                                               const Tfunction* picture, int) {
    add(equation(latexCall(head), picture, picture ? picture->alphabet : Talphabet{}, text));
    return PictureOutcome::NotDrawn;
}

PictureOutcome LatexOutput::expressionDisplay(const std::string& name, const std::string& text,
                                              const Tfunction& picture, int) {
    add(equation(name.empty() ? std::string() : latexName(name), &picture, picture.alphabet, text));
    return PictureOutcome::NotDrawn;
}

PictureOutcome LatexOutput::functionDisplay(const std::string& name, const Talphabet& shownAs,
                                            const Tfunction& function, const std::string& text,
                                            const TruthTable* table, int) {
    std::string caption = latexName(name);
    if (shownAs.top() >= 2) caption += "(" + joinNames(shownAs, ",") + ")";
    add(equation(caption, &function, shownAs, text));
    if (!table) return PictureOutcome::NotDrawn;
    // The inputs, first most significant, then the value under the function's name.
    const std::size_t n = table->inputs.size();
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> head;
    for (const std::string& input : table->inputs) head.push_back("$" + latexName(input) + "$");
    head.push_back("$" + latexName(name) + "$");
    rows.push_back(std::move(head));
    for (std::size_t r = 0; r < table->values.size(); ++r) {
        std::vector<std::string> row;
        for (std::size_t k = 1; k <= n; ++k) row.push_back(((r >> (n - k)) & 1) ? "1" : "0");
        row.push_back(table->values[r] ? "1" : "0");
        rows.push_back(std::move(row));
    }
    add(tabular(std::string(n, 'c') + "|c", rows, true, false));
    return PictureOutcome::NotDrawn;
}

void LatexOutput::vectorDisplay(const std::string& name, const Tfuncvector& vector) {
    // Typewriter digits in groups of four, so a long vector breaks between groups.
    add(std::string(kParagraph) + "$" + latexName(name) + "$ = \\texttt{(" + vectorDigits(vector) + ")}");
}

void LatexOutput::karnaughMap(const Talphabet& rows, const Talphabet& columns, const KarnaughGrid& grid) {
    add(karnaughTabular(rows, columns, grid));
}

void LatexOutput::postVerdict(const std::string& operand, const PostFlags& flags) {
    add(kParagraph + latexText(postLine(operand, flags)));
}

PictureOutcome LatexOutput::kmapCover(const std::string& operand, const KmapView& view, int) {
    add(karnaughTabular(view.rows, view.columns, view.grid));
    // The form from its terms when each is a product of literals, else as the command wrote it.
    std::string form;
    for (const KmapTermView& term : view.terms) {
        const std::string product = latexTerm(term.text, conjunction_);
        if (product.empty()) {
            form.clear();
            break;
        }
        form += (form.empty() ? "" : " \\lor ") + product;
    }
    const std::string shown = form.empty() ? (view.terms.empty() && view.formula.size() == 1
                                                  ? "$" + latexText(view.formula) + "$"
                                                  : typewriter(view.formula))
                                           : "$" + form + "$";
    add(std::string(kParagraph) + "\\texttt{kmap} " + typewriter(operand) + " = " + shown);
    if (view.terms.empty()) return PictureOutcome::NotDrawn;
    // Each term with the blocks of cells it covers, by their Gray labels.
    std::string list = "\\begin{itemize}\n";
    for (const KmapTermView& term : view.terms) {
        const std::string product = latexTerm(term.text, conjunction_);
        list += "\\item " + (product.empty() ? typewriter(term.text) : "$" + product + "$") + ":";
        for (std::size_t k = 0; k < term.outlines.size(); ++k) {
            const KmapRectangle& q = term.outlines[k];
            list += (k ? "; rows " : " rows ") + labelRange(view.grid.rowLabels, q.firstRow, q.lastRow) +
                    ", columns " + labelRange(view.grid.columnLabels, q.firstColumn, q.lastColumn);
        }
        list += "\n";
    }
    add(list + "\\end{itemize}");
    return PictureOutcome::NotDrawn;
}

void LatexOutput::textLine(const std::string& text, TextRole role) {
    if (role == TextRole::Cause) return;  // written with its error
    add((role == TextRole::Step ? "\\noindent\\hspace*{2em}" : kParagraph) + latexText(text));
}

void LatexOutput::textTable(const std::vector<std::vector<std::string>>& rows, TextRole role) {
    std::size_t columns = 0;
    for (const auto& row : rows) columns = std::max(columns, row.size());
    if (columns == 0) return;
    // A cell that is a term of a form (a negation or a product of literals)
    // is written as a formula; every other cell as text.
    auto cell = [&](const std::string& text) {
        if (text.find_first_of("!&") != std::string::npos)
            if (const std::string term = latexTerm(text, conjunction_); !term.empty()) return "$" + term + "$";
        return latexText(text);
    };
    std::vector<std::vector<std::string>> cells;
    for (const auto& row : rows) {
        std::vector<std::string> written;
        for (std::size_t c = 0; c < columns; ++c) written.push_back(c < row.size() ? cell(row[c]) : "");
        cells.push_back(std::move(written));
    }
    add(tabular(std::string(columns, 'l'), cells, true, role == TextRole::Step));
}

std::string LatexOutput::document() const {
    std::string body;
    for (const LatexBlock& block : blocks_) body += block.command + block.result;
    return latexDocument(body);
}

std::string latexDocument(const std::string& body) {
    // pdfLaTeX reads the UTF-8 text through inputenc into the T2A encoding of
    // the Cyrillic fonts. LuaLaTeX reads UTF-8 itself and is given the DejaVu
    // fonts (Cyrillic included, found by name among the system's fonts)
    // through the kernel's font declarations, so it needs no further package.
    return "\\documentclass{article}\n"
           "\\ifdefined\\directlua\n"
           "  \\DeclareFontFamily{TU}{dejavuserif}{}\n"
           "  \\DeclareFontShape{TU}{dejavuserif}{m}{n}{<-> \"DejaVu Serif:mode=node;\"}{}\n"
           "  \\DeclareFontShape{TU}{dejavuserif}{b}{n}{<-> \"DejaVu Serif Bold:mode=node;\"}{}\n"
           "  \\DeclareFontFamily{TU}{dejavumono}{\\hyphenchar\\font=-1}\n"
           "  \\DeclareFontShape{TU}{dejavumono}{m}{n}{<-> \"DejaVu Sans Mono:mode=node;\"}{}\n"
           "  \\DeclareFontShape{TU}{dejavumono}{b}{n}{<-> \"DejaVu Sans Mono Bold:mode=node;\"}{}\n"
           "  \\renewcommand{\\rmdefault}{dejavuserif}\n"
           "  \\renewcommand{\\ttdefault}{dejavumono}\n"
           "\\else\n"
           "  \\usepackage[T2A]{fontenc}\n"
           "  \\usepackage[utf8]{inputenc}\n"
           "\\fi\n"
           "\\begin{document}\n\n" +
           body + "\\end{document}\n";
}

}  // namespace qv
