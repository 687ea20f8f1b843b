// The headless runner on the core: it takes the picture surface from its
// caller (the program gives it the Qt surface, the tests a fixed-metric one)
// and needs no toolkit of its own.
#include "cli/runner.h"

#include <charconv>
#include <chrono>
#include <filesystem>
#include <system_error>

#include "commands/executor.h"
#include "commands/session_start.h"
#include "output/encoding.h"
#include "output/file_io.h"
#include "output/html_page.h"
#include "output/latex_document.h"
#include "output/transcript.h"
#include "workspace/session.h"

namespace qv {

namespace {

const char* const kUsage =
    "usage: quorvel-batch [--out DIR] [--allow-long-tasks] [--no-red-strings] [--steps] [--time-limit SECONDS] "
    "[--latex FILE] [--svg] [FILE ...]";

struct BatchOptions {
    std::string outDir = "quorvel-out";
    bool allowLongTasks = false;
    bool redStrings = true;
    bool showSteps = false;
    double timeLimit = 0;  // seconds per command for long searches; 0 for none
    std::string latexFile;  // where the LaTeX document of the results goes; empty for none
    bool svg = false;       // each picture also as SVG beside its bitmap
    std::vector<std::string> files;
};

// Returns an error text for bad usage, empty when the arguments are good.
std::string parseArgs(const std::vector<std::string>& args, BatchOptions& o) {
    bool onlyFiles = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (onlyFiles || a.empty() || a[0] != '-' || a == "-") {
            o.files.push_back(a);
        } else if (a == "--") {
            onlyFiles = true;
        } else if (a == "--out" || a == "--time-limit" || a == "--latex") {
            if (i + 1 >= args.size()) return a + " needs a value";
            const std::string& v = args[++i];
            if (a == "--latex") {
                if (v.empty()) return "--latex needs a file name";
                o.latexFile = v;
            } else if (a == "--out") {
                if (v.empty()) return "--out needs a folder";
                o.outDir = v;
            } else {
                double secs = 0;
                auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), secs);
                if (ec != std::errc() || end != v.data() + v.size() || !(secs > 0) || secs > 1e7)
                    return "--time-limit needs a positive number of seconds";
                o.timeLimit = secs;
            }
        } else if (a == "--allow-long-tasks") {
            o.allowLongTasks = true;
        } else if (a == "--no-red-strings") {
            o.redStrings = false;
        } else if (a == "--steps") {
            o.showSteps = true;
        } else if (a == "--svg") {
            o.svg = true;
        } else {
            return "unknown option " + a;
        }
    }
    return {};
}

// Runs one line. The cause of an error is named on the error stream with the
// place of the line, as the window names it on its status bar; the transcript
// writes it under the error line, and the page only with the steps shown.
void runLine(Session& session, const std::string& line, double timeLimit, const std::string& where,
             std::ostream& err) {
    if (timeLimit > 0)
        session.longTasks.deadline = std::chrono::steady_clock::now() +
                                     std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                         std::chrono::duration<double>(timeLimit));
    const CommandOutcome outcome = executeCommand(session, line);
    if (outcome.failed() && !outcome.cause.empty())
        err << "quorvel-batch: " << where << ": Error " << static_cast<int>(outcome.error) << ": " << outcome.cause
            << "\n";
}

}  // namespace

int runBatch(const std::vector<std::string>& args, std::istream& in, bool interactive, std::ostream& out,
             std::ostream& err, SurfaceFactory& pictures, const SvgFont& vectorFont) {
    BatchOptions o;
    if (std::string bad = parseArgs(args, o); !bad.empty()) {
        err << "quorvel-batch: " << bad << "\n" << kUsage << "\n";
        return 2;
    }
    try {
        std::error_code ec;
        std::filesystem::create_directories(o.outDir, ec);
        if (ec || !std::filesystem::is_directory(o.outDir))
            throw IoError(o.outDir, "cannot create the output folder");
        Session session;
        session.options.allowLongTasks = o.allowLongTasks;
        session.options.redStrings = o.redStrings;
        session.options.showSteps = o.showSteps;
        // With --svg the page draws through the vector surface, which saves
        // the same bitmap and the SVG beside it.
        SvgSurfaceFactory vectorPictures(pictures, vectorFont);
        HtmlPage page(session, o.svg ? static_cast<SurfaceFactory&>(vectorPictures) : pictures);
        Transcript transcript(out);
        TeeOutput both(page, transcript);
        LatexOutput latex;
        TeeOutput all(both, latex);
        startSession(session, o.outDir, all);

        if (o.files.empty()) {
            std::string line;
            for (std::size_t number = 1;; ++number) {
                if (interactive) out << "> " << std::flush;
                if (!std::getline(in, line)) break;
                if (!line.empty() && line.back() == '\r') line.pop_back();
                // A terminal speaks UTF-8; the page and the log hold Windows-1251.
                if (isNonAsciiUtf8(line)) line = utf8ToCp1251(line);
                runLine(session, line, o.timeLimit, "<stdin>:" + std::to_string(number), err);
                out.flush();
            }
            if (interactive) out << "\n";
        } else {
            for (const std::string& file : o.files) {
                std::string bytes = file == "-" ? std::string(std::istreambuf_iterator<char>(in), {})
                                                : readWholeFile(file);
                const std::string name = file == "-" ? "<stdin>" : file;
                const std::vector<std::string> lines = splitLines(bytes);
                for (std::size_t i = 0; i < lines.size(); ++i)
                    runLine(session, lines[i], o.timeLimit, name + ":" + std::to_string(i + 1), err);
            }
        }
        out.flush();
        if (!o.latexFile.empty()) writeNewFile(o.latexFile, latex.document());
        return 0;
    } catch (const IoError& e) {
        out.flush();
        err << "quorvel-batch: " << e.what() << "\n";
        return 1;
    }
}

}  // namespace qv
