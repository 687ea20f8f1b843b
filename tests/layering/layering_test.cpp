// The layers of src/ as the build claims them, checked on the sources: every
// include runs down the layers, never up or sideways, and the core includes
// nothing of Qt. The table below is the one statement of the layering; a new
// folder (or a program file with includes of its own) is one more row, and a
// folder the table does not place fails the test until it is placed.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/files.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

// A folder of src/ (or one file of it), the parts it builds on directly, and
// whether it may use Qt. A part may include from itself and from everything
// below it, directly or further down.
struct Layer {
    std::string part;
    std::vector<std::string> buildsOn;
    bool qt = false;
};

const std::vector<Layer> kLayers = {
    {"workspace", {}},
    {"cover", {"workspace"}},
    {"engine", {"workspace"}},
    {"output", {"workspace"}},
    {"analyses", {"cover", "workspace"}},
    {"commands", {"analyses", "engine", "output"}},
    {"cli", {"commands"}},
    {"output/glyph", {"output"}},
    {"output/qt", {"output", "output/glyph"}, true},
    {"web", {"commands", "output/glyph"}},  // the browser edition's session and its module
    {"cli/main.cpp", {"cli", "output/qt"}, true},  // the runner's program draws with the Qt surface
    {"ui", {"commands", "output/qt"}, true},
};

// The parts each part may include from: itself and the closure of buildsOn.
std::map<std::string, std::set<std::string>> reachable(const std::vector<Layer>& layers) {
    std::map<std::string, std::vector<std::string>> direct;
    for (const Layer& l : layers) direct[l.part] = l.buildsOn;
    std::map<std::string, std::set<std::string>> allowed;
    for (const Layer& l : layers) {
        std::set<std::string>& seen = allowed[l.part];
        std::vector<std::string> todo{l.part};
        while (!todo.empty()) {  // a work list, not recursion
            const std::string next = todo.back();
            todo.pop_back();
            if (!seen.insert(next).second) continue;
            for (const std::string& below : direct[next]) todo.push_back(below);
        }
    }
    return allowed;
}

// The row of a path relative to src/ ("engine/text.cpp", "output/qt/x.h"):
// the longest part that is the path itself or a folder above it; "" for none.
std::string partOf(const std::string& path, const std::vector<Layer>& layers) {
    std::string best;
    for (const Layer& l : layers)
        if ((path == l.part || path.rfind(l.part + "/", 0) == 0) && l.part.size() > best.size()) best = l.part;
    return best;
}

bool isQt(const std::string& part, const std::vector<Layer>& layers) {
    for (const Layer& l : layers)
        if (l.part == part) return l.qt;
    return false;
}

struct Include {
    int line = 0;
    bool quoted = false;
    std::string name;
};

std::vector<Include> includesOf(const std::string& text) {
    static const std::regex directive(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    std::vector<Include> found;
    std::istringstream lines(text);
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
        ++number;
        std::smatch m;
        if (std::regex_search(line, m, directive)) found.push_back({number, m[1] == "\"", m[2]});
    }
    return found;
}

// A header of Qt: <QString>, <QtCore/qglobal.h>, <qglobal.h> and the like.
bool namesQt(const std::string& header) {
    static const std::regex qt(R"(^(Q[A-Za-z]|Qt[A-Za-z]*/|q[a-z]*\.h$))");
    return std::regex_search(header, qt);
}

// What is wrong with the includes of the sources under `root`, one line each
// ("engine/text.cpp:7 includes commands/executor.h: engine builds on workspace").
std::vector<std::string> layeringFaults(const fs::path& root, const std::vector<Layer>& layers) {
    const auto allowed = reachable(layers);
    std::vector<std::string> faults;
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file() && (entry.path().extension() == ".h" || entry.path().extension() == ".cpp"))
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        const std::string path = fs::relative(file, root).generic_string();
        const std::string part = partOf(path, layers);
        if (part.empty()) {
            faults.push_back(path + " lies in a folder the layering does not place");
            continue;
        }
        for (const Include& inc : includesOf(testing::readFile(file))) {
            const std::string where = path + ":" + std::to_string(inc.line) + " includes " + inc.name;
            if (!inc.quoted) {
                if (namesQt(inc.name) && !isQt(part, layers)) faults.push_back(where + ": " + part + " is Qt-free");
                continue;
            }
            // A name with a folder is found from src/; one without, beside the file.
            const fs::path target = inc.name.find('/') == std::string::npos || inc.name.rfind("..", 0) == 0
                                        ? file.parent_path() / inc.name
                                        : root / inc.name;
            const std::string targetPath = fs::weakly_canonical(target).lexically_relative(fs::weakly_canonical(root)).generic_string();
            const std::string targetPart = partOf(targetPath, layers);
            if (targetPart.empty()) {
                faults.push_back(where + ": not a header of src/");
            } else if (!allowed.at(part).count(targetPart)) {
                std::string below;
                for (const std::string& p : allowed.at(part))
                    if (p != part) below += (below.empty() ? "" : ", ") + p;
                faults.push_back(where + ": " + part + " builds on " + (below.empty() ? "nothing" : below));
            }
        }
    }
    return faults;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : lines) text += l + "\n";
    return text;
}

TEST(Layering, EveryIncludeRunsDownTheLayersAndTheCoreIsQtFree) {
    const fs::path src = testing::sourceDir() / "src";
    ASSERT_TRUE(fs::is_directory(src)) << src;
    const std::vector<std::string> faults = layeringFaults(src, kLayers);
    EXPECT_TRUE(faults.empty()) << joined(faults);
}

// Told apart from the table: the outputs format what the commands hand over,
// so not one file of output/ names the analyses or the engine.
TEST(Layering, TheOutputsIncludeNothingOfTheAnalysesOrTheEngine) {
    const fs::path output = testing::sourceDir() / "src" / "output";
    ASSERT_TRUE(fs::is_directory(output)) << output;
    std::vector<std::string> faults;
    for (const auto& entry : fs::recursive_directory_iterator(output)) {
        if (!entry.is_regular_file()) continue;
        for (const Include& inc : includesOf(testing::readFile(entry.path())))
            if (inc.name.rfind("analyses/", 0) == 0 || inc.name.rfind("engine/", 0) == 0)
                faults.push_back(entry.path().filename().string() + ":" + std::to_string(inc.line) + " includes " +
                                 inc.name);
    }
    EXPECT_TRUE(faults.empty()) << joined(faults);
}

// The checker itself, on a small tree written here: each planted fault is
// found and named, and a tree without one passes.
TEST(Layering, TheCheckFindsUpwardSidewaysAndQtIncludes) {
    const fs::path root = fs::temp_directory_path() / ("quorvel-layering-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" + std::to_string(reinterpret_cast<std::uintptr_t>(&root)));
    fs::create_directories(root);
    struct Cleanup {
        fs::path path;
        ~Cleanup() {
            std::error_code ec;
            fs::remove_all(path, ec);
        }
    } cleanup{root};
    for (const char* folder : {"workspace", "engine", "output", "output/qt", "ui"})
        fs::create_directories(root / folder);
    const std::vector<Layer> layers = {
        {"workspace", {}}, {"engine", {"workspace"}}, {"output", {"workspace"}},
        {"output/qt", {"output"}, true}, {"ui", {"engine", "output/qt"}, true},
    };
    struct File {
        const char* path;
        const char* text;
        const char* fault;  // the fault it plants, or null
    };
    const File files[] = {
        {"workspace/types.h", "#include <vector>\n#include \"workspace/more.h\"\n", nullptr},
        {"workspace/more.h", "// nothing\n", nullptr},
        {"engine/tree.cpp", "#include \"engine/tree.h\"\n#include \"tree.h\"\n#include \"workspace/types.h\"\n", nullptr},
        {"engine/tree.h", "  #  include \"output/page.h\"\n", "engine/tree.h:1 includes output/page.h: engine builds on workspace"},
        {"output/page.h", "#include <QString>\n", "output/page.h:1 includes QString: output is Qt-free"},
        {"output/qt/surface.cpp", "#include <QImage>\n#include \"output/page.h\"\n", nullptr},
        {"output/up.cpp", "\n#include \"../ui/window.h\"\n", "output/up.cpp:2 includes ../ui/window.h: output builds on workspace"},
        {"ui/window.h", "#include \"engine/tree.h\"\n#include \"output/qt/surface.h\"\n#include <QWidget>\n", nullptr},
        {"ui/stray.cpp", "#include \"nowhere/thing.h\"\n", "ui/stray.cpp:1 includes nowhere/thing.h: not a header of src/"},
    };
    std::vector<std::string> planted;
    for (const File& f : files) {
        testing::writeFile(root / f.path, f.text);
        if (f.fault) planted.push_back(f.fault);
    }
    fs::create_directories(root / "unplaced");
    testing::writeFile(root / "unplaced/x.cpp", "\n");
    planted.push_back("unplaced/x.cpp lies in a folder the layering does not place");
    std::sort(planted.begin(), planted.end());

    std::vector<std::string> found = layeringFaults(root, layers);
    std::sort(found.begin(), found.end());
    EXPECT_EQ(joined(found), joined(planted));
}

}  // namespace
}  // namespace qv
