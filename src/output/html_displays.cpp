// The value displays of the output page: definitions, expressions, vectors,
// functions with their truth tables, and the formula pictures they refer to.
// A display whose picture cannot be made writes nothing but a definition's
// head, and says so in its outcome.
#include <algorithm>
#include <memory>
#include <string>

#include "output/file_io.h"
#include "output/html_page.h"
#include "output/html_text.h"
#include "output/picture.h"

namespace qv {

namespace {

std::string imageTag(int n) { return "<IMG SRC=\"pict" + std::to_string(n) + ".bmp\">"; }

// Leaves the paragraph open for the caller to close. `tail` goes out as raw markup and must close
// the FONT element; only `name` is escaped.
std::string caption(const std::string& name, const char* tail) { return "<P><FONT size=2>" + htmlText(name) + tail; }

}  // namespace

PictureOutcome HtmlPage::savePicture(const Tfunction& f, const Talphabet& labels, int number) {
    // No tree only follows a failed evaluation: there is nothing to draw.
    if (f.empty()) return PictureOutcome::NotDrawn;
    std::unique_ptr<Surface> picture;
    try {
        // Only PictureError becomes a refusal; anything else thrown here passes to the caller.
        picture = drawFormula(f, labels, pictures_);
    } catch (const PictureError& e) {
        refusal_ = e.what();
        return PictureOutcome::Refused;
    }
    // Only labels that measure nothing come out empty, and no bitmap holds that.
    if (picture->width() == 0 || picture->height() == 0) {
        refusal_ = "the picture would be empty";
        return PictureOutcome::Refused;
    }
    // Saving comes before the callers append the image tag, so if this throws, the page gets no
    // tag for the picture.
    picture->save(session_.workDir + "pict" + std::to_string(number) + ".bmp");
    return PictureOutcome::Saved;
}

PictureOutcome HtmlPage::functionDefinition(const std::string& head, const std::string&, const Tfunction* picture,
                                            int pictureNumber) {
    // The head is written before the picture is tried, so it stays on the page whatever the
    // outcome. It also sets afterText_, which the image tag clears again.
    writeText("<P>" + htmlText(head) + "=");
    if (!picture) return PictureOutcome::NotDrawn;
    const PictureOutcome shown = savePicture(*picture, picture->alphabet, pictureNumber);
    if (shown == PictureOutcome::Saved) appendPage(imageTag(pictureNumber));
    return shown;
}

PictureOutcome HtmlPage::expressionDisplay(const std::string& name, const std::string&, const Tfunction& picture,
                                           int pictureNumber) {
    const PictureOutcome shown = savePicture(picture, picture.alphabet, pictureNumber);
    if (shown != PictureOutcome::Saved) return shown;
    std::string out;
    // An unnamed expression is a bare image tag; the paragraph opened here is closed below under
    // the same condition.
    if (!name.empty()) out += caption(name, "=</FONT>") + kCrLf;
    out += imageTag(pictureNumber);
    if (!name.empty()) out += std::string("</P>") + kCrLf;
    appendPage(out);
    return shown;
}

void HtmlPage::vectorDisplay(const std::string& name, const Tfuncvector& vector) {
    std::string out = caption(name, "=(</FONT> ") + kCrLf;
    // `top` is the last index, so top 7 gives 8 values. Clamping before the cast keeps a negative
    // top from wrapping to a huge count: top -1 gives 1, or 0 if the vector is empty.
    const std::size_t count = std::min(static_cast<std::size_t>(std::max(vector.top, 0)) + 1, vector.values.size());
    out.reserve(out.size() + count + count / 4 + 8);
    for (std::size_t i = 0; i < count; ++i) {
        out += valueDigit(vector.values[i]);
        // A blank follows each full group of four except at the end: eight values come out as
        // "0110 1001".
        if (i % 4 == 3 && i + 1 < count) out += ' ';
    }
    out += ")</P>";
    appendPage(out);
}

PictureOutcome HtmlPage::functionDisplay(const std::string& name, const Talphabet& shownAs,
                                         const Tfunction& function, const std::string&, const TruthTable* table,
                                         int pictureNumber) {
    // The labels come from `shownAs`, not from the function's own alphabet.
    const PictureOutcome shown = savePicture(function, shownAs, pictureNumber);
    if (shown != PictureOutcome::Saved) return shown;
    appendPage(caption(name, "=</FONT>") + kCrLf + imageTag(pictureNumber) + "</P>" + kCrLf);
    if (table) writeTruthTable(*table);
    return shown;
}

void HtmlPage::writeTruthTable(const TruthTable& table) {
    const std::size_t n = table.inputs.size();
    const std::size_t rows = table.values.size();
    std::string out;
    // A rough size per cell to limit reallocation; the string still grows if names are long.
    out.reserve(rows * (n + 1) * 14 + 256);
    out += "<TABLE align=\"center\" width:=\"50%\" cellpadding=\"1\" cellspacing=\"0\" border=\"1\">";
    out += kCrLf;
    out += "<TR>";
    out += kCrLf;
    for (const std::string& input : table.inputs) out += "<TD>" + htmlText(input) + "</TD>" + kCrLf;
    out += "<TD>function</TD>";
    out += kCrLf;
    out += "</TR>";
    out += kCrLf;
    for (std::size_t r = 0; r < rows; ++r) {
        out += "<TR>";
        out += kCrLf;
        for (std::size_t k = 1; k <= n; ++k) {
            // The row number read in binary gives the inputs, the first one being the highest bit.
            // With n = 3, row 5 shifts by 2, 1, 0 and shows 1, 0, 1, so `values` must be in that
            // order.
            out += ((r >> (n - k)) & 1) ? "<TD>1</TD>" : "<TD>0</TD>";
            out += kCrLf;
        }
        out += table.values[r] ? "<TD>True</TD>" : "<TD>False</TD>";
        out += kCrLf;
        out += "</TR>";
        out += kCrLf;
    }
    out += "</TABLE>";
    out += kCrLf;
    appendPage(out);
}

}  // namespace qv
