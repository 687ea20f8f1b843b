// quorvel-glyph-font: prints the C++ source of the glyph table of the picture
// font as the Qt surface draws it (scripts/glyph_font.sh writes it to
// src/output/glyph/dejavu_sans_8.cpp).
#include <QGuiApplication>

#include <exception>
#include <iostream>

#include "output/qt/glyph_font_qt.h"
#include "output/qt/qt_surface.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    try {
        QGuiApplication app(argc, argv);
        qv::QtSurfaceFactory qt;
        std::cout << qv::glyphFontSource(qv::glyphFontOf(qt)) << std::flush;
        return std::cout ? 0 : 1;
    } catch (const std::exception& e) {
        std::cerr << "quorvel-glyph-font: " << e.what() << "\n";
        return 1;
    }
}
