// The vector picture: its SVG read back element by element and drawn again
// on a fresh fixed-metric surface (each text at its baseline less the ascent,
// each line through its end pixels, each pixel of a path, each under its
// clip rectangle) gives the
// bitmap the picture rules draw directly, pixel for pixel, so every text and
// line of the SVG sits where the bitmap has it.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "output/kmap_picture.h"
#include "output/picture_fixtures.h"
#include "output/svg_surface.h"
#include "support/temp_dir.h"
#include "support/test_surface.h"

namespace qv {
namespace {

using testing::alphabetOf;
using testing::formula;

// Tests a vector picture by turning its SVG back into pixels. A picture is drawn once through a
// raster factory and once through an SVG factory that wraps it; replay then walks the SVG's tags
// in document order and repeats each element on a new TestSurface, whose art must equal the raster
// picture's. The small helpers before replay take tags, colours and escaped text apart. The ascent
// here is handed to the SVG factory and subtracted again in replay, so both must use the same
// value.
constexpr int kAscent = 6;

// The ampersand entity comes last, so "&amp;lt;" gives the text "&lt;" and not "<". Each search
// resumes one past the character just put in, so a new "&" is not read again as the start of
// another entity.
std::string unescape(std::string s) {
    const std::pair<const char*, const char*> entities[] = {{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&amp;", "&"}};
    for (const auto& [from, to] : entities)
        for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + 1)) s.replace(at, std::strlen(from), to);
    return s;
}

// The space before the name keeps "width" from matching inside "stroke-width". A missing attribute
// gives an empty string, on which std::stoi throws, so callers that need a number rely on its
// being there. The value comes back still escaped.
std::string attribute(const std::string& tag, const std::string& name) {
    std::smatch m;
    if (!std::regex_search(tag, m, std::regex(" " + name + "=\"([^\"]*)\""))) return {};
    return m[1];
}

// Expects "#rrggbb" and skips the "#": "#0072b2" gives 0, 114, 178.
Rgb rgbOf(const std::string& hex) {
    return {static_cast<std::uint8_t>(std::stoi(hex.substr(1, 2), nullptr, 16)),
            static_cast<std::uint8_t>(std::stoi(hex.substr(3, 2), nullptr, 16)),
            static_cast<std::uint8_t>(std::stoi(hex.substr(5, 2), nullptr, 16))};
}

// Checks that the tags nest (one svg root) and draws the elements again.
TestSurface replay(const std::string& svg, bool colour) {
    TestSurface s;
    if (colour) s.useColour();
    std::map<std::string, std::vector<int>> clips;
    std::vector<std::string> open;
    int roots = 0;
    std::size_t pos = svg.find("<svg");
    EXPECT_NE(pos, std::string::npos);
    // A white cell and the runs of its text are drawn as one text once the
    // cell is complete: its trailing blanks fill it to its width.
    std::string pendingRect, cellText;
    // Each run overwrites this pen, so the whole cell is drawn in the colour of its last run.
    Rgb cellPen;
    std::string cellClip;
    // Does nothing when no cell is waiting, so it can be called before each new element. It sets
    // the clip and pen itself, which is why callers apply their own only after it.
    const auto drawCell = [&] {
        if (pendingRect.empty()) return;
        EXPECT_FALSE(cellText.empty()) << "a white cell without its text: " << pendingRect;
        while (s.textWidth(cellText) < std::stoi(attribute(pendingRect, "width"))) cellText += ' ';
        if (cellClip.empty()) {
            s.clearClip();
        } else {
            // Cuts the id out of "url(#id)": for "url(#c1)", 8 characters long, it takes 2
            // characters from position 5, "c1". The at() throws for an id not yet seen, so a
            // clipPath must stand before its first use.
            const std::vector<int>& r = clips.at(cellClip.substr(5, cellClip.size() - 6));
            s.setClip(r[0], r[1], r[2], r[3]);
        }
        s.setPen(cellPen);
        s.drawText(std::stoi(attribute(pendingRect, "x")), std::stoi(attribute(pendingRect, "y")), cellText);
        pendingRect.clear();
        cellText.clear();
    };
    while (pos != std::string::npos && pos < svg.size()) {
        const std::size_t end = svg.find('>', pos);
        if (end == std::string::npos) {
            ADD_FAILURE() << "unterminated tag";
            break;
        }
        const std::string tag = svg.substr(pos, end - pos + 1);
        const std::string name = tag.substr(1, tag.find_first_of(" />", 1) - 1);
        if (tag[1] == '/') {
            EXPECT_FALSE(open.empty());
            if (open.empty()) break;
            EXPECT_EQ("</" + open.back() + ">", tag);
            open.pop_back();
        } else {
            // A tag met with nothing open is a root; a second one would make the final count fail.
            if (open.empty()) ++roots;
            if (name == "svg") s.setSize(std::stoi(attribute(tag, "width")), std::stoi(attribute(tag, "height")));
            const std::string clip = attribute(tag, "clip-path");
            auto applyClip = [&] {
                if (clip.empty()) return s.clearClip();
                const std::vector<int>& r = clips.at(clip.substr(5, clip.size() - 6));
                s.setClip(r[0], r[1], r[2], r[3]);
            };
            if (name == "clipPath") {
                // Reads the rect inside the clipPath ahead of the walk. The walk meets that rect
                // again, but its parent is then clipPath and not g, so it isn't taken for a cell.
                const std::size_t r = svg.find("<rect", end);
                const std::string rect = svg.substr(r, svg.find('>', r) - r + 1);
                clips[attribute(tag, "id")] = {std::stoi(attribute(rect, "x")), std::stoi(attribute(rect, "y")),
                                               std::stoi(attribute(rect, "width")), std::stoi(attribute(rect, "height"))};
            } else if (name == "text") {
                // A run of the cell's text: blanks before it up to its place.
                EXPECT_FALSE(pendingRect.empty()) << "a text outside a white cell";
                if (pendingRect.empty()) break;
                const std::size_t close = svg.find("</text>", end);
                // Blanks that the SVG leaves out between runs are put back by distance: with the
                // rect at x 10 and the text at x 26, the text so far is filled to a width of 16.
                // The check after the loop fails if the blanks overshoot.
                const int offset = std::stoi(attribute(tag, "x")) - std::stoi(attribute(pendingRect, "x"));
                while (s.textWidth(cellText) < offset) cellText += ' ';
                EXPECT_EQ(s.textWidth(cellText), offset) << cellText;
                // The SVG places text by its baseline, the surface by its top: a cell at y 4 has
                // its text at y 10.
                EXPECT_EQ(std::stoi(attribute(tag, "y")) - kAscent, std::stoi(attribute(pendingRect, "y")));
                cellText += unescape(svg.substr(end + 1, close - end - 1));
                cellPen = rgbOf(attribute(tag, "fill"));
            } else if (name == "line") {
                // The waiting cell must be painted first, or its white ground would later cover
                // this line.
                drawCell();
                applyClip();
                s.setPen(rgbOf(attribute(tag, "stroke")));
                // Line ends lie at pixel centres, so 7.5 becomes pixel 7.
                const auto px = [&](const char* a) { return static_cast<int>(std::stod(attribute(tag, a)) - 0.5); };
                const int x1 = px("x1"), y1 = px("y1"), x2 = px("x2"), y2 = px("y2");
                s.line(x1, y1, x2, y2);
                // The surface's line leaves out its end point, so a one-pixel step adds x2, y2.
                s.line(x2, y2, x2 + 1, y2);
            } else if (name == "path") {
                drawCell();
                applyClip();
                s.setPen(rgbOf(attribute(tag, "fill")));
                const std::string d = attribute(tag, "d");
                const std::regex pixel("M(-?[0-9]+) (-?[0-9]+)h1v1h-1z");
                // The iterator below would silently skip anything that isn't a pixel square, so
                // the whole path is matched first. "M3 4h1v1h-1z" then paints pixel 3, 4.
                EXPECT_TRUE(std::regex_match(d, std::regex("(M-?[0-9]+ -?[0-9]+h1v1h-1z)+"))) << d;
                for (std::sregex_iterator it(d.begin(), d.end(), pixel), stop; it != stop; ++it) {
                    const int x = std::stoi((*it)[1]), y = std::stoi((*it)[2]);
                    s.line(x, y, x + 1, y);
                }
            } else if (name == "rect" && open.back() == "g") {
                drawCell();
                // Only remembered here, because the cell's text runs follow the rect.
                pendingRect = tag;
                cellClip = clip;
            }
            // A self-closing tag ends in "/>" and has no closing tag to pop it.
            if (tag[tag.size() - 2] != '/') open.push_back(name);
        }
        pos = svg.find('<', end);
    }
    // The last cell has no later element to trigger its drawing.
    drawCell();
    EXPECT_TRUE(open.empty());
    EXPECT_EQ(roots, 1);
    return s;
}

TEST(SvgSurface, FormulaTextsAndLinesSitWhereTheBitmapHasThem) {
    TestSurfaceFactory raster;
    SvgSurfaceFactory vector(raster, {"Test", 8, kAscent});
    const char* formulas[] = {"a",         "!a",          "a&b",          "a+b|c",          "(a|b)&!c",
                              "a>b=c",     "!(a=b)>!!c",  "((a+b)|c)&(d>e)", "a|b|c|d|e|f|g"};
    for (const char* text : formulas) {
        const Tfunction f = formula(text);
        // The second labels hold "<", "&" and a quote, so the escaping is tested as well as the
        // places.
        for (const Talphabet& labels : {f.alphabet, alphabetOf({"x<&\"", "y1", "z", "w", "v", "u", "t"})}) {
            if (labels.top() < f.alphabet.top()) continue;
            const auto direct = drawFormula(f, labels, raster);
            const auto drawn = drawFormula(f, labels, vector);
            const auto& svg = static_cast<const SvgSurface&>(*drawn);
            EXPECT_EQ(replay(svg.svg(), false).art(), static_cast<const TestSurface&>(*direct).art()) << text;
            // Also compares the pixels the vector surface itself reports, apart from its SVG.
            EXPECT_EQ(testing::pixelDifferences(*drawn, *direct), "") << text;
        }
    }
}

TEST(SvgSurface, KarnaughCoverKeepsItsColoursAndPlaces) {
    KmapView view;
    view.rows = alphabetOf({"a"});
    view.columns = alphabetOf({"b", "c"});
    // The cells follow from the formula: in row 0 only columns 00 and 10 have c at 0, giving
    // "1001"; in row 1, a&!b adds column 01, giving "1101".
    view.grid = {{"0", "1"}, {"00", "01", "11", "10"}, {"1001", "1101"}};
    // The group of !c wraps around the map's edge, so it comes as two pieces, column 0 and column
    // 3, each with a different flag set.
    view.terms = {{"!c", kKmapPalette[0], 0, {{0, 1, 0, 0, false, false, true, false}, {0, 1, 3, 3, false, false, false, true}}},
                  {"a&!b", kKmapPalette[1], 1, {{1, 1, 0, 1}}}};
    view.formula = "!c|a&!b";
    TestSurfaceFactory raster;
    SvgSurfaceFactory vector(raster, {"Test", 8, kAscent});
    const auto direct = drawKmap(view, raster);
    const auto drawn = drawKmap(view, vector);
    const std::string svg = static_cast<const SvgSurface&>(*drawn).svg();
    EXPECT_NE(svg.find("stroke=\"#0072b2\""), std::string::npos);
    EXPECT_EQ(replay(svg, true).art(), static_cast<const TestSurface&>(*direct).art());
}

TEST(SvgSurface, SavesTheSvgBesideTheBitmapAndRefusesARasterCopy) {
    TestSurfaceFactory raster;
    SvgSurfaceFactory vector(raster, {});
    testing::TempDir dir;
    const auto drawn = drawFormula(formula("a|b"), formula("a|b").alphabet, vector);
    // One save writes two files: the bitmap under the given name and the SVG with its extension
    // changed.
    drawn->save((dir.path() / "pict1.bmp").string());
    EXPECT_EQ(dir.read("pict1.svg"), static_cast<const SvgSurface&>(*drawn).svg());
    const auto direct = drawFormula(formula("a|b"), formula("a|b").alphabet, raster);
    direct->save((dir.path() / "direct.bmp").string());
    EXPECT_EQ(dir.read("pict1.bmp"), dir.read("direct.bmp"));
    // A raster source has no elements: copying it would leave the SVG short.
    auto target = vector.create();
    target->setSize(4, 4);
    EXPECT_THROW(target->copy(*direct, 0, 0), PictureError);
    // An SVG that cannot be written names its file.
    EXPECT_THROW(static_cast<const SvgSurface&>(*drawn).saveSvg((dir.path() / "no" / "such.svg").string()), IoError);
}

}  // namespace
}  // namespace qv
