// Reading the Qt surface's glyphs back: every glyph is drawn on a Qt surface
// with room around it and its black pixels are cut out by their bounding box.
#include "output/qt/glyph_font_qt.h"

#include <QtGlobal>
#include <cstdio>
#include <stdexcept>
#include <vector>

#include "output/glyph/glyph_surface.h"
#include "output/qt/qt_surface.h"

namespace qv {

namespace {

constexpr int kMargin = 16;    // room for glyphs that reach past their cell
constexpr int kRoom = 160;     // wider than any glyph or pair, a tab included

// The black pixels `text` leaves on a Qt surface, drawn at (kMargin, kMargin),
// as a glyph placed relative to that point.
Glyph inkOf(QtSurfaceFactory& qt, const std::string& text, int advance) {
    auto s = qt.create();
    const int height = s->textHeight(text);
    s->setSize(2 * kMargin + kRoom, 2 * kMargin + height);
    s->drawText(kMargin, kMargin, text);
    int left = s->width(), top = s->height(), right = -1, bottom = -1;
    for (int y = 0; y < s->height(); ++y)
        for (int x = 0; x < s->width(); ++x)
            if (s->isBlack(x, y)) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    Glyph g;
    g.advance = advance;
    if (right < 0) return g;
    if (left == 0 || top == 0 || right == s->width() - 1 || bottom == s->height() - 1)
        throw std::runtime_error("a glyph reaches the edge of its sample picture");
    g.left = left - kMargin;
    g.top = top - kMargin;
    g.width = right - left + 1;
    g.height = bottom - top + 1;
    static const char kHex[] = "0123456789ABCDEF";
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; x += 4) {
            int nibble = 0;
            for (int k = 0; k < 4; ++k) nibble = nibble << 1 | (x + k <= right && s->isBlack(x + k, y) ? 1 : 0);
            g.rows += kHex[nibble];
        }
    return g;
}

// Where a glyph drawn after `byte` lands: the offset of a bar drawn after it.
int drawnAdvance(QtSurfaceFactory& qt, unsigned char byte) {
    const Glyph bar = inkOf(qt, "|", 0);
    const Glyph after = inkOf(qt, std::string(1, static_cast<char>(byte)) + "|", 0);
    return after.left + after.width - (bar.left + bar.width);
}

bool printable(int c) { return (c >= 0x20 && c < 0x7F) || (c >= 0xA0 && c != kSoftHyphenByte); }

}  // namespace

GlyphFont glyphFontOf(QtSurfaceFactory& qt) {
    GlyphFont font;
    auto probe = qt.create();
    font.height = probe->textHeight("0");
    font.tabStop = probe->textWidth("\t");
    for (int c = 0; c < 256; ++c) {
        const std::string one(1, static_cast<char>(c));
        // The separator of length variants measures as nothing; drawn, it advances as its glyph.
        const int advance = c == kVariantEndByte ? drawnAdvance(qt, kVariantEndByte) : probe->textWidth(one);
        font.glyphs[static_cast<std::size_t>(c)] = inkOf(qt, one, advance);
    }
    // A pair the font draws otherwise than its two glyphs side by side.
    GlyphSurfaceFactory composed(font);
    for (int a = 0; a < 256; ++a) {
        if (!printable(a)) continue;
        for (int b = 0; b < 256; ++b) {
            if (!printable(b)) continue;
            const std::string pair{static_cast<char>(a), static_cast<char>(b)};
            const Glyph drawn = inkOf(qt, pair, 0);
            auto mine = composed.create();
            if (mine->textWidth(pair) != probe->textWidth(pair))
                throw std::runtime_error("the width of a pair is not the sum of its advances: " + pair);
            const int height = mine->textHeight(pair);
            mine->setSize(2 * kMargin + kRoom, 2 * kMargin + height);
            mine->drawText(kMargin, kMargin, pair);
            auto theirs = qt.create();
            theirs->setSize(mine->width(), mine->height());
            theirs->drawText(kMargin, kMargin, pair);
            bool same = true;
            for (int y = 0; y < mine->height() && same; ++y)
                for (int x = 0; x < mine->width() && same; ++x) same = mine->isBlack(x, y) == theirs->isBlack(x, y);
            if (!same)
                font.ligatures.push_back(Ligature{static_cast<unsigned char>(a), static_cast<unsigned char>(b), drawn});
        }
    }
    return font;
}

std::string glyphFontSource(const GlyphFont& font) {
    auto glyph = [](const Glyph& g) {
        char head[64];
        std::snprintf(head, sizeof head, "{%d, %d, %d, %d, %d, \"", g.advance, g.left, g.top, g.width, g.height);
        return std::string(head) + g.rows + "\"}";
    };
    std::string out =
        "// DejaVu Sans 8 pt at 96 dpi as the Qt surface draws it (full hinting, no\n"
        "// kerning, no antialiasing), byte by byte as Latin-1, and the pairs it draws\n"
        "// as one glyph. Made by scripts/glyph_font.sh with Qt " QT_VERSION_STR
        " and the font of fonts-dejavu-core;\n"
        "// do not edit. The glyphs are DejaVu's (Bitstream Vera licence, see the package).\n"
        "#include \"output/glyph/glyph_font.h\"\n\nnamespace qv {\n\nconst GlyphFont& dejaVuSans8() {\n"
        "    static const GlyphFont font = [] {\n        GlyphFont f;\n";
    out += "        f.height = " + std::to_string(font.height) + ";\n";
    out += "        f.tabStop = " + std::to_string(font.tabStop) + ";\n        f.glyphs = {{\n";
    for (std::size_t c = 0; c < font.glyphs.size(); ++c) {
        char note[16];
        std::snprintf(note, sizeof note, "  // 0x%02zX", c);
        out += "            " + glyph(font.glyphs[c]) + "," + note + "\n";
    }
    out += "        }};\n        f.ligatures = {\n";
    for (const Ligature& l : font.ligatures)
        out += "            {" + std::to_string(l.first) + ", " + std::to_string(l.second) + ", " + glyph(l.glyph) + "},\n";
    out += "        };\n        return f;\n    }();\n    return font;\n}\n\n}  // namespace qv\n";
    return out;
}

}  // namespace qv
