// Page text: the two characters that can turn typed text into markup or into
// another character, '<' and '&', written so that they show as themselves.
#include "output/html_text.h"

#include <algorithm>
#include <iterator>

#include "output/html_reference_names.h"

namespace qv {

namespace {

using html_references::kLongestName;
using html_references::kWithoutSemicolon;
using html_references::kWithSemicolon;

static_assert(std::is_sorted(std::begin(kWithSemicolon), std::end(kWithSemicolon)));
static_assert(std::is_sorted(std::begin(kWithoutSemicolon), std::end(kWithoutSemicolon)));

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isHexDigit(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool isLetterOrDigit(char c) { return isDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

template <std::size_t N>
bool listed(const std::string_view (&names)[N], std::string_view name) {
    return std::binary_search(std::begin(names), std::end(names), name);
}

}  // namespace

bool startsCharacterReference(std::string_view rest) {
    if (rest.empty()) return false;
    if (rest[0] == '#') {
        std::size_t at = 1;
        const bool hex = at < rest.size() && (rest[at] == 'x' || rest[at] == 'X');
        if (hex) ++at;
        if (at < rest.size() && rest[at] == '+') ++at;  // the window's view reads a sign
        return at < rest.size() && (hex ? isHexDigit(rest[at]) : isDigit(rest[at]));
    }
    // The parser takes the longest name of the table that the text begins
    // with; names are ASCII letters and digits, so only such a run can hold one.
    std::size_t run = 0;
    while (run < rest.size() && run <= kLongestName && isLetterOrDigit(rest[run])) ++run;
    if (run == 0) return false;
    // A name read with its ';' is the whole run.
    if (run < rest.size() && rest[run] == ';' && listed(kWithSemicolon, rest.substr(0, run))) return true;
    // A legacy name needs only to begin the run.
    for (std::size_t length = 1; length <= run; ++length)
        if (listed(kWithoutSemicolon, rest.substr(0, length))) return true;
    return false;
}

std::string htmlText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '<') {
            out += "&lt;";
        } else if (c == '&' && startsCharacterReference(text.substr(i + 1))) {
            out += "&amp;";
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace qv
