// The page file read back (see page_markup.h). The page is written in upper
// case by this program, so its own tags are found as written; the picture
// attribute is found in any case, as a browser finds it, since a "//" comment
// line can put markup of the user's on the page.
#include "output/page_markup.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "output/html_text.h"

namespace qv {

namespace {

// Spelled out character by character, so neither the locale nor the sign of a char above 127
// affects the answer.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

// Only the text is upper-cased, so `word` must be given in upper case. `at` must not pass the end
// of `text`, or the unsigned subtraction wraps round.
bool startsWithNoCase(std::string_view text, std::size_t at, std::string_view word) {
    if (text.size() - at < word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(text[at + i])) != word[i]) return false;
    return true;
}

void replaceAll(std::string& text, std::string_view from, std::string_view to) {
    // The search resumes behind the inserted text, so a replacement that contains `from` is not
    // replaced again.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

}  // namespace

std::vector<std::string> pictureReferences(const std::string& page) {
    std::vector<std::string> names;
    // Written as a sum because `page.size() - 3` would wrap round for a page shorter than three
    // characters.
    for (std::size_t at = 0; at + 3 <= page.size(); ++at) {
        if (!startsWithNoCase(page, at, "SRC")) continue;
        std::size_t p = at + 3;
        while (p < page.size() && isBlank(page[p])) ++p;
        if (p >= page.size() || page[p] != '=') continue;
        ++p;
        while (p < page.size() && isBlank(page[p])) ++p;
        if (p >= page.size() || page[p] != '"') continue;
        const std::size_t close = page.find('"', p + 1);
        // With no quote left in the page, no later name could be closed either, so the search ends
        // here.
        if (close == std::string::npos) break;
        const std::string name = page.substr(p + 1, close - p - 1);
        if (!name.empty() && name.find_first_of("/\\") == std::string::npos) names.push_back(name);
        // The loop's own increment then steps past the closing quote, so the text of a name is not
        // searched for a further "SRC".
        at = close;
    }
    return names;
}

std::string pageWithDeclaration(const std::string& page) {
    static const std::string declaration =
        "<HEAD><META http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\"></HEAD>\r\n";
    static const std::string start = "<HTML>\r\n";
    // The declaration goes inside the opening tag only when the page begins with exactly these
    // bytes, line end included; any other page gets it in front.
    if (page.compare(0, start.size(), start) == 0) return start + declaration + page.substr(start.size());
    return declaration + page;
}

bool startsWithParagraph(const std::string& html) {
    const std::size_t first = html.find_first_not_of(" \t\r\n");
    // Three characters are needed from the first nonblank on, which keeps the index `first + 2`
    // below in range.
    if (first == std::string::npos || html.size() < first + 3) return false;
    const char c = html[first + 2];
    // The third character tells a paragraph from longer tags that begin with P, such as "<PRE>".
    return html[first] == '<' && (html[first + 1] == 'P' || html[first + 1] == 'p') && (c == '>' || c == ' ');
}

// Walks the page in pieces, each the text up to a tag plus that tag, and copies a piece unless a
// row past the limit has begun. With limit 2, a table of a heading and 5 rows turns `full` at its
// third "</TR>", starts skipping at the fourth "<TR>", and ends with note(2, 5).
std::string shortenTables(const std::string& html, int limit, const ShortenedNote& note) {
    auto at = [&html](std::size_t i, std::string_view tag) { return html.compare(i, tag.size(), tag) == 0; };
    std::string out;
    // Only a starting size; the string still grows when the result is longer.
    out.reserve(std::min<std::size_t>(html.size(), 64 * 1024));
    int depth = 0, rows = 0;  // rows of the outermost table, its heading included
    bool full = false;        // the heading and `limit` rows are out
    bool skipping = false;    // and a further row began: the rest is left out
    std::size_t pos = 0;
    while (pos < html.size()) {
        const std::size_t lt = html.find('<', pos);
        // Without a further tag, or with one that is never closed, the rest of the page is the
        // last piece.
        const std::size_t tagEnd = lt == std::string::npos ? html.size() : html.find('>', lt);
        const std::size_t next = tagEnd == std::string::npos ? html.size() : tagEnd + 1;
        if (lt != std::string::npos && at(lt, "<TABLE")) {
            // Only an outermost table starts a new count; a nested one just deepens, and its rows
            // are ignored by the depth tests below.
            if (depth++ == 0) {
                rows = 0;
                full = false;
            }
        } else if (lt != std::string::npos && (at(lt, "<TR>") || at(lt, "<TR ")) && depth == 1 && full) {
            skipping = true;
        } else if (lt != std::string::npos && at(lt, "</TABLE>") && depth > 0) {
            if (--depth == 0 && skipping) {
                // Only a table that had a row past the limit is cut and noted.
                skipping = false;
                // The cut dropped the table's own end tag, so it is written here. Rows are counted
                // while skipping too, so `rows - 1` is the full number without the heading.
                out += "</TABLE><I>" + htmlText(note(limit, rows - 1)) + "</I><BR>";
                pos = next;
                continue;
            }
        } else if (lt != std::string::npos && at(lt, "</TR>") && depth == 1) {
            if (++rows == limit + 1) full = true;
        }
        if (!skipping) out.append(html, pos, next - pos);
        pos = next;
    }
    return out;
}

namespace {

bool isValueDigit(char c) { return c == '0' || c == '1' || c == '-'; }

}  // namespace

// Text between tags is cut only if it holds nothing but values and blanks. With limit 4, "0101
// 1010 11)" becomes "0101 ...)" followed by the note for 4 of 10 values.
std::string shortenValueLines(const std::string& html, int limit, const ShortenedNote& note) {
    const auto most = static_cast<std::size_t>(limit);
    std::string out;
    out.reserve(std::min<std::size_t>(html.size(), 64 * 1024));
    std::size_t pos = 0;
    while (pos < html.size()) {
        std::size_t lt = html.find('<', pos);
        if (lt == std::string::npos) lt = html.size();
        // The text up to the next tag: is it blanks and values, then perhaps ")"?
        std::size_t values = 0, cut = std::string::npos, end = lt;
        bool plain = true;
        // The bracket is set aside here and put back after the dots if the line is cut.
        if (end > pos && html[end - 1] == ')') --end;
        for (std::size_t i = pos; i < end && plain; ++i) {
            const char c = html[i];
            if (isValueDigit(c)) {
                // Counting goes on after the cut is found, since the note needs the total. The cut
                // is set only on reaching the limit, so `limit` must be at least 1.
                if (++values == most) cut = i + 1;
            } else {
                plain = c == ' ' || c == '\r' || c == '\n';
            }
        }
        if (!plain || values <= most) {
            // An unclosed tag makes find return npos, which min brings back to the last character,
            // so the rest is copied whole.
            const std::size_t next = lt == html.size() ? lt : std::min(html.find('>', lt), html.size() - 1) + 1;
            out.append(html, pos, next - pos);
            pos = next;
            continue;
        }
        out.append(html, pos, cut - pos);
        out += " ...";
        out.append(html, end, lt - end);
        out += "<BR><I>" + htmlText(note(limit, static_cast<int>(values))) + "</I>";
        // The tag itself is left for the next turn, which finds no text before it and copies it
        // unchanged.
        pos = lt;
    }
    return out;
}

std::string replacePictures(const std::string& html, const PictureNote& note) {
    const std::string open = "<IMG SRC=\"";
    std::string out;
    std::size_t pos = 0;
    for (std::size_t at = html.find(open); at != std::string::npos; at = html.find(open, pos)) {
        const std::size_t nameAt = at + open.size();
        const std::size_t quote = html.find('"', nameAt);
        // Searched from the closing quote on, so a ">" within the name does not end the tag.
        const std::size_t close = quote == std::string::npos ? std::string::npos : html.find('>', quote);
        // An incomplete picture tag ends the search; it and all after it are copied as they stand.
        if (close == std::string::npos) break;
        out.append(html, pos, at - pos);
        const std::string instead = note(html.substr(nameAt, quote - nameAt));
        if (instead.empty())
            out.append(html, at, close + 1 - at);
        else
            out += "<I>" + htmlText(instead) + "</I>";
        pos = close + 1;
    }
    // Each picture handled moves `pos` past its tag, so zero means that none was found complete.
    if (pos == 0) return html;
    out.append(html, pos, std::string::npos);
    return out;
}

std::string mendedForSimpleReaders(std::string html) {
    std::string out;
    out.reserve(html.size());
    static constexpr std::string_view bareNbsp = "&nbsp";
    for (std::size_t pos = 0; pos < html.size();) {
        const std::size_t at = html.find(bareNbsp, pos);
        if (at == std::string::npos) {
            out.append(html, pos, std::string::npos);
            break;
        }
        const std::size_t after = at + bareNbsp.size();
        out.append(html, pos, after - pos);
        // A ";" already there is copied with the next piece, so "&nbsp;" stays as it is while
        // "&nbspA" becomes "&nbsp;A".
        if (after >= html.size() || html[after] != ';') out += ';';
        pos = after;
    }
    replaceAll(out, "</TD></TD>", "</TD></TR>");
    return out;
}

}  // namespace qv
