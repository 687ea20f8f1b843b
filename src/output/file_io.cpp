/*
 * Reads and writes whole files as bytes through C stdio, turning each failure into an IoError that
 * carries the path and the system's reason, and splits text into lines. Both write functions
 * differ only in the fopen mode they hand to writeWith. Binary modes keep line ends exactly as
 * given.
 */
#include "output/file_io.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace qv {

namespace {

std::string reason(const char* what) {
    // Saved first, since building the string could change errno.
    int e = errno;
    std::string text = what;
    if (e) {
        text += " (";
        text += std::strerror(e);
        text += ')';
    }
    return text;
}

void writeWith(const std::string& path, const std::string& bytes, const char* mode) {
    // Cleared so that a failure which sets no errno doesn't report an older error.
    errno = 0;
    std::FILE* f = std::fopen(path.c_str(), mode);
    if (!f) throw IoError(path, reason("cannot open file"));
    std::size_t n = bytes.empty() ? 0 : std::fwrite(bytes.data(), 1, bytes.size(), f);
    bool ok = n == bytes.size();
    if (std::fflush(f) != 0) ok = false;
    // Closed even after a failed write, so the handle is not leaked; buffered data may fail only
    // at the flush or here.
    int closed = std::fclose(f);
    if (!ok || closed != 0) throw IoError(path, reason("cannot write file"));
}

}  // namespace

void writeNewFile(const std::string& path, const std::string& bytes) { writeWith(path, bytes, "wb"); }

void appendToFile(const std::string& path, const std::string& bytes) { writeWith(path, bytes, "ab"); }

std::string readWholeFile(const std::string& path) {
    errno = 0;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) throw IoError(path, reason("cannot open file"));
    std::string out;
    char buf[65536];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    // Has to be asked before fclose, after which f is invalid.
    bool bad = std::ferror(f) != 0;
    std::fclose(f);
    if (bad) throw IoError(path, reason("cannot read file"));
    return out;
}

// "a\r\n\nb" gives "a", "" and "b". A final LF adds no empty line, and empty input gives no lines.
std::vector<std::string> splitLines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        std::size_t stop = end == std::string::npos ? bytes.size() : end;
        std::size_t next = end == std::string::npos ? bytes.size() : end + 1;
        // Also drops a CR that ends the text with no LF after it.
        if (stop > start && bytes[stop - 1] == '\r') --stop;
        lines.push_back(bytes.substr(start, stop - start));
        start = next;
    }
    return lines;
}

}  // namespace qv
