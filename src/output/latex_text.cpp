// Escaping and formulas for the LaTeX output. The formula is written with an
// explicit stack of tasks, so a tree nested thousands of levels deep neither
// recurses nor copies its operands' texts more than once.
#include "output/latex_text.h"

#include <stdexcept>
#include <vector>

#include "output/encoding.h"

namespace qv {

namespace {

// Explicit ranges instead of std::isalpha keep the answer independent of the locale. A
// Windows-1251 Cyrillic byte lies above 0x7f, so it never counts as a letter here.
bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isAsciiNameChar(char c) { return isAsciiLetter(c) || (c >= '0' && c <= '9') || c == '_'; }

// False for an empty name, so latexName writes it as \textnormal{} rather than an empty \mathit{}.
bool allAsciiName(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (!isAsciiNameChar(c)) return false;
    return true;
}

// Characters that TeX fonts join with a following equal one into another
// glyph (dashes, quotes, guillemets): a pair is kept apart by an empty group.
bool joinsWithNext(char c) { return c == '-' || c == ',' || c == '\'' || c == '`'; }

}  // namespace

// Escaping byte by byte after the conversion is sound because every byte of a multi-byte UTF-8
// character is 0x80 or above. The ASCII cases below therefore never match inside a character. For
// example, "a_b" becomes "a\_b".
std::string latexText(std::string_view cp1251) {
    const std::string utf8 = cp1251ToUtf8(cp1251);
    std::string out;
    out.reserve(utf8.size() + utf8.size() / 4);
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const char c = utf8[i];
        switch (c) {
            case '\\': out += "\\textbackslash{}"; break;
            case '{': out += "\\{"; break;
            case '}': out += "\\}"; break;
            case '$': out += "\\$"; break;
            case '&': out += "\\&"; break;
            case '#': out += "\\#"; break;
            case '%': out += "\\%"; break;
            case '_': out += "\\_"; break;
            case '^': out += "\\textasciicircum{}"; break;
            case '~': out += "\\textasciitilde{}"; break;
            case '<': out += "\\textless{}"; break;
            case '>': out += "\\textgreater{}"; break;
            case '|': out += "\\textbar{}"; break;
            // Control characters have no glyph and end nothing well in TeX.
            case '\t': out += ' '; break;
            default:
                // The cast matters where char is signed: without it UTF-8 bytes would be negative,
                // pass the < 0x20 test and turn Cyrillic text into spaces.
                if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
                    out += ' ';
                } else {
                    // The group goes between the two characters, so "---" leaves as "-{}-{}-" and
                    // each dash is kept apart from the next.
                    out += c;
                    // "!`" and "?`" are ligatures too.
                    if (i + 1 < utf8.size() &&
                        ((joinsWithNext(c) && utf8[i + 1] == c) || ((c == '!' || c == '?') && utf8[i + 1] == '`')))
                        out += "{}";
                }
        }
    }
    return out;
}

std::string latexName(std::string_view cp1251) {
    if (cp1251.size() == 1 && isAsciiLetter(cp1251[0])) return std::string(cp1251);
    // Tested before the ASCII-name rule, which would otherwise set the digit in \mathit. "x1" does
    // reach that rule and gives "\mathit{x1}".
    if (cp1251 == "0" || cp1251 == "1") return std::string(cp1251);
    if (allAsciiName(cp1251)) return "\\mathit{" + latexText(cp1251) + "}";
    return "\\textnormal{" + latexText(cp1251) + "}";
}

namespace {

// TeX ignores a plain space in math mode, so " " sets one-letter names side by side. With longer
// names that would make "ab" and "c" read as one word, hence the thin space "\,". The default
// branch stands for OpEq, so callers must pass only a checked binary operator.
const char* operatorText(std::uint8_t op, LatexAnd conjunction, bool narrowNames) {
    switch (op) {
        case OpAnd:
            if (conjunction == LatexAnd::Wedge) return " \\land ";
            return narrowNames ? " " : "\\,";
        case OpXor: return " \\oplus ";
        case OpOr: return " \\lor ";
        case OpImp: return " \\to ";
        default: return " \\leftrightarrow ";
    }
}

// Above every operator: nothing a child is bracketed under.
constexpr std::uint8_t kNoParent = OpEq + 1;

}  // namespace

std::string latexFormula(const Tfunction& f, const Talphabet& labels, LatexAnd conjunction) {
    if (f.empty()) throw std::invalid_argument("empty formula tree");
    const std::vector<Tnode>& nodes = f.tree->nodes;
    const auto n = static_cast<std::int32_t>(nodes.size());
    // The tree's shape is checked first, as the picture checks it: every child
    // after its parent and reached once, every leaf inside the labels.
    std::vector<std::uint8_t> reached(nodes.size(), 0);
    reached[0] = 1;
    bool narrowNames = true;  // every leaf a one-letter name: conjunction by juxtaposition alone
    // Requiring child > parent rules out cycles and also catches negative indices, and the reached
    // mark rules out shared subtrees. The writing loop relies on both to end and to write each
    // node once.
    auto reach = [&](std::int32_t parent, std::int32_t child) {
        if (child <= parent || child >= n || reached[static_cast<std::size_t>(child)])
            throw std::invalid_argument("malformed formula tree");
        reached[static_cast<std::size_t>(child)] = 1;
    };
    // One ascending pass is enough, since a parent is always met before its children. Nodes not
    // reached from node 0 are skipped: they are neither checked nor allowed to affect narrowNames.
    for (std::int32_t i = 0; i < n; ++i) {
        if (!reached[static_cast<std::size_t>(i)]) continue;
        const Tnode& node = nodes[static_cast<std::size_t>(i)];
        if (node.op == OpLeaf) {
            if (node.index < 0 || node.index > labels.top()) throw std::invalid_argument("formula leaf outside its alphabet");
            const std::string& name = labels.names[static_cast<std::size_t>(node.index)];
            if (name.size() != 1 || !isAsciiLetter(name[0])) narrowNames = false;
        } else if (node.op == OpNot) {
            reach(i, node.right);
        } else if (node.op <= OpEq) {
            // This branch and the bracket test below depend on the numeric order of the operator
            // codes, with OpEq the largest.
            reach(i, node.left);
            reach(i, node.right);
        } else {
            throw std::invalid_argument("unknown operator in formula tree");
        }
    }

    struct Task {
        std::int32_t node;     // -1: write `text`
        std::uint8_t parentOp;
        // Not owned: it points to string literals, which outlive the stack.
        const char* text;
    };
    std::string out;
    std::vector<Task> stack{{0, kNoParent, nullptr}};
    while (!stack.empty()) {
        const Task t = stack.back();
        stack.pop_back();
        if (t.node < 0) {
            out += t.text;
            continue;
        }
        const Tnode& node = nodes[static_cast<std::size_t>(t.node)];
        if (node.op == OpLeaf) {
            out += latexName(labels.names[static_cast<std::size_t>(node.index)]);
        } else if (node.op == OpNot) {
            out += "\\overline{";
            // Pushed before the operand so that it is popped after it. The operand gets kNoParent
            // because the bar already groups it: !(a|b) becomes "\overline{a \lor b}".
            stack.push_back({-1, 0, "}"});
            stack.push_back({node.right, kNoParent, nullptr});
        } else {
            // A larger code binds more loosely. In (a|b)&c the disjunction stands under a
            // conjunction and gets parentheses, while in a&b|c the conjunction gets none.
            const bool bracketed = node.op > t.parentOp;
            if (bracketed) {
                out += "(";
                stack.push_back({-1, 0, ")"});
            }
            // Pushed in reverse, so the left operand, the operator and the right operand are
            // popped in reading order, followed by any ")" pushed above.
            stack.push_back({node.right, node.op, nullptr});
            stack.push_back({-1, 0, operatorText(node.op, conjunction, narrowNames)});
            stack.push_back({node.left, node.op, nullptr});
        }
    }
    return out;
}

std::string latexTerm(std::string_view cp1251, LatexAnd conjunction) {
    if (cp1251 == "0" || cp1251 == "1") return std::string(cp1251);
    // The names are views into the argument. Literals are collected before any is written because
    // a long name at the end changes the separator between all of them.
    std::vector<std::pair<bool, std::string_view>> literals;  // negated, name
    bool narrowNames = true;
    std::size_t start = 0;
    // The <= gives a trailing "&" one more round: "a&" yields an empty second literal and is
    // rejected, as is an empty text.
    while (start <= cp1251.size()) {
        std::size_t end = cp1251.find('&', start);
        if (end == std::string_view::npos) end = cp1251.size();
        std::string_view literal = cp1251.substr(start, end - start);
        const bool negated = !literal.empty() && literal[0] == '!';
        if (negated) literal.remove_prefix(1);
        if (literal.empty()) return {};
        // Only one "!" was removed, so "!!a" is refused here, as is anything with another
        // operator, a bracket or a blank.
        for (char c : literal)
            if (std::string_view("!&|+>=(),; ").find(c) != std::string_view::npos) return {};
        if (literal.size() != 1 || !isAsciiLetter(literal[0])) narrowNames = false;
        literals.emplace_back(negated, literal);
        start = end + 1;
    }
    std::string out;
    for (std::size_t k = 0; k < literals.size(); ++k) {
        // By juxtaposition "a&!b" gives "a \overline{b}", while "x1&!b" gives
        // "\mathit{x1}\,\overline{b}".
        if (k > 0) out += operatorText(OpAnd, conjunction, narrowNames);
        const std::string name = latexName(literals[k].second);
        out += literals[k].first ? "\\overline{" + name + "}" : name;
    }
    return out;
}

}  // namespace qv
