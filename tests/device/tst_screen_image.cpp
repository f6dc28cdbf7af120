// The screen image: its sizes, the delay bytes, the RGB565 pixels, the fit
// of frames smaller and larger than the screen, the frame limit and the
// buffer bound, the size guard, and the built-in animations held against
// images decoded by another decoder (ffmpeg, generated once into
// screen-data/).

#include <QElapsedTimer>
#include <QFileInfo>

#include <cstring>
#include <QTemporaryDir>
#include <QtTest/QtTest>

#include "ScreenTestUtil.h"
#include "TestMain.h"

using namespace lcdtest;
using ardel::lcd::GifCheck;
using ardel::lcd::ImageGeometry;

// Most tests write a GIF, render it for one model's screen and compare the resulting bytes with
// values worked out by hand or by another decoder. An image is a header, with one delay byte per
// frame from byte 1 on, followed by the frames as rows of two-byte pixels; whatever is not written
// stays 0xFF. The renderer returns the number of frames drawn, 0 if none could be, or -1 if the
// file is refused. The guards, which look at the file size and the logical screen, run before any
// frame is decoded.
class TestScreenImage : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // The tests share this one folder, which QTemporaryDir removes with the test object, so a name
    // used twice means a file written twice.
    QString dir() const { return m_dir.path(); }

private slots:
    void builtInsMatchTheReferenceDecoder_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("n");
        for (const auto& m : { qMakePair(ModelType::Ardel100, QStringLiteral("ardel100")),
                               qMakePair(ModelType::Ardel65V2, QStringLiteral("ardel65v2")),
                               qMakePair(ModelType::Ardel75N, QStringLiteral("ardel75n")) }) {
            for (int n = 0; n < 2; ++n)
                QTest::addRow("%s/%d.gif", qPrintable(m.second), n) << m.first << m.second << n;
        }
    }

    void builtInsMatchTheReferenceDecoder()
    {
        QFETCH(int, type);
        QFETCH(QString, model);
        QFETCH(int, n);
        QFile ref(QStringLiteral(LCD_ORACLE_DIR "/%1_%2.rgb565.qz").arg(model).arg(n));
        QVERIFY2(ref.open(QIODevice::ReadOnly), qPrintable(ref.fileName()));
        // qUncompress returns an empty array for damaged data. The remainder check below would
        // accept that, but the comparison with 36 frames would not.
        const QByteArray expected = qUncompress(ref.readAll());
        const ImageGeometry g = screenOf(type);
        const qint64 frame = ardel::lcd::frameBytes(g);
        QCOMPARE(expected.size() % frame, 0);
        const int frames = int(expected.size() / frame);
        QCOMPARE(frames, 36);

        const QString path = QStringLiteral(":/theme/theme1/led/%1/%2.gif").arg(model).arg(n);
        // The count is capped by its second argument; 128 is well above the 36 frames here, so the
        // cap plays no part.
        QCOMPARE(ardel::lcd::gifFrameCount(path, 128), frames);
        QByteArray image;
        QCOMPARE(render(path, g, frames, &image), frames);

        // Every frame, byte for byte.
        for (int f = 0; f < frames; ++f) {
            const QByteArray got = image.mid(int(g.headerSize + frame * f), int(frame));
            const QByteArray want = expected.mid(int(frame * f), int(frame));
            if (got != want) {
                int at = 0;
                // The search needs no bound check because the two frames are known to differ
                // somewhere. Two bytes make a pixel, hence the at / 2 in the message.
                while (got[at] == want[at])
                    ++at;
                QFAIL(qPrintable(QStringLiteral("frame %1 differs at pixel %2").arg(f).arg(at / 2)));
            }
        }
        // The header: byte 0 is the upload's, the delays of 60 ms are 30,
        // the rest 0xFF; after the frames 0xFF.
        QCOMPARE(uint8_t(image[0]), uint8_t(0xFF));
        // Delays start at byte 1, so 36 frames use bytes 1 to 36 and the other 219 bytes of the
        // 256-byte header keep their 0xFF.
        for (int f = 0; f < frames; ++f)
            QCOMPARE(uint8_t(image[1 + f]), uint8_t(30));
        QCOMPARE(image.mid(1 + frames, g.headerSize - 1 - frames),
                 QByteArray(g.headerSize - 1 - frames, char(0xFF)));
        // The rendered buffer may be longer than the image; the tail behind the last frame has to
        // stay 0xFF too.
        const qint64 end = ardel::lcd::imageBytes(g, frames);
        QCOMPARE(image.mid(int(end)), QByteArray(int(image.size() - end), char(0xFF)));
    }

    void disposedAreasAreBlack_data()
    {
        // Frame 0 red over the whole screen, frame 1 the left half green
        // with a transparent index and the row's disposal, frame 2 the
        // bottom-right quarter blue (tools/lcdoracle/make-disposal-gifs.py).
        // An opaque first frame makes Qt's reader hand out RGB32 canvases
        // that still hold transparent pixels.
        QTest::addColumn<bool>("firstTransparent");
        QTest::addColumn<int>("disposal");
        QTest::addColumn<int>("side");
        // Two kinds of first frame, three disposals and two sizes make twelve rows. A side of 106
        // matches the screen, and 53 is drawn at twice its size.
        for (bool first : { false, true }) {
            for (int disposal = 1; disposal <= 3; ++disposal) {
                for (int side : { 106, 53 }) {
                    QTest::addRow("%s first frame, disposal %d, %s", first ? "transparent" : "opaque", disposal,
                                  side == 106 ? "1:1" : "scaled")
                        << first << disposal << side;
                }
            }
        }
    }

    void disposedAreasAreBlack()
    {
        QFETCH(bool, firstTransparent);
        QFETCH(int, disposal);
        QFETCH(int, side);
        const QString name = QStringLiteral(LCD_ORACLE_DIR "/disposal/%1-d%2-%3")
                                 .arg(firstTransparent ? "transparent" : "opaque").arg(disposal).arg(side);
        const ImageGeometry g = screenOf(ModelType::Ardel75N);
        QByteArray image;
        QCOMPARE(render(name + ".gif", g, 3, &image), 3);

        // What each logical pixel shows, by the GIF's meaning: what a
        // frame leaves transparent is black on the screen.
        const uint16_t red = rgb565(255, 0, 0), green = rgb565(0, 255, 0), blue = rgb565(0, 0, 255);
        // These divisions round down: for a side of 53, half is 26 and quarter is 13.
        const int half = side / 2;
        const int quarter = side / 4;
        auto expected = [&](int f, int x, int y) -> uint16_t {
            // With a transparent first frame its top quarter of rows was never painted, so it
            // shows black wherever a later frame leaves it visible.
            const uint16_t first = firstTransparent && y < quarter ? 0 : red;
            if (f == 0)
                return first;
            if (f == 1)
                return x < half ? green : first;
            if (x >= half && y >= half)
                return blue;
            // Frame 1 painted the left half alone, so the right half still shows frame 0 outside
            // the blue quarter.
            if (x >= half)
                return first;
            // The left half depends on how frame 1 was disposed of: 1 keeps its green, 2 clears
            // the area, which shows as black, and 3 brings back what frame 0 had there.
            return disposal == 1 ? green : disposal == 2 ? uint16_t(0) : first;
        };
        const int scale = g.width / side;
        for (int f = 0; f < 3; ++f) {
            for (int y = 0; y < g.height; ++y) {
                for (int x = 0; x < g.width; ++x) {
                    const int lx = x / scale;
                    const int ly = y / scale;
                    // Scaled frames blend across edges; only pixels whose
                    // neighbours agree are meant.
                    const uint16_t want = expected(f, lx, ly);
                    bool inside = true;
                    // A pixel counts if its eight logical neighbours expect the same colour;
                    // qBound makes the border its own neighbour. For a side of 53, frame 1 changes
                    // between columns 25 and 26, so screen columns 50 to 53 are skipped. At scale
                    // 1 the loop does not run and every pixel is compared.
                    for (int dy = -1; dy <= 1 && scale > 1; ++dy)
                        for (int dx = -1; dx <= 1; ++dx)
                            inside = inside
                                && expected(f, qBound(0, lx + dx, side - 1), qBound(0, ly + dy, side - 1)) == want;
                    if (!inside)
                        continue;
                    const uint16_t got = pixelAt(image, g, f, x, y);
                    if (got != want)
                        QFAIL(qPrintable(QStringLiteral("frame %1 pixel (%2, %3): %4, not %5")
                                             .arg(f).arg(x).arg(y).arg(got, 4, 16, QLatin1Char('0'))
                                             .arg(want, 4, 16, QLatin1Char('0'))));
                }
            }
        }
        if (scale != 1)
            return;
        // At 1:1 the rows are ffmpeg's, byte for byte.
        QFile ref(name + ".rgb565.qz");
        QVERIFY2(ref.open(QIODevice::ReadOnly), qPrintable(ref.fileName()));
        const QByteArray want = qUncompress(ref.readAll());
        // The size is compared first because an empty reference would otherwise match an empty
        // slice of the image.
        QCOMPARE(want.size(), int(3 * ardel::lcd::frameBytes(g)));
        QCOMPARE(image.mid(g.headerSize, want.size()), want);
    }

    void imageSizes_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("frames");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<int>("pages");
        // The total is a 256-byte header plus width * height * 2 per frame: 256 + 135 * 240 * 2 =
        // 65056, which needs 16 pages of 4096 bytes.
        QTest::newRow("Ardel100 1") << ModelType::Ardel100 << 1 << qint64(65056) << 16;
        // 256 + 3 * 106 * 106 * 2 = 67672 bytes are about 16.5 pages, and a part page counts as a
        // whole one.
        QTest::newRow("Ardel75N 3") << ModelType::Ardel75N << 3 << qint64(67672) << 17;
        QTest::newRow("Ardel100 128") << ModelType::Ardel100 << 128 << qint64(8294656) << 2026;
        QTest::newRow("Ardel65V2 128") << ModelType::Ardel65V2 << 128 << qint64(3936512) << 962;
        QTest::newRow("Ardel75N 128") << ModelType::Ardel75N << 128 << qint64(2876672) << 703;
        // Here the header and 56 frames end exactly on a page boundary: 256 + 56 * 64800 = 886 *
        // 4096. Rounding up must not add an empty page.
        QTest::newRow("Ardel100 56, whole pages") << ModelType::Ardel100 << 56 << qint64(886 * 4096) << 886;
        QTest::newRow("Ardel65V2 120, whole pages") << ModelType::Ardel65V2 << 120 << qint64(901 * 4096) << 901;
    }

    void imageSizes()
    {
        QFETCH(int, type);
        QFETCH(int, frames);
        QFETCH(qint64, total);
        QFETCH(int, pages);
        QCOMPARE(ardel::lcd::imageBytes(screenOf(type), frames), total);
        QCOMPARE(ardel::lcd::pageCount(screenOf(type), frames), pages);
    }

    void delayBytes_data()
    {
        QTest::addColumn<int>("delayMs");
        QTest::addColumn<int>("byte");
        // A delay byte counts units of 2 ms.
        QTest::newRow("100 ms") << 100 << 50;
        QTest::newRow("60 ms") << 60 << 30;
        QTest::newRow("4 ms") << 4 << 2;
        // 3 / 2 rounds down to 1. From there on 1 is the floor, so zero and negative delays also
        // give 1 and never 0.
        QTest::newRow("3 ms") << 3 << 1;
        QTest::newRow("0 ms") << 0 << 1;
        QTest::newRow("none (-1)") << -1 << 1;
        QTest::newRow("510 ms") << 510 << 255;
        // 600 / 2 = 300 does not fit a byte; it is held at 255 where plain truncation would give
        // 44.
        QTest::newRow("600 ms saturates") << 600 << 255;
    }

    void delayBytes()
    {
        QFETCH(int, delayMs);
        QFETCH(int, byte);
        QCOMPARE(int(ardel::lcd::delayByte(delayMs)), byte);
    }

    void delayComesFromTheFile_data()
    {
        QTest::addColumn<int>("delayMs");
        QTest::addColumn<int>("byte");
        QTest::newRow("60 ms") << 60 << 30;
        QTest::newRow("200 ms") << 200 << 100;
        // 2000 ms would be 1000 units, so the limit of 255 applies to delays read from a file as
        // well.
        QTest::newRow("2 s") << 2000 << 255;
    }

    void delayComesFromTheFile()
    {
        // One value for every frame, the first frame's, read from the file
        // and never from a running movie's clock.
        QFETCH(int, delayMs);
        QFETCH(int, byte);
        const ImageGeometry g = screenOf(ModelType::Ardel75N);
        const QString path = writeGif(dir(), QStringLiteral("delay%1.gif").arg(delayMs), solidFrames(4, 106, 106), delayMs);
        QByteArray image;
        QCOMPARE(render(path, g, 4, &image), 4);
        for (int f = 0; f < 4; ++f)
            QCOMPARE(int(uint8_t(image[1 + f])), byte);
        // Four frames use bytes 1 to 4, so byte 5 is the first one left unwritten.
        QCOMPARE(uint8_t(image[5]), uint8_t(0xFF));
    }

    void pixelBytes()
    {
        const QVector<QColor> colours = { QColor(255, 255, 255), QColor(255, 0, 0), QColor(0, 255, 0),
                                          QColor(0, 0, 255), QColor(0, 0, 0), QColor(8, 4, 8) };
        // Pixels are RGB565 with the low byte first: red is 0xF800, stored as 00 F8. The last
        // colour has the lowest kept bit set in each channel, 1 << 11 | 1 << 5 | 1 = 0x0821,
        // stored as 21 08. Entries with a zero byte need an explicit length, since a plain literal
        // would end at the zero.
        const QVector<QByteArray> bytes = { "\xFF\xFF", QByteArray("\x00\xF8", 2), "\xE0\x07",
                                            QByteArray("\x1F\x00", 2), QByteArray("\x00\x00", 2), "\x21\x08" };
        QVector<QImage> frames;
        for (const QColor& c : colours) {
            QImage img(106, 106, QImage::Format_ARGB32);
            img.fill(c);
            frames.append(img);
        }
        const ImageGeometry g = screenOf(ModelType::Ardel75N);
        QByteArray image;
        QCOMPARE(render(writeGif(dir(), QStringLiteral("colours.gif"), frames), g, 6, &image), 6);
        for (int f = 0; f < 6; ++f) {
            const int at = int(g.headerSize + ardel::lcd::frameBytes(g) * f);
            QCOMPARE(image.mid(at, 2), bytes[f]);
            // The last pixel is checked beside the first, so a frame that is shifted or cut short
            // shows up.
            QCOMPARE(image.mid(at + int(ardel::lcd::frameBytes(g)) - 2, 2), bytes[f]);
        }
    }

    void transparentPixelsAreBlack()
    {
        QImage img(106, 106, QImage::Format_ARGB32);
        // The top ten rows become green with alpha 0. If the alpha were ignored, the first check
        // below would find green and not black.
        img.fill(QColor(255, 0, 0));
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 106; ++x)
                img.setPixelColor(x, y, QColor(0, 255, 0, 0));
        const ImageGeometry g = screenOf(ModelType::Ardel75N);
        QByteArray image;
        QCOMPARE(render(writeGif(dir(), QStringLiteral("alpha.gif"), { img }), g, 1, &image), 1);
        QCOMPARE(pixelAt(image, g, 0, 50, 5), uint16_t(0));
        QCOMPARE(pixelAt(image, g, 0, 50, 50), rgb565(255, 0, 0));
    }

    void framesAreFittedAndCentred_data()
    {
        QTest::addColumn<QSize>("frame");
        QTest::addColumn<QRect>("drawn");
        // The scale is the smaller of 135 / 100 and 240 / 100, so the square becomes 135 x 135.
        // The 105 rows left over are split with 52 above and 53 below.
        QTest::newRow("smaller: 100 x 100") << QSize(100, 100) << QRect(0, 52, 135, 135);
        // The drawn area is 134 wide and starts at column 0, so column 134 stays black. Vertically
        // it starts at (240 - 101) / 2 = 69.
        QTest::newRow("larger: 200 x 150, one column black") << QSize(200, 150) << QRect(0, 69, 134, 101);
        // Height decides here: 960 shrinks to 240 and 270 to 67, leaving (135 - 67) / 2 = 34 black
        // columns on the left and one fewer... on the right also 34.
        QTest::newRow("larger, tall: 270 x 960") << QSize(270, 960) << QRect(0, 0, 67, 240).translated(34, 0);
        QTest::newRow("exact") << QSize(135, 240) << QRect(0, 0, 135, 240);
    }

    void framesAreFittedAndCentred()
    {
        QFETCH(QSize, frame);
        QFETCH(QRect, drawn);
        const ImageGeometry g = screenOf(ModelType::Ardel100);
        QImage img(frame, QImage::Format_ARGB32);
        img.fill(QColor(255, 0, 0));
        QByteArray image;
        const QString name = QStringLiteral("fit%1x%2.gif").arg(frame.width()).arg(frame.height());
        QCOMPARE(render(writeGif(dir(), name, { img }), g, 1, &image), 1);
        for (int y = 0; y < g.height; ++y) {
            for (int x = 0; x < g.width; ++x) {
                // Pixels outside the drawn area must be black, so the bars are checked as strictly
                // as the picture.
                const uint16_t want = drawn.contains(x, y) ? rgb565(255, 0, 0) : 0;
                if (pixelAt(image, g, 0, x, y) != want)
                    QFAIL(qPrintable(QStringLiteral("pixel (%1, %2): %3").arg(x).arg(y).arg(pixelAt(image, g, 0, x, y), 0, 16)));
            }
        }
    }

    void everyFrameOfASmallFileIsRead()
    {
        // Ten frames in well under one 4096-byte read: all ten are rendered.
        const ImageGeometry g = screenOf(ModelType::Ardel75N);
        const QString path = writeGif(dir(), QStringLiteral("ten.gif"), solidFrames(10, 106, 106), 100, true);
        // This guards the premise: if the encoder's output grew past one read, the case would no
        // longer be covered.
        QVERIFY(QFileInfo(path).size() < 4096);
        QCOMPARE(ardel::lcd::gifFrameCount(path, 128), 10);
        QByteArray image;
        QCOMPARE(render(path, g, 10, &image), 10);
        for (int f = 0; f < 10; ++f) {
            // This formula has to match the colours that solidFrames produces. They differ from
            // frame to frame, so a frame that is repeated or skipped is noticed.
            const QColor c((f * 37) % 256, (f * 91) % 256, (f * 53) % 256);
            QCOMPARE(pixelAt(image, g, f, 53, 53), rgb565(c.red(), c.green(), c.blue()));
        }
    }

    void theFrameLimitHolds()
    {
        const ImageGeometry g = screenOf(ModelType::Ardel75N);
        const QString path = writeGif(dir(), QStringLiteral("two-hundred.gif"), solidFrames(200, 106, 106), 100, true);
        // The file has 200 frames, but counting stops at the limit.
        QCOMPARE(ardel::lcd::gifFrameCount(path, 128), 128);
        QByteArray image;
        QCOMPARE(render(path, g, 128, &image), 128);
        // Byte 128 is the delay of the last frame drawn, 100 ms / 2 = 50; the next byte shows that
        // no 129th delay was written.
        QCOMPARE(uint8_t(image[128]), uint8_t(50));
        QCOMPARE(uint8_t(image[129]), uint8_t(0xFF));
        // A smaller limit from the caller.
        QCOMPARE(render(path, g, 5, &image), 5);
        // The earlier render left 50 in this byte, so 0xFF also shows that the buffer was filled
        // afresh.
        QCOMPARE(uint8_t(image[6]), uint8_t(0xFF));
        QCOMPARE(image.mid(int(ardel::lcd::imageBytes(g, 5))),
                 QByteArray(int(image.size() - ardel::lcd::imageBytes(g, 5)), char(0xFF)));
    }

    void nothingIsWrittenPastTheBuffer()
    {
        // The file has grown since its frames were counted: a buffer for
        // three frames gets three, whatever limit is asked.
        const ImageGeometry g = screenOf(ModelType::Ardel75N);
        const QString path = writeGif(dir(), QStringLiteral("grown.gif"), solidFrames(12, 106, 106));
        // Room for three frames and 100 bytes more, which is far short of the 22472 bytes a fourth
        // frame needs.
        const int size = int(ardel::lcd::imageBytes(g, 3)) + 100;
        // The 4096 bytes behind the stated size hold 0x5C, a value that differs from the 0xFF
        // filling, so a write past the end would be seen.
        QByteArray image(size + 4096, char(0x5C));
        std::memset(image.data(), 0xFF, size_t(size));
        const int n = ardel::lcd::renderGifFile(path, g, 12, reinterpret_cast<unsigned char*>(image.data()), size_t(size));
        QCOMPARE(n, 3);
        QCOMPARE(image.mid(size), QByteArray(4096, char(0x5C)));
        // Byte 4 would be the fourth frame's delay. It stays unwritten, so the delays follow the
        // frames drawn and not the 12 asked for.
        QCOMPARE(uint8_t(image[4]), uint8_t(0xFF));
        // A buffer without room for one frame gets none.
        QCOMPARE(ardel::lcd::renderGifFile(path, g, 12, reinterpret_cast<unsigned char*>(image.data()), 300), 0);
    }

    void sizeGuard_data()
    {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<int>("check");
        const QByteArray gif = encodeGif(solidFrames(1, 8, 8));
        QTest::newRow("GIF89a 8 x 8") << gif << int(GifCheck::Ok);
        // Both signatures are six bytes long, so swapping them leaves the rest of the file in
        // place.
        QTest::newRow("GIF87a") << QByteArray("GIF87a").append(gif.mid(6)) << int(GifCheck::Ok);
        // 4096 is the largest side accepted. The frame inside is still 8 x 8: the guard goes by
        // the logical screen in the header alone.
        QTest::newRow("4096 x 4096") << withLogicalScreen(gif, 4096, 4096) << int(GifCheck::Ok);
        QTest::newRow("4097 wide") << withLogicalScreen(gif, 4097, 10) << int(GifCheck::TooLarge);
        QTest::newRow("16000 x 16000") << withLogicalScreen(gif, 16000, 16000) << int(GifCheck::TooLarge);
        // One side past the limit is enough for a refusal, however small the other one is.
        QTest::newRow("65535 high") << withLogicalScreen(gif, 10, 65535) << int(GifCheck::TooLarge);
        QTest::newRow("empty screen") << withLogicalScreen(gif, 0, 0) << int(GifCheck::Unusable);
        QTest::newRow("no width") << withLogicalScreen(gif, 0, 8) << int(GifCheck::Unusable);
        QTest::newRow("not a GIF") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\0", 12) << int(GifCheck::Unreadable);
        // Eight bytes hold the signature and the width but not the height, so there is no size to
        // judge.
        QTest::newRow("cut header") << gif.left(8) << int(GifCheck::Unreadable);
        QTest::newRow("empty") << QByteArray() << int(GifCheck::Unreadable);
    }

    void sizeGuard()
    {
        QFETCH(QByteArray, head);
        QFETCH(int, check);
        QCOMPARE(int(ardel::lcd::checkGifHeader(head)), check);
        const QString path = writeBytes(dir() + QStringLiteral("/guard.gif"), head);
        // The same bytes must get the same verdict from memory and from disk.
        QCOMPARE(int(ardel::lcd::checkGifFile(path)), check);
        if (check != int(GifCheck::Ok)) {
            QByteArray image;
            QCOMPARE(render(path, screenOf(ModelType::Ardel100), 1, &image), -1);
            // A refusal must leave the caller's buffer as it was, filled with 0xFF.
            QCOMPARE(image, QByteArray(image.size(), char(0xFF)));
            QCOMPARE(ardel::lcd::gifFrameCount(path, 128), 0);
        }
    }

    // A file above the size limit is refused before anything of it is
    // read: the guard, the pictures check, the renderer and the frame count.
    void aFileAboveTheSizeLimitIsRefused_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<int>("check");
        // The limit itself is still accepted; one byte more is not.
        QTest::newRow("at the limit") << ardel::lcd::kMaxGifBytes << int(GifCheck::Ok);
        QTest::newRow("a byte above it") << ardel::lcd::kMaxGifBytes + 1 << int(GifCheck::FileTooLarge);
        // 4 GiB is 2^32, which would read as 0 if the size were cut to 32 bits. The qint64 is
        // needed because 4 << 30 overflows an int.
        QTest::newRow("4 GiB") << (qint64(4) << 30) << int(GifCheck::FileTooLarge);
    }

    void aFileAboveTheSizeLimitIsRefused()
    {
        QFETCH(qint64, size);
        QFETCH(int, check);
        // A whole GIF, then a hole up to the size: bytes after the trailer,
        // which the reader never looks at.
        const QString path = writeBytes(dir() + QStringLiteral("/sized.gif"), encodeGif(solidFrames(3, 8, 8)));
        {
            // The inner scope closes the file before the checks below open it by its path.
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.resize(size));
        }
        QCOMPARE(int(ardel::lcd::checkGifFile(path)), check);
        QCOMPARE(int(ardel::lcd::checkGifPictures(path)), check);
        QByteArray image;
        if (check == int(GifCheck::Ok)) {
            QCOMPARE(render(path, screenOf(ModelType::Ardel100), 3, &image), 3);
            QCOMPARE(ardel::lcd::gifFrameCount(path, 128), 3);
            return;
        }
        QCOMPARE(render(path, screenOf(ModelType::Ardel100), 3, &image), -1);
        QCOMPARE(image, QByteArray(image.size(), char(0xFF)));
        QCOMPARE(ardel::lcd::gifFrameCount(path, 128), 0);
        // The refused file can be 4 GiB long, so it is deleted at once and not left for the
        // folder's clean-up.
        QFile::remove(path);
    }

    void aHugeLogicalScreenIsRefusedAtOnce()
    {
        // A few hundred bytes that would make the decoder allocate a
        // 16000 x 16000 canvas per frame.
        const QByteArray small = encodeGif(solidFrames(3, 8, 8));
        QVERIFY(small.size() < 1024);
        const QString path = writeBytes(dir() + QStringLiteral("/huge.gif"), withLogicalScreen(small, 16000, 16000));
        // Refused by the header, before any reader decodes a frame.
        QCOMPARE(int(ardel::lcd::checkGifPictures(path)), int(GifCheck::TooLarge));
        QByteArray image;
        QCOMPARE(render(path, screenOf(ModelType::Ardel100), 3, &image), -1);
        QCOMPARE(image, QByteArray(image.size(), char(0xFF)));
        QCOMPARE(ardel::lcd::gifFrameCount(path, 128), 0);
    }

    void missingAndBrokenFiles()
    {
        QByteArray image;
        // A file that is not there gives -1, the same as one refused by a guard.
        QCOMPARE(render(dir() + QStringLiteral("/missing.gif"), screenOf(ModelType::Ardel100), 1, &image), -1);
        QCOMPARE(image, QByteArray(image.size(), char(0xFF)));
        // A GIF header, then nothing that decodes.
        QByteArray broken = encodeGif(solidFrames(1, 8, 8)).left(13);
        broken.append(QByteArray(64, char(0x2C)));
        const QString path = writeBytes(dir() + QStringLiteral("/broken.gif"), broken);
        // The guard accepts this file and the decoder then finds no frame, so the result is 0 and
        // not -1, with the buffer still untouched.
        QCOMPARE(render(path, screenOf(ModelType::Ardel100), 1, &image), 0);
        QCOMPARE(image, QByteArray(image.size(), char(0xFF)));
    }
};

ARDEL_TEST_MAIN(TestScreenImage)
#include "tst_screen_image.moc"
