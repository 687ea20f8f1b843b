// While one command runs with long tasks allowed: a progress dialog with Cancel
// for a search that takes a while. The object hooks itself into the session's
// long-task control for its lifetime and unhooks on destruction.
#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <atomic>

#include "workspace/session.h"

class QProgressDialog;
class QWidget;

namespace qv {

class LongTaskProgress {
public:
    // The dialog appears once the command has run for `showAfterMs` and reports
    // progress; it is then updated (and Cancel handled) at most every `updateEveryMs`.
    LongTaskProgress(Session& session, QWidget* parent, int showAfterMs = 500, int updateEveryMs = 50);
    ~LongTaskProgress();
    LongTaskProgress(const LongTaskProgress&) = delete;
    LongTaskProgress& operator=(const LongTaskProgress&) = delete;

    QProgressDialog* dialog() const;
    bool cancelled() const { return cancel_.load(std::memory_order_relaxed); }
    void cancel() { cancel_.store(true, std::memory_order_relaxed); }

    static constexpr int kSteps = 1000;

private:
    void report(double fraction);

    Session& session_;
    QWidget* parent_;
    int showAfterMs_;
    int updateEveryMs_;
    std::atomic<bool> cancel_{false};
    QElapsedTimer running_;
    QElapsedTimer sinceUpdate_;
    QPointer<QProgressDialog> dialog_;
};

}  // namespace qv
