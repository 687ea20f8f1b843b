#include "output/picture.h"

#include <algorithm>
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
    Painter(const Tfunction& f, const Talphabet& labels, Surface& surface, const PictureLimits& limits)
        : nodes_(f.tree->nodes), labels_(labels), s_(surface), limits_(limits) {}

    void run() {
        checkTree();
        measure();
        s_.setSize(w_[0], h_[0]);
        paint();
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
    // them first. A node is never smaller than its operands, so checking each
    // node against the limits keeps every sum far from overflow.
    void measure() {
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
                width = std::int64_t{operandWidth(node.left, node.op)} + operatorGap(node.op) +
                        operandWidth(node.right, node.op);
                height = std::max(h(node.left), h(node.right));
            }
            if (width > limits_.maxWidth || height > limits_.maxHeight)
                throw PictureError("formula picture too large");
            w_[static_cast<std::size_t>(i)] = static_cast<int>(width);
            h_[static_cast<std::size_t>(i)] = static_cast<int>(height);
        }
        if (std::int64_t{w_[0]} * h_[0] > limits_.maxPixels) throw PictureError("formula picture too large");
    }

    void paint() {
        stack_.push_back({Step::Node, 0, 0, 0, 0});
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
            const int rightX = x + leftWidth + operatorGap(node.op);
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
        const int rightX = mx + operatorGap(node.op);
        const int rightH = h(node.right);
        const std::string& text = node.op == OpXor ? kXorMark : node.op == OpImp ? kImpMark : kEqMark;
        const int textY = y + height - s_.textHeight(text);
        const int barEnd = node.op == OpImp ? 10 : 13;
        auto draw = [&] {
            s_.drawText(mx, textY, text);
            if (node.op != OpXor) s_.line(mx + 1, y + height - 6, mx + barEnd, y + height - 6);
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
    std::vector<std::uint8_t> reached_;
    std::vector<int> w_, h_;
    std::vector<Task> stack_;
};

}  // namespace

std::unique_ptr<Surface> drawFormula(const Tfunction& f, const Talphabet& labels, SurfaceFactory& factory) {
    if (f.empty()) throw PictureError("empty formula tree");
    std::unique_ptr<Surface> surface = factory.create();
    if (!surface) throw PictureError("no drawing surface");
    Painter(f, labels, *surface, factory.limits()).run();
    return surface;
}

}  // namespace qv
