// quorvel: the window of the Boolean-algebra workbench.
#include <QApplication>
#include <cstdio>

#include "ui/dialogs.h"
#include "ui/display_check.h"
#include "ui/main_window.h"

int main(int argc, char** argv) {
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
    QApplication::setApplicationVersion("1.0.0");

    qv::QtDialogs dialogs;
    qv::TForm1 window(QApplication::applicationDirPath(), dialogs);
    window.show();
    return QApplication::exec();
}
