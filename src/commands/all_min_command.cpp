// allmindnf(V); allmincnf(V); every minimal form of a vector operand, as
// text lines: a first line with their count and size, then the forms
// numbered from 1 in the tie-break's order (the first is mindnf's or
// mincnf's), at most kMaxListedForms of them:
//   allmindnf v: 2 minimal forms of 2 terms
//   1: a&b|!a&c
//   2: ...
// past that many, the first line ends ", the first 64 listed". The errors are
// the minimal forms': the operand must be a vector (error 3 naming the
// keyword), and the search's refusals and stops are errors 5 and 6.
#include <string>

#include "analyses/all_min.h"
#include "commands/checks.h"
#include "commands/display.h"
#include "commands/min_form_error.h"
#include "commands/operand.h"
#include "engine/lexicon.h"

namespace qv {

void showAllMinForms(Session& session, const std::string& line, Keyword word) {
    const std::size_t cut = keywordCall(word).size();
    // The line ends in ");".
    const std::string operand = line.size() >= cut + 2 ? line.substr(cut, line.size() - cut - 2) : std::string();
    Ttempvar value;
    evaluateOperand(session, operand, value);
    if (!session.failed() && value.kind != KindVector) {
        setWrongType(session, word,
                     std::string(keywordCall(word)) + " lists the minimal forms of a vector: " + quoted(operand) +
                         " is " + kindWords(value.kind) + ", not a vector");
    }
    if (session.failed()) return;
    const bool dnf = word == Keyword::AllMindnf;
    const AllMinResult all =
        dnf ? allMinDnf(value.vector, minFormParams(session)) : allMinCnf(value.vector, minFormParams(session));
    MinFormResult status;
    status.status = all.status;
    status.kind = dnf ? MinFormKind::Disjunctive : MinFormKind::Conjunctive;
    status.stoppedBest = all.stoppedBest;
    status.stoppedBound = all.stoppedBound;
    minFormText(status, session);
    if (session.failed() || !session.out) return;

    std::string head = std::string(keywordParam(word)) + " " + operand + ": " + std::to_string(all.count) +
                       (all.count == 1 ? " minimal form of " : " minimal forms of ") + std::to_string(all.terms) +
                       (dnf ? (all.terms == 1 ? " term" : " terms") : (all.terms == 1 ? " clause" : " clauses"));
    if (static_cast<std::size_t>(all.count) > all.forms.size()) {
        head += ", the first " + std::to_string(all.forms.size()) + " listed";
    }
    session.out->textLine(head);
    for (std::size_t i = 0; i < all.forms.size(); ++i) {
        session.out->textLine(std::to_string(i + 1) + ": " + all.forms[i].text());
    }
}

}  // namespace qv
