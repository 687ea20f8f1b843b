// kmap(V) as a command: which operands it takes and the error of each
// refusal, the view it hands over (grid split, cells, form, insets), and what
// the page and the transcript make of it. The picture's pixels are checked in
// kmap_picture_test.cpp.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "commands/executor.h"
#include "commands/recording_output.h"
#include "commands/session_start.h"
#include "output/html_page.h"
#include "output/transcript.h"
#include "support/temp_dir.h"
#include "support/test_surface.h"

namespace qv {
namespace {

using testing::RecordingOutput;

// Runs the lines and returns the error each one reported (0 for none).
std::vector<int> errorsOf(Session& session, Output& out, const std::vector<std::string>& lines,
                          const std::string& workDir) {
    RecordingOutput reports;
    TeeOutput both(out, reports);
    startSession(session, workDir, both);
    std::vector<int> codes;
    for (const std::string& line : lines) {
        reports.clear();
        executeCommand(session, line);
        int code = 0;
        for (const std::string& l : reports.lines)
            if (l.rfind("error ", 0) == 0) code = std::stoi(l.substr(6));
        codes.push_back(code);
    }
    return codes;
}

TEST(KmapCommand, OperandsAndRefusals) {
    const struct Step {
        std::string line;
        int error;
        std::string recorded;  // the kmap line recorded, when there is one
    } steps[] = {
        {"maj(a,b,c):=a&b|a&c|b&c;", 0, ""},
        {"kmap(maj);", 0, "kmap maj rows (a) columns (b,c) cells 0010/0111 = b&c|a&c|a&b insets 0 1 2"},
        {"kmap(maj(x,y,z));", 0, "kmap maj(x,y,z) rows (x) columns (y,z) cells 0010/0111 = y&z|x&z|x&y insets 0 1 2"},
        {"kmap(maj(x,0,z));", 0, "kmap maj(x,0,z) rows (x) columns (z) cells 00/01 = x&z insets 0"},
        {"v:=vec(0110,(p,q));", 0, ""},
        {"kmap(v);", 0, "kmap v rows (p) columns (q) cells 01/10 = !p&q|p&!q insets 0 0"},
        {"e:=expr(a|!a);", 0, ""},
        {"kmap(e);", 0, "kmap e rows () columns (a) cells 11 = 1 insets 0"},
        {"z(a,b):=a&!a;", 0, ""},
        {"kmap(z);", 0, "kmap z rows (a) columns (b) cells 00/00 = 0 insets"},
        {"kmap(w);", 2, ""},                   // no such name
        {"kmap(vec(0110,(p,q)));", 0, "kmap vec(0110,(p,q)) rows (p) columns (q) cells 01/10 = !p&q|p&!q insets 0 0"},
        {"kmap(vec(01,(a,b)));", 4, ""},       // fewer values than its inputs span
        {"m:=kmap(v);", 2, ""},                // a display, not a definition
        {"k:=1;", 0, ""},
        {"kmap(k);", 5, ""},                   // no inputs: no map
        {"s(a,b,c,d,h,i,j):=a&j;", 0, ""},
        {"kmap(s);", 5, ""},                   // seven inputs
        {"kmap(maj(x,y));", 4, ""},            // too few arguments: the call's own error
    };
    std::vector<std::string> lines;
    std::vector<int> expected;
    for (const Step& s : steps) {
        lines.push_back(s.line);
        expected.push_back(s.error);
    }
    testing::TempDir dir;
    Session session;
    RecordingOutput recording;
    EXPECT_EQ(errorsOf(session, recording, lines, dir.workDir()), expected);
    std::vector<std::string> kmaps;
    for (const std::string& l : recording.lines)
        if (l.rfind("kmap ", 0) == 0) kmaps.push_back(l);
    std::vector<std::string> wanted;
    for (const Step& s : steps)
        if (!s.recorded.empty()) wanted.push_back(s.recorded);
    EXPECT_EQ(kmaps, wanted);

    // The 64-cell parity map is drawn without long tasks allowed (its 32 primes
    // each alone on a cell need no search): 32 single cells, none overlapping.
    Session plain;
    RecordingOutput drawn;
    EXPECT_EQ(errorsOf(plain, drawn, {"p(a,b,c,d,e,f):=a+b+c+d+e+f;", "kmap(p);"}, dir.workDir()),
              (std::vector<int>{0, 0}));
    ASSERT_EQ(drawn.kmaps.size(), 1u);
    const KmapView& parity = drawn.kmaps.front();
    EXPECT_EQ(parity.terms.size(), 32u);
    EXPECT_EQ(parity.grid.rowLabels.size(), 8u);
    EXPECT_EQ(parity.grid.columnLabels.size(), 8u);
    for (std::size_t i = 0; i < parity.terms.size(); ++i) {
        const KmapTermView& t = parity.terms[i];
        EXPECT_EQ(t.colour, kKmapPalette[i % kKmapPalette.size()]) << i;  // the palette in turn, again and again
        EXPECT_EQ(t.inset, 0);
        ASSERT_EQ(t.outlines.size(), 1u);
        EXPECT_EQ(t.outlines.front().firstRow, t.outlines.front().lastRow);
        EXPECT_EQ(t.outlines.front().firstColumn, t.outlines.front().lastColumn);
    }
}

// The terms take the palette in turn; overlapping ones differ in inset.
TEST(KmapCommand, TermsTakeThePaletteInOrder) {
    testing::TempDir dir;
    Session session;
    RecordingOutput out;
    errorsOf(session, out, {"f(a,b,c,d):=!b&!d|a&b&!c|!a&c&d|b&c&d;", "kmap(f);"}, dir.workDir());
    ASSERT_EQ(out.kmaps.size(), 1u);
    const KmapView& view = out.kmaps.front();
    EXPECT_EQ(view.formula, "!a&c&d|a&b&!c|a&b&d|!b&!d");
    const Rgb palette[] = {{0x00, 0x72, 0xB2}, {0xD5, 0x5E, 0x00}, {0x00, 0x9E, 0x73}, {0xCC, 0x79, 0xA7}};
    ASSERT_EQ(view.terms.size(), 4u);
    std::string joined;
    for (std::size_t t = 0; t < view.terms.size(); ++t) {
        EXPECT_EQ(view.terms[t].colour, palette[t]) << t;
        joined += (t ? "|" : "") + view.terms[t].text;
    }
    EXPECT_EQ(joined, view.formula);
    // a&b&!c (110x) and a&b&d (11x1) share the cell 1101.
    EXPECT_EQ(view.terms[1].inset, 0);
    EXPECT_EQ(view.terms[2].inset, 1);
    EXPECT_EQ(view.terms[3].outlines.size(), 4u);  // !b&!d: the four corners
}

TEST(KmapCommand, PageAndTranscript) {
    testing::TempDir dir;
    Session session;
    TestSurfaceFactory pictures;
    HtmlPage page(session, pictures);
    std::ostringstream text;
    Transcript transcript(text);
    TeeOutput both(page, transcript);
    const std::vector<int> codes = errorsOf(
        session, both, {"maj(a,b,c):=a&b|a&c|b&c;", "kmap(maj);", "kmap(w);", "kmap(maj);"}, dir.workDir());
    EXPECT_EQ(codes, (std::vector<int>{0, 0, 2, 0}));

    // The definition drew pict1; each map is the next picture, a 24-bit bitmap.
    const std::string html = dir.read("page001.html");
    const std::string fragment = "<P><IMG SRC=\"pict2.bmp\"></P>\r\n<FONT size=2>b&c|a&c|a&b</FONT>\r\n";
    EXPECT_NE(html.find(fragment), std::string::npos) << html;
    EXPECT_NE(html.find("<IMG SRC=\"pict3.bmp\">"), std::string::npos);
    for (const char* name : {"pict2.bmp", "pict3.bmp"}) {
        const std::string bmp = dir.read(name);
        ASSERT_GT(bmp.size(), 54u) << name;
        EXPECT_EQ(static_cast<unsigned char>(bmp[28]), 24u) << name;
    }
    EXPECT_EQ(dir.read("pict1.bmp").at(28), 1);  // the formula picture stays black and white
    EXPECT_EQ(session.pictCount, 3);

    const std::string expected =
        ">> kmap(maj);\n"
        "a \\ b c\n"
        "  00 01 11 10\n"
        "0 0  0  1  0\n"
        "1 0  1  1  1\n"
        "kmap maj = b&c|a&c|a&b\n";
    EXPECT_NE(text.str().find(expected), std::string::npos) << text.str();
}

TEST(KmapCommand, APictureTooLargeIsErrorFiveAndLeavesNoTrace) {
    testing::TempDir dir;
    Session session;
    PictureLimits small;
    small.maxWidth = 60;
    TestSurfaceFactory pictures(TestMetrics{}, small);
    HtmlPage page(session, pictures);
    EXPECT_EQ(errorsOf(session, page, {"v:=vec(0110100110010110,(a,b,c,d));", "kmap(v);"}, dir.workDir()),
              (std::vector<int>{0, 5}));
    EXPECT_EQ(session.pictCount, 0);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "pict1.bmp"));
    EXPECT_EQ(dir.read("page001.html").find("<IMG"), std::string::npos);
}

}  // namespace
}  // namespace qv
