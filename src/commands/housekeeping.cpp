// forget(...) and clearpage(): checked whole before anything changes, so that
// a failed statement leaves the workspace and the page as they were.
#include "commands/checks.h"
#include "commands/housekeeping.h"

#include <string_view>
#include <vector>

#include "engine/lexicon.h"
#include "output/output.h"

namespace qv {

namespace {

// The names between the parentheses, split at commas; empty for "()" and
// nothing (false) when the line is not call, ")" and ";".
bool argumentNames(std::string_view line, std::string_view call, std::vector<std::string>& names) {
    // The length test keeps the closing ");" from overlapping the call and the subtraction below
    // from wrapping round. For "forget(v,f);" 12 characters less 7 for the call and 2 for the
    // ending leave "v,f".
    if (line.size() < call.size() + 2 || !line.ends_with(");")) return false;
    const std::string_view inside = line.substr(call.size(), line.size() - call.size() - 2);
    // Only plain names are taken, so forget(f(x)); is malformed here and is never looked up.
    if (inside.find_first_of("()") != std::string_view::npos) return false;
    std::size_t from = 0;
    // Empty parentheses skip the loop and leave `names` empty. Otherwise empty pieces are kept:
    // "v," gives "v" and "", since a start equal to the length is still valid for substr.
    while (!inside.empty()) {
        const std::size_t comma = inside.find(',', from);
        names.emplace_back(inside.substr(from, comma == std::string_view::npos ? comma : comma - from));
        if (comma == std::string_view::npos) break;
        from = comma + 1;
    }
    return true;
}

void forgetNames(Session& session, const std::vector<std::string>& names) {
    if (names.empty()) {
        session.setError(ErrSyntax, "forget( needs the names to remove, e.g. forget(v);");
        return;
    }
    // Every name is looked up before the first is removed. In one joint loop, an unknown second
    // name would leave the first already forgotten.
    for (const std::string& name : names)
        if (!session.lookup(name)) {
            session.setError(ErrUnknownIdentifier,
                             quoted(name) + " is not a stored name, so nothing was forgotten");
            return;
        }
    for (const std::string& name : names)
        if (session.forget(name) && session.out) session.out->textLine(name + " is forgotten");
}

void clearPage(Session& session, const std::vector<std::string>& names) {
    // Even clearpage(,); is refused here, because its comma yields two empty names.
    if (!names.empty()) {
        session.setError(ErrSyntax, "clearpage( takes nothing between its parentheses: clearpage();");
        return;
    }
    // Without an output there is no page to start, and the statement still succeeds.
    if (session.out) session.out->newPage();
}

}  // namespace

bool runHousekeeping(Session& session, const std::string& line) {
    const KeywordRow* row = callAtStart(line);
    if (!row || row->role != KeywordRole::Housekeeping) return false;
    if (session.lookup(std::string(keywordParam(row->id)))) return false;
    std::vector<std::string> names;
    if (!argumentNames(line, row->call, names)) {
        session.setError(ErrSyntax, row->id == Keyword::Forget
                                        ? "forget( takes plain names separated by commas, e.g. forget(v,f);"
                                        : "clearpage( takes nothing between its parentheses: clearpage();");
        // True means the line was recognised, not that it succeeded; the failure is carried by the
        // session's error.
        return true;
    }
    switch (row->id) {
        case Keyword::Forget: forgetNames(session, names); break;
        case Keyword::Clearpage: clearPage(session, names); break;
        default: return false;
    }
    return true;
}

}  // namespace qv
