// libFuzzer target: one sequence of command lines run twice, once as a work
// file through the headless runner (page and transcript together) and once
// line by line through executeCommand in a fresh session writing only its page,
// as the window runs what is typed. The two pages and logs must be
// byte-identical; a difference aborts.
//
// Input: byte 0 bit 0 turns the red echo of commands off; the rest is the work
// file. The line-by-line run splits it at '\n' and drops one '\r' before it,
// as an editor shows the lines; a final empty line is no line.
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/runner.h"
#include "commands/executor.h"
#include "commands/session_start.h"
#include "output/file_io.h"
#include "output/html_page.h"
#include "support/test_surface.h"
#include "workspace/session.h"

namespace {

constexpr std::size_t kMaxInput = 4096;

[[noreturn]] void fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "fuzz_workfile: %s%s\n", what, detail.c_str());
    std::fflush(stderr);
    std::abort();
}

std::string scratchFolder(const char* tag) {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/quorvel-fuzz-" + tag + "-XXXXXX";
    if (!mkdtemp(pattern.data())) fail("cannot create the scratch folder ", pattern);
    return pattern + "/";
}

std::vector<std::string> editorLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t nl = text.find('\n', start);
        std::string line = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string fileFolder = scratchFolder("file");
    static const std::string lineFolder = scratchFolder("line");
    if (size == 0 || size > kMaxInput) return 0;
    const bool red = (data[0] & 1) == 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);

    const std::string workFile = fileFolder + "work.txt";
    {
        std::ofstream out(workFile, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out) fail("cannot write ", workFile);
    }
    std::vector<std::string> args{"--out", fileFolder};
    if (!red) args.push_back("--no-red-strings");
    args.push_back(workFile);
    std::istringstream none;
    std::ostringstream transcript, errors;
    qv::TestSurfaceFactory filePictures;
    if (qv::runBatch(args, none, false, transcript, errors, filePictures) != 0) fail("runner failed: ", errors.str());

    {
        qv::Session session;
        session.options.redStrings = red;
        qv::TestSurfaceFactory linePictures;
        qv::HtmlPage page(session, linePictures);
        qv::startSession(session, lineFolder, page);
        for (const std::string& line : editorLines(text)) qv::executeCommand(session, line);
    }

    for (const char* name : {"page001.html", "tempwork.lwk"}) {
        const std::string a = qv::readWholeFile(fileFolder + name);
        const std::string b = qv::readWholeFile(lineFolder + name);
        if (a != b) fail("work file and line by line differ in ", name);
    }
    return 0;
}
