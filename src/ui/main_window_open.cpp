// File > Open and File > Recent files: a work file replaces the work, after
// the save question, and becomes the current work file. Invariant: the work
// is reset only once the user has settled it and the file is known to be
// readable, so a cancelled dialog or a missing file leaves everything as it was.
#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>

#include "ui/dialogs.h"
#include "ui/main_window.h"
#include "ui/recent_files.h"

namespace qv {

QString TForm1::workFileFilter() { return tr("Work files (*.lwk);;All files (*)"); }

void TForm1::openWork() {
    if (busy_) return;
    stopWork();
    if (!settleWork()) return;
    const QString name = dialogs_.openFileName(this, tr("Open work"), dialogFolder(), workFileFilter());
    if (name.isEmpty()) return;
    rememberFolder(name);
    openAsCurrent(name);
}

void TForm1::openRecent(const QString& path) {
    if (busy_) return;
    stopWork();
    if (!settleWork()) return;
    openAsCurrent(path);
}

void TForm1::openAsCurrent(const QString& path) {
    const QFileInfo file(path);
    if (!file.isFile() || !file.isReadable()) {
        RecentFiles::remove(path);
        dialogs_.showError(this, kCaption,
                           tr("The work file %1 cannot be read; it is taken off the recent files.")
                               .arg(QDir::toNativeSeparators(file.absoluteFilePath())));
        return;
    }
    startAfresh();
    replayFile(file.absoluteFilePath(), Replay::Open);
    RecentFiles::add(file.absoluteFilePath());
}

void TForm1::fillRecentMenu() {
    Recent1->clear();
    const QStringList files = RecentFiles::list();
    for (int i = 0; i < files.size(); ++i) {
        const QString path = files[i];
        QString name = QFileInfo(path).fileName();
        QAction* item = Recent1->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(name.replace('&', "&&")));
        item->setData(path);
        item->setStatusTip(QDir::toNativeSeparators(path));
        item->setToolTip(QDir::toNativeSeparators(path));
        connect(item, &QAction::triggered, this, [this, path] { openRecent(path); });
    }
    if (files.isEmpty()) Recent1->addAction(tr("(none yet)"))->setEnabled(false);
}

}  // namespace qv
