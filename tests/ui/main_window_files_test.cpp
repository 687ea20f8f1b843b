// The main window when files fail and around the page: a missing work folder,
// a page that cannot be written, work files that cannot be written or read,
// Save page with its pictures, and the help and about pages.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QStatusBar>
#include <QTest>
#include <QTextBrowser>

#include "ui/main_window.h"
#include "ui/page_windows.h"
#include "window_fixture.h"

namespace qv::test {
namespace {

TEST_F(MainWindowTest, AMissingWorkFolderShowsAMessageAndTheProgramGoesOn) {
    start();
    type("f(a):=a;");
    ASSERT_TRUE(QDir(w().workDir()).removeRecursively());

    type("g:=1;");
    ASSERT_EQ(dialogs_.errors.size(), 1);
    EXPECT_TRUE(dialogs_.errors[0].contains(w().workDir())) << dialogs_.errors[0].toStdString();
    EXPECT_EQ(dialogs_.captions.last(), ":: Quorvel ::");
    EXPECT_EQ(w().commandLine()->text(), "g:=1;");  // kept, to be tried again

    // Once the folder is back, the same line runs, with no error left over.
    ASSERT_TRUE(QDir().mkpath(w().workDir()));
    QTest::keyClick(w().commandLine(), Qt::Key_Return);
    EXPECT_EQ(dialogs_.errors.size(), 1);
    EXPECT_EQ(w().commandLine()->text(), "");
    EXPECT_EQ(functions(), "f(a)\ng");
    EXPECT_TRUE(w().statusBar()->currentMessage().startsWith("Done")) << w().statusBar()->currentMessage().toStdString();
    EXPECT_FALSE(contains(pageBytes(), "Error"));
}

TEST_F(MainWindowTest, AFailureAfterTheDefinitionLeavesTheListsAsTheyWere) {
    start();
    w().redStringsAction()->trigger();  // no echo: the log is written first, the page only by the display
    type("f(a):=a;");
    ASSERT_EQ(functions(), "f(a)");
    const QString page = w().workDir() + "page001.html";
    ASSERT_TRUE(QFile::remove(page));
    ASSERT_TRUE(QDir().mkdir(page));  // a folder where the page should be
    type("v:=vec(01,(a));");
    ASSERT_EQ(dialogs_.errors.size(), 1);
    EXPECT_TRUE(dialogs_.errors[0].contains(page));
    EXPECT_EQ(w().commandLine()->text(), "v:=vec(01,(a));");
    EXPECT_EQ(vectors(), "");
    EXPECT_EQ(w().session().varCount(), 2);  // stored before the display failed
}

// A command abandoned by a page that cannot be written changed the work when
// its line had entered the log, and then only.
TEST_F(MainWindowTest, AnAbandonedCommandMarksTheWorkModifiedWhenItWasLogged) {
    const struct {
        const char* name;
        bool echo;  // the echo goes to the page before the line is logged
        bool modified;
    } cases[] = {{"logged, then the display failed", false, true}, {"the echo failed", true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs_ = FakeDialogs();
        start();
        if (w().redStringsAction()->isChecked() != c.echo) w().redStringsAction()->trigger();
        const QString page = w().workDir() + "page001.html";
        ASSERT_TRUE(QFile::remove(page));
        ASSERT_TRUE(QDir().mkdir(page));  // a folder where the page should be
        type("v:=vec(01,(a));");
        EXPECT_EQ(dialogs_.errors.size(), 1);
        EXPECT_EQ(title(), c.modified ? ":: Quorvel ::*" : ":: Quorvel ::");
        EXPECT_EQ(contains(logBytes(), "v:=vec(01,(a));"), c.modified);
        window_.reset();
        ASSERT_TRUE(QDir(page).removeRecursively());
    }
}

TEST_F(MainWindowTest, AWorkFolderThatCannotBeMadeIsReportedAtStart) {
    writeBytes(exeDir_ + "temp", "a file where the folder should be");
    start();
    ASSERT_EQ(dialogs_.errors.size(), 1);
    EXPECT_TRUE(dialogs_.errors[0].contains(exeDir_ + "temp")) << dialogs_.errors[0].toStdString();
    EXPECT_EQ(title(), ":: Quorvel ::");
    type("g:=1;");
    EXPECT_EQ(dialogs_.errors.size(), 2);
    EXPECT_EQ(w().commandLine()->text(), "g:=1;");
}

TEST_F(MainWindowTest, WorkFilesThatCannotBeWrittenOrReadAreReported) {
    start();
    type("g:=1;");
    const QString nowhere = exeDir_ + "no such folder/work.lwk";
    dialogs_.saveNames = {nowhere};
    w().saveWork();
    ASSERT_EQ(dialogs_.errors.size(), 1);
    EXPECT_TRUE(dialogs_.errors[0].contains(nowhere));
    EXPECT_EQ(title(), ":: Quorvel ::*");  // still unsaved

    // New work whose save fails keeps the work.
    dialogs_.answers = {A::Yes};
    dialogs_.saveNames = {nowhere};
    w().newWork();
    EXPECT_EQ(dialogs_.errors.size(), 2);
    EXPECT_EQ(functions(), "g");

    const QString missing = exeDir_ + "works/missing.lwk";
    dialogs_.openNames = {missing};
    w().addWork();
    ASSERT_EQ(dialogs_.errors.size(), 3);
    EXPECT_TRUE(dialogs_.errors[2].contains(missing));
    EXPECT_EQ(title(), ":: Quorvel ::*");  // still unsaved
    EXPECT_EQ(functions(), "g");
    type("h:=0;");
    EXPECT_EQ(functions(), "g\nh");
}

TEST_F(MainWindowTest, SavePageCopiesThePageWithThePicturesItShows) {
    start();
    QImage img(6, 4, QImage::Format_RGB32);
    img.fill(Qt::white);
    ASSERT_TRUE(img.save(w().workDir() + "pict900.bmp", "BMP"));
    ASSERT_TRUE(img.save(w().workDir() + "pict901.bmp", "BMP"));  // on disk but not on the page
    type("//<IMG SRC=\"pict900.bmp\">");
    type("g:=1;");
    ASSERT_GT(w().session().pictCount, 0);
    const QString own = QString("pict%1.bmp").arg(w().session().pictCount);

    ASSERT_TRUE(QDir().mkpath(exeDir_ + "saved"));
    const QString target = exeDir_ + "saved/page.html";
    dialogs_.saveNames = {target};
    const std::string page = pageBytes();
    w().savePage();
    // The copy declares its encoding for a browser; the work folder's page stays as written.
    const std::string declaration =
        "<HEAD><META http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\"></HEAD>\r\n";
    ASSERT_EQ(page.substr(0, 8), "<HTML>\r\n");
    EXPECT_EQ(readBytes(target), "<HTML>\r\n" + declaration + page.substr(8));
    EXPECT_EQ(pageBytes(), page);
    EXPECT_EQ(readBytes(exeDir_ + "saved/pict900.bmp"), readBytes(w().workDir() + "pict900.bmp"));
    EXPECT_EQ(readBytes(exeDir_ + "saved/" + own), readBytes(w().workDir() + own));
    EXPECT_FALSE(QFile::exists(exeDir_ + "saved/pict901.bmp"));
    EXPECT_TRUE(dialogs_.saveSuffixes.value(0) == "html");
    EXPECT_TRUE(dialogs_.errors.isEmpty()) << dialogs_.errors.join('\n').toStdString();

    // Cancelled: nothing written. Into a missing folder: a message.
    dialogs_.saveNames = {"", exeDir_ + "nowhere/page.html"};
    w().savePage();
    w().savePage();
    ASSERT_EQ(dialogs_.errors.size(), 1);
    EXPECT_TRUE(dialogs_.errors[0].contains(exeDir_ + "nowhere/"));
}

TEST_F(MainWindowTest, HelpAndAboutShowTheirPages) {
    QDir().mkpath(exeDir_ + "help");
    writeBytes(exeDir_ + "help/help.html", "<html><body><h1>Manual</h1><p>carnau</p></body></html>");
    start();
    EXPECT_FALSE(w().helpWindow()->isVisible());
    EXPECT_FALSE(w().aboutWindow()->isVisible());

    w().showHelp();
    EXPECT_TRUE(w().helpWindow()->isVisible());
    EXPECT_EQ(w().helpWindow()->windowTitle(), "Help");
    EXPECT_TRUE(w().helpWindow()->browser()->toPlainText().contains("carnau"));

    // A missing page says which file it looked for.
    w().showAbout();
    EXPECT_TRUE(w().aboutWindow()->isVisible());
    EXPECT_EQ(w().aboutWindow()->windowTitle(), "About");
    EXPECT_TRUE(w().aboutWindow()->browser()->toPlainText().contains(
        QDir::toNativeSeparators(exeDir_ + "help/about.html")));

    // A page changed on disk is shown as it is now.
    writeBytes(exeDir_ + "help/help.html", "<html><body><p>second edition</p></body></html>");
    w().showHelp();
    EXPECT_TRUE(w().helpWindow()->browser()->toPlainText().contains("second edition"));

    // Closing the main window closes them too.
    w().show();
    dialogs_.answers = {A::No, A::Yes};
    w().close();
    EXPECT_FALSE(w().helpWindow()->isVisible());
    EXPECT_FALSE(w().aboutWindow()->isVisible());
}

// After a failed statement the manual opens at that error's section; after a
// statement that succeeded, at its first steps.
TEST_F(MainWindowTest, HelpAfterAnErrorOpensItsSection) {
    QDir().mkpath(exeDir_ + "help");
    writeBytes(exeDir_ + "help/help.html", "<html><body><p>start</p><h3 id=\"err-2\"><a name=\"err-2\"></a>Error "
                                           "2</h3><p>about error 2</p></body></html>");
    start();
    type("x;");
    w().showHelp();
    EXPECT_EQ(w().helpWindow()->browser()->source().fragment(), "err-2");
    type("g:=1;");
    w().showHelp();
    EXPECT_EQ(w().helpWindow()->browser()->source().fragment(), "first-steps");
}

}  // namespace
}  // namespace qv::test
