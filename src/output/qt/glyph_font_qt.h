// The Qt surface's picture font read back as a glyph table (output/glyph/):
// each byte drawn alone on a Qt surface, and every pair of printable bytes
// that the font draws otherwise than glyph beside glyph kept as a ligature.
// scripts/glyph_font.sh writes the table as dejavu_sans_8.cpp; the Qt tests
// compare that file with what Qt draws now.
#pragma once

#include <string>

#include "output/glyph/glyph_font.h"

namespace qv {

class QtSurfaceFactory;

// Throws std::runtime_error when the font breaks the table's rules (a pair
// whose width is not the sum of its bytes' advances).
GlyphFont glyphFontOf(QtSurfaceFactory& qt);

// The C++ source of dejaVuSans8() returning `font`.
std::string glyphFontSource(const GlyphFont& font);

}  // namespace qv
