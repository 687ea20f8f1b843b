// The value displays of the output page: definitions, expressions, vectors,
// functions with their truth tables, and the formula pictures they refer to.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "output/html_page.h"
#include "output/picture.h"

namespace qv {

namespace {

const char* const kCrLf = "\r\n";

std::string imageTag(int n) { return "<IMG SRC=\"pict" + std::to_string(n) + ".bmp\">"; }

std::string caption(const std::string& name, const char* tail) { return "<P><FONT size=2>" + name + tail; }

bool isConstantName(const std::string& name) { return name == "0" || name == "1"; }

}  // namespace

int HtmlPage::savePicture(const Tfunction& f, const Talphabet& labels) {
    if (f.empty()) {
        // No tree only follows a failed evaluation; its error tells the user more.
        if (!session_.failed()) session_.setError(ErrUnallowed);
        return 0;
    }
    std::unique_ptr<Surface> picture;
    try {
        picture = drawFormula(f, labels, pictures_);
    } catch (const PictureError&) {
        session_.setError(ErrUnallowed);
        return 0;
    }
    if (picture->width() == 0 || picture->height() == 0) {
        // Only labels that measure nothing come out empty, and no bitmap holds that.
        session_.setError(ErrUnallowed);
        return 0;
    }
    const int n = ++session_.pictCount;
    picture->save(session_.workDir + "pict" + std::to_string(n) + ".bmp");
    return n;
}

void HtmlPage::functionDefinition(const std::string& head, const std::string&, const Tfunction* picture) {
    writeText("<P>" + head + "=");
    if (!picture) return;
    const int n = savePicture(*picture, picture->alphabet);
    if (n) appendPage(imageTag(n));
}

void HtmlPage::expressionDisplay(const std::string& name, const std::string&, const Tfunction& picture) {
    const int n = savePicture(picture, picture.alphabet);
    if (!n) return;
    std::string out;
    if (!name.empty()) out += caption(name, "=</FONT>") + kCrLf;
    out += imageTag(n);
    if (!name.empty()) out += std::string("</P>") + kCrLf;
    appendPage(out);
}

void HtmlPage::vectorDisplay(const std::string& name, const Tfuncvector& vector) {
    std::string out = caption(name, "=(</FONT> ") + kCrLf;
    const std::size_t count = std::min(static_cast<std::size_t>(std::max(vector.top, 0)) + 1, vector.values.size());
    out.reserve(out.size() + count + count / 4 + 8);
    for (std::size_t i = 0; i < count; ++i) {
        out += vector.values[i] ? '1' : '0';
        if (i % 4 == 3 && i + 1 < count) out += ' ';
    }
    out += ")</P>";
    appendPage(out);
}

void HtmlPage::functionDisplay(const std::string& name, const Talphabet& shownAs, const Tfunction& function,
                               const std::string&, const Tfunction* table) {
    const int n = savePicture(function, shownAs);
    if (!n) return;
    appendPage(caption(name, "=</FONT>") + kCrLf + imageTag(n) + "</P>" + kCrLf);
    if (table) writeTruthTable(*table);
}

void HtmlPage::writeTruthTable(const Tfunction& function) {
    Tfuncvector vector;
    if (function.empty() || !truthVector(function, vector)) {
        // More inputs than a truth vector holds: no table rather than a partial one.
        session_.setError(ErrUnallowed);
        return;
    }
    // The columns are the inputs that take a bit of the row number, first input
    // most significant; entries named "0" or "1" are constants and take none.
    std::vector<const std::string*> inputs;
    for (int k = 2; k <= function.alphabet.top(); ++k)
        if (!isConstantName(function.alphabet.names[static_cast<std::size_t>(k)]))
            inputs.push_back(&function.alphabet.names[static_cast<std::size_t>(k)]);
    const int n = static_cast<int>(inputs.size());
    const int rows = std::min(vector.top + 1, static_cast<int>(vector.values.size()));

    std::string out;
    out.reserve(static_cast<std::size_t>(rows) * static_cast<std::size_t>(n + 1) * 14 + 256);
    out += "<TABLE align=\"center\" width:=\"50%\" cellpadding=\"1\" cellspacing=\"0\" border=\"1\">";
    out += kCrLf;
    out += "<TR>";
    out += kCrLf;
    for (const std::string* name : inputs) out += "<TD>" + *name + "</TD>" + kCrLf;
    out += "<TD>function</TD>";
    out += kCrLf;
    out += "</TR>";
    out += kCrLf;
    for (int r = 0; r < rows; ++r) {
        out += "<TR>";
        out += kCrLf;
        for (int k = 1; k <= n; ++k) {
            out += ((r >> (n - k)) & 1) ? "<TD>1</TD>" : "<TD>0</TD>";
            out += kCrLf;
        }
        out += vector.value(r) ? "<TD>True</TD>" : "<TD>False</TD>";
        out += kCrLf;
        out += "</TR>";
        out += kCrLf;
    }
    out += "</TABLE>";
    out += kCrLf;
    appendPage(out);
}

}  // namespace qv
