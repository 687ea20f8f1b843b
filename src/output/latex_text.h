// The pieces of LaTeX that every result is written with: text escaped for
// paragraphs and tables, and formulas in conventional notation. A formula is
// written from its tree with the parentheses of its picture (an operand is
// bracketed exactly when its operator binds more loosely than its parent's;
// a negation is a bar over its whole operand and never bracketed), so the
// LaTeX reads as the picture on the page does. Texts arrive in Windows-1251
// and leave in UTF-8; nothing a user typed is ever read as a LaTeX command.
#pragma once

#include <string>
#include <string_view>

#include "workspace/types.h"

namespace qv {

// How a conjunction is written: side by side (ab, the picture's way) or with \land.
enum class LatexAnd { Juxtaposition, Wedge };

// Windows-1251 text as UTF-8 LaTeX text: every character that LaTeX reads
// as markup (\ { } $ & # ^ _ ~ % < > |) is written as the character itself.
std::string latexText(std::string_view cp1251);

// A name (input, function, vector) in math mode: a one-letter ASCII name as
// it stands, a longer ASCII name in \mathit, any other name as escaped text.
std::string latexName(std::string_view cp1251);

// The formula of `f` with its leaves named by `labels`, in math mode without
// the dollars. Throws std::invalid_argument for an empty tree or a malformed
// one (a child before its parent, a leaf outside `labels`, an unknown
// operator). Walks the tree without recursion, in time linear in its size.
std::string latexFormula(const Tfunction& f, const Talphabet& labels, LatexAnd conjunction);

// A product of literals as a command writes a term ("a&!b&c", "0" or "1")
// in math mode; empty when the text is not such a product (the caller then
// writes the text as it stands).
std::string latexTerm(std::string_view cp1251, LatexAnd conjunction);

}  // namespace qv
