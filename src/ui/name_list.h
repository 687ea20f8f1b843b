// One list of defined names (functions, vectors or expressions): read-only but
// enabled, so it scrolls, selects and copies; long lines scroll sideways and
// show whole in a tooltip; a double click offers the line's name to the
// command line. Only the program changes its text.
#pragma once

#include <QPlainTextEdit>
#include <QString>

namespace qv {

class NameList final : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit NameList(QWidget* parent = nullptr);

    // The name on a list line: the text before its input list, "f" for "f(a,b)".
    static QString nameOf(const QString& line);
    // The whole line at a point of the viewport, or an empty string.
    QString lineAt(const QPoint& viewportPos) const;

signals:
    void nameChosen(const QString& name);
    // The context menu's Forget on a line of the list.
    void forgetRequested(const QString& name);

protected:
    bool viewportEvent(QEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
};

}  // namespace qv
