// The smaller parts of the window: the command-line history, the progress of
// long searches, the display check of the program, the text conversion and the
// help pages shipped with the program.
#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QFile>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QHash>
#include <QTest>
#include <QTextDocument>
#include <QWidget>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/lexicon.h"
#include "fake_dialogs.h"
#include "support/files.h"
#include "ui/command_line.h"
#include "ui/display_check.h"
#include "ui/long_task_progress.h"
#include "ui/text_codec.h"
#include "workspace/session.h"

namespace qv::test {
namespace {

// Runs single parts of the window on their own, with no main window, and holds the shipped help
// pages against the program's tables. The progress tests give a session and a progress object to
// each other: the object hooks itself into the session, reports arrive through the hook, and a
// refresh turns the last report into a dialog. The help tests read the manual either as rendered
// text or as headings by id, then look up what the keyword table and the error messages yield, so
// a keyword or error added without its manual entry fails here.
TEST(CommandLineHistory, UpAndDownWalkThroughConfirmedLinesAndBackToTheDraft) {
    CommandLine edit;
    // Five calls leave three entries: the empty line is dropped, and so is the second "b;", which
    // directly follows an equal line.
    for (const char* line : {"a;", "b;", "b;", "", "c;"}) edit.remember(line);
    EXPECT_EQ(edit.history(), QStringList({"a;", "b;", "c;"}));  // no empty line, no repeat

    struct Step {
        Qt::Key key;
        const char* text;
    };
    edit.setText("dra");
    const Step walk[] = {
        {Qt::Key_Up, "c;"},   {Qt::Key_Up, "b;"},   {Qt::Key_Up, "a;"},  {Qt::Key_Up, "a;"},  // stops at the oldest
        {Qt::Key_Down, "b;"}, {Qt::Key_Down, "c;"}, {Qt::Key_Down, "dra"},  // back to the draft
        {Qt::Key_Down, "dra"},
    };
    // The steps build on each other, so their order matters. The fourth Up finds nothing older
    // than "a;" and must not be counted, or the first Down would still show "a;" instead of "b;".
    for (const Step& s : walk) {
        QTest::keyClick(&edit, s.key);
        EXPECT_EQ(edit.text(), s.text);
    }
    // Other keys still edit the line.
    QTest::keyClick(&edit, Qt::Key_Up);
    // The "x" lands behind "c;", so recalling a line has to leave the cursor at its end.
    QTest::keyClicks(&edit, "x");
    EXPECT_EQ(edit.text(), "c;x");

    // Confirming a line starts the walk again from the newest one.
    edit.remember("d;");
    // The walk stood on "c;" before "d;" was remembered. Had the position been kept, Up would now
    // give "b;" rather than "d;".
    edit.clear();
    QTest::keyClick(&edit, Qt::Key_Up);
    EXPECT_EQ(edit.text(), "d;");
}

TEST(LongTaskProgress, HooksIntoTheSessionShowsProgressAndCancels) {
    Session session;
    QWidget parent;
    {
        // The 0 lets the dialog appear at the first refresh after a report, where the 60 * 1000 of
        // the next test holds it back. The inner block ends the object's life before the
        // session's, so that the unhooking can be checked afterwards.
        LongTaskProgress progress(session, &parent, 0, 10);
        ASSERT_TRUE(session.longTasks.progress);
        ASSERT_NE(session.longTasks.cancel, nullptr);
        EXPECT_FALSE(session.longTasks.stopRequested());

        progress.refresh();  // nothing reported yet: no window
        EXPECT_EQ(progress.dialog(), nullptr);

        // The search reports from its own thread; the window follows on the next refresh.
        std::thread([&] { session.longTasks.progress(0.25); }).join();
        // The join above guarantees that the report has arrived. The dialog is made here, in the
        // refresh, because Qt allows widgets to be touched only from the GUI thread.
        progress.refresh();
        QProgressDialog* dialog = progress.dialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_FALSE(dialog->isModal());  // menus and Help stay usable
        EXPECT_EQ(dialog->maximum(), 0);   // first phase: a busy bar
        const QString firstPhase = dialog->labelText();

        session.longTasks.progress(0.75);  // second phase: the bar shows how far
        progress.refresh();
        EXPECT_EQ(dialog->maximum(), LongTaskProgress::kSteps);
        // The expected value fits a second phase that runs from 0.5 to 1.0: (0.75 - 0.5) / 0.5 is
        // one half, hence half of kSteps.
        EXPECT_EQ(dialog->value(), LongTaskProgress::kSteps / 2);
        EXPECT_NE(dialog->labelText(), firstPhase);
        session.longTasks.progress(7.0);  // out of range: held at the end
        // No refresh() is called for this report. The wait runs the event loop, which the timer
        // needs in order to fire; without it the bar would stay at half.
        QTest::qWait(30);                 // the timer refreshes on its own
        EXPECT_EQ(dialog->value(), dialog->maximum());

        // The lookup goes by type alone and takes the first push button it finds, so another
        // button in the dialog could be clicked in place of Cancel.
        auto* cancel = dialog->findChild<QPushButton*>();
        ASSERT_NE(cancel, nullptr);
        QTest::mouseClick(cancel, Qt::LeftButton);
        EXPECT_TRUE(progress.cancelled());
        EXPECT_TRUE(session.longTasks.stopRequested());
    }
    // Unhooked when the work is over.
    EXPECT_FALSE(session.longTasks.progress);
    EXPECT_EQ(session.longTasks.cancel, nullptr);
}

TEST(LongTaskProgress, EscapeCancelsAndAShortSearchShowsNoWindow) {
    Session session;
    QWidget parent;
    {
        LongTaskProgress progress(session, &parent, 0, 10);
        session.longTasks.progress(0.1);
        progress.refresh();
        ASSERT_NE(progress.dialog(), nullptr);
        QTest::keyClick(progress.dialog(), Qt::Key_Escape);
        EXPECT_TRUE(session.longTasks.stopRequested());
    }
    // Takes over the same session after the first object has unhooked itself. A report is there,
    // but the delay has not passed, so the refresh opens nothing.
    LongTaskProgress progress(session, &parent, 60 * 1000);
    session.longTasks.progress(0.5);
    progress.refresh();
    EXPECT_EQ(progress.dialog(), nullptr);
    // The Escape pressed above must not carry over: a new progress object starts with no stop
    // requested.
    EXPECT_FALSE(session.longTasks.stopRequested());
}

TEST(DisplayCheck, TheWindowNeedsADisplayOrANamedPlatform) {
    struct Case {
        const char *qpa, *display, *wayland;
        bool argument;
        bool expected;
    };
    // One named source is enough, whichever it is. An empty string counts the same as an unset
    // variable, which is why the second row expects false like the first.
    const Case cases[] = {
        {nullptr, nullptr, nullptr, false, false}, {"", "", "", false, false},
        {"offscreen", nullptr, nullptr, false, true}, {nullptr, ":0", nullptr, false, true},
        {nullptr, nullptr, "wayland-0", false, true}, {nullptr, nullptr, nullptr, true, true},
    };
    for (const Case& c : cases) {
        DisplayEnvironment env{c.qpa, c.display, c.wayland, c.argument};
        // The failure text prints "-" for a null pointer, since streaming a null char pointer is
        // undefined.
        EXPECT_EQ(canOpenWindows(env), c.expected)
            << (c.qpa ? c.qpa : "-") << ' ' << (c.display ? c.display : "-") << ' ' << (c.wayland ? c.wayland : "-");
    }
    // Writable arrays, because argv holds char* and a string literal does not convert to that.
    char prog[] = "quorvel", flag[] = "-platform", value[] = "xcb";
    char* argv[] = {prog, flag, value, nullptr};
    EXPECT_TRUE(currentDisplayEnvironment(3, argv).platformArgument);
    // The same argv with a count of 1: the flag still stands in the array, but entries beyond the
    // count must not be looked at.
    EXPECT_FALSE(currentDisplayEnvironment(1, argv).platformArgument);
    EXPECT_NE(noDisplayMessage().find("quorvel-batch"), std::string::npos);
}

TEST(TextCodec, Windows1251BothWays) {
    const QString russian = QString::fromUtf8("Принадлежность: не T0, ё Ё");
    const std::string bytes = toWindows1251(russian);
    // In Windows-1251 the letters U+0410 to U+044F lie in one run, each byte being the code less
    // 0x350: U+041F gives CF, U+0440 gives F0, U+0438 gives E8. The letter ё, in both cases, lies
    // outside that run, so the text includes it.
    EXPECT_EQ(bytes.substr(0, 3), "\xCF\xF0\xE8");
    // The sizes can be compared because each character of this text is a single UTF-16 unit; a
    // surrogate pair would count as two.
    EXPECT_EQ(bytes.size(), static_cast<std::size_t>(russian.size()));  // one byte per character
    EXPECT_EQ(fromWindows1251(bytes), russian);
    EXPECT_EQ(toWindows1251("f(a,b):=a&!b;"), "f(a,b):=a&!b;");
    // A character without a Windows-1251 byte becomes '?', a pair of surrogates one '?'.
    EXPECT_EQ(toWindows1251(QString::fromUtf8("x\u4E2Dy\U0001F600\u0416")), "x?y?\xC6");
}

// The pages installed beside the program.
std::filesystem::path helpFolder() { return testing::sourceDir() / "help"; }

// Returns the text a reader sees, with tags gone and character references decoded. A file that
// cannot be opened gives an empty string, so a caller has to check for that or fail on its own
// lookups.
QString renderedText(const std::filesystem::path& page) {
    QFile f(QString::fromStdString(page.string()));
    if (!f.open(QIODevice::ReadOnly)) return {};
    QTextDocument doc;
    doc.setHtml(QString::fromUtf8(f.readAll()));
    return doc.toPlainText();
}

TEST(HelpPages, TheManualNamesEveryKeywordOperatorAndErrorMessage) {
    const QString manual = renderedText(helpFolder() / "help.html");
    ASSERT_FALSE(manual.isEmpty()) << helpFolder();
    for (const KeywordRow& row : kKeywords) {
        // The length is passed along because a view's data need not end in a zero byte.
        const QString call = QString::fromUtf8(row.call.data(), static_cast<qsizetype>(row.call.size()));
        EXPECT_TRUE(manual.contains(call)) << call.toStdString();
    }
    // The single-character operators are looked up with their quotation marks, since a bare "!" or
    // "=" could match anywhere in the manual.
    const char* mentioned[] = {
        ":=", "//", "\"!\"", "\"&\"", "\"+\"", "\"|\"", "\">\"", "\"=\"",
        "New work", "Save work", "Save work as", "Save page", "Add work", "Restore previous work", "Examples",
        "Close", "\"red\" strings", "allow long tasks", "Cancel", "status bar",
        "Ctrl+N", "Ctrl+O", "Ctrl+S", "Ctrl+Shift+S", "F1", "tempwork.lwk", "recovery.lwk", "page001.html", ".lwk",
        "Copy as text", "Copy as LaTeX", "Copy all as LaTeX", "Save picture as", "Print...", "Export PDF...",
    };
    for (const char* m : mentioned) EXPECT_TRUE(manual.contains(QString::fromUtf8(m))) << m;
    // Relies on the codes from ErrSyntax to ErrLongTask having no gaps. The manual must use "vec"
    // as its example wherever a message names a keyword. Codes above ErrLongTask are reached only
    // by the section test below.
    for (int code = ErrSyntax; code <= ErrLongTask; ++code) {
        const std::string message = "Error " + std::to_string(code) + ": " + errorMessage(static_cast<std::uint8_t>(code), "vec");
        EXPECT_TRUE(manual.contains(QString::fromStdString(message))) << message;
    }
}

// The text of every heading of the manual by its id.
QHash<QString, QString> headingsById(const std::filesystem::path& page) {
    QFile f(QString::fromStdString(page.string()));
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QString html = QString::fromUtf8(f.readAll());
    // Group 1 is the level, which the closing tag must repeat, group 2 the id, which must stand in
    // double quotes, and group 3 the shortest content up to that closing tag. The dot also matches
    // line breaks, so a heading may span several lines.
    static const QRegularExpression heading(
        QStringLiteral("<h([1-6])\\b[^>]*\\bid=\"([^\"]+)\"[^>]*>(.*?)</h\\1>"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    QHash<QString, QString> found;
    for (auto it = heading.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        QString text = m.captured(3);
        // A heading <h3 id="err-2"><b>Error 2:</b> text</h3> is stored as "err-2" with "Error 2:
        // text". Character references stay undecoded here, unlike in renderedText, and a repeated
        // id keeps the last heading.
        found.insert(m.captured(2), text.remove(tag).simplified());
    }
    return found;
}

// Each keyword of the vocabulary table and each error number that has a
// message has a section of its own that the contents can link to.
TEST(HelpPages, EveryKeywordAndEveryErrorHasItsSection) {
    const QHash<QString, QString> headings = headingsById(helpFolder() / "help.html");
    ASSERT_FALSE(headings.isEmpty()) << helpFolder();
    for (const KeywordRow& row : kKeywords) {
        const std::string_view word = keywordParam(row.id);
        const QString id = "kw-" + QString::fromUtf8(word.data(), static_cast<qsizetype>(word.size()));
        // Checked first because looking up a missing id would yield an empty string, and the
        // failure would not say that the heading is absent.
        if (!headings.contains(id)) {
            ADD_FAILURE() << "no heading with id " << id.toStdString();
            continue;
        }
        EXPECT_TRUE(headings[id].contains(QString::fromUtf8(row.call.data(), static_cast<qsizetype>(row.call.size()))))
            << id.toStdString() << ": " << headings[id].toStdString();
    }
    int errors = 0;
    // The counter is an int because an 8-bit one would wrap from 255 to 0 and the loop would not
    // end.
    for (int code = 1; code <= 255; ++code) {
        if (errorMessage(static_cast<std::uint8_t>(code), "vec").empty()) continue;
        ++errors;
        const QString id = QString("err-%1").arg(code);
        if (!headings.contains(id)) {
            ADD_FAILURE() << "no heading with id " << id.toStdString();
            continue;
        }
        // The colon after the number matters: without it, "Error 1" would also accept a heading
        // for "Error 12".
        EXPECT_TRUE(headings[id].startsWith(QString("Error %1: ").arg(code))) << headings[id].toStdString();
    }
    // Codes without a message are skipped, so this lower bound keeps the test from passing when
    // hardly any message was found.
    EXPECT_GE(errors, static_cast<int>(ErrLongTask));
}

TEST(HelpPages, TheAboutPageNamesTheProgramAndItsVersion) {
    const QString about = renderedText(helpFolder() / "about.html");
    EXPECT_TRUE(about.contains("Quorvel")) << about.toStdString();
    // The version is written out here, so it has to change together with the one on the page.
    EXPECT_TRUE(about.contains("1.0.0")) << about.toStdString();
}

}  // namespace
}  // namespace qv::test
