// Fixtures for formula-picture tests, shared by the core tests and the Qt tests:
// trees from short formula texts (independent of the engine's parser), a
// straightforward renderer that builds every node as a picture of its own and
// copies it into its parent, random trees, and the contract every Surface keeps.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "output/file_io.h"
#include "output/picture.h"
#include "workspace/types.h"

namespace qv::testing {

// A formula tree before it is laid out in a node array.
struct Expr {
    std::uint8_t op = OpLeaf;
    std::int32_t index = 0;
    std::vector<Expr> operands;  // none, right (negation), or left and right
};

// Parses a formula such as "(a|b)&!c" over `alphabet`, appending names it does
// not hold yet. Binary operators group to the left within one level; parentheses
// group explicitly. "0" and "1" are the constants.
class FormulaParser {
public:
    FormulaParser(const std::string& text, Talphabet& alphabet) : text_(text), alphabet_(alphabet) {}

    Expr parse() {
        Expr e = binary(OpEq);
        if (pos_ != text_.size()) throw std::invalid_argument("trailing text in " + text_);
        return e;
    }

private:
    static std::uint8_t opOf(char c) {
        switch (c) {
            case '&': return OpAnd;
            case '+': return OpXor;
            case '|': return OpOr;
            case '>': return OpImp;
            case '=': return OpEq;
            default: return OpLeaf;
        }
    }

    Expr binary(std::uint8_t level) {
        if (level < OpAnd) return unary();
        Expr left = binary(static_cast<std::uint8_t>(level - 1));
        while (pos_ < text_.size() && opOf(text_[pos_]) == level) {
            ++pos_;
            Expr right = binary(static_cast<std::uint8_t>(level - 1));
            Expr node;
            node.op = level;
            node.operands.push_back(std::move(left));
            node.operands.push_back(std::move(right));
            left = std::move(node);
        }
        return left;
    }

    Expr unary() {
        if (pos_ < text_.size() && text_[pos_] == '!') {
            ++pos_;
            Expr node;
            node.op = OpNot;
            node.operands.push_back(unary());
            return node;
        }
        if (pos_ < text_.size() && text_[pos_] == '(') {
            ++pos_;
            Expr inner = binary(OpEq);
            if (pos_ >= text_.size() || text_[pos_] != ')') throw std::invalid_argument("missing ) in " + text_);
            ++pos_;
            return inner;
        }
        std::size_t end = pos_;
        while (end < text_.size() && (std::isalnum(static_cast<unsigned char>(text_[end])) || text_[end] == '_')) ++end;
        if (end == pos_) throw std::invalid_argument("name expected in " + text_);
        const std::string name = text_.substr(pos_, end - pos_);
        pos_ = end;
        Expr leaf;
        leaf.index = -1;
        for (int i = 0; i <= alphabet_.top(); ++i)
            if (alphabet_.names[static_cast<std::size_t>(i)] == name) leaf.index = i;
        if (leaf.index < 0) {
            alphabet_.append(name);
            leaf.index = alphabet_.top();
        }
        return leaf;
    }

    const std::string& text_;
    Talphabet& alphabet_;
    std::size_t pos_ = 0;
};

// Lays an Expr out in preorder, so every child comes after its parent.
inline std::int32_t appendNodes(const Expr& e, Ttree& tree) {
    const auto at = static_cast<std::int32_t>(tree.nodes.size());
    tree.nodes.push_back({e.op, -1, -1, e.index});
    if (e.op == OpNot) {
        const std::int32_t r = appendNodes(e.operands[0], tree);
        tree.nodes[static_cast<std::size_t>(at)].right = r;
    } else if (e.op != OpLeaf) {
        const std::int32_t l = appendNodes(e.operands[0], tree);
        const std::int32_t r = appendNodes(e.operands[1], tree);
        tree.nodes[static_cast<std::size_t>(at)].left = l;
        tree.nodes[static_cast<std::size_t>(at)].right = r;
    }
    return at;
}

inline Tfunction functionOf(const Expr& e, Talphabet alphabet) {
    auto tree = std::make_shared<Ttree>();
    appendNodes(e, *tree);
    Tfunction f;
    f.alphabet = std::move(alphabet);
    f.tree = std::move(tree);
    return f;
}

// The function of a formula over the names it uses (or over `alphabet` first).
inline Tfunction formula(const std::string& text, Talphabet alphabet = {}) {
    Expr e = FormulaParser(text, alphabet).parse();
    return functionOf(e, std::move(alphabet));
}

inline Talphabet alphabetOf(std::initializer_list<const char*> inputs) {
    Talphabet a;
    for (const char* name : inputs) a.append(name);
    return a;
}

// A chain of `count` binary operators over inputs x2, x3, ... grouped to the
// right (a|(b|(c|...))) or to the left, laid out directly without recursion.
inline Tfunction chain(std::uint8_t op, int count, bool groupRight) {
    auto tree = std::make_shared<Ttree>();
    Tfunction f;
    for (int i = 0; i <= count; ++i) f.alphabet.append("x" + std::to_string(i));
    // Inner nodes 0..count-1, each with one leaf operand and the next inner
    // node (or the last leaf) as the other.
    for (int i = 0; i < count; ++i) {
        const std::int32_t next = i + 1 < count ? i + 1 : count;
        const std::int32_t leaf = count + 1 + i;
        tree->nodes.push_back(groupRight ? Tnode{op, leaf, next, 0} : Tnode{op, next, leaf, 0});
    }
    tree->nodes.push_back({OpLeaf, -1, -1, 2 + count});  // the innermost leaf, index `count`
    for (int i = 0; i < count; ++i) tree->nodes.push_back({OpLeaf, -1, -1, groupRight ? 2 + i : 2 + count - 1 - i});
    f.tree = std::move(tree);
    return f;
}

// The picture of a subtree built the plain way: each operand drawn as a picture
// of its own, bracketed into a copy where needed, and copied into a new picture
// for its parent.
inline std::unique_ptr<Surface> referencePicture(const Tfunction& f, std::int32_t at, const Talphabet& labels,
                                                 SurfaceFactory& factory) {
    const Tnode& node = f.node(at);
    auto make = [&](int w, int h) {
        auto p = factory.create();
        p->setSize(w, h);
        return p;
    };
    if (node.op == OpLeaf) {
        const std::string& s = labels.names[static_cast<std::size_t>(node.index)];
        auto probe = factory.create();
        auto p = make(probe->textWidth(s), probe->textHeight(s));
        p->drawText(0, 0, s);
        return p;
    }
    std::unique_ptr<Surface> left;
    if (node.left >= 0 && node.op != OpNot) left = referencePicture(f, node.left, labels, factory);
    std::unique_ptr<Surface> right = referencePicture(f, node.right, labels, factory);
    if (node.op == OpNot) {
        auto p = make(right->width(), right->height() + 2);
        p->copy(*right, 0, 2);
        p->line(0, 0, right->width(), 0);
        return p;
    }
    auto bracket = [&](std::unique_ptr<Surface> operand, std::int32_t child) {
        const std::uint8_t childOp = f.node(child).op;
        if (childOp == OpLeaf || childOp <= node.op) return operand;
        auto b = make(operand->width() + 8, operand->height());
        b->drawText(0, (operand->height() - b->textHeight("(")) / 2, "(");
        b->copy(*operand, 4, 0);
        b->drawText(operand->width() + 4, (operand->height() - b->textHeight(")")) / 2, ")");
        return b;
    };
    left = bracket(std::move(left), node.left);
    right = bracket(std::move(right), node.right);
    const int H = std::max(left->height(), right->height());
    const int wl = left->width();
    const MarkLayout marks = MarkLayout::measure(*right);
    const int g = marks.gap[node.op];
    auto p = make(wl + g + right->width(), H);
    p->copy(*left, 0, H - left->height());
    auto mark = [&](const std::string& s) { p->drawText(wl, H - p->textHeight(s), s); };
    switch (node.op) {
        case OpXor: mark("+"); break;
        case OpImp:
            mark("  >");
            p->line(wl + 1, H - 6, wl + marks.shaftEnd[OpImp], H - 6);
            break;
        case OpEq:
            mark("< >");
            p->line(wl + 1, H - 6, wl + marks.shaftEnd[OpEq], H - 6);
            break;
        default: break;
    }
    p->copy(*right, wl + g, H - right->height());
    if (node.op == OpOr) {
        p->line(wl + 2, H - 6, wl + 5, H - 2);
        p->line(wl + 6, H - 6, wl + 3, H - 2);
    }
    return p;
}

// Positions where two pictures differ, as "(x,y)" text (empty when equal).
inline std::string pixelDifferences(const Surface& a, const Surface& b, int maxReported = 10) {
    if (a.width() != b.width() || a.height() != b.height())
        return "size " + std::to_string(a.width()) + "x" + std::to_string(a.height()) + " vs " +
               std::to_string(b.width()) + "x" + std::to_string(b.height());
    std::string out;
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.isBlack(x, y) != b.isBlack(x, y) && count++ < maxReported)
                out += "(" + std::to_string(x) + "," + std::to_string(y) + ")";
    return out;
}

// A random formula of about `size` operators over the given number of inputs
// and the two constants.
inline Expr randomExpr(std::mt19937& rng, int size, int inputs) {
    if (size <= 0) {
        std::uniform_int_distribution<int> pick(0, inputs + 1);
        Expr leaf;
        leaf.index = pick(rng);
        return leaf;
    }
    std::uniform_int_distribution<int> opPick(OpNot, OpEq);
    Expr node;
    node.op = static_cast<std::uint8_t>(opPick(rng));
    if (node.op == OpNot) {
        node.operands.push_back(randomExpr(rng, size - 1, inputs));
    } else {
        std::uniform_int_distribution<int> split(0, size - 1);
        const int leftSize = split(rng);
        node.operands.push_back(randomExpr(rng, leftSize, inputs));
        node.operands.push_back(randomExpr(rng, size - 1 - leftSize, inputs));
    }
    return node;
}

// What every surface guarantees, checked on pixels through the Surface
// interface only.
inline void checkSurfaceContract(SurfaceFactory& factory, const std::filesystem::path& scratch) {
    auto s = factory.create();
    EXPECT_EQ(s->width(), 0);
    EXPECT_EQ(s->height(), 0);
    const int tw = s->textWidth("ab"), th = s->textHeight("ab");
    ASSERT_GT(tw, 0);
    ASSERT_GT(th, 0);
    EXPECT_EQ(s->textWidth("abab"), 2 * tw);

    // A line leaves out its end point, in every direction.
    s->setSize(20, 20);
    s->line(2, 3, 7, 3);
    for (int x = 0; x < 20; ++x) EXPECT_EQ(s->isBlack(x, 3), x >= 2 && x <= 6) << x;
    s->line(9, 9, 9, 4);
    for (int y = 0; y < 20; ++y) EXPECT_EQ(s->isBlack(9, y), y >= 5 && y <= 9) << y;
    s->line(12, 12, 12, 12);
    EXPECT_FALSE(s->isBlack(12, 12));

    // Growing keeps every pixel in place and adds white; shrinking cuts.
    s->setSize(30, 25);
    EXPECT_TRUE(s->isBlack(2, 3));
    EXPECT_TRUE(s->isBlack(9, 5));
    int black = 0;
    for (int y = 0; y < 25; ++y)
        for (int x = 0; x < 30; ++x) black += s->isBlack(x, y);
    EXPECT_EQ(black, 5 + 5);
    s->setSize(5, 5);
    EXPECT_TRUE(s->isBlack(2, 3));
    EXPECT_FALSE(s->isBlack(6, 3));

    // Text cells are opaque: a fully black picture gets a white cell around the glyphs.
    auto t = factory.create();
    t->setSize(tw + 4, th + 4);
    for (int y = 0; y < th + 4; ++y) t->line(0, y, tw + 4, y);
    t->drawText(2, 2, "ab");
    int whiteInside = 0, glyphInside = 0;
    for (int y = 0; y < th + 4; ++y)
        for (int x = 0; x < tw + 4; ++x) {
            const bool inCell = x >= 2 && x < 2 + tw && y >= 2 && y < 2 + th;
            if (inCell) {
                (t->isBlack(x, y) ? glyphInside : whiteInside) += 1;
            } else {
                EXPECT_TRUE(t->isBlack(x, y)) << x << "," << y;
            }
        }
    EXPECT_GT(whiteInside, 0);
    EXPECT_GT(glyphInside, 0);

    // The ink of a text is what drawing it on white turns black, wherever it
    // is drawn; glyphs that reach past their cells ("fj") included.
    for (const std::string text : {"ab", "< >", "fj("}) {
        const std::vector<std::vector<int>> ink = s->textInk(text);
        ASSERT_EQ(static_cast<int>(ink.size()), s->textHeight(text)) << text;
        auto onWhite = factory.create();
        const int w = s->textWidth(text) + 2 * th, h = 3 * th;
        onWhite->setSize(w, h);
        onWhite->drawText(th, th, text);
        std::size_t inked = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                if (!onWhite->isBlack(x, y)) continue;
                const bool inInk = y >= th && y < th + static_cast<int>(ink.size()) && x >= th &&
                                   std::count(ink[static_cast<std::size_t>(y - th)].begin(),
                                              ink[static_cast<std::size_t>(y - th)].end(), x - th) == 1;
                EXPECT_TRUE(inInk) << text << " at " << x - th << "," << y - th;
                ++inked;
            }
        std::size_t listed = 0;
        for (const std::vector<int>& row : ink) listed += row.size();
        EXPECT_EQ(inked, listed) << text;
        EXPECT_GT(listed, 0u) << text;
    }

    // Copies are opaque, clipped to the picture and to the clip rectangle.
    auto target = factory.create();
    target->setSize(10, 10);
    for (int y = 0; y < 10; ++y) target->line(0, y, 10, y);
    auto patch = factory.create();
    patch->setSize(4, 4);
    patch->line(0, 0, 4, 0);
    target->copy(*patch, 8, 8);
    EXPECT_TRUE(target->isBlack(8, 8) && target->isBlack(9, 8));     // the patch's black top row
    EXPECT_FALSE(target->isBlack(8, 9) || target->isBlack(9, 9));    // and its white below
    EXPECT_TRUE(target->isBlack(7, 7) && target->isBlack(7, 9));     // left of the patch: untouched
    target->setClip(0, 0, 2, 10);
    target->copy(*patch, 0, 4);
    EXPECT_TRUE(target->isBlack(0, 4) && target->isBlack(1, 4));
    EXPECT_FALSE(target->isBlack(0, 5) || target->isBlack(1, 5));
    EXPECT_TRUE(target->isBlack(2, 5) && target->isBlack(3, 5));  // outside the clip
    target->clearClip();
    target->copy(*patch, 3, 0);
    EXPECT_FALSE(target->isBlack(4, 1));

    // Lines and text stay inside the clip rectangle too.
    auto clipped = factory.create();
    clipped->setSize(tw + 20, th + 20);
    clipped->setClip(3, 3, 5, 5);
    clipped->drawText(0, 0, "ab");
    clipped->drawText(6, 6, "ab");
    clipped->line(0, 5, tw + 20, 5);
    int blackInClip = 0;
    for (int y = 0; y < th + 20; ++y)
        for (int x = 0; x < tw + 20; ++x) {
            const bool inClip = x >= 3 && x < 8 && y >= 3 && y < 8;
            if (inClip) {
                blackInClip += clipped->isBlack(x, y);
            } else {
                EXPECT_FALSE(clipped->isBlack(x, y)) << x << "," << y;
            }
        }
    EXPECT_GE(blackInClip, 5);  // at least the line

    // Beyond the limits nothing is allocated.
    const PictureLimits limits = factory.limits();
    auto big = factory.create();
    EXPECT_THROW(big->setSize(limits.maxWidth + 1, 1), PictureError);
    EXPECT_THROW(big->setSize(1, limits.maxHeight + 1), PictureError);
    EXPECT_THROW(big->setSize(-1, 1), PictureError);

    // A file that cannot be written is an IoError naming it.
    const std::string bad = (scratch / "no-such-folder" / "pict1.bmp").string();
    try {
        t->save(bad);
        ADD_FAILURE() << "saving into a missing folder succeeded";
    } catch (const IoError& e) {
        EXPECT_EQ(e.path(), bad);
        EXPECT_NE(std::string(e.what()).find(bad), std::string::npos);
    }
}

// The colour operations of a surface: a black-and-white picture draws every
// pen black and saves 1 bit per pixel; a colour picture keeps each pixel's
// colour through drawing, resizing and copying, and saves 24 bits per pixel
// (read back here from the file's own bytes).
inline void checkColourContract(SurfaceFactory& factory, const std::filesystem::path& scratch) {
    const Rgb blue{0x00, 0x72, 0xB2}, orange{0xD5, 0x5E, 0x00};
    auto mono = factory.create();
    mono->setSize(8, 4);
    mono->setPen(blue);
    mono->line(0, 1, 8, 1);
    EXPECT_FALSE(mono->inColour());
    EXPECT_TRUE(mono->isBlack(3, 1));
    EXPECT_EQ(mono->pixel(3, 1), kBlack);
    const std::string monoPath = (scratch / "mono.bmp").string();
    mono->save(monoPath);
    EXPECT_EQ(static_cast<unsigned char>(readWholeFile(monoPath).at(28)), 1u);  // bits per pixel

    // Turning to colour keeps what was drawn; pen colours then stay themselves.
    mono->useColour();
    EXPECT_TRUE(mono->inColour());
    EXPECT_EQ(mono->pixel(3, 1), kBlack);
    EXPECT_EQ(mono->pixel(3, 2), kWhite);
    mono->setPen(orange);
    mono->line(0, 3, 8, 3);
    EXPECT_EQ(mono->pixel(5, 3), orange);
    EXPECT_FALSE(mono->isBlack(5, 3));

    auto s = factory.create();
    s->useColour();
    const int tw = s->textWidth("ab"), th = s->textHeight("ab");
    s->setSize(tw + 10, th + 10);
    s->setPen(blue);
    s->line(0, 0, tw + 10, 0);
    s->drawText(2, 3, "ab");
    int inBlue = 0, other = 0;
    for (int y = 3; y < 3 + th; ++y)
        for (int x = 2; x < 2 + tw; ++x) {
            const Rgb p = s->pixel(x, y);
            inBlue += p == blue;
            other += !(p == blue || p == kWhite);
        }
    EXPECT_GT(inBlue, 0);   // the glyphs in the pen's colour
    EXPECT_EQ(other, 0);    // on a white cell, nothing in between
    s->setSize(tw + 12, th + 12);
    EXPECT_EQ(s->pixel(0, 0), blue);
    EXPECT_EQ(s->pixel(tw + 11, th + 11), kWhite);
    EXPECT_EQ(s->pixel(-1, 0), kWhite);

    // Copies between colour pictures keep colours; a black-and-white one comes in black and white.
    auto target = factory.create();
    target->useColour();
    target->setSize(6, 6);
    target->copy(*s, 0, 0);
    EXPECT_EQ(target->pixel(4, 0), blue);
    auto bw = factory.create();
    bw->setSize(2, 2);
    bw->line(0, 0, 2, 0);
    target->copy(*bw, 4, 4);
    EXPECT_EQ(target->pixel(4, 4), kBlack);
    EXPECT_EQ(target->pixel(4, 5), kWhite);

    // The bitmap: 24 bits per pixel, rows bottom-up padded to 4 bytes, each pixel blue, green, red.
    const std::string path = (scratch / "colour.bmp").string();
    target->save(path);
    const std::string bytes = readWholeFile(path);
    ASSERT_GE(bytes.size(), 54u + 6u * 20u);
    EXPECT_EQ(bytes.substr(0, 2), "BM");
    EXPECT_EQ(static_cast<unsigned char>(bytes[28]), 24u);
    const auto at = [&](int x, int y) {
        const std::size_t o = 54 + static_cast<std::size_t>(5 - y) * 20 + static_cast<std::size_t>(x) * 3;
        return Rgb{static_cast<std::uint8_t>(bytes[o + 2]), static_cast<std::uint8_t>(bytes[o + 1]),
                   static_cast<std::uint8_t>(bytes[o])};
    };
    EXPECT_EQ(at(4, 0), blue);
    EXPECT_EQ(at(4, 4), kBlack);
    EXPECT_EQ(at(4, 5), kWhite);
}

}  // namespace qv::testing
