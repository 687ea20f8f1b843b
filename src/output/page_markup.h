// The page file read back, for the window: which pictures a piece of the page
// shows, the page as a saved copy carries it, and the page as a simple HTML
// reader (the window's view) needs it. The markup of the page is known here,
// beside the code that writes it, and nowhere in the window. Every function
// works on the page's bytes (Windows-1251) in one pass, without recursion,
// and leaves the bytes it has no business with unchanged.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace qv {

// The file names of the pictures a piece of the page refers to (SRC="name"),
// in order, repeats kept. A name with a folder part ('/' or '\') is left out:
// the page's pictures lie beside it.
std::vector<std::string> pictureReferences(const std::string& page);

// The page as a saved copy carries it: with a declaration of its
// Windows-1251 encoding in a head section, so that a browser decodes it.
std::string pageWithDeclaration(const std::string& page);

// Whether a piece of the page begins with a paragraph (after blanks).
bool startsWithParagraph(const std::string& html);

// The words after a table cut short, given the rows kept and the rows the
// table has: plain text in Windows-1251, put on the page as a note.
using ShortenedTableNote = std::function<std::string(int kept, int rows)>;

// The page's tables with every outermost one of more than `limit` rows cut
// after that many and followed by the note. Nested tables (the corner of a
// Karnaugh map) stay inside their row.
std::string shortenTables(const std::string& html, int limit, const ShortenedTableNote& note);

// The page as a reader that is less forgiving than a web browser takes it:
// "&nbsp" without its ";" completed, and the rows of the Karnaugh map's
// corner table, closed by a second "</TD>" where a browser takes the missing
// "</TR>", closed by "</TR>".
std::string mendedForSimpleReaders(std::string html);

}  // namespace qv
