/*
 * Gathers the signs that a window can be opened, from the environment and the arguments, and
 * judges them separately, so the decision can be tried with hand-made values. It has to run before
 * QApplication is constructed.
 */
#include "ui/display_check.h"

#include <cstdlib>
#include <cstring>

namespace qv {

namespace {
// A variable that exists but is empty counts as not set, so DISPLAY= alone does not pass.
bool isSet(const char* value) { return value && *value; }
}  // namespace

DisplayEnvironment currentDisplayEnvironment(int argc, char** argv) {
    DisplayEnvironment env;
    // getenv() returns pointers into the environment, which a later change to it may invalidate.
    env.qpaPlatform = std::getenv("QT_QPA_PLATFORM");
    env.display = std::getenv("DISPLAY");
    env.waylandDisplay = std::getenv("WAYLAND_DISPLAY");
    for (int i = 1; i < argc; ++i)
        if (argv[i] && (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0))
            env.platformArgument = true;
    return env;
}

bool canOpenWindows(const DisplayEnvironment& env) {
    return env.platformArgument || isSet(env.qpaPlatform) || isSet(env.display) || isSet(env.waylandDisplay);
}

std::string noDisplayMessage() {
    return "quorvel: cannot open the window: no display was found (DISPLAY and WAYLAND_DISPLAY are not set).\n"
           "Start it on a desktop, or name a Qt platform (for example QT_QPA_PLATFORM=offscreen).\n"
           "To run commands and work files without a window, use the headless runner quorvel-batch,\n"
           "for example:  quorvel-batch --out /tmp/q examples/intro.lwk\n";
}

}  // namespace qv
