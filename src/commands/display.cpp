// The displays of stored values: functions with their truth tables,
// vectors, expressions and the picture after a definition, and the steps the
// display commands share (building an operand, the truth table, one display
// with its numbered picture).
#include "commands/display.h"

#include <algorithm>

#include "commands/checks.h"
#include "commands/operand.h"
#include "engine/engine.h"

namespace qv {

bool buildOperand(Session& session, const std::string& text, const Talphabet& alphabet, Tfunction& out) {
    Ttempvar value;
    evaluateOperand(session, text, value);
    if (session.failed()) return false;
    if (value.kind != KindExpression) {
        setWrongType(session, Keyword::Vec, quoted(text) + " is a vector, where a formula belongs");
        return false;
    }
    BuildStatus status = buildFunction(value.text, alphabet, out);
    if (status != BuildStatus::Ok) {
        setBuildError(session, status, value.text, alphabet);
        return false;
    }
    return true;
}

bool truthTable(Session& session, const Tfunction& function, TruthTable& out) {
    Tfuncvector vector;
    if (function.empty() || !truthVector(function, vector)) {
        // More inputs than a truth vector holds: no table rather than a partial one.
        session.setError(ErrUnallowed, "no truth table: it is made for at most " + std::to_string(kMaxVectorInputs) +
                                           " inputs");
        return false;
    }
    out.inputs.clear();
    for (int k = 2; k <= function.alphabet.top(); ++k) {
        const std::string& name = function.alphabet.names[static_cast<std::size_t>(k)];
        if (name != "0" && name != "1") out.inputs.push_back(name);
    }
    const std::size_t rows = std::min(static_cast<std::size_t>(vector.top) + 1, vector.values.size());
    out.values.assign(vector.values.begin(), vector.values.begin() + static_cast<std::ptrdiff_t>(rows));
    return true;
}

PictureOutcome showWithPicture(Session& session, const Tfunction* picture,
                               const std::function<PictureOutcome(Output& out, int pictureNumber)>& show) {
    PictureOutcome shown = PictureOutcome::NotDrawn;
    if (session.out) {
        const int number = ++session.pictCount;
        shown = show(*session.out, number);
        if (shown != PictureOutcome::Saved) --session.pictCount;
    }
    if (shown == PictureOutcome::Refused) {
        session.setError(ErrUnallowed, session.out->refusalReason());
    } else if (picture && picture->empty() && !session.failed()) {
        // No tree only follows a failed evaluation, whose error tells the user more.
        session.setError(ErrUnallowed, "there is no formula to draw");
    }
    return shown;
}

namespace {

// The distinct input names of `shown` in order of first occurrence, without
// the constants "0" and "1".
Talphabet reducedAlphabet(const Talphabet& shown) {
    Talphabet reduced;
    for (int i = 2; i <= shown.top(); ++i) {
        const std::string& name = shown.names[static_cast<std::size_t>(i)];
        if (name == "0" || name == "1") continue;
        bool seen = false;
        for (int j = 2; j <= reduced.top(); ++j)
            if (reduced.names[static_cast<std::size_t>(j)] == name) seen = true;
        if (!seen) reduced.append(name);
    }
    return reduced;
}

}  // namespace

void showFunction(Session& session, const std::string& name, const Talphabet& shownAs,
                  const Tfunction& function) {
    // The leaves index the function's own alphabet; other names must line up one to one.
    if (function.empty() || shownAs.top() != function.alphabet.top()) {
        session.setError(ErrWrongAlphabet, quoted(name) + " has " + std::to_string(function.alphabet.inputCount()) +
                                               " inputs, and the display names " +
                                               std::to_string(shownAs.inputCount()));
        return;
    }
    Tfunction shown = function;
    shown.alphabet = shownAs;
    const std::string formula = formulaText(shown);

    // The table has one column per distinct real name of the display, so
    // f(x,1,x) is tabled over x alone. A table that cannot be made leaves the
    // rest of the display standing and reports its error afterwards.
    Tfunction tableFunction;
    bool haveTable = buildOperand(session, formula, reducedAlphabet(shownAs), tableFunction);
    if (haveTable && realInputCount(tableFunction.alphabet) > kMaxVectorInputs) {
        session.setError(ErrUnallowed, "no truth table for " + std::to_string(realInputCount(tableFunction.alphabet)) +
                                           " inputs: it is made for at most " + std::to_string(kMaxVectorInputs));
        haveTable = false;
    }
    TruthTable table;
    if (haveTable) haveTable = truthTable(session, tableFunction, table);
    showWithPicture(session, &function, [&](Output& out, int number) {
        return out.functionDisplay(name, shownAs, function, formula, haveTable ? &table : nullptr, number);
    });
}

void showVector(Session& session, const std::string& name, const Tfuncvector& vector) {
    if (session.out) session.out->vectorDisplay(name, vector);
}

void showExpression(Session& session, const std::string& name, const std::string& text) {
    Tfunction picture;
    if (!buildOperand(session, text, scanAlphabet(text), picture)) return;
    showWithPicture(session, &picture,
                    [&](Output& out, int number) { return out.expressionDisplay(name, text, picture, number); });
}

void showDefinedFunction(Session& session, const std::string& head, const Tfunction& function) {
    if (function.empty()) {
        showWithPicture(session, nullptr, [&](Output& out, int number) {
            return out.functionDefinition(head, std::string(), nullptr, number);
        });
        return;
    }
    const std::string formula = formulaText(function);
    // The picture is built as for an expression display with no name. The
    // function has just passed its definition, so should its own text not
    // evaluate again (an input named like a keyword, such as mindnf, is not
    // scanned as a name) the stored tree is drawn instead and no error is left.
    const std::uint8_t code = session.errorCode;
    const std::string param = session.errorParam;
    const std::string cause = session.command.cause;
    Tfunction picture;
    if (!buildOperand(session, formula, scanAlphabet(formula), picture)) {
        session.errorCode = code;
        session.errorParam = param;
        session.command.cause = cause;
        picture = function;
    }
    const Tfunction* shown = picture.empty() ? nullptr : &picture;
    showWithPicture(session, shown,
                    [&](Output& out, int number) { return out.functionDefinition(head, formula, shown, number); });
}

}  // namespace qv
