// A drawing surface in plain C++ that draws text from a bitmap font (by
// default DejaVu Sans 8 pt as the Qt surface draws it), so that a program
// without a toolkit (the browser's worker) makes the same pictures as the
// desktop: the same text metrics, the same pixels and the same bitmap files,
// byte for byte. Black-and-white pictures hold one byte per pixel (0 white,
// 1 black), colour pictures one Rgb per pixel.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "output/glyph/glyph_font.h"
#include "output/picture.h"

namespace qv {

class GlyphSurface final : public Surface {
public:
    GlyphSurface(const GlyphFont& font, PictureLimits limits);

    int width() const override { return width_; }
    int height() const override { return height_; }
    void setSize(int width, int height) override;

    int textWidth(const std::string& text) const override;
    int textHeight(const std::string& text) const override;
    std::vector<std::vector<int>> textInk(const std::string& text) const override;

    void setClip(int x, int y, int width, int height) override;
    void clearClip() override;

    void useColour() override;
    bool inColour() const override { return colour_; }
    void setPen(Rgb colour) override { pen_ = colour; }

    void drawText(int x, int y, const std::string& text) override;
    void copy(const Surface& from, int x, int y) override;
    void line(int x0, int y0, int x1, int y1) override;

    bool isBlack(int x, int y) const override;
    Rgb pixel(int x, int y) const override;
    // A picture without pixels cannot be written, as with the Qt surface.
    void save(const std::string& path) const override;

    // The bitmap file's bytes: 1 bit per pixel with the palette white, black;
    // or 24 bits per pixel for a colour picture; rows bottom-up, 96 dpi.
    std::string bitmapFile() const;

private:
    bool inClip(int x, int y) const;
    void ink(int x, int y);  // the pen's colour at (x, y), inside the clip
    std::size_t at(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x);
    }

    const GlyphFont& font_;
    PictureLimits limits_;
    int width_ = 0, height_ = 0;
    bool colour_ = false;
    std::vector<std::uint8_t> mono_;  // while !colour_
    std::vector<Rgb> rgb_;            // once colour_
    bool clipped_ = false;
    int clipX_ = 0, clipY_ = 0, clipW_ = 0, clipH_ = 0;
    Rgb pen_ = kBlack;
};

class GlyphSurfaceFactory final : public SurfaceFactory {
public:
    explicit GlyphSurfaceFactory(const GlyphFont& font = dejaVuSans8(), PictureLimits limits = {})
        : font_(font), limits_(limits) {}
    std::unique_ptr<Surface> create() override { return std::make_unique<GlyphSurface>(font_, limits_); }
    PictureLimits limits() const override { return limits_; }

private:
    const GlyphFont& font_;
    PictureLimits limits_;
};

// Lays out `text` in `font`: calls place(glyph, x) for each glyph in drawing
// order with its pen position x from the text's start, and returns the text's
// measured width (its advance up to the first kVariantEndByte).
template <class Place>
int layOutText(const GlyphFont& font, const std::string& text, Place&& place) {
    int pen = 0, measured = -1;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte == kVariantEndByte && measured < 0) measured = pen;
        // A ligature: its second byte next, soft hyphens between them left out.
        const Ligature* ligature = nullptr;
        std::size_t second = i + 1;
        while (second < text.size() && static_cast<unsigned char>(text[second]) == kSoftHyphenByte) ++second;
        if (second < text.size()) {
            for (const Ligature& l : font.ligatures)
                if (l.first == byte && l.second == static_cast<unsigned char>(text[second])) ligature = &l;
        }
        if (ligature) {
            place(ligature->glyph, pen);
            for (std::size_t k = i; k <= second; ++k) pen += font.glyphs[static_cast<unsigned char>(text[k])].advance;
            i = second;
            continue;
        }
        const Glyph& glyph = font.glyphs[byte];
        place(glyph, pen);
        pen += byte == kTabByte && font.tabStop > 0 ? font.tabStop - pen % font.tabStop : glyph.advance;
    }
    return measured < 0 ? pen : measured;
}

}  // namespace qv
