// Syntax of a command line and the checks of names against the workspace.
// The checks only read: a failing check returns false and leaves the session
// as it was; the caller sets the error.
#include "commands/checks.h"

#include <algorithm>
#include <string>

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

bool balanced(std::string_view s) {
    long depth = 0;
    for (char c : s) {
        if (c == '(') ++depth;
        else if (c == ')' && --depth < 0) return false;
    }
    return depth == 0;
}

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

bool checkPlainSyntax(std::string_view line) {
    std::size_t assign = line.find(":=");
    if (assign != std::string_view::npos) {
        std::string_view left = line.substr(0, assign);
        std::string_view right = line.substr(assign + 2);
        bool ok = balanced(right);
        for (char c : left) ok = ok && inLeftSet(c);
        for (char c : right) ok = ok && inRightSet(c);
        ok = ok && !line.empty() && line.back() == ';';
        ok = ok && line.find(';') == line.size() - 1;
        ok = ok && !emptyPairFirst(left) && !emptyPairFirst(right);
        ok = ok && isLatin(line.front());
        for (std::size_t i = 0; ok && i + 1 < right.size(); ++i) ok = !forbiddenPair(right[i], right[i + 1]);
        ok = ok && line.size() >= 2 && inEndSet(line[line.size() - 2]);
        return ok;
    }
    if (line.empty() || !balanced(line)) return false;
    for (std::size_t i = 0; i + 1 < line.size(); ++i)
        if (!inLeftSet(line[i])) return false;
    if (line.back() != ';') return false;
    return line.size() >= 2 && inEndSet(line[line.size() - 2]);
}

}  // namespace

bool checkSyntax(std::string_view line) {
    if (line.find('-') == std::string_view::npos) return checkPlainSyntax(line);
    return checkPlainSyntax(dontCaresAsDigits(line));
}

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

bool checkIdentifiers(const Session& session, std::string_view text, const Talphabet& alphabet) {
    std::string t(text);
    cutKeywordCalls(t);
    t = " " + t + " ";
    for (const Tvariable& v : session.vars) removeWholeName(t, v.name);
    for (int i = 2; i <= alphabet.top(); ++i) removeWholeName(t, alphabet.names[static_cast<std::size_t>(i)]);
    for (char c : t)
        if (c != '0' && c != '1' && !isStatementSeparator(c)) return false;
    return true;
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
