// Lookups in the keyword table. The table is small and fixed; a lookup walks
// it, so the order of the rows is the only order that exists.
#include "engine/lexicon.h"

namespace qv {

const KeywordRow* callAtStart(std::string_view text) {
    for (const KeywordRow& row : kKeywords)
        if (text.starts_with(row.call)) return &row;
    return nullptr;
}

bool skippedByScan(std::string_view word) {
    for (const KeywordRow& row : kKeywords)
        if (row.skippedByScan && word == row.call.substr(0, row.call.size() - 1)) return true;
    return false;
}

}  // namespace qv
