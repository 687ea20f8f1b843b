// Syntax of a command line and the checks of names against the workspace.
// The checks only read: a failing check returns false and leaves the session
// as it was; the caller sets the error.
#include "commands/checks.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/lexicon.h"
#include "engine/scan.h"

namespace qv {

namespace {

bool isLatin(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool inLeftSet(char c) { return c == ' ' || c == '(' || c == ')' || c == ',' || isDigit(c) || isLatin(c); }
bool inRightSet(char c) { return isStatementSeparator(c) || isDigit(c) || isLatin(c); }
bool inEndSet(char c) { return c == ' ' || c == '(' || c == ')' || isDigit(c) || isLatin(c); }

// 1-based position of the first c in s, 0 when absent.
std::size_t pos1(std::string_view s, char c) {
    std::size_t p = s.find(c);
    return p == std::string_view::npos ? 0 : p + 1;
}

bool emptyPairFirst(std::string_view s) { return pos1(s, '(') + 1 == pos1(s, ')'); }

bool forbiddenPair(char c, char d) {
    if (isBinaryOperator(c) && isBinaryOperator(d)) return true;
    if (c == '(' && isBinaryOperator(d)) return true;
    if (isBinaryOperator(c) && d == ')') return true;
    if (c == '(' && d == ',') return true;
    if (c == ',' && d == ')') return true;
    if (operatorCode(c) == OpNot && (isBinaryOperator(d) || d == ')')) return true;
    return false;
}

// Deletes every whole-word occurrence of `name` found by looking only at the
// first occurrence each time, as the name check does: it stops at the first
// occurrence that is not a whole word. t is padded with blanks, so a whole
// word never touches an end.
void removeWholeNameLiterally(std::string& t, const std::string& name) {
    for (;;) {
        std::size_t p = t.find(name);
        if (p == std::string::npos) return;
        std::size_t after = p + name.size();
        if (p == 0 || after >= t.size()) return;
        if (!isStatementSeparator(t[p - 1]) || !isStatementSeparator(t[after])) return;
        t.erase(p, name.size());
    }
}

// The same in one pass. A deletion puts the separator in front of the name
// next to what followed it, so for a name without separators (every name a
// definition makes) no occurrence forms across the gap: the next first
// occurrence lies behind the one deleted, and copying the kept pieces once
// replaces deleting and searching again from the start.
void removeWholeName(std::string& t, const std::string& name) {
    if (name.empty()) return;
    if (std::any_of(name.begin(), name.end(), isStatementSeparator)) return removeWholeNameLiterally(t, name);
    std::string kept;
    std::size_t from = 0;  // where the text not yet copied to `kept` begins
    for (;;) {
        const std::size_t p = t.find(name, from);
        if (p == std::string::npos) break;
        const std::size_t after = p + name.size();
        if (p == 0 || after >= t.size()) break;
        const char before = p > from ? t[p - 1] : kept.back();
        if (!isStatementSeparator(before) || !isStatementSeparator(t[after])) break;
        kept.append(t, from, p - from);
        from = after;
    }
    if (from == 0) return;
    kept.append(t, from, std::string::npos);
    t = std::move(kept);
}

bool isBitOrDontCare(char c) { return c == '0' || c == '1' || c == '-'; }

// The line with the "-" of don't-care rows read as digits. Such a "-" stands
// in the bit string of a vector literal: a run of 0, 1 and "-" right after a
// "vec(" call that is not the end of a longer name, ending at "," or ")".
// Every other "-" is left in place, outside every character set of the line,
// and fails the check. Each character is looked at a bounded number of times.
std::string dontCaresAsDigits(std::string_view line) {
    std::string out(line);
    const std::string_view call = keywordCall(Keyword::Vec);
    for (std::size_t at = out.find(call); at != std::string::npos; at = out.find(call, at + 1)) {
        if (at > 0 && (isLatin(out[at - 1]) || isDigit(out[at - 1]))) continue;
        const std::size_t begin = at + call.size();
        std::size_t end = begin;
        while (end < out.size() && isBitOrDontCare(out[end])) ++end;
        if (end == out.size() || (out[end] != ',' && out[end] != ')')) continue;
        for (std::size_t i = begin; i < end; ++i)
            if (out[i] == '-') out[i] = '0';
    }
    return out;
}

// The first fault of a line without don't-care bits, in words with its
// 1-based position; empty when the line passes. The check and its cause come
// from this one walk, so they never disagree.
std::string firstFault(std::string_view line) {
    auto at = [](std::size_t i) { return " at character " + std::to_string(i + 1); };
    // A control character is named by its code, so a cause never carries one.
    auto shown = [](char c) {
        const auto code = static_cast<unsigned char>(c);
        if (code < 32 || code == 127) return "the character of code " + std::to_string(code);
        return std::string("\"") + c + "\"";
    };
    // The first ")" without its "(", or the first "(" never closed.
    auto unbalanced = [&](std::string_view s, std::size_t offset) -> std::string {
        std::vector<std::size_t> open;
        for (std::size_t i = 0; i < s.size(); ++i) {
            if (s[i] == '(') open.push_back(i);
            else if (s[i] == ')') {
                if (open.empty()) return "\")\"" + at(offset + i) + " closes no \"(\"";
                open.pop_back();
            }
        }
        if (!open.empty()) return "\"(\"" + at(offset + open.front()) + " is never closed";
        return {};
    };
    const std::string mustEnd = "the command must end with \";\"";
    std::size_t assign = line.find(":=");
    if (assign != std::string_view::npos) {
        std::string_view left = line.substr(0, assign);
        std::string_view right = line.substr(assign + 2);
        if (std::string fault = unbalanced(right, assign + 2); !fault.empty()) return fault;
        for (std::size_t i = 0; i < left.size(); ++i)
            if (!inLeftSet(left[i]))
                return shown(left[i]) + at(i) + " cannot stand before \":=\": a name or a list of inputs such as f(a,b) goes there";
        for (std::size_t i = 0; i < right.size(); ++i)
            if (!inRightSet(right[i]))
                return shown(right[i]) + at(assign + 2 + i) +
                       (right[i] == '-' ? " stands outside the bit string of a vec(" : " is no operator, name or separator");
        if (line.empty() || line.back() != ';') return mustEnd;
        if (std::size_t semi = line.find(';'); semi != line.size() - 1)
            return "\";\"" + at(semi) + " ends the command before its end: one command per line";
        if (emptyPairFirst(left)) return "the empty parentheses \"()\"" + at(pos1(left, '(') - 1) + " name no input";
        if (emptyPairFirst(right))
            return "the empty parentheses \"()\"" + at(assign + 2 + pos1(right, '(') - 1) + " hold nothing";
        if (!isLatin(line.front())) return "a name begins with a Latin letter, not with " + shown(line.front());
        for (std::size_t i = 0; i + 1 < right.size(); ++i)
            if (forbiddenPair(right[i], right[i + 1]))
                return "\"" + std::string(right.substr(i, 2)) + "\"" + at(assign + 2 + i) +
                       ": an operand is missing between them";
        if (line.size() < 2 || !inEndSet(line[line.size() - 2]))
            return "the formula ends with " + shown(line.size() < 2 ? ';' : line[line.size() - 2]) +
                   " before \";\": an operand is missing";
        return {};
    }
    if (line.empty()) return mustEnd;
    if (std::string fault = unbalanced(line, 0); !fault.empty()) return fault;
    for (std::size_t i = 0; i + 1 < line.size(); ++i)
        if (!inLeftSet(line[i]))
            return shown(line[i]) + at(i) +
                   " cannot stand in a display: write a definition with \":=\" to compute a value";
    if (line.back() != ';') return mustEnd;
    if (line.size() < 2 || !inEndSet(line[line.size() - 2]))
        return "the command ends with " + shown(line.size() < 2 ? ';' : line[line.size() - 2]) + " before \";\"";
    return {};
}

}  // namespace

std::string syntaxFault(std::string_view line) {
    if (line.find('-') == std::string_view::npos) return firstFault(line);
    return firstFault(dontCaresAsDigits(line));
}

bool checkSyntax(std::string_view line) { return syntaxFault(line).empty(); }

bool namesInAlphabet(std::string_view text, const Talphabet& alphabet) {
    Talphabet scanned = scanAlphabet(text);
    for (int i = 2; i <= scanned.top(); ++i) {
        bool found = false;
        for (const std::string& n : alphabet.names)
            if (n == scanned.names[static_cast<std::size_t>(i)]) { found = true; break; }
        if (!found) return false;
    }
    return true;
}

namespace {

// The text with every stored name and input name removed as checkIdentifiers
// removes them: what is left besides separators, 0 and 1 is unknown.
std::string unknownLeft(const Session& session, std::string_view text, const Talphabet& alphabet) {
    std::string t(text);
    cutKeywordCalls(t);
    t = " " + t + " ";
    for (const Tvariable& v : session.vars) removeWholeName(t, v.name);
    for (int i = 2; i <= alphabet.top(); ++i) removeWholeName(t, alphabet.names[static_cast<std::size_t>(i)]);
    return t;
}

bool onlyKnown(const std::string& left) {
    return std::all_of(left.begin(), left.end(), [](char c) { return c == '0' || c == '1' || isStatementSeparator(c); });
}

}  // namespace

bool checkIdentifiers(const Session& session, std::string_view text, const Talphabet& alphabet) {
    return onlyKnown(unknownLeft(session, text, alphabet));
}

std::string quoted(std::string_view text) {
    constexpr std::size_t kShown = 40;
    if (text.size() <= kShown) return "\"" + std::string(text) + "\"";
    return "\"" + std::string(text.substr(0, kShown)) + "...\"";
}

std::string inputList(const Talphabet& alphabet) {
    constexpr std::size_t kShown = 60;
    std::string list = "(";
    for (int i = 2; i <= alphabet.top(); ++i) {
        if (i > 2) list += ',';
        list += alphabet.names[static_cast<std::size_t>(i)];
        if (list.size() > kShown) return list.substr(0, kShown) + "...)";
    }
    return list + ")";
}

std::string unknownNameCause(const Session& session, std::string_view text, const Talphabet& alphabet) {
    const std::string left = unknownLeft(session, text, alphabet);
    // The first word of what is left that is not all 0 and 1.
    std::string word;
    for (std::size_t i = 0; i < left.size();) {
        if (isStatementSeparator(left[i])) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < left.size() && !isStatementSeparator(left[end])) ++end;
        word = left.substr(i, end - i);
        if (!std::all_of(word.begin(), word.end(), [](char c) { return c == '0' || c == '1'; })) break;
        word.clear();
        i = end;
    }
    const std::string inputs = alphabet.top() >= 2 ? " nor one of the inputs " + inputList(alphabet) : std::string();
    return quoted(word) + (inputs.empty() ? " is not a stored name" : " is neither a stored name" + inputs) +
           ": define it first, or correct its spelling";
}

std::string outsideAlphabetCause(const Session& session, std::string_view text, const Talphabet& alphabet) {
    const Talphabet scanned = scanAlphabet(text);
    for (int i = 2; i <= scanned.top(); ++i) {
        const std::string& name = scanned.names[static_cast<std::size_t>(i)];
        if (std::find(alphabet.names.begin(), alphabet.names.end(), name) != alphabet.names.end()) continue;
        // A stored function of inputs named without them is not expanded.
        const Tvariable* stored = session.lookup(name);
        if (stored && stored->kind == KindFunction) {
            const Talphabet& own = session.function(*stored).alphabet;
            return quoted(name) + " is a function of " + std::to_string(own.inputCount()) +
                   (own.inputCount() == 1 ? " input" : " inputs") + ": call it with them, as " +
                   (name.size() <= 40 ? name : std::string("f")) + inputList(own);
        }
        return "the formula uses " + quoted(name) + ", which is not among the inputs " + inputList(alphabet) +
               ": add it to the inputs";
    }
    return "the formula's names do not match the inputs " + inputList(alphabet);
}

std::string alphabetCause(const Session& session, const Talphabet& alphabet) {
    const auto& names = alphabet.names;
    for (int i = 2; i <= alphabet.top(); ++i) {
        const std::string& n = names[static_cast<std::size_t>(i)];
        for (char c : n)
            if (isStatementSeparator(c))
                return "the input " + quoted(n) + " holds \"" + std::string(1, c) + "\": an input is one name";
        if (session.lookup(n)) return "the input " + quoted(n) + " is already a stored name: name the input differently";
        for (int j = 2; j <= alphabet.top(); ++j)
            if (j != i && names[static_cast<std::size_t>(j)] == n)
                return "the input " + quoted(n) + " is named twice in " + inputList(alphabet);
    }
    return "the inputs " + inputList(alphabet) + " are not allowed";
}

bool checkAlphabet(const Session& session, const Talphabet& alphabet) {
    if (alphabet.top() < 2) return true;
    const auto& names = alphabet.names;
    for (int i = 2; i <= alphabet.top(); ++i) {
        const std::string& n = names[static_cast<std::size_t>(i)];
        for (char c : n)
            if (isStatementSeparator(c)) return false;
        if (session.lookup(n)) return false;
        for (int j = 2; j <= alphabet.top(); ++j)
            if (j != i && names[static_cast<std::size_t>(j)] == n) return false;
    }
    return true;
}

}  // namespace qv
