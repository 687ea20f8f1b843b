// The font numbers are measured on a 96 dpi image, the device the Qt surface
// draws on, so an SVG text's baseline is where the bitmap's glyphs stand.
#include "output/qt/qt_svg_font.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>

namespace qv {

SvgFont svgFontOf(const QtSurfaceFactory& factory) {
    QImage device(1, 1, QImage::Format_Grayscale8);
    device.setDotsPerMeterX(3780);  // 96 dpi
    device.setDotsPerMeterY(3780);
    const QFontMetrics metrics(factory.font(), &device);
    SvgFont font;
    font.family = QFontInfo(factory.font()).family().toStdString();
    font.pixelSize = factory.font().pointSizeF() * 96.0 / 72.0;
    font.ascent = metrics.ascent();
    return font;
}

}  // namespace qv
