// Expansion of references to stored functions and expressions.
//
// One reference is expanded per pass, as chosen by a walk over the text: the
// first reference found, replaced by a later one that is at least as deep and
// has a strictly longer name. A pass costs one scan of the text: when no name
// holds a separator character, a reference is a whole word, found by one hash
// lookup per word; otherwise every position is compared with every name.
//
// Stored expressions may refer to each other in a cycle, yet an expansion
// through such an expression can still end: the choice of a pass may never
// come back to the inner reference, or a function call may drop it. So only an
// expansion that does not end is refused, by its bounds, each with error 5:
// the text length, the number of passes and the total amount of text scanned.
// An expansion that never ends either grows, and meets the length or the
// work bound, or comes back to a text it had, and meets the pass bound.
#include "commands/expand.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "commands/checks.h"
#include "engine/engine.h"
#include "engine/lexicon.h"
#include "engine/scan.h"

namespace qv {

namespace {

// Characters visited over all passes of one expansion (about a third of a
// second here). Far above what composing stored values needs; reached by
// run-away growth, such as calls nested so that each copies its argument.
constexpr std::size_t kMaxExpansionWork = std::size_t{1} << 27;

bool validSlot(const Session& session, const Tvariable& v) {
    if (v.slot < 1) return false;
    if (v.kind == KindFunction) return v.slot <= session.funcCount();
    if (v.kind == KindExpression) return v.slot <= session.exprCount();
    return false;
}

// A stored function or expression that the text may refer to.
struct Reference {
    std::string_view name;
    int kind;
    bool withParams;  // a function whose alphabet has inputs: only "name(" refers to it
    const Tfunction* func;
    const std::string* expr;
};

struct Choice {
    bool found = false;
    std::size_t pos = 0;
    int depth = 0;
    std::size_t ref = 0;
    // True when the text holds a reference that survives the keyword cut, so
    // hasReferences is known to be true without running it.
    bool surelyReferenced = false;
};

class Expander {
public:
    explicit Expander(Session& session) : session_(session) {
        for (const Tvariable& v : session.vars) {
            if ((v.kind != KindFunction && v.kind != KindExpression) || !validSlot(session, v)) continue;
            Reference r{v.name, v.kind, false, nullptr, nullptr};
            if (v.kind == KindFunction) {
                r.func = &session.function(v);
                r.withParams = r.func->alphabet.top() >= 2;
            } else {
                r.expr = &session.expression(v);
            }
            refs_.push_back(r);
            if (v.name.empty()) wordMode_ = false;
            for (char c : v.name)
                if (isNameSeparator(c)) wordMode_ = false;
        }
        if (wordMode_) {
            for (std::size_t i = 0; i < refs_.size(); ++i) {
                const std::string_view name = refs_[i].name;
                byName_.emplace(name, i);
                firstChars_[static_cast<unsigned char>(name.front())] = true;
                shortest_ = std::min(shortest_, name.size());
                longest_ = std::max(longest_, name.size());
            }
        }
    }

    void run(std::string& text) {
        int passes = 0;
        std::size_t work = 0;
        // A scan costs one visit per character when words are looked up, one
        // per character and name otherwise; the full hasReferences costs one
        // per character and name, plus the keyword cuts.
        const std::size_t scanCost = wordMode_ ? 1 : 1 + refs_.size();
        const std::size_t fullTestCost = 8 + session_.vars.size();
        while (!session_.failed()) {
            const Choice choice = choose(text);
            work += (text.size() + 1) * scanCost;
            if (!choice.surelyReferenced) {
                work += (text.size() + 1) * fullTestCost;
                if (!hasReferences(session_, text)) return;
            }
            if (!choice.found) return;
            if (++passes > kMaxExpansionPasses || work > kMaxExpansionWork) {
                session_.setError(ErrUnallowed, endlessCause());
                return;
            }
            if (expanded_.empty()) expanded_.assign(refs_.size(), 0);
            ++expanded_[choice.ref];
            expand(text, choice);
        }
    }

private:
    // Names the stored names behind an expansion that does not end: the one
    // expanded most, and the one expanded most after it, through which it
    // comes back (or grows).
    std::string endlessCause() const {
        if (expanded_.empty()) return "the stored names do not expand within the limits";
        // A stored expression whose text names itself.
        for (std::size_t r = 0; r < expanded_.size(); ++r)
            if (expanded_[r] > 0 && refersTo(r, r))
                return quoted(refs_[r].name) +
                       " refers to itself in its own definition, so its expansion never ends: define it anew "
                       "without that reference";
        std::size_t first = 0;
        for (std::size_t r = 1; r < expanded_.size(); ++r)
            if (expanded_[r] > expanded_[first]) first = r;
        std::size_t second = expanded_.size();
        for (std::size_t r = 0; r < expanded_.size(); ++r)
            if (r != first && expanded_[r] > 0 && (second == expanded_.size() || expanded_[r] > expanded_[second]))
                second = r;
        const std::string name = quoted(refs_[first].name);
        if (second < expanded_.size() && refersTo(first, second) && refersTo(second, first))
            return name + " refers to itself through the definition of " + quoted(refs_[second].name) +
                   ", so its expansion never ends: define one of them anew without that reference";
        const std::string through =
            second < expanded_.size() ? " through the definition of " + quoted(refs_[second].name) : "";
        return name + " is copied again and again" + through + ", past the limits of " +
               std::to_string(kMaxFormulaLength) + " characters and " + std::to_string(kMaxExpansionWork) +
               " characters of work: define it in smaller steps";
    }

    // Whether the stored text of reference `from` (an expression) names reference `to`.
    bool refersTo(std::size_t from, std::size_t to) const {
        if (refs_[from].kind != KindExpression || !refs_[from].expr) return false;
        bool found = false;
        forEachReference(*refs_[from].expr, [&](std::size_t, int, std::size_t r) { found = found || r == to; });
        return found;
    }

    // Calls visit(pos, depth, ref) for every reference in the text, in order
    // of position (and of the name table at one position). The text is read as
    // if one blank were appended; `depth` counts the parentheses open after the
    // character at pos.
    template <typename Visit>
    void forEachReference(std::string_view text, Visit&& visit) const {
        const std::size_t n = text.size();
        int depth = 0;
        if (wordMode_) {
            for (std::size_t i = 0; i < n;) {
                const char c = text[i];
                if (isNameSeparator(c)) {
                    if (c == '(') ++depth;
                    else if (c == ')') --depth;
                    ++i;
                    continue;
                }
                std::size_t end = i;
                while (end < n && !isNameSeparator(text[end])) ++end;
                // Most words are no name: a cheap look at length and first
                // character spares the hash.
                const std::size_t length = end - i;
                auto it = length < shortest_ || length > longest_ || !firstChars_[static_cast<unsigned char>(c)]
                              ? byName_.end()
                              : byName_.find(text.substr(i, length));
                if (it != byName_.end()) {
                    const char next = end < n ? text[end] : ' ';
                    if (!refs_[it->second].withParams || next == '(') visit(i, depth, it->second);
                }
                i = end;
            }
            return;
        }
        auto at = [&](std::size_t i) { return i < n ? text[i] : ' '; };
        for (std::size_t i = 0; i <= n; ++i) {
            const char c = at(i);
            if (c == '(') ++depth;
            else if (c == ')') --depth;
            if (i > 0 && !isNameSeparator(at(i - 1))) continue;
            for (std::size_t r = 0; r < refs_.size(); ++r) {
                const std::string_view name = refs_[r].name;
                // The name and one character after it (maybe the blank) must fit.
                if (i + name.size() > n || text.substr(i, name.size()) != name) continue;
                const char next = at(i + name.size());
                if (!isNameSeparator(next)) continue;
                if (refs_[r].withParams && next != '(') continue;
                visit(i, depth, r);
            }
        }
    }

    Choice choose(std::string_view text) const {
        Choice choice;
        forEachReference(text, [&](std::size_t pos, int depth, std::size_t r) {
            const Reference& ref = refs_[r];
            if (!choice.found ||
                (depth >= choice.depth && ref.name.size() > refs_[choice.ref].name.size())) {
                choice.found = true;
                choice.pos = pos;
                choice.depth = depth;
                choice.ref = r;
            }
            // An expression, or a function followed by "(", that the keyword cut
            // cannot shorten keeps hasReferences true.
            if (wordMode_ && !endsWithCutKeyword(ref.name)) {
                const std::size_t end = pos + ref.name.size();
                if (ref.kind == KindExpression || (end < text.size() && text[end] == '('))
                    choice.surelyReferenced = true;
            }
        });
        return choice;
    }

    void expand(std::string& text, const Choice& choice) {
        const Reference& ref = refs_[choice.ref];
        if (ref.kind == KindExpression) {
            const std::string& stored = *ref.expr;
            if (!fits(text.size() - ref.name.size(), stored.size() + 2, ref.name)) return;
            std::string replacement;
            replacement.reserve(stored.size() + 2);
            replacement += '(';
            replacement += stored;
            replacement += ')';
            text.replace(choice.pos, ref.name.size(), replacement);
            return;
        }

        std::size_t end = choice.pos + ref.name.size();
        Talphabet alphabet;  // a function without parameters gets the empty alphabet
        if (ref.withParams) {
            // The call runs to the ")" that closes the "(" after the name, or
            // to the end of a text that never closes it.
            const std::size_t close = closingParen(text, end + 1);
            end = close < text.size() ? close + 1 : text.size();
            alphabet = headerAlphabet(std::string_view(text).substr(choice.pos, end - choice.pos));
        }
        if (ref.func->alphabet.top() != alphabet.top()) {
            session_.setError(ErrWrongAlphabet, quoted(ref.name) + " takes " +
                                                    std::to_string(ref.func->alphabet.inputCount()) +
                                                    " inputs, and the call gives " +
                                                    std::to_string(alphabet.inputCount()));
            return;
        }
        Tfunction call = *ref.func;
        call.alphabet = std::move(alphabet);
        if (!fits(text.size() - (end - choice.pos), printedLength(call), ref.name)) return;
        text.replace(choice.pos, end - choice.pos, formulaText(call));
    }

    // Whether a text of `kept` + `added` characters stays within the bound;
    // sets error 5 when it does not.
    bool fits(std::size_t kept, std::size_t added, std::string_view name) {
        if (added > kMaxFormulaLength || kept + added > kMaxFormulaLength) {
            session_.setError(ErrUnallowed, "the formula grows past " + std::to_string(kMaxFormulaLength) +
                                                " characters, its longest, where " + quoted(name) +
                                                " is replaced by its definition");
            return false;
        }
        return true;
    }

    // Length of formulaText(f), computed without building it.
    static std::size_t printedLength(const Tfunction& f) {
        if (f.empty()) return 0;
        std::size_t length = 0;
        for (const Tnode& n : f.tree->nodes) {
            if (n.op != OpLeaf) length += 3;  // "(" ... ")" and the operator
            else if (n.index >= 0 && static_cast<std::size_t>(n.index) < f.alphabet.names.size())
                length += f.alphabet.names[static_cast<std::size_t>(n.index)].size();
        }
        return length;
    }

    Session& session_;
    std::vector<std::size_t> expanded_;  // expansions of each reference, for the cause of an endless one
    std::vector<Reference> refs_;
    bool wordMode_ = true;
    std::unordered_map<std::string_view, std::size_t> byName_;
    std::array<bool, 256> firstChars_{};
    std::size_t shortest_ = SIZE_MAX;
    std::size_t longest_ = 0;
};

}  // namespace

bool hasReferences(const Session& session, std::string_view text) {
    std::string cut(text);
    cutKeywordCalls(cut);
    for (const Tvariable& v : session.vars) {
        if (v.kind == KindFunction) {
            if (cut.find(v.name + "(") != std::string::npos) return true;
        } else if (v.kind == KindExpression) {
            if (cut.find(v.name) != std::string::npos) return true;
        }
    }
    return false;
}

void expandReferences(Session& session, std::string& text) {
    Expander(session).run(text);
}

bool refersToItselfOutsideCalls(std::string_view name, std::string_view text) {
    if (name.empty()) return false;
    // For each open parenthesis, whether it opens a call: a name stands
    // right before it. `calls` counts the open ones that do.
    std::vector<bool> opens;
    std::size_t calls = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '(') {
            const bool call = i > 0 && !isNameSeparator(text[i - 1]);
            opens.push_back(call);
            if (call) ++calls;
            continue;
        }
        if (c == ')') {
            if (!opens.empty()) {
                if (opens.back()) --calls;
                opens.pop_back();
            }
            continue;
        }
        if (calls > 0 || (i > 0 && !isNameSeparator(text[i - 1]))) continue;
        const std::size_t end = i + name.size();
        if (text.substr(i, name.size()) == name && (end == text.size() || isNameSeparator(text[end])))
            return true;
    }
    return false;
}

}  // namespace qv
