// The file API of the outputs and the runner: whole-file writes, appends and
// reads, splitting text into lines, and the one line end that every written
// text file uses. A file that cannot be created, read or written is the one
// exceptional path of the system (IoError); its message names the file.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace qv {

// The line end of the page, the command log and the work files.
inline constexpr char kCrLf[] = "\r\n";

class IoError : public std::runtime_error {
public:
    IoError(std::string path, const std::string& what)
        : std::runtime_error(what + ": " + path), path_(std::move(path)) {}
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// Creates the file anew with these bytes (an existing file is emptied first).
void writeNewFile(const std::string& path, const std::string& bytes);
// Opens the file for appending, writes the bytes and closes it again.
void appendToFile(const std::string& path, const std::string& bytes);
// The whole file as bytes.
std::string readWholeFile(const std::string& path);
// The lines of a text file's bytes: split at LF, a CR before the LF dropped, and
// a last line without a line end kept.
std::vector<std::string> splitLines(const std::string& bytes);

}  // namespace qv
