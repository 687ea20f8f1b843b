/*
 * Up and Down move an index through the stored lines, with one slot past the newest for the
 * unfinished line; remember() puts the index back there.
 */
#include "ui/command_line.h"

#include <QKeyEvent>

namespace qv {

CommandLine::CommandLine(QWidget* parent) : QLineEdit(parent) {}

void CommandLine::remember(const QString& line) {
    if (!line.isEmpty() && (history_.isEmpty() || history_.constLast() != line)) {
        history_.append(line);
        // Dropping the oldest entry shifts the indexes, so position_ is set only afterwards.
        if (history_.size() > kMaxHistory) history_.removeFirst();
    }
    position_ = static_cast<int>(history_.size());
    draft_.clear();
}

void CommandLine::keyPressEvent(QKeyEvent* event) {
    // Arrows on the keypad carry KeypadModifier; with Shift or Ctrl held, QLineEdit gets the key.
    if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
        if (event->key() == Qt::Key_Up) {
            recall(-1);
            return;
        }
        if (event->key() == Qt::Key_Down) {
            recall(+1);
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

void CommandLine::recall(int step) {
    const int size = static_cast<int>(history_.size());
    const int target = position_ + step;
    // With 3 entries the range is 0 to 3: Up at 0 or Down at 3 changes nothing.
    if (target < 0 || target > size) return;
    if (position_ == size) draft_ = text();  // leaving the new line: keep what was typed
    position_ = target;
    setText(position_ == size ? draft_ : history_.at(position_));
}

}  // namespace qv
