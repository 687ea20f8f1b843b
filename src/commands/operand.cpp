// The operand evaluator: a vector literal or stored vector gives a truth
// vector, anything else gives formula text with its references expanded and
// its keyword calls replaced by their values. An evaluation that fails sets
// the error and leaves `result` for the caller to ignore.
#include "commands/operand.h"

#include <algorithm>

#include "analyses/normal_forms.h"
#include "commands/checks.h"
#include "commands/derivation_steps.h"
#include "commands/expand.h"
#include "commands/near_min_value.h"
#include "engine/engine.h"
#include "engine/scan.h"

namespace qv {

namespace {

// Keyword calls and vector literals may nest inside each other; each level is
// one recursive evaluation. Deeper nesting than this is refused with error 5
// so that no input can exhaust the stack.
constexpr int kMaxOperandNesting = 200;

// Every pass over an operand (expansion, classification, replacement of a
// keyword call) is charged with the length of the text it works on. A formula
// whose expansion copies keyword calls many times over would otherwise make
// the evaluation run for minutes; past this budget it fails with error 5.
constexpr std::size_t kOperandWorkBudget = 32 * kMaxFormulaLength;

struct Evaluation {
    Session& session;
    std::size_t work = 0;
};

bool isPowerOfTwo(std::size_t n) { return n != 0 && (n & (n - 1)) == 0; }

void evaluate(Evaluation& ev, std::string text, Ttempvar& result, int depth);

// A vector literal, the vector keyword's call followed by component "," header
// ")", or the name of a stored vector.
void vectorOperand(Evaluation& ev, const std::string& text, Ttempvar& result, int depth) {
    Session& session = ev.session;
    result.kind = KindVector;

    if (!startsWithCall(text, Keyword::Vec)) {
        const Tvariable* entry = session.lookup(text);
        if (entry && entry->kind == KindVector) {
            result.vector = session.vector(*entry);
        } else {
            setWrongType(session, Keyword::Vec, quoted(text) + " is not a stored vector");
        }
        return;
    }

    // The component ends at the first comma outside its own parentheses; the
    // header is the rest without the closing ")" of the literal. A literal
    // without such a comma has an empty header, that is no inputs.
    const std::size_t begin = keywordCall(Keyword::Vec).size();
    const std::size_t end = text.size() > begin ? text.size() - 1 : begin;
    const std::size_t comma = topLevelComma(text, begin);
    std::string component;
    std::string header;
    if (comma == std::string::npos) {
        component = text.substr(begin, end - begin);
    } else {
        component = text.substr(begin, comma - begin);
        if (end > comma + 1) header = text.substr(comma + 1, end - comma - 1);
    }

    const Talphabet alphabet = headerAlphabet(header);
    if (!checkAlphabet(session, alphabet)) {
        session.setError(ErrWrongAlphabet, alphabetCause(session, alphabet));
        return;
    }

    // A bit string holds 0, 1 and "-" for a don't-care row.
    const bool allDigits = std::all_of(component.begin(), component.end(),
                                       [](char c) { return c >= '0' && c <= '9'; });
    const bool allBits = std::all_of(component.begin(), component.end(),
                                     [](char c) { return c == '0' || c == '1' || c == '-'; });
    if (allDigits && !allBits) {
        setWrongType(session, Keyword::Vec,
                     "the bit string " + quoted(component) + " of vec( holds digits other than 0 and 1");
        return;
    }
    if (allBits) {
        // The bit count must be a power of two that fits a truth vector. It is
        // not compared with the header: readers go by `top`, not by the inputs.
        if (!isPowerOfTwo(component.size()) || component.size() > static_cast<std::size_t>(kMaxVectorValues)) {
            setWrongType(session, Keyword::Vec,
                         "the bit string of vec( has " + std::to_string(component.size()) +
                             " bits: a vector holds 1, 2, 4, 8 ... bits, at most " +
                             std::to_string(kMaxVectorValues) + " (" + std::to_string(kMaxVectorInputs) +
                             " inputs)");
            return;
        }
        Tfuncvector& v = result.vector;
        v.top = static_cast<int>(component.size()) - 1;
        v.values.assign(component.size(), 0);
        for (std::size_t j = 0; j < component.size(); ++j)
            v.values[j] = component[j] == '-' ? kDontCare : component[j] == '1' ? 1 : 0;
        v.alphabet = alphabet;
        return;
    }

    // A formula over the header's inputs.
    if (!checkIdentifiers(session, component, alphabet)) {
        session.setError(ErrUnknownIdentifier, unknownNameCause(session, component, alphabet));
        return;
    }
    Ttempvar inner;
    evaluate(ev, component, inner, depth + 1);
    if (session.failed()) return;
    if (inner.kind != KindExpression) {
        setWrongType(session, Keyword::Vec, "the first part of vec( is a vector, where a bit string or a formula belongs");
        return;
    }
    Tfunction f;
    if (!buildOverAlphabet(session, inner.text, alphabet, f)) return;
    if (!truthVector(f, result.vector))
        session.setError(ErrUnallowed, "vec( has " + std::to_string(realInputCount(f.alphabet)) +
                                           " inputs: a vector holds " + std::to_string(kMaxVectorInputs) +
                                           " inputs at most");
}

// The keyword calls that stand inside a formula operand, and the kind their
// argument must have.
bool isValueCall(const KeywordRow& row) {
    return row.role == KeywordRole::FormulaOfVector || row.role == KeywordRole::FormulaOfFormula;
}
int requiredKind(const KeywordRow& row) {
    return row.role == KeywordRole::FormulaOfFormula ? KindExpression : KindVector;
}

// The formula text a keyword makes of a vector, or the empty string with the
// error set. Both minimal forms take one path, which also records their steps;
// the near-minimal ones note how near they came, naming the `operand` text.
// The polynomial is of a whole function, so a vector with a don't-care row is
// refused as the wrong type for it.
std::string formulaOfVector(Keyword word, const Tfuncvector& vector, std::string_view operand, Session& session) {
    switch (word) {
        case Keyword::Nearmindnf:
            return nearMinValue(session, vector, keywordParam(word), operand, MinFormKind::Disjunctive);
        case Keyword::Nearmincnf:
            return nearMinValue(session, vector, keywordParam(word), operand, MinFormKind::Conjunctive);
        case Keyword::Sdnf: return sdnfText(vector);
        case Keyword::Scnf: return scnfText(vector);
        case Keyword::Mindnf:
            return minFormValue(session, vector, keywordParam(word), MinFormKind::Disjunctive);
        case Keyword::Mincnf:
            return minFormValue(session, vector, keywordParam(word), MinFormKind::Conjunctive);
        case Keyword::Poly:
            if (vector.hasDontCare()) {
                setWrongType(session, word, "poly( needs a vector without don't-care rows (\"-\")");
                return std::string();
            }
            return polyValue(session, vector, keywordParam(word));
        default:
            // No other keyword makes a formula of a vector.
            session.setError(ErrUnallowed, "the keyword makes no formula of a vector");
            return std::string();
    }
}

// A formula, possibly with keyword calls. Returns true when `text` has been
// replaced by the text with its first keyword call evaluated, so that the
// caller evaluates it again from the start.
bool expressionOperand(Evaluation& ev, std::string& text, Ttempvar& result, int depth) {
    Session& session = ev.session;
    result.kind = KindExpression;

    std::size_t p = std::string::npos;
    const KeywordRow* keyword = nullptr;
    for (const KeywordRow& row : kKeywords) {
        if (!isValueCall(row)) continue;
        std::size_t at = text.find(row.call);
        if (at != std::string::npos && (p == std::string::npos || at < p)) {
            p = at;
            keyword = &row;
        }
    }

    if (!keyword) {
        if (text.find(keywordParam(Keyword::Vec)) != std::string::npos) {
            session.setError(ErrUnallowed, "vec( stands inside a formula: a vector literal stands alone, or as the "
                                           "operand of mindnf(, mincnf(, sdnf(, scnf( or poly(");
            return false;
        }
        // A stored vector named as a whole name in a formula has no formula text.
        const std::string padded = " " + text + " ";
        for (const Tvariable& v : session.vars) {
            if (v.name.empty()) continue;
            std::size_t at = padded.find(v.name);
            if (at == std::string::npos) continue;
            std::size_t after = at + v.name.size();
            if (at > 0 && isStatementSeparator(padded[at - 1]) && after < padded.size() &&
                isStatementSeparator(padded[after]) &&
                v.kind == KindVector) {
                const std::string shown = v.name.size() <= 40 ? v.name : std::string("v");
                session.setError(ErrUnallowed, quoted(v.name) + " is a vector and has no formula: write sdnf(" +
                                                   shown + ") or mindnf(" + shown + ") in its place");
                return false;
            }
        }
        result.text = text;
        return false;
    }

    const std::size_t argStart = p + keyword->call.size();
    const std::string arg = callArgument(text, argStart);
    Ttempvar inner;
    evaluate(ev, arg, inner, depth + 1);
    // The argument's own error stands only when the argument has the kind the
    // keyword needs; otherwise the keyword reports the wrong type.
    if (inner.kind != requiredKind(*keyword)) {
        const bool wantsVector = requiredKind(*keyword) == KindVector;
        setWrongType(session, keyword->id,
                     std::string(keyword->call) + " needs " + (wantsVector ? "a vector" : "a formula") + ", and " +
                         quoted(arg) + " is " + (wantsVector ? "a formula" : "a vector") +
                         (wantsVector ? ": write a vector literal vec(...) or the name of a stored vector" : ""));
    }
    if (session.failed()) return false;

    if (keyword->role == KeywordRole::FormulaOfFormula) {
        result.text = inner.text;  // text around the call is dropped
        return false;
    }

    const std::string replacement = formulaOfVector(keyword->id, inner.vector, arg, session);
    if (session.failed()) return false;

    const std::size_t callEnd = std::min(text.size(), argStart + arg.size() + 1);
    std::string next;
    next.reserve(p + replacement.size() + (text.size() - callEnd));
    next.append(text, 0, p).append(replacement).append(text, callEnd, std::string::npos);
    if (next.size() > kMaxFormulaLength) {
        session.setError(ErrUnallowed, "the formula grows past " + std::to_string(kMaxFormulaLength) +
                                           " characters, its longest, when " + std::string(keyword->call) +
                                           ") is replaced by its value");
        return false;
    }
    text = std::move(next);
    return true;
}

// Gives up on an operand that nests too deeply or costs too much. The text is
// classified without being evaluated, so that an enclosing keyword call of the
// matching kind keeps this error rather than reporting a wrong type.
void refuse(Session& session, const std::string& text, Ttempvar& result, std::string cause) {
    result.kind = operandKind(session, text);
    session.setError(ErrUnallowed, std::move(cause));
}

void evaluate(Evaluation& ev, std::string text, Ttempvar& result, int depth) {
    Session& session = ev.session;
    if (depth > kMaxOperandNesting)
        return refuse(session, text, result,
                      "the keyword calls and vector literals nest more than " + std::to_string(kMaxOperandNesting) +
                          " levels deep");
    for (;;) {
        ev.work += text.size();
        if (ev.work > kOperandWorkBudget)
            return refuse(session, text, result,
                          "evaluating the operand copies its keyword calls over and over, past " +
                              std::to_string(kOperandWorkBudget) + " characters of work: write it in smaller steps");
        expandReferences(session, text);
        if (session.failed()) return;
        ev.work += text.size();
        if (operandKind(session, text) == KindVector) {
            vectorOperand(ev, text, result, depth);
            return;
        }
        // After a keyword call has been replaced by its value, the whole new
        // text is an operand of its own: expand and classify it again.
        if (!expressionOperand(ev, text, result, depth)) return;
    }
}

}  // namespace

int operandKind(const Session& session, std::string_view text) {
    if (startsWithCall(text, Keyword::Vec)) return KindVector;
    const Tvariable* entry = session.lookup(std::string(text));
    return entry && entry->kind == KindVector ? KindVector : KindExpression;
}

std::string callArgument(std::string_view text, std::size_t start) {
    if (start >= text.size()) return std::string();
    return std::string(text.substr(start, closingParen(text, start) - start));
}

void setWrongType(Session& session, Keyword keyword, std::string cause) {
    session.setWrongType(std::string(keywordParam(keyword)), std::move(cause));
}

void setBuildError(Session& session, BuildStatus status, std::string_view formula, const Talphabet& alphabet) {
    if (status == BuildStatus::UnknownName) {
        session.setError(buildError(status), outsideAlphabetCause(session, formula, alphabet));
        return;
    }
    session.setError(buildError(status), "the formula nests " + std::to_string(kMaxTreeDepth) +
                                             " levels of parentheses or operators or more");
}

std::string kindWords(int kind) {
    switch (kind) {
        case KindFunction: return "a function";
        case KindVector: return "a vector";
        case KindExpression: return "an expression";
        default: return "nothing stored";
    }
}

bool evaluateFormula(Session& session, const std::string& text, std::string& formula) {
    Ttempvar value;
    evaluateOperand(session, text, value);
    if (session.failed()) return false;
    // A value that is a vector leaves no formula text.
    if (value.kind != KindExpression) {
        setWrongType(session, Keyword::Vec,
                     quoted(text) + " is a vector, where a formula belongs: a vector is stored with v:=...;");
        return false;
    }
    formula = std::move(value.text);
    return true;
}

bool buildOverAlphabet(Session& session, std::string_view formula, const Talphabet& alphabet, Tfunction& out) {
    if (!namesInAlphabet(formula, alphabet)) {
        session.setError(ErrWrongAlphabet, outsideAlphabetCause(session, formula, alphabet));
        return false;
    }
    const BuildStatus status = buildFunction(formula, alphabet, out);
    if (status != BuildStatus::Ok) {
        setBuildError(session, status, formula, alphabet);
        return false;
    }
    return true;
}

void evaluateOperand(Session& session, std::string text, Ttempvar& result) {
    result = Ttempvar{};
    Evaluation ev{session};
    evaluate(ev, std::move(text), result, 0);
}

}  // namespace qv
