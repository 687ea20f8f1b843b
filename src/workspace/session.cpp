/*
 * Keeps the name table, the three value stores and the name index in step as values are stored,
 * replaced, forgotten or cleared. A store call asks storeSlot for a 1-based slot, then writes the
 * value there, so the table entry exists shortly before its value does. Slots left by a forgotten
 * name or a change of kind are emptied and reused, and stores shrink only when the whole workspace
 * is reset. Refusals are reported through the session's error state, not by a return value of the
 * store calls.
 */
#include "workspace/session.h"

namespace qv {

// Only the wrong-type message uses `param`; ErrNone and unlisted codes give an empty string.
std::string errorMessage(std::uint8_t code, const std::string& param) {
    switch (code) {
        case ErrSyntax: return "syntax error";
        case ErrUnknownIdentifier: return "unknown indentifier";
        case ErrWrongType: return "wrong type of parameter in \"" + param + "\"";
        case ErrWrongAlphabet: return "wrong alphabet";
        case ErrUnallowed: return "unallowed operation";
        case ErrLongTask: return "this task will got a lot of time";
        default: return std::string();
    }
}

int Session::find(const std::string& name) const {
    auto it = index_.find(name);
    return it == index_.end() ? -1 : it->second;
}

const Tvariable* Session::lookup(const std::string& name) const {
    int i = find(name);
    return i < 0 ? nullptr : &vars[static_cast<std::size_t>(i)];
}

// The caller must fill the slot returned. With three functions stored and none free, a new name
// gets 4 and the caller appends; with slot 2 free it gets 2 and the caller overwrites in place.
int Session::storeSlot(const std::string& name, int kind, int storeSize) {
    int i = find(name);
    // Only new names count against the limit, so a full table still accepts new values for
    // existing names.
    if (i < 0 && varCount() >= kMaxNames) {
        setError(ErrUnallowed, "the workspace already holds " + std::to_string(kMaxNames) +
                                   " names, its most: \"" + name.substr(0, 40) +
                                   "\" is not added; reuse a name or start new work");
        return 0;
    }
    auto takeSlot = [&] {
        std::vector<int>& free = freeSlots_[kind];
        if (free.empty()) return storeSize + 1;
        int slot = free.back();
        free.pop_back();
        return slot;
    };
    if (i >= 0) {
        Tvariable& v = vars[static_cast<std::size_t>(i)];
        if (v.kind != kind) {
            freeSlot(v.kind, v.slot);
            v.kind = kind;
            v.slot = takeSlot();
        }
        return v.slot;
    }
    int slot = takeSlot();
    vars.push_back(Tvariable{name, kind, slot});
    index_.emplace(name, static_cast<int>(vars.size()) - 1);
    return slot;
}

// A slot left behind keeps no value: it is emptied and offered to the next
// name of that kind.
void Session::freeSlot(int kind, int slot) {
    auto at = static_cast<std::size_t>(slot - 1);
    switch (kind) {
        case KindFunction: funcs[at] = Tfunction{}; break;
        case KindVector: vectors[at] = Tfuncvector{}; break;
        case KindExpression:
            // The size must be subtracted while the text is still there.
            storedText_ -= exprs[at].size();
            exprs[at] = std::string();
            break;
        default: return;
    }
    freeSlots_[kind].push_back(slot);
}

void Session::storeFunction(const std::string& name, Tfunction f) {
    int slot = storeSlot(name, KindFunction, funcCount());
    if (slot == 0) return;
    if (slot > funcCount()) funcs.push_back(std::move(f));
    else funcs[static_cast<std::size_t>(slot - 1)] = std::move(f);
}

void Session::storeVector(const std::string& name, Tfuncvector v) {
    int slot = storeSlot(name, KindVector, vectorCount());
    if (slot == 0) return;
    if (slot > vectorCount()) vectors.push_back(std::move(v));
    else vectors[static_cast<std::size_t>(slot - 1)] = std::move(v);
}

void Session::storeExpression(const std::string& name, std::string text) {
    const Tvariable* old = lookup(name);
    // Read before storeSlot runs, since adding a name may reallocate `vars` and leave `old`
    // dangling. Replacing 10 bytes with 4 lowers the total by 6; a name of another kind replaces
    // 0.
    std::size_t replaced = old && old->kind == KindExpression ? expression(*old).size() : 0;
    if (storedText_ - replaced + text.size() > kMaxStoredText) {
        setError(ErrUnallowed, "the stored expressions would take more than " +
                                   std::to_string(kMaxStoredText >> 20) + " MB together: \"" + name.substr(0, 40) +
                                   "\" is not stored");
        return;
    }
    // Requested only after the size check, so a text that is too large leaves the table untouched.
    int slot = storeSlot(name, KindExpression, exprCount());
    if (slot == 0) return;
    storedText_ = storedText_ - replaced + text.size();
    if (slot > exprCount()) exprs.push_back(std::move(text));
    else exprs[static_cast<std::size_t>(slot - 1)] = std::move(text);
}

bool Session::forget(const std::string& name) {
    const int i = find(name);
    if (i < 0) return false;
    // A copy, because the entry is erased below.
    const Tvariable gone = vars[static_cast<std::size_t>(i)];
    freeSlot(gone.kind, gone.slot);
    // Only table positions shift; the stores keep their length, so the other entries' slots stay
    // valid.
    vars.erase(vars.begin() + i);
    index_.erase(name);
    // The names after it moved one place up.
    for (auto& [key, at] : index_)
        if (at > i) --at;
    return true;
}

void Session::resetWorkspace() {
    vars.clear();
    funcs.clear();
    vectors.clear();
    exprs.clear();
    index_.clear();
    // A stale free slot 3 would name a position the emptied store lacks: the value would be
    // appended as slot 1 while its entry said 3.
    for (auto& free : freeSlots_) free.clear();
    storedText_ = 0;
}

}  // namespace qv
