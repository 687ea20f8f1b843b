// The page, the log and work files hold Windows-1251 bytes; the widgets hold
// Unicode text.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace qv {

// Characters without a Windows-1251 byte become '?'.
std::string toWindows1251(const QString& text);
QString fromWindows1251(std::string_view bytes);

}  // namespace qv
