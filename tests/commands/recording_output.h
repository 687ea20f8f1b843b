// An Output that records every call as one readable line, for tests of the
// commands. Values are written so that a wrong one shows in a failed EXPECT:
//
//   echo f(a,b):=a&b;
//   log f(a,b):=a&b;
//   error 3 "vec"
//   text <the line as given>
//   definition f(a,b) = (a&b) picture (a&b) over (a,b)
//   definition f(a) = a picture none
//   expression e = a|b picture (a|b) over (a,b)
//   vector v = 0110 over (a,b)
//   function f(x,1,x) = ((x&1)|x) picture over (a,b,c) table 01 over (x)
//   function f(x,y) = (x&y) picture over (a,b) table none
//   karnaugh rows (a) columns (b,c) cells 0010/0111
//   kmap f(a,b,c) rows (a) columns (b,c) cells 0010/0111 = b&c|a&c|a&b insets 0 1 2
//
// Pictures are described by formula text, tables by their values and inputs,
// so the recording needs the engine but nothing of the page. It draws no
// picture (NotDrawn); the Post verdict is worded as every output words it.
#pragma once

#include <string>
#include <vector>

#include "engine/engine.h"
#include "output/output.h"
#include "output/post_text.h"

namespace qv::testing {

// "(a,b)": the inputs of an alphabet, entries 2 to top.
inline std::string inputList(const Talphabet& a) {
    std::string s = "(";
    for (int i = 2; i <= a.top(); ++i) {
        if (i > 2) s += ",";
        s += a.names[static_cast<std::size_t>(i)];
    }
    return s + ")";
}

// The digits of values[0..top], '0', '1' or '-' each.
inline std::string digits(const Tfuncvector& v) {
    std::string s;
    for (int i = 0; i <= v.top && static_cast<std::size_t>(i) < v.values.size(); ++i)
        s += valueDigit(v.values[static_cast<std::size_t>(i)]);
    return s;
}

inline std::string describeVector(const Tfuncvector& v) { return digits(v) + " over " + inputList(v.alphabet); }

// The cells of a map, one row of digits after another, joined by "/".
inline std::string describeCells(const KarnaughGrid& grid) {
    std::string s;
    for (std::size_t r = 0; r < grid.cells.size(); ++r) s += (r ? "/" : "") + grid.cells[r];
    return s;
}

// A function drawn or tabled: its formula over its own alphabet and the inputs.
inline std::string describePicture(const Tfunction* f) {
    if (!f) return "none";
    if (f->empty()) return "empty";
    return formulaText(*f) + " over " + inputList(f->alphabet);
}

inline std::string describeTable(const TruthTable* t) {
    if (!t) return "none";
    std::string s;
    for (std::uint8_t value : t->values) s += value ? '1' : '0';
    std::string inputs = "(";
    for (std::size_t k = 0; k < t->inputs.size(); ++k) inputs += (k ? "," : "") + t->inputs[k];
    return s + " over " + inputs + ")";
}

class RecordingOutput final : public Output {
public:
    std::vector<std::string> lines;
    std::vector<KmapView> kmaps;  // every Karnaugh map with its cover, as handed over

    void clear() {
        lines.clear();
        kmaps.clear();
    }
    // The last line, or "" when nothing was recorded.
    std::string last() const { return lines.empty() ? std::string() : lines.back(); }

    void resetPage() override { lines.push_back("reset"); }
    void newPage() override { lines.push_back("new page"); }
    void comment(const std::string& text) override { lines.push_back("comment " + text); }
    void echo(const std::string& line) override { lines.push_back("echo " + line); }
    void logCommand(const std::string& line) override { lines.push_back("log " + line); }
    void error(std::uint8_t code, const std::string& param, const std::string&) override {
        std::string s = "error " + std::to_string(code);
        if (code == 3) s += " \"" + param + "\"";
        lines.push_back(s);
    }
    void postVerdict(const std::string& operand, const PostFlags& flags) override {
        lines.push_back("text " + postLine(operand, flags));
    }
    void textLine(const std::string& text, TextRole role) override {
        lines.push_back((role == TextRole::Step ? "step " : role == TextRole::Cause ? "cause " : "text ") + text);
    }
    void textTable(const std::vector<std::vector<std::string>>& rows, TextRole role) override {
        std::string s = role == TextRole::Step ? "step table" : "table";
        for (const auto& row : rows) {
            s += " |";
            for (const std::string& cell : row) s += " " + cell;
        }
        lines.push_back(s);
    }

    PictureOutcome functionDefinition(const std::string& head, const std::string& formula,
                                      const Tfunction* picture, int) override {
        lines.push_back("definition " + head + " = " + formula + " picture " + describePicture(picture));
        return PictureOutcome::NotDrawn;
    }
    PictureOutcome expressionDisplay(const std::string& name, const std::string& text,
                                     const Tfunction& picture, int) override {
        lines.push_back("expression " + name + " = " + text + " picture " + describePicture(&picture));
        return PictureOutcome::NotDrawn;
    }
    void vectorDisplay(const std::string& name, const Tfuncvector& vector) override {
        lines.push_back("vector " + name + " = " + describeVector(vector));
    }
    PictureOutcome functionDisplay(const std::string& name, const Talphabet& shownAs, const Tfunction& function,
                                   const std::string& formula, const TruthTable* table, int) override {
        lines.push_back("function " + name + inputList(shownAs) + " = " + formula + " picture over " +
                        inputList(function.alphabet) + " table " + describeTable(table));
        return PictureOutcome::NotDrawn;
    }
    void karnaughMap(const Talphabet& rows, const Talphabet& columns, const KarnaughGrid& grid) override {
        lines.push_back("karnaugh rows " + inputList(rows) + " columns " + inputList(columns) + " cells " +
                        describeCells(grid));
    }
    PictureOutcome kmapCover(const std::string& operand, const KmapView& view, int) override {
        std::string s = "kmap " + operand + " rows " + inputList(view.rows) + " columns " + inputList(view.columns) +
                        " cells " + describeCells(view.grid) + " = " + view.formula + " insets";
        for (const KmapTermView& t : view.terms) s += " " + std::to_string(t.inset);
        lines.push_back(s);
        kmaps.push_back(view);
        return PictureOutcome::NotDrawn;
    }
};

}  // namespace qv::testing
