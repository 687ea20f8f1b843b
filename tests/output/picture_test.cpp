// Formula pictures on the fixed-metrics surface: exact pixels of the layout
// rules, agreement with the plain node-by-node construction, limits, malformed
// trees and the bitmap file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "output/file_io.h"
#include "output/picture.h"
#include "output/mark_checks.h"
#include "output/picture_fixtures.h"
#include "support/test_surface.h"
#include "support/temp_dir.h"

namespace qv {
namespace {

using testing::alphabetOf;
using testing::chain;
using testing::formula;
using testing::pixelDifferences;
using testing::referencePicture;

std::string art(std::initializer_list<const char*> rows) {
    std::string out;
    for (const char* r : rows) out += std::string(r) + "\n";
    return out;
}

std::string draw(const Tfunction& f, SurfaceFactory& factory) {
    auto p = drawFormula(f, f.alphabet, factory);
    return static_cast<TestSurface&>(*p).art();
}

TEST(TestSurface, KeepsTheSurfaceContract) {
    TestSurfaceFactory factory;
    testing::TempDir dir;
    testing::checkSurfaceContract(factory, dir.path());
    testing::checkColourContract(factory, dir.path());
}

// Default test metrics: cells 8 high, letters 5 wide with a block glyph in
// x 1..4, y 1..6; " " 3 wide and blank; "<" and ">" 7 wide.
struct ArtCase {
    const char* formula;
    std::string picture;
};

class FormulaArt : public ::testing::TestWithParam<ArtCase> {};

TEST_P(FormulaArt, DrawsExactPixels) {
    TestSurfaceFactory factory;
    EXPECT_EQ(draw(formula(GetParam().formula), factory), GetParam().picture) << GetParam().formula;
}

INSTANTIATE_TEST_SUITE_P(
    Layout, FormulaArt,
    ::testing::Values(
        // A leaf is its text cell with the text at (0, 0).
        ArtCase{"a", art({".....", ".####", ".####", ".####", ".####", ".####", ".####", "....."})},
        // Overline on row 0, row 1 white; a double negation stacks them.
        ArtCase{"!a", art({"#####", ".....", ".....", ".####", ".####", ".####", ".####", ".####", ".####",
                           "....."})},
        ArtCase{"!!a", art({"#####", ".....", "#####", ".....", ".....", ".####", ".####", ".####", ".####",
                            ".####", ".####", "....."})},
        // Conjunction: the operands touch.
        ArtCase{"a&b", art({"..........", ".####.####", ".####.####", ".####.####", ".####.####", ".####.####",
                            ".####.####", ".........."})},
        // Exclusive or: "+" in a gap of 7.
        ArtCase{"a+b", art({".................", ".####.####...####", ".####.####...####", ".####.####...####",
                            ".####.####...####", ".####.####...####", ".####.####...####", "................."})},
        // Disjunction: a V on rows H-6..H-3 in a gap of 8, drawn after the right operand.
        ArtCase{"a|b", art({"..................", ".####.........####", ".####..#...#..####", ".####...#.#...####",
                            ".####....#....####", ".####....#....####", ".####.........####",
                            ".................."})},
        // Implication: "  >" has ink up to its 13th column, past the gap of
        // 12, so the gap grows to 13 and the whole head shows; the shaft
        // spans x 6..14 on row H-6.
        ArtCase{"a>b", art({".......................", ".####.......######.####", ".####.############.####",
                            ".####.......######.####", ".####.......######.####", ".####.......######.####",
                            ".####.......######.####", "......................."})},
        // Equivalence: "< >" has ink up to its 17th column, so the gap of 15
        // grows to 17 and both heads show; the bar spans x 6..17.
        ArtCase{"a=b", art({"...........................", ".####.######....######.####",
                            ".####.################.####", ".####.######....######.####",
                            ".####.######....######.####", ".####.######....######.####",
                            ".####.######....######.####", "..........................."})},
        // Brackets: "(" partly covered by the operand copied at x 4, ")" cut
        // off at the bracketed copy's right edge.
        ArtCase{"(a|b)&c",
                art({"...............................", ".###.####.........####.###.####",
                     ".###.####..#...#..####.###.####", ".###.####...#.#...####.###.####",
                     ".###.####....#....####.###.####", ".###.####....#....####.###.####",
                     ".###.####.........####.###.####", "..............................."})},
        // A taller left operand: the right one sits on the bottom row and the V
        // is measured from the bottom of the whole picture.
        ArtCase{"!a|b", art({"#####.............", "..................", "..................", ".####.........####",
                             ".####..#...#..####", ".####...#.#...####", ".####....#....####", ".####....#....####",
                             ".####.........####", ".................."})},
        // Brackets one text line high, centred on an operand of height th + 2 (y = 1).
        ArtCase{"(!a|b)&c",
                art({"....#####......................", "...............................", ".###...................###.....", ".###.####.........####.###.####", ".###.####..#...#..####.###.####", ".###.####...#.#...####.###.####", ".###.####....#....####.###.####", ".###.####....#....####.###.####", ".....####.........####.....####", "..............................."})}));

TEST(FormulaLayout, NoMarkIsOverdrawnByItsOperand) {
    TestSurfaceFactory factory;
    testing::checkMarksAreWhole(factory);
    // A font whose marks fit the narrowest gaps keeps them: "  >" and "< >"
    // without the room these metrics give "<" and ">".
    TestMetrics narrow;
    narrow.widths['<'] = 5;
    narrow.widths['>'] = 5;
    TestSurfaceFactory fitting(narrow);
    testing::checkMarksAreWhole(fitting);
    const struct {
        const char* formula;
        int width;
    } cases[] = {{"a+b", 5 + 7 + 5}, {"a|b", 5 + 8 + 5}, {"a>b", 5 + 12 + 5}, {"a=b", 5 + 15 + 5}};
    for (const auto& c : cases) {
        const Tfunction f = formula(c.formula);
        EXPECT_EQ(drawFormula(f, f.alphabet, fitting)->width(), c.width) << c.formula;
    }
}

TEST(FormulaLayout, BracketsOnlyLooserOperands) {
    // Width and height in the default metrics: letters 5, brackets add 8.
    struct Case {
        const char* formula;
        int width, height;
    };
    const Case cases[] = {
        {"a&(b&c)", 15, 8},          // same operator: no brackets
        {"a|b&c", 23, 8},            // tighter operand: no brackets
        {"a>(b>c)", 41, 8},          // same operator, even for implication (gap 13 here)
        {"(a>b)>c", 41, 8},
        {"a&(b|c)", 31, 8},          // looser right operand
        {"(a=b)|c", 48, 8},          // 27 + 8 + gap 8 + 5
        {"!(a|b)", 18, 10},          // negation spans it, no brackets
        {"!(a|b)&c", 23, 10},        // a negation is never looser than its parent
        {"(a|b)&(c+d)", 26 + 25, 8},
        {"((a&b)|c)=d", 5 + 5 + 8 + 5 + 17 + 5, 8},
    };
    TestSurfaceFactory factory;
    for (const Case& c : cases) {
        auto p = drawFormula(formula(c.formula), formula(c.formula).alphabet, factory);
        EXPECT_EQ(p->width(), c.width) << c.formula;
        EXPECT_EQ(p->height(), c.height) << c.formula;
    }
}

TEST(FormulaLayout, LeavesAreLabelledByTheGivenAlphabet) {
    TestMetrics metrics;
    metrics.widths['0'] = 9;
    metrics.widths['1'] = 11;
    TestSurfaceFactory factory(metrics);
    // The tree's own alphabet is (a, b); shown as (m, i): widths 7 and 3.
    const Tfunction f = formula("a&b");
    EXPECT_EQ(drawFormula(f, alphabetOf({"m", "i"}), factory)->width(), 10);
    // A repeated label and constants: leaves read whatever the labels hold.
    EXPECT_EQ(drawFormula(f, alphabetOf({"mi", "mi"}), factory)->width(), 20);
    const Tfunction constants = formula("0&1&a");
    EXPECT_EQ(drawFormula(constants, constants.alphabet, factory)->width(), 9 + 11 + 5);
    EXPECT_EQ(drawFormula(constants, alphabetOf({"1"}), factory)->width(), 9 + 11 + 11);
}

// The one-pass painter must give exactly the pixels of building every node as
// a picture of its own. Odd metrics make marks overflow their gaps, brackets
// overlap their operands and text stick out above short operands.
TEST(FormulaLayout, MatchesNodeByNodeConstruction) {
    TestMetrics narrow;  // the defaults
    TestMetrics wide;
    wide.height = 11;
    wide.widths['('] = 9;
    wide.widths[')'] = 12;
    wide.widths['+'] = 13;
    wide.widths['<'] = 10;
    wide.widths['>'] = 16;
    wide.widths[' '] = 1;
    TestMetrics shortText;  // lines reach above short pictures; "(" reaches past its operand
    shortText.height = 3;
    shortText.widths['('] = 16;
    shortText.widths['a'] = 2;
    shortText.heights['('] = 9;
    TestMetrics tallMarks;  // marks stand above short right operands; brackets above their operand
    tallMarks.heights['>'] = 14;
    tallMarks.heights['+'] = 12;
    tallMarks.heights['<'] = 10;
    tallMarks.heights['('] = 20;
    tallMarks.heights[')'] = 11;
    const Talphabet labels = alphabetOf({"a", "bb", "mi", "w"});
    std::mt19937 rng(20240611);
    for (const TestMetrics& metrics : {narrow, wide, shortText, tallMarks}) {
        TestSurfaceFactory factory(metrics);
        for (int round = 0; round < 150; ++round) {
            const Tfunction f = testing::functionOf(testing::randomExpr(rng, 1 + round % 25, 4), labels);
            auto fast = drawFormula(f, labels, factory);
            auto plain = referencePicture(f, 0, labels, factory);
            ASSERT_EQ(pixelDifferences(*fast, *plain), "") << "round " << round << " height " << metrics.height;
        }
        for (const char* text : {"(a|b)&c", "!a|b", "(!a|b)&c", "a>(b=c)+!!d", "!(a=b)>(c|!d)", "((a>b)=c)&(d+a)",
                                 "!!!!a>b", "!!!!a=b", "!!!a+b", "(a+b)&!!!c", "(a|b)&(a|b)", "(!a+a)&a"}) {
            const Tfunction f = formula(text, labels);
            ASSERT_EQ(pixelDifferences(*drawFormula(f, f.alphabet, factory),
                                       *referencePicture(f, 0, f.alphabet, factory)),
                      "")
                << text;
        }
    }
}

TEST(FormulaLayout, LongChainsGiveWidePicturesWithoutRecursion) {
    TestSurfaceFactory factory;
    for (bool right : {true, false}) {
        const Tfunction small = chain(OpImp, 200, right);
        ASSERT_EQ(pixelDifferences(*drawFormula(small, small.alphabet, factory),
                                   *referencePicture(small, 0, small.alphabet, factory)),
                  "");

        const Tfunction f = chain(OpOr, 1000, right);
        auto p = drawFormula(f, f.alphabet, factory);
        // Labels x0..x999 are 10, 15 or 20 wide ("x" and digits are 5 each), x1000 is 25.
        int labels = 0;
        for (int i = 0; i <= 1000; ++i) labels += 5 * static_cast<int>(("x" + std::to_string(i)).size());
        EXPECT_EQ(p->width(), labels + 1000 * 8);
        EXPECT_EQ(p->height(), 8);
    }
    // Four thousand nested negations: one overline every second row.
    auto tree = std::make_shared<Ttree>();
    for (int i = 0; i < 4000; ++i) tree->nodes.push_back({OpNot, -1, i + 1, 0});
    tree->nodes.push_back({OpLeaf, -1, -1, 2});
    Tfunction deep{alphabetOf({"a"}), tree};
    auto p = drawFormula(deep, deep.alphabet, factory);
    ASSERT_EQ(p->height(), 8 + 8000);
    for (int y : {0, 2, 4000, 7998}) EXPECT_TRUE(p->isBlack(0, y) && p->isBlack(4, y)) << y;
    for (int y : {1, 3, 7999, 8000}) EXPECT_FALSE(p->isBlack(0, y) || p->isBlack(4, y)) << y;
}

TEST(FormulaLayout, RefusesPicturesBeyondTheLimits) {
    struct Case {
        const char* formula;
        PictureLimits limits;
        bool fits;
    };
    // a|b is 18 x 8 = 144 pixels; !a|b is 18 x 10.
    const Case cases[] = {
        {"a|b", {18, 8, 144}, true},
        {"a|b", {17, 100, 10000}, true},  // in two rows, a| over b
        {"!a|b", {100, 9, 10000}, false},
        {"a|b", {100, 100, 143}, false},
        {"(a|b)&c", {25, 100, 10000}, false},  // the operand a|b is 26 wide only with its brackets
    };
    for (const Case& c : cases) {
        TestSurfaceFactory factory({}, c.limits);
        const Tfunction f = formula(c.formula);
        if (c.fits)
            EXPECT_NO_THROW(drawFormula(f, f.alphabet, factory)) << c.formula;
        else
            EXPECT_THROW(drawFormula(f, f.alphabet, factory), PictureError) << c.formula;
    }
    // The default cap: 32767 pixels wide. A chain of 3000 disjunctions is far
    // wider and is drawn in rows, none wider than the cap.
    TestSurfaceFactory factory;
    const Tfunction wide = chain(OpOr, 3000, true);
    auto rows = drawFormula(wide, wide.alphabet, factory);
    EXPECT_LE(rows->width(), 32767);
    EXPECT_GT(rows->height(), 8);
}

TEST(FormulaLayout, RefusesMalformedTrees) {
    const Talphabet ab = alphabetOf({"a", "b"});
    const std::vector<std::vector<Tnode>> bad = {
        {},                                                            // no nodes
        {{OpAnd, 1, 5, 0}, {OpLeaf, -1, -1, 2}},                       // child beyond the array
        {{OpAnd, 1, -1, 0}, {OpLeaf, -1, -1, 2}},                      // missing right operand
        {{OpNot, -1, 0, 0}},                                           // its own child
        {{OpAnd, 1, 2, 0}, {OpNot, -1, 0, 0}, {OpLeaf, -1, -1, 2}},    // child before its parent
        {{OpAnd, 1, 1, 0}, {OpLeaf, -1, -1, 2}},                       // one node reached twice
        {{OpLeaf, -1, -1, 4}},                                         // leaf outside the alphabet
        {{OpLeaf, -1, -1, -1}},
        {{7, 1, 2, 0}, {OpLeaf, -1, -1, 2}, {OpLeaf, -1, -1, 3}},      // unknown operator
    };
    TestSurfaceFactory factory;
    for (std::size_t i = 0; i < bad.size(); ++i) {
        Tfunction f{ab, std::make_shared<Ttree>(Ttree{bad[i]})};
        EXPECT_THROW(drawFormula(f, ab, factory), PictureError) << "case " << i;
    }
    Tfunction none{ab, nullptr};
    EXPECT_THROW(drawFormula(none, ab, factory), PictureError);
    // Unreachable nodes are ignored.
    Tfunction extra{ab, std::make_shared<Ttree>(Ttree{{{OpLeaf, -1, -1, 2}, {9, 0, 0, 0}}})};
    EXPECT_NO_THROW(drawFormula(extra, ab, factory));
}

std::uint32_t le32(const std::string& b, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

TEST(TestSurface, SavesAOneBitWindowsBitmap) {
    TestSurface s;
    s.setSize(33, 3);  // 33 pixels: 5 bytes of bits, padded to 8
    s.line(0, 0, 33, 0);
    s.line(32, 2, 33, 2);
    s.line(1, 1, 2, 1);
    testing::TempDir dir;
    const std::string path = dir.workDir() + "pict1.bmp";
    s.save(path);
    const std::string b = readWholeFile(path);
    ASSERT_EQ(b.size(), 14u + 40 + 8 + 3 * 8);
    EXPECT_EQ(b.substr(0, 2), "BM");
    EXPECT_EQ(le32(b, 2), b.size());
    EXPECT_EQ(le32(b, 10), 62u);  // pixel data offset
    EXPECT_EQ(le32(b, 14), 40u);  // BITMAPINFOHEADER
    EXPECT_EQ(le32(b, 18), 33u);
    EXPECT_EQ(le32(b, 22), 3u);   // positive height: rows bottom-up
    EXPECT_EQ(le32(b, 26), 1u | 1u << 16);  // one plane, one bit per pixel
    EXPECT_EQ(le32(b, 30), 0u);   // uncompressed
    EXPECT_EQ(le32(b, 54), 0x000000u);  // palette 0 black
    EXPECT_EQ(le32(b, 58), 0xFFFFFFu);  // palette 1 white
    // Bottom row first. A set bit is white (palette 1); padding bits stay 0.
    const std::string bottom = b.substr(62, 8), middle = b.substr(70, 8), top = b.substr(78, 8);
    EXPECT_EQ(bottom, std::string("\xFF\xFF\xFF\xFF\x00\x00\x00\x00", 8));
    EXPECT_EQ(middle, std::string("\xBF\xFF\xFF\xFF\x80\x00\x00\x00", 8));
    EXPECT_EQ(top, std::string(8, '\0'));

    // Saving again replaces the file; a missing folder is an IoError naming the file.
    s.setSize(1, 1);
    s.save(path);
    EXPECT_EQ(readWholeFile(path).size(), 62u + 4);
    EXPECT_THROW(s.save(dir.workDir() + "missing/pict2.bmp"), IoError);
}

}  // namespace
}  // namespace qv
