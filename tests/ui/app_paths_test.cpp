// The window's folders (beside a program that carries writable temp/ and works/,
// else the user's data folder and the shared help) and its start arguments.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <string>
#include <unistd.h>
#include <vector>

#include "ui/app_paths.h"
#include "ui/start_options.h"

namespace qv::test {
namespace {

// Gives each test its own temporary folder, removed with the fixture, and helpers that name and
// create paths inside it. A failed check in SetUp keeps the test body from running.
class AppFoldersTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
    QString path(const QString& name) const { return dir_.path() + "/" + name; }
    // Creates missing parents too. A failed ASSERT here marks the test as failed but returns only
    // from this helper.
    void makeFolder(const QString& name) { ASSERT_TRUE(QDir().mkpath(path(name))); }
    QTemporaryDir dir_;
};

// The program folder counts only when both temp and works are there as folders; one alone, or a
// file named temp, sends work and works to the data folder. Each case builds a root of its own, so
// folders of one case cannot sway the next.
TEST_F(AppFoldersTest, BesideTheProgramOnlyWhenTempAndWorksAreWritableFoldersThere) {
    struct Case {
        const char* name;
        std::vector<const char*> folders, files;  // made inside the program folder "prog"
        bool beside;
    };
    const Case cases[] = {
        {"build tree", {"prog/temp", "prog/works"}, {}, true},
        {"portable copy with help", {"prog/temp", "prog/works", "prog/help"}, {}, true},
        {"installed: nothing beside", {"prog"}, {}, false},
        {"works missing", {"prog/temp"}, {}, false},
        {"temp missing", {"prog/works"}, {}, false},
        {"temp is a file", {"prog/works"}, {"prog/temp"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir root;
        ASSERT_TRUE(root.isValid());
        for (const char* f : c.folders) ASSERT_TRUE(QDir().mkpath(root.path() + "/" + f));
        // Files come after the folders because opening a file for writing does not create its
        // parent.
        for (const char* f : c.files) {
            QFile file(root.path() + "/" + f);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        const QString prog = root.path() + "/prog";
        const AppFolders got =
            chooseAppFolders(prog, root.path() + "/data", root.path() + "/share/help", root.path() + "/share/examples");
        EXPECT_EQ(got.besideProgram, c.beside);
        const QString base = c.beside ? prog + "/" : root.path() + "/data/";
        EXPECT_EQ(got.work, base + "temp/");
        EXPECT_EQ(got.works, base + "works/");
        // Help follows the same choice and is not looked for: the build tree case has no prog/help
        // yet expects that path.
        EXPECT_EQ(got.help, c.beside ? prog + "/help/" : root.path() + "/share/help/");
        // The examples are the work files beside the program, else the installed ones.
        EXPECT_EQ(got.examples, c.beside ? prog + "/works/" : root.path() + "/share/examples/");
        // Without an examples argument the examples fall back to the chosen works folder, so an
        // installed program gets data/works/.
        const AppFolders noShared = chooseAppFolders(prog, root.path() + "/data", root.path() + "/share/help");
        EXPECT_EQ(noShared.examples, base + "works/");
        // Choosing makes nothing.
        EXPECT_FALSE(QFileInfo::exists(root.path() + "/data"));
    }
}

// One unwritable folder is enough: prog/works stays writable, yet the data folder is chosen. Root
// is skipped because permission bits do not stop it from writing.
TEST_F(AppFoldersTest, ReadOnlyProgramFolderSendsTheUserToTheDataFolder) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders; the package test covers this case";
    makeFolder("prog/temp");
    makeFolder("prog/works");
    const QFile::Permissions readOnly = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup;
    ASSERT_TRUE(QFile::setPermissions(path("prog/temp"), readOnly));
    const AppFolders got = chooseAppFolders(path("prog"), path("data"), path("help"));
    // The choice is already held in got, so write permission can be given back before the checks.
    QFile::setPermissions(path("prog/temp"), readOnly | QFile::WriteOwner);
    EXPECT_FALSE(got.besideProgram);
    EXPECT_EQ(got.work, path("data/temp/"));
}

TEST_F(AppFoldersTest, SharedDataFolderIsFoundBesideTheBinFolderOfThePrefix) {
    makeFolder("usr/bin");
    makeFolder("usr/share/quorvel/help");
    // The same answer is expected with and without a trailing slash on the program folder, and the
    // result itself ends in one.
    EXPECT_EQ(sharedDataDir(path("usr/bin")), path("usr/share/quorvel/"));
    EXPECT_EQ(sharedDataDir(path("usr/bin/")), path("usr/share/quorvel/"));

    // Elsewhere the system's data folders are searched.
    makeFolder("xdg/quorvel");
    makeFolder("opt/quorvel");
    // A null value means the variable was unset, as opposed to set but empty, and decides below
    // between unsetting and restoring it. The checks in between are EXPECT, which do not leave the
    // test, so the restore is reached and later tests see the old environment.
    const QByteArray saved = qgetenv("XDG_DATA_DIRS");
    qputenv("XDG_DATA_DIRS", path("xdg").toLocal8Bit());
    EXPECT_EQ(sharedDataDir(path("opt/quorvel")), path("xdg/quorvel/"));  // not named bin
    makeFolder("bare/bin");
    EXPECT_EQ(sharedDataDir(path("bare/bin")), path("xdg/quorvel/"));  // no share/quorvel beside
    // With neither a share folder beside bin nor a match in the search path, the result is an
    // empty string.
    qputenv("XDG_DATA_DIRS", path("nowhere").toLocal8Bit());
    EXPECT_EQ(sharedDataDir(path("bare/bin")), QString());
    if (saved.isNull())
        qunsetenv("XDG_DATA_DIRS");
    else
        qputenv("XDG_DATA_DIRS", saved);
}

// Pins the order of precedence: help or version anywhere before "--" beats a bad option, and a bad
// option beats running. Files are returned only for Run, so "a.lwk" is dropped when "--version"
// follows it.
TEST(StartOptions, FilesHelpVersionAndBadOptions) {
    using A = StartOptions::Action;
    struct Case {
        std::vector<std::string> args;
        A action;
        std::vector<std::string> files;
        std::string error;
    };
    // After "--" each argument is a file, even "--help". Of several bad options the first is
    // reported, and a lone "-" is a bad option, not a file.
    const Case cases[] = {
        {{}, A::Run, {}, ""},
        {{"intro.lwk"}, A::Run, {"intro.lwk"}, ""},
        {{"a.lwk", "b.lwk"}, A::Run, {"a.lwk", "b.lwk"}, ""},
        {{"--help"}, A::Help, {}, ""},
        {{"-h"}, A::Help, {}, ""},
        {{"--version"}, A::Version, {}, ""},
        {{"a.lwk", "--version"}, A::Version, {}, ""},
        {{"--bogus", "--help"}, A::Help, {}, ""},  // the request wins over a bad option
        {{"--", "--help", "-x.lwk"}, A::Run, {"--help", "-x.lwk"}, ""},
        {{"--bogus"}, A::Bad, {}, "unknown option --bogus"},
        {{"a.lwk", "-x", "-y"}, A::Bad, {}, "unknown option -x"},
        {{"-"}, A::Bad, {}, "unknown option -"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        const StartOptions got = parseStartOptions(c.args);
        EXPECT_EQ(got.action, c.action);
        EXPECT_EQ(got.files, c.files);
        EXPECT_EQ(got.error, c.error);
    }
    // Searching backwards from position 0 can match only at the start, so this checks the prefix
    // of the usage text.
    EXPECT_EQ(std::string(startUsage()).rfind("usage: quorvel ", 0), 0u);
}

}  // namespace
}  // namespace qv::test
