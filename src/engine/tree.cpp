// Expression trees from formula text.
//
// The tree of a formula splits it at the leftmost operator outside all
// parentheses whose code is the highest present, after the parentheses that
// enclose the whole text are stripped; a text without such an operator is a
// leaf. Done naively, every level rescans its whole span, which is quadratic
// for deep formulas. Instead the text is indexed once: the depth before every
// character, the matching ")" of every "(", and the operator positions sorted
// by (code, depth, position). Stripping is then a lookup per pair and finding
// the split a binary search, and the spans are never copied. The tree is
// built by an explicit stack and refused when it nests kMaxTreeDepth levels,
// a chain of one operator counting as one level however long.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/engine.h"
#include "engine/lexicon.h"
#include "workspace/session.h"

namespace qv {

namespace {

class FormulaIndex {
public:
    explicit FormulaIndex(std::string_view text) : text_(text) {
        const auto n = static_cast<std::int32_t>(text.size());
        depthBefore_.resize(text.size() + 1);
        closing_.assign(text.size(), kNone);
        std::vector<std::int32_t> open;
        std::size_t operatorCount = 0;
        std::int32_t depth = 0, lowest = INT32_MAX, highest = INT32_MIN;
        for (std::int32_t i = 0; i < n; ++i) {
            depthBefore_[static_cast<std::size_t>(i)] = depth;
            const char c = text[static_cast<std::size_t>(i)];
            if (c == '(') {
                ++depth;
                open.push_back(i);
            } else if (c == ')') {
                --depth;
                if (!open.empty()) {
                    closing_[static_cast<std::size_t>(open.back())] = i;
                    open.pop_back();
                }
            } else if (operatorCode(c) != OpLeaf) {
                ++operatorCount;
                lowest = std::min(lowest, depth);
                highest = std::max(highest, depth);
            }
        }
        depthBefore_[text.size()] = depth;
        if (operatorCount == 0) return;

        // Operators in order of (code, depth, position), by counting: the
        // positions are met in increasing order, so each group stays sorted.
        const std::size_t depths = static_cast<std::size_t>(highest - lowest) + 1;
        auto group = [&](std::int32_t i, std::uint8_t code) {
            const std::int32_t d = depthBefore_[static_cast<std::size_t>(i)] - lowest;
            return (code - 1u) * depths + static_cast<std::size_t>(d);
        };
        std::vector<std::uint32_t> start(kOperators.size() * depths + 1, 0);
        for (std::int32_t i = 0; i < n; ++i)
            if (const std::uint8_t code = operatorCode(text[static_cast<std::size_t>(i)]); code != OpLeaf)
                ++start[group(i, code) + 1];
        for (std::size_t g = 1; g < start.size(); ++g) start[g] += start[g - 1];
        operators_.resize(operatorCount);
        for (std::int32_t i = 0; i < n; ++i)
            if (const std::uint8_t code = operatorCode(text[static_cast<std::size_t>(i)]); code != OpLeaf)
                operators_[start[group(i, code)]++] = {code, depthBefore_[static_cast<std::size_t>(i)], i};
    }

    // The span [first, last) without the parentheses that enclose all of it.
    // A pair is stripped while the walk over its inside never drops below the
    // depth it starts at, i.e. while the "(" is not closed before the end.
    std::pair<std::int32_t, std::int32_t> strip(std::int32_t first, std::int32_t last) const {
        while (last - first >= 2 && at(first) == '(' && at(last - 1) == ')' &&
               closing_[static_cast<std::size_t>(first)] >= last - 1) {
            ++first;
            --last;
        }
        return {first, last};
    }

    static constexpr std::uint32_t kNoSplit = UINT32_MAX;

    // The split of the (already stripped) span as an index into the sorted
    // operators, or kNoSplit for a leaf. `parentSplit` is the split of the
    // span's parent when the span is the parent's right operand (else
    // kNoSplit): if the span starts right after that operator, no operator
    // at its depth binds more loosely, and the next one of the same code, if
    // it lies in the span, is the split, so a chain costs a step per link.
    std::uint32_t split(std::int32_t first, std::int32_t last, std::uint32_t parentSplit) const {
        // A short span without an operator is a leaf, seen without a search.
        if (last - first <= kShortSpan &&
            std::none_of(text_.begin() + first, text_.begin() + last, [](char c) { return operatorCode(c) != OpLeaf; }))
            return kNoSplit;
        const std::int32_t depth = depthBefore_[static_cast<std::size_t>(first)];
        int loosest = OpEq;
        if (parentSplit != kNoSplit && operators_[parentSplit].pos + 1 == first) {
            const Operator& parent = operators_[parentSplit];
            const std::uint32_t next = parentSplit + 1;
            if (next < operators_.size() && operators_[next].code == parent.code && operators_[next].depth == depth &&
                operators_[next].pos < last)
                return next;
            loosest = parent.code - 1;
        }
        for (int c = loosest; c >= OpNot; --c) {
            const Operator key{static_cast<std::uint8_t>(c), depth, first};
            auto it = std::lower_bound(operators_.begin(), operators_.end(), key);
            if (it != operators_.end() && it->code == c && it->depth == depth && it->pos < last)
                return static_cast<std::uint32_t>(it - operators_.begin());
        }
        return kNoSplit;
    }
    std::uint8_t code(std::uint32_t split) const { return operators_[split].code; }
    std::int32_t position(std::uint32_t split) const { return operators_[split].pos; }

    std::size_t operatorCount() const { return operators_.size(); }

    std::string_view span(std::int32_t first, std::int32_t last) const {
        return text_.substr(static_cast<std::size_t>(first), static_cast<std::size_t>(last - first));
    }

private:
    static constexpr std::int32_t kNone = INT32_MAX;  // a "(" that is never closed
    static constexpr std::int32_t kShortSpan = 64;

    struct Operator {
        std::uint8_t code;
        std::int32_t depth;
        std::int32_t pos;
        bool operator<(const Operator& o) const {
            if (code != o.code) return code < o.code;
            if (depth != o.depth) return depth < o.depth;
            return pos < o.pos;
        }
    };

    char at(std::int32_t i) const { return text_[static_cast<std::size_t>(i)]; }

    std::string_view text_;
    std::vector<std::int32_t> depthBefore_;
    std::vector<std::int32_t> closing_;
    std::vector<Operator> operators_;
};

// Positions and depths are 32-bit; a text beyond 2^30 characters (a thousand
// times the longest formula a command makes) is not indexed.
bool indexable(std::string_view text) { return text.size() < (std::size_t{1} << 30); }

}  // namespace

std::string stripParens(std::string_view text) {
    if (!indexable(text)) return std::string(text);
    const FormulaIndex index(text);
    auto [first, last] = index.strip(0, static_cast<std::int32_t>(text.size()));
    return std::string(index.span(first, last));
}

BuildStatus buildFunction(std::string_view text, const Talphabet& alphabet, Tfunction& out) {
    if (!indexable(text)) return BuildStatus::TooDeep;
    const FormulaIndex index(text);

    // A leaf names the entry with the highest index among equal ones.
    std::unordered_map<std::string_view, std::int32_t> entryIndex;
    entryIndex.reserve(alphabet.names.size());
    for (std::size_t i = 0; i < alphabet.names.size(); ++i)
        entryIndex[alphabet.names[i]] = static_cast<std::int32_t>(i);

    // The nesting level of a node is that of its parent plus one, except for
    // the right operand of a chain of one operator: a|b|c is a|(b|c), and a
    // right operand with its parent's operator stays on its parent's level.
    // So a chain of any length is one level, a|b|c and the text its tree
    // prints, (a|(b|c)), alike; a left operand, a negation and a change of
    // operator each add one.
    struct Task {
        std::int32_t node;
        std::int32_t first;
        std::int32_t last;
        int parentLevel;           // the root's parent being level 0
        std::uint8_t chainOp;      // the parent's operator for its right operand, else OpLeaf
        std::uint32_t parentSplit; // the parent's split for its right operand, else kNoSplit
    };
    constexpr std::uint32_t kNoSplit = FormulaIndex::kNoSplit;
    auto tree = std::make_shared<Ttree>();
    std::vector<Tnode>& nodes = tree->nodes;
    nodes.reserve(2 * index.operatorCount() + 1);  // one node per operator and one per operand at most
    nodes.emplace_back();
    std::vector<Task> pending{{0, 0, static_cast<std::int32_t>(text.size()), 0, OpLeaf, kNoSplit}};

    while (!pending.empty()) {
        const Task task = pending.back();
        pending.pop_back();
        auto [first, last] = index.strip(task.first, task.last);

        const std::uint32_t split = index.split(first, last, task.parentSplit);
        if (split == kNoSplit) {
            auto it = entryIndex.find(index.span(first, last));
            if (it == entryIndex.end()) return BuildStatus::UnknownName;
            Tnode& leaf = nodes[static_cast<std::size_t>(task.node)];
            leaf.op = OpLeaf;
            leaf.index = it->second;
            continue;
        }
        const std::uint8_t code = index.code(split);
        const std::int32_t at = index.position(split);
        const bool continuesChain = code != OpNot && code == task.chainOp;
        const int level = task.parentLevel + (continuesChain ? 0 : 1);
        if (level >= kMaxTreeDepth) return BuildStatus::TooDeep;

        const auto right = static_cast<std::int32_t>(nodes.size());
        if (code == OpNot) {
            // Whatever stands in front of the chosen "!" is not part of the tree.
            nodes.emplace_back();
            Tnode& node = nodes[static_cast<std::size_t>(task.node)];
            node.op = OpNot;
            node.right = right;
            pending.push_back({right, at + 1, last, level, OpLeaf, split});
        } else {
            const std::int32_t left = right + 1;
            nodes.emplace_back();
            nodes.emplace_back();
            Tnode& node = nodes[static_cast<std::size_t>(task.node)];
            node.op = code;
            node.right = right;
            node.left = left;
            pending.push_back({left, first, at, level, OpLeaf, kNoSplit});
            pending.push_back({right, at + 1, last, level, code, split});
        }
    }

    out.alphabet = alphabet;
    out.tree = std::move(tree);
    return BuildStatus::Ok;
}

std::uint8_t buildError(BuildStatus status) {
    switch (status) {
        case BuildStatus::Ok: return ErrNone;
        case BuildStatus::UnknownName: return ErrWrongAlphabet;
        case BuildStatus::TooDeep: return ErrUnallowed;
    }
    return ErrUnallowed;
}

}  // namespace qv
