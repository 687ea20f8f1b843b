// While the window's work runs on its worker thread: the progress window of a
// long search. The object lives on the user-interface thread and hooks itself
// into the session's long-task control for its lifetime: the search (on the
// worker) raises only atomics, and a timer here turns them into the window, so
// no widget is touched from the worker. Cancel, Escape and cancel() raise the
// flag that the search polls.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <atomic>

#include "workspace/session.h"

class QProgressDialog;
class QWidget;

namespace qv {

class LongTaskProgress final : public QObject {
    Q_OBJECT
public:
    // The window appears once the work has run for `showAfterMs` and a search
    // has reported progress; it is refreshed every `updateEveryMs`.
    LongTaskProgress(Session& session, QWidget* parent, int showAfterMs = 400, int updateEveryMs = 40);
    ~LongTaskProgress() override;
    LongTaskProgress(const LongTaskProgress&) = delete;
    LongTaskProgress& operator=(const LongTaskProgress&) = delete;

    QProgressDialog* dialog() const;
    bool cancelled() const { return cancel_.load(std::memory_order_relaxed); }
    void cancel() { cancel_.store(true, std::memory_order_relaxed); }
    // Brings the window up to date with the latest report (the timer calls it).
    void refresh();

    static constexpr int kSteps = 1000;

signals:
    void shown();

private:
    Session& session_;
    QWidget* parent_;
    int showAfterMs_;
    std::atomic<bool> cancel_{false};
    std::atomic<bool> reported_{false};
    std::atomic<double> fraction_{0.0};
    QElapsedTimer running_;
    QTimer timer_;
    QPointer<QProgressDialog> dialog_;
};

}  // namespace qv
