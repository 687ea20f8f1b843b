// The one exceptional path of the system: a file that cannot be created, read
// or written. The message names the file.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace qv {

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
