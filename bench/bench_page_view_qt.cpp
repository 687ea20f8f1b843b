// The main window's page view keeping up with a long page. The page holds ten
// function displays of 10 inputs (ten 1,024-row truth tables, about 600 KB);
// each benchmark then runs one more command through the executor and brings
// the view up to date, as the window does after a command:
//
// - BM_ViewAfterComment: a comment; the view appends its fragment.
// - BM_ViewAfterTable: one more 1,024-row table; the view appends it shortened.
// - BM_ViewAfterKarnaughMap: the 32 x 32 Karnaugh map of a 10-input function.
// - BM_WholeReload: for comparison, the view reading the whole page again (what
//   a new page or a restart costs).
//
// With argument 0 the command's own execution is part of the time (what a user
// waits for after pressing Enter, without the thread hand-over); with 1 only
// the view's update is timed.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <memory>
#include <string>

#include "commands/executor.h"
#include "output/html_page.h"
#include "output/qt/qt_surface.h"
#include "ui/page_view.h"
#include "workspace/session.h"

namespace {

struct LongPage {
    QTemporaryDir dir;
    qv::Session session;
    qv::QtSurfaceFactory pictures;
    qv::HtmlPage page{session, pictures};
    QTextBrowser browser;
    std::unique_ptr<qv::PageView> view;

    LongPage() {
        session.workDir = dir.path().toStdString() + "/";
        session.out = &page;
        page.resetPage();
        browser.resize(600, 400);
        view = std::make_unique<qv::PageView>(&browser, QString::fromStdString(session.workDir));
        qv::executeCommand(session, "k(a,b,c,d,e,f,g,h,i,j):=a&b|c&!d|e&(f+g)|h&i&!j;");
        for (int i = 0; i < 10; ++i) qv::executeCommand(session, "k(a,b,c,d,e,f,g,h,i,j);");
        view->reload(page.pagePath());
    }
};

void runAndShow(benchmark::State& state, const std::string& command) {
    LongPage p;
    const bool viewOnly = state.range(0) == 1;
    for (auto _ : state) {
        if (viewOnly) state.PauseTiming();
        qv::executeCommand(p.session, command);
        if (viewOnly) state.ResumeTiming();
        benchmark::DoNotOptimize(p.view->update(p.page.pagePath()));
    }
    state.counters["page_bytes"] = static_cast<double>(p.view->shownBytes());
}

void BM_ViewAfterComment(benchmark::State& state) { runAndShow(state, "// one more line"); }
void BM_ViewAfterTable(benchmark::State& state) { runAndShow(state, "k(a,b,c,d,e,f,g,h,i,j);"); }
void BM_ViewAfterKarnaughMap(benchmark::State& state) {
    runAndShow(state, "carnau(k,(a,b,c,d,e),(f,g,h,i,j));");
}

void BM_WholeReload(benchmark::State& state) {
    LongPage p;
    for (auto _ : state) p.view->reload(p.page.pagePath());
    state.counters["page_bytes"] = static_cast<double>(p.view->shownBytes());
}

BENCHMARK(BM_ViewAfterComment)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ViewAfterTable)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ViewAfterKarnaughMap)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholeReload)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
