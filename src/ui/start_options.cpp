// Parses the window program's arguments into work files to open or a request
// for usage or version; the first bad argument is reported and nothing runs.
#include "ui/start_options.h"

namespace qv {

StartOptions parseStartOptions(const std::vector<std::string>& args) {
    StartOptions options;
    bool filesOnly = false;
    for (const std::string& a : args) {
        if (filesOnly || a.empty() || a[0] != '-') {
            options.files.push_back(a);
        } else if (a == "--") {
            filesOnly = true;
        } else if (a == "--help" || a == "-h") {
            return StartOptions{StartOptions::Action::Help, {}, {}};
        } else if (a == "--version") {
            return StartOptions{StartOptions::Action::Version, {}, {}};
        } else if (options.error.empty()) {
            options.error = "unknown option " + a;
        }
    }
    if (!options.error.empty()) return StartOptions{StartOptions::Action::Bad, {}, options.error};
    return options;
}

const char* startUsage() {
    return "usage: quorvel [FILE.lwk ...]\n"
           "Opens the Boolean-algebra workbench. Each work file named runs in the fresh\n"
           "session in turn, as \"Add work\" does.\n"
           "  --help     show this text and quit\n"
           "  --version  show the version and quit\n";
}

}  // namespace qv
