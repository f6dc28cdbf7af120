/*
 * Checks a nine-patch painter at two levels: the private class that computes nine rectangles and
 * cuts the pieces, and the public paint call that draws them on a canvas. The source image encodes
 * its own coordinates in its colours, so one pixel on the canvas proves which source column and
 * row landed there. Canvases start in a marker colour that the gradient cannot contain, which
 * makes untouched areas visible. Several cases use targets smaller than the margins, where pieces
 * overlap or get negative sizes and the drawing order decides the result.
 */
#include "TestMain.h"

#include <QPainter>

#include "widgets/NinePatchPainter.h"

namespace {

// Every pixel tells where it came from: red = 2x, green = 10y.
QImage gradient(int width, int height)
{
    // The encoding holds up to 128 columns and 26 rows, since 2 * 127 = 254 and 10 * 25 = 250
    // still fit a colour channel. The 86 x 25 image used below ends at red 170, green 240.
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixelColor(x, y, QColor(2 * x, 10 * y, 0));
    return image;
}

// Gradient pixels have blue 0, so a blue of 250 cannot come from the image. A pixel that still
// equals this was not painted.
const QColor kMarker(1, 2, 250);

// The canvas has exactly the size of the target rectangle. With a non-zero rectPos the rectangle
// therefore lies partly or wholly outside the canvas, which is what the position test relies on.
QImage paintInto(const NinePatchPainter& painter, const QSize& target, int l, int t, int r, int b,
                 const QPoint& rectPos = QPoint(0, 0))
{
    QImage canvas(target, QImage::Format_ARGB32);
    canvas.fill(kMarker);
    QPainter p(&canvas);
    painter.paint(&p, QRect(rectPos, target), l, t, r, b);
    return canvas;
}

} // namespace

class TestNinePatch : public QObject
{
    Q_OBJECT
private slots:
    void rectangleTable_data()
    {
        // Margins are listed left, top, right, bottom. The expected list runs bottom-left, left,
        // top-left, top, top-right, right, bottom-right, bottom, centre, and the order matters
        // because the lists are compared element by element.
        QTest::addColumn<QRect>("rect");
        QTest::addColumn<QList<int>>("margins");
        QTest::addColumn<QList<QRect>>("expected");

        // 86 x 25 with margins 16: corners overlap by 7 rows, the middle row
        // has a negative height.
        QTest::newRow("86x25 margins 16") << QRect(0, 0, 86, 25) << QList<int>{ 16, 16, 16, 16 }
                                          << QList<QRect>{ QRect(0, 9, 16, 16), QRect(0, 16, 16, -7),
                                                           QRect(0, 0, 16, 16), QRect(16, 0, 54, 16),
                                                           QRect(70, 0, 16, 16), QRect(70, 16, 16, -7),
                                                           QRect(70, 9, 16, 16), QRect(16, 9, 54, 16),
                                                           QRect(16, 16, 54, -7) };
        // Here the margins fit: 40 - 16 - 16 leaves a middle row 8 high, 86 - 16 - 16 leaves a
        // middle column 54 wide, and the bottom row starts at 40 - 16 = 24.
        QTest::newRow("86x40 margins 16") << QRect(0, 0, 86, 40) << QList<int>{ 16, 16, 16, 16 }
                                          << QList<QRect>{ QRect(0, 24, 16, 16), QRect(0, 16, 16, 8),
                                                           QRect(0, 0, 16, 16), QRect(16, 0, 54, 16),
                                                           QRect(70, 0, 16, 16), QRect(70, 16, 16, 8),
                                                           QRect(70, 24, 16, 16), QRect(16, 24, 54, 16),
                                                           QRect(16, 16, 54, 8) };
        // The position of the rectangle does not matter.
        QTest::newRow("offset rect") << QRect(30, 40, 280, 30) << QList<int>{ 6, 6, 40, 6 }
                                     << QList<QRect>{ QRect(0, 24, 6, 6), QRect(0, 6, 6, 18), QRect(0, 0, 6, 6),
                                                      QRect(6, 0, 234, 6), QRect(240, 0, 40, 6),
                                                      QRect(240, 6, 40, 18), QRect(240, 24, 40, 6),
                                                      QRect(6, 24, 234, 6), QRect(6, 6, 234, 18) };
    }

    void rectangleTable()
    {
        QFETCH(QRect, rect);
        QFETCH(QList<int>, margins);
        QFETCH(QList<QRect>, expected);
        // A null pixmap is enough here, because the expected rectangles follow from the rectangle
        // and the margins passed to the call, not from the image or the zero margins given to the
        // constructor.
        NinePatchPainterPrivate d(QPixmap(), 0, 0, 0, 0, true, true);
        const QList<QRect> rects = d.calculateNinePatchRects(rect, margins[0], margins[1], margins[2], margins[3]);
        QCOMPARE(rects, expected);
    }

    void piecesAreCutFromTheImage()
    {
        const QPixmap image = QPixmap::fromImage(gradient(86, 25));
        // Cutting uses the same rectangles as painting, applied to the image's own size. The
        // bottom-right piece starts at column 86 - 16 = 70 and row 25 - 16 = 9, hence the colour
        // (140, 90, 0) in its first pixel.
        NinePatchPainterPrivate d(image, 16, 16, 16, 16, true, true);
        QCOMPARE(d.pieces[NinePatchPainterPrivate::TopLeft].size(), QSize(16, 16));
        QCOMPARE(d.pieces[NinePatchPainterPrivate::BottomRight].toImage().pixelColor(0, 0), QColor(140, 90, 0));
        QCOMPARE(d.pieces[NinePatchPainterPrivate::Top].size(), QSize(54, 16));
        // An empty rectangle copies the whole image.
        QCOMPARE(d.pieces[NinePatchPainterPrivate::Left].size(), QSize(86, 25));
        // The centre rectangle is 54 wide but 25 - 32 = -7 high, so it counts as empty just like
        // the left one.
        QCOMPARE(d.pieces[NinePatchPainterPrivate::Centre].size(), QSize(86, 25));
    }

    void laterPiecesDrawOverEarlierOnes()
    {
        const NinePatchPainter painter(QPixmap::fromImage(gradient(86, 25)), 16, 16, 16, 16);

        // Natural height: the overlap shows the same source rows either way.
        const QImage same = paintInto(painter, QSize(86, 25), 16, 16, 16, 16);
        // Comparing whole images also proves that the left, right and centre pieces, whose target
        // height is -7, leave no trace, although their pixmaps hold the whole image.
        QCOMPARE(same, gradient(86, 25));

        // 20 rows: bottom pieces (source rows 9..24) start at row 4 and cover
        // the top pieces (source rows 0..15) from there.
        const QImage low = paintInto(painter, QSize(86, 20), 16, 16, 16, 16);
        QCOMPARE(low.pixelColor(5, 2), QColor(10, 20, 0));   // top-left, row 2
        // Row 10 is 6 rows into the bottom piece, so it shows source row 9 + 6 = 15, green 150. If
        // the top-left piece were drawn last, green would be 100.
        QCOMPARE(low.pixelColor(5, 10), QColor(10, 150, 0));  // bottom-left over top-left
        QCOMPARE(low.pixelColor(80, 10), QColor(160, 150, 0)); // bottom-right over top-right
        QCOMPARE(low.pixelColor(40, 10), QColor(80, 150, 0));  // bottom edge over top edge

        // 20 columns: the right corners (source columns 70..85) start at
        // column 4 and cover the left ones.
        const QImage narrow = paintInto(painter, QSize(20, 25), 16, 16, 16, 16);
        QCOMPARE(narrow.pixelColor(2, 2), QColor(4, 20, 0));
        // Column 10 is 6 columns into the right piece, so it shows source column 70 + 6 = 76, red
        // 152. Reversing the order of left and right corners would give red 20.
        QCOMPARE(narrow.pixelColor(10, 2), QColor(152, 20, 0));  // top-right over top-left
        QCOMPARE(narrow.pixelColor(10, 20), QColor(152, 200, 0)); // bottom-right over bottom-left
    }

    void centreIsNeverPainted()
    {
        const NinePatchPainter painter(QPixmap::fromImage(gradient(86, 25)), 16, 16, 16, 16);
        const QImage tall = paintInto(painter, QSize(86, 40), 16, 16, 16, 16);
        // These bounds are the centre rectangle: rows 16 to 23 and columns 16 to 69 of the 86 x 40
        // target.
        for (int y = 16; y < 24; ++y)
            for (int x = 16; x < 70; ++x)
                QCOMPARE(tall.pixelColor(x, y), kMarker);
        // The corners keep their size and sit in the corners.
        QCOMPARE(tall.pixelColor(0, 0), QColor(0, 0, 0));
        // The last pixel is row 15 of the bottom-right corner, which starts at row 24. That is
        // source row 9 + 15 = 24, so the corner was moved down without being stretched.
        QCOMPARE(tall.pixelColor(85, 39), QColor(170, 240, 0));
    }

    void emptyCutPieceShowsTheWholeImageSqueezed()
    {
        const QPixmap image = QPixmap::fromImage(gradient(86, 25));
        const NinePatchPainter painter(image, 16, 16, 16, 16);
        const QImage tall = paintInto(painter, QSize(86, 40), 16, 16, 16, 16);
        // The left piece was cut from a rectangle of negative height and so holds all 86 x 25
        // pixels, while its place in the target is 16 x 8. The match is exact, so the painter has
        // to scale smoothly too. Converting to ARGB32 is needed because images of different
        // formats do not compare equal.
        const QImage squeezed = image.scaled(16, 8, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                    .toImage()
                                    .convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(tall.copy(0, 16, 16, 8), squeezed);
    }

    void paintMarginsMayDifferFromCutMargins()
    {
        // 164 x 30 frame: right 30 columns blue, the rest red.
        QImage frame(164, 30, QImage::Format_ARGB32);
        frame.fill(QColor(255, 0, 0));
        // The temporary painter is destroyed at the end of this statement, so the frame is no
        // longer being painted on when it is turned into a pixmap.
        QPainter(&frame).fillRect(QRect(134, 0, 30, 30), QColor(0, 0, 255));
        const NinePatchPainter painter(QPixmap::fromImage(frame), 6, 6, 30, 6);

        // The right column now starts at 280 - 40 = 240. The top edge fills columns 6 to 239 from
        // source columns 6 to 133, which are red, so column 239 must show no blue.
        const QImage box = paintInto(painter, QSize(280, 30), 6, 6, 40, 6);
        // The 30-pixel right column is stretched to 40 pixels.
        QCOMPARE(box.pixelColor(240, 2), QColor(0, 0, 255));
        QCOMPARE(box.pixelColor(279, 15), QColor(0, 0, 255));
        QCOMPARE(box.pixelColor(239, 2), QColor(255, 0, 0));
        QCOMPARE(box.pixelColor(100, 15), kMarker);
    }

    void paintsFromTheOriginWhateverTheRectPosition()
    {
        const NinePatchPainter painter(QPixmap::fromImage(gradient(86, 25)), 16, 16, 16, 16);
        // If the position were honoured, row 40 would lie below the 25-row canvas and nothing but
        // the marker would remain.
        QCOMPARE(paintInto(painter, QSize(86, 25), 16, 16, 16, 16, QPoint(30, 40)), gradient(86, 25));
    }

    void nullImageOrEmptyTargetsDrawNothing()
    {
        const NinePatchPainter broken(QPixmap(QStringLiteral("/nonexistent/skin.png")), 16, 16, 16, 16);
        QImage canvas(86, 25, QImage::Format_ARGB32);
        canvas.fill(kMarker);
        const QImage before = canvas;
        {
            // The inner scope ends the painter before the canvas is compared.
            QPainter p(&canvas);
            broken.paint(&p, QRect(0, 0, 86, 25), 16, 16, 16, 16);
        }
        QCOMPARE(canvas, before);

        // Margins of 0 leave only the centre, which is not painted.
        const NinePatchPainter painter(QPixmap::fromImage(gradient(86, 25)), 16, 16, 16, 16);
        // The untouched copy from above serves again as an expected result, being a marker canvas
        // of the same 86 x 25 size.
        QCOMPARE(paintInto(painter, QSize(86, 25), 0, 0, 0, 0), before);
        // A zero-sized target draws nothing and does not fail.
        QImage tiny(1, 1, QImage::Format_ARGB32);
        tiny.fill(kMarker);
        QPainter p(&tiny);
        painter.paint(&p, QRect(0, 0, 0, 0), 16, 16, 16, 16);
        // There is no result to compare: returning from the call with a null painter is the whole
        // check.
        painter.paint(nullptr, QRect(0, 0, 10, 10), 1, 1, 1, 1);
    }
};

// The class with Q_OBJECT is defined in this source file, so the generated moc code has to be
// included after it.
ARDEL_TEST_MAIN(TestNinePatch)
#include "tst_ninepatch.moc"
