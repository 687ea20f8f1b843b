// Formula pictures: the layout of a tree and its painting in one pass, and a
// formula too wide for one picture laid out in several rows. A picture that
// fits the surface's limits is the tree's own layout, unchanged; rows are
// only made when it does not fit, and every row is itself laid out by the
// same rules as a whole formula.
#include "output/picture.h"

#include <algorithm>
#include <string>
#include <vector>

namespace qv {

Surface::~Surface() = default;
SurfaceFactory::~SurfaceFactory() = default;

int operatorGap(std::uint8_t op) {
    switch (op) {
        case OpXor: return 7;
        case OpOr: return 8;
        case OpImp: return 12;
        case OpEq: return 15;
        default: return 0;
    }
}

namespace {

const std::string kOpen = "(";
const std::string kClose = ")";
const std::string kXorMark = "+";
const std::string kImpMark = "  >";
const std::string kEqMark = "< >";
const std::string kNoMark;

// Shaft ends in a font whose marks fit the narrowest gaps.
int narrowestShaftEnd(std::uint8_t op) { return op == OpImp ? 10 : op == OpEq ? 13 : 0; }

}  // namespace

const std::string& markText(std::uint8_t op) {
    return op == OpXor ? kXorMark : op == OpImp ? kImpMark : op == OpEq ? kEqMark : kNoMark;
}

MarkLayout MarkLayout::measure(const Surface& surface) {
    MarkLayout layout;
    for (std::uint8_t op = OpAnd; op <= OpEq; ++op) {
        layout.gap[op] = operatorGap(op);
        layout.shaftEnd[op] = narrowestShaftEnd(op);
        const std::string& text = markText(op);
        if (text.empty()) continue;
        const std::vector<std::vector<int>> ink = surface.textInk(text);
        for (const std::vector<int>& row : ink)
            if (!row.empty()) layout.gap[op] = std::max(layout.gap[op], row.back() + 1);
        // The shaft's row lies 6 rows above the bottom of the text cell, with
        // which the operands are bottom-aligned; the head is its last run.
        const int shaftRow = surface.textHeight(text) - 6;
        if (layout.shaftEnd[op] == 0 || shaftRow < 0 || shaftRow >= static_cast<int>(ink.size())) continue;
        const std::vector<int>& row = ink[static_cast<std::size_t>(shaftRow)];
        std::size_t head = row.size();
        while (head > 0 && (head == row.size() || row[head - 1] + 1 == row[head])) --head;
        if (head < row.size()) layout.shaftEnd[op] = std::max(layout.shaftEnd[op], row[head]);
    }
    return layout;
}

namespace {

// Width that a bracket pair adds around an operand, and where the operand sits in it.
constexpr int kBracketWidth = 8;
constexpr int kBracketInset = 4;

// The picture is painted in one pass straight into the final surface. Every
// node owns a rectangle there, exactly where its own picture would have been
// copied. A node rectangle is still white when its node is painted, because
// whatever its parent drew before copying it is clipped to the parent's area
// outside it; drawing clipped that way leaves the same pixels as drawing the
// parent's picture and then copying the operand over it opaquely.
class Painter {
public:
    Painter(const std::vector<Tnode>& nodes, const Talphabet& labels, Surface& surface, const PictureLimits& limits,
            const MarkLayout& marks)
        : nodes_(nodes), labels_(labels), s_(surface), limits_(limits), marks_(marks) {}

    // Checks the tree and lays it out. False when the picture would pass the
    // limits; the size is then unknown. Throws PictureError for a malformed tree.
    bool layOut() {
        checkTree();
        return measure();
    }
    int width() const { return w_[0]; }
    int height() const { return h_[0]; }

    // Paints the laid-out tree with its top-left corner at (x, y) of a surface
    // already large enough and white there.
    void paintAt(int x, int y) {
        paint(x, y);
        s_.clearClip();
    }

private:
    enum class Step : std::uint8_t { Node, Operand, Close, Mark, Strokes, Overline };
    struct Task {
        Step step;
        std::uint8_t parentOp;  // for Operand: the operator of the node it belongs to
        std::int32_t node;
        int x;
        int y;
    };

    int count() const { return static_cast<int>(nodes_.size()); }
    int gap(std::uint8_t op) const { return op <= OpEq ? marks_.gap[op] : 0; }
    const Tnode& at(std::int32_t i) const { return nodes_[static_cast<std::size_t>(i)]; }
    int w(std::int32_t i) const { return w_[static_cast<std::size_t>(i)]; }
    int h(std::int32_t i) const { return h_[static_cast<std::size_t>(i)]; }

    bool bracketed(std::int32_t child, std::uint8_t parentOp) const {
        return at(child).op != OpLeaf && at(child).op > parentOp;
    }
    int operandWidth(std::int32_t child, std::uint8_t parentOp) const {
        return w(child) + (bracketed(child, parentOp) ? kBracketWidth : 0);
    }

    // Every node reached from the root is well formed, its children come after
    // it and no node is reached twice, so the tree is finite and acyclic.
    void checkTree() {
        const int n = count();
        std::vector<std::uint8_t> reached(static_cast<std::size_t>(n), 0);
        reached[0] = 1;
        auto reach = [&](int parent, std::int32_t child) {
            if (child <= parent || child >= n || reached[static_cast<std::size_t>(child)])
                throw PictureError("malformed formula tree");
            reached[static_cast<std::size_t>(child)] = 1;
        };
        for (int i = 0; i < n; ++i) {
            if (!reached[static_cast<std::size_t>(i)]) continue;
            const Tnode& node = at(i);
            if (node.op == OpLeaf) {
                if (node.index < 0 || node.index > labels_.top())
                    throw PictureError("formula leaf outside its alphabet");
            } else if (node.op == OpNot) {
                reach(i, node.right);
            } else if (node.op <= OpEq) {
                reach(i, node.left);
                reach(i, node.right);
            } else {
                throw PictureError("unknown operator in formula tree");
            }
        }
        reached_ = std::move(reached);
    }

    // Sizes bottom-up: children have larger indexes, so a backward walk sees
    // them first. A node is never smaller than its operands, so stopping at the
    // first node beyond the limits keeps every sum far from overflow.
    bool measure() {
        const auto n = static_cast<std::size_t>(count());
        w_.assign(n, 0);
        h_.assign(n, 0);
        std::vector<int> labelW(labels_.names.size(), -1), labelH(labels_.names.size(), -1);
        for (int i = count() - 1; i >= 0; --i) {
            if (!reached_[static_cast<std::size_t>(i)]) continue;
            const Tnode& node = at(i);
            std::int64_t width = 0, height = 0;
            if (node.op == OpLeaf) {
                const auto k = static_cast<std::size_t>(node.index);
                if (labelW[k] < 0) {
                    labelW[k] = s_.textWidth(labels_.names[k]);
                    labelH[k] = s_.textHeight(labels_.names[k]);
                }
                width = labelW[k];
                height = labelH[k];
            } else if (node.op == OpNot) {
                width = w(node.right);
                height = std::int64_t{h(node.right)} + 2;
            } else {
                width = std::int64_t{operandWidth(node.left, node.op)} + gap(node.op) +
                        operandWidth(node.right, node.op);
                height = std::max(h(node.left), h(node.right));
            }
            if (width > limits_.maxWidth || height > limits_.maxHeight) return false;
            w_[static_cast<std::size_t>(i)] = static_cast<int>(width);
            h_[static_cast<std::size_t>(i)] = static_cast<int>(height);
        }
        return std::int64_t{w_[0]} * h_[0] <= limits_.maxPixels;
    }

    void paint(int x, int y) {
        stack_.push_back({Step::Node, 0, 0, x, y});
        while (!stack_.empty()) {
            const Task t = stack_.back();
            stack_.pop_back();
            switch (t.step) {
                case Step::Node: paintNode(t.node, t.x, t.y); break;
                case Step::Operand: paintOperand(t.node, t.parentOp, t.x, t.y); break;
                case Step::Close: paintClose(t.node, t.x, t.y); break;
                case Step::Mark: paintMark(t.node, t.x, t.y); break;
                case Step::Strokes: paintStrokes(t.node, t.x, t.y); break;
                case Step::Overline:
                    s_.setClip(t.x, t.y, w(t.node), h(t.node));
                    s_.line(t.x, t.y, t.x + w(t.node), t.y);
                    break;
            }
        }
    }

    // Tasks run in the order pushed last-first, so each node pushes its steps backwards.
    void paintNode(std::int32_t i, int x, int y) {
        const Tnode& node = at(i);
        if (node.op == OpLeaf) {
            s_.setClip(x, y, w(i), h(i));
            s_.drawText(x, y, labels_.names[static_cast<std::size_t>(node.index)]);
        } else if (node.op == OpNot) {
            stack_.push_back({Step::Overline, 0, i, x, y});
            stack_.push_back({Step::Node, 0, node.right, x, y + 2});
        } else {
            const int height = h(i);
            const int leftWidth = operandWidth(node.left, node.op);
            const int rightX = x + leftWidth + gap(node.op);
            if (node.op == OpOr) stack_.push_back({Step::Strokes, 0, i, x, y});
            stack_.push_back({Step::Operand, node.op, node.right, rightX, y + height - h(node.right)});
            if (node.op == OpXor || node.op == OpImp || node.op == OpEq) stack_.push_back({Step::Mark, 0, i, x, y});
            stack_.push_back({Step::Operand, node.op, node.left, x, y + height - h(node.left)});
        }
    }

    // A bracketed operand: "(" in the columns left of the operand (and, for
    // an absurdly wide "(", right of it), the operand, then ")".
    void paintOperand(std::int32_t i, std::uint8_t parentOp, int x, int y) {
        if (!bracketed(i, parentOp)) {
            stack_.push_back({Step::Node, 0, i, x, y});
            return;
        }
        const int ty = y + (h(i) - s_.textHeight(kOpen)) / 2;
        s_.setClip(x, y, kBracketInset, h(i));
        s_.drawText(x, ty, kOpen);
        s_.setClip(x + kBracketInset + w(i), y, kBracketWidth - kBracketInset, h(i));
        s_.drawText(x, ty, kOpen);
        stack_.push_back({Step::Close, 0, i, x, y});
        stack_.push_back({Step::Node, 0, i, x + kBracketInset, y});
    }

    void paintClose(std::int32_t i, int x, int y) {
        s_.setClip(x, y, w(i) + kBracketWidth, h(i));
        s_.drawText(x + w(i) + kBracketInset, y + (h(i) - s_.textHeight(kClose)) / 2, kClose);
    }

    // The text mark and the shaft or bar, drawn before the right operand: clipped
    // to the node's area outside the right operand, which is the columns left of
    // it plus the band above it.
    void paintMark(std::int32_t i, int x, int y) {
        const Tnode& node = at(i);
        const int height = h(i);
        const int mx = x + operandWidth(node.left, node.op);
        const int rightX = mx + gap(node.op);
        const int rightH = h(node.right);
        const std::string& text = markText(node.op);
        const int textY = y + height - s_.textHeight(text);
        const int shaftEnd = marks_.shaftEnd[node.op];
        auto draw = [&] {
            s_.drawText(mx, textY, text);
            if (shaftEnd > 0) s_.line(mx + 1, y + height - 6, mx + shaftEnd, y + height - 6);
        };
        s_.setClip(x, y, rightX - x, height);
        draw();
        if (rightH < height) {
            s_.setClip(rightX, y, x + w(i) - rightX, height - rightH);
            draw();
        }
    }

    void paintStrokes(std::int32_t i, int x, int y) {
        const int mx = x + operandWidth(at(i).left, OpOr);
        const int bottom = y + h(i);
        s_.setClip(x, y, w(i), h(i));
        s_.line(mx + 2, bottom - 6, mx + 5, bottom - 2);
        s_.line(mx + 6, bottom - 6, mx + 3, bottom - 2);
    }

    const std::vector<Tnode>& nodes_;
    const Talphabet& labels_;
    Surface& s_;
    PictureLimits limits_;
    const MarkLayout& marks_;
    std::vector<std::uint8_t> reached_;
    std::vector<int> w_, h_;
    std::vector<Task> stack_;
};

// Appends a copy of the subtree of `from` at `root` to `to`, breadth first,
// so every child again comes after its parent. Returns the copy's root index.
std::int32_t appendSubtree(const std::vector<Tnode>& from, std::int32_t root, std::vector<Tnode>& to) {
    const std::size_t start = to.size();
    std::vector<std::int32_t> origin{root};
    to.push_back(from[static_cast<std::size_t>(root)]);
    for (std::size_t k = 0; k < origin.size(); ++k) {
        Tnode copy = from[static_cast<std::size_t>(origin[k])];
        auto take = [&](std::int32_t child) {
            origin.push_back(child);
            to.push_back(from[static_cast<std::size_t>(child)]);
            return static_cast<std::int32_t>(to.size() - 1);
        };
        if (copy.op != OpLeaf) {
            if (copy.op != OpNot) copy.left = take(copy.left);
            copy.right = take(copy.right);
        }
        to[start + k] = copy;
    }
    return static_cast<std::int32_t>(start);
}

// The operands of the chain of the root's operator, left to right as the
// picture shows them: operands with the root's operator are never bracketed,
// so however the chain nests, the operands read in this order.
std::vector<std::int32_t> chainOperands(const std::vector<Tnode>& nodes) {
    std::vector<std::int32_t> operands, stack{0};
    const std::uint8_t op = nodes[0].op;
    while (!stack.empty()) {
        const std::int32_t i = stack.back();
        stack.pop_back();
        const Tnode& node = nodes[static_cast<std::size_t>(i)];
        if (node.op == op) {
            stack.push_back(node.right);
            stack.push_back(node.left);
        } else {
            operands.push_back(i);
        }
    }
    return operands;
}

// One row: the items joined by `op`, nested to the right as the parser nests
// a chain, items[k] the root of a subtree of `from` or -1 for the empty leaf
// at `emptyIndex` that stands after a row's last operator.
Ttree rowTree(const std::vector<Tnode>& from, std::uint8_t op, const std::vector<std::int32_t>& items,
              std::int32_t emptyIndex) {
    Ttree row;
    const std::size_t joins = items.size() - 1;
    row.nodes.resize(joins);
    std::vector<std::int32_t> roots;
    for (std::int32_t item : items) {
        if (item >= 0) {
            roots.push_back(appendSubtree(from, item, row.nodes));
        } else {
            row.nodes.push_back(Tnode{OpLeaf, -1, -1, emptyIndex});
            roots.push_back(static_cast<std::int32_t>(row.nodes.size() - 1));
        }
    }
    for (std::size_t j = 0; j < joins; ++j) {
        const auto next = j + 1 < joins ? static_cast<std::int32_t>(j + 1) : roots[joins];
        row.nodes[j] = Tnode{op, roots[j], next, 0};
    }
    return row;
}

// What the user reads when a formula cannot be drawn even in rows.
std::string limitText(const PictureLimits& limits) {
    return std::to_string(limits.maxWidth) + " x " + std::to_string(limits.maxHeight) + " px";
}

PictureError operandTooLarge(const PictureLimits& limits) {
    return PictureError("picture too large: an operand of the top operator does not fit in " + limitText(limits) +
                        " even on a row of its own");
}

std::vector<Ttree> splitRows(const Tfunction& f, const Talphabet& rowLabels, Surface& surface,
                             const PictureLimits& limits, const MarkLayout& marks) {
    const std::vector<Tnode>& nodes = f.tree->nodes;
    const std::uint8_t op = nodes[0].op;
    if (op == OpLeaf || op == OpNot)
        throw PictureError("picture too large: the formula does not fit in " + limitText(limits) +
                           " and has no top operator to break it into rows at");
    const std::int32_t emptyIndex = rowLabels.top();
    const int gap = marks.gap[op];
    const std::vector<std::int32_t> operands = chainOperands(nodes);

    std::vector<Ttree> rows;
    std::vector<std::int32_t> items;
    std::int64_t rowWidth = 0;
    for (std::int32_t operand : operands) {
        std::vector<Tnode> alone;
        appendSubtree(nodes, operand, alone);
        Painter measured(alone, rowLabels, surface, limits, marks);
        if (!measured.layOut()) throw operandTooLarge(limits);
        const std::uint8_t inner = alone[0].op;
        const std::int64_t width = measured.width() + (inner != OpLeaf && inner > op ? kBracketWidth : 0);
        // With its brackets, and unless it is the last the operator it ends its row with.
        const bool last = operand == operands.back();
        if (width + (last ? 0 : gap) > limits.maxWidth) throw operandTooLarge(limits);
        // Every row but the last keeps room for the operator it ends with.
        if (!items.empty() && rowWidth + gap + width + gap > limits.maxWidth) {
            items.push_back(-1);
            rows.push_back(rowTree(nodes, op, items, emptyIndex));
            items.clear();
            rowWidth = 0;
        }
        rowWidth += (items.empty() ? 0 : gap) + width;
        items.push_back(operand);
    }
    if (items.size() == 1 && rows.empty()) throw operandTooLarge(limits);
    if (items.size() == 1) {
        // A last row of one operand is that operand's own tree.
        Ttree last;
        appendSubtree(nodes, items[0], last.nodes);
        rows.push_back(std::move(last));
    } else {
        rows.push_back(rowTree(nodes, op, items, emptyIndex));
    }
    return rows;
}

}  // namespace

std::vector<Ttree> formulaRows(const Tfunction& f, const Talphabet& labels, SurfaceFactory& factory) {
    if (f.empty()) throw PictureError("empty formula tree");
    std::unique_ptr<Surface> surface = factory.create();
    if (!surface) throw PictureError("no drawing surface");
    Talphabet rowLabels = labels;
    rowLabels.append(std::string());
    const MarkLayout marks = MarkLayout::measure(*surface);
    Painter whole(f.tree->nodes, labels, *surface, factory.limits(), marks);
    whole.layOut();  // only to reject a malformed tree
    return splitRows(f, rowLabels, *surface, factory.limits(), marks);
}

std::unique_ptr<Surface> drawFormula(const Tfunction& f, const Talphabet& labels, SurfaceFactory& factory) {
    if (f.empty()) throw PictureError("empty formula tree");
    std::unique_ptr<Surface> surface = factory.create();
    if (!surface) throw PictureError("no drawing surface");
    const PictureLimits limits = factory.limits();
    const MarkLayout marks = MarkLayout::measure(*surface);
    Painter whole(f.tree->nodes, labels, *surface, limits, marks);
    if (whole.layOut()) {
        surface->setSize(whole.width(), whole.height());
        whole.paintAt(0, 0);
        return surface;
    }

    // Too large for one line: one row tree per row, each laid out on its own,
    // stacked top to bottom and left-aligned.
    Talphabet rowLabels = labels;
    rowLabels.append(std::string());
    const std::vector<Ttree> rows = splitRows(f, rowLabels, *surface, limits, marks);
    std::vector<std::unique_ptr<Painter>> painters;
    std::int64_t width = 0, height = 0;
    for (const Ttree& row : rows) {
        painters.push_back(std::make_unique<Painter>(row.nodes, rowLabels, *surface, limits, marks));
        if (!painters.back()->layOut())
            throw PictureError("picture too large: a row does not fit in " + limitText(limits) + " or " +
                               std::to_string(limits.maxPixels) + " px in all");
        width = std::max<std::int64_t>(width, painters.back()->width());
        height += painters.back()->height() + (height > 0 ? kPictureRowGap : 0);
    }
    if (width > limits.maxWidth || height > limits.maxHeight || width * height > limits.maxPixels)
        throw PictureError("picture too large: " + std::to_string(rows.size()) + " rows would be " +
                           std::to_string(width) + " x " + std::to_string(height) + " px (at most " +
                           limitText(limits) + ", " + std::to_string(limits.maxPixels) + " px in all)");
    surface->setSize(static_cast<int>(width), static_cast<int>(height));
    int y = 0;
    for (const auto& painter : painters) {
        painter->paintAt(0, y);
        y += painter->height() + kPictureRowGap;
    }
    return surface;
}

}  // namespace qv
