// The Qt surface's font as the SVG names it: the baseline the SVG puts a
// text on is the row the bitmap's glyphs stand on, and the program writes
// the SVG pictures and the LaTeX document it is asked for.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "output/qt/qt_svg_font.h"
#include "support/files.h"
#include "support/temp_dir.h"

namespace qv {
namespace {

TEST(QtSvgFont, TheBaselineIsWhereTheGlyphsStand) {
    QtSurfaceFactory factory;
    const SvgFont font = svgFontOf(factory);
    EXPECT_EQ(font.family, "DejaVu Sans");
    EXPECT_NEAR(font.pixelSize, 32.0 / 3.0, 1e-9);
    // Letters without descenders end their ink on the row above the baseline.
    const auto surface = factory.create();
    for (const char* text : {"x", "a", "M"}) {
        const auto ink = surface->textInk(text);
        int lowest = -1;
        for (int row = 0; row < static_cast<int>(ink.size()); ++row)
            if (!ink[static_cast<std::size_t>(row)].empty()) lowest = row;
        EXPECT_EQ(lowest + 1, font.ascent) << text;
    }
}

TEST(QtSvgFont, TheProgramWritesSvgPicturesAndTheLatexDocument) {
    testing::TempDir dir;
    const std::string program = (testing::binaryDir() / "quorvel-batch").string();
    const std::string cmd = "printf 'f(a,b):=a|!b;\\n' | '" + program + "' --svg --latex '" + dir.path().string() +
                            "/r.tex' --out '" + dir.path().string() + "/q' > /dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    const std::string svg = dir.read("q/pict1.svg");
    EXPECT_NE(svg.find("font-family=\"DejaVu Sans\""), std::string::npos) << svg;
    EXPECT_NE(svg.find(">a</text>"), std::string::npos) << svg;
    EXPECT_NE(dir.read("r.tex").find("$f(a,b) = a \\lor \\overline{b}$"), std::string::npos);
}

}  // namespace
}  // namespace qv
