// The command executor: every line ends with the session's error cleared and
// its command record empty, whatever happened, and reports at most one error;
// the steps are written only after the output of a command that succeeded.
#include "commands/executor.h"

#include <algorithm>
#include <string_view>

#include "commands/checks.h"
#include "commands/define.h"
#include "commands/derivation_steps.h"
#include "commands/display.h"
#include "commands/housekeeping.h"
#include "engine/engine.h"
#include "engine/lexicon.h"
#include "output/output.h"

namespace qv {

namespace {

// Clears the error and the record of the command however the command ends,
// an input/output failure included, so the next command starts clean.
struct CommandReset {
    Session& session;
    ~CommandReset() {
        session.errorCode = ErrNone;
        session.errorParam.clear();
        session.command = CommandRecord{};
    }
};

// The command a definition makes whose right side begins with the call of a
// keyword that classifies definitions.
CommandKind definitionOf(KeywordRole role) {
    switch (role) {
        case KeywordRole::VectorLiteral: return CommandDefineVector;
        case KeywordRole::FormulaOfVector:
        case KeywordRole::FormulaOfFormula: return CommandDefineExpression;
        case KeywordRole::FunctionBody: return CommandDefineFunction;
        case KeywordRole::Display:
        case KeywordRole::Housekeeping: return CommandShow;
    }
    return CommandDefineFunction;
}

// Why a display names nothing stored. A keyword whose call gives a value is
// not a display of its own: its value is stored under a name first.
std::string unknownDisplayCause(const std::string& name, bool hasArgs) {
    // k:=carnau(...); reaches here as the name "k:=carnau": a display stores nothing.
    if (std::size_t assign = name.find(":="); assign != std::string::npos) {
        const std::string shown = name.substr(assign + 2);
        return quoted(shown + "(") + " shows its result and gives no value to store: write it without " +
               quoted(name.substr(0, assign) + ":=");
    }
    for (const KeywordRow& row : kKeywords) {
        if (row.role == KeywordRole::Display || !hasArgs || row.call.substr(0, row.call.size() - 1) != name) continue;
        const std::string example = name == "vec" ? "v:=vec(0110,(a,b));" : "m:=" + name + "(w);";
        return "\"" + std::string(row.call) + "\" gives a value to store, it is no display: write " + example +
               " and then show the name";
    }
    const std::string example = name.size() <= 40 ? " (such as " + name + ":=...;)" : std::string();
    return quoted(name) + " is not defined: define it first" + example + ", or correct its spelling";
}

}  // namespace

void removeBlanks(std::string& text) { std::erase(text, ' '); }

CommandKind classifyCommand(const Session& session, const std::string& line) {
    std::size_t p = line.find(":=");
    if (p == std::string::npos) return CommandShow;
    std::string_view head = std::string_view(line).substr(0, p);
    if (head.find('(') != std::string_view::npos) return CommandDefineFunction;
    std::string_view afterAssign = std::string_view(line).substr(p + 2);
    std::string_view right = afterAssign.empty() ? afterAssign : afterAssign.substr(0, afterAssign.size() - 1);
    if (std::size_t open = right.find('('); open != std::string_view::npos) right = right.substr(0, open);
    // Assigning a stored name copies its kind.
    if (const Tvariable* v = session.lookup(std::string(right))) {
        switch (v->kind) {
            case KindFunction: return CommandDefineFunction;
            case KindVector: return CommandDefineVector;
            case KindExpression: return CommandDefineExpression;
            default: return CommandShow;
        }
    }
    if (const KeywordRow* row = callAtStart(afterAssign); row && row->classifiesDefinition)
        return definitionOf(row->role);
    return CommandDefineFunction;
}

void showCommand(Session& session, std::string line) {
    if (runHousekeeping(session, line)) return;
    if (startsWithCall(line, Keyword::Carnau)) {
        showKarnaugh(session, line);
        return;
    }
    if (startsWithCall(line, Keyword::Post)) {
        showPostClasses(session, line);
        return;
    }
    if (startsWithCall(line, Keyword::Kmap)) {
        showKmap(session, line);
        return;
    }
    for (const Keyword word : {Keyword::AllMindnf, Keyword::AllMincnf}) {
        if (startsWithCall(line, word)) {
            showAllMinForms(session, line, word);
            return;
        }
    }
    // The stored name stands at the start of the line, followed by ";" or by
    // its argument list. A display with arguments is then read without its ";",
    // as f(a,b).
    std::size_t open = line.find('(');
    bool hasArgs = open != std::string::npos;
    std::string name = hasArgs ? line.substr(0, std::min(open, line.find(';'))) : line.substr(0, line.find(';'));
    const Tvariable* entry = session.lookup(name);
    if (!entry) {
        session.setError(ErrUnknownIdentifier, unknownDisplayCause(name, hasArgs));
        return;
    }
    if (hasArgs) line.pop_back();
    switch (entry->kind) {
        case KindFunction: {
            const Tfunction& f = session.function(*entry);
            Talphabet alpha = headerAlphabet(line);
            if (alpha.top() != f.alphabet.top()) {
                session.setError(ErrWrongAlphabet, quoted(entry->name) + " has " +
                                                       std::to_string(f.alphabet.inputCount()) +
                                                       " inputs, and the display names " +
                                                       std::to_string(alpha.inputCount()));
                return;
            }
            showFunction(session, entry->name, alpha, f);
            break;
        }
        case KindVector:
            showVector(session, entry->name, session.vector(*entry));
            break;
        case KindExpression:
            showExpression(session, entry->name, session.expression(*entry));
            break;
        default:
            session.setError(ErrUnknownIdentifier, quoted(entry->name) + " holds no value");
    }
}

namespace {

// The command proper; `logged` is set once the line has entered the log.
void runCommand(Session& session, const std::string& input, bool& logged) {
    Output* out = session.out;
    if (input.starts_with("//")) {
        if (out) {
            out->comment(input.substr(2));
            out->logCommand(input);
            logged = true;
        }
        return;
    }
    std::string line = input;
    removeBlanks(line);
    if (session.options.redStrings && out) out->echo(line);
    if (std::string fault = syntaxFault(line); !fault.empty()) session.setError(ErrSyntax, std::move(fault));
    if (!session.failed()) {
        if (out) {
            out->logCommand(line);
            logged = true;
        }
        std::size_t assign = line.find(":=");
        std::string head = line.substr(0, assign);
        switch (classifyCommand(session, line)) {
            case CommandShow:
                showCommand(session, line);
                break;
            case CommandDefineFunction:
                defineFunction(session, line);
                if (!session.failed()) {
                    std::size_t open = line.find('(');
                    std::string name = open < assign ? line.substr(0, open) : head;
                    if (const Tvariable* v = session.lookup(name))
                        showDefinedFunction(session, head, session.function(*v));
                }
                break;
            case CommandDefineVector:
                defineVector(session, line);
                if (!session.failed())
                    if (const Tvariable* v = session.lookup(head)) showVector(session, v->name, session.vector(*v));
                break;
            case CommandDefineExpression:
                defineExpression(session, line);
                if (!session.failed())
                    if (const Tvariable* v = session.lookup(head))
                        showExpression(session, v->name, session.expression(*v));
                break;
        }
        // The notes and then the steps of the keyword calls follow the command's own output.
        if (!session.failed() && out) {
            for (const std::string& note : session.command.notes) out->textLine(note);
            writeSteps(*out, session.command.steps);
        }
    }
    if (session.failed()) {
        // A command that failed shows no steps and hands none back.
        session.command.steps.clear();
        if (out) {
            out->error(session.errorCode, session.errorParam, session.command.cause);
            if (session.options.showSteps && !session.command.cause.empty())
                out->textLine(session.command.cause, TextRole::Cause);
        }
    }
}

}  // namespace

CommandOutcome executeCommand(Session& session, const std::string& input) {
    CommandReset reset{session};
    session.errorCode = ErrNone;
    session.errorParam.clear();
    session.command = CommandRecord{};
    CommandOutcome outcome;
    try {
        runCommand(session, input, outcome.logged);
    } catch (const IoError& failure) {
        throw CommandAbandoned(failure, outcome.logged);
    }
    outcome.error = session.errorCode;
    if (outcome.failed()) {
        outcome.param = session.errorParam;
        outcome.cause = std::move(session.command.cause);
    }
    outcome.steps = std::move(session.command.steps);
    return outcome;
}

}  // namespace qv
