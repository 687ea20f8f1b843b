// A vector picture beside the raster one: a surface that draws every
// operation on a raster surface (which measures the text, keeps the limits
// and gives the bitmap) and records it as SVG elements at the same pixel
// coordinates. A picture drawn on it by the picture rules is the bitmap the
// page shows, and its SVG has each text cell, glyph run and line exactly
// where the bitmap has them; only the glyphs' shapes are the viewer's font.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "output/picture.h"

namespace qv {

// The font the raster surface draws with, as SVG names it: a text cell
// whose top-left corner is (x, y) has its baseline at y + ascent.
struct SvgFont {
    std::string family = "DejaVu Sans";
    double pixelSize = 32.0 / 3.0;  // 8 pt at 96 dpi
    int ascent = 10;
};

class SvgSurface final : public Surface {
public:
    // With `svgBesideBitmap`, save() also writes the SVG beside the bitmap.
    SvgSurface(std::unique_ptr<Surface> raster, SvgFont font, bool svgBesideBitmap = false);

    int width() const override { return raster_->width(); }
    int height() const override { return raster_->height(); }
    void setSize(int width, int height) override { raster_->setSize(width, height); }

    int textWidth(const std::string& text) const override { return raster_->textWidth(text); }
    int textHeight(const std::string& text) const override { return raster_->textHeight(text); }
    std::vector<std::vector<int>> textInk(const std::string& text) const override { return raster_->textInk(text); }

    void setClip(int x, int y, int width, int height) override;
    void clearClip() override;
    void useColour() override { raster_->useColour(); }
    bool inColour() const override { return raster_->inColour(); }
    void setPen(Rgb colour) override;

    void drawText(int x, int y, const std::string& text) override;
    // Copies another SvgSurface's picture and its elements; any other source
    // has no elements to copy and is refused with a PictureError.
    void copy(const Surface& from, int x, int y) override;
    void line(int x0, int y0, int x1, int y1) override;

    bool isBlack(int x, int y) const override { return raster_->isBlack(x, y); }
    Rgb pixel(int x, int y) const override { return raster_->pixel(x, y); }
    // The bitmap, as the raster surface saves it (and the SVG beside it:
    // `path` with ".svg" for its ".bmp", or ".svg" added).
    void save(const std::string& path) const override;

    // The SVG document (UTF-8).
    std::string svg() const;
    // Writes svg() to `path`; throws IoError naming the file when it cannot.
    void saveSvg(const std::string& path) const;

private:
    struct Clip {
        int x = 0, y = 0, width = 0, height = 0;
        bool on = false;
    };
    struct Element {
        bool text = false;
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // text: the cell; line: first and last pixel
        std::string content;                 // text: Windows-1251 bytes; slanted line: its pixels as a path
        Rgb pen;
        Clip clip;
    };

    std::unique_ptr<Surface> raster_;
    SvgFont font_;
    bool svgBesideBitmap_;
    Clip clip_;
    Rgb pen_ = kBlack;
    std::vector<Element> elements_;
};

// Draws through `raster` and makes SvgSurfaces; save() on one of its
// surfaces writes the bitmap and, beside it, the same name with ".svg" for
// ".bmp" (so a page that saves pict3.bmp also leaves pict3.svg).
class SvgSurfaceFactory final : public SurfaceFactory {
public:
    SvgSurfaceFactory(SurfaceFactory& raster, SvgFont font) : raster_(raster), font_(std::move(font)) {}
    std::unique_ptr<Surface> create() override;
    PictureLimits limits() const override { return raster_.limits(); }

private:
    SurfaceFactory& raster_;
    SvgFont font_;
};

}  // namespace qv
