// The bitmap-font surface: the surface contract with the DejaVu table, the
// text rules of the font on a small fixture font (tab stops, the variant end
// byte, ligatures across a soft hyphen, glyphs past their cell), and bitmap
// files byte for byte as Qt 6 writes them for the same pixels.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "output/file_io.h"
#include "output/glyph/glyph_surface.h"
#include "output/picture_fixtures.h"
#include "support/temp_dir.h"

namespace qv {
namespace {

TEST(GlyphSurface, KeepsTheSurfaceContract) {
    GlyphSurfaceFactory factory;
    testing::TempDir dir;
    testing::checkSurfaceContract(factory, dir.path());
    testing::checkColourContract(factory, dir.path());
}

TEST(GlyphSurface, DejaVuTableHasTheMetricsOfThePictureFont) {
    const GlyphFont& font = dejaVuSans8();
    GlyphSurfaceFactory factory;
    auto s = factory.create();
    EXPECT_EQ(s->textHeight("a"), 13);
    EXPECT_EQ(s->textWidth("a"), 7);
    EXPECT_EQ(font.tabStop, 80);
    EXPECT_FALSE(font.ligatures.empty());  // "fi" and "fl"
}

// A font of single pixels: 'a' advances 3 with ink at (0, 1); 'f' 2 with ink
// at (0, 0); 'i' 1 with ink at (0, 2); "fi" is one glyph with ink at (1, 3);
// 'w' advances 2 and inks (2, 0), past its cell; 0x9C advances 4 with ink at
// (0, 0); the soft hyphen and every other byte advance 0 without ink. Cells
// are 4 high, tab stops 10 apart.
GlyphFont pixelFont() {
    GlyphFont f;
    f.height = 4;
    f.tabStop = 10;
    auto dot = [](int advance, int x, int y) { return Glyph{advance, x, y, 1, 1, "8"}; };
    f.glyphs['a'] = dot(3, 0, 1);
    f.glyphs['f'] = dot(2, 0, 0);
    f.glyphs['i'] = dot(1, 0, 2);
    f.glyphs['w'] = dot(2, 2, 0);
    f.glyphs[kVariantEndByte] = dot(4, 0, 0);
    f.glyphs['\t'] = Glyph{10, 0, 0, 0, 0, ""};
    f.ligatures.push_back(Ligature{'f', 'i', dot(0, 1, 3)});
    return f;
}

struct TextCase {
    const char* what;
    std::string text;
    int width;
    std::set<std::pair<int, int>> ink;  // drawn at (1, 0)
};

TEST(GlyphSurface, LaysOutTextByTheFontsRules) {
    const TextCase cases[] = {
        {"advances add up", "aa", 6, {{1, 1}, {4, 1}}},
        {"a tab goes to the next stop from the text's start", "a\ta", 13, {{1, 1}, {11, 1}}},
        {"a tab at a stop goes a whole stop", "\t\ta", 23, {{21, 1}}},
        {"a ligature replaces its two glyphs", "fi", 3, {{2, 3}}},
        {"a soft hyphen does not part a ligature", "f\xAD" "i", 3, {{2, 3}}},
        {"other bytes do", "f\ti", 11, {{1, 0}, {11, 2}}},
        {"the variant end cuts the width, not the drawing", "a\x9C" "a", 3, {{1, 1}, {4, 0}, {8, 1}}},
        {"a glyph may reach past its cell", "w", 2, {{3, 0}}},
    };
    const GlyphFont font = pixelFont();
    GlyphSurfaceFactory factory(font);
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.what);
        auto s = factory.create();
        EXPECT_EQ(s->textWidth(c.text), c.width);
        EXPECT_EQ(s->textHeight(c.text), 4);
        s->setSize(30, 6);
        s->drawText(1, 0, c.text);
        std::set<std::pair<int, int>> ink;
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 30; ++x)
                if (s->isBlack(x, y)) ink.insert({x, y});
        EXPECT_EQ(ink, c.ink);

        // On black, the cell (and only the cell) turns white under the glyphs.
        auto dark = factory.create();
        dark->setSize(30, 6);
        for (int y = 0; y < 6; ++y) dark->line(0, y, 30, y);
        dark->drawText(1, 0, c.text);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 30; ++x) {
                const bool cell = x >= 1 && x < 1 + c.width && y < 4;
                EXPECT_EQ(dark->isBlack(x, y), !cell || c.ink.count({x, y}) > 0) << x << "," << y;
            }
    }
}

TEST(GlyphSurface, TextKeepsToTheClip) {
    const GlyphFont font = pixelFont();
    GlyphSurfaceFactory factory(font);
    auto s = factory.create();
    s->setSize(10, 4);
    s->setClip(0, 0, 3, 4);
    s->drawText(0, 0, "aa");
    EXPECT_TRUE(s->isBlack(0, 1));
    EXPECT_FALSE(s->isBlack(3, 1));
}

// The files Qt 6 writes for these pixels (QImage::save as "BMP"): a line from
// (0, 0) to (9, 2) in black and white, and a red line from (0, 0) to (4, 1) in
// colour.
TEST(GlyphSurface, WritesBitmapsAsQtDoes) {
    const std::string mono(
        "\x42\x4d\x4a\x00\x00\x00\x00\x00\x00\x00\x3e\x00\x00\x00\x28\x00\x00\x00\x0a\x00\x00\x00\x03\x00\x00\x00"
        "\x01\x00\x01\x00\x00\x00\x00\x00\x0c\x00\x00\x00\xc4\x0e\x00\x00\xc4\x0e\x00\x00\x02\x00\x00\x00\x02\x00"
        "\x00\x00\xff\xff\xff\x00\x00\x00\x00\x00\x01\x80\x00\x00\x1e\x00\x00\x00\xe0\x00\x00\x00",
        74);
    const std::string colour(
        "\x42\x4d\x56\x00\x00\x00\x00\x00\x00\x00\x36\x00\x00\x00\x28\x00\x00\x00\x05\x00\x00\x00\x02\x00\x00\x00"
        "\x01\x00\x18\x00\x00\x00\x00\x00\x20\x00\x00\x00\xc4\x0e\x00\x00\xc4\x0e\x00\x00\x00\x00\x00\x00\x00\x00"
        "\x00\x00\xff\xff\xff\xff\xff\xff\x00\x00\xff\x00\x00\xff\xff\xff\xff\x00\x00\x00\xff\x00\x00\xff\xff\xff"
        "\xff\xff\xff\xff\xff\xff\xff\x00",
        86);
    testing::TempDir dir;
    GlyphSurfaceFactory factory;
    auto m = factory.create();
    m->setSize(10, 3);
    m->line(0, 0, 9, 2);
    m->save(dir.workDir() + "m.bmp");
    EXPECT_EQ(dir.read("m.bmp"), mono);
    auto c = factory.create();
    c->setSize(5, 2);
    c->useColour();
    c->setPen(Rgb{255, 0, 0});
    c->line(0, 0, 4, 1);
    c->save(dir.workDir() + "c.bmp");
    EXPECT_EQ(dir.read("c.bmp"), colour);
}

TEST(GlyphSurface, RefusesWhatItCannotMakeOrWrite) {
    testing::TempDir dir;
    GlyphSurfaceFactory small(dejaVuSans8(), PictureLimits{100, 50, 1000});
    auto s = small.create();
    EXPECT_THROW(s->setSize(101, 1), PictureError);
    EXPECT_THROW(s->setSize(50, 50), PictureError);  // 2500 pixels
    EXPECT_THROW(s->setSize(-1, 1), PictureError);
    EXPECT_EQ(s->width(), 0);
    // No pixels: no file, as with the Qt surface.
    EXPECT_THROW(s->save(dir.workDir() + "empty.bmp"), IoError);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "empty.bmp"));
    s->setSize(2, 2);
    try {
        s->save(dir.workDir() + "missing/p.bmp");
        ADD_FAILURE() << "saved into a missing folder";
    } catch (const IoError& e) {
        EXPECT_EQ(e.path(), dir.workDir() + "missing/p.bmp");
    }
}

}  // namespace
}  // namespace qv
