// The Qt drawing surface: its font, the surface contract, formula pictures with
// real glyphs against the node-by-node construction, and the bitmap files.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <random>
#include <set>
#include <utility>

#include "commands/display.h"
#include "commands/session_start.h"
#include "output/file_io.h"
#include "output/html_page.h"
#include "output/picture.h"
#include "output/mark_checks.h"
#include "output/picture_fixtures.h"
#include "output/qt/qt_surface.h"
#include "support/test_surface.h"
#include "support/temp_dir.h"

namespace qv {
namespace {

using testing::alphabetOf;
using testing::formula;
using testing::pixelDifferences;
using testing::referencePicture;

class QtPictures : public ::testing::Test {
protected:
    std::unique_ptr<Surface> draw(const std::string& text) {
        const Tfunction f = formula(text);
        return drawFormula(f, f.alphabet, factory);
    }
    static const QImage& imageOf(const Surface& s) { return static_cast<const QtSurface&>(s).image(); }

    QtSurfaceFactory factory;
};

TEST_F(QtPictures, TextIsDejaVuSans8ptInPureBlackAndWhite) {
    EXPECT_EQ(QFontInfo(factory.font()).family(), QStringLiteral("DejaVu Sans"));
    auto s = factory.create();
    EXPECT_EQ(s->textHeight("a"), 13);
    EXPECT_EQ(s->textWidth("a"), 7);
    s->setSize(200, 20);
    s->drawText(1, 1, "(a|b)+< >Wjf01");
    int black = 0, grey = 0;
    const QImage& image = imageOf(*s);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const int v = image.constScanLine(y)[x];
            black += v == 0;
            grey += v != 0 && v != 255;
        }
    EXPECT_GT(black, 50);
    EXPECT_EQ(grey, 0);
}

TEST_F(QtPictures, KeepsTheSurfaceContract) {
    testing::TempDir dir;
    testing::checkSurfaceContract(factory, dir.path());
    testing::checkColourContract(factory, dir.path());
}

// Real glyphs reach past their cells ("j", "f", "W"); the one-pass painter must
// still give the pixels of building each node as a picture of its own.
TEST_F(QtPictures, FormulaPicturesMatchNodeByNodeConstruction) {
    const Talphabet labels = alphabetOf({"a", "j", "fW", "x1"});
    std::mt19937 rng(7);
    for (int round = 0; round < 120; ++round) {
        const Tfunction f = testing::functionOf(testing::randomExpr(rng, 1 + round % 20, 4), labels);
        ASSERT_EQ(pixelDifferences(*drawFormula(f, labels, factory), *referencePicture(f, 0, labels, factory)), "")
            << "round " << round;
    }
    Talphabet same;
    for (int i = 0; i <= 1000; ++i) same.append("a");
    const Tfunction chain = testing::chain(OpOr, 1000, true);
    auto p = drawFormula(chain, same, factory);
    EXPECT_EQ(p->width(), 1001 * 7 + 1000 * 8);
    EXPECT_EQ(p->height(), 13);
    EXPECT_EQ(pixelDifferences(*p, *referencePicture(chain, 0, same, factory)), "");
}

TEST_F(QtPictures, MarksSitAtTheirPixels) {
    // Overline on row 0 across the width, row 1 white.
    auto neg = draw("!a");
    ASSERT_EQ(neg->height(), 15);
    for (int x = 0; x < 7; ++x) EXPECT_TRUE(neg->isBlack(x, 0) && !neg->isBlack(x, 1)) << x;

    // The V of a|b in the gap x 7..14 is the only black there: rows H-6..H-3.
    auto v = draw("a|b");
    ASSERT_EQ(v->width(), 22);
    std::set<std::pair<int, int>> gap;
    for (int y = 0; y < 13; ++y)
        for (int x = 7; x < 15; ++x)
            if (v->isBlack(x, y)) gap.insert({x, y});
    EXPECT_EQ(gap, (std::set<std::pair<int, int>>{{9, 7}, {10, 8}, {11, 9}, {11, 10}, {13, 7}, {12, 8}}));

    // The shaft of a>b covers x 8..16 on row H-6.
    auto imp = draw("a>b");
    for (int x = 8; x <= 16; ++x) EXPECT_TRUE(imp->isBlack(x, 7)) << x;

    // Brackets: 8 wider, one line high, centred: one row lower around an operand 2 rows taller.
    auto flat = draw("(a|b)&c");
    auto tall = draw("(!a|b)&c");
    EXPECT_EQ(flat->width(), 22 + 8 + flat->textWidth("c"));
    EXPECT_EQ(tall->height(), 15);
    auto topInk = [](const Surface& s) {
        for (int y = 0; y < s.height(); ++y)
            for (int x = 0; x < 4; ++x)
                if (s.isBlack(x, y)) return y;
        return -1;
    };
    ASSERT_GE(topInk(*flat), 0);
    EXPECT_EQ(topInk(*tall), topInk(*flat) + 1);
}

// With DejaVu Sans the ink of "< >" is 20 pixels wide, more than the
// narrowest gap of 15: the gap grows so that the right operand leaves the ">"
// whole, and the bar runs from the "<" into the ">", so that a=b reads as a
// double arrow: the same picture from either end.
TEST_F(QtPictures, EquivalenceShowsBothArrowHeads) {
    testing::checkMarksAreWhole(factory);

    auto p = draw("a=b");
    const int wa = p->textWidth("a"), wb = p->textWidth("b");
    ASSERT_EQ(p->width(), wa + 21 + wb);  // ink in the gap's columns 1 to 20
    int heads = 0;
    for (int y = 0; y < p->height(); ++y)
        for (int x = 1; x <= 20; ++x) {
            EXPECT_EQ(p->isBlack(wa + x, y), p->isBlack(wa + 21 - x, y)) << x << "," << y;
            heads += y != p->height() - 6 && p->isBlack(wa + x, y);
        }
    EXPECT_GE(heads, 16);  // the arms of both heads, off the bar's row
    for (int x = 1; x <= 20; ++x) EXPECT_TRUE(p->isBlack(wa + x, p->height() - 6)) << x;
    // A picture without a mark keeps its pixels: a|b as always.
    EXPECT_EQ(draw("a|b")->width(), wa + 8 + wb);
}

// The surface sets a text's pixels from the glyphs it drew once; QPainter
// drawing the text itself, as it would each time, must give the same pixels
// wherever the text lands, clipped or not, in grey and in colour.
TEST_F(QtPictures, TextCellsArePaintedAsQPainterPaintsThem) {
    const QFont font = factory.font();
    for (const bool colour : {false, true}) {
        auto s = factory.create();
        s->setSize(90, 40);
        if (colour) s->useColour();
        QImage expected = imageOf(*s).copy();
        const Rgb pen = colour ? Rgb{200, 30, 90} : kBlack;
        s->setPen(pen);
        std::mt19937 rng(colour ? 3 : 4);
        const char* texts[] = {"a", "fj", "< >", "  >", "+", "(", ")", "Wq01", "x1y2"};
        for (int round = 0; round < 60; ++round) {
            const std::string text = texts[rng() % std::size(texts)];
            const int x = static_cast<int>(rng() % 100) - 10, y = static_cast<int>(rng() % 50) - 10;
            const bool clipped = rng() % 2 == 0;
            const QRect clip(static_cast<int>(rng() % 60), static_cast<int>(rng() % 30), 5 + static_cast<int>(rng() % 30),
                             5 + static_cast<int>(rng() % 20));
            if (clipped) s->setClip(clip.x(), clip.y(), clip.width(), clip.height());
            else s->clearClip();
            s->drawText(x, y, text);

            const QString q = QString::fromLatin1(text.c_str());
            QFontMetrics fm(font, &expected);
            QPainter painter(&expected);
            painter.setRenderHint(QPainter::Antialiasing, false);
            painter.setRenderHint(QPainter::TextAntialiasing, false);
            painter.setClipRect(clipped ? clip.intersected(expected.rect()) : expected.rect());
            painter.fillRect(QRect(x, y, fm.horizontalAdvance(q), fm.height()), Qt::white);
            painter.setFont(font);
            painter.setPen(colour ? QColor(pen.red, pen.green, pen.blue) : QColor(Qt::black));
            painter.drawText(QPoint(x, y + fm.ascent()), q);
            painter.end();
            ASSERT_EQ(imageOf(*s), expected) << "round " << round << ": " << text << " at " << x << "," << y;
        }
    }
}

// The 1-bit file is the one Qt's own conversion of the grey picture gives.
TEST_F(QtPictures, BitmapFileIsQtsOwnMonochromeConversion) {
    testing::TempDir dir;
    for (const std::string text : {"a", "!(a=b)>(c|!d)+e", "(x1|fj)&!q"}) {
        auto p = draw(text);
        p->save(dir.workDir() + "p.bmp");
        QByteArray expected;
        QBuffer buffer(&expected);
        ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
        ASSERT_TRUE(imageOf(*p)
                        .convertToFormat(QImage::Format_Mono, Qt::MonoOnly | Qt::ThresholdDither)
                        .save(&buffer, "BMP"));
        EXPECT_EQ(readWholeFile(dir.workDir() + "p.bmp"), expected.toStdString()) << text;
    }
}

TEST_F(QtPictures, BitmapsOfBothSurfacesReadBackPixelForPixel) {
    testing::TempDir dir;
    auto qt = draw("!(a=b)>(c|!d)+e");
    qt->save(dir.workDir() + "qt.bmp");
    TestSurfaceFactory plain;
    const Tfunction f = formula("!(a=b)>(c|!d)+e");
    auto test = drawFormula(f, f.alphabet, plain);
    test->save(dir.workDir() + "test.bmp");

    for (const auto& [name, surface] : {std::pair<const char*, Surface*>{"qt.bmp", qt.get()}, {"test.bmp", test.get()}}) {
        const QImage back(QString::fromStdString(dir.workDir() + name), "BMP");
        ASSERT_FALSE(back.isNull()) << name;
        EXPECT_EQ(back.depth(), 1) << name;
        ASSERT_EQ(back.width(), surface->width()) << name;
        ASSERT_EQ(back.height(), surface->height()) << name;
        int differences = 0;
        for (int y = 0; y < back.height(); ++y)
            for (int x = 0; x < back.width(); ++x) differences += (qGray(back.pixel(x, y)) < 128) != surface->isBlack(x, y);
        EXPECT_EQ(differences, 0) << name;
    }
}

TEST_F(QtPictures, PageDisplaysSaveLoadableBitmaps) {
    testing::TempDir dir;
    Session session;
    HtmlPage page(session, factory);
    startSession(session, dir.workDir(), page);
    const Tfunction f = formula("a&!b");
    showFunction(session, "f", alphabetOf({"x", "y"}), f);
    const QImage back(QString::fromStdString(dir.workDir() + "pict1.bmp"));
    ASSERT_FALSE(back.isNull());
    auto expected = drawFormula(f, alphabetOf({"x", "y"}), factory);
    EXPECT_EQ(back.width(), expected->width());
    EXPECT_EQ(back.height(), expected->height());
    int differences = 0;
    for (int y = 0; y < back.height(); ++y)
        for (int x = 0; x < back.width(); ++x) differences += (qGray(back.pixel(x, y)) < 128) != expected->isBlack(x, y);
    EXPECT_EQ(differences, 0);
    EXPECT_FALSE(session.failed());
}

}  // namespace
}  // namespace qv
