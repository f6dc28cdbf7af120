/*
 * Tests two widgets that show pictures: a preview that plays a GIF file scaled to fit and centred,
 * and a picture that draws a pixmap in one of several modes. The preview cases start a file with
 * playFile, then call nextFrame by hand and inspect the label, timer and movie it uses. The
 * picture cases render the widget and compare single pixels. Their source image encodes each
 * pixel's position in its colour, so an expected colour says which source pixel must land there.
 */
#include "TestMain.h"

#include <QLabel>
#include <QMovie>
#include <QTimer>

#include "WidgetFixtures.h"
#include "widgets/CustomPicture.h"
#include "widgets/GIFPlayCtrl.h"

using namespace fixtures;

namespace {

// Writes a GIF with one colour for each frame, repeating after four, and returns its path. All
// four parameters are part of the file name, so different animations don't overwrite each other.
// The delay is in hundredths of a second: 10 means 100 ms.
QString gif(int width, int height, int frames = 2, int delayCs = 10)
{
    QList<QColor> colours;
    for (int i = 0; i < frames; ++i)
        colours << kFrame[i % 4];
    const QString path = dir() + QStringLiteral("/anim-%1x%2-%3-%4.gif").arg(width).arg(height).arg(frames).arg(delayCs);
    if (!writeGif(path, width, height, colours, delayCs))
        qFatal("cannot write the GIF fixture %s", qPrintable(path));
    return path;
}

// Picture whose every pixel tells its position: red = 8x, green = 8y.
QString positionPicture()
{
    // The largest value is 8 * 29 = 232, which fits a colour channel, so no two positions share a
    // colour.
    QImage image(30, 30, QImage::Format_ARGB32);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x)
            image.setPixelColor(x, y, QColor(8 * x, 8 * y, 0));
    return writePng(QStringLiteral("position.png"), image);
}

} // namespace

class TestGifPicture : public QObject
{
    Q_OBJECT
private slots:
    void previewGeometry_data()
    {
        QTest::addColumn<QSize>("gifSize");
        QTest::addColumn<QSize>("frameSize");
        QTest::addColumn<QRect>("label");
        QTest::addColumn<bool>("scaled");
        // The preview is 300 x 200. A GIF that fits keeps its size and is centred: (300 - 100) / 2
        // = 100 and (200 - 50) / 2 = 75.
        QTest::newRow("smaller") << QSize(100, 50) << QSize(100, 50) << QRect(100, 75, 100, 50) << false;
        QTest::newRow("wider") << QSize(400, 200) << QSize(300, 150) << QRect(0, 25, 300, 150) << true;
        // The height decides: 400 shrinks to 200, so the width becomes 75, and the left edge (300
        // - 75) / 2 = 112.5 is cut to 112.
        QTest::newRow("taller") << QSize(150, 400) << QSize(75, 200) << QRect(112, 0, 75, 200) << true;
        QTest::newRow("exactly as wide") << QSize(300, 100) << QSize(300, 100) << QRect(0, 50, 300, 100) << false;
        // Sizes are cut, not rounded: 100 * 300 / 301 is 99.7 and becomes 99. The top edge, 50.5,
        // becomes 50.
        QTest::newRow("one pixel wider") << QSize(301, 100) << QSize(300, 99) << QRect(0, 50, 300, 99) << true;
        QTest::newRow("same size") << QSize(300, 200) << QSize(300, 200) << QRect(0, 0, 300, 200) << false;
        QTest::newRow("odd remainder") << QSize(135, 241) << QSize(112, 200) << QRect(94, 0, 112, 200) << true;
        // The height would be 2 * 300 / 1200 = 0.5 and be cut to 0; it is kept at 1, so that the
        // frame does not vanish.
        QTest::newRow("very flat") << QSize(1200, 2) << QSize(300, 1) << QRect(0, 99, 300, 1) << true;
    }

    void previewGeometry()
    {
        QFETCH(QSize, gifSize);
        QFETCH(QSize, frameSize);
        QFETCH(QRect, label);
        QFETCH(bool, scaled);
        QWidget host;
        auto* preview = new GIFPlayCtrl(&host);
        preview->setGeometry(0, 0, 300, 200);
        // A default QSize is -1 x -1, which marks that no file has started yet.
        QCOMPARE(preview->m_frameSize, QSize(-1, -1));
        preview->playFile(gif(gifSize.width(), gifSize.height()));
        QCOMPARE(preview->m_frameSize, frameSize);
        QCOMPARE(preview->m_label->geometry(), label);
        QVERIFY(preview->m_timer->isActive());
        // The movie's own delay (100 ms, less the time the frame took to load,
        // which on a loaded machine can be most of it).
        QVERIFY(preview->m_timer->interval() > 0 && preview->m_timer->interval() <= 100);
        // Frames are scaled into the frame size keeping their aspect ratio.
        const QSize shown = gifSize.scaled(frameSize, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
        // The pixmap can be smaller than the frame size, because cutting changes the ratio. For
        // 301 x 100 in a frame of 300 x 99, the width is 99 * 301 / 100, cut to 297, so the pixmap
        // is 297 x 99 in a label 300 wide.
        if (scaled)
            QCOMPARE(preview->m_label->pixmap(Qt::ReturnByValue).size(), shown);

        // Every frame is shown at the size fixed when the file started.
        preview->nextFrame();
        QVERIFY(!preview->m_label->pixmap(Qt::ReturnByValue).isNull());
        QCOMPARE(preview->m_label->pixmap(Qt::ReturnByValue).size(), shown);
        QCOMPARE(preview->m_label->geometry(), label);
        QVERIFY(preview->m_timer->isActive());
        preview->m_movie->stop();
        preview->m_timer->stop();
    }

    void framesFollowTheMovie()
    {
        QWidget host;
        auto* preview = new GIFPlayCtrl(&host);
        preview->setGeometry(0, 0, 300, 200);
        preview->playFile(gif(100, 50, 3, 7));
        QVERIFY(preview->m_timer->interval() > 0 && preview->m_timer->interval() <= 100);
        QCOMPARE(preview->m_movie->frameCount(), 3);
        // The frames change as the movie runs; the preview shows them.
        QTRY_VERIFY(preview->m_movie->currentFrameNumber() > 0);
        // Calling nextFrame directly brings the label up to the movie's current frame. No events
        // run between this and the colour check, so the movie can't move on in the meantime.
        preview->nextFrame();
        const QImage shown = preview->m_label->pixmap(Qt::ReturnByValue).toImage();
        // There are only three frames, so the frame number indexes the colours without wrapping
        // round.
        QCOMPARE(shown.pixelColor(10, 10), kFrame[preview->m_movie->currentFrameNumber()]);
        preview->m_movie->stop();
        preview->m_timer->stop();

        // A file of the data folder plays on past its last frame: a built-in
        // animation, copied there.
        QTemporaryDir dir;
        // The local variable hides the fixture function of the same name for the rest of this
        // case.
        const QString copy = dir.filePath(QStringLiteral("loop.gif"));
        QVERIFY(QFile::copy(QStringLiteral(":/theme/theme1/led/ardel75n/0.gif"), copy));
        preview->playFile(copy);
        const int count = preview->m_movie->frameCount();
        // With a single frame there would be no passing beyond the last one to observe.
        QVERIFY(count > 1);
        QSignalSpy frames(preview->m_movie, SIGNAL(frameChanged(int)));
        // One pass can't produce more changes than there are frames, so exceeding the count by
        // over 2 proves that the movie started again. The long limit leaves room for the file's
        // own delays.
        QTRY_VERIFY_WITH_TIMEOUT(frames.count() > count + 2, 20000);
        preview->m_movie->stop();
        preview->m_timer->stop();

        // A later file replaces the geometry.
        preview->playFile(gif(400, 200));
        QCOMPARE(preview->m_frameSize, QSize(300, 150));
        QCOMPARE(preview->m_label->geometry(), QRect(0, 25, 300, 150));
        preview->m_movie->stop();
        preview->m_timer->stop();
    }

    void zeroDelayDoesNotSpin()
    {
        QWidget host;
        auto* preview = new GIFPlayCtrl(&host);
        preview->setGeometry(0, 0, 300, 200);
        // The file asks for a delay of 0. A timer with interval 0 would fire on every pass of the
        // event loop and keep the processor busy.
        preview->playFile(gif(100, 50, 2, 0));
        QVERIFY(preview->m_timer->isActive());
        QVERIFY(preview->m_timer->interval() > 0);
        preview->nextFrame();
        // The interval is checked again because the next frame brings another delay of 0.
        QVERIFY(preview->m_timer->interval() > 0);
        preview->m_movie->stop();
        preview->m_timer->stop();
    }

    void fileThatDoesNotLoadStartsNoTimer_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("missing") << missing(QStringLiteral("none.gif"));
        QTest::newRow("not a gif") << dir() + QStringLiteral("/garbage.gif");
    }

    void fileThatDoesNotLoadStartsNoTimer()
    {
        QFETCH(QString, path);
        QString file = path;
        // The row only carries a path; the broken file itself is written here, just before it is
        // played.
        if (path.endsWith(QLatin1String("garbage.gif"))) {
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly));
            // The content starts with the GIF signature but no valid image follows. The file is
            // closed at the end of this block, so the bytes are on disk before playFile reads
            // them.
            out.write("GIF89a broken");
        }
        QWidget host;
        auto* preview = new GIFPlayCtrl(&host);
        preview->setGeometry(0, 0, 300, 200);
        preview->playFile(file);
        QVERIFY(preview->m_frameSize.isEmpty());
        QVERIFY(!preview->m_timer->isActive());
        QCOMPARE(preview->m_label->size(), QSize(0, 0));
        // An empty label is centred by the same rule: 300 / 2 = 150 and 200 / 2 = 100.
        QCOMPARE(preview->m_label->pos(), QPoint(150, 100));
    }

    void pictureModes_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<QColor>("colour");
        // Alpha 0 stands for a spot where nothing may be drawn; the test then compares only the
        // alpha.
        const QColor none(0, 0, 0, 0);
        QTest::newRow("natural") << int(SHOW_NORMAL) << QPoint(29, 29) << QColor(232, 232, 0);
        QTest::newRow("natural, outside") << int(SHOW_NORMAL) << QPoint(30, 10) << none;
        // 30 x 30 tiles on 100 x 70: 4 x 3, the last column and row 10 wide.
        QTest::newRow("tile origin") << int(SHOW_TILE) << QPoint(0, 0) << QColor(0, 0, 0);
        // Position 35, 40 lies 5, 10 inside the second tile, which gives 8 * 5 = 40 and 8 * 10 =
        // 80.
        QTest::newRow("tile second") << int(SHOW_TILE) << QPoint(35, 40) << QColor(40, 80, 0);
        // The last column starts at 90, so 99 is source column 9: red 72. The tile is cut off
        // there, not squeezed.
        QTest::newRow("tile last column") << int(SHOW_TILE) << QPoint(99, 5) << QColor(72, 40, 0);
        QTest::newRow("tile last row") << int(SHOW_TILE) << QPoint(5, 69) << QColor(40, 72, 0);
        QTest::newRow("tile corner") << int(SHOW_TILE) << QPoint(95, 65) << QColor(40, 40, 0);
        QTest::newRow("stretch") << int(SHOW_STRETCH) << QPoint(0, 0) << QColor(0, 0, 0);
        // The corner is copied unscaled and lined up with the far edges: 95 is 5 from the right
        // edge, so it shows source column 30 - 5 = 25, and 8 * 25 = 200.
        QTest::newRow("nine-patch corner") << int(SHOW_NINEPATCH) << QPoint(95, 65) << QColor(200, 200, 0);
        QTest::newRow("nine-patch top-left") << int(SHOW_NINEPATCH2) << QPoint(3, 3) << QColor(24, 24, 0);
        // The middle of the nine-patch stays unpainted.
        QTest::newRow("nine-patch centre") << int(SHOW_NINEPATCH) << QPoint(50, 35) << none;
        QTest::newRow("unknown mode") << 7 << QPoint(3, 3) << none;
    }

    void pictureModes()
    {
        QFETCH(int, mode);
        QFETCH(QPoint, at);
        QFETCH(QColor, colour);
        QWidget host;
        auto* picture = new CustomPicture(&host);
        picture->setGeometry(0, 0, 100, 70);
        // The cast lets the row with mode 7 through, a value outside the listed modes, which must
        // draw nothing.
        picture->setPixmap(positionPicture(), enumShowMode(mode));
        const QColor actual = pixel(picture, at.x(), at.y());
        if (colour.alpha() == 0)
            QCOMPARE(actual.alpha(), 0);
        else
            QCOMPARE(actual, colour);
    }

    void pictureStretchCoversTheWidget()
    {
        QWidget host;
        auto* picture = new CustomPicture(&host);
        picture->setGeometry(0, 0, 100, 70);
        picture->setPixmap(positionPicture(), SHOW_STRETCH);
        const QImage image = render(picture);
        // The far source corner is 232, and the limit of 200 leaves room for blending while
        // scaling. Tiling would give only 72 here.
        QVERIFY(image.pixelColor(99, 69).red() > 200);
        QVERIFY(image.pixelColor(99, 69).green() > 200);
    }

    void missingPictureDrawsNothing_data()
    {
        QTest::addColumn<int>("mode");
        for (int mode = 0; mode <= 4; ++mode)
            QTest::newRow(qPrintable(QString::number(mode))) << mode;
    }

    void missingPictureDrawsNothing()
    {
        QFETCH(int, mode);
        QWidget host;
        auto* picture = new CustomPicture(&host);
        picture->setGeometry(0, 0, 100, 70);
        picture->setPixmap(missing(), enumShowMode(mode));
        QCOMPARE(pixel(picture, 50, 35).alpha(), 0);
        // Switching modes replaces the nine-patch painter.
        picture->setPixmap(positionPicture(), SHOW_NINEPATCH);
        // The second call changes the mode on a widget that already draws; the pixel below must
        // come from the new state.
        picture->setPixmap(positionPicture(), SHOW_NINEPATCH2);
        QCOMPARE(pixel(picture, 3, 3), QColor(24, 24, 0));
    }
};

ARDEL_TEST_MAIN(TestGifPicture)
#include "tst_gifpicture.moc"
