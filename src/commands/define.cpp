// The definition commands. A definition either stores its value under the
// name or, when any step fails, sets the error and leaves the workspace as it
// was.
#include "commands/define.h"

#include "commands/checks.h"
#include "commands/expand.h"
#include "commands/operand.h"
#include "engine/engine.h"
#include "engine/lexicon.h"

namespace qv {

namespace {

// A definition line split at its first ":=": the head before it and the body
// after it without the final ";".
struct Definition {
    std::string head;
    std::string body;
};

bool splitDefinition(Session& session, const std::string& line, Definition& out) {
    std::size_t assign = line.find(":=");
    if (assign == std::string::npos) {
        session.setError(ErrSyntax, "a definition needs \":=\" between the name and its value");
        return false;
    }
    out.head = line.substr(0, assign);
    std::size_t bodyStart = assign + 2;
    std::size_t bodyEnd = line.size() > bodyStart ? line.size() - 1 : bodyStart;
    out.body = line.substr(bodyStart, bodyEnd - bodyStart);
    return true;
}

}  // namespace

void defineFunction(Session& session, const std::string& line) {
    Definition def;
    if (!splitDefinition(session, line, def)) return;
    const std::size_t paren = def.head.find('(');
    const std::string name = paren == std::string::npos ? def.head : def.head.substr(0, paren);

    std::string body = def.body;
    if (startsWithCall(body, Keyword::Func)) {
        const std::size_t cut = keywordCall(Keyword::Func).size();
        body = body.size() > cut ? body.substr(cut, body.size() - cut - 1) : std::string();
    }

    const Talphabet alphabet = headerAlphabet(def.head);
    if (!checkAlphabet(session, alphabet)) {
        session.setError(ErrWrongAlphabet, alphabetCause(session, alphabet));
        return;
    }
    // A body whose value is a vector leaves no formula to build the function from.
    std::string formula;
    if (!evaluateFormula(session, body, formula)) return;
    if (!checkIdentifiers(session, formula, alphabet)) {
        session.setError(ErrUnknownIdentifier, unknownNameCause(session, formula, alphabet));
        return;
    }
    Tfunction f;
    if (!buildOverAlphabet(session, formula, alphabet, f)) return;
    session.storeFunction(name, std::move(f));
}

void defineVector(Session& session, const std::string& line) {
    std::string clean = line;
    std::erase(clean, ' ');
    Definition def;
    if (!splitDefinition(session, clean, def)) return;

    Tfuncvector value;
    if (def.body.find(keywordCall(Keyword::Vec)) != std::string::npos) {
        Ttempvar t;
        evaluateOperand(session, def.body, t);
        if (!session.failed() && t.kind != KindVector)
            setWrongType(session, Keyword::Vec,
                         quoted(def.body) + " is a formula, where a vector belongs: a vector is vec(...) alone");
        if (session.failed()) return;
        value = std::move(t.vector);
    } else {
        const Tvariable* entry = session.lookup(def.body);
        if (!entry) {
            session.setError(ErrUnknownIdentifier, quoted(def.body) + " is not a stored name: define it first");
            return;
        }
        if (entry->kind != KindVector) {
            session.setWrongType(std::string(), quoted(def.body) + " is " + kindWords(entry->kind) + ", not a vector");
            return;
        }
        value = session.vector(*entry);
    }
    session.storeVector(def.head, std::move(value));
}

void defineExpression(Session& session, const std::string& line) {
    Definition def;
    if (!splitDefinition(session, line, def)) return;
    // The value of a keyword call is evaluated again as a whole; should that
    // leave the name of a stored vector, there is no formula text to store.
    std::string formula;
    if (!evaluateFormula(session, def.body, formula)) return;
    // The formula is expanded: any reference left in it to the name being
    // defined could only be to this new value. One that no call can drop
    // would make every later formula naming it fail, so it is not stored.
    if (refersToItselfOutsideCalls(def.head, formula)) {
        session.setError(ErrUnallowed, quoted(def.head) + " refers to itself: its value " + quoted(formula) +
                                           " names it outside every call, so its expansion would never end; "
                                           "choose another name or leave the name out of its value");
        return;
    }
    session.storeExpression(def.head, std::move(formula));
}

}  // namespace qv
