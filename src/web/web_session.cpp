// The browser edition's session (see web_session.h): the executor behind the
// page's operations, with the main window's steps around it.
#include "web/web_session.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "commands/executor.h"
#include "commands/session_start.h"
#include "output/encoding.h"
#include "output/file_io.h"
#include "output/page_markup.h"

namespace qv::web {

namespace {

// Gives 0 for a file that cannot be opened or measured; pageGained then starts from the beginning,
// and its read throws if the file still cannot be opened.
std::uint64_t fileSize(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return 0;
    std::fseek(f, 0, SEEK_END);
    const long size = std::ftell(f);
    std::fclose(f);
    return size < 0 ? 0 : static_cast<std::uint64_t>(size);
}

// The bytes of a file from `offset` on. Throws IoError.
std::string readFrom(const std::string& path, std::uint64_t offset) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) throw IoError(path, "cannot open file");
    std::string out;
    if (std::fseek(f, static_cast<long>(offset), SEEK_SET) == 0) {
        char buf[65536];
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    }
    // The error state belongs to the open stream, so it is read before fclose.
    const bool bad = std::ferror(f) != 0;
    std::fclose(f);
    if (bad) throw IoError(path, "cannot read file");
    return out;
}

// The first two names are never listed: four names ending in a and b give "(a,b)", and two or
// fewer give an empty string.
std::string inputList(const Talphabet& alphabet) {
    if (alphabet.names.size() <= 2) return {};
    std::string list = "(";
    for (std::size_t i = 2; i < alphabet.names.size(); ++i) list += (i > 2 ? "," : "") + alphabet.names[i];
    return list + ")";
}

}  // namespace

WebSession::WebSession(const std::string& workDir)
    : page_(session_, pictures_), transcript_(transcriptText_), both_(page_, transcript_) {
    session_.longTasks.cancel = &cancel_;
    // The finite test comes first because clamp would let a NaN through: 1.2 becomes 1, NaN or
    // infinity becomes 0.
    session_.longTasks.progress = [this](double fraction) {
        progress_ = std::isfinite(fraction) ? std::clamp(fraction, 0.0, 1.0) : 0.0;
    };
    startSession(session_, workDir, both_);
}

// Members are destroyed in reverse order, so the outputs go before session_; clearing the pointer
// keeps the session from holding one to a dead output.
WebSession::~WebSession() { session_.out = nullptr; }

// The try block surrounds the whole loop, so an exception ends the replay, while a line that
// merely fails is recorded and the next one still runs.
WebSession::Result WebSession::run(const std::vector<std::string>& lines) {
    Result result;
    session_.options = options_;
    // Lowered before the first line, so a Cancel left from an earlier operation does not stop this
    // one.
    cancel_ = false;
    progress_ = 0;
    try {
        for (const std::string& line : lines) {
            if (session_.longTasks.stopRequested()) break;  // a cancelled replay stops here
            const CommandOutcome outcome = executeCommand(session_, line);
            result.logChanged = result.logChanged || outcome.logged;
            if (outcome.failed()) {
                // A later failure overwrites an earlier one and a later success does not clear it:
                // errors 3, none, 6 over three lines report 6.
                result.error = outcome.error;
                result.param = outcome.param;
                result.cause = outcome.cause;
            }
        }
    } catch (const CommandAbandoned& abandoned) {
        // The command was abandoned part-way; the executor left the session clean.
        result.logChanged = result.logChanged || abandoned.logged();
        result.ioFailed = true;
        result.failure = abandoned.what();
    } catch (const IoError& e) {
        session_.errorCode = ErrNone;
        result.logChanged = true;  // not known how far the line got: asking to save once too often loses nothing
        result.ioFailed = true;
        result.failure = e.what();
    }
    // Also true when the Cancel came during the last line, with nothing left to skip.
    result.cancelled = cancel_;
    return result;
}

WebSession::Result WebSession::runTyped(const std::string& utf8Line) {
    // The browser speaks Unicode; the page and the log hold Windows-1251.
    return run({isNonAsciiUtf8(utf8Line) ? utf8ToCp1251(utf8Line) : utf8Line});
}

WebSession::Result WebSession::runWorkFile(const std::string& bytes) { return run(splitLines(workFileText(bytes))); }

WebSession::Result WebSession::newWork() {
    Result result;
    session_.resetWorkspace();
    // Set before the page is rewritten, so they hold even if that throws. The size test in
    // pageGained could not notice a new page that is already longer: with 500 bytes shown and 600
    // in the new page, it would hand out only the last 100.
    pageShown_ = 0;
    pageReset_ = true;
    try {
        page_.resetPage();
        transcript_.resetPage();
    } catch (const IoError& e) {
        result.ioFailed = true;
        result.failure = e.what();
    }
    return result;
}

std::string WebSession::pageGained(bool& reset) {
    const std::uint64_t size = fileSize(page_.pagePath());
    // A file shorter than what was handed out must have been made anew: with 900 bytes shown and
    // 300 present, reading restarts at 0.
    if (size < pageShown_) {
        pageShown_ = 0;
        pageReset_ = true;
    }
    std::string bytes = readFrom(page_.pagePath(), pageShown_);
    // Advances by the bytes actually read, not by the size measured earlier. If the read throws,
    // neither the position nor the pending reset changes, so the next call asks for the same bytes
    // again.
    pageShown_ += bytes.size();
    reset = pageReset_;
    pageReset_ = false;
    return bytes;
}

std::string WebSession::transcriptGained() {
    std::string text = transcriptText_.str();
    // Emptying the buffer is what makes the next call return only new text; the transcript goes on
    // writing to the same stream.
    transcriptText_.str({});
    return text;
}

std::string WebSession::workFile() const {
    std::string copy;
    for (const std::string& line : splitLines(readWholeFile(page_.logPath()))) copy += line + kCrLf;
    return copy;
}

std::string WebSession::names(int kind) const {
    std::string list;
    for (const Tvariable& v : session_.vars) {
        if (v.kind != kind) continue;
        std::string line = v.name;
        if (kind == KindFunction) {
            // Slots count from 1, and a variable whose slot lies outside the stored functions is
            // left out of the list instead of being looked up.
            if (v.slot < 1 || v.slot > session_.funcCount()) continue;
            line += inputList(session_.function(v).alphabet);
        } else if (kind == KindVector) {
            if (v.slot < 1 || v.slot > session_.vectorCount()) continue;
            line += inputList(session_.vector(v).alphabet);
        }
        list += (list.empty() ? "" : "\n") + line;
    }
    return list;
}

std::string workFileText(const std::string& bytes) {
    std::string_view text(bytes);
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    const bool ascii = std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii) return std::string(text);
    // The UTF-8 bytes D0 90 become the single byte C0 here.
    if (isNonAsciiUtf8(text)) return utf8ToCp1251(text);
    return bytes;  // not UTF-8: Windows-1251 as the program writes it
}

std::string viewFragment(const std::string& html) {
    // The callback words the note for each shortened table: one of 200 rows reads "64 of its 200
    // rows".
    return shortenTables(html, kMaxShownRows, [](int kept, int rows) {
        return "[The table is shown shortened here: " + std::to_string(kept) + " of its " + std::to_string(rows) +
               " rows. Save page keeps it whole.]";
    });
}

}  // namespace qv::web
