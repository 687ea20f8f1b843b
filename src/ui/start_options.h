// The command line of the window program: the work files to open at start, or
// a request for the usage text or the version. Parsing never throws; a bad
// argument gives `Bad` with a message naming it.
#pragma once

#include <string>
#include <vector>

namespace qv {

struct StartOptions {
    enum class Action { Run, Help, Version, Bad };
    Action action = Action::Run;
    std::vector<std::string> files;  // work files to run, in order (Run)
    std::string error;               // what is wrong (Bad)
};

// `args` are the arguments after the program name. "--help" or "--version"
// anywhere before "--" wins over everything else; after "--" every argument is
// a file. Any other argument starting with '-' is bad.
StartOptions parseStartOptions(const std::vector<std::string>& args);

// The usage text, several lines ending with a newline.
const char* startUsage();

}  // namespace qv
