// Replays the inputs kept in tests/data/regressions/ (inputs that once broke a
// command, and hand-made ones that push expansion, nesting and the name table
// to their bounds) through executeCommand in a fresh session, as the fuzz
// target runs them: the first byte chooses the options (bit 0 red strings,
// bit 1 long tasks with a short deadline), the rest is split at newlines.
// Each input X.txt has its expected transcript beside it in X.transcript:
// what every line echoes, the error it must give and what it shows. The page
// must keep its header. QUORVEL_UPDATE_GOLDEN=1 writes the transcripts anew
// (tests/support/files.h).
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "commands/executor.h"
#include "commands/session_start.h"
#include "output/html_page.h"
#include "output/output.h"
#include "output/transcript.h"
#include "support/files.h"
#include "support/test_surface.h"
#include "workspace/session.h"

namespace fs = std::filesystem;

namespace {

const std::string kHeader = "<HTML>\r\n<BODY>\r\n<FONT size=3>\r\n";

fs::path regressionsFolder() { return qv::testing::sourceDir() / "tests" / "data" / "regressions"; }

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

    // Runs one kept input; returns its transcript.
    std::string replay(const std::string& input) {
        qv::Session session;
        const unsigned char options = input.empty() ? 0 : static_cast<unsigned char>(input[0]);
        session.options.redStrings = (options & 1) != 0;
        session.options.allowLongTasks = (options & 2) != 0;
        if (session.options.allowLongTasks)
            session.longTasks.deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
        qv::TestSurfaceFactory pictures;
        qv::HtmlPage page(session, pictures);
        std::ostringstream text;
        qv::Transcript transcript(text);
        qv::TeeOutput both(page, transcript);
        qv::startSession(session, dir_.string(), both);

        std::size_t start = input.empty() ? 0 : 1;
        while (start <= input.size()) {
            std::size_t end = std::min(input.find('\n', start), input.size());
            const std::string line = input.substr(start, end - start);
            qv::executeCommand(session, line);
            start = end + 1;
        }
        const std::string html = qv::testing::readFile(page.pagePath());
        EXPECT_EQ(html.substr(0, kHeader.size()), kHeader);
        return text.str();
    }

    fs::path dir_;
};

TEST_F(Regressions, KeptInputsGiveTheirTranscripts) {
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(regressionsFolder()))
        if (e.is_regular_file() && e.path().extension() == ".txt") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    ASSERT_FALSE(files.empty()) << "no inputs in " << regressionsFolder();
    for (const fs::path& f : files) {
        SCOPED_TRACE(f.filename().string());
        fs::path expectedFile = f;
        expectedFile.replace_extension(".transcript");
        qv::testing::matchGolden(expectedFile, replay(qv::testing::readFile(f)));
    }
    if (qv::testing::updatingGoldens()) GTEST_SKIP() << "transcripts written";
}

}  // namespace
