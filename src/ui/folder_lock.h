// One window per work folder. A window holds the lock file of the folder it
// writes its page and command log into for as long as it runs; a second
// window finds the folder taken and works in a folder of its own beside it
// (temp-2/, temp-3/, ...), so no window ever writes into another's files. A
// lock left by a process that has ended (a crash, kill -9) is taken over, and
// says so: that folder's log is the work of a session that never closed.
#pragma once

#include <QLockFile>
#include <QString>
#include <memory>

namespace qv {

struct HeldWorkFolder {
    QString folder;                    // ends with '/'; empty when no folder could be locked
    std::unique_ptr<QLockFile> lock;   // released when the window ends
    bool leftByCrash = false;          // the lock of an ended process was taken over
    bool shared = false;               // the first choice was in use; `folder` is another
};

// The lock file's name inside a work folder.
inline constexpr const char* kWorkFolderLockName = "quorvel.lock";
// How many folders are tried: the folder itself and kMaxWorkFolders - 1 beside it.
inline constexpr int kMaxWorkFolders = 9;

// Locks `folder` (ending with '/') or, when another running window holds it,
// the first free folder of "<folder>-2/" ... Creates the folder it locks.
// Never waits for a lock and never touches a locked folder's files. The
// result's folder is empty when a folder cannot be made or all are held.
HeldWorkFolder lockWorkFolder(const QString& folder);

}  // namespace qv
