// quorvel-batch: runs work files through a fresh session without a window.
#include <QGuiApplication>

#include <cstdlib>
#include <exception>
#include <iostream>
#include <unistd.h>

#include "cli/runner.h"
#include "output/qt/qt_surface.h"

namespace {

// Qt's own notes (such as a missing XDG_RUNTIME_DIR) are no results of the
// runner; only critical messages reach standard error.
void quietMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg) std::cerr << message.toStdString() << "\n";
}

}  // namespace

int main(int argc, char** argv) {
    // Pictures are drawn off screen; no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(quietMessages);
    std::vector<std::string> args(argv + 1, argv + argc);
    try {
        QGuiApplication app(argc, argv);
        qv::QtSurfaceFactory pictures;
        return qv::runBatch(args, std::cin, isatty(0) != 0, std::cout, std::cerr, pictures);
    } catch (const std::exception& e) {
        std::cerr << "quorvel-batch: " << e.what() << "\n";
        return 1;
    }
}
