// The files the window reads and writes besides the page: work files and
// saved copies of the page (written as output/page_markup.h gives them). Every write replaces its
// file whole or leaves the old one untouched; failures throw IoError naming
// the file.
#pragma once

#include <QString>
#include <string>

namespace qv {

std::string localPath(const QString& path);

// Writes a whole file at once: either the new content is there or the old file is untouched.
void saveWhole(const QString& path, const std::string& bytes);
std::string readFile(const QString& path);

// The bytes of a work file as the executor reads them (Windows-1251). A file
// that is valid UTF-8 and holds non-ASCII bytes (a teacher's editor saved it
// so) is converted; a leading UTF-8 byte-order mark is dropped. Anything else
// is taken as it is.
std::string workFileText(const std::string& bytes);

}  // namespace qv
