// Locking the work folder. The lock's age never makes it stale: a window may
// run for days. Only a lock whose process has ended is taken over, which
// QLockFile finds by the process id it wrote.
#include "ui/folder_lock.h"

#include <QDir>
#include <QFile>

namespace qv {

namespace {

QString candidate(const QString& folder, int n) {
    if (n == 1) return folder;
    QString base = folder;
    while (base.endsWith('/')) base.chop(1);
    return base + QStringLiteral("-%1/").arg(n);
}

}  // namespace

HeldWorkFolder lockWorkFolder(const QString& folder) {
    HeldWorkFolder held;
    for (int n = 1; n <= kMaxWorkFolders; ++n) {
        const QString dir = candidate(folder, n);
        // A folder that cannot be made is reported by the first write into it.
        if (!QDir().mkpath(dir)) return held;
        const QString path = dir + kWorkFolderLockName;
        const bool leftBehind = QFile::exists(path);
        auto lock = std::make_unique<QLockFile>(path);
        lock->setStaleLockTime(0);
        if (!lock->tryLock(0)) continue;  // held by a running window
        held.folder = dir;
        held.lock = std::move(lock);
        held.leftByCrash = leftBehind;
        held.shared = n > 1;
        return held;
    }
    return held;
}

}  // namespace qv
