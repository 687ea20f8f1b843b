#include "ui/long_task_progress.h"

#include <QCoreApplication>
#include <QProgressDialog>
#include <algorithm>
#include <cmath>

namespace qv {

LongTaskProgress::LongTaskProgress(Session& session, QWidget* parent, int showAfterMs, int updateEveryMs)
    : session_(session), parent_(parent), showAfterMs_(showAfterMs), updateEveryMs_(updateEveryMs) {
    running_.start();
    session_.longTasks.cancel = &cancel_;
    session_.longTasks.progress = [this](double fraction) { report(fraction); };
}

LongTaskProgress::~LongTaskProgress() {
    session_.longTasks.progress = nullptr;
    session_.longTasks.cancel = nullptr;
    delete dialog_.data();
}

QProgressDialog* LongTaskProgress::dialog() const { return dialog_.data(); }

void LongTaskProgress::report(double fraction) {
    if (!dialog_) {
        if (running_.elapsed() < showAfterMs_) {
            // Not long yet: keep the window painted but take no input, so no
            // other command can start inside this one.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            return;
        }
        auto* d = new QProgressDialog(QCoreApplication::translate("qv", "Searching for the minimal form..."),
                                      QCoreApplication::translate("qv", "Cancel"), 0, kSteps, parent_);
        d->setWindowTitle(":: Quorvel ::");
        d->setWindowModality(Qt::WindowModal);
        d->setAutoClose(false);
        d->setAutoReset(false);
        d->setMinimumDuration(0);
        QObject::connect(d, &QProgressDialog::canceled, d,
                         [this] { cancel_.store(true, std::memory_order_relaxed); });
        dialog_ = d;
        d->show();
        sinceUpdate_.invalidate();
    }
    if (sinceUpdate_.isValid() && sinceUpdate_.elapsed() < updateEveryMs_) return;
    sinceUpdate_.start();
    double f = std::isfinite(fraction) ? std::clamp(fraction, 0.0, 1.0) : 0.0;
    dialog_->setValue(static_cast<int>(f * kSteps));
    QCoreApplication::processEvents();
}

}  // namespace qv
