#include "commands/display.h"

#include "analyses/karnaugh.h"
#include "analyses/post.h"
#include "commands/checks.h"
#include "commands/operand.h"
#include "engine/engine.h"
#include "output/output.h"

namespace qv {

namespace {

// Evaluates formula text as an operand and builds its function over
// `alphabet`. Returns false when that is not possible; the error is then set
// (the evaluation's own error when it recorded one, else the build error).
bool buildOperand(Session& session, const std::string& text, const Talphabet& alphabet, Tfunction& out) {
    Ttempvar value;
    evaluateOperand(session, text, value);
    if (session.failed()) return false;
    if (value.kind != KindExpression) {
        session.setWrongType("vec");
        return false;
    }
    BuildStatus status = buildFunction(value.text, alphabet, out);
    if (status != BuildStatus::Ok) {
        session.setError(buildError(status));
        return false;
    }
    return true;
}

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

// True when the vector holds exactly one value for every assignment of its
// real inputs. A literal such as vec(01,(x,y)) keeps its header as given and
// then holds fewer (or more) values than its inputs span.
bool valuesMatchInputs(const Tfuncvector& v) {
    int n = realInputCount(v.alphabet);
    if (n > kMaxVectorInputs) return false;
    std::size_t rows = std::size_t{1} << n;
    return v.values.size() == rows && static_cast<std::size_t>(v.top) + 1 == rows;
}

}  // namespace

void showFunction(Session& session, const std::string& name, const Talphabet& shownAs,
                  const Tfunction& function) {
    // The leaves index the function's own alphabet; other names must line up one to one.
    if (function.empty() || shownAs.top() != function.alphabet.top()) {
        session.setError(ErrWrongAlphabet);
        return;
    }
    Tfunction shown = function;
    shown.alphabet = shownAs;
    const std::string formula = formulaText(shown);

    // The table has one column per distinct real name of the display, so
    // f(x,1,x) is tabled over x alone. A table that cannot be made leaves the
    // rest of the display standing and reports its error afterwards.
    Tfunction table;
    bool haveTable = buildOperand(session, formula, reducedAlphabet(shownAs), table);
    if (haveTable && realInputCount(table.alphabet) > kMaxVectorInputs) {
        session.setError(ErrUnallowed);
        haveTable = false;
    }
    if (session.out) session.out->functionDisplay(name, shownAs, function, formula, haveTable ? &table : nullptr);
}

void showVector(Session& session, const std::string& name, const Tfuncvector& vector) {
    if (session.out) session.out->vectorDisplay(name, vector);
}

void showExpression(Session& session, const std::string& name, const std::string& text) {
    Tfunction picture;
    if (!buildOperand(session, text, scanAlphabet(text), picture)) return;
    if (session.out) session.out->expressionDisplay(name, text, picture);
}

void showDefinedFunction(Session& session, const std::string& head, const Tfunction& function) {
    if (function.empty()) {
        if (session.out) session.out->functionDefinition(head, std::string(), nullptr);
        return;
    }
    const std::string formula = formulaText(function);
    // The picture is built as for an expression display with no name. The
    // function has just passed its definition, so should its own text not
    // evaluate again (an input named like a keyword, such as mindnf, is not
    // scanned as a name) the stored tree is drawn instead and no error is left.
    const std::uint8_t code = session.errorCode;
    const std::string param = session.errorParam;
    Tfunction picture;
    if (!buildOperand(session, formula, scanAlphabet(formula), picture)) {
        session.errorCode = code;
        session.errorParam = param;
        picture = function;
    }
    if (session.out) session.out->functionDefinition(head, formula, picture.empty() ? nullptr : &picture);
}

void showPostClasses(Session& session, const std::string& line) {
    const std::size_t cut = std::string("post(").size();
    const std::string operand = line.size() >= cut + 2 ? line.substr(cut, line.size() - cut - 2) : std::string();
    Ttempvar value;
    evaluateOperand(session, operand, value);
    if (value.kind != KindVector) session.setWrongType("post");
    if (session.failed()) return;
    if (session.out) session.out->textLine(postLine(operand, postClasses(value.vector)));
}

void showKarnaugh(Session& session, const std::string& line) {
    const std::size_t cut = std::string("carnau(").size();
    const std::string inner = line.size() >= cut + 2 ? line.substr(cut, line.size() - cut - 2) : std::string();

    // carnau(operand,(rows),(columns)): the operand ends at the first comma
    // outside parentheses.
    std::string operand;
    std::string groups;
    long level = 0;
    for (std::size_t i = 0; i < inner.size(); ++i) {
        char c = inner[i];
        if (c == '(') ++level;
        else if (c == ')') --level;
        else if (c == ',' && level == 0) {
            operand = inner.substr(0, i);
            groups = inner.substr(i + 1);
            break;
        }
    }
    std::string rowsText;
    std::string columnsText;
    std::size_t split = groups.find("),(");
    if (split != std::string::npos) {
        rowsText = groups.substr(0, split + 1);
        columnsText = groups.substr(split + 2);
    } else if (!groups.empty()) {
        columnsText = groups.substr(1);
    }
    const Talphabet rows = headerAlphabet(rowsText);
    const Talphabet columns = headerAlphabet(columnsText);
    if (!checkAlphabet(session, rows) || !checkAlphabet(session, columns)) {
        session.setError(ErrUnknownIdentifier);
        return;
    }

    const std::size_t paren = operand.find('(');
    const std::string name = paren == std::string::npos ? operand : operand.substr(0, paren);
    const Tvariable* entry = session.lookup(name);
    if (!entry) {
        session.setError(ErrUnknownIdentifier);
        return;
    }
    const int groupInputs = rows.inputCount() + columns.inputCount();

    Tfuncvector vector;
    if (entry->kind == KindFunction) {
        const Tfunction& stored = session.function(*entry);
        if (stored.alphabet.inputCount() != groupInputs) {
            session.setError(ErrWrongAlphabet);
            return;
        }
        Tfunction f;
        if (paren == std::string::npos) {
            // A bare name stands for the function under its own input names.
            f = stored;
        } else if (!buildOperand(session, operand, scanAlphabet(operand.substr(paren)), f)) {
            return;
        }
        if (!truthVector(f, vector)) {
            session.setError(ErrUnallowed);
            return;
        }
    } else if (entry->kind == KindVector) {
        vector = session.vector(*entry);
        if (vector.alphabet.inputCount() != groupInputs) {
            session.setError(ErrWrongAlphabet);
            return;
        }
    } else {
        const std::string& text = session.expression(*entry);
        Tfunction f;
        BuildStatus status = buildFunction(text, scanAlphabet(text), f);
        if (status != BuildStatus::Ok) {
            session.setError(buildError(status));
            return;
        }
        if (f.alphabet.inputCount() != groupInputs) {
            session.setError(ErrWrongAlphabet);
            return;
        }
        if (!truthVector(f, vector)) {
            session.setError(ErrUnallowed);
            return;
        }
    }

    // Every cell must come from one value of the vector: the groups name each
    // input exactly once, and the vector holds one value per assignment.
    KarnaughGrid grid;
    if (!valuesMatchInputs(vector) || !karnaughGrid(vector, rows, columns, grid)) {
        session.setError(ErrWrongAlphabet);
        return;
    }
    if (session.out) session.out->karnaughMap(vector, rows, columns);
}

}  // namespace qv
