// A bitmap font for the picture surfaces that have no font machinery of their
// own (the browser's): every byte's advance and black pixels, and the pairs
// the font draws as one glyph, as the Qt surface draws them with DejaVu Sans
// 8 pt at 96 dpi, full hinting, no kerning and no antialiasing. The table in
// dejavu_sans_8.cpp is made from the Qt surface by scripts/glyph_font.sh, and
// the Qt tests check it against the Qt surface, so a picture drawn with it has
// the same pixels as the desktop's.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace qv {

// One glyph: its advance, and its black pixels as a bitmap whose top-left
// corner lies (left, top) from the pen position at the top of the text cell.
// `rows` holds `height` rows of (width + 3) / 4 hexadecimal digits each, the
// leftmost pixel in the highest bit of the first digit.
struct Glyph {
    int advance = 0;
    int left = 0, top = 0, width = 0, height = 0;
    std::string rows;

    bool operator==(const Glyph&) const = default;
    bool black(int x, int y) const {
        const int digits = (width + 3) / 4;
        const char d = rows[static_cast<std::size_t>(y * digits + x / 4)];
        const int nibble = d <= '9' ? d - '0' : d - 'A' + 10;
        return ((nibble >> (3 - x % 4)) & 1) != 0;
    }
};

// Two bytes that the font draws as one glyph (such as "fi"); the pair advances
// by the sum of its bytes' advances.
struct Ligature {
    unsigned char first = 0, second = 0;
    Glyph glyph;
    bool operator==(const Ligature&) const = default;
};

struct GlyphFont {
    int height = 0;   // the text cell's height, whatever the text
    int tabStop = 0;  // a tab advances to the next multiple of this from the text's start
    std::array<Glyph, 256> glyphs{};
    std::vector<Ligature> ligatures;
    bool operator==(const GlyphFont&) const = default;
};

// The font's rules besides the glyphs, which are those of the toolkit the
// table was made with: a tab advances to the next tab stop; the soft hyphen
// (0xAD) between the two bytes of a ligature does not keep them apart; and a
// text is measured only up to its first byte 0x9C (which the toolkit reads as
// the end of a text's first length variant), though all of it is drawn.
inline constexpr unsigned char kTabByte = '\t';
inline constexpr unsigned char kSoftHyphenByte = 0xAD;
inline constexpr unsigned char kVariantEndByte = 0x9C;

// DejaVu Sans 8 pt as the Qt surface draws it (dejavu_sans_8.cpp).
const GlyphFont& dejaVuSans8();

}  // namespace qv
