// Whether the window can be opened at all: without a display Qt aborts with a
// message about platform plugins, which tells a user nothing.
#pragma once

#include <string>

namespace qv {

struct DisplayEnvironment {
    const char* qpaPlatform = nullptr;    // QT_QPA_PLATFORM
    const char* display = nullptr;        // DISPLAY
    const char* waylandDisplay = nullptr; // WAYLAND_DISPLAY
    bool platformArgument = false;        // -platform on the command line
};

DisplayEnvironment currentDisplayEnvironment(int argc, char** argv);

// True when a platform is named or an X or Wayland display is there.
bool canOpenWindows(const DisplayEnvironment& env);

// What the program prints when it cannot open its window.
std::string noDisplayMessage();

}  // namespace qv
