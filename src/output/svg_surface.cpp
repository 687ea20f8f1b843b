// The SVG of a picture: a white ground, then every text cell (an opaque white
// rectangle and the text's runs of non-blank characters on its baseline) and every line in drawing order,
// each clipped to the rectangle that was in force when it was drawn. A
// straight line runs from the centre of its first pixel to the centre of its
// last one with square caps, so it covers exactly the bitmap's pixels; a
// slanted one (a few pixels, such as the strokes of the disjunction's V) is
// its pixels themselves, one unit square each, as the bitmap has them.
#include "output/svg_surface.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <tuple>

#include "output/encoding.h"
#include "output/file_io.h"

namespace qv {

SvgSurface::SvgSurface(std::unique_ptr<Surface> raster, SvgFont font, bool svgBesideBitmap)
    : raster_(std::move(raster)), font_(std::move(font)), svgBesideBitmap_(svgBesideBitmap) {}

void SvgSurface::setClip(int x, int y, int width, int height) {
    raster_->setClip(x, y, width, height);
    clip_ = {x, y, width, height, true};
}

void SvgSurface::clearClip() {
    raster_->clearClip();
    clip_ = {};
}

void SvgSurface::setPen(Rgb colour) {
    raster_->setPen(colour);
    pen_ = colour;
}

void SvgSurface::drawText(int x, int y, const std::string& text) {
    raster_->drawText(x, y, text);
    Element e;
    e.text = true;
    e.x0 = x;
    e.y0 = y;
    e.x1 = x + raster_->textWidth(text);
    e.y1 = y + raster_->textHeight(text);
    e.content = text;
    e.pen = pen_;
    e.clip = clip_;
    elements_.push_back(std::move(e));
}

void SvgSurface::copy(const Surface& from, int x, int y) {
    const auto* vector = dynamic_cast<const SvgSurface*>(&from);
    if (!vector) throw PictureError("a raster picture has no vector elements to copy");
    raster_->copy(*vector->raster_, x, y);
    // The copy is opaque: its white ground covers what lay beneath.
    Element ground;
    ground.text = true;
    ground.x0 = x;
    ground.y0 = y;
    ground.x1 = x + from.width();
    ground.y1 = y + from.height();
    ground.clip = clip_;
    elements_.push_back(ground);
    for (Element e : vector->elements_) {
        e.x0 += x;
        e.x1 += x;
        e.y0 += y;
        e.y1 += y;
        // Inside its own picture, then inside this one's clip.
        Clip inner = e.clip.on ? Clip{e.clip.x + x, e.clip.y + y, e.clip.width, e.clip.height, true}
                               : Clip{x, y, from.width(), from.height(), true};
        if (clip_.on) {
            const int left = std::max(inner.x, clip_.x), top = std::max(inner.y, clip_.y);
            const int right = std::min(inner.x + inner.width, clip_.x + clip_.width);
            const int bottom = std::min(inner.y + inner.height, clip_.y + clip_.height);
            inner = {left, top, std::max(0, right - left), std::max(0, bottom - top), true};
        }
        e.clip = inner;
        elements_.push_back(std::move(e));
    }
}

void SvgSurface::line(int x0, int y0, int x1, int y1) {
    raster_->line(x0, y0, x1, y1);
    Element e;
    int lastX = x0, lastY = y0;
    bool any = false;
    rasterLine(x0, y0, x1, y1, [&](int x, int y) {
        lastX = x;
        lastY = y;
        any = true;
        if (x0 != x1 && y0 != y1)
            e.content += "M" + std::to_string(x) + " " + std::to_string(y) + "h1v1h-1z";
    });
    if (!any) return;
    e.x0 = x0;
    e.y0 = y0;
    e.x1 = lastX;
    e.y1 = lastY;
    e.pen = pen_;
    e.clip = clip_;
    elements_.push_back(std::move(e));
}

namespace {

std::string xmlText(const std::string& cp1251) {
    const std::string utf8 = cp1251ToUtf8(cp1251);
    std::string out;
    for (char c : utf8) {
        switch (c) {
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '&': out += "&amp;"; break;
            case '"': out += "&quot;"; break;
            default:
                // XML 1.0 allows no control characters but tab, LF and CR.
                out += (static_cast<unsigned char>(c) < 0x20 && c != '\t') ? ' ' : c;
        }
    }
    return out;
}

std::string colour(Rgb c) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x", c.red, c.green, c.blue);
    return buffer;
}

std::string number(double v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.3f", v);
    std::string s = buffer;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s;
}

}  // namespace

std::string SvgSurface::svg() const {
    const std::string w = std::to_string(width()), h = std::to_string(height());
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" + w + "\" height=\"" + h +
                      "\" viewBox=\"0 0 " + w + " " + h + "\">\n";
    // One clip path per distinct rectangle, numbered in order of first use.
    std::map<std::tuple<int, int, int, int>, int> clips;
    std::string defs;
    auto clipAttribute = [&](const Clip& c) -> std::string {
        if (!c.on) return {};
        auto [it, added] = clips.try_emplace({c.x, c.y, c.width, c.height}, static_cast<int>(clips.size()));
        const std::string id = "c" + std::to_string(it->second);
        if (added)
            defs += "<clipPath id=\"" + id + "\"><rect x=\"" + std::to_string(c.x) + "\" y=\"" + std::to_string(c.y) +
                    "\" width=\"" + std::to_string(c.width) + "\" height=\"" + std::to_string(c.height) +
                    "\"/></clipPath>\n";
        return " clip-path=\"url(#" + id + ")\"";
    };
    const bool black = !inColour();
    std::string body;
    for (const Element& e : elements_) {
        const std::string clip = clipAttribute(e.clip);
        const std::string pen = colour(black ? kBlack : e.pen);
        if (e.text) {
            body += "<rect x=\"" + std::to_string(e.x0) + "\" y=\"" + std::to_string(e.y0) + "\" width=\"" +
                    std::to_string(e.x1 - e.x0) + "\" height=\"" + std::to_string(e.y1 - e.y0) +
                    "\" fill=\"#ffffff\"" + clip + "/>\n";
            // Each run of non-blank characters stands where the raster font's
            // advance puts it, so a viewer's font of other blank widths
            // cannot shift an arrow head off its shaft.
            const std::string& t = e.content;
            for (std::size_t start = t.find_first_not_of(' '); start != std::string::npos;) {
                const std::size_t end = std::min(t.find(' ', start), t.size());
                const int x = e.x0 + (start == 0 ? 0 : raster_->textWidth(t.substr(0, start)));
                body += "<text x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(e.y0 + font_.ascent) +
                        "\" fill=\"" + pen + "\"" + clip + ">" + xmlText(t.substr(start, end - start)) + "</text>\n";
                start = t.find_first_not_of(' ', end);
            }
        } else if (!e.content.empty()) {
            body += "<path d=\"" + e.content + "\" fill=\"" + pen + "\"" + clip + "/>\n";
        } else {
            body += "<line x1=\"" + number(e.x0 + 0.5) + "\" y1=\"" + number(e.y0 + 0.5) + "\" x2=\"" +
                    number(e.x1 + 0.5) + "\" y2=\"" + number(e.y1 + 0.5) + "\" stroke=\"" + pen + "\"" + clip +
                    "/>\n";
        }
    }
    if (!defs.empty()) out += "<defs>\n" + defs + "</defs>\n";
    out += "<rect width=\"" + w + "\" height=\"" + h + "\" fill=\"#ffffff\"/>\n";
    out += "<g font-family=\"" + xmlText(font_.family) + "\" font-size=\"" + number(font_.pixelSize) +
           "px\" stroke-width=\"1\" stroke-linecap=\"square\" shape-rendering=\"crispEdges\">\n";
    return out + body + "</g>\n</svg>\n";
}

void SvgSurface::saveSvg(const std::string& path) const { writeNewFile(path, svg()); }

void SvgSurface::save(const std::string& path) const {
    raster_->save(path);
    if (!svgBesideBitmap_) return;
    const bool bmp = path.size() >= 4 && path.compare(path.size() - 4, 4, ".bmp") == 0;
    saveSvg((bmp ? path.substr(0, path.size() - 4) : path) + ".svg");
}

std::unique_ptr<Surface> SvgSurfaceFactory::create() {
    return std::make_unique<SvgSurface>(raster_.create(), font_, true);
}

}  // namespace qv
