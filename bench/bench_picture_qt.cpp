// Formula pictures and function displays with the Qt surface.
//
// - BM_DrawFormula500: the picture of a random formula of 500 operators (fixed
//   seed, all six operators, brackets where needed), drawn; and drawn and saved
//   as pict<N>.bmp.
// - BM_RightChain: a right-grouped chain a|(b|(c|...)) of N disjunctions. The
//   picture is laid out first and painted once, so time grows linearly with N
//   (reported as the complexity fit) instead of copying every operand into
//   every parent.
// - BM_FunctionDisplay10Inputs: one function display on the page of a function
//   of 10 inputs: caption, picture file and its 1,024-row truth table; with the
//   Qt surface and, for comparison, the fixed-metrics surface of the tests.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <filesystem>
#include <random>
#include <string>

#include "commands/display.h"
#include "engine/engine.h"
#include "output/html_page.h"
#include "output/picture.h"
#include "output/qt/qt_surface.h"
#include "support/test_surface.h"

namespace {

std::string randomFormula(std::mt19937& rng, int operators) {
    if (operators == 0) return "x" + std::to_string(rng() % 10);
    static const char ops[] = "&+|>=";
    if (rng() % 6 == 0) return "!(" + randomFormula(rng, operators - 1) + ")";
    const int left = static_cast<int>(rng() % static_cast<unsigned>(operators));
    return "(" + randomFormula(rng, left) + ops[rng() % 5] + randomFormula(rng, operators - 1 - left) + ")";
}

qv::Talphabet inputs(int n) {
    qv::Talphabet a;
    for (int i = 0; i < n; ++i) a.append("x" + std::to_string(i));
    return a;
}

qv::Tfunction build(const std::string& text, const qv::Talphabet& alphabet, benchmark::State& state) {
    qv::Tfunction f;
    if (qv::buildFunction(text, alphabet, f) != qv::BuildStatus::Ok) state.SkipWithError("formula did not build");
    return f;
}

std::filesystem::path scratch() {
    static const std::filesystem::path dir = [] {
        auto d = std::filesystem::temp_directory_path() / ("quorvel-bench-picture-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(d);
        return d;
    }();
    return dir;
}

qv::QtSurfaceFactory& qtPictures() {
    static qv::QtSurfaceFactory factory;
    return factory;
}

void BM_DrawFormula500(benchmark::State& state) {
    const bool save = state.range(0) != 0;
    std::mt19937 rng(20240612);
    const qv::Tfunction f = build(randomFormula(rng, 500), inputs(10), state);
    const std::string path = (scratch() / "pict1.bmp").string();
    int width = 0, height = 0;
    for (auto _ : state) {
        auto picture = qv::drawFormula(f, f.alphabet, qtPictures());
        if (save) picture->save(path);
        width = picture->width();
        height = picture->height();
        benchmark::DoNotOptimize(picture);
    }
    state.counters["width_px"] = width;
    state.counters["height_px"] = height;
    state.SetLabel(save ? "draw and save" : "draw");
}
BENCHMARK(BM_DrawFormula500)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_RightChain(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::string text = "a";
    for (int i = 0; i < n; ++i) text += "|(a";
    text += std::string(static_cast<std::size_t>(n), ')');
    const qv::Tfunction f = build(text, qv::scanAlphabet(text), state);
    int width = 0;
    for (auto _ : state) {
        auto picture = qv::drawFormula(f, f.alphabet, qtPictures());
        width = picture->width();
        benchmark::DoNotOptimize(picture);
    }
    state.counters["width_px"] = width;
    state.SetComplexityN(n);
}
BENCHMARK(BM_RightChain)->RangeMultiplier(2)->Range(250, 2000)->Complexity()->Unit(benchmark::kMillisecond);

void BM_FunctionDisplay10Inputs(benchmark::State& state) {
    const bool qt = state.range(0) != 0;
    std::mt19937 rng(20240613);
    const qv::Talphabet names = inputs(10);
    const qv::Tfunction f = build(randomFormula(rng, 40), names, state);
    qv::TestSurfaceFactory plain;
    qv::Session session;
    session.workDir = scratch().string() + "/";
    qv::HtmlPage page(session, qt ? static_cast<qv::SurfaceFactory&>(qtPictures()) : plain);
    page.resetPage();
    for (auto _ : state) {
        state.PauseTiming();
        page.resetPage();
        session.pictCount = 0;
        state.ResumeTiming();
        qv::TruthTable table;
        if (!qv::truthTable(session, f, table)) state.SkipWithError("no truth table");
        page.functionDisplay("f", names, f, qv::formulaText(f), &table, 1);
    }
    state.counters["page_bytes"] = static_cast<double>(std::filesystem::file_size(page.pagePath()));
    state.SetLabel(qt ? "Qt surface" : "fixed-metrics surface");
    if (session.failed()) state.SkipWithError("the display set an error");
}
BENCHMARK(BM_FunctionDisplay10Inputs)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    std::filesystem::remove_all(scratch(), ec);
    return 0;
}
