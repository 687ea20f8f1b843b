// Scanning steps shared by the commands: parentheses, the top-level comma and
// the keyword cut. Each walks the text once, left to right, with no recursion,
// and none of them reads past the end of the text it is given.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qv {

// The position of the ")" that closes a "(" standing just before `from`: the
// first ")" at or after `from` where more ")" than "(" have been met. The text
// size when there is none (the "(" is never closed) or `from` is past the end.
std::size_t closingParen(std::string_view text, std::size_t from);

// The position of the first "," at or after `from` with as many "(" as ")"
// between `from` and it, or npos. A ")" without its "(" lowers the level, so a
// comma after it is not on the top level.
std::size_t topLevelComma(std::string_view text, std::size_t from = 0);

// The keyword cut: every call of a keyword that can stand inside a value (all
// rows of the keyword table but the displays) is cut down to its "(", keyword
// by keyword in the order of the table, each until none is left, so that the
// letters of a keyword are never taken for a name.
void cutKeywordCalls(std::string& text);

// Whether `name` ends with the word of a keyword that the cut removes, so that
// the cut could shorten a reference to it.
bool endsWithCutKeyword(std::string_view name);

}  // namespace qv
