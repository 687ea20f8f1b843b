// The recovery copies of the work folder. A copy goes to a temporary name
// and is renamed once complete, so the list never offers half a log.
#include "ui/recovery_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <exception>

#include "output/file_io.h"
#include "ui/text_codec.h"
#include "ui/work_files.h"

namespace qv {

namespace {

const char* const kStampFormat = "yyyyMMdd-HHmmss-zzz";

QStringList copyNames(const QString& folder) {
    // Newest first: the names sort by the time they were kept.
    return QDir(folder).entryList({QStringLiteral("*.lwk")}, QDir::Files, QDir::Name | QDir::Reversed);
}

}  // namespace

RecoveryStore::RecoveryStore(const QString& workFolder) : folder_(workFolder + "recovery/") {}

QString RecoveryStore::keep(const QString& logPath, const QDateTime& now) {
    const QFileInfo log(logPath);
    if (!log.exists() || log.size() == 0 || !QDir().mkpath(folder_)) return {};
    QString name = folder_ + now.toString(kStampFormat) + ".lwk";
    for (int n = 2; QFile::exists(name); ++n)  // two copies within a millisecond
        name = folder_ + now.toString(kStampFormat) + QStringLiteral("-%1.lwk").arg(n);
    const QString fresh = folder_ + "copy.new";
    QFile::remove(fresh);
    if (!QFile::copy(logPath, fresh) || !QFile::rename(fresh, name)) {
        QFile::remove(fresh);
        return {};
    }
    const QStringList names = copyNames(folder_);
    for (qsizetype i = kKeptSessions; i < names.size(); ++i) QFile::remove(folder_ + names[i]);
    return name;
}

std::vector<RecoveryCopy> RecoveryStore::copies() const {
    std::vector<RecoveryCopy> out;
    for (const QString& name : copyNames(folder_)) {
        RecoveryCopy copy;
        copy.path = folder_ + name;
        copy.kept = QDateTime::fromString(name.left(19), kStampFormat);
        if (!copy.kept.isValid()) copy.kept = QFileInfo(copy.path).lastModified();
        try {
            for (const std::string& line : splitLines(workFileText(readFile(copy.path)))) {
                if (line.empty()) continue;
                copy.firstLines << fromWindows1251(line);
                if (copy.firstLines.size() == kShownLines) break;
            }
        } catch (const std::exception&) {
            continue;  // unreadable: not offered
        }
        out.push_back(std::move(copy));
    }
    return out;
}

QString RecoveryStore::describe(const RecoveryCopy& copy) {
    return copy.kept.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QStringLiteral("   ") +
           copy.firstLines.join(QStringLiteral("  "));
}

}  // namespace qv
