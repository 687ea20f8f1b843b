// The transcript's lines: each result in a plain form, Windows-1251 texts
// turned into UTF-8 on the way out.
#include "output/transcript.h"

#include <algorithm>

#include "output/encoding.h"
#include "output/post_text.h"
#include "workspace/session.h"

namespace qv {

namespace {

std::string joinNames(const Talphabet& a, const char* sep) {
    std::string s;
    for (int i = 2; i <= a.top(); ++i) {
        if (i > 2) s += sep;
        s += a.names[static_cast<std::size_t>(i)];
    }
    return s;
}

std::string padRight(std::string s, std::size_t width) {
    if (s.size() < width) s.append(width - s.size(), ' ');
    return s;
}

}  // namespace

std::string vectorDigits(const Tfuncvector& vector) {
    std::string s;
    std::size_t n = vector.values.size();
    for (std::size_t i = 0; i < n; ++i) {
        s += valueDigit(vector.values[i]);
        if (i % 4 == 3 && i + 1 < n) s += ' ';
    }
    return s;
}

void Transcript::line(const std::string& text) { os_ << cp1251ToUtf8(text) << '\n'; }

void Transcript::comment(const std::string& text) { line("//" + text); }

void Transcript::echo(const std::string& command) { line(">> " + command); }

// The cause stands on the line after the error, indented by two spaces.
void Transcript::error(std::uint8_t code, const std::string& param, const std::string& cause) {
    if (code < ErrSyntax || code > ErrLongTask) return;
    line("Error " + std::to_string(code) + ": " + errorMessage(code, param));
    if (!cause.empty()) line("  " + cause);
}

void Transcript::postVerdict(const std::string& operand, const PostFlags& flags) { line(postLine(operand, flags)); }

namespace {
// Steps stand indented under the result they explain.
std::string indentFor(TextRole role) { return role == TextRole::Step ? "    " : ""; }
}  // namespace

void Transcript::textLine(const std::string& text, TextRole role) {
    if (role == TextRole::Cause) return;  // written with its error
    line(indentFor(role) + text);
}

void Transcript::textTable(const std::vector<std::vector<std::string>>& rows, TextRole role) {
    // Columns as wide as their widest cell (counted in characters: one byte each
    // in Windows-1251), separated by two blanks.
    std::vector<std::size_t> widths;
    for (const auto& row : rows)
        for (std::size_t c = 0; c < row.size(); ++c) {
            if (widths.size() <= c) widths.push_back(0);
            widths[c] = std::max(widths[c], row[c].size());
        }
    for (const auto& row : rows) {
        std::string text = indentFor(role);
        for (std::size_t c = 0; c < row.size(); ++c) {
            text += row[c];
            if (c + 1 < row.size()) text += std::string(widths[c] - row[c].size() + 2, ' ');
        }
        line(text);
    }
}

PictureOutcome Transcript::functionDefinition(const std::string& head, const std::string& formula,
                                              const Tfunction*, int) {
    line(head + " = " + formula);
    return PictureOutcome::NotDrawn;
}

PictureOutcome Transcript::expressionDisplay(const std::string& name, const std::string& text, const Tfunction&,
                                             int) {
    line(name.empty() ? text : name + " = " + text);
    return PictureOutcome::NotDrawn;
}

void Transcript::vectorDisplay(const std::string& name, const Tfuncvector& vector) {
    line(name + " = (" + vectorDigits(vector) + ")");
}

PictureOutcome Transcript::functionDisplay(const std::string& name, const Talphabet& shownAs, const Tfunction&,
                                           const std::string& formula, const TruthTable* table, int) {
    std::string caption = name;
    if (shownAs.top() >= 2) caption += "(" + joinNames(shownAs, ",") + ")";
    line(caption + " = " + formula);
    if (!table) return PictureOutcome::NotDrawn;
    // Header: the input names, then the value column; rows: the input digits, then True/False.
    std::string header;
    for (std::size_t k = 0; k < table->inputs.size(); ++k) header += (k ? " " : "") + table->inputs[k];
    line(header.empty() ? "| function" : header + " | function");
    const std::size_t n = table->inputs.size();
    for (std::size_t r = 0; r < table->values.size(); ++r) {
        std::string row;
        for (std::size_t k = 1; k <= n; ++k) {
            std::string digit(1, ((r >> (n - k)) & 1) ? '1' : '0');
            row += padRight(digit, table->inputs[k - 1].size()) + " ";
        }
        row += table->values[r] ? "| True" : "| False";
        line(row);
    }
    return PictureOutcome::NotDrawn;
}

void Transcript::karnaughMap(const Talphabet& rows, const Talphabet& columns, const KarnaughGrid& grid) {
    // First line: the row inputs, a backslash, the column inputs. Then the column
    // labels, then one line per row: its label and its cells under the labels.
    line(joinNames(rows, " ") + " \\ " + joinNames(columns, " "));
    std::size_t labelWidth = grid.rowLabels.empty() ? 0 : grid.rowLabels.front().size();
    std::size_t cellWidth = grid.columnLabels.empty() ? 1 : std::max<std::size_t>(1, grid.columnLabels.front().size());
    std::string head = padRight("", labelWidth);
    for (const std::string& c : grid.columnLabels) head += " " + padRight(c, cellWidth);
    while (!head.empty() && head.back() == ' ') head.pop_back();
    line(head);
    for (std::size_t i = 0; i < grid.rowLabels.size(); ++i) {
        std::string row = padRight(grid.rowLabels[i], labelWidth);
        for (char cell : grid.cells[i]) row += " " + padRight(std::string(1, cell), cellWidth);
        while (!row.empty() && row.back() == ' ') row.pop_back();
        line(row);
    }
}

}  // namespace qv
