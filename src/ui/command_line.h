// The single-line command edit: Enter confirms the line; Up and Down walk
// through the lines confirmed earlier, as in a terminal.
#pragma once

#include <QLineEdit>
#include <QStringList>

namespace qv {

class CommandLine final : public QLineEdit {
    Q_OBJECT
public:
    explicit CommandLine(QWidget* parent = nullptr);

    // Adds a confirmed line to the history (empty lines and a repeat of the
    // newest entry are not added) and leaves the walk.
    void remember(const QString& line);
    const QStringList& history() const { return history_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void recall(int step);

    static constexpr int kMaxHistory = 1000;
    QStringList history_;
    int position_ = 0;  // == history_.size() while the user edits a new line
    QString draft_;     // the new line, kept while walking the history
};

}  // namespace qv
