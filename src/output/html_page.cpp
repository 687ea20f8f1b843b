#include "output/html_page.h"

#include "output/io_error.h"

namespace qv {

namespace {
const char* const kCrLf = "\r\n";
}

void HtmlPage::appendPage(const std::string& bytes) { appendToFile(pagePath(), bytes); }

void HtmlPage::resetPage() {
    writeNewFile(pagePath(), std::string("<HTML>") + kCrLf + "<BODY>" + kCrLf + "<FONT size=3>" + kCrLf);
    writeNewFile(logPath(), std::string());
}

void HtmlPage::writeText(const std::string& text) { appendPage("<FONT size=2>" + text + "</FONT>" + kCrLf); }

void HtmlPage::comment(const std::string& text) {
    appendPage("<BR><FONT size=3>" + text + "</FONT></BR>" + kCrLf);
}

void HtmlPage::echo(const std::string& line) {
    appendPage("<P><FONT size=3 color=#FF0000>>>" + line + "</FONT></P>" + kCrLf);
}

void HtmlPage::logCommand(const std::string& line) { appendToFile(logPath(), line + kCrLf); }

void HtmlPage::error(std::uint8_t code, const std::string& param) {
    if (code < ErrSyntax || code > ErrLongTask) return;
    writeText("<BR><B>Error " + std::to_string(code) + ": " + errorMessage(code, param) + "</B>");
}

void HtmlPage::textLine(const std::string& text) { writeText(text); }

}  // namespace qv
