// quorvel-batch: runs work files through a fresh session without a window.
#include <QGuiApplication>

#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>
#include <vector>
#include <unistd.h>

#include "cli/runner.h"
#include "output/qt/qt_surface.h"
#include "output/qt/qt_svg_font.h"

namespace {

// Qt's own notes (such as a missing XDG_RUNTIME_DIR) are no results of the
// runner; only critical messages reach standard error.
void quietMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg) std::cerr << message.toStdString() << "\n";
}

// "--help" or "--version" among the options (not the value of --out,
// --time-limit or --latex, not after "--") asks for that text instead of a run.
std::string textRequest(const std::vector<std::string>& args) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--") break;
        if (args[i] == "--out" || args[i] == "--time-limit" || args[i] == "--latex") ++i;
        else if (args[i] == "--help" || args[i] == "--version") return args[i];
    }
    return {};
}

const char* const kHelp =
    "usage: quorvel-batch [--out DIR] [--allow-long-tasks] [--no-red-strings] [--steps] [--time-limit SECONDS]\n"
    "                    [--latex FILE] [--svg] [FILE ...]\n"
    "Runs every line of each work file (or of standard input) in a fresh session and prints the transcript;\n"
    "the page, the command log and the pictures go to DIR (default quorvel-out). An error whose cause is\n"
    "known in words is also named on standard error as FILE:LINE: Error N: cause.\n"
    "  --out DIR              the work folder, created if missing\n"
    "  --allow-long-tasks     let minimal-form searches run past a short task's work (about a second)\n"
    "  --no-red-strings       no red echo of each command on the page\n"
    "  --steps                show how each result was found (the option \"show steps\")\n"
    "  --time-limit SECONDS   bound each minimal-form search\n"
    "  --latex FILE           also write the results as a LaTeX document (UTF-8; pdflatex or lualatex)\n"
    "  --svg                  also write each picture as SVG beside its bitmap (pict<N>.svg)\n"
    "  --help, --version      show this text or the version and quit\n"
    "Exit status: 0 when every line ran, 1 for an input/output failure, 2 for bad usage.\n";

}  // namespace

int main(int argc, char** argv) {
    // Pictures are drawn off screen; no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(quietMessages);
    std::vector<std::string> args(argv + 1, argv + argc);
    if (const std::string text = textRequest(args); !text.empty()) {
        std::cout << (text == "--help" ? kHelp : "quorvel-batch " QUORVEL_VERSION "\n") << std::flush;
        return std::cout ? 0 : 1;
    }
    try {
        QGuiApplication app(argc, argv);
        qv::QtSurfaceFactory pictures;
        return qv::runBatch(args, std::cin, isatty(0) != 0, std::cout, std::cerr, pictures, qv::svgFontOf(pictures));
    } catch (const std::exception& e) {
        std::cerr << "quorvel-batch: " << e.what() << "\n";
        return 1;
    }
}
