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

constexpr int kDotsPerMeter = 3780;  // 96 dpi

QImage blankImage(int width, int height, QImage::Format format = QImage::Format_Grayscale8) {
    QImage image(width, height, format);
    image.setDotsPerMeterX(kDotsPerMeter);
    image.setDotsPerMeterY(kDotsPerMeter);
    return image;
}

QFont pictureFont() {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(8);
    font.setStyleStrategy(QFont::NoAntialias);
    font.setHintingPreference(QFont::PreferFullHinting);
    font.setKerning(false);
    return font;
}

QString latin1(const std::string& text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

QtPictureFont::QtPictureFont() : reference(blankImage(1, 1)), font(pictureFont()), metrics(font, &reference) {}

QtSurface::QtSurface(std::shared_ptr<const QtPictureFont> font, PictureLimits limits)
    : font_(std::move(font)), limits_(limits), image_(blankImage(0, 0)) {}

void QtSurface::setSize(int width, int height) {
    if (width < 0 || height < 0 || width > limits_.maxWidth || height > limits_.maxHeight ||
        std::int64_t{width} * height > limits_.maxPixels)
        throw PictureError("picture size out of range");
    if (width == image_.width() && height == image_.height()) return;
    QImage next = blankImage(width, height, colour_ ? QImage::Format_RGB32 : QImage::Format_Grayscale8);
    if (width > 0 && height > 0 && next.isNull()) throw PictureError("no memory for the picture");
    if (colour_) next.fill(Qt::white);
    else next.fill(255);
    const int keepW = std::min(width, image_.width()), keepH = std::min(height, image_.height());
    const std::size_t pixelBytes = colour_ ? 4 : 1;
    for (int y = 0; y < keepH; ++y)
        std::memcpy(next.scanLine(y), image_.constScanLine(y), static_cast<std::size_t>(keepW) * pixelBytes);
    image_ = std::move(next);
}

int QtSurface::textWidth(const std::string& text) const { return font_->metrics.horizontalAdvance(latin1(text)); }

int QtSurface::textHeight(const std::string&) const { return font_->metrics.height(); }

void QtSurface::setClip(int x, int y, int width, int height) {
    clip_ = QRect(x, y, std::max(width, 0), std::max(height, 0));
    clipped_ = true;
}

void QtSurface::clearClip() { clipped_ = false; }

QRect QtSurface::clipRect() const {
    const QRect whole(0, 0, image_.width(), image_.height());
    return clipped_ ? clip_.intersected(whole) : whole;
}

void QtSurface::drawText(int x, int y, const std::string& text) {
    const QRect clip = clipRect();
    if (clip.isEmpty()) return;
    const QString s = latin1(text);
    const QFontMetrics& fm = font_->metrics;
    QPainter painter(&image_);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setClipRect(clip);
    painter.fillRect(QRect(x, y, fm.horizontalAdvance(s), fm.height()), Qt::white);
    painter.setFont(font_->font);
    painter.setPen(colour_ ? QColor(pen_.red, pen_.green, pen_.blue) : QColor(Qt::black));
    painter.drawText(QPoint(x, y + fm.ascent()), s);
}

void QtSurface::copy(const Surface& from, int x, int y) {
    const QRect target = QRect(x, y, from.width(), from.height()).intersected(clipRect());
    if (target.isEmpty()) return;
    const auto* qt = dynamic_cast<const QtSurface*>(&from);
    if (qt && qt->colour_ == colour_) {
        const std::size_t pixelBytes = colour_ ? 4 : 1;
        for (int yy = target.top(); yy <= target.bottom(); ++yy)
            std::memcpy(image_.scanLine(yy) + target.left() * pixelBytes,
                        qt->image_.constScanLine(yy - y) + (target.left() - x) * pixelBytes,
                        static_cast<std::size_t>(target.width()) * pixelBytes);
        return;
    }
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
    if (!image_.isNull() && next.isNull()) throw PictureError("no memory for the picture");
    next.setDotsPerMeterX(kDotsPerMeter);
    next.setDotsPerMeterY(kDotsPerMeter);
    image_ = std::move(next);
    colour_ = true;
}

void QtSurface::line(int x0, int y0, int x1, int y1) {
    const QRect clip = clipRect();
    const QRgb ink = qRgb(pen_.red, pen_.green, pen_.blue);
    rasterLine(x0, y0, x1, y1, [&](int x, int y) {
        if (!clip.contains(x, y)) return;
        if (colour_) reinterpret_cast<QRgb*>(image_.scanLine(y))[x] = ink;
        else image_.scanLine(y)[x] = 0;
    });
}

bool QtSurface::isBlack(int x, int y) const {
    if (x < 0 || y < 0 || x >= image_.width() || y >= image_.height()) return false;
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

void QtSurface::save(const std::string& path) const {
    const QImage encoded = colour_ ? image_.convertToFormat(QImage::Format_RGB888)
                                : image_.convertToFormat(QImage::Format_Mono, Qt::MonoOnly | Qt::ThresholdDither);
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
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        throw std::logic_error("QtSurfaceFactory needs a QGuiApplication");
    font_ = std::make_shared<const QtPictureFont>();
}

std::unique_ptr<Surface> QtSurfaceFactory::create() { return std::make_unique<QtSurface>(font_, limits_); }

}  // namespace qv
