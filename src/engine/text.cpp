// Formula text of a tree: every operator node in one pair of parentheses, leaves
// as their alphabet entries, no blanks. The text is appended into one string by
// an explicit stack, so deep trees cost neither stack frames nor copies.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/lexicon.h"

namespace qv {

std::string treeText(const Tfunction& f, std::int32_t node, const Talphabet& alphabet) {
    std::string text;
    if (f.empty()) return text;
    const std::vector<Tnode>& nodes = f.tree->nodes;
    const auto valid = [&](std::int32_t i) { return i >= 0 && static_cast<std::size_t>(i) < nodes.size(); };
    if (!valid(node)) return text;

    // Items of the stack: a node index (>= 0) to print, or a character to
    // write, stored as -1 - c.
    auto literal = [](char c) { return -1 - static_cast<std::int32_t>(static_cast<unsigned char>(c)); };
    std::vector<std::int32_t> todo{node};
    while (!todo.empty()) {
        const std::int32_t item = todo.back();
        todo.pop_back();
        if (item < 0) {
            text.push_back(static_cast<char>(-1 - item));
            continue;
        }
        const Tnode& n = nodes[static_cast<std::size_t>(item)];
        if (n.op == OpLeaf) {
            if (n.index >= 0 && static_cast<std::size_t>(n.index) < alphabet.names.size())
                text += alphabet.names[static_cast<std::size_t>(n.index)];
            continue;
        }
        text.push_back('(');
        todo.push_back(literal(')'));
        // Links that do not lead further down the array are not followed, so
        // a damaged tree cannot make the walk loop.
        if (valid(n.right) && n.right > item) todo.push_back(n.right);
        if (n.op == OpNot) {
            text.push_back(operatorSymbol(OpNot));
        } else {
            todo.push_back(literal(operatorSymbol(n.op)));
            if (valid(n.left) && n.left > item) todo.push_back(n.left);
        }
    }
    return text;
}

std::string formulaText(const Tfunction& f) { return treeText(f, 0, f.alphabet); }

}  // namespace qv
