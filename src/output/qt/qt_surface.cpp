// The Qt drawing surface: pictures in an 8-bit grey (or 32-bit colour)
// QImage, text from glyph cells drawn once per text, bitmap files written
// through the checked writer. Only black and white are ever drawn on a
// black-and-white picture, so its 1-bit file loses nothing.
#include "output/qt/qt_surface.h"

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "output/file_io.h"

namespace qv {

namespace {

// 96 dots per inch over 0.0254 m per inch is 3779.5, rounded up.
constexpr int kDotsPerMeter = 3780;  // 96 dpi

// QImage leaves the pixels of a new image uninitialised, so a caller fills it before reading or
// drawing. A width or height of 0 gives a null image.
QImage blankImage(int width, int height, QImage::Format format = QImage::Format_Grayscale8) {
    QImage image(width, height, format);
    image.setDotsPerMeterX(kDotsPerMeter);
    image.setDotsPerMeterY(kDotsPerMeter);
    return image;
}

// Kerning is off so that the advance of a pair stays the sum of its two advances, which
// glyphFontOf checks and throws on.
QFont pictureFont() {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(8);
    font.setStyleStrategy(QFont::NoAntialias);
    font.setHintingPreference(QFont::PreferFullHinting);
    font.setKerning(false);
    return font;
}

// One byte becomes one character, and the explicit size keeps zero bytes inside the text.
QString latin1(const std::string& text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

// The members are built in declaration order, and metrics needs the two before it. Measuring
// against the reference image fixes the scale at 96 dpi whatever the screen: 8 pt is 8 * 96 / 72,
// about 10.7 pixels.
QtPictureFont::QtPictureFont() : reference(blankImage(1, 1)), font(pictureFont()), metrics(font, &reference) {}

QtSurface::QtSurface(std::shared_ptr<const QtPictureFont> font, PictureLimits limits)
    : font_(std::move(font)), limits_(limits), image_(blankImage(0, 0)) {}

void QtSurface::setSize(int width, int height) {
    // Checked before anything changes, so a refused size leaves the picture as it was. The product
    // is taken in 64 bits because a caller may set wider limits. With the default ones, 32767 x
    // 8192 (268427264 pixels) passes and 32767 x 8193 is refused.
    if (width < 0 || height < 0 || width > limits_.maxWidth || height > limits_.maxHeight ||
        std::int64_t{width} * height > limits_.maxPixels)
        throw PictureError("picture size out of range");
    if (width == image_.width() && height == image_.height()) return;
    QImage next = blankImage(width, height, colour_ ? QImage::Format_RGB32 : QImage::Format_Grayscale8);
    // A picture with no area is null by nature; only a null image with an area means that the
    // allocation failed.
    if (width > 0 && height > 0 && next.isNull()) throw PictureError("no memory for the picture");
    // The plain value 255 means white in grey but blue in 32-bit RGB, hence the two fills.
    if (colour_) next.fill(Qt::white);
    else next.fill(255);
    // Only the overlap of the old and new sizes is kept. It is copied row by row because the
    // padded row length changes with the width.
    const int keepW = std::min(width, image_.width()), keepH = std::min(height, image_.height());
    const std::size_t pixelBytes = colour_ ? 4 : 1;
    for (int y = 0; y < keepH; ++y)
        std::memcpy(next.scanLine(y), image_.constScanLine(y), static_cast<std::size_t>(keepW) * pixelBytes);
    image_ = std::move(next);
}

// The returned reference stays valid while later texts are added: an unordered_map does not move
// its elements when it grows, and nothing erases from cells_.
const QtSurface::TextCell& QtSurface::cell(const std::string& text) const {
    if (auto it = cells_.find(text); it != cells_.end()) return it->second;
    const QString s = latin1(text);
    const QFontMetrics& fm = font_->metrics;
    TextCell made;
    made.width = fm.horizontalAdvance(s);
    // Room all round the cell for glyphs that reach past it.
    const int pad = fm.height();
    QImage scratch = blankImage(made.width + 2 * pad, fm.height() + 2 * pad);
    scratch.fill(255);
    {
        // The inner block ends the painter before the scratch pixels are read.
        QPainter painter(&scratch);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setRenderHint(QPainter::TextAntialiasing, false);
        painter.setFont(font_->font);
        painter.setPen(QColor(Qt::black));
        // Qt takes the y of the baseline, so adding the ascent puts the cell's top-left corner at
        // (pad, pad).
        painter.drawText(QPoint(pad, pad + fm.ascent()), s);
    }
    for (int y = 0; y < scratch.height(); ++y) {
        const uchar* row = scratch.constScanLine(y);
        // Offsets are from the cell's corner and may be negative: scratch column pad - 1 is stored
        // as -1.
        for (int x = 0; x < scratch.width(); ++x)
            if (row[x] < 128) made.ink.emplace_back(x - pad, y - pad);
    }
    return cells_.emplace(text, std::move(made)).first->second;
}

int QtSurface::textWidth(const std::string& text) const { return cell(text).width; }

int QtSurface::textHeight(const std::string&) const { return font_->metrics.height(); }

std::vector<std::vector<int>> QtSurface::textInk(const std::string& text) const {
    std::vector<std::vector<int>> rows(static_cast<std::size_t>(textHeight(text)));
    // Ink above or below the cell is dropped, while columns left or right of it are kept.
    for (const QPoint& p : cell(text).ink)
        if (p.y() >= 0 && p.y() < static_cast<int>(rows.size()))
            rows[static_cast<std::size_t>(p.y())].push_back(p.x());
    for (std::vector<int>& row : rows) std::sort(row.begin(), row.end());
    return rows;
}

void QtSurface::setClip(int x, int y, int width, int height) {
    // A negative extent becomes an empty clip, which lets nothing be drawn. The rectangle is
    // stored uncut, and clipRect cuts it to the picture's current size, so it stays in force
    // across setSize.
    clip_ = QRect(x, y, std::max(width, 0), std::max(height, 0));
    clipped_ = true;
}

void QtSurface::clearClip() { clipped_ = false; }

QRect QtSurface::clipRect() const {
    const QRect whole(0, 0, image_.width(), image_.height());
    return clipped_ ? clip_.intersected(whole) : whole;
}

// The cell is filled white and the ink set in the pen's colour, which is what
// painting the text without antialiasing does, pixel for pixel.
void QtSurface::drawText(int x, int y, const std::string& text) {
    const QRect clip = clipRect();
    if (clip.isEmpty()) return;
    const TextCell& c = cell(text);
    const QRect white = QRect(x, y, c.width, font_->metrics.height()).intersected(clip);
    const QRgb ink = qRgb(pen_.red, pen_.green, pen_.blue);
    // QRect's bottom() is the last row inside, hence <=. With no white part to fill, the ink is
    // still tried below, since it can lie outside the cell.
    for (int yy = white.top(); yy <= white.bottom() && !white.isEmpty(); ++yy) {
        uchar* row = image_.scanLine(yy);
        if (colour_) std::fill_n(reinterpret_cast<QRgb*>(row) + white.left(), white.width(), qRgb(255, 255, 255));
        else std::memset(row + white.left(), 255, static_cast<std::size_t>(white.width()));
    }
    // Ink goes on after the white, or the fill would erase it. It is tested against the clip
    // rather than the cell, so a glyph keeps its overhang until a later cell is drawn over it.
    for (const QPoint& p : c.ink) {
        const int px = x + p.x(), py = y + p.y();
        if (!clip.contains(px, py)) continue;
        if (colour_) reinterpret_cast<QRgb*>(image_.scanLine(py))[px] = ink;
        else image_.scanLine(py)[px] = 0;
    }
}

void QtSurface::copy(const Surface& from, int x, int y) {
    // The target is in this picture's coordinates, and subtracting (x, y) gives the source pixel.
    // A source 10 wide put at x = -3 fills columns 0 to 6 from its columns 3 to 9.
    const QRect target = QRect(x, y, from.width(), from.height()).intersected(clipRect());
    if (target.isEmpty()) return;
    const auto* qt = dynamic_cast<const QtSurface*>(&from);
    // Rows can be copied as bytes only when both pictures use the same pixel format; other pairs
    // go pixel by pixel below.
    if (qt && qt->colour_ == colour_) {
        const std::size_t pixelBytes = colour_ ? 4 : 1;
        for (int yy = target.top(); yy <= target.bottom(); ++yy)
            std::memcpy(image_.scanLine(yy) + target.left() * pixelBytes,
                        qt->image_.constScanLine(yy - y) + (target.left() - x) * pixelBytes,
                        static_cast<std::size_t>(target.width()) * pixelBytes);
        return;
    }
    // Unless both pictures are in colour, the source is read through isBlack, so a red pixel of a
    // colour QtSurface arrives white.
    const bool colours = colour_ && from.inColour();
    for (int yy = target.top(); yy <= target.bottom(); ++yy) {
        uchar* row = image_.scanLine(yy);
        for (int xx = target.left(); xx <= target.right(); ++xx) {
            if (!colour_) {
                row[xx] = from.isBlack(xx - x, yy - y) ? 0 : 255;
                continue;
            }
            const Rgb p = colours ? from.pixel(xx - x, yy - y) : from.isBlack(xx - x, yy - y) ? kBlack : kWhite;
            reinterpret_cast<QRgb*>(row)[xx] = qRgb(p.red, p.green, p.blue);
        }
    }
}

void QtSurface::useColour() {
    if (colour_) return;
    QImage next = image_.convertToFormat(QImage::Format_RGB32);
    // Thrown before any member changes. An empty picture converts to a null image, which is no
    // failure.
    if (!image_.isNull() && next.isNull()) throw PictureError("no memory for the picture");
    next.setDotsPerMeterX(kDotsPerMeter);
    next.setDotsPerMeterY(kDotsPerMeter);
    image_ = std::move(next);
    // Set together with image_, because the drawing and reading methods pick the pixel size by
    // this flag.
    colour_ = true;
}

void QtSurface::line(int x0, int y0, int x1, int y1) {
    const QRect clip = clipRect();
    const QRgb ink = qRgb(pen_.red, pen_.green, pen_.blue);
    // Each point is tested on its own, so clipping never shifts the pixels of a slanted line.
    rasterLine(x0, y0, x1, y1, [&](int x, int y) {
        if (!clip.contains(x, y)) return;
        if (colour_) reinterpret_cast<QRgb*>(image_.scanLine(y))[x] = ink;
        else image_.scanLine(y)[x] = 0;
    });
}

bool QtSurface::isBlack(int x, int y) const {
    if (x < 0 || y < 0 || x >= image_.width() || y >= image_.height()) return false;
    // In colour only pure black counts, not dark shades.
    if (colour_) return pixel(x, y) == kBlack;
    return image_.constScanLine(y)[x] < 128;
}

Rgb QtSurface::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= image_.width() || y >= image_.height()) return kWhite;
    if (!colour_) return image_.constScanLine(y)[x] < 128 ? kBlack : kWhite;
    const QRgb p = reinterpret_cast<const QRgb*>(image_.constScanLine(y))[x];
    return Rgb{static_cast<std::uint8_t>(qRed(p)), static_cast<std::uint8_t>(qGreen(p)),
               static_cast<std::uint8_t>(qBlue(p))};
}

namespace {

// The 1-bit image of a black-and-white picture: colour 0 white, 1 black, the
// bits of a row from the most significant on and the rest of the row 0. It is
// the image that Qt's conversion with a threshold gives, made row by row
// without the 32-bit copy of the whole picture that the conversion passes
// through (four times the picture's bytes).
QImage monochrome(const QImage& grey) {
    QImage mono(grey.width(), grey.height(), QImage::Format_Mono);
    // Null for an empty picture as well as for a failed allocation; save turns both into an
    // IoError.
    if (mono.isNull()) return mono;
    mono.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    mono.setDotsPerMeterX(grey.dotsPerMeterX());
    mono.setDotsPerMeterY(grey.dotsPerMeterY());
    for (int y = 0; y < grey.height(); ++y) {
        const uchar* in = grey.constScanLine(y);
        uchar* out = mono.scanLine(y);
        // Clears the row's padding too, and gives the |= below zero bits to start from.
        std::memset(out, 0, static_cast<std::size_t>(mono.bytesPerLine()));
        // Column 10, for example, is byte 1 (10 >> 3) and mask 0x20 (0x80 >> 2).
        for (int x = 0; x < grey.width(); ++x)
            if (in[x] < 128) out[x >> 3] = static_cast<uchar>(out[x >> 3] | (0x80u >> (x & 7)));
    }
    return mono;
}

}  // namespace

void QtSurface::save(const std::string& path) const {
    const QImage encoded = colour_ ? image_.convertToFormat(QImage::Format_RGB888) : monochrome(image_);
    // Encoded in memory first, then written by the checked writer, so that a
    // full disk or a failing close is noticed (Qt's image writer does not
    // report a failed flush).
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (encoded.isNull() || !buffer.open(QIODevice::WriteOnly) || !encoded.save(&buffer, "BMP"))
        throw IoError(path, "cannot write picture");
    writeNewFile(path, bytes.toStdString());
}

QtSurfaceFactory::QtSurfaceFactory(PictureLimits limits) : limits_(limits) {
    // Tested before the font is made. The cast gives null both for no application and for one
    // without a GUI.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        throw std::logic_error("QtSurfaceFactory needs a QGuiApplication");
    font_ = std::make_shared<const QtPictureFont>();
}

// Surfaces share the font and may outlive the factory, but each fills its own cache of text cells.
std::unique_ptr<Surface> QtSurfaceFactory::create() { return std::make_unique<QtSurface>(font_, limits_); }

}  // namespace qv
