// A reference for the page's text, written from the HTML5 tokenizer's rules
// and independent of the page code: what a browser shows for a piece of page
// text (data state, outside any tag or attribute), and whether the piece
// would open markup instead. Bytes of 0x80 and above stand for themselves (the
// Windows-1251 letters, which are never '<', '&' or ASCII letters or digits);
// every character a reference stands for comes out as UTF-8.
#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "support/hostile_lines.h"

namespace qv::testing {

class Html5Decoder {
public:
    explicit Html5Decoder(const std::vector<NamedReference>& table) {
        for (const NamedReference& r : table) {
            names_.emplace(r.name, r.characters);
            longest_ = std::max(longest_, r.name.size());
        }
    }

    // The length of the character reference that an '&' at text[at] begins
    // (the '&' included), 0 where the '&' is shown as it is; `characters`
    // receives what the reference stands for.
    std::size_t referenceAt(std::string_view text, std::size_t at, std::u32string& characters) const {
        std::size_t i = at + 1;
        if (i < text.size() && text[i] == '#') return numericAt(text, at, characters);
        if (i >= text.size() || !isAlnum(text[i])) return 0;
        // Named: the longest name of the table that the text continues with.
        for (std::size_t length = std::min(longest_, text.size() - i); length > 0; --length) {
            auto found = names_.find(std::string(text.substr(i, length)));
            if (found != names_.end()) {
                characters = found->second;
                return length + 1;
            }
        }
        return 0;
    }

    // What a browser shows for `text`, or nothing when the text holds markup:
    // a '<' before an ASCII letter, '/', '!' or '?' opens a tag, a comment or a
    // declaration.
    std::optional<std::string> shown(std::string_view text) const {
        std::string out;
        for (std::size_t i = 0; i < text.size();) {
            const char c = text[i];
            if (c == '<' && i + 1 < text.size()) {
                const char n = text[i + 1];
                if (isAlpha(n) || n == '/' || n == '!' || n == '?') return std::nullopt;
            }
            std::u32string characters;
            const std::size_t length = c == '&' ? referenceAt(text, i, characters) : 0;
            if (length == 0) {
                out += c;
                ++i;
                continue;
            }
            for (char32_t cp : characters) putUtf8(out, cp);
            i += length;
        }
        return out;
    }

private:
    static bool isDigit(char c) { return c >= '0' && c <= '9'; }
    static bool isAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
    static bool isAlnum(char c) { return isDigit(c) || isAlpha(c); }
    static int hexValue(char c) {
        if (isDigit(c)) return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    // "&#" digits or "&#x" hex digits, an optional ';'; the code point as the
    // tokenizer's numeric character reference end state maps it.
    static std::size_t numericAt(std::string_view text, std::size_t at, std::u32string& characters) {
        std::size_t i = at + 2;
        int base = 10;
        if (i < text.size() && (text[i] == 'x' || text[i] == 'X')) {
            base = 16;
            ++i;
        }
        auto digit = [&](std::size_t k) {
            if (k >= text.size()) return -1;
            const int v = hexValue(text[k]);
            return base == 10 && !isDigit(text[k]) ? -1 : v;
        };
        if (digit(i) < 0) return 0;  // no digits: "&#" or "&#x" stay as they are
        unsigned long long value = 0;
        for (; digit(i) >= 0; ++i) value = std::min<unsigned long long>(value * base + digit(i), 0x110000);
        if (i < text.size() && text[i] == ';') ++i;
        characters = std::u32string(1, mapped(value));
        return i - at;
    }

    static char32_t mapped(unsigned long long value) {
        // The C1 range takes the Windows-1252 characters of those bytes.
        static const char32_t kC1[32] = {
            0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
            0x2039, 0x0152, 0x8D,   0x017D, 0x8F,   0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
            0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178,
        };
        if (value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0xFFFD;
        if (value >= 0x80 && value <= 0x9F) return kC1[value - 0x80];
        return static_cast<char32_t>(value);
    }

    static void putUtf8(std::string& out, char32_t c) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }

    std::unordered_map<std::string, std::u32string> names_;
    std::size_t longest_ = 0;
};

}  // namespace qv::testing
