/*
 * Turns a mouse position over the list into the line or name found there. lineAt finds the text
 * line and nameOf cuts it down to the name; the tooltip uses the first, the double click and
 * context menu both. The list acts on no name itself: a chosen or forgotten one leaves as a
 * signal, which the main window handles.
 */
#include "ui/name_list.h"

#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPalette>
#include <QTextBlock>
#include <QToolTip>

namespace qv {

NameList::NameList(QWidget* parent) : QPlainTextEdit(parent) {
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Dark text on a light ground whatever the desktop theme does to read-only text.
    QPalette p = palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(group, QPalette::Base, Qt::white);
        p.setColor(group, QPalette::Text, Qt::black);
    }
    setPalette(p);
}

QString NameList::nameOf(const QString& line) {
    // Without a parenthesis the whole line is the name; "f (a)" gives "f" once trimmed.
    const qsizetype open = line.indexOf('(');
    return (open < 0 ? line : line.left(open)).trimmed();
}

QString NameList::lineAt(const QPoint& viewportPos) const {
    const QTextCursor at = cursorForPosition(viewportPos);
    const QRectF box = blockBoundingGeometry(at.block()).translated(contentOffset());
    // cursorForPosition returns the nearest line even for a point below the last one, so the
    // height is checked. The box's left edge stands in for x, so the space beside a short line
    // still counts.
    if (!box.contains(QPointF(box.left(), viewportPos.y()))) return {};
    return at.block().text();
}

bool NameList::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QString line = lineAt(help->pos());
        if (line.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), line, viewport());
        return true;
    }
    return QPlainTextEdit::viewportEvent(event);
}

void NameList::mouseDoubleClickEvent(QMouseEvent* event) {
    const QString name = nameOf(lineAt(event->position().toPoint()));
    // Empty space and other buttons fall through to the base class.
    if (!name.isEmpty() && event->button() == Qt::LeftButton) {
        emit nameChosen(name);
        event->accept();
        return;
    }
    QPlainTextEdit::mouseDoubleClickEvent(event);
}

void NameList::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = createStandardContextMenu(event->pos());
    // The position is in the viewport's coordinates, as the scroll area hands it on.
    const QString name = nameOf(lineAt(event->pos()));
    if (!name.isEmpty()) {
        menu->addSeparator();
        QAction* forget = menu->addAction(tr("Forget %1").arg(name));
        forget->setObjectName("forgetName");
        // The name is captured by value because popup returns at once and the menu outlives this
        // call.
        connect(forget, &QAction::triggered, this, [this, name] { emit forgetRequested(name); });
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

}  // namespace qv
