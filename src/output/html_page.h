// The output page (page001.html), the command log (tempwork.lwk) and the
// formula pictures (pict<N>.bmp) in the session's work folder. Every write
// opens its file, appends one fragment and closes it; lines end with CR LF.
#pragma once

#include <string>

#include "output/output.h"
#include "workspace/session.h"

namespace qv {

class SurfaceFactory;

class HtmlPage final : public Output {
public:
    // `pictures` draws and saves the formula pictures; it must outlive the page.
    HtmlPage(Session& session, SurfaceFactory& pictures) : session_(session), pictures_(pictures) {}

    std::string pagePath() const { return session_.workDir + "page001.html"; }
    std::string logPath() const { return session_.workDir + "tempwork.lwk"; }

    void resetPage() override;
    void comment(const std::string& text) override;
    void echo(const std::string& line) override;
    void logCommand(const std::string& line) override;
    void error(std::uint8_t code, const std::string& param) override;
    void textLine(const std::string& text) override;

    void functionDefinition(const std::string& head, const std::string& formula,
                            const Tfunction* picture) override;
    void expressionDisplay(const std::string& name, const std::string& text,
                           const Tfunction& picture) override;
    void vectorDisplay(const std::string& name, const Tfuncvector& vector) override;
    void functionDisplay(const std::string& name, const Talphabet& shownAs, const Tfunction& function,
                         const std::string& formula, const Tfunction* table) override;
    void karnaughMap(const Tfuncvector& vector, const Talphabet& rows, const Talphabet& columns) override;

    // writeText: "<FONT size=2>" text "</FONT>" CR LF.
    void writeText(const std::string& text);
    // The truth table of a function whose inputs are distinct real names.
    void writeTruthTable(const Tfunction& function);

private:
    void appendPage(const std::string& bytes);
    // Draws the tree of `f` labelled by `labels`, raises pictCount and saves
    // pict<N>.bmp. Returns N, or 0 with error 5 set on the session when the
    // picture is too large to be made (nothing is saved then).
    int savePicture(const Tfunction& f, const Talphabet& labels);

    Session& session_;
    SurfaceFactory& pictures_;
};

}  // namespace qv
