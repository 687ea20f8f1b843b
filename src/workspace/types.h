// Records that every layer of Quorvel exchanges: alphabets, expression trees,
// functions, truth vectors, name-table entries and operand values.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

// Bounds that keep every command finite. Each one has an error that says so.
inline constexpr int kMaxVectorInputs = 16;        // a truth vector holds 2^16 values at most
inline constexpr int kMaxVectorValues = 1 << kMaxVectorInputs;
// Levels of nesting of one formula tree: every left operand, negation and
// change of operator is a level; a chain of one operator (a|b|...|z, grouped
// to the right) is one level however long.
inline constexpr int kMaxTreeDepth = 4000;
// Text of one formula after expansion: 8 MiB holds a perfect normal form of 16
// inputs (65,536 terms of about 40 characters with one-letter names).
inline constexpr std::size_t kMaxFormulaLength = 1u << 23;
inline constexpr int kMaxExpansionPasses = 100000;  // reference expansion passes per operand
inline constexpr int kMaxNames = 10000;             // entries of the name table
inline constexpr std::size_t kMaxStoredText = std::size_t{256} << 20;  // all stored expression texts together

// Whether an alphabet entry stands for a constant rather than an input: entries
// 0 and 1 always do, and so does any entry 2..top named "0" or "1" (a scanned
// formula may carry a "0" entry; an argument list may give a constant in place
// of an input). A constant takes no bit of a row number.
inline bool isConstantEntry(std::string_view name) { return name == "0" || name == "1"; }

// The ordered names of a function's inputs. names[0] is "0", names[1] is "1",
// names[2..top] are the inputs in argument order.
struct Talphabet {
    std::vector<std::string> names{"0", "1"};

    int top() const { return static_cast<int>(names.size()) - 1; }
    int inputCount() const { return top() - 1; }
    // Whether entry i is an input that takes a bit of a row number: an entry
    // 2..top that is not a constant (see isConstantEntry).
    bool takesRowBit(int i) const {
        return i >= 2 && i <= top() && !isConstantEntry(names[static_cast<std::size_t>(i)]);
    }
    void append(std::string name) { names.push_back(std::move(name)); }
    bool operator==(const Talphabet&) const = default;
};

// Operator codes; the code is also the split priority (higher binds more loosely).
enum : std::uint8_t { OpLeaf = 0, OpNot = 1, OpAnd = 2, OpXor = 3, OpOr = 4, OpImp = 5, OpEq = 6 };

// One node of a tree. Children are indexes into the tree's node array (-1 for none).
// A negation has only `right`. A leaf has op == OpLeaf and `index`, the alphabet
// index of its name (0 the constant 0, 1 the constant 1, 2.. the inputs).
struct Tnode {
    std::uint8_t op = OpLeaf;
    std::int32_t left = -1;
    std::int32_t right = -1;
    std::int32_t index = 0;
};

// A whole tree in one block. nodes[0] is the root, and every child has a larger
// index than its parent, so walking the array backwards visits children first.
struct Ttree {
    std::vector<Tnode> nodes;
};

// A function given by a formula. Copies share the tree; the tree is never changed
// once built, and it lives as long as any copy refers to it.
struct Tfunction {
    Talphabet alphabet;
    std::shared_ptr<const Ttree> tree;

    bool empty() const { return !tree || tree->nodes.empty(); }
    const Tnode& node(std::int32_t i) const { return tree->nodes[static_cast<std::size_t>(i)]; }
    const Tnode& root() const { return tree->nodes.front(); }
};

// The value of a row whose value is unspecified (a don't-care row); the other
// rows hold 0 or 1. Only a bit string given with "-" makes such a row: a
// vector computed from a formula is always fully defined.
inline constexpr std::uint8_t kDontCare = 2;

// The digit a display writes for a stored value: '0', '1' or '-'.
constexpr char valueDigit(std::uint8_t value) { return value == kDontCare ? '-' : value != 0 ? '1' : '0'; }

// A function given by its truth vector: values[0..top], top = 2^n - 1.
// Row k gives input i (alphabet index 2..) the bit (alphabet.top() - i) of k.
struct Tfuncvector {
    int top = 0;
    std::vector<std::uint8_t> values{0};
    Talphabet alphabet;

    // Whether the row is true, as valueDigit reads it. A don't-care row is
    // not, so code that must tell the three states apart reads `values` itself.
    bool value(int row) const {
        const std::uint8_t v = values[static_cast<std::size_t>(row)];
        return v != 0 && v != kDontCare;
    }
    // Whether some stored row is a don't-care: the function is then only
    // partially defined, and whatever needs the whole function refuses it.
    bool hasDontCare() const {
        for (std::uint8_t v : values)
            if (v == kDontCare) return true;
        return false;
    }
};

enum Kind : int { KindNone = 0, KindFunction = 1, KindVector = 2, KindExpression = 3 };

// One entry of the name table. `slot` is 1-based into the store of its kind.
struct Tvariable {
    std::string name;
    int kind = KindNone;
    int slot = 0;
};

// The value of an operand: a vector (kind 2) or formula text (kind 3).
struct Ttempvar {
    int kind = KindNone;
    Tfuncvector vector;
    std::string text;
    Tfunction func;
};

// The Karnaugh map of a truth vector: its cells read by the Gray-coded labels
// of a split of the inputs into a row group and a column group.
struct KarnaughGrid {
    std::vector<std::string> rowLabels;     // Gray codes of the row group
    std::vector<std::string> columnLabels;  // Gray codes of the column group
    std::vector<std::string> cells;         // one string of '0'/'1'/'-' per row, one digit per column
};

// A block of cells of a Karnaugh map that one term of a cover occupies, grid
// positions 0-based and inclusive. A side is open when the term's cells
// continue across it by wrapping to the opposite edge of the map; only a side
// on the map's edge is ever open. A term that spans a whole axis is closed on
// both of its sides along it.
struct KmapRectangle {
    int firstRow = 0, lastRow = 0, firstColumn = 0, lastColumn = 0;
    bool openTop = false, openBottom = false, openLeft = false, openRight = false;
    bool operator==(const KmapRectangle&) const = default;
};

// Membership of a function in Post's five closed classes.
struct PostFlags {
    bool t0 = false, t1 = false, l = false, s = false, m = false;
    bool operator==(const PostFlags&) const = default;
};

}  // namespace qv
