// Values of a tree: one assignment at a time, or the whole truth vector.
//
// Children always sit after their parent in the node array, so walking the
// array backwards meets every operand before the operator that reads it: one
// assignment is evaluated that way. The truth vector runs 64 rows per machine
// word, bit r of word w being row 64 * w + r, and a block of words at a time
// through a postfix program of the tree whose stack of pending operands stays
// a few entries deep however long the formula (log2 of its leaves at most),
// so its memory is that of the program and the work one pass per block.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/engine.h"

namespace qv {

namespace {

// Value of a child, or false for a link that does not point further down the
// array (which no built tree has).
template <typename T>
T operand(const std::vector<T>& values, std::int32_t child, std::size_t parent) {
    const auto c = static_cast<std::size_t>(child);
    return child >= 0 && c > parent && c < values.size() ? values[c] : T{};
}

template <typename T>
T combine(std::uint8_t op, T left, T right) {
    switch (op) {
        case OpNot: return static_cast<T>(~right);
        case OpAnd: return static_cast<T>(left & right);
        case OpXor: return static_cast<T>(left ^ right);
        case OpOr: return static_cast<T>(left | right);
        case OpImp: return static_cast<T>(~left | right);
        case OpEq: return static_cast<T>(~(left ^ right));
        default: return T{};
    }
}

// Bit b of the row number within one 64-row word, for b < 6.
constexpr std::uint64_t kRowBit[6] = {
    0xAAAAAAAAAAAAAAAAull, 0xCCCCCCCCCCCCCCCCull, 0xF0F0F0F0F0F0F0F0ull,
    0xFF00FF00FF00FF00ull, 0xFFFF0000FFFF0000ull, 0xFFFFFFFF00000000ull,
};

}  // namespace

bool evaluateTree(const Tfunction& f, const std::vector<std::uint8_t>& assignment) {
    if (f.empty()) return false;
    const std::vector<Tnode>& nodes = f.tree->nodes;
    std::vector<std::uint8_t> value(nodes.size());
    for (std::size_t i = nodes.size(); i-- > 0;) {
        const Tnode& n = nodes[i];
        if (n.op == OpLeaf) {
            const auto k = static_cast<std::size_t>(n.index);
            if (n.index == 0) value[i] = 0;
            else if (n.index == 1) value[i] = 1;
            else value[i] = n.index > 1 && k < assignment.size() && assignment[k] != 0;
        } else {
            value[i] = combine<std::uint8_t>(n.op, operand(value, n.left, i), operand(value, n.right, i)) & 1u;
        }
    }
    return value[0] != 0;
}

int realInputCount(const Talphabet& alphabet) {
    int n = 0;
    for (int k = 2; k <= alphabet.top(); ++k)
        if (alphabet.takesRowBit(k)) ++n;
    return n;
}

namespace {

// One step of a tree's postfix program: push a leaf's words, or combine the
// top of the stack (a negation) or the two top entries (a binary operator).
struct Step {
    std::uint8_t op;
    bool rightFirst;     // a binary operator whose right operand lies below its left one
    std::int32_t index;  // a leaf's alphabet index; -1 for the constant 0 of a bad link
};

// The tree as a postfix program whose stack stays short: of two operands the
// one that needs more stack places is computed first, so a tree of n leaves
// needs at most log2(n) + 1 places and a chain of one operator two. A link
// that does not point further down the array, or to a node reached before
// (neither occurs in a built tree), reads as the constant 0.
std::vector<Step> postfixProgram(const std::vector<Tnode>& nodes, int& places) {
    const std::size_t n = nodes.size();
    auto valid = [&](std::int32_t child, std::size_t parent) {
        return child >= 0 && static_cast<std::size_t>(child) > parent && static_cast<std::size_t>(child) < n;
    };
    // Stack places each subtree needs, children first (a backward walk).
    std::vector<std::int32_t> need(n, 1);
    for (std::size_t i = n; i-- > 0;) {
        const Tnode& node = nodes[i];
        if (node.op == OpLeaf) continue;
        const std::int32_t r = valid(node.right, i) ? need[static_cast<std::size_t>(node.right)] : 1;
        if (node.op == OpNot) {
            need[i] = r;
            continue;
        }
        const std::int32_t l = valid(node.left, i) ? need[static_cast<std::size_t>(node.left)] : 1;
        need[i] = l == r ? l + 1 : std::max(l, r);
    }
    places = need.empty() ? 1 : need[0];

    // The program backwards: a node, then the operand computed second, then
    // the one computed first, each by the same rule.
    std::vector<Step> program;
    program.reserve(n);
    std::vector<std::uint8_t> reached(n, 0);
    std::vector<std::int64_t> todo{0};  // a node index, or -1 for a bad link
    while (!todo.empty()) {
        const std::int64_t item = todo.back();
        todo.pop_back();
        const auto i = static_cast<std::size_t>(item);
        if (item < 0 || reached[i]) {
            program.push_back({OpLeaf, false, -1});
            continue;
        }
        reached[i] = 1;
        const Tnode& node = nodes[i];
        auto link = [&](std::int32_t child) { return valid(child, i) ? std::int64_t{child} : std::int64_t{-1}; };
        if (node.op == OpLeaf) {
            program.push_back({OpLeaf, false, node.index});
        } else if (node.op == OpNot) {
            program.push_back({OpNot, false, 0});
            todo.push_back(link(node.right));
        } else {
            const std::int64_t left = link(node.left), right = link(node.right);
            const std::int32_t l = left >= 0 ? need[static_cast<std::size_t>(left)] : 1;
            const std::int32_t r = right >= 0 ? need[static_cast<std::size_t>(right)] : 1;
            const bool rightFirst = r > l;
            program.push_back({node.op, rightFirst, 0});
            todo.push_back(rightFirst ? right : left);
            todo.push_back(rightFirst ? left : right);
        }
    }
    std::reverse(program.begin(), program.end());
    return program;
}

// a[j] = a[j] op b[j] for j < count, or b[j] op a[j] when `swapped`; one
// loop per operator, so that the loops run without a branch.
void combineWords(std::uint8_t op, bool swapped, std::uint64_t* a, const std::uint64_t* b, std::size_t count) {
    switch (op) {
        case OpAnd:
            for (std::size_t j = 0; j < count; ++j) a[j] &= b[j];
            return;
        case OpXor:
            for (std::size_t j = 0; j < count; ++j) a[j] ^= b[j];
            return;
        case OpOr:
            for (std::size_t j = 0; j < count; ++j) a[j] |= b[j];
            return;
        case OpImp:
            if (swapped) {
                for (std::size_t j = 0; j < count; ++j) a[j] = ~b[j] | a[j];
            } else {
                for (std::size_t j = 0; j < count; ++j) a[j] = ~a[j] | b[j];
            }
            return;
        case OpEq:
            for (std::size_t j = 0; j < count; ++j) a[j] = ~(a[j] ^ b[j]);
            return;
        default:
            for (std::size_t j = 0; j < count; ++j) a[j] = 0;
            return;
    }
}

// Words of 64 rows computed in one run of the program.
constexpr std::size_t kBlockWords = 64;

}  // namespace

bool truthVector(const Tfunction& f, Tfuncvector& out) {
    if (f.empty()) return false;
    const Talphabet& alphabet = f.alphabet;
    const int inputs = realInputCount(alphabet);
    if (inputs > kMaxVectorInputs) return false;

    // What each alphabet index reads: -2 constant 0, -1 constant 1, otherwise
    // the bit of the row number it takes. The first real input is the most
    // significant bit; a constant entry reads the value its name spells.
    std::vector<int> source(alphabet.names.size(), -2);
    if (source.size() > 1) source[1] = -1;
    for (int k = 2, j = 0; k <= alphabet.top(); ++k) {
        const auto at = static_cast<std::size_t>(k);
        if (alphabet.takesRowBit(k)) source[at] = inputs - 1 - j++;
        else source[at] = alphabet.names[at] == "1" ? -1 : -2;
    }

    int places = 1;
    const std::vector<Step> program = postfixProgram(f.tree->nodes, places);
    const std::size_t rows = std::size_t{1} << inputs;
    const std::size_t words = (rows + 63) / 64;
    const std::size_t block = std::min(words, kBlockWords);
    // The leaves' words of one block, one run of `block` words per alphabet
    // entry and a last run of zeros for a bad link.
    std::vector<std::uint64_t> leafWords((source.size() + 1) * block, 0);
    std::vector<std::uint64_t> stack(static_cast<std::size_t>(places) * block);
    std::vector<std::uint8_t> values(rows);

    for (std::size_t first = 0; first < words; first += block) {
        for (std::size_t k = 0; k < source.size(); ++k) {
            const int bit = source[k];
            for (std::size_t b = 0; b < block; ++b) {
                const std::size_t w = first + b;
                std::uint64_t word = 0;
                if (bit == -1) word = ~0ull;
                else if (bit >= 0 && bit < 6) word = kRowBit[bit];
                else if (bit >= 6) word = ((w >> (bit - 6)) & 1u) ? ~0ull : 0ull;
                leafWords[k * block + b] = word;
            }
        }
        std::size_t top = 0;  // entries on the stack
        for (const Step& step : program) {
            if (step.op == OpLeaf) {
                const bool known = step.index >= 0 && static_cast<std::size_t>(step.index) < source.size();
                const std::size_t from = (known ? static_cast<std::size_t>(step.index) : source.size()) * block;
                std::copy_n(leafWords.begin() + static_cast<std::ptrdiff_t>(from), block,
                            stack.begin() + static_cast<std::ptrdiff_t>(top * block));
                ++top;
                continue;
            }
            std::uint64_t* b = stack.data() + (top - 1) * block;
            if (step.op == OpNot) {
                for (std::size_t j = 0; j < block; ++j) b[j] = ~b[j];
                continue;
            }
            // The operand computed first lies below; the result takes its place.
            std::uint64_t* a = b - block;
            combineWords(step.op, step.rightFirst, a, b, block);
            --top;
        }
        for (std::size_t b = 0; b < block; ++b) {
            const std::uint64_t root = stack[b];
            const std::size_t base = (first + b) * 64;
            const std::size_t count = rows - base < 64 ? rows - base : 64;
            for (std::size_t r = 0; r < count; ++r) values[base + r] = static_cast<std::uint8_t>((root >> r) & 1u);
        }
    }

    out.alphabet = alphabet;
    out.top = static_cast<int>(rows) - 1;
    out.values = std::move(values);
    return true;
}

}  // namespace qv
