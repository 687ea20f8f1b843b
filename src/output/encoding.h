// Windows-1251, the single-byte code page of the page, the log and work files.
#pragma once

#include <string>
#include <string_view>

namespace qv {

std::string cp1251ToUtf8(std::string_view bytes);
// Characters without a Windows-1251 byte become '?'. Invalid UTF-8 bytes are kept as they are.
std::string utf8ToCp1251(std::string_view text);
// True when the text is valid UTF-8 and holds at least one non-ASCII character.
bool isNonAsciiUtf8(std::string_view text);

}  // namespace qv
