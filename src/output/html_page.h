// The output page (page001.html), the command log (tempwork.lwk) and the
// formula pictures (pict<N>.bmp) in the session's work folder. Every write
// opens its file, appends one fragment and closes it; lines end with CR LF.
// The page reads the session's work folder and changes nothing in the session.
// Every text that comes from the user (comments, commands, names, formula
// texts, cells, verdicts, steps) goes onto the page through htmlText, so that
// the page shows it as typed and no markup in it is ever read as markup.
#pragma once

#include <string>

#include "output/output.h"
#include "workspace/session.h"

namespace qv {

class SurfaceFactory;

class HtmlPage final : public Output {
public:
    // `pictures` draws and saves the formula pictures; it must outlive the page.
    HtmlPage(const Session& session, SurfaceFactory& pictures) : session_(session), pictures_(pictures) {}

    std::string pagePath() const { return session_.workDir + "page001.html"; }
    std::string logPath() const { return session_.workDir + "tempwork.lwk"; }

    void resetPage() override;
    void newPage() override;
    // How many pages were started (resetPage or newPage): a page file that
    // was started anew is read whole again, not from where it was read last.
    int pagesStarted() const { return pagesStarted_; }
    void comment(const std::string& text) override;
    void echo(const std::string& line) override;
    void logCommand(const std::string& line) override;
    void error(std::uint8_t code, const std::string& param, const std::string& cause) override;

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
    std::string refusalReason() const override { return refusal_; }

    // writeText: "<FONT size=2>" text "</FONT>" CR LF. The text is markup as
    // it stands: a caller hands over user text through htmlText.
    void writeText(const std::string& text);
    // The table: a column per input, then the function column of True/False.
    void writeTruthTable(const TruthTable& table);

private:
    void appendPage(const std::string& bytes);
    // Draws the tree of `f` labelled by `labels` and saves it as pict<number>.bmp.
    // Saved, or NotDrawn for no tree, or Refused when the surface cannot make
    // the picture (nothing is saved then).
    PictureOutcome savePicture(const Tfunction& f, const Talphabet& labels, int number);

    const Session& session_;
    SurfaceFactory& pictures_;
    std::string refusal_;  // the surface's reason for the last picture it refused
    int pagesStarted_ = 0;
    bool afterText_ = false;  // the last fragment written was a text line (writeText)
};

}  // namespace qv
