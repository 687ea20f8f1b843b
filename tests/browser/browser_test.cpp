// The page in a real browser: the hostile lines run through quorvel-batch,
// and Chromium (headless) shows the page the runner wrote and the copy that
// File > Save page makes of it. The text the browser shows equals the text
// typed, and no script from a work file runs.
//
// The browser's --dump-dom gives the document as it stands once the page has
// loaded and its scripts (if any had become scripts) have run. Its text is
// the parser's own result, blank for blank, and every element a line of work
// had turned into markup would stand in it as an element.
//
// Exit status 77 (a skip for CTest) only where Chromium cannot start.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "output/encoding.h"
#include "output/page_markup.h"
#include "support/hostile_lines.h"
#include "support/temp_dir.h"
#include "ui/work_files.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

std::string environment(const char* name, const char* otherwise) {
    const char* value = std::getenv(name);
    return value && *value ? value : otherwise;
}

std::string quoted(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeFile(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary);
    out << bytes;
}

// The document Chromium makes of `page`, serialized; empty when it gave none.
// Each run has a fresh profile; `log` receives what the browser said.
std::string dumpDom(const fs::path& page, std::string* log = nullptr) {
    testing::TempDir scratch;
    const fs::path out = scratch.path() / "dom.html", err = scratch.path() / "stderr.txt";
    const std::string command =
        "timeout 120 " + quoted(environment("QUORVEL_CHROMIUM", "chromium")) +
        " --headless --no-sandbox --disable-gpu --disable-quic --no-first-run --disable-background-networking"
        " --disable-component-update --disable-sync --user-data-dir=" +
        quoted((scratch.path() / "profile").string()) + " --dump-dom " +
        quoted("file://" + fs::absolute(page).string()) + " >" + quoted(out.string()) + " 2>" + quoted(err.string());
    const int status = std::system(command.c_str());
    if (log) *log = "status " + std::to_string(status) + ": " + readFile(err).substr(0, 2000);
    return readFile(out);
}

// The texts of the serialized body in document order: each run of text
// between two tags, cut at its line breaks, with the serializer's four
// escapes undone (&amp; &lt; &gt; &nbsp;). Empty pieces are left out.
std::vector<std::string> bodyTexts(const std::string& dom) {
    const std::size_t start = dom.find("<body>"), end = std::min(dom.rfind("</body>"), dom.size());
    std::vector<std::string> texts;
    std::string text;
    auto cut = [&] {
        if (!text.empty()) texts.push_back(text);
        text.clear();
    };
    for (std::size_t i = start == std::string::npos ? 0 : start; i < end; ++i) {
        if (dom[i] == '<') {
            cut();
            i = dom.find('>', i);
            if (i == std::string::npos) break;
        } else if (dom[i] == '\n') {
            cut();
        } else if (dom.compare(i, 5, "&amp;") == 0) {
            text += '&', i += 4;
        } else if (dom.compare(i, 4, "&lt;") == 0) {
            text += '<', i += 3;
        } else if (dom.compare(i, 4, "&gt;") == 0) {
            text += '>', i += 3;
        } else if (dom.compare(i, 6, "&nbsp;") == 0) {
            text += "\xC2\xA0", i += 5;
        } else {
            text += dom[i];
        }
    }
    cut();
    return texts;
}

bool isAscii(const std::string& s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

// Runs `lines` through quorvel-batch in `dir` and returns the page file.
fs::path runWork(const testing::TempDir& dir, const std::vector<std::string>& lines) {
    std::string work;
    for (const std::string& line : lines) work += line + "\r\n";
    writeFile(dir.path() / "work.lwk", work);
    const std::string command = quoted(environment("QUORVEL_BATCH", "quorvel-batch")) + " --steps --out " +
                                quoted((dir.path() / "out").string()) + " " +
                                quoted((dir.path() / "work.lwk").string()) + " >" +
                                quoted((dir.path() / "transcript.txt").string()) + " 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << readFile(dir.path() / "transcript.txt");
    return dir.path() / "out" / "page001.html";
}

// The page as the runner wrote it and as Save page copies it (with the
// declaration of its encoding). Without the declaration the browser guesses
// the encoding, so there only texts of ASCII are compared.
struct Shown {
    const char* form;
    std::string dom;
    bool cyrillicDecoded;
};

std::vector<Shown> showBothForms(const fs::path& page) {
    const fs::path saved = page.parent_path() / "saved.html";
    writeFile(saved, pageWithDeclaration(readFile(page)));
    return {{"the runner's page", dumpDom(page), false}, {"the saved copy", dumpDom(saved), true}};
}

// Each expected text is a text of the body, in this order.
void expectTextsInOrder(const Shown& shown, const std::vector<std::string>& expected) {
    const std::vector<std::string> texts = bodyTexts(shown.dom);
    std::size_t at = 0;
    for (const std::string& want : expected) {
        if (!shown.cyrillicDecoded && !isAscii(want)) continue;
        std::size_t found = at;
        while (found < texts.size() && texts[found] != want) ++found;
        EXPECT_LT(found, texts.size()) << shown.form << " does not show, after text " << at << ": " << want;
        if (found < texts.size()) at = found + 1;
    }
}

// Nothing a line of work holds became an element or ran.
void expectNoMarkupRan(const Shown& shown) {
    ASSERT_NE(shown.dom.find("<body>"), std::string::npos) << shown.form << ": " << shown.dom.substr(0, 500);
    EXPECT_EQ(shown.dom.find("PWNED"), std::string::npos) << shown.form << ": a script ran";
    for (const char* tag : {"<title", "<script", "<svg", "<iframe", "<plaintext", "<xmp", "<textarea", "<style",
                            "<noscript", "<h1", "<a ", "<i>", "<!--", "<img src=\"x\""})
        EXPECT_EQ(shown.dom.find(tag), std::string::npos) << shown.form << " holds the element " << tag;
}

TEST(Browser, AScriptOnAPageRunsAndTheCheckSeesIt) {
    // The check that no script runs proves something only where scripts run.
    testing::TempDir dir;
    writeFile(dir.path() / "control.html",
              "<HTML><BODY><script>document.title='PW'+'NED';document.body.append('PW'+'NED')</script>");
    const std::string dom = dumpDom(dir.path() / "control.html");
    EXPECT_NE(dom.find("<title>PWNED</title>"), std::string::npos) << dom;
    EXPECT_NE(dom.find("</script>PWNED</body>"), std::string::npos) << dom;
}

TEST(Browser, HostileLinesShowAsTypedAndNothingRuns) {
    testing::TempDir dir;
    std::vector<std::string> work, expected;
    for (const std::string& text : testing::kHostileComments) {
        work.push_back("//" + text);
        expected.push_back(cp1251ToUtf8(text));
    }
    for (const std::string& statement : testing::kHostileStatements) {
        work.push_back(statement);
        expected.push_back(">>" + statement);
    }
    const fs::path page = runWork(dir, work);
    // Results that carry the names and formula texts, as the browser shows them.
    const std::vector<std::string> results = {
        "lt", "amp",                    // the truth table's inputs
        "не L: lt&not",                 // a witness of the Post verdict
        "vec(0111,(lt,pi))",            // an operand's cell of the system's table
        "Система {v,vec(0111,(lt,pi))}: не полная, все функции лежат в классах T0, T1, M.",
        "lt&not",                       // the Karnaugh map's form and the steps' terms
        "\u00A0\u00A0nbsp ", "amp ",    // the Karnaugh map's input names
        "lt&amp",                       // a monomial of the polynomial's steps
    };
    for (const Shown& shown : showBothForms(page)) {
        expectNoMarkupRan(shown);
        expectTextsInOrder(shown, expected);
        for (const std::string& line : results) expectTextsInOrder(shown, {line});
    }
}

TEST(Browser, EveryNamedReferenceShowsAsTyped) {
    const std::vector<testing::NamedReference> table = testing::loadNamedReferences();
    ASSERT_EQ(table.size(), 2231u);
    std::vector<std::string> work, expected;
    for (const testing::NamedReference& r : table) {
        // The name alone, then followed by a digit (a legacy name is read there too).
        const std::string text = " &" + r.name + " x&" + r.name + "1";
        work.push_back("//" + text);
        expected.push_back(text);
    }
    testing::TempDir dir;
    for (const Shown& shown : showBothForms(runWork(dir, work))) {
        expectNoMarkupRan(shown);
        expectTextsInOrder(shown, expected);
    }
}

}  // namespace
}  // namespace qv

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    qv::testing::TempDir probe;
    const std::filesystem::path page = probe.path() / "probe.html";
    qv::writeFile(page, "<p>browser ready</p>");
    std::string log;
    if (qv::dumpDom(page, &log).find("browser ready") == std::string::npos) {
        std::cout << "SKIP: Chromium cannot start here (" << qv::environment("QUORVEL_CHROMIUM", "chromium")
                  << ", set QUORVEL_CHROMIUM to another browser binary): " << log << "\n";
        return 77;
    }
    return RUN_ALL_TESTS();
}
