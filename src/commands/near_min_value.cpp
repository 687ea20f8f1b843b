// Near-minimal forms as values of a call: see near_min_value.h.
#include "commands/near_min_value.h"

#include "commands/min_form_error.h"

namespace qv {

std::string nearMinLine(std::string_view word, std::string_view operand, const NearMinResult& result) {
    // The size counts terms or clauses alike, and a size of 1 takes the singular word, as in
    // "nearmindnf v: 1 term, minimal".
    const std::size_t size = result.form.terms.size();
    const bool disjunctive = result.form.kind == MinFormKind::Disjunctive;
    std::string line(word);
    line.append(" ").append(operand).append(": ").append(std::to_string(size)).append(" ");
    line += disjunctive ? (size == 1 ? "term" : "terms") : (size == 1 ? "clause" : "clauses");
    if (result.minimal()) return line + ", minimal";
    return line + ", at least " + std::to_string(result.lowerBound);
}

std::string nearMinValue(Session& session, const Tfuncvector& vector, std::string_view word,
                         std::string_view operand, MinFormKind kind) {
    // Only the session's task control is passed on; its option allowing long tasks plays no part
    // here, unlike in minFormParams.
    const NearMinParams params{session.longTasks};
    const NearMinResult result =
        kind == MinFormKind::Disjunctive ? nearMinDnf(vector, params) : nearMinCnf(vector, params);
    // This sets the error when the search gave no form, so the check must come before the note: a
    // failed call then adds no line about a size or bound.
    const std::string text = minFormText(result.form, session);
    if (session.failed()) return text;
    session.command.notes.push_back(nearMinLine(word, operand, result));
    return text;
}

}  // namespace qv
