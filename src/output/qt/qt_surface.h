// The drawing surface of the real program: a QImage painted with QPainter and
// saved as a 1-bit Windows bitmap (a colour picture: 24-bit). Text is DejaVu Sans 8 pt at 96 dpi without
// antialiasing, so a formula gives the same picture on every machine that has
// the font (package fonts-dejavu-core). Needs a QGuiApplication.
#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "output/picture.h"

namespace qv {

// The font and its metrics, shared by a factory and the surfaces it made.
struct QtPictureFont {
    QtPictureFont();
    QImage reference;  // a 96 dpi device to measure against
    QFont font;
    QFontMetrics metrics;
};

class QtSurface final : public Surface {
public:
    QtSurface(std::shared_ptr<const QtPictureFont> font, PictureLimits limits);

    int width() const override { return image_.width(); }
    int height() const override { return image_.height(); }
    void setSize(int width, int height) override;

    int textWidth(const std::string& text) const override;
    int textHeight(const std::string& text) const override;
    std::vector<std::vector<int>> textInk(const std::string& text) const override;

    void setClip(int x, int y, int width, int height) override;
    void clearClip() override;

    void drawText(int x, int y, const std::string& text) override;
    void copy(const Surface& from, int x, int y) override;
    void line(int x0, int y0, int x1, int y1) override;

    void useColour() override;
    bool inColour() const override { return colour_; }
    void setPen(Rgb colour) override { pen_ = colour; }

    bool isBlack(int x, int y) const override;
    Rgb pixel(int x, int y) const override;
    void save(const std::string& path) const override;

    // Black and white: 8-bit grey, 0 black and 255 white, nothing else is ever
    // drawn. Colour: 32-bit RGB.
    const QImage& image() const { return image_; }

private:
    // A text as the font draws it: the width of its cell and the pixels its
    // glyphs turn black, from the cell's top-left corner (ink may pass the
    // cell's edges). Shaped and drawn once per text on a scratch image, so a
    // picture of thousands of equal labels does that work once per label.
    struct TextCell {
        int width = 0;
        std::vector<QPoint> ink;
    };
    const TextCell& cell(const std::string& text) const;

    QRect clipRect() const;

    std::shared_ptr<const QtPictureFont> font_;
    PictureLimits limits_;
    QImage image_;
    QRect clip_;
    bool clipped_ = false;
    bool colour_ = false;
    Rgb pen_ = kBlack;
    mutable std::unordered_map<std::string, TextCell> cells_;
};

class QtSurfaceFactory final : public SurfaceFactory {
public:
    // Throws std::logic_error when no QGuiApplication exists (fonts need one).
    explicit QtSurfaceFactory(PictureLimits limits = {});

    std::unique_ptr<Surface> create() override;
    PictureLimits limits() const override { return limits_; }
    const QFont& font() const { return font_->font; }

private:
    std::shared_ptr<const QtPictureFont> font_;
    PictureLimits limits_;
};

}  // namespace qv
