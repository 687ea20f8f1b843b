// The page's zoom: text and pictures scaled together in the view (the picture
// files untouched), by keys and by Ctrl+wheel, remembered between runs; and
// the keys and scrolling that bring a part of the page into sight.
#include <gtest/gtest.h>

#include <QAction>
#include <QImage>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextImageFormat>
#include <QWheelEvent>

#include "ui/page_view.h"
#include "window_fixture.h"

namespace qv::test {
namespace {

class PageZoomTest : public MainWindowTest {
protected:
    void showWindow() {
        w().resize(760, 540);
        w().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w()));
    }
    // The width the view gives the picture `name`: the distance the cursor
    // moves across its character, so the layout measures it, not the code
    // that scaled it.
    int shownWidth(const QString& name) {
        QTextDocument* doc = w().pageView()->document();
        for (QTextBlock b = doc->begin(); b != doc->end(); b = b.next())
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                const QTextCharFormat format = it.fragment().charFormat();
                if (!format.isImageFormat() || !format.toImageFormat().name().endsWith(name)) continue;
                QTextCursor before(doc), after(doc);
                before.setPosition(it.fragment().position());
                after.setPosition(it.fragment().position() + 1);
                w().pageView()->viewport()->repaint();
                return w().pageView()->cursorRect(after).left() - w().pageView()->cursorRect(before).left();
            }
        ADD_FAILURE() << "no picture " << name.toStdString() << " in the view";
        return -1;
    }
    void wheel(int delta, Qt::KeyboardModifiers modifiers) {
        QWidget* port = w().pageView()->viewport();
        const QPointF at(port->width() / 2.0, port->height() / 2.0);
        QWheelEvent event(at, port->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(port, &event);
    }
};

TEST_F(PageZoomTest, ZoomScalesTextAndPicturesTogetherAndLeavesTheFilesAlone) {
    start();
    showWindow();
    type("f(a,b):=a&!b;");
    const QString file = w().workDir() + "pict1.bmp";
    const QImage picture(file);
    ASSERT_FALSE(picture.isNull());
    const std::string bytes = readBytes(file);
    EXPECT_EQ(shownWidth("pict1.bmp"), picture.width());
    const qreal text = w().pageView()->font().pointSizeF();

    QTest::keyClick(w().commandLine(), Qt::Key_Plus, Qt::ControlModifier);  // Ctrl+plus
    QTest::keyClick(w().commandLine(), Qt::Key_Plus, Qt::ControlModifier);
    ASSERT_EQ(w().zoom(), 2);
    const double factor = w().zoomFactor();
    EXPECT_GT(factor, 1.2);
    EXPECT_NEAR(shownWidth("pict1.bmp"), picture.width() * factor, 1.0);
    EXPECT_NEAR(w().pageView()->font().pointSizeF(), text * factor, 0.01);
    EXPECT_EQ(readBytes(file), bytes);

    // A picture that comes after the zoom is shown at the same scale.
    type("g(x,y):=x|y;");
    const QImage second(w().workDir() + "pict2.bmp");
    EXPECT_NEAR(shownWidth("pict2.bmp"), second.width() * factor, 1.0);

    wheel(-120, Qt::ControlModifier);  // Ctrl+wheel towards the user: smaller
    EXPECT_EQ(w().zoom(), 1);
    wheel(-120, Qt::NoModifier);  // a plain wheel scrolls and leaves the zoom
    EXPECT_EQ(w().zoom(), 1);

    QTest::keyClick(w().commandLine(), Qt::Key_0, Qt::ControlModifier);  // Ctrl+0: the pages' own size
    EXPECT_EQ(w().zoom(), 0);
    EXPECT_EQ(shownWidth("pict1.bmp"), picture.width());
    EXPECT_NEAR(w().pageView()->font().pointSizeF(), text, 0.01);
    for (int i = 0; i < 20; ++i) QTest::keyClick(w().commandLine(), Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_LT(w().zoomFactor(), 1.0);  // held at the smallest step
    EXPECT_GT(w().zoomFactor(), 0.0);
}

TEST_F(PageZoomTest, TheZoomIsRememberedBetweenRuns) {
    start();
    const qreal text = w().pageView()->font().pointSizeF();
    w().zoomIn();
    w().zoomIn();
    w().zoomIn();
    const int step = w().zoom();
    window_.reset();
    start();
    EXPECT_EQ(w().zoom(), step);
    EXPECT_NEAR(w().pageView()->font().pointSizeF(), text * w().zoomFactor(), 0.01);
}

TEST_F(PageZoomTest, CtrlHomeAndCtrlEndReachTheTopAndTheEndOfThePage) {
    start();
    showWindow();
    for (int i = 0; i < 40; ++i) type(QString("v%1:=vec(0110,(a,b));").arg(i));
    QScrollBar* bar = w().pageView()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    QTest::keyClick(w().commandLine(), Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(bar->value(), 0);
    QTest::keyClick(w().commandLine(), Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(bar->value(), bar->maximum());
}

TEST_F(PageZoomTest, ANewResultTallerThanTheViewShowsItsStatementsFirstLine) {
    start();
    showWindow();
    for (int i = 0; i < 10; ++i) type(QString("v%1:=vec(0110,(a,b));").arg(i));
    type("f(a,b,c,d,e,g):=a&b|c&d|e&g;");
    type("f(a,b,c,d,e,g);");  // its truth table is far taller than the view
    QTextBrowser* view = w().pageView();
    const QTextCursor echo = view->document()->find(">>f(a,b,c,d,e,g);");
    ASSERT_FALSE(echo.isNull());
    const QRect at = view->cursorRect(echo);
    EXPECT_GE(at.top(), 0);
    EXPECT_LT(at.bottom(), view->viewport()->height());
    EXPECT_LT(view->verticalScrollBar()->value(), view->verticalScrollBar()->maximum());

    // A short result is shown whole, down to the page's end.
    type("v0;");
    EXPECT_EQ(view->verticalScrollBar()->value(), view->verticalScrollBar()->maximum());
}

}  // namespace
}  // namespace qv::test
