// The page's frame and its plain lines: header, comments, echoed commands,
// errors and the Post-class verdict, and the command log beside it.
#include "output/html_page.h"

#include "output/file_io.h"
#include "output/html_text.h"
#include "output/post_text.h"

namespace qv {

void HtmlPage::appendPage(const std::string& bytes) {
    afterText_ = false;
    appendToFile(pagePath(), bytes);
}

void HtmlPage::newPage() {
    writeNewFile(pagePath(), std::string("<HTML>") + kCrLf + "<BODY>" + kCrLf + "<FONT size=3>" + kCrLf);
    ++pagesStarted_;
}

void HtmlPage::resetPage() {
    newPage();
    writeNewFile(logPath(), std::string());
}

void HtmlPage::writeText(const std::string& text) {
    appendPage("<FONT size=2>" + text + "</FONT>" + kCrLf);
    afterText_ = true;
}

void HtmlPage::comment(const std::string& text) {
    appendPage("<BR><FONT size=3>" + htmlText(text) + "</FONT></BR>" + kCrLf);
}

void HtmlPage::echo(const std::string& line) {
    appendPage("<P><FONT size=3 color=#FF0000>>>" + htmlText(line) + "</FONT></P>" + kCrLf);
}

void HtmlPage::logCommand(const std::string& line) { appendToFile(logPath(), line + kCrLf); }

// The cause stays off the page unless it comes as a step line (textLine).
void HtmlPage::error(std::uint8_t code, const std::string& param, const std::string&) {
    if (code < ErrSyntax || code > ErrLongTask) return;
    writeText("<BR><B>Error " + std::to_string(code) + ": " + htmlText(errorMessage(code, param)) + "</B>");
}

void HtmlPage::postVerdict(const std::string& operand, const PostFlags& flags) {
    writeText(htmlText(postLine(operand, flags)));
}

// A text line has no line break of its own: a browser runs it on from the
// text before it. So a step line that follows a text line (the witnesses after
// a Post verdict and after each other) starts with one; after a table or a
// paragraph it needs none, and a result line keeps its bytes.
void HtmlPage::textLine(const std::string& text, TextRole role) {
    const bool step = role == TextRole::Step || role == TextRole::Cause;
    writeText(step && afterText_ ? "<BR>" + htmlText(text) : htmlText(text));
}

void HtmlPage::textTable(const std::vector<std::vector<std::string>>& rows, TextRole) {
    std::string out = "<TABLE align=\"center\" width:=\"50%\" cellpadding=\"1\" cellspacing=\"0\" border=\"1\">";
    out += kCrLf;
    for (const std::vector<std::string>& row : rows) {
        out += "<TR>";
        out += kCrLf;
        for (const std::string& cell : row) out += "<TD>" + htmlText(cell) + "</TD>" + kCrLf;
        out += "</TR>";
        out += kCrLf;
    }
    out += "</TABLE>";
    out += kCrLf;
    appendPage(out);
}

}  // namespace qv
