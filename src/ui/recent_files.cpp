/*
 * Keeps the recent-files list in the default QSettings: each change reads the stored list, edits
 * it in memory and writes it back.
 */
#include "ui/recent_files.h"

#include <QFileInfo>
#include <QSettings>

namespace qv {

namespace {
const char* const kRecentKey = "files/recent";
}

QStringList RecentFiles::list() { return QSettings().value(kRecentKey).toStringList(); }

QStringList RecentFiles::withFirst(QStringList files, const QString& path) {
    // Made absolute before comparing, so a relative path and its absolute form give one entry.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    files.removeAll(absolute);
    files.prepend(absolute);
    while (files.size() > kMax) files.removeLast();
    return files;
}

void RecentFiles::add(const QString& path) { QSettings().setValue(kRecentKey, withFirst(list(), path)); }

void RecentFiles::remove(const QString& path) {
    QStringList files = list();
    files.removeAll(QFileInfo(path).absoluteFilePath());
    QSettings().setValue(kRecentKey, files);
}

}  // namespace qv
