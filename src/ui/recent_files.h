// The list of work files used lately (File > Recent files): newest first,
// each file once (compared by its absolute path), at most kMax, kept in the
// default QSettings between runs.
#pragma once

#include <QString>
#include <QStringList>

namespace qv {

class RecentFiles {
public:
    static constexpr int kMax = 8;

    // The files remembered, newest first.
    static QStringList list();
    // Puts the file first, dropping an older entry of it and the oldest beyond kMax.
    static void add(const QString& path);
    static void remove(const QString& path);

    // The list with `path` put first; what add() stores.
    static QStringList withFirst(QStringList files, const QString& path);
};

}  // namespace qv
