// Text from the user on the page (comments, echoed commands, names, formula
// texts, table cells, verdicts and steps), written so that an HTML parser shows
// exactly the characters typed and reads no markup in them.
//
// Invariant: only '<' and the '&' that begin a character reference change; a
// text with neither comes back byte for byte, so ordinary work such as "a&b"
// or "a>b" keeps the page it always had.
#pragma once

#include <string>
#include <string_view>

namespace qv {

// True when an '&' followed by `rest` would be read as a character reference
// in the text of a page: by a browser's HTML5 parser (a '#' and a decimal
// digit, "#x" or "#X" and a hexadecimal digit, or the longest name of the
// HTML5 table that `rest` begins with, the legacy names needing no ';'), or by
// the window's text view, which also reads a '+' before the digits
// ("&#+65;", "&#x+41;").
bool startsCharacterReference(std::string_view rest);

// `text` as page text: every '<' written "&lt;", and every '&' that
// startsCharacterReference written "&amp;". Bytes of 0x80 and above (the
// Windows-1251 letters) pass as they are.
std::string htmlText(std::string_view text);

}  // namespace qv
