// The workspace of one user: the name table, the three stores, the state of the
// command being executed and the options that commands read. Everything that a
// command changes lives here, so independent sessions never meet.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "workspace/long_task.h"
#include "workspace/types.h"

namespace qv {

class Output;

// Error numbers of a command; 0 means none.
enum : std::uint8_t {
    ErrNone = 0,
    ErrSyntax = 1,
    ErrUnknownIdentifier = 2,
    ErrWrongType = 3,
    ErrWrongAlphabet = 4,
    ErrUnallowed = 5,
    ErrLongTask = 6,
};

// The message of an error without page markup, e.g. `wrong type of parameter in "vec"`.
std::string errorMessage(std::uint8_t code, const std::string& param);

// One fragment of the derivation steps shown after a command's result: a line
// of text, or a table of text cells whose first row is its header.
struct StepFragment {
    enum class Kind { Line, Table };
    Kind kind = Kind::Line;
    std::string text;                             // a line
    std::vector<std::vector<std::string>> cells;  // a table

    static StepFragment line(std::string text) { return {Kind::Line, std::move(text), {}}; }
    static StepFragment table(std::vector<std::vector<std::string>> cells) {
        return {Kind::Table, {}, std::move(cells)};
    }
    bool operator==(const StepFragment&) const = default;
};

// What the command being executed records beside its error number, as plain
// data. The executor empties it when a command starts and hands it back in
// the command's outcome when the command ends.
struct CommandRecord {
    // What the error was about, in plain words: the culprit (a name, an
    // operand, a limit and its value) and, where there is one, the fix. Set
    // with the error; on the page only as a step line with options.showSteps.
    std::string cause;
    // The derivation steps of the keyword calls evaluated, in evaluation
    // order; recorded only with options.showSteps.
    std::vector<StepFragment> steps;
    // Text lines that follow the command's own output whether or not steps
    // are shown (how near a near-minimal form is to the minimum), in
    // evaluation order; written only when the command succeeds.
    std::vector<std::string> notes;
};

struct Options {
    bool redStrings = true;       // echo every command in red
    bool allowLongTasks = false;  // let a minimal form's search run past its short-task budget
    bool showSteps = false;       // add the derivation steps after a command's own output
};

class Session {
public:
    // Name table (entries in order of first definition) and the three stores.
    // Slots are 1-based: vars[i].slot == k refers to funcs[k - 1] and so on.
    std::vector<Tvariable> vars;
    std::vector<Tfunction> funcs;
    std::vector<Tfuncvector> vectors;
    std::vector<std::string> exprs;

    std::uint8_t errorCode = ErrNone;
    std::string errorParam;
    CommandRecord command;  // of the command being executed

    std::string workDir;  // ends with '/'
    int pictCount = 0;

    Options options;
    LongTaskControl longTasks;

    // Where results go; the executor writes nothing when it is null.
    Output* out = nullptr;

    int varCount() const { return static_cast<int>(vars.size()); }
    int funcCount() const { return static_cast<int>(funcs.size()); }
    int vectorCount() const { return static_cast<int>(vectors.size()); }
    int exprCount() const { return static_cast<int>(exprs.size()); }

    // Index (0-based) into vars of the entry with this name, or -1.
    int find(const std::string& name) const;
    const Tvariable* lookup(const std::string& name) const;

    const Tfunction& function(const Tvariable& v) const { return funcs[static_cast<std::size_t>(v.slot - 1)]; }
    const Tfuncvector& vector(const Tvariable& v) const { return vectors[static_cast<std::size_t>(v.slot - 1)]; }
    const std::string& expression(const Tvariable& v) const { return exprs[static_cast<std::size_t>(v.slot - 1)]; }

    // Store a value under a name. An existing name of the same kind keeps its
    // slot; a name that changes kind gets a free slot in its new store (its old
    // slot is freed for reuse), so no other name's value is overwritten.
    // Refused with error 5, storing nothing, when a new name would exceed
    // kMaxNames or the expression texts together would exceed kMaxStoredText.
    void storeFunction(const std::string& name, Tfunction f);
    void storeVector(const std::string& name, Tfuncvector v);
    void storeExpression(const std::string& name, std::string text);

    // Every error comes with its cause: a short sentence naming the culprit
    // and, where there is one, the fix (CommandRecord::cause).
    void setError(std::uint8_t code, std::string cause) {
        errorCode = code;
        command.cause = std::move(cause);
    }
    void setWrongType(std::string param, std::string cause) {
        errorCode = ErrWrongType;
        errorParam = std::move(param);
        command.cause = std::move(cause);
    }
    bool failed() const { return errorCode != ErrNone; }

    // Removes the name and its value; its slot is emptied and offered to the
    // next value of its kind, and the other names keep their order. False
    // (and nothing changed) when no such name is stored.
    bool forget(const std::string& name);

    // Empties the name table and the stores (New work). Options, workDir and
    // pictCount stay.
    void resetWorkspace();

private:
    // The 1-based slot for the name's value in the store of `kind`, taken from
    // that store's free slots or appended (storeSize + 1); 0 when refused.
    int storeSlot(const std::string& name, int kind, int storeSize);
    void freeSlot(int kind, int slot);
    std::unordered_map<std::string, int> index_;
    std::vector<int> freeSlots_[4];  // by kind: slots left by names that changed kind
    std::size_t storedText_ = 0;     // bytes of all expression texts
};

}  // namespace qv
