// The transcript's plain forms of text lines and tables: steps stand indented,
// columns are as wide as their widest cell, Windows-1251 words come out as UTF-8.
#include "output/transcript.h"

#include <gtest/gtest.h>

#include <sstream>

namespace qv {
namespace {

TEST(Transcript, TextLinesAndTablesAlignAndIndentSteps) {
    std::ostringstream text;
    Transcript transcript(text);
    transcript.textLine("result", TextRole::Result);
    transcript.textLine("\xed\xe5 T0: f(0)=1", TextRole::Step);  // "не" in Windows-1251
    transcript.textTable({{"", "T0", "T1"}, {"long", "+", "-"}, {"g", "-", "+"}}, TextRole::Result);
    transcript.textTable({{"a", "bb"}, {"ccc", "d"}}, TextRole::Step);
    EXPECT_EQ(text.str(),
              "result\n"
              "    \xd0\xbd\xd0\xb5 T0: f(0)=1\n"
              "      T0  T1\n"
              "long  +   -\n"
              "g     -   +\n"
              "    a    bb\n"
              "    ccc  d\n");
}

}  // namespace
}  // namespace qv
