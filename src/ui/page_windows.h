// The help window (TForm2) and the about window (TForm3): each one HTML view
// that shows a page installed beside the program. Escape closes either; each
// opens wholly on the screen of its parent.
#pragma once

#include <QString>
#include <QWidget>

class QTextBrowser;

namespace qv {

class PageWindow : public QWidget {
    Q_OBJECT
public:
    PageWindow(const QString& caption, QSize size, QWidget* parent, bool closeButton = false);

    // Shows the window (an already visible one comes to the front) and loads the
    // page. A missing page shows a line that names the file.
    // Shows the page, scrolled to `anchor` (a name inside it) when one is given.
    void showPage(const QString& path, const QString& anchor = QString());
    QTextBrowser* browser() const { return WebBrowser1; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool besideParent_ = false;  // placed beside its parent rather than over it

private:
    // Places a window that is not yet visible over its parent (or beside it,
    // where the screen has room, for a window that says so), inside the
    // screen's free area.
    void placeOnScreen();

    QTextBrowser* WebBrowser1;
};

class TForm2 final : public PageWindow {
    Q_OBJECT
public:
    explicit TForm2(QWidget* parent = nullptr);
};

class TForm3 final : public PageWindow {
    Q_OBJECT
public:
    explicit TForm3(QWidget* parent = nullptr);
};

}  // namespace qv
