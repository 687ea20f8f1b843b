// The browser edition's session: the desktop's session, executor, page,
// command log and transcript, behind the few operations the web page asks of
// its worker (run a line, replay a work file, new work, the names for the
// lists, what the page and the transcript gained). It does what the main
// window does around the executor, so that every statement, error and page
// fragment comes from the code the desktop runs; the emscripten exports
// (web_main.cpp) only pass its answers on. Plain C++: it builds and is tested
// natively as well.
//
// Invariant: the page file in the work folder grows by what each operation
// adds; pageGained() hands out each byte once, in order, and starts over when
// the page was made anew.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "output/glyph/glyph_surface.h"
#include "output/html_page.h"
#include "output/transcript.h"
#include "workspace/session.h"

namespace qv::web {

class WebSession {
public:
    // Starts a session in `workDir` (created by the caller). Throws IoError
    // when the page cannot be written.
    explicit WebSession(const std::string& workDir);
    ~WebSession();
    WebSession(const WebSession&) = delete;
    WebSession& operator=(const WebSession&) = delete;

    // What an operation did.
    struct Result {
        bool ioFailed = false;  // an input/output failure ended it; `failure` says which
        std::string failure;
        bool cancelled = false;  // a Cancel stopped it (a search ends with error 6)
        bool logChanged = false;  // a line entered the command log: the work changed
        int error = 0;            // the error of the last line that failed, 0 for none
        std::string param;        // its parameter (the keyword of error 3), else empty
        std::string cause;        // what it was about in words, when the command knew; else empty
    };

    // The options of the next operations ("red" strings, long tasks, steps).
    void setOptions(const Options& options) { options_ = options; }

    // Runs one line as typed (UTF-8, as the browser gives it).
    Result runTyped(const std::string& utf8Line);
    // Runs every line of a work file's bytes, as the window's Add work does;
    // a Cancel stops the lines not yet run.
    Result runWorkFile(const std::string& bytes);
    // New work: an empty workspace, page and log (the options stay).
    Result newWork();

    // The flag a Cancel raises; the next operation lowers it again.
    std::atomic<bool>& cancelFlag() { return cancel_; }
    // The last progress a search reported, in [0, 1].
    double progress() const { return progress_; }
    // Set by the caller to let waiting events in during a search (see
    // LongTaskControl::onPoll).
    void setPollHook(std::function<void()> hook) { session_.longTasks.onPoll = std::move(hook); }

    // The bytes the page gained since the last call; `reset` is set when the
    // page was made anew since (they are then the whole page). Throws IoError.
    std::string pageGained(bool& reset);
    // The transcript text gained since the last call (UTF-8).
    std::string transcriptGained();
    // The command log as a work file: its lines, each ending with CR LF.
    std::string workFile() const;
    // The names of one kind (KindFunction, KindVector, KindExpression) as the
    // window lists them, one per line: a function or vector with its inputs
    // in parentheses, an expression alone. Windows-1251.
    std::string names(int kind) const;

    const std::string& workDir() const { return session_.workDir; }

private:
    Result run(const std::vector<std::string>& lines);

    Session session_;
    GlyphSurfaceFactory pictures_;
    HtmlPage page_;
    std::ostringstream transcriptText_;
    Transcript transcript_;
    TeeOutput both_;
    Options options_;
    std::atomic<bool> cancel_{false};
    double progress_ = 0;
    std::uint64_t pageShown_ = 0;
    bool pageReset_ = true;
};

// The text of a work file's bytes as the window reads it (Windows-1251): a
// leading UTF-8 byte-order mark dropped; a file in UTF-8 with non-ASCII
// characters converted; anything else taken as it is.
std::string workFileText(const std::string& bytes);

// A table with more rows than this below its heading is shown shortened in
// the page view (the page keeps it whole), as in the window's view: a browser
// lays out a table of 65,536 rows for minutes.
inline constexpr int kMaxShownRows = 64;

// A fragment of the page as the view shows it: every outermost table of more
// than kMaxShownRows rows below its heading cut after them, followed by a
// note that Save page keeps it whole (the window's rule, output/page_markup.h).
// Other bytes pass unchanged.
std::string viewFragment(const std::string& html);

}  // namespace qv::web
