// The recovery copies: the command logs of the last sessions, kept in the
// work folder's recovery/ folder, one file per session, named by the time it
// was kept (yyyyMMdd-HHmmss-zzz.lwk, so the names sort by age). A session's
// log is kept when the next session starts and when New work empties it, so
// starting, closing or New work never deletes what was typed. Only the
// oldest copies beyond the limit are removed; a copy is written whole or
// not at all.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <vector>

namespace qv {

struct RecoveryCopy {
    QString path;
    QDateTime kept;
    QStringList firstLines;  // up to three non-empty lines, for the list
};

class RecoveryStore {
public:
    static constexpr int kKeptSessions = 10;
    static constexpr int kShownLines = 3;

    explicit RecoveryStore(const QString& workFolder);  // workFolder ends with '/'

    QString folder() const { return folder_; }
    // Copies a non-empty log into the store and removes the oldest copies
    // beyond kKeptSessions. The path of the new copy, or empty when the log
    // is empty or missing or could not be copied.
    QString keep(const QString& logPath, const QDateTime& now = QDateTime::currentDateTime());
    // The copies, newest first.
    std::vector<RecoveryCopy> copies() const;
    // One line of the restore list: the date and time and the first lines.
    static QString describe(const RecoveryCopy& copy);

private:
    QString folder_;
};

}  // namespace qv
