// quorvel: the window of the Boolean-algebra workbench.
#include <QApplication>
#include <cstdio>

#include "ui/app_paths.h"
#include "ui/dialogs.h"
#include "ui/display_check.h"
#include "ui/main_window.h"
#include "ui/start_options.h"

int main(int argc, char** argv) {
    // Usage and version need no display.
    const qv::StartOptions early = qv::parseStartOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (early.action == qv::StartOptions::Action::Help) return std::fputs(qv::startUsage(), stdout) < 0;
    if (early.action == qv::StartOptions::Action::Version) return std::printf("quorvel %s\n", QUORVEL_VERSION) < 0;
#if !defined(_WIN32) && !defined(__APPLE__)
    // X11 and Wayland desktops name their display in the environment.
    if (!qv::canOpenWindows(qv::currentDisplayEnvironment(argc, argv))) {
        std::fputs(qv::noDisplayMessage().c_str(), stderr);
        return 1;
    }
#endif
    QApplication app(argc, argv);
    QApplication::setOrganizationName("Quorvel");
    QApplication::setApplicationName("Quorvel");
    QApplication::setApplicationVersion(QUORVEL_VERSION);

    // Qt has taken its own options (such as -platform) out of the arguments by now.
    std::vector<std::string> args;
    for (const QString& a : QApplication::arguments().mid(1)) args.push_back(a.toLocal8Bit().toStdString());
    const qv::StartOptions options = qv::parseStartOptions(args);
    if (options.action == qv::StartOptions::Action::Bad) {
        std::fprintf(stderr, "quorvel: %s\n%s", options.error.c_str(), qv::startUsage());
        return 2;
    }

    qv::QtDialogs dialogs;
    qv::TForm1 window(qv::startFolders(), dialogs);
    window.show();
    // After a crash in this work folder, its work is offered back first.
    window.offerCrashRecovery();
    for (const std::string& file : options.files) window.openWorkFile(QString::fromLocal8Bit(file));
    return QApplication::exec();
}
