#include "ui/long_task_progress.h"

#include <QCoreApplication>
#include <QProgressDialog>
#include <algorithm>
#include <cmath>

namespace qv {

namespace {

QString phaseText(double fraction) {
    // The search first finds the smallest number of terms, then picks the terms.
    return fraction < 0.5 ? QCoreApplication::translate("qv", "Minimal form: finding the smallest number of terms...")
                          : QCoreApplication::translate("qv", "Minimal form: choosing the terms...");
}

}  // namespace

LongTaskProgress::LongTaskProgress(Session& session, QWidget* parent, int showAfterMs, int updateEveryMs)
    : session_(session), parent_(parent), showAfterMs_(showAfterMs) {
    running_.start();
    session_.longTasks.cancel = &cancel_;
    session_.longTasks.progress = [this](double fraction) {
        // Called on the worker: only atomics.
        fraction_.store(std::isfinite(fraction) ? std::clamp(fraction, 0.0, 1.0) : 0.0, std::memory_order_relaxed);
        reported_.store(true, std::memory_order_release);
    };
    connect(&timer_, &QTimer::timeout, this, &LongTaskProgress::refresh);
    timer_.start(updateEveryMs);
}

LongTaskProgress::~LongTaskProgress() {
    session_.longTasks.progress = nullptr;
    session_.longTasks.cancel = nullptr;
    delete dialog_.data();
}

QProgressDialog* LongTaskProgress::dialog() const { return dialog_.data(); }

void LongTaskProgress::refresh() {
    if (!reported_.load(std::memory_order_acquire)) return;
    const double f = fraction_.load(std::memory_order_relaxed);
    if (!dialog_) {
        if (running_.elapsed() < showAfterMs_) return;
        auto* d = new QProgressDialog(phaseText(f), QCoreApplication::translate("qv", "Cancel"), 0, kSteps, parent_);
        d->setObjectName("LongTaskProgress");
        d->setWindowTitle(":: Quorvel ::");
        // Not modal: the menus and Help stay usable while the search runs; the
        // window itself refuses new commands until it ends.
        d->setWindowModality(Qt::NonModal);
        d->setAutoClose(false);
        d->setAutoReset(false);
        d->setMinimumDuration(0);
        d->setMinimumWidth(360);
        auto stop = [this] {
            cancel();
            if (dialog_) dialog_->setLabelText(QCoreApplication::translate("qv", "Cancelling..."));
        };
        // Cancel, the window's close button, and Escape (which rejects the dialog).
        connect(d, &QProgressDialog::canceled, this, stop);
        connect(d, &QDialog::rejected, this, stop);
        dialog_ = d;
        d->show();
        d->raise();
        d->activateWindow();
        emit shown();
    }
    if (cancelled()) return;
    dialog_->setLabelText(phaseText(f));
    if (f < 0.5) {
        // How long the first phase takes is unknown: a moving busy bar.
        if (dialog_->maximum() != 0) dialog_->setRange(0, 0);
    } else {
        if (dialog_->maximum() != kSteps) dialog_->setRange(0, kSteps);
        dialog_->setValue(static_cast<int>((f - 0.5) * 2 * kSteps));
    }
}

}  // namespace qv
