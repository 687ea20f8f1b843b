// Taking results away from the window: which result and picture lie under a
// place of the page (after commands, a page read whole again and a new
// page), the copy and save actions' enabled states, the clipboard's text and
// LaTeX, pictures saved as PNG and SVG, the page printed and exported as PDF,
// and failures that keep what was there.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMenu>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QXmlStreamReader>
#include <memory>

#include "window_fixture.h"

namespace qv::test {
namespace {

class ExportTest : public MainWindowTest {
protected:
    void showWindow() {
        w().resize(900, 700);
        w().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w()));
    }
    // A point of the view's viewport on the first place where `text` stands on the page.
    QPoint pointOf(const QString& text) {
        QTextBrowser* view = w().pageView();
        const QTextCursor found = view->document()->find(text);
        EXPECT_FALSE(found.isNull()) << text.toStdString() << " is not on the page";
        QTextCursor inside(view->document());
        inside.setPosition(found.selectionStart() + 1);
        return view->cursorRect(inside).center();
    }
    // The document position of the picture pict<N>.bmp, or -1.
    int picturePosition(int number) {
        const QString name = QStringLiteral("pict%1.bmp").arg(number);
        for (QTextBlock b = w().pageView()->document()->begin(); b.isValid(); b = b.next())
            for (auto it = b.begin(); !it.atEnd(); ++it)
                if (it.fragment().charFormat().isImageFormat() &&
                    it.fragment().charFormat().toImageFormat().name().endsWith(name))
                    return it.fragment().position();
        return -1;
    }
    // A point inside that picture.
    QPoint pointOnPicture(int number) {
        const int p = picturePosition(number);
        EXPECT_GE(p, 0) << "picture " << number << " is not on the page";
        QTextCursor at(w().pageView()->document());
        at.setPosition(std::max(p, 0));
        const QRect line = w().pageView()->cursorRect(at);
        return QPoint(line.left() + 3, line.center().y());
    }
    std::string latexAt(const QPoint& at) { return w().results().latex(w().targetAt(at).line); }
    std::string textAt(const QPoint& at) { return w().results().text(w().targetAt(at).line); }
    QString clipboard() { return QApplication::clipboard()->text(); }
    static int pdfPages(const std::string& pdf) {
        int pages = 0;
        for (std::size_t at = pdf.find("/Type /Page"); at != std::string::npos; at = pdf.find("/Type /Page", at + 1))
            if (pdf.compare(at, 12, "/Type /Pages") != 0) ++pages;
        return pages;
    }
};

// Each statement's result is found from any place of its part of the page,
// and only its own: as the page grows command by command, after the page was
// read whole again, and on a new page.
TEST_F(ExportTest, APlaceOnThePageNamesTheResultOfItsStatement) {
    start();
    showWindow();
    struct Case {
        QString statement, shown;         // typed, and a text of its part of the page
        std::string latex, text;          // in its LaTeX and its text
    };
    const Case cases[] = {
        {"f(a,b):=a&!b;", ">>f(a,b):=a&!b;", "\\overline{b}", "f(a,b) = (a&(!b))"},
        {"v:=vec(0110,(a,b));", "0110", "\\texttt{(0110)}", "0110"},
        {"// a note for the report", "a note for the report", "a note for the report", "a note for the report"},
        {"w:=vec(012,(a));", "Error 3", "Error 3", "Error 3"},
    };
    for (const Case& c : cases) type(c.statement);
    auto checkAll = [&](const char* when) {
        for (const Case& c : cases) {
            const QPoint at = pointOf(c.shown);
            EXPECT_NE(latexAt(at).find(c.latex), std::string::npos) << when << ": " << c.statement.toStdString()
                                                                    << " gives " << latexAt(at);
            EXPECT_NE(textAt(at).find(c.text), std::string::npos) << when << ": " << c.statement.toStdString()
                                                                  << " gives " << textAt(at);
            // Only that statement's results, never its neighbours'.
            for (const Case& other : cases) {
                if (&other != &c) EXPECT_EQ(latexAt(at).find(other.latex), std::string::npos) << when;
            }
        }
    };
    checkAll("built up");
    // The welcome page shown and the page read whole again.
    w().showWelcome();
    EXPECT_EQ(w().targetAt(QPoint(5, 5)).line, -1);
    w().showPage();
    checkAll("read whole");

    // A new page: the results before it are no longer on the page; those after it are found.
    type("clearpage();");
    type("u:=vec(1001,(x,y));");
    const QPoint at = pointOf("1001");
    EXPECT_NE(latexAt(at).find("\\texttt{(1001)}"), std::string::npos) << latexAt(at);
    EXPECT_EQ(latexAt(at).find("0110"), std::string::npos);
}

TEST_F(ExportTest, APictureIsFoundOnlyUnderThePointer) {
    start();
    showWindow();
    type("f(a,b):=a&!b;");
    type("v:=vec(0110,(a,b));");
    EXPECT_EQ(w().targetAt(pointOnPicture(1)).picture, 1);
    EXPECT_EQ(w().targetAt(pointOf("0110")).picture, 0);
    // Beside the picture, on its line, is not on it.
    const QPoint right = pointOnPicture(1) + QPoint(QImage(w().workDir() + "pict1.bmp").width() + 40, 0);
    EXPECT_EQ(w().targetAt(right).picture, 0);
}

TEST_F(ExportTest, TheActionsAreEnabledForWhatTheWorkHolds) {
    start();
    QAction* text = w().copyTextAction();
    QAction* latex = w().copyLatexAction();
    QAction* all = w().copyAllLatexAction();
    QAction* picture = w().savePictureAction();
    auto states = [&] {
        return std::vector<bool>{text->isEnabled(), latex->isEnabled(), all->isEnabled(), picture->isEnabled()};
    };
    EXPECT_EQ(states(), (std::vector<bool>{false, false, false, false})) << "an empty work";
    type("v:=vec(0110,(a,b));");
    EXPECT_EQ(states(), (std::vector<bool>{true, true, true, false})) << "a result without a picture";
    type("f(a,b):=a&!b;");
    EXPECT_EQ(states(), (std::vector<bool>{true, true, true, true})) << "a picture";
    dialogs_.answers = {A::No};
    w().newWork();
    EXPECT_EQ(states(), (std::vector<bool>{false, false, false, false})) << "after New work";
}

TEST_F(ExportTest, TheContextMenuOffersWhatIsUnderThePointer) {
    start();
    showWindow();
    type("f(a,b):=a&!b;");
    type("v:=vec(0110,(a,b));");
    struct Case {
        const char* where;
        QPoint at;
        bool copy, picture;
    };
    const Case cases[] = {
        {"a vector", pointOf("0110"), true, false},
        {"a picture", pointOnPicture(1), true, true},
    };
    for (const Case& c : cases) {
        std::unique_ptr<QMenu> menu(w().pageMenu(c.at));
        EXPECT_EQ(menu->findChild<QAction*>("pageCopyText")->isEnabled(), c.copy) << c.where;
        EXPECT_EQ(menu->findChild<QAction*>("pageCopyLatex")->isEnabled(), c.copy) << c.where;
        EXPECT_EQ(menu->findChild<QAction*>("pageSavePicture")->isEnabled(), c.picture) << c.where;
    }
    // The welcome page in the view holds no results.
    w().showWelcome();
    std::unique_ptr<QMenu> welcome(w().pageMenu(QPoint(5, 5)));
    EXPECT_FALSE(welcome->findChild<QAction*>("pageCopyLatex")->isEnabled());
    EXPECT_FALSE(welcome->findChild<QAction*>("pageSavePicture")->isEnabled());
    w().showPage();
    // Its copy takes the result under the pointer, not the last one.
    std::unique_ptr<QMenu> menu(w().pageMenu(pointOnPicture(1)));
    menu->findChild<QAction*>("pageCopyLatex")->trigger();
    EXPECT_TRUE(clipboard().contains("\\overline{b}")) << clipboard().toStdString();
    EXPECT_FALSE(clipboard().contains("0110"));
}

TEST_F(ExportTest, TheEditMenuCopiesTheLastResultAndTheWholeWork) {
    start();
    type("f(a,b):=a&!b;");
    type("v:=vec(0110,(a,b));");
    w().copyAsText();
    EXPECT_EQ(clipboard().toStdString(), w().results().text(w().results().lastResultLine()));
    EXPECT_TRUE(clipboard().contains("0110"));
    EXPECT_FALSE(clipboard().contains(">>")) << "the statement itself is not copied";
    w().copyAsLatex();
    EXPECT_TRUE(clipboard().contains("\\texttt{(0110)}")) << clipboard().toStdString();
    w().copyAllAsLatex();
    const QString document = clipboard();
    EXPECT_TRUE(document.startsWith("\\documentclass")) << document.toStdString();
    EXPECT_TRUE(document.contains("\\overline{b}"));
    EXPECT_TRUE(document.contains("\\texttt{(0110)}"));
    EXPECT_TRUE(document.trimmed().endsWith("\\end{document}"));
}

TEST_F(ExportTest, APictureIsSavedAsPngOrSvgByItsEnding) {
    start();
    type("f(a,b):=a&!b;");
    type("kmap(f);");
    const QString out = dir_.path() + "/";
    for (int number : {1, 2}) {
        const QImage shown(w().workDir() + QStringLiteral("pict%1.bmp").arg(number));
        ASSERT_FALSE(shown.isNull());
        const QString png = out + QStringLiteral("p%1.png").arg(number);
        const QString svg = out + QStringLiteral("p%1.svg").arg(number);
        dialogs_.saveNames = {png, svg};
        w().savePicture(number);
        w().savePicture(number);
        ASSERT_TRUE(dialogs_.errors.isEmpty()) << dialogs_.errors.join("; ").toStdString();
        // The PNG is the bitmap the page shows, pixel for pixel.
        const QImage saved(png);
        ASSERT_FALSE(saved.isNull()) << png.toStdString();
        EXPECT_EQ(saved.convertToFormat(QImage::Format_RGB32), shown.convertToFormat(QImage::Format_RGB32))
            << "picture " << number;
        // The SVG parses and has the bitmap's size.
        QXmlStreamReader xml(QByteArray::fromStdString(readBytes(svg)));
        QString width, height;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == QLatin1String("svg")) {
                width = xml.attributes().value("width").toString();
                height = xml.attributes().value("height").toString();
            }
        }
        EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
        EXPECT_EQ(width.toInt(), shown.width()) << "picture " << number;
        EXPECT_EQ(height.toInt(), shown.height()) << "picture " << number;
    }
    // The last picture is the Karnaugh map's.
    dialogs_.saveNames = {out + "last.png"};
    w().savePictureAs();
    EXPECT_EQ(QImage(out + "last.png").size(), QImage(w().workDir() + "pict2.bmp").size());
}

TEST_F(ExportTest, ASaveThatCannotBeMadeSaysWhyAndKeepsTheOldFile) {
    start();
    type("f(a,b):=a&!b;");
    const QString out = dir_.path() + "/";
    writeBytes(out + "old.png", "kept");
    writeBytes(out + "afile", "x");
    struct Case {
        const char* what;
        int picture;
        QString name, inMessage;
    };
    const Case cases[] = {
        {"no picture", 7, QString(), "no picture"},
        {"another ending", 1, out + "old.gif", ".png or .svg"},
        {"a folder that is a file", 1, out + "afile/p.png", "afile/p.png"},
    };
    for (const Case& c : cases) {
        dialogs_.errors.clear();
        if (!c.name.isEmpty()) dialogs_.saveNames = {c.name};
        w().savePicture(c.picture);
        ASSERT_EQ(dialogs_.errors.size(), 1) << c.what;
        EXPECT_TRUE(dialogs_.errors.front().contains(c.inMessage)) << c.what << ": " << dialogs_.errors.front().toStdString();
    }
    // A picture the page shows but whose formula the window does not know
    // (left in the work folder) cannot be drawn as SVG: the old file stays.
    writeBytes(out + "old.svg", "kept");
    QFile::copy(w().workDir() + "pict1.bmp", w().workDir() + "pict9.bmp");
    dialogs_.errors.clear();
    dialogs_.saveNames = {out + "old.svg"};
    w().savePicture(9);
    EXPECT_EQ(dialogs_.errors.size(), 1);
    EXPECT_EQ(readBytes(out + "old.svg"), "kept");
    EXPECT_EQ(readBytes(out + "old.png"), "kept");

    dialogs_.errors.clear();
    dialogs_.saveNames = {out + "afile/page.pdf"};
    w().exportPdf();
    ASSERT_EQ(dialogs_.errors.size(), 1);
    EXPECT_TRUE(dialogs_.errors.front().contains("afile/page.pdf")) << dialogs_.errors.front().toStdString();
}

TEST_F(ExportTest, ThePageIsExportedAndPrintedAsPdfWithItsPictures) {
    start();
    type("f(a,b):=a&!b;");
    type("v:=vec(0110,(a,b));");
    type("kmap(f);");
    const QString pdf = dir_.path() + "/page.pdf";
    writeBytes(pdf, "an older file");
    dialogs_.saveNames = {pdf};
    w().exportPdf();
    ASSERT_TRUE(dialogs_.errors.isEmpty()) << dialogs_.errors.join("; ").toStdString();
    const std::string bytes = readBytes(pdf);
    EXPECT_EQ(bytes.rfind("%PDF", 0), 0u);
    EXPECT_GT(pdfPages(bytes), 0);
    // The pictures are in it at their own size (a picture that could not be
    // read would be a small placeholder).
    for (int number : {1, 2}) {
        const QImage picture(w().workDir() + QStringLiteral("pict%1.bmp").arg(number));
        ASSERT_FALSE(picture.isNull());
        EXPECT_NE(bytes.find("/Width " + std::to_string(picture.width()) + "\n/Height " +
                             std::to_string(picture.height())),
                  std::string::npos)
            << "picture " << number << " (" << picture.width() << " x " << picture.height() << ") is not in the PDF";
    }

    // Print: a cancelled dialog prints nothing; a printer set up prints the page.
    const QString printed = dir_.path() + "/printed.pdf";
    dialogs_.printFile = printed;
    dialogs_.printAnswers = {false, true};
    w().printPage();
    EXPECT_FALSE(QFile::exists(printed));
    w().printPage();
    const std::string out = readBytes(printed);
    EXPECT_EQ(out.rfind("%PDF", 0), 0u);
    EXPECT_GT(pdfPages(out), 0);
}

}  // namespace
}  // namespace qv::test
