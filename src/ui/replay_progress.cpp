// The replay's progress window. The dialog is window-modal, so nothing else
// of the window can be started while the lines run, yet the window repaints.
#include "ui/replay_progress.h"

#include <QProgressDialog>

namespace qv {

namespace {

constexpr int kShowAfterMs = 300;
constexpr int kShownLineLength = 80;

}  // namespace

ReplayProgress::ReplayProgress(QWidget* parent, int total, bool visible, std::function<void()> onCancel)
    : parent_(parent), total_(total), onCancel_(std::move(onCancel)) {
    // Without this call dialog_ stays null, and atLine(), cancelled() and goOn() then do nothing
    // or answer false.
    if (visible) make();
}

ReplayProgress::~ReplayProgress() { delete dialog_; }

void ReplayProgress::make() {
    // A cancelled dialog keeps reporting wasCanceled(), so goOn() comes here for a new one that
    // starts uncancelled.
    delete dialog_;
    dialog_ = new QProgressDialog(QString(), QObject::tr("Cancel"), 0, total_, parent_);
    dialog_->setObjectName("ReplayProgress");
    dialog_->setWindowTitle(QObject::tr("Replaying the work"));
    dialog_->setWindowModality(Qt::WindowModal);
    dialog_->setMinimumDuration(kShowAfterMs);
    dialog_->setAutoClose(false);
    dialog_->setAutoReset(false);
    QObject::connect(dialog_, &QProgressDialog::canceled, [this] {
        if (onCancel_) onCancel_();
    });
}

void ReplayProgress::atLine(int index, const QString& line) {
    if (!dialog_) return;
    QString shown = line;
    if (shown.size() > kShownLineLength) shown = shown.left(kShownLineLength) + QStringLiteral("...");
    dialog_->setLabelText(QObject::tr("Line %1 of %2:\n%3").arg(index + 1).arg(total_).arg(shown));
    // For a modal dialog setValue() also processes events, so a press of Cancel can arrive, and
    // onCancel_ run, inside this call. The value counts the lines already done: 0 while the first
    // runs, total_ - 1 while the last does.
    dialog_->setValue(index);
}

bool ReplayProgress::cancelled() const { return dialog_ && dialog_->wasCanceled(); }

QProgressDialog* ReplayProgress::dialog() const { return dialog_; }

void ReplayProgress::goOn() {
    if (dialog_) make();
}

}  // namespace qv
