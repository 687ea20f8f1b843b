// The one interface through which every result of a command leaves the core.
// The HTML page and the terminal transcript implement it; tests record it.
#pragma once

#include <cstdint>
#include <string>

#include "workspace/types.h"

namespace qv {

class Output {
public:
    virtual ~Output() = default;

    // The page header anew and an empty command log.
    virtual void resetPage() = 0;
    // A "//" line: its text after the two slashes, blanks kept.
    virtual void comment(const std::string& text) = 0;
    // The blank-free command, before it is checked.
    virtual void echo(const std::string& line) = 0;
    // One line of the command log.
    virtual void logCommand(const std::string& line) = 0;
    // The error of the command (code 1 to 6); codes outside that range show nothing.
    virtual void error(std::uint8_t code, const std::string& param) = 0;
    // A plain text line (the Post-class verdict). Non-ASCII bytes are Windows-1251.
    virtual void textLine(const std::string& text) = 0;

    // After a function definition: the head such as f(a,b), the formula text of
    // the stored function, and the function whose picture follows (null when
    // it could not be built).
    virtual void functionDefinition(const std::string& head, const std::string& formula,
                                    const Tfunction* picture) = 0;
    // An expression, defined or shown: its name (empty for a bare picture), its
    // stored text, and the function whose picture is drawn.
    virtual void expressionDisplay(const std::string& name, const std::string& text,
                                   const Tfunction& picture) = 0;
    virtual void vectorDisplay(const std::string& name, const Tfuncvector& vector) = 0;
    // A stored function shown under the names `shownAs`: its picture over those
    // names, the caption, the formula text over those names, and the truth table
    // of `table` (null when it could not be built).
    virtual void functionDisplay(const std::string& name, const Talphabet& shownAs,
                                 const Tfunction& function, const std::string& formula,
                                 const Tfunction* table) = 0;
    // A Karnaugh map of `vector`, rows labelled by `rows`, columns by `columns`.
    virtual void karnaughMap(const Tfuncvector& vector, const Talphabet& rows,
                             const Talphabet& columns) = 0;
};

// Sends every call to two outputs in turn (the page and the transcript).
class TeeOutput final : public Output {
public:
    TeeOutput(Output& first, Output& second) : a_(first), b_(second) {}
    void resetPage() override { a_.resetPage(); b_.resetPage(); }
    void comment(const std::string& t) override { a_.comment(t); b_.comment(t); }
    void echo(const std::string& l) override { a_.echo(l); b_.echo(l); }
    void logCommand(const std::string& l) override { a_.logCommand(l); b_.logCommand(l); }
    void error(std::uint8_t c, const std::string& p) override { a_.error(c, p); b_.error(c, p); }
    void textLine(const std::string& t) override { a_.textLine(t); b_.textLine(t); }
    void functionDefinition(const std::string& h, const std::string& f, const Tfunction* p) override {
        a_.functionDefinition(h, f, p);
        b_.functionDefinition(h, f, p);
    }
    void expressionDisplay(const std::string& n, const std::string& t, const Tfunction& p) override {
        a_.expressionDisplay(n, t, p);
        b_.expressionDisplay(n, t, p);
    }
    void vectorDisplay(const std::string& n, const Tfuncvector& v) override {
        a_.vectorDisplay(n, v);
        b_.vectorDisplay(n, v);
    }
    void functionDisplay(const std::string& n, const Talphabet& s, const Tfunction& f,
                         const std::string& t, const Tfunction* table) override {
        a_.functionDisplay(n, s, f, t, table);
        b_.functionDisplay(n, s, f, t, table);
    }
    void karnaughMap(const Tfuncvector& v, const Talphabet& r, const Talphabet& c) override {
        a_.karnaughMap(v, r, c);
        b_.karnaughMap(v, r, c);
    }

private:
    Output& a_;
    Output& b_;
};

}  // namespace qv
