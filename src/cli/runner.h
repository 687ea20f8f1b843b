// The headless runner: runs work files (or standard input) through a fresh
// session and prints the transcript.
#pragma once

#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "output/svg_surface.h"

namespace qv {

// `vectorFont` names, for --svg, the font that `pictures` draws with.
// Exit status: 0 when every line ran, 1 for an input/output failure, 2 for bad usage.
int runBatch(const std::vector<std::string>& args, std::istream& in, bool interactive, std::ostream& out,
             std::ostream& err, SurfaceFactory& pictures, const SvgFont& vectorFont = {});

}  // namespace qv
