// libFuzzer target: runs the input, split at newlines, as a sequence of command
// lines through executeCommand in a fresh session whose page, log and pictures
// go to a scratch work folder made once per process. Pictures are drawn and
// saved by the toolkit-free fixed-metric surface of the tests.
//
// The first byte chooses the options: bit 0 echoes the commands in red, bit 1
// allows long tasks (with a short deadline, so that a hard minimal form search
// ends in error 6 instead of a time-out). The remaining bytes are the lines.
//
// Besides the sanitizers, the target aborts when the executor breaks one of its
// promises: a command reports at most one error and only a known error number
// (1..6; a recording output beside the page counts them), the page and the log
// only grow between resets, and the page starts with its header. An IoError is not caught:
// nothing in a healthy scratch folder may fail to be written.
#include <sys/stat.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "commands/executor.h"
#include "commands/recording_output.h"
#include "commands/session_start.h"
#include "output/html_page.h"
#include "output/file_io.h"
#include "support/test_surface.h"
#include "workspace/session.h"

namespace {

// How long one input may search for minimal forms when long tasks are allowed.
constexpr auto kLongTaskBudget = std::chrono::milliseconds(500);

const char kHeader[] = "<HTML>\r\n<BODY>\r\n<FONT size=3>\r\n";

[[noreturn]] void fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "fuzz_commands: %s%s\n", what, detail.c_str());
    std::fflush(stderr);
    std::abort();
}

std::string scratchFolder() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/quorvel-fuzz-XXXXXX";
    if (!mkdtemp(pattern.data())) fail("cannot create the scratch folder ", pattern);
    return pattern + "/";
}

long long fileSize(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? static_cast<long long>(st.st_size) : -1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string folder = scratchFolder();
    if (size == 0) return 0;

    qv::Session session;
    session.options.redStrings = (data[0] & 1) != 0;
    session.options.allowLongTasks = (data[0] & 2) != 0;
    if (session.options.allowLongTasks)
        session.longTasks.deadline = std::chrono::steady_clock::now() + kLongTaskBudget;

    qv::TestSurfaceFactory pictures;
    qv::HtmlPage page(session, pictures);
    qv::testing::RecordingOutput recording;
    qv::TeeOutput both(page, recording);
    qv::startSession(session, folder, both);

    const std::string pagePath = page.pagePath();
    const std::string logPath = page.logPath();
    long long pageBytes = fileSize(pagePath);
    long long logBytes = fileSize(logPath);

    const char* text = reinterpret_cast<const char*>(data) + 1;
    std::size_t rest = size - 1;
    std::size_t start = 0;
    while (start <= rest) {
        const void* nl = std::memchr(text + start, '\n', rest - start);
        std::size_t end = nl ? static_cast<std::size_t>(static_cast<const char*>(nl) - text) : rest;
        std::string line(text + start, end - start);
        recording.clear();
        qv::executeCommand(session, line);
        int errors = 0;
        for (const std::string& call : recording.lines) {
            if (call.rfind("error ", 0) != 0) continue;
            ++errors;
            const int code = std::atoi(call.c_str() + 6);
            if (code < qv::ErrSyntax || code > qv::ErrLongTask) fail("unknown error number after ", line);
        }
        if (errors > 1) fail("more than one error after ", line);
        long long p = fileSize(pagePath), l = fileSize(logPath);
        if (p < pageBytes || l < logBytes) fail("page or log shrank after ", line);
        pageBytes = p;
        logBytes = l;
        if (!nl) break;
        start = end + 1;
    }

    std::string head = qv::readWholeFile(pagePath).substr(0, sizeof kHeader - 1);
    if (head != kHeader) fail("page header lost", "");
    return 0;
}
