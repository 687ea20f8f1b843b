// The vocabulary of the statement language, in one place: the keywords with
// what each one makes, the separator sets and the operator characters with
// their codes. Scans, checks and commands ask these tables rather than spell
// a keyword or an operator character of their own.
//
// Adding a keyword means adding its enumerator and its row (rows stay in the
// order of the enumerators, which the static_assert below checks) and writing
// the code of its statement; every scan, check and classification that goes
// by role picks the row up by itself.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "workspace/types.h"

namespace qv {

// Rows of kKeywords, in the order of the table.
enum class Keyword : std::uint8_t {
    Nearmindnf, Nearmincnf, Sdnf, Scnf, Expr, Mindnf, Func, Vec, Poly, Carnau, Post, Kmap, Mincnf, AllMindnf, AllMincnf,
    Forget, Clearpage
};

// What a keyword call stands for.
enum class KeywordRole : std::uint8_t {
    VectorLiteral,    // vec(component,(inputs)): a truth vector
    FormulaOfVector,  // formula text computed from a vector operand
    FormulaOfFormula, // the formula text of its argument, the text around the call dropped
    FunctionBody,     // the body of a function definition
    Display,          // a display command of its own, never part of a value
    Housekeeping,     // a statement on the workspace or the page itself, never part of a value
};

struct KeywordRow {
    Keyword id;
    std::string_view call;  // the word with its "(", as the statement spells it
    KeywordRole role;
    // The alphabet scan skips the bare word. Only some keywords are skipped:
    // "poly", "func", "carnau", "post", "kmap" and "mincnf" become inputs of a
    // scanned formula.
    bool skippedByScan;
    // A definition whose right side begins with the call is classified by it.
    // "post(" is not looked at, so k:=post(v); is read as a function definition.
    bool classifiesDefinition;
};

// The rows, in the order the keyword cut takes them (see cutKeywordCalls):
// cutting one keyword can join letters into another, so the order matters.
// The count follows from the rows: adding a keyword is adding its row.
inline constexpr auto kKeywords = std::to_array<KeywordRow>({
    // Before "mindnf(" and "mincnf(", which end them: cut first, they leave no
    // "near" behind. Not skipped by the scan, as "mincnf".
    {Keyword::Nearmindnf, "nearmindnf(", KeywordRole::FormulaOfVector, false, true},
    {Keyword::Nearmincnf, "nearmincnf(", KeywordRole::FormulaOfVector, false, true},
    {Keyword::Sdnf, "sdnf(", KeywordRole::FormulaOfVector, true, true},
    {Keyword::Scnf, "scnf(", KeywordRole::FormulaOfVector, true, true},
    {Keyword::Expr, "expr(", KeywordRole::FormulaOfFormula, true, true},
    {Keyword::Mindnf, "mindnf(", KeywordRole::FormulaOfVector, true, true},
    {Keyword::Func, "func(", KeywordRole::FunctionBody, false, true},
    {Keyword::Vec, "vec(", KeywordRole::VectorLiteral, true, true},
    {Keyword::Poly, "poly(", KeywordRole::FormulaOfVector, false, true},
    {Keyword::Carnau, "carnau(", KeywordRole::Display, false, true},
    {Keyword::Post, "post(", KeywordRole::Display, false, false},
    {Keyword::Kmap, "kmap(", KeywordRole::Display, false, true},
    // Not skipped by the scan: "mincnf" without "(" stays the ordinary name it
    // was before the keyword existed.
    {Keyword::Mincnf, "mincnf(", KeywordRole::FormulaOfVector, false, true},
    // Displays, not cut and not read as definitions (as "post(").
    {Keyword::AllMindnf, "allmindnf(", KeywordRole::Display, false, false},
    {Keyword::AllMincnf, "allmincnf(", KeywordRole::Display, false, false},
    // forget(name); removes a stored name; clearpage(); starts a new page and
    // keeps the workspace. Both stand only at the start of a line and give way
    // to a stored name of the same spelling, which they never shadow.
    {Keyword::Forget, "forget(", KeywordRole::Housekeeping, false, false},
    {Keyword::Clearpage, "clearpage(", KeywordRole::Housekeeping, false, false},
});

static_assert([] {
    for (std::size_t i = 0; i < kKeywords.size(); ++i)
        if (static_cast<std::size_t>(kKeywords[i].id) != i || kKeywords[i].call.back() != '(') return false;
    return true;
}(), "keyword rows follow the order of Keyword and each call ends in \"(\"");

constexpr const KeywordRow& keywordRow(Keyword k) { return kKeywords[static_cast<std::size_t>(k)]; }

// The call as the statement spells it, such as "post(".
constexpr std::string_view keywordCall(Keyword k) { return keywordRow(k).call; }

// The bare word, such as "post"; it is also the parameter of a wrong-type error.
constexpr std::string_view keywordParam(Keyword k) {
    const std::string_view call = keywordCall(k);
    return call.substr(0, call.size() - 1);
}

// Whether the keyword's letters are cut from a text before its names are
// looked at: every keyword that can stand inside a value, none that displays.
constexpr bool cutBeforeNames(const KeywordRow& row) {
    return row.role != KeywordRole::Display && row.role != KeywordRole::Housekeeping;
}

// Whether `text` begins with the call of `k`.
constexpr bool startsWithCall(std::string_view text, Keyword k) { return text.starts_with(keywordCall(k)); }

// The keyword whose call begins `text`, or nullptr. No call begins another,
// so at most one matches.
const KeywordRow* callAtStart(std::string_view text);

// Whether the alphabet scan skips `word`.
bool skippedByScan(std::string_view word);

// Name separators: they end a name in a formula. The alphabet scan and the
// reference expansion use this set; they only ever see formula text, which
// never holds the ";" that ends a statement.
inline constexpr std::string_view kNameSeparators = " !&()+,=>|";

// The name separators and ";". The checks and the operand evaluator use this
// set: they judge names that may stand next to the end of a statement, and a
// ";" must end a name there too.
inline constexpr std::string_view kStatementSeparators = " !&()+,;=>|";

namespace lexicon_detail {
constexpr std::array<bool, 256> charSet(std::string_view chars) {
    std::array<bool, 256> set{};
    for (char c : chars) set[static_cast<unsigned char>(c)] = true;
    return set;
}
inline constexpr std::array<bool, 256> kNameSeparatorSet = charSet(kNameSeparators);
inline constexpr std::array<bool, 256> kStatementSeparatorSet = charSet(kStatementSeparators);
}  // namespace lexicon_detail

constexpr bool isNameSeparator(char c) {
    return lexicon_detail::kNameSeparatorSet[static_cast<unsigned char>(c)];
}
constexpr bool isStatementSeparator(char c) {
    return lexicon_detail::kStatementSeparatorSet[static_cast<unsigned char>(c)];
}

// The operators: character and code. The code is the split priority of the
// tree builder (a higher code binds more loosely); "!" is the one prefix
// operator, all others are binary.
struct OperatorRow {
    char symbol;
    std::uint8_t code;
};

inline constexpr std::array<OperatorRow, 6> kOperators{{
    {'!', OpNot}, {'&', OpAnd}, {'+', OpXor}, {'|', OpOr}, {'>', OpImp}, {'=', OpEq},
}};

namespace lexicon_detail {
inline constexpr std::array<std::uint8_t, 256> kCodeOf = [] {
    std::array<std::uint8_t, 256> codes{};  // OpLeaf for every other character
    for (const OperatorRow& op : kOperators) codes[static_cast<unsigned char>(op.symbol)] = op.code;
    return codes;
}();
}  // namespace lexicon_detail

// The code of an operator character, OpLeaf for any other character.
constexpr std::uint8_t operatorCode(char c) { return lexicon_detail::kCodeOf[static_cast<unsigned char>(c)]; }

// The character of an operator code, '?' for a code that is no operator.
constexpr char operatorSymbol(std::uint8_t code) {
    for (const OperatorRow& op : kOperators)
        if (op.code == code) return op.symbol;
    return '?';
}

constexpr bool isBinaryOperator(char c) {
    const std::uint8_t code = operatorCode(c);
    return code != OpLeaf && code != OpNot;
}

}  // namespace qv
