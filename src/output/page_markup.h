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

// The words of a note after a piece of the page shown shortened, given how
// many of its rows or values are shown and how many it has: plain text in
// Windows-1251, put on the page in italics.
using ShortenedNote = std::function<std::string(int kept, int total)>;

// The page's tables with every outermost one cut after its heading (the first
// row of every table of the page: the inputs of a truth table, the column
// labels of a Karnaugh map, the names of a step table) and `limit` rows below
// it, and followed by the note; a table of at most that many rows stays whole
// and has no note. Nested tables (the corner of a Karnaugh map) stay inside
// their row.
std::string shortenTables(const std::string& html, int limit, const ShortenedNote& note);

// The page's long lines of values (a vector display, a row of coefficients
// among the steps: digits in groups of four with blanks between, perhaps a
// closing ")") cut after `limit` values, with " ..." where the rest would be
// and the note on a line of its own. Every other piece of text passes
// unchanged.
std::string shortenValueLines(const std::string& html, int limit, const ShortenedNote& note);

// What stands in place of the picture of this file name: empty to keep the
// picture, else plain text in Windows-1251, put on the page in italics.
using PictureNote = std::function<std::string(const std::string& name)>;

// The page's pictures (<IMG SRC="name">), each kept or replaced by its note.
std::string replacePictures(const std::string& html, const PictureNote& note);

// The page as a reader that is less forgiving than a web browser takes it:
// "&nbsp" without its ";" completed, and the rows of the Karnaugh map's
// corner table, closed by a second "</TD>" where a browser takes the missing
// "</TR>", closed by "</TR>".
std::string mendedForSimpleReaders(std::string html);

}  // namespace qv
