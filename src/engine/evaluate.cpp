// Values of a tree: one assignment at a time, or the whole truth vector.
//
// Children always sit after their parent in the node array, so walking the
// array backwards meets every operand before the operator that reads it. The
// truth vector runs 64 rows per machine word: every node gets one word whose
// bit r is its value in row (64 * w + r).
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

    const std::vector<Tnode>& nodes = f.tree->nodes;
    const std::size_t rows = std::size_t{1} << inputs;
    const std::size_t words = (rows + 63) / 64;
    std::vector<std::uint64_t> leafWord(source.size());
    std::vector<std::uint64_t> value(nodes.size());
    std::vector<std::uint8_t> values(rows);

    for (std::size_t w = 0; w < words; ++w) {
        for (std::size_t k = 0; k < source.size(); ++k) {
            const int bit = source[k];
            if (bit == -2) leafWord[k] = 0;
            else if (bit == -1) leafWord[k] = ~0ull;
            else if (bit < 6) leafWord[k] = kRowBit[bit];
            else leafWord[k] = ((w >> (bit - 6)) & 1u) ? ~0ull : 0ull;
        }
        for (std::size_t i = nodes.size(); i-- > 0;) {
            const Tnode& n = nodes[i];
            if (n.op == OpLeaf) {
                const auto k = static_cast<std::size_t>(n.index);
                value[i] = n.index >= 0 && k < leafWord.size() ? leafWord[k] : 0;
            } else {
                value[i] = combine<std::uint64_t>(n.op, operand(value, n.left, i), operand(value, n.right, i));
            }
        }
        const std::uint64_t root = value[0];
        const std::size_t base = w * 64;
        const std::size_t count = rows - base < 64 ? rows - base : 64;
        for (std::size_t r = 0; r < count; ++r) values[base + r] = static_cast<std::uint8_t>((root >> r) & 1u);
    }

    out.alphabet = alphabet;
    out.top = static_cast<int>(rows) - 1;
    out.values = std::move(values);
    return true;
}

}  // namespace qv
