// The third output beside the page and the transcript: every result as LaTeX
// (UTF-8), kept in memory per command, so a caller can take one result or the
// whole session as a document that compiles with pdflatex or lualatex and
// the packages its preamble names. Formulas are written from their trees
// (latex_text.h), tables as tabular, the Karnaugh cover's terms listed with
// the cells they cover, Post verdicts and errors as text. It draws no
// pictures and changes nothing outside itself.
#pragma once

#include <string>
#include <vector>

#include "output/latex_text.h"
#include "output/output.h"

namespace qv {

// One entry of the document: a "//" comment (command empty, the comment as
// its result), or a command with what it gave (result empty when it gave
// nothing). Both are LaTeX paragraphs ending in a blank line.
struct LatexBlock {
    std::string command;
    std::string result;
};

class LatexOutput final : public Output {
public:
    explicit LatexOutput(LatexAnd conjunction = LatexAnd::Juxtaposition) : conjunction_(conjunction) {}

    const std::vector<LatexBlock>& blocks() const { return blocks_; }
    // The whole session: the preamble, every block, the end.
    std::string document() const;

    void resetPage() override { blocks_.clear(); }
    // A new page of the window keeps the work, and the report keeps every
    // result written so far.
    void newPage() override {}
    void comment(const std::string& text) override;
    void echo(const std::string& line) override;
    void logCommand(const std::string&) override {}
    // The error's message, and its cause on the next line where there is one.
    void error(std::uint8_t code, const std::string& param, const std::string& cause) override;
    // No pictures: each of these is NotDrawn.
    PictureOutcome functionDefinition(const std::string& head, const std::string& formula,
                                      const Tfunction* picture, int pictureNumber) override;
    PictureOutcome expressionDisplay(const std::string& name, const std::string& text,
                                     const Tfunction& picture, int pictureNumber) override;
    PictureOutcome functionDisplay(const std::string& name, const Talphabet& shownAs, const Tfunction& function,
                                   const std::string& formula, const TruthTable* table,
                                   int pictureNumber) override;
    void vectorDisplay(const std::string& name, const Tfuncvector& vector) override;
    void karnaughMap(const Talphabet& rows, const Talphabet& columns, const KarnaughGrid& grid) override;
    void postVerdict(const std::string& operand, const PostFlags& flags) override;
    PictureOutcome kmapCover(const std::string& operand, const KmapView& view, int pictureNumber) override;
    void textLine(const std::string& text, TextRole role) override;
    void textTable(const std::vector<std::vector<std::string>>& rows, TextRole role) override;

private:
    // Appends a paragraph to the result of the current block (a block of its
    // own when no command started one).
    void add(const std::string& paragraph);
    // The paragraph "lhs = formula" (the formula alone for an empty lhs) in
    // math mode from the tree, or with the text in typewriter type when there
    // is no tree to write.
    std::string equation(const std::string& lhs, const Tfunction* tree, const Talphabet& labels,
                         const std::string& text) const;

    LatexAnd conjunction_;
    std::vector<LatexBlock> blocks_;
};

// The preamble and the end of a document around LaTeX `body`.
std::string latexDocument(const std::string& body);

}  // namespace qv
