// The runner's example input "// hello", "x;", "f(a;" and what it leaves: the
// page and the transcript, for the runner's tests and the program's.
#pragma once

#include <string>

namespace qv {

inline const std::string kHeader = "<HTML>\r\n<BODY>\r\n<FONT size=3>\r\n";
inline const std::string kExamplePage = kHeader +
                                 "<BR><FONT size=3> hello</FONT></BR>\r\n"
                                 "<P><FONT size=3 color=#FF0000>>>x;</FONT></P>\r\n"
                                 "<FONT size=2><BR><B>Error 2: unknown indentifier</B></FONT>\r\n"
                                 "<P><FONT size=3 color=#FF0000>>>f(a;</FONT></P>\r\n"
                                 "<FONT size=2><BR><B>Error 1: syntax error</B></FONT>\r\n";
// The transcript writes each error's cause on the line after it.
inline const std::string kExampleTranscript =
    "// hello\n>> x;\nError 2: unknown indentifier\n"
    "  \"x\" is not defined: define it first (such as x:=...;), or correct its spelling\n"
    ">> f(a;\nError 1: syntax error\n  \"(\" at character 2 is never closed\n";

}  // namespace qv
