// Replays the inputs kept in tests/data/regressions/ (inputs that once broke a
// command, and hand-made ones that push expansion, nesting and the name table
// to their bounds) through executeCommand in a fresh session, as the fuzz
// target runs them: the first byte chooses the options (bit 0 red strings,
// bit 1 long tasks with a short deadline), the rest is split at newlines.
// Every command must end with errorCode 0 and the page must keep its header.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "commands/executor.h"
#include "output/html_page.h"
#include "support/test_surface.h"
#include "workspace/session.h"

namespace fs = std::filesystem;

namespace {

const std::string kHeader = "<HTML>\r\n<BODY>\r\n<FONT size=3>\r\n";

fs::path regressionsFolder() {
    const char* src = std::getenv("QUORVEL_SOURCE_DIR");
    fs::path root = src && *src ? fs::path(src) : fs::path(__FILE__).parent_path().parent_path().parent_path();
    return root / "tests" / "data" / "regressions";
}

std::string slurp(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

class Regressions : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "quorvel-regressions-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // Runs one kept input; returns the number of commands run.
    int replay(const std::string& input) {
        qv::Session session;
        session.workDir = dir_.string() + "/";
        const unsigned char options = input.empty() ? 0 : static_cast<unsigned char>(input[0]);
        session.options.redStrings = (options & 1) != 0;
        session.options.allowLongTasks = (options & 2) != 0;
        if (session.options.allowLongTasks)
            session.longTasks.deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
        qv::TestSurfaceFactory pictures;
        qv::HtmlPage page(session, pictures);
        session.out = &page;
        page.resetPage();

        int commands = 0;
        std::size_t start = input.empty() ? 0 : 1;
        while (start <= input.size()) {
            std::size_t end = std::min(input.find('\n', start), input.size());
            const std::string line = input.substr(start, end - start);
            qv::executeCommand(session, line);
            ++commands;
            EXPECT_EQ(session.errorCode, qv::ErrNone) << "after line " << commands << ": " << line.substr(0, 80);
            start = end + 1;
        }
        const std::string html = slurp(page.pagePath());
        EXPECT_EQ(html.substr(0, kHeader.size()), kHeader);
        return commands;
    }

    fs::path dir_;
};

TEST_F(Regressions, KeptInputsRunCleanly) {
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(regressionsFolder()))
        if (e.is_regular_file()) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    ASSERT_FALSE(files.empty()) << "no inputs in " << regressionsFolder();
    for (const fs::path& f : files) {
        SCOPED_TRACE(f.filename().string());
        EXPECT_GT(replay(slurp(f)), 0);
    }
}

}  // namespace
