// The Qt surface's picture font as an SVG picture names it.
#pragma once

#include "output/qt/qt_surface.h"
#include "output/svg_surface.h"

namespace qv {

// The family, the size in pixels at 96 dpi and the ascent (the baseline's
// distance from the top of a text cell) of the font `factory` draws with.
SvgFont svgFontOf(const QtSurfaceFactory& factory);

}  // namespace qv
