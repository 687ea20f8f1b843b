// Chooses the window's folders: beside the program when it carries writable
// temp/ and works/ folders, else in the user's data folder with the help from
// the shared data folder. Every returned folder ends with '/'.
#include "ui/app_paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace qv {

namespace {

QString withSlash(const QString& folder) {
    const QString f = QDir::cleanPath(folder);
    return f.endsWith('/') ? f : f + '/';
}

bool writableFolder(const QString& path) {
    const QFileInfo info(path);
    return info.isDir() && info.isWritable();
}

// Copies the example work files into a works/ folder that was just made; a
// file that cannot be copied is left out, the folder stays usable.
void copyExamples(const QString& examplesDir, const QString& worksDir) {
    const QDir examples(examplesDir);
    if (!examples.exists()) return;
    for (const QString& name : examples.entryList({QStringLiteral("*.lwk")}, QDir::Files)) {
        const QString target = worksDir + name;
        if (!QFileInfo::exists(target)) QFile::copy(examples.filePath(name), target);
    }
}

}  // namespace

AppFolders AppFolders::beside(const QString& programDir) {
    const QString dir = withSlash(programDir);
    // The shipped lessons have a folder of their own, so that the user's files
    // in works/ are not listed among them; an older copy without it lists works/.
    const QString examples = QFileInfo(dir + "examples").isDir() ? dir + "examples/" : dir + "works/";
    return AppFolders{dir + "temp/", dir + "works/", dir + "help/", examples, true};
}

AppFolders chooseAppFolders(const QString& programDir, const QString& userDataDir, const QString& sharedHelpDir,
                            const QString& sharedExamplesDir) {
    const QString dir = withSlash(programDir);
    if (writableFolder(dir + "temp") && writableFolder(dir + "works")) return AppFolders::beside(dir);
    const QString data = withSlash(userDataDir);
    const QString examples = sharedExamplesDir.isEmpty() ? data + "works/" : withSlash(sharedExamplesDir);
    return AppFolders{data + "temp/", data + "works/", withSlash(sharedHelpDir), examples, false};
}

QString sharedDataDir(const QString& programDir) {
    const QDir bin(programDir);
    if (bin.dirName() == QLatin1String("bin")) {
        const QString prefixShare = QDir::cleanPath(bin.absoluteFilePath(QStringLiteral("../share/quorvel")));
        if (QFileInfo(prefixShare).isDir()) return withSlash(prefixShare);
    }
    const QString found =
        QStandardPaths::locate(QStandardPaths::GenericDataLocation, QStringLiteral("quorvel"),
                               QStandardPaths::LocateDirectory);
    return found.isEmpty() ? QString() : withSlash(found);
}

AppFolders startFolders() {
    const QString programDir = QCoreApplication::applicationDirPath();
    const QString shared = sharedDataDir(programDir);
    // The user's data folder is ~/.local/share/Quorvel. AppDataLocation would add the
    // organisation name that QSettings needs (~/.local/share/Quorvel/Quorvel).
    const QString dataRoot = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // Without a home folder there is no user's data folder: the program folder is all there is.
    if (dataRoot.isEmpty()) return AppFolders::beside(programDir);
    const QString userData = dataRoot + QStringLiteral("/Quorvel");
    const QString help = shared.isEmpty() ? programDir + "/help" : shared + "help";
    const QString examples = shared.isEmpty() ? QString() : shared + "examples";
    AppFolders folders = chooseAppFolders(programDir, userData, help, examples);
    if (!folders.besideProgram) {
        QDir().mkpath(folders.work);
        if (!QFileInfo(folders.works).isDir() && QDir().mkpath(folders.works) && !shared.isEmpty())
            copyExamples(shared + "examples", folders.works);
    }
    return folders;
}

}  // namespace qv
