// Alphabets: the names a formula uses and the names of an argument list.
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/engine.h"
#include "engine/lexicon.h"

namespace qv {

Talphabet scanAlphabet(std::string_view text) {
    Talphabet alphabet;
    // Entry 0 is never compared, so a word "0" becomes an entry of its own
    // once; "1" always equals entry 1 and never does.
    std::unordered_set<std::string_view> known{alphabet.names[1]};
    std::vector<std::string_view> words;

    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        const bool atEnd = i == text.size();  // the walk ends on a virtual blank
        if (!atEnd && !isNameSeparator(text[i])) continue;
        if (i > start) {
            const std::string_view word = text.substr(start, i - start);
            if (!skippedByScan(word) && known.insert(word).second) words.push_back(word);
        }
        start = i + 1;
    }
    alphabet.names.reserve(alphabet.names.size() + words.size());
    for (std::string_view word : words) alphabet.append(std::string(word));
    return alphabet;
}

Talphabet headerAlphabet(std::string_view text) {
    Talphabet alphabet;
    const std::size_t open = text.find('(');
    if (open == std::string_view::npos) return alphabet;

    // Every comma splits, whatever parentheses surround it; the last character
    // is taken to be the closing parenthesis and ends the last entry.
    std::size_t start = open + 1;
    for (std::size_t i = open + 1; i < text.size(); ++i) {
        if (text[i] == ',' || i + 1 == text.size()) {
            alphabet.append(std::string(text.substr(start, i - start)));
            start = i + 1;
        }
    }
    return alphabet;
}

}  // namespace qv
