// A drawing surface without any toolkit: fixed text metrics and block glyphs.
// Tests use it for exact pixels, and the runner's tests and the fuzz target
// draw every picture with it, so it saves real Windows bitmap files (1 bit per
// pixel, or 24 bits for a colour picture).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "output/picture.h"

namespace qv {

// Text metrics of TestSurface. A text cell is as wide as the sum of its
// characters' `widths` and as high as the tallest of them (`heights`, where 0
// stands for `height`; an empty text is `height` high). A glyph is its
// character's column of the cell with the left column and the top and bottom
// rows white and everything else black; a blank has no glyph. So "ab" at
// (0, 0) in the default metrics is black at x 1..4 and 6..9, y 1..6.
struct TestMetrics {
    int height = 8;
    std::array<std::uint8_t, 256> widths = defaultWidths();
    std::array<std::uint8_t, 256> heights{};

    static std::array<std::uint8_t, 256> defaultWidths();
};

class TestSurface final : public Surface {
public:
    explicit TestSurface(TestMetrics metrics = {}, PictureLimits limits = {});

    int width() const override { return width_; }
    int height() const override { return height_; }
    void setSize(int width, int height) override;

    int textWidth(const std::string& text) const override;
    int textHeight(const std::string& text) const override;
    std::vector<std::vector<int>> textInk(const std::string& text) const override;

    void setClip(int x, int y, int width, int height) override;
    void clearClip() override;

    void drawText(int x, int y, const std::string& text) override;
    void copy(const Surface& from, int x, int y) override;
    void line(int x0, int y0, int x1, int y1) override;

    void useColour() override { colour_ = true; }
    bool inColour() const override { return colour_; }
    void setPen(Rgb colour) override;

    bool isBlack(int x, int y) const override;
    Rgb pixel(int x, int y) const override;
    void save(const std::string& path) const override;

    // The picture as rows of '#' (black), '.' (white) and '+' (any other
    // colour), each row ending in '\n'.
    std::string art() const;

private:
    struct Box {
        int x0, y0, x1, y1;  // [x0, x1) x [y0, y1)
    };
    // The clip rectangle within the picture.
    Box clipBox() const;
    void fill(int x, int y, int width, int height, std::uint8_t ink, const Box& clip);
    // The ink code of a colour, added to inks_ when new (PictureError past 254 colours).
    std::uint8_t inkOf(Rgb colour);
    std::uint8_t& at(int x, int y) {
        return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)];
    }

    TestMetrics metrics_;
    PictureLimits limits_;
    int width_ = 0;
    int height_ = 0;
    // Ink codes of the pixels, row by row: 0 white, 1 black, k >= 2 the colour
    // inks_[k - 2]. A black-and-white picture holds only 0 and 1.
    std::vector<std::uint8_t> pixels_;
    std::vector<Rgb> inks_;
    std::uint8_t pen_ = 1;
    bool colour_ = false;
    Box clip_{0, 0, 0, 0};
    bool clipped_ = false;
};

class TestSurfaceFactory final : public SurfaceFactory {
public:
    explicit TestSurfaceFactory(TestMetrics metrics = {}, PictureLimits limits = {})
        : metrics_(metrics), limits_(limits) {}

    std::unique_ptr<Surface> create() override { return std::make_unique<TestSurface>(metrics_, limits_); }
    PictureLimits limits() const override { return limits_; }

private:
    TestMetrics metrics_;
    PictureLimits limits_;
};

// The bytes of a 1-bit Windows bitmap file (BITMAPINFOHEADER, palette black
// then white, rows bottom-up) of a picture given by its pixels row by row,
// non-zero for black.
std::string monochromeBmp(int width, int height, const std::vector<std::uint8_t>& black);

// The bytes of a 24-bit Windows bitmap file (BITMAPINFOHEADER, rows bottom-up,
// each padded to four bytes) of a picture given by its pixels row by row.
std::string colourBmp(int width, int height, const std::vector<Rgb>& pixels);

}  // namespace qv
