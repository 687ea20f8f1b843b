// Scanning steps shared by the commands. Each is one left-to-right walk.
#include "engine/scan.h"

#include <utility>

#include "engine/lexicon.h"

namespace qv {

namespace {

// Replaces every occurrence of `call` by "(", again and again until none is
// left, in one pass: at each "(" the call's letters just in front of it are
// dropped as long as they are there.
void cutCall(std::string& text, std::string_view call) {
    const std::string_view word = call.substr(0, call.size() - 1);
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '(') {
            while (std::string_view(out).ends_with(word)) out.resize(out.size() - word.size());
        }
        out.push_back(c);
    }
    text = std::move(out);
}

}  // namespace

std::size_t closingParen(std::string_view text, std::size_t from) {
    long level = 0;
    for (std::size_t i = from; i < text.size(); ++i) {
        if (text[i] == '(') ++level;
        else if (text[i] == ')' && --level < 0) return i;
    }
    return text.size();
}

std::size_t topLevelComma(std::string_view text, std::size_t from) {
    long level = 0;
    for (std::size_t i = from; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '(') ++level;
        else if (c == ')') --level;
        else if (c == ',' && level == 0) return i;
    }
    return std::string_view::npos;
}

void cutKeywordCalls(std::string& text) {
    for (const KeywordRow& row : kKeywords)
        if (cutBeforeNames(row)) cutCall(text, row.call);
}

bool endsWithCutKeyword(std::string_view name) {
    for (const KeywordRow& row : kKeywords)
        if (cutBeforeNames(row) && name.ends_with(row.call.substr(0, row.call.size() - 1))) return true;
    return false;
}

}  // namespace qv
