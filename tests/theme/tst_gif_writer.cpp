/*
 * Checks the GIF encoder by a round trip: small images are built in memory, encoded, decoded again
 * by Qt's own GIF reader, and compared with what went in. Qt thus serves as an independent judge
 * of pixels, delays, loop count and transparency. Two tests also look at the encoded bytes
 * themselves, and the last ones cover refused input and writing to disk. The tests share only the
 * helper functions and no state, so they can run in any order.
 */
#include "TestMain.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QMovie>
#include <QTemporaryDir>

#include "GifWriter.h"

namespace {

QImage solid(int w, int h, QColor c)
{
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(c);
    return img;
}

// A frame with more colours than a palette holds: a smooth two-way ramp.
QImage ramp(int w, int h, int shift)
{
    QImage img(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgb((x * 255 / (w - 1) + shift) % 256, y * 255 / (h - 1), (x + y + shift) % 256));
    return img;
}

// Every frame as Qt decodes it, in ARGB32.
QVector<QImage> decode(const QByteArray& bytes, QVector<int>* delays = nullptr, int* loops = nullptr)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "gif");
    QVector<QImage> frames;
    if (loops)
        *loops = reader.loopCount();
    while (reader.canRead()) {
        const QImage f = reader.read();
        // A failed read ends the loop, so damaged data shows up as too few frames in the callers'
        // size checks.
        if (f.isNull())
            break;
        frames.append(f.convertToFormat(QImage::Format_ARGB32));
        // Asked after read(), so that the delay belongs to the frame just appended.
        if (delays)
            delays->append(reader.nextImageDelay());
    }
    return frames;
}

// Alpha is left out. The loops run over the size of a, so b must be at least as large.
int maxChannelDifference(const QImage& a, const QImage& b)
{
    int worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                              std::abs(qBlue(p) - qBlue(q))});
        }
    return worst;
}

} // namespace

class TestGifWriter : public QObject
{
    Q_OBJECT
private slots:
    void fewColoursComeBackExactly()
    {
        const QVector<QImage> images = {solid(20, 10, QColor(255, 0, 0)), solid(20, 10, QColor(0, 255, 0)),
                                        solid(20, 10, QColor(8, 4, 8))};
        QByteArray bytes;
        QString error;
        QVERIFY2(ardel::gif::encode(ardel::gif::framesWithDelay(images, 100), &bytes, {}, &error), qPrintable(error));
        QVERIFY(bytes.startsWith("GIF89a"));
        const QVector<QImage> frames = decode(bytes);
        // QCOMPARE leaves the test on failure, so the loop below never indexes a missing frame.
        QCOMPARE(frames.size(), 3);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(frames[i].size(), QSize(20, 10));
            // The images are of one colour, so a single pixel stands for the whole frame.
            QCOMPARE(frames[i].pixel(7, 3), images[i].pixel(7, 3));
        }
    }

    void delaysAndLoopCount_data()
    {
        QTest::addColumn<int>("loopCount");
        QTest::addColumn<int>("readerLoops"); // what QImageReader reports
        // The encoder takes 0 for an endless loop, which Qt reports as -1; the last row has the
        // two values the other way round.
        QTest::newRow("forever") << 0 << -1;
        QTest::newRow("three times") << 3 << 3;
        QTest::newRow("no loop extension") << -1 << 0;
    }
    void delaysAndLoopCount()
    {
        QFETCH(int, loopCount);
        QFETCH(int, readerLoops);
        // GIF stores delays in hundredths of a second, so multiples of 10 ms survive exactly: 250
        // ms is stored as 25.
        const QVector<ardel::gif::Frame> frames = {
            {solid(8, 8, Qt::red), 40}, {solid(8, 8, Qt::green), 100}, {solid(8, 8, Qt::blue), 250}};
        ardel::gif::Options options;
        options.loopCount = loopCount;
        QByteArray bytes;
        QVERIFY(ardel::gif::encode(frames, &bytes, options));
        QVector<int> delays;
        int loops = 0;
        QCOMPARE(decode(bytes, &delays, &loops).size(), 3);
        QCOMPARE(delays, QVector<int>({40, 100, 250}));
        QCOMPARE(loops, readerLoops);

        // The buffer works on bytes itself and the movie reads from the buffer, so they must be
        // declared in this order to be destroyed in reverse.
        QBuffer buffer(&bytes);
        QMovie movie(&buffer, "gif");
        QCOMPARE(movie.frameCount(), 3);
        QVERIFY(movie.jumpToFrame(0));
        // QMovie takes the time spent decoding off the frame's delay, so on a
        // loaded machine it reports a little less than the stored 40 ms.
        QVERIFY(movie.nextFrameDelay() > 0);
        QVERIFY(movie.nextFrameDelay() <= 40);
    }

    void transparentPixelsStayTransparent()
    {
        QImage img = solid(16, 16, QColor(10, 200, 30));
        // Rows 0 to 3 get alpha 0, rows 4 to 7 alpha 100, and the rest stay opaque; the checks
        // below probe rows 2, 6 and 12, one in each band.
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 16; ++x)
                img.setPixel(x, y, qRgba(255, 255, 255, y < 4 ? 0 : 100)); // alpha below 128: transparent
        QByteArray bytes;
        QVERIFY(ardel::gif::encode({{img, 50}}, &bytes));
        const QVector<QImage> frames = decode(bytes);
        QCOMPARE(frames.size(), 1);
        QCOMPARE(qAlpha(frames[0].pixel(3, 2)), 0);
        QCOMPARE(qAlpha(frames[0].pixel(3, 6)), 0);
        QCOMPARE(frames[0].pixel(3, 12), qRgb(10, 200, 30));
    }

    void manyColoursAreQuantisedClosely()
    {
        const QImage img = ramp(64, 64, 0);
        QByteArray bytes;
        QVERIFY(ardel::gif::encode({{img, 100}}, &bytes));
        // The global colour table holds at most 256 entries (packed field of
        // the screen descriptor, byte 10).
        QVERIFY(bytes.size() > 13);
        // The signature and screen descriptor take 13 bytes. In byte 10, bit 0x80 announces a
        // global colour table and the low three bits n give its size as 2^(n+1), so 7 means 256
        // entries.
        QVERIFY(quint8(bytes[10]) & 0x80);
        QVERIFY((quint8(bytes[10]) & 0x07) <= 7);
        const QVector<QImage> frames = decode(bytes);
        QCOMPARE(frames.size(), 1);
        QVERIFY2(maxChannelDifference(frames[0], img) <= 24,
                 qPrintable(QString::number(maxChannelDifference(frames[0], img))));
    }

    void smallPaletteLimit()
    {
        // Two colours fit a limit of two; a third is mapped to its nearest.
        QImage img = solid(6, 2, Qt::black);
        img.setPixel(1, 0, qRgb(255, 255, 255));
        img.setPixel(2, 0, qRgb(250, 250, 250));
        ardel::gif::Options options;
        options.maxColours = 2;
        QByteArray bytes;
        QVERIFY(ardel::gif::encode({{img, 100}}, &bytes, options));
        // value(0) yields a null image when nothing was decoded, where an index would be out of
        // range.
        const QImage back = decode(bytes).value(0);
        QCOMPARE(qRed(back.pixel(0, 0)), 0);
        // 250 is 5 away from white but 250 away from black, so both light pixels must share the
        // light entry. The bound accepts any entry from 250 to 255, not just pure white.
        QVERIFY(qRed(back.pixel(1, 0)) >= 250);
        QVERIFY(qRed(back.pixel(2, 0)) >= 250);
    }

    void deltaFramesDecodeToTheSameFrames()
    {
        // A moving square over a ramp, a frame repeated unchanged, and a
        // return to the first frame.
        const QImage ground = ramp(40, 30, 0);
        QVector<QImage> images;
        for (int i = 0; i < 4; ++i) {
            QImage f = ground;
            // The square is 7 pixels wide and moves by 6, so neighbouring positions overlap in one
            // column. Each step has to restore ground on the left as well as draw the square on
            // the right.
            for (int y = 5; y < 12; ++y)
                for (int x = 3 + 6 * i; x < 10 + 6 * i; ++x)
                    f.setPixel(x, y, qRgb(255, 217, 171));
            images.append(f);
        }
        images.append(images.last());
        images.append(images.first());
        // Delta frames keep one palette entry for transparency; give the
        // plain file one entry less, so both get the same palette.
        ardel::gif::Options plain;
        plain.maxColours = 255;
        ardel::gif::Options delta;
        delta.deltaFrames = true;
        QByteArray full, small;
        QVERIFY(ardel::gif::encode(ardel::gif::framesWithDelay(images, 60), &full, plain));
        QVERIFY(ardel::gif::encode(ardel::gif::framesWithDelay(images, 60), &small, delta));
        QVERIFY(small.size() < full.size());
        const QVector<QImage> a = decode(full), b = decode(small);
        QCOMPARE(a.size(), images.size());
        QCOMPARE(b.size(), images.size());
        for (int i = 0; i < images.size(); ++i) {
            QCOMPARE(b[i].size(), QSize(40, 30));
            QCOMPARE(b[i], a[i]); // the same palette, so the same pixels
            // This corner lies outside every square and never changes, so a delta frame may leave
            // it transparent; the decoded picture must still show the opaque pixel from before.
            QCOMPARE(qAlpha(b[i].pixel(0, 0)), 255);
        }
    }

    void sameInputSameBytes()
    {
        // Each ramp has 600 colours, so the palette choice has to be repeatable too, not only the
        // packing of the pixels.
        const QVector<QImage> images = {ramp(30, 20, 0), ramp(30, 20, 40)};
        ardel::gif::Options options;
        options.deltaFrames = true;
        QByteArray first, second;
        QVERIFY(ardel::gif::encode(ardel::gif::framesWithDelay(images, 80), &first, options));
        QVERIFY(ardel::gif::encode(ardel::gif::framesWithDelay(images, 80), &second, options));
        QCOMPARE(first, second);
    }

    void badInputIsRefused_data()
    {
        QTest::addColumn<QVector<QImage>>("images");
        QTest::addColumn<int>("maxColours");
        QTest::newRow("no frames") << QVector<QImage>() << 256;
        QTest::newRow("null frame") << QVector<QImage>{QImage()} << 256;
        QTest::newRow("second frame larger") << QVector<QImage>{solid(4, 4, Qt::red), solid(5, 4, Qt::red)} << 256;
        // The last two rows use a valid image, so only the colour limit can cause the refusal. A
        // limit of 2 is accepted in smallPaletteLimit.
        QTest::newRow("palette of one") << QVector<QImage>{solid(4, 4, Qt::red)} << 1;
        QTest::newRow("palette of 257") << QVector<QImage>{solid(4, 4, Qt::red)} << 257;
    }
    void badInputIsRefused()
    {
        QFETCH(QVector<QImage>, images);
        QFETCH(int, maxColours);
        ardel::gif::Options options;
        options.maxColours = maxColours;
        QByteArray bytes = "old";
        QString error;
        QVERIFY(!ardel::gif::encode(ardel::gif::framesWithDelay(images, 100), &bytes, options, &error));
        QVERIFY(!error.isEmpty());

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("out.gif"));
        QVERIFY(!ardel::gif::write(path, ardel::gif::framesWithDelay(images, 100), options, &error));
        // Refused input must not leave an empty or partial file behind.
        QVERIFY(!QFile::exists(path));
    }

    void writeReplacesAFileOrFailsCleanly()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("anim.gif"));
        {
            // The inner scope closes the file, and so flushes it, before write() replaces it.
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("not a gif");
        }
        QString error;
        QVERIFY2(ardel::gif::write(path, {{solid(12, 9, Qt::blue), 100}}, {}, &error), qPrintable(error));
        QImageReader reader(path);
        QCOMPARE(reader.format(), QByteArray("gif"));
        QCOMPARE(reader.size(), QSize(12, 9));

        const QString missing = dir.filePath(QStringLiteral("no/such/folder/anim.gif"));
        QVERIFY(!ardel::gif::write(missing, {{solid(12, 9, Qt::blue), 100}}, {}, &error));
        // The message has to name the path that could not be written.
        QVERIFY(error.contains(missing));
    }
};

ARDEL_TEST_MAIN(TestGifWriter)
#include "tst_gif_writer.moc"
