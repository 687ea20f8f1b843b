// Formula text, alphabets, expression trees, evaluation and formula text from a tree.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "workspace/types.h"

namespace qv {

// The text without the parentheses that enclose all of it: ((a)) -> a, () -> "".
std::string stripParens(std::string_view text);

// The names a formula uses, in order of first occurrence (the keyword words
// that the keyword table marks skippedByScan excluded; a word "0" becomes an
// entry, "1" never does).
Talphabet scanAlphabet(std::string_view text);

// The alphabet of an argument list such as f(x,y): the texts between the first
// "(" and the last character, split at every comma.
Talphabet headerAlphabet(std::string_view text);

enum class BuildStatus { Ok, UnknownName, TooDeep };

// Builds the tree of a formula over an alphabet. Fails when a leaf names no
// alphabet entry or the formula nests kMaxTreeDepth levels or more (a chain
// of one operator counts as one level); `out` is then left unchanged.
BuildStatus buildFunction(std::string_view text, const Talphabet& alphabet, Tfunction& out);

// The command error for a failed build: 4 for an unknown leaf, 5 for too deep.
std::uint8_t buildError(BuildStatus status);

// Value of the tree under one assignment (one byte per alphabet index).
bool evaluateTree(const Tfunction& f, const std::vector<std::uint8_t>& assignment);

// Number of alphabet entries that take a row bit (Talphabet::takesRowBit).
int realInputCount(const Talphabet& alphabet);

// The truth vector of a function. Returns false, leaving `out` unchanged, when
// the function has more than kMaxVectorInputs real inputs.
bool truthVector(const Tfunction& f, Tfuncvector& out);

// Fully parenthesised formula text of the subtree at `node`, leaves printed as
// the entries of `alphabet`.
std::string treeText(const Tfunction& f, std::int32_t node, const Talphabet& alphabet);

// treeText of the root over the function's own alphabet.
std::string formulaText(const Tfunction& f);

}  // namespace qv
