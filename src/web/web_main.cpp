// The WebAssembly module of the browser edition: plain C functions that the
// page's worker (web/worker.js) calls, over one WebSession whose work folder
// is /work/ in the module's in-memory file system.
//
// The worker has one thread, so a Cancel message could not reach the search
// while it runs. The session's poll hook therefore yields to the worker's
// event loop (Asyncify) every kYieldEveryMs: the worker then posts the
// search's progress and takes the messages that arrived, a Cancel among them,
// which raises the flag that the very next poll reads. Texts go out through
// one buffer (qv_text_data, qv_text_size), bytes as they are.
#include <emscripten.h>

#include <filesystem>
#include <memory>
#include <string>

#include "output/page_markup.h"
#include "web/web_session.h"

namespace {

// How often a running search lets the worker's events in (milliseconds).
constexpr double kYieldEveryMs = 40;

std::unique_ptr<qv::web::WebSession> web;
std::string text;  // what the last call handed out
std::string lastParam;  // the parameter of the last operation's error
std::string lastPage;   // the page's bytes the last qv_page_gained handed out
double lastYield = 0;

// Result bits of an operation: ioFailed, cancelled, logChanged, then the error number.
int packed(const qv::web::WebSession::Result& r) {
    text = r.ioFailed ? r.failure : r.cause;
    lastParam = r.param;
    return (r.ioFailed ? 1 : 0) | (r.cancelled ? 2 : 0) | (r.logChanged ? 4 : 0) | (r.error << 4);
}

}  // namespace

// Posts the progress and waits for the worker's event loop to take its messages.
EM_ASYNC_JS(void, quorvel_yield, (double fraction), { await Module.quorvelYield(fraction); });

extern "C" {

// Starts the session. 0, or 1 with the failure in the text buffer.
EMSCRIPTEN_KEEPALIVE int qv_start() {
    try {
        std::filesystem::create_directories("/work");
        web = std::make_unique<qv::web::WebSession>("/work/");
        web->setPollHook([] {
            if (emscripten_get_now() - lastYield < kYieldEveryMs) return;
            quorvel_yield(web->progress());
            lastYield = emscripten_get_now();
        });
        return 0;
    } catch (const std::exception& e) {
        text = e.what();
        return 1;
    }
}

EMSCRIPTEN_KEEPALIVE void qv_set_options(int redStrings, int allowLongTasks, int showSteps) {
    web->setOptions(qv::Options{redStrings != 0, allowLongTasks != 0, showSteps != 0});
}

// The byte of the Cancel flag (a std::atomic<bool>, one byte here): the worker
// writes 1 into it while the module waits in quorvel_yield.
EMSCRIPTEN_KEEPALIVE std::atomic<bool>* qv_cancel_flag() { return &web->cancelFlag(); }

// One line as typed, in UTF-8.
EMSCRIPTEN_KEEPALIVE int qv_run(const char* utf8Line) {
    lastYield = emscripten_get_now();
    return packed(web->runTyped(utf8Line));
}

// The bytes of a work file, replayed line by line.
EMSCRIPTEN_KEEPALIVE int qv_add_work(const char* bytes, int size) {
    lastYield = emscripten_get_now();
    return packed(web->runWorkFile(std::string(bytes, static_cast<std::size_t>(size))));
}

EMSCRIPTEN_KEEPALIVE int qv_new_work() { return packed(web->newWork()); }

// The page's new bytes into the text buffer: 1 when the page was made anew
// (they are then all of it), 0 when they follow what was handed out, -1 when
// the page cannot be read (the failure in the buffer).
EMSCRIPTEN_KEEPALIVE int qv_page_gained() {
    try {
        bool reset = false;
        lastPage = web->pageGained(reset);
        text = lastPage;
        return reset ? 1 : 0;
    } catch (const std::exception& e) {
        lastPage.clear();
        text = e.what();
        return -1;
    }
}

// The page's new bytes as the view shows them into the text buffer; 1 when
// that differs from the bytes themselves (a table shown shortened), else 0.
EMSCRIPTEN_KEEPALIVE int qv_view_fragment() {
    text = qv::web::viewFragment(lastPage);
    return text == lastPage ? 0 : 1;
}

// The file names of the pictures the page's new bytes show, one a line.
EMSCRIPTEN_KEEPALIVE void qv_picture_names() {
    text.clear();
    for (const std::string& name : qv::pictureReferences(lastPage)) text += (text.empty() ? "" : "\n") + name;
}

EMSCRIPTEN_KEEPALIVE void qv_transcript_gained() { text = web->transcriptGained(); }

// The command log as a work file; 0, or 1 with the failure in the buffer.
EMSCRIPTEN_KEEPALIVE int qv_work_file() {
    try {
        text = web->workFile();
        return 0;
    } catch (const std::exception& e) {
        text = e.what();
        return 1;
    }
}

// The message of the last operation's error number, with its parameter (Windows-1251).
EMSCRIPTEN_KEEPALIVE void qv_error_message(int code) {
    text = qv::errorMessage(static_cast<std::uint8_t>(code), lastParam);
}

// 1 functions, 2 vectors, 3 expressions.
EMSCRIPTEN_KEEPALIVE void qv_names(int kind) { text = web->names(kind); }

EMSCRIPTEN_KEEPALIVE const char* qv_text_data() { return text.data(); }
EMSCRIPTEN_KEEPALIVE int qv_text_size() { return static_cast<int>(text.size()); }

}  // extern "C"
