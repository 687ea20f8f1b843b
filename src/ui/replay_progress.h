// The progress window of a replay (a work file opened or added, a recovery
// copy restored): "Line i of N" with the line itself and Cancel. It appears
// only for a replay of more than one line that runs for a moment. Cancel
// also stops a search the line runs; the window then asks what to do with
// the rest of the lines.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QProgressDialog;
class QWidget;

namespace qv {

class ReplayProgress final {
public:
    // `onCancel` runs when Cancel is pressed (it stops the line's search).
    ReplayProgress(QWidget* parent, int total, bool visible, std::function<void()> onCancel);
    ~ReplayProgress();
    ReplayProgress(const ReplayProgress&) = delete;
    ReplayProgress& operator=(const ReplayProgress&) = delete;

    // Line `index` (from 0) is about to run.
    void atLine(int index, const QString& line);
    bool cancelled() const;
    // The user chose to go on after a cancel: Cancel counts afresh.
    void goOn();
    QProgressDialog* dialog() const;

private:
    void make();

    QWidget* parent_;
    int total_;
    std::function<void()> onCancel_;
    QPointer<QProgressDialog> dialog_;
};

}  // namespace qv
