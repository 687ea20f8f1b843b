// carnau(operand,(rows),(columns)): the Karnaugh map of a stored function,
// vector or expression, or of a vector literal, and the reading of such an
// operand that kmap shares.
// The command reads the whole grid (analyses/karnaugh) and hands it to the
// output finished; every refusal is its own error, set before anything is
// shown.
#include "analyses/karnaugh.h"
#include "commands/checks.h"
#include "commands/display.h"
#include "commands/operand.h"
#include "engine/engine.h"

namespace qv {

// A literal such as vec(01,(x,y)) keeps its header as given and then holds
// fewer (or more) values than its inputs span.
bool valuesMatchInputs(const Tfuncvector& v) {
    int n = realInputCount(v.alphabet);
    if (n > kMaxVectorInputs) return false;
    std::size_t rows = std::size_t{1} << n;
    return v.values.size() == rows && static_cast<std::size_t>(v.top) + 1 == rows;
}

std::string valuesCause(const Tfuncvector& v, const std::string& operand) {
    const int n = realInputCount(v.alphabet);
    if (n > kMaxVectorInputs)
        return quoted(operand) + " has " + std::to_string(n) + " inputs: a map is made of " +
               std::to_string(kMaxVectorInputs) + " at most";
    return quoted(operand) + " holds " + std::to_string(v.values.size()) + " values, and its " + std::to_string(n) +
           " inputs " + inputList(v.alphabet) + " need " + std::to_string(std::size_t{1} << n);
}

bool karnaughOperand(Session& session, const std::string& operand, int inputs, Tfuncvector& out) {
    auto wrongCount = [inputs](int count) { return inputs >= 0 && count != inputs; };
    const std::size_t paren = operand.find('(');
    const std::string name = paren == std::string::npos ? operand : operand.substr(0, paren);
    auto countCause = [&](int count) {
        return "the groups of carnau( name " + std::to_string(inputs) + " inputs, and " + quoted(name) + " has " +
               std::to_string(count);
    };
    auto tooWide = [&](const Tfunction& f) {
        return quoted(name) + " has " + std::to_string(realInputCount(f.alphabet)) + " inputs: a map is made of " +
               std::to_string(kMaxVectorInputs) + " at most";
    };
    // A vector literal stands for its vector, as in post(.
    if (startsWithCall(operand, Keyword::Vec)) {
        Ttempvar value;
        evaluateOperand(session, operand, value);
        if (session.failed()) return false;
        out = std::move(value.vector);
        if (wrongCount(out.alphabet.inputCount())) {
            session.setError(ErrWrongAlphabet, "the groups of carnau( name " + std::to_string(inputs) +
                                                   " inputs, and " + quoted(operand) + " has " +
                                                   std::to_string(out.alphabet.inputCount()));
            return false;
        }
        return true;
    }

    const Tvariable* entry = session.lookup(name);
    if (!entry) {
        session.setError(ErrUnknownIdentifier, quoted(name) + " is not defined: define it first, or correct its spelling");
        return false;
    }

    if (entry->kind == KindFunction) {
        const Tfunction& stored = session.function(*entry);
        if (wrongCount(stored.alphabet.inputCount())) {
            session.setError(ErrWrongAlphabet, countCause(stored.alphabet.inputCount()));
            return false;
        }
        Tfunction f;
        if (paren == std::string::npos) {
            // A bare name stands for the function under its own input names.
            f = stored;
        } else if (!buildOperand(session, operand, scanAlphabet(operand.substr(paren)), f)) {
            return false;
        }
        if (!truthVector(f, out)) {
            session.setError(ErrUnallowed, tooWide(f));
            return false;
        }
    } else if (entry->kind == KindVector) {
        out = session.vector(*entry);
        if (wrongCount(out.alphabet.inputCount())) {
            session.setError(ErrWrongAlphabet, countCause(out.alphabet.inputCount()));
            return false;
        }
    } else {
        const std::string& text = session.expression(*entry);
        Tfunction f;
        const Talphabet alphabet = scanAlphabet(text);
        BuildStatus status = buildFunction(text, alphabet, f);
        if (status != BuildStatus::Ok) {
            setBuildError(session, status, text, alphabet);
            return false;
        }
        if (wrongCount(f.alphabet.inputCount())) {
            session.setError(ErrWrongAlphabet, countCause(f.alphabet.inputCount()));
            return false;
        }
        if (!truthVector(f, out)) {
            session.setError(ErrUnallowed, tooWide(f));
            return false;
        }
    }
    return true;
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
        session.setError(ErrUnknownIdentifier,
                         "in the groups of carnau(: " +
                             alphabetCause(session, checkAlphabet(session, rows) ? columns : rows));
        return;
    }

    Tfuncvector vector;
    if (!karnaughOperand(session, operand, rows.inputCount() + columns.inputCount(), vector)) return;

    // Every cell must come from one value of the vector: the groups name each
    // input exactly once, and the vector holds one value per assignment.
    KarnaughGrid grid;
    if (!valuesMatchInputs(vector)) {
        session.setError(ErrWrongAlphabet, valuesCause(vector, operand));
        return;
    }
    if (!karnaughGrid(vector, rows, columns, grid)) {
        session.setError(ErrWrongAlphabet, "the groups " + inputList(rows) + " and " + inputList(columns) +
                                               " of carnau( must name each input of " + quoted(operand) +
                                               " exactly once");
        return;
    }
    if (session.out) session.out->karnaughMap(rows, columns, grid);
}

}  // namespace qv
