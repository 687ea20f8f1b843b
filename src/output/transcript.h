// The plain-text transcript of a session for the terminal: no markup, Russian
// texts in UTF-8, one result per line in forms that other tools can read.
#pragma once

#include <ostream>

#include "output/output.h"

namespace qv {

class Transcript final : public Output {
public:
    explicit Transcript(std::ostream& os) : os_(os) {}

    void resetPage() override {}
    // The transcript goes on; a rule marks where the page started anew.
    void newPage() override { line("-- new page --"); }
    void comment(const std::string& text) override;
    void echo(const std::string& line) override;
    void logCommand(const std::string&) override {}
    void error(std::uint8_t code, const std::string& param, const std::string& cause) override;
    // The transcript draws no pictures: each of these is NotDrawn.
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
    // The grid as karnaughMap prints it, then "kmap <operand> = <form>"; NotDrawn.
    PictureOutcome kmapCover(const std::string& operand, const KmapView& view, int pictureNumber) override;
    void textLine(const std::string& text, TextRole role) override;
    void textTable(const std::vector<std::vector<std::string>>& rows, TextRole role) override;

private:
    void line(const std::string& text);
    std::ostream& os_;
};

// The digits of a vector in groups of four, as the page shows them.
std::string vectorDigits(const Tfuncvector& vector);

}  // namespace qv
