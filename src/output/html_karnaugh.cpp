// The Karnaugh map on the page, from the grid the command read.
#include "output/html_page.h"
#include "output/file_io.h"
#include "output/html_text.h"

namespace qv {

// The map as one HTML table, appended in one write. The corner cell holds a
// small table: the column inputs on its first line, the row inputs on its
// second, each name followed by a blank. Its markup ("</TD></TD>", no "</TR>")
// is the page's established form and is kept as it is.
void HtmlPage::karnaughMap(const Talphabet& rows, const Talphabet& columns, const KarnaughGrid& grid) {
    std::string html = "<TABLE align=\"center\" width:=\"50%\" cellpadding=\"1\" cellspacing=\"0\" border=\"1\">";
    html += kCrLf;
    html += "<TR><TD><TABLE cellpadding=\"0\" ><TR><TD>&nbsp&nbsp";
    for (int i = 2; i <= columns.top(); ++i) html += htmlText(columns.names[static_cast<std::size_t>(i)]) + " ";
    html += "</TD></TD><TR><TD>";
    for (int i = 2; i <= rows.top(); ++i) html += htmlText(rows.names[static_cast<std::size_t>(i)]) + " ";
    html += "</TD></TD></TABLE></TD>";
    for (const auto& label : grid.columnLabels) html += "<TD>" + htmlText(label) + "</TD>";
    html += "</TR>";
    html += kCrLf;
    for (std::size_t i = 0; i < grid.rowLabels.size(); ++i) {
        html += "<TR><TD>" + htmlText(grid.rowLabels[i]) + "</TD>";
        for (char digit : grid.cells[i]) {
            html += "<TD>";
            html += digit;
            html += "</TD>";
        }
        html += "</TR>";
        html += kCrLf;
    }
    html += "</TABLE>";
    html += kCrLf;
    appendToFile(pagePath(), html);
}

}  // namespace qv
