// The bitmap-font surface: pixels in plain vectors, text from the glyph table,
// lines by rasterLine, and bitmap files written as the Qt surface writes them.
#include "output/glyph/glyph_surface.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "output/bmp_headers.h"
#include "output/file_io.h"

namespace qv {

// The font is held by reference and must outlive the surface, which starts as an empty
// black-and-white picture.
GlyphSurface::GlyphSurface(const GlyphFont& font, PictureLimits limits) : font_(font), limits_(limits) {}

// Keeps the top-left part that both sizes share and fills the rest with white: going from 3x2 to
// 5x1 keeps three pixels of row 0 and adds two white ones. A refused size or failed allocation
// throws before any member changes.
void GlyphSurface::setSize(int width, int height) {
    // The product is taken in 64 bits, as two int sides could overflow before the comparison.
    if (width < 0 || height < 0 || width > limits_.maxWidth || height > limits_.maxHeight ||
        std::int64_t{width} * height > limits_.maxPixels)
        throw PictureError("picture size out of range");
    if (width == width_ && height == height_) return;
    const int keepW = std::min(width, width_), keepH = std::min(height, height_);
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    try {
        if (colour_) {
            std::vector<Rgb> next(count, kWhite);
            // at() still counts with the old width_ here, while the target is addressed with the
            // new width; width_ and height_ may therefore change only after the copy.
            for (int y = 0; y < keepH; ++y)
                std::copy_n(rgb_.begin() + static_cast<std::ptrdiff_t>(at(0, y)), keepW,
                            next.begin() + static_cast<std::ptrdiff_t>(y) * width);
            rgb_ = std::move(next);
        } else {
            std::vector<std::uint8_t> next(count, 0);
            for (int y = 0; y < keepH; ++y)
                std::copy_n(mono_.begin() + static_cast<std::ptrdiff_t>(at(0, y)), keepW,
                            next.begin() + static_cast<std::ptrdiff_t>(y) * width);
            mono_ = std::move(next);
        }
    } catch (const std::bad_alloc&) {
        throw PictureError("no memory for the picture");
    }
    width_ = width;
    height_ = height;
}

int GlyphSurface::textWidth(const std::string& text) const {
    // Runs the same layout as drawing with a callback that places nothing, so measured and drawn
    // text cannot disagree.
    return layOutText(font_, text, [](const Glyph&, int) {});
}

int GlyphSurface::textHeight(const std::string&) const { return font_.height; }

// A negative size becomes 0, which lets nothing be drawn. The rectangle may reach outside the
// picture, because inClip tests both.
void GlyphSurface::setClip(int x, int y, int width, int height) {
    clipX_ = x;
    clipY_ = y;
    clipW_ = std::max(width, 0);
    clipH_ = std::max(height, 0);
    clipped_ = true;
}

void GlyphSurface::clearClip() { clipped_ = false; }

bool GlyphSurface::inClip(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return false;
    // Compares the distance from the clip's corner, since clipX_ + clipW_ could overflow for a
    // clip far to the right.
    return !clipped_ || (x >= clipX_ && y >= clipY_ && x - clipX_ < clipW_ && y - clipY_ < clipH_);
}

// Does no bounds check: callers must have passed (x, y) through inClip first.
void GlyphSurface::ink(int x, int y) {
    if (colour_) rgb_[at(x, y)] = pen_;
    else mono_[at(x, y)] = 1;
}

// One way only, and a second call does nothing. The colour buffer is allocated before the switch,
// so on failure the picture is still a valid black-and-white one.
void GlyphSurface::useColour() {
    if (colour_) return;
    try {
        rgb_.resize(mono_.size());
    } catch (const std::bad_alloc&) {
        throw PictureError("no memory for the picture");
    }
    for (std::size_t i = 0; i < mono_.size(); ++i) rgb_[i] = mono_[i] ? kBlack : kWhite;
    mono_ = {};
    colour_ = true;
}

// Gives, for each row of the text cell, the sorted columns that the glyphs blacken, counted from
// the text's start. Columns may be negative or beyond textWidth where a glyph overhangs; rows
// outside the cell are dropped. Clip and picture size play no part.
std::vector<std::vector<int>> GlyphSurface::textInk(const std::string& text) const {
    std::vector<std::vector<int>> rows(static_cast<std::size_t>(std::max(textHeight(text), 0)));
    layOutText(font_, text, [&](const Glyph& g, int pen) {
        for (int gy = 0; gy < g.height; ++gy)
            for (int gx = 0; gx < g.width; ++gx) {
                const int y = g.top + gy;
                if (g.black(gx, gy) && y >= 0 && y < static_cast<int>(rows.size()))
                    rows[static_cast<std::size_t>(y)].push_back(pen + g.left + gx);
            }
    });
    for (std::vector<int>& row : rows) {  // glyphs that overlap ink a pixel once
        std::sort(row.begin(), row.end());
        row.erase(std::unique(row.begin(), row.end()), row.end());
    }
    return rows;
}

void GlyphSurface::drawText(int x, int y, const std::string& text) {
    // The opaque white cell first, then the glyphs in the pen's colour (a
    // black-and-white picture draws every pen black), which may reach past it.
    const int cellWidth = textWidth(text);
    // The whole cell is cleared before any glyph is drawn, as clearing glyph by glyph would erase
    // overhanging ink. Glyphs past the measured width keep the old background behind them.
    for (int yy = y; yy < y + font_.height; ++yy)
        for (int xx = x; xx < x + cellWidth; ++xx) {
            if (!inClip(xx, yy)) continue;
            if (colour_) rgb_[at(xx, yy)] = kWhite;
            else mono_[at(xx, yy)] = 0;
        }
    layOutText(font_, text, [&](const Glyph& g, int pen) {
        for (int gy = 0; gy < g.height; ++gy)
            for (int gx = 0; gx < g.width; ++gx) {
                const int px = x + pen + g.left + gx, py = y + g.top + gy;
                if (g.black(gx, gy) && inClip(px, py)) ink(px, py);
            }
    });
}

void GlyphSurface::copy(const Surface& from, int x, int y) {
    // Null for another kind of surface, which is then read through the virtual calls; a
    // black-and-white GlyphSurface has its bytes read directly.
    const auto* same = dynamic_cast<const GlyphSurface*>(&from);
    for (int fy = 0; fy < from.height(); ++fy)
        for (int fx = 0; fx < from.width(); ++fx) {
            const int tx = x + fx, ty = y + fy;
            if (!inClip(tx, ty)) continue;
            // The target's mode decides the format: a colour source copied into a black-and-white
            // picture keeps only its exactly black pixels, and every other colour turns white.
            if (!colour_) {
                mono_[at(tx, ty)] = same && !same->colour_ ? same->mono_[same->at(fx, fy)] : from.isBlack(fx, fy);
            } else if (from.inColour()) {
                rgb_[at(tx, ty)] = from.pixel(fx, fy);
            } else {
                rgb_[at(tx, ty)] = from.isBlack(fx, fy) ? kBlack : kWhite;
            }
        }
}

void GlyphSurface::line(int x0, int y0, int x1, int y1) {
    // The full line is rasterised and each pixel tested, so clipping cuts a slanted line without
    // shifting the rest.
    rasterLine(x0, y0, x1, y1, [&](int x, int y) {
        if (inClip(x, y)) ink(x, y);
    });
}

// Reading ignores the clip. Outside the picture nothing is black, in line with pixel(), which
// gives white there.
bool GlyphSurface::isBlack(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return false;
    return colour_ ? rgb_[at(x, y)] == kBlack : mono_[at(x, y)] != 0;
}

Rgb GlyphSurface::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return kWhite;
    if (colour_) return rgb_[at(x, y)];
    return mono_[at(x, y)] ? kBlack : kWhite;
}

std::string GlyphSurface::bitmapFile() const {
    const auto w = static_cast<std::uint32_t>(width_), h = static_cast<std::uint32_t>(height_);
    std::string out;
    if (colour_) {
        // Rows are padded to a multiple of 4 bytes: 5 pixels take 15 bytes, stored as 16.
        const std::uint32_t rowBytes = (w * 3 + 3) / 4 * 4;
        out.reserve(54 + std::size_t{rowBytes} * h);
        bitmapHeaders(out, w, h, 24, 0, rowBytes * h);
        // Reused for each row without clearing: all the pixel bytes are overwritten and the
        // padding stays zero.
        std::string row(rowBytes, '\0');
        for (int y = height_; y-- > 0;) {
            for (int x = 0; x < width_; ++x) {
                const Rgb& p = rgb_[at(x, y)];
                const auto i = static_cast<std::size_t>(x) * 3;
                row[i] = static_cast<char>(p.blue);
                row[i + 1] = static_cast<char>(p.green);
                row[i + 2] = static_cast<char>(p.red);
            }
            out += row;
        }
        return out;
    }
    // One bit per pixel, rounded up to whole 32-bit words: 33 pixels take 8 bytes. The 62 below is
    // 54 bytes of headers plus two palette entries of 4.
    const std::uint32_t rowBytes = (w + 31) / 32 * 4;
    out.reserve(62 + std::size_t{rowBytes} * h);
    bitmapHeaders(out, w, h, 1, 2, rowBytes * h);
    putLittle32(out, 0x00FFFFFF);  // index 0 white (blue, green, red, reserved)
    putLittle32(out, 0x00000000);  // index 1 black
    std::string row(rowBytes, '\0');
    for (int y = height_; y-- > 0;) {
        // Needed because the bits are ORed in, so black pixels of the row before would remain.
        std::fill(row.begin(), row.end(), '\0');
        // The leftmost pixel is the highest bit: x = 10 sets 0x20 in byte 1.
        for (int x = 0; x < width_; ++x)
            if (mono_[at(x, y)]) row[static_cast<std::size_t>(x / 8)] |= static_cast<char>(0x80 >> (x % 8));
        out += row;
    }
    return out;
}

void GlyphSurface::save(const std::string& path) const {
    // Tested before the file is opened, so an existing file at this path is not emptied for a
    // picture without pixels.
    if (width_ == 0 || height_ == 0) throw IoError(path, "cannot write picture");
    writeNewFile(path, bitmapFile());
}

}  // namespace qv
