/*
 * Draws text, lines and copied pictures into a buffer of one byte per pixel and turns that buffer
 * into bitmap files or text art. The drawing methods first take the current clip box, already cut
 * to the picture, and write through unchecked pixel access, so that box is what keeps them inside
 * the buffer. Colours pass through a table private to each surface, which is why copying and
 * saving go by colour and not by stored byte. A surface starts at 0 by 0, so it needs a size
 * before drawing leaves a mark.
 */
#include "support/test_surface.h"

#include <algorithm>
#include <new>

#include "output/bmp_headers.h"
#include "output/file_io.h"

namespace qv {

// Covers all 256 byte values, so a lookup by unsigned char stays in range. With these widths
// "<wi>" measures 7 + 7 + 3 + 7 = 24.
std::array<std::uint8_t, 256> TestMetrics::defaultWidths() {
    std::array<std::uint8_t, 256> w{};
    w.fill(5);
    w[static_cast<unsigned char>(' ')] = 3;
    w[static_cast<unsigned char>('<')] = 7;
    w[static_cast<unsigned char>('>')] = 7;
    w[static_cast<unsigned char>('i')] = 3;
    w[static_cast<unsigned char>('m')] = 7;
    w[static_cast<unsigned char>('w')] = 7;
    return w;
}

TestSurface::TestSurface(TestMetrics metrics, PictureLimits limits) : metrics_(metrics), limits_(limits) {}

// Keeps the top left part that fits both sizes and leaves new area white. The limits are tested on
// a 64-bit product, so a large width times height cannot overflow before the comparison. The new
// buffer is complete before any member changes, so a PictureError leaves the old picture intact.
void TestSurface::setSize(int width, int height) {
    if (width < 0 || height < 0 || width > limits_.maxWidth || height > limits_.maxHeight ||
        std::int64_t{width} * height > limits_.maxPixels)
        throw PictureError("picture size out of range");
    if (width == width_ && height == height_) return;
    std::vector<std::uint8_t> next;
    try {
        next.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    } catch (const std::bad_alloc&) {
        throw PictureError("no memory for the picture");
    }
    // Growing 4 by 4 to 6 by 3 keeps 4 columns of 3 rows. Source rows are found with the old
    // width_ and target rows with the new one, so width_ may change only after this loop.
    const int keepW = std::min(width, width_), keepH = std::min(height, height_);
    for (int y = 0; y < keepH; ++y)
        std::copy_n(pixels_.begin() + static_cast<std::ptrdiff_t>(y) * width_, keepW,
                    next.begin() + static_cast<std::ptrdiff_t>(y) * width);
    pixels_.swap(next);
    width_ = width;
    height_ = height;
}

// The loop variable is unsigned because a plain char may be negative for bytes from 0x80 up and
// would index before the table.
int TestSurface::textWidth(const std::string& text) const {
    int w = 0;
    for (unsigned char c : text) w += metrics_.widths[c];
    return w;
}

int TestSurface::textHeight(const std::string& text) const {
    if (text.empty()) return metrics_.height;
    int h = 0;
    for (unsigned char c : text) h = std::max(h, metrics_.heights[c] ? int{metrics_.heights[c]} : metrics_.height);
    return h;
}

// Row y of the result lists, in rising order, the x of its black pixels. The text is drawn on a
// scratch surface with the same metrics but default limits and a black pen, so the result does not
// depend on this surface's pen, clip or size. For "a" in the default metrics, rows 1 to 6 hold 1,
// 2, 3, 4 and rows 0 and 7 are empty.
std::vector<std::vector<int>> TestSurface::textInk(const std::string& text) const {
    TestSurface scratch(metrics_);
    scratch.setSize(textWidth(text), textHeight(text));
    scratch.drawText(0, 0, text);
    std::vector<std::vector<int>> ink(static_cast<std::size_t>(scratch.height()));
    for (int y = 0; y < scratch.height(); ++y)
        for (int x = 0; x < scratch.width(); ++x)
            if (scratch.isBlack(x, y)) ink[static_cast<std::size_t>(y)].push_back(x);
    return ink;
}

void TestSurface::setClip(int x, int y, int width, int height) {
    // Kept in 64 bits until clamped, so a far-off rectangle cannot wrap around.
    auto clamp = [](std::int64_t v) { return static_cast<int>(std::clamp<std::int64_t>(v, -1, INT32_MAX)); };
    // A negative size counts as zero. For x = -10 and width = 15 the stored edges are -1 and 5,
    // since the right edge is summed before clamping; clipBox later raises the left one to 0.
    clip_ = {clamp(x), clamp(y), clamp(std::int64_t{x} + std::max(width, 0)),
             clamp(std::int64_t{y} + std::max(height, 0))};
    clipped_ = true;
}

void TestSurface::clearClip() { clipped_ = false; }

// The cut to the picture happens at each use, so a clip set before setSize still fits afterwards.
// A clip wholly outside gives a start at or past its end, which the drawing loops take as nothing
// to draw.
TestSurface::Box TestSurface::clipBox() const {
    if (!clipped_) return {0, 0, width_, height_};
    return {std::max(clip_.x0, 0), std::max(clip_.y0, 0), std::min(clip_.x1, width_), std::min(clip_.y1, height_)};
}

std::uint8_t TestSurface::inkOf(Rgb colour) {
    if (colour == kWhite) return 0;
    if (colour == kBlack) return 1;
    for (std::size_t k = 0; k < inks_.size(); ++k)
        if (inks_[k] == colour) return static_cast<std::uint8_t>(k + 2);
    // Codes 0 and 1 are taken, so 254 entries use up codes 2 to 255 of a byte. Entries are not
    // removed or reordered, because stored pixels refer to them by position.
    if (inks_.size() >= 254) throw PictureError("too many colours");
    inks_.push_back(colour);
    // The size already counts the new entry: the first colour makes it 1 and gets code 2.
    return static_cast<std::uint8_t>(inks_.size() + 1);
}

// Until useColour is called, each colour, even white, gives a black pen. Switching to colour does
// not revisit the pen, so setPen has to come after it.
void TestSurface::setPen(Rgb colour) { pen_ = colour_ ? inkOf(colour) : std::uint8_t{1}; }

// The right and bottom edges are summed in 64 bits and then cut to the clip, so a position near
// the int limit does not wrap. A zero or negative size draws nothing. The clip must lie within the
// picture, as at() checks no bounds.
void TestSurface::fill(int x, int y, int width, int height, std::uint8_t ink, const Box& clip) {
    const int x0 = std::max(x, clip.x0);
    const int y0 = std::max(y, clip.y0);
    const int x1 = static_cast<int>(std::min<std::int64_t>(std::int64_t{x} + width, clip.x1));
    const int y1 = static_cast<int>(std::min<std::int64_t>(std::int64_t{y} + height, clip.y1));
    for (int yy = y0; yy < y1; ++yy)
        for (int xx = x0; xx < x1; ++xx) at(xx, yy) = ink;
}

void TestSurface::drawText(int x, int y, const std::string& text) {
    const Box clip = clipBox();
    const int h = textHeight(text);
    // The whole cell is whitened first, which erases what was under it, blanks included. Glyph
    // blocks then share the height of the tallest character: "a b" at 0 is black at x 1..4 and
    // 9..12.
    fill(x, y, textWidth(text), h, 0, clip);
    int cx = x;
    for (unsigned char c : text) {
        const int w = metrics_.widths[c];
        if (c != ' ') fill(cx + 1, y + 1, w - 1, h - 2, pen_, clip);
        cx += w;
    }
}

void TestSurface::copy(const Surface& from, int x, int y) {
    const Box clip = clipBox();
    const int x0 = std::max(x, clip.x0), y0 = std::max(y, clip.y0);
    const int x1 = static_cast<int>(std::min<std::int64_t>(std::int64_t{x} + from.width(), clip.x1));
    const int y1 = static_cast<int>(std::min<std::int64_t>(std::int64_t{y} + from.height(), clip.y1));
    // Ink codes of another surface mean nothing here, so pixels are translated through their
    // colour. Unless both surfaces are in colour, only black survives and other colours turn
    // white.
    const bool colours = colour_ && from.inColour();
    for (int yy = y0; yy < y1; ++yy)
        for (int xx = x0; xx < x1; ++xx)
            at(xx, yy) = colours ? inkOf(from.pixel(xx - x, yy - y)) : from.isBlack(xx - x, yy - y) ? 1 : 0;
}

void TestSurface::line(int x0, int y0, int x1, int y1) {
    const Box clip = clipBox();
    // Points are tested one by one against the clip, so a line may start or end outside the
    // picture.
    rasterLine(x0, y0, x1, y1, [&](int x, int y) {
        if (x >= clip.x0 && x < clip.x1 && y >= clip.y0 && y < clip.y1) at(x, y) = pen_;
    });
}

bool TestSurface::isBlack(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return false;
    return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)] == 1;
}

Rgb TestSurface::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return kWhite;
    const std::uint8_t ink =
        pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)];
    return ink == 0 ? kWhite : ink == 1 ? kBlack : inks_[ink - 2u];
}

void TestSurface::save(const std::string& path) const {
    // Without colour the buffer holds only 0 and 1, which is the non-zero-for-black form that
    // monochromeBmp takes, so it is passed on unconverted.
    if (!colour_) {
        writeNewFile(path, monochromeBmp(width_, height_, pixels_));
        return;
    }
    std::vector<Rgb> colours;
    colours.reserve(pixels_.size());
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) colours.push_back(pixel(x, y));
    writeNewFile(path, colourBmp(width_, height_, colours));
}

std::string TestSurface::art() const {
    std::string out;
    out.reserve(static_cast<std::size_t>(width_ + 1) * static_cast<std::size_t>(height_));
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            const Rgb p = pixel(x, y);
            out += p == kBlack ? '#' : p == kWhite ? '.' : '+';
        }
        out += '\n';
    }
    return out;
}

std::string colourBmp(int width, int height, const std::vector<Rgb>& pixels) {
    const auto w = static_cast<std::uint32_t>(std::max(width, 0));
    const auto h = static_cast<std::uint32_t>(std::max(height, 0));
    // Rounds three bytes per pixel up to a multiple of four: width 5 needs 15 bytes and gets 16.
    // The pixel loop never writes the padding, so it stays zero in the reused row.
    const std::uint32_t rowBytes = (w * 3 + 3) / 4 * 4;
    std::string out;
    out.reserve(54 + rowBytes * h);
    bitmapHeaders(out, w, h, 24, 0, rowBytes * h);
    // Rows bottom-up, each pixel blue, green, red.
    std::string row(rowBytes, '\0');
    // Testing before the decrement lets an unsigned y reach row 0 and stop, and skips the loop for
    // height 0.
    for (std::uint32_t y = h; y-- > 0;) {
        for (std::uint32_t x = 0; x < w; ++x) {
            const Rgb& p = pixels[static_cast<std::size_t>(y) * w + x];
            row[3 * x] = static_cast<char>(p.blue);
            row[3 * x + 1] = static_cast<char>(p.green);
            row[3 * x + 2] = static_cast<char>(p.red);
        }
        out += row;
    }
    return out;
}

std::string monochromeBmp(int width, int height, const std::vector<std::uint8_t>& black) {
    const auto w = static_cast<std::uint32_t>(std::max(width, 0));
    const auto h = static_cast<std::uint32_t>(std::max(height, 0));
    // One bit per pixel, rounded up to whole 32-bit groups: width 32 takes 4 bytes, width 33 takes
    // 8.
    const std::uint32_t rowBytes = (w + 31) / 32 * 4;
    const std::uint32_t dataOffset = 14 + 40 + 8;
    const std::uint32_t imageBytes = rowBytes * h;
    std::string out;
    out.reserve(dataOffset + imageBytes);
    bitmapHeaders(out, w, h, 1, 2, imageBytes);
    // Palette: index 0 black, index 1 white (blue, green, red, reserved).
    putLittle32(out, 0x00000000);
    putLittle32(out, 0x00FFFFFF);
    // Rows bottom-up; the leftmost pixel is the high bit of the first byte.
    std::string row(rowBytes, '\0');
    for (std::uint32_t y = h; y-- > 0;) {
        // Bits are only ever switched on below, so the row must be cleared or white pixels of the
        // row before would remain. A set bit picks palette entry 1, white, hence the negated test:
        // a white pixel at x = 9 sets 0x40 in byte 1.
        std::fill(row.begin(), row.end(), '\0');
        for (std::uint32_t x = 0; x < w; ++x)
            if (!black[static_cast<std::size_t>(y) * w + x]) row[x / 8] = static_cast<char>(row[x / 8] | (0x80 >> (x % 8)));
        out += row;
    }
    return out;
}

}  // namespace qv
