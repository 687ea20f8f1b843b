// The folders of the window: where it writes its page (temp/), where work files
// start (works/), where it reads the help pages (help/) and the example work
// files its File > Examples menu lists.
//
// A program folder that carries writable temp/ and works/ folders (a build tree
// or a portable copy) keeps everything beside the executable. An installed
// program, whose folder the user cannot write, keeps temp/ and works/ in the
// user's own data folder and reads the help from the shared data folder. Every
// folder path ends with '/'.
#pragma once

#include <QString>

namespace qv {

struct AppFolders {
    QString work;   // the work folder: page, command log, pictures
    QString works;  // the initial folder of work files
    QString help;   // help.html and about.html
    QString examples;  // the lessons: examples/ beside the program (works/ without it), else the shared examples/
    bool besideProgram = false;

    // Every folder beside the program: `programDir`/temp/, works/ and help/;
    // the examples are those of examples/ where it exists, else of works/.
    static AppFolders beside(const QString& programDir);
};

// Chooses the folders for a program in `programDir`. When temp/ and works/
// exist there and both are writable, they are used with programDir/help/.
// Otherwise `userDataDir` holds temp/ and works/, `sharedHelpDir` the help and
// `sharedExamplesDir` the examples (the user's works/ when it is empty).
// Nothing is created here.
AppFolders chooseAppFolders(const QString& programDir, const QString& userDataDir, const QString& sharedHelpDir,
                            const QString& sharedExamplesDir = QString());

// The shared data folder of an installed program: <prefix>/share/quorvel/ for
// a program in <prefix>/bin/, else the first quorvel/ folder of the system's
// data folders that exists; empty when there is none.
QString sharedDataDir(const QString& programDir);

// The folders for this run (the executable's folder, QStandardPaths'
// ~/.local/share/Quorvel, the shared help). Creates temp/ and works/ in the user's
// data folder when they are missing; a works/ folder made there receives the
// example work files of the shared data folder. Needs a QCoreApplication.
AppFolders startFolders();

}  // namespace qv
