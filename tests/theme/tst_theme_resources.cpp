#include "TestMain.h"

#include <QBuffer>
#include <QDirIterator>
#include <QFile>
#include <QImageReader>
#include <QMovie>
#include <QSet>

#include <cmath>

#include "GifWriter.h"
#include "ThemeTable.h"

using ardel::theme::Kind;
using ardel::theme::ThemeEntry;

namespace {

QImage loadResource(const ThemeEntry& e)
{
    return QImage(e.resourcePath()).convertToFormat(QImage::Format_ARGB32);
}

QImage frameOf(const QImage& img, int count, int i)
{
    const int w = img.width() / count;
    return img.copy(i * w, 0, w, img.height());
}

// Mean brightness of the opaque pixels of an image (0 when none is opaque).
double meanOpaqueLuma(const QImage& img)
{
    double sum = 0;
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = img.pixel(x, y);
            if (qAlpha(p) == 255) {
                sum += 0.299 * qRed(p) + 0.587 * qGreen(p) + 0.114 * qBlue(p);
                ++n;
            }
        }
    return n ? sum / n : 0;
}

// The colour wheel's rule for a pickable pixel.
bool pickable(QRgb p)
{
    return qAlpha(p) == 255 && qRed(p) + qGreen(p) + qBlue(p) >= 11;
}

// Largest channel difference (alpha included) between two images, and the
// share of pixels that differ by more than `tolerance`.
void compareImages(const QImage& a, const QImage& b, int tolerance, int* worst, double* share)
{
    int bad = 0;
    *worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            const int d = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                    std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
            *worst = std::max(*worst, d);
            if (d > tolerance)
                ++bad;
        }
    *share = double(bad) / (a.width() * a.height());
}

void addEntryRows(bool gifs)
{
    QTest::addColumn<QString>("path");
    for (const ThemeEntry& e : ardel::theme::themeTable()) {
        if ((e.kind == Kind::Gif) == gifs)
            QTest::newRow(qPrintable(e.path)) << e.path;
    }
}

} // namespace

class TestThemeResources : public QObject
{
    Q_OBJECT
private slots:
    // Every image of the table is in the resources at its table size.
    void imageLoadsAtItsSize_data() { addEntryRows(false); }
    void imageLoadsAtItsSize()
    {
        QFETCH(QString, path);
        const ThemeEntry* e = ardel::theme::findEntry(path);
        QVERIFY(e);
        QImageReader reader(e->resourcePath());
        QCOMPARE(reader.format(), QByteArray("png"));
        const QImage img = reader.read();
        QVERIFY2(!img.isNull(), qPrintable(reader.errorString()));
        QCOMPARE(img.size(), QSize(e->width, e->height));
        QVERIFY(img.hasAlphaChannel() || path == QLatin1String("bkg_connect.png"));
    }

    // The resources hold nothing the table does not name, and the table
    // names nothing twice.
    void resourcesHoldExactlyTheTable()
    {
        QSet<QString> inTable;
        for (const ThemeEntry& e : ardel::theme::themeTable()) {
            QVERIFY2(!inTable.contains(e.resourcePath()), qPrintable(e.path));
            inTable.insert(e.resourcePath());
        }
        QSet<QString> inResources;
        QDirIterator it(QStringLiteral(":/theme/theme1"), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            inResources.insert(it.next());
        QCOMPARE(inResources, inTable);
    }

    // Sizes and cuts that the widgets rely on, independent of the table's
    // own numbers.
    void fixedSizes_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("frames");
        const QList<std::tuple<const char*, int, int, int>> rows = {
            {"img_combobox.png", 656, 30, 4},          {"img_msgbox_bkg.png", 380, 200, 1},
            {"img_button.png", 344, 25, 4},            {"img_button2.png", 344, 25, 4},
            {"img_button3.png", 264, 25, 4},           {"sysbtn_close.png", 80, 20, 4},
            {"sysbtn_min.png", 80, 20, 4},             {"btn_predevice.png", 116, 25, 4},
            {"btn_nextdevice.png", 116, 25, 4},        {"btn_record_up.png", 80, 20, 4},
            {"btn_record_down.png", 80, 20, 4},        {"btn_record_del.png", 80, 20, 4},
            {"btn_record_clear.png", 80, 20, 4},       {"icon/tab_key.png", 120, 17, 4},
            {"icon/tab_macro.png", 120, 17, 4},        {"icon/tab_lcd.png", 128, 22, 4},
            {"icon/tab_config.png", 144, 36, 4},       {"img_switch_on.png", 148, 20, 4},
            {"img_switch_off.png", 148, 20, 4},        {"img_circlepalette.png", 190, 190, 1},
            {"img_slider_back.png", 240, 44, 2},       {"img_thumb.png", 64, 27, 4},
            {"key/key_null.png", 20, 10, 2},           {"key/key_bkg_50.png", 50, 50, 1},
            {"key/key_hover_bkg_50.png", 50, 50, 1},   {"key/key_iso_bkg_50.png", 73, 99, 1},
            {"key/key_iso_hover_bkg_50.png", 76, 102, 1}, {"img_macrolist_itembkg.png", 126, 20, 2},
            {"icon/icon_input_down.png", 20, 20, 1},   {"icon/icon_input_up.png", 20, 20, 1},
            {"icon/icon_input_delay.png", 20, 20, 1},  {"img_loading_bkg.png", 395, 150, 1},
            {"bkg_connect.png", 1256, 680, 1},         {"logo/logo.png", 43, 29, 1},
            {"icon/setting_logo.png", 226, 150, 1},    {"bkg_devicename.png", 61, 24, 1},
            {"img_combox_drop_down.png", 16, 26, 1},
        };
        for (const auto& [path, w, h, frames] : rows)
            QTest::newRow(path) << QString::fromLatin1(path) << QSize(w, h) << frames;
    }
    void fixedSizes()
    {
        QFETCH(QString, path);
        QFETCH(QSize, size);
        QFETCH(int, frames);
        const ThemeEntry* e = ardel::theme::findEntry(path);
        QVERIFY(e);
        QCOMPARE(QImage(e->resourcePath()).size(), size);
        if (frames == 4)
            QCOMPARE(e->kind, Kind::Sprite4);
        if (frames == 2)
            QVERIFY(e->kind == Kind::TwoState || e->kind == Kind::TwoPartBar);
    }

    // Frames cut without remainder; a nine-patch leaves a centre to stretch.
    void cutsAreClean_data() { addEntryRows(false); }
    void cutsAreClean()
    {
        QFETCH(QString, path);
        const ThemeEntry* e = ardel::theme::findEntry(path);
        const QImage img = loadResource(*e);
        switch (e->kind) {
        case Kind::Sprite4: QCOMPARE(img.width() % 4, 0); break;
        case Kind::TwoState: QCOMPARE(img.width() % 2, 0); break;
        case Kind::TwoPartBar: QCOMPARE(img.height() % 2, 0); break;
        case Kind::NinePatch:
            QVERIFY(img.width() > 2 * e->frames);
            QVERIFY(img.height() > 2 * e->frames);
            break;
        default: break;
        }
    }

    // Each state of a sprite or a two-state image looks different from the
    // normal one, so hover, press and disabled are visible; the combo box
    // skin is the exception, with four alike frames.
    void statesAreDistinct_data() { addEntryRows(false); }
    void statesAreDistinct()
    {
        QFETCH(QString, path);
        const ThemeEntry* e = ardel::theme::findEntry(path);
        const QImage img = loadResource(*e);
        if (e->kind == Kind::Sprite4) {
            const QImage normal = frameOf(img, 4, 0);
            for (int i = 1; i < 4; ++i) {
                if (path == QLatin1String("img_combobox.png"))
                    QCOMPARE(frameOf(img, 4, i), normal);
                else
                    QVERIFY2(frameOf(img, 4, i) != normal, qPrintable(QString::number(i)));
            }
        } else if (e->kind == Kind::TwoState) {
            QVERIFY(frameOf(img, 2, 1) != frameOf(img, 2, 0));
        }
    }

    // Caption sprites: frames 0 and 3 dark (white captions), 1 and 2 light
    // (captions #050505).
    void captionSpritesDarkAndLight_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("img_button") << QStringLiteral("img_button.png");
        QTest::newRow("img_button2") << QStringLiteral("img_button2.png");
        QTest::newRow("img_button3") << QStringLiteral("img_button3.png");
    }
    void captionSpritesDarkAndLight()
    {
        QFETCH(QString, path);
        const QImage img = loadResource(*ardel::theme::findEntry(path));
        for (int i = 0; i < 4; ++i) {
            const double luma = meanOpaqueLuma(frameOf(img, 4, i).copy(16, 6, img.width() / 4 - 32, 13));
            if (i == 0 || i == 3)
                QVERIFY2(luma < 90, qPrintable(QString::number(luma)));
            else
                QVERIFY2(luma > 180, qPrintable(QString::number(luma)));
        }
    }

    // Wide keys stretch columns 20..width-21 of a key background between
    // the 20-pixel caps: those columns are the same across.
    void keyBackgroundsStretchCleanly_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("normal") << QStringLiteral("key/key_bkg_50.png");
        QTest::newRow("hover") << QStringLiteral("key/key_hover_bkg_50.png");
    }
    void keyBackgroundsStretchCleanly()
    {
        QFETCH(QString, path);
        const QImage img = loadResource(*ardel::theme::findEntry(path));
        for (int y = 0; y < img.height(); ++y)
            for (int x = 21; x < img.width() - 20; ++x)
                QCOMPARE(img.pixel(x, y), img.pixel(20, y));
        // Opaque where the legend is drawn, transparent at the corners.
        QCOMPARE(qAlpha(img.pixel(25, 20)), 255);
        QCOMPARE(qAlpha(img.pixel(0, 0)), 0);
    }

    // The picker's default point gives RGB(254, 31, 1), and the ring is a
    // usable picking surface around a transparent centre.
    void colourWheel()
    {
        const QImage wheel = loadResource(*ardel::theme::findEntry(QStringLiteral("img_circlepalette.png")));
        QCOMPARE(wheel.pixel(140, 30), qRgba(254, 31, 1, 255));
        QCOMPARE(qAlpha(wheel.pixel(95, 95)), 0);
        for (const QPoint corner : {QPoint(0, 0), QPoint(189, 0), QPoint(0, 189), QPoint(189, 189)})
            QCOMPARE(qAlpha(wheel.pixel(corner)), 0);

        const QPointF centre(95, 95);
        const double pickRadius = std::hypot(140.5 - 95, 30.5 - 95);
        int accepted = 0;
        for (int y = 0; y < wheel.height(); ++y)
            for (int x = 0; x < wheel.width(); ++x) {
                const QRgb p = wheel.pixel(x, y);
                // No opaque pixel that the picker would refuse.
                if (qAlpha(p) == 255)
                    QVERIFY2(pickable(p), qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
                if (pickable(p)) {
                    ++accepted;
                    // Outside the 70-pixel disc the widget paints in the middle.
                    QVERIFY(std::hypot(x + 0.5 - centre.x(), y + 0.5 - centre.y()) > 36);
                }
            }
        QVERIFY(accepted > 10000);

        // Around the circle through the default point every pixel is
        // pickable and the hue turns once through all colours.
        QSet<int> sextants;
        for (int step = 0; step < 360; ++step) {
            const double a = step * M_PI / 180.0;
            const int x = int(std::floor(centre.x() + std::cos(a) * pickRadius));
            const int y = int(std::floor(centre.y() - std::sin(a) * pickRadius));
            const QColor c = wheel.pixelColor(x, y);
            QVERIFY2(pickable(c.rgba()), qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
            sextants.insert(c.hsvHue() / 60);
        }
        QCOMPARE(sextants.size(), 6);
        // And a ring at least 20 pixels wide along the ray through it.
        int run = 0;
        for (double r = 40; r < 95; r += 1) {
            const QPointF q = centre + (QPointF(140.5, 30.5) - centre) * (r / pickRadius);
            if (pickable(wheel.pixel(int(q.x()), int(q.y()))))
                ++run;
        }
        QVERIFY(run >= 20);
    }

    // The slider draws the fill 2 px above the background, so the fill's
    // groove sits 2 rows lower in its half and the two line up.
    void sliderHalvesLineUp()
    {
        const QImage bar = loadResource(*ardel::theme::findEntry(QStringLiteral("img_slider_back.png")));
        const int half = bar.height() / 2;
        auto rows = [&](int from) {
            int first = -1, last = -1;
            for (int y = 0; y < half; ++y)
                if (qAlpha(bar.pixel(bar.width() / 2, from + y)) > 200) {
                    if (first < 0)
                        first = y;
                    last = y;
                }
            return qMakePair(first, last);
        };
        const auto fill = rows(0), back = rows(half);
        QVERIFY(fill.first >= 0 && back.first >= 0);
        QCOMPARE(fill.first + 2, back.first + 4);
        QCOMPARE(fill.second + 2, back.second + 4);
    }

    // Key and character images exist for exactly the codes the widgets
    // expect, named in lower-case hex without leading zeros.
    void legendImagesFollowTheCodes()
    {
        QCOMPARE(ardel::theme::keyImageCodes().size(), 29);
        QCOMPARE(ardel::theme::characterImageCodes().size(), 37);
        for (const char* path : {":/theme/theme1/key/key_0x1e.png", ":/theme/theme1/key/key_0x28.png",
                                 ":/theme/theme1/key/key_iso_0x28.png", ":/theme/theme1/key/key_0xa5.png",
                                 ":/theme/theme1/character/key_0x3.png", ":/theme/theme1/character/key_0xa1.png",
                                 ":/theme/theme1/character/key_0x63.png"})
            QVERIFY2(QFile::exists(QString::fromLatin1(path)), path);
        for (const char* path : {":/theme/theme1/key/key_0x04.png", ":/theme/theme1/key/key_0x4.png",
                                 ":/theme/theme1/character/key_0x100.png", ":/theme/theme1/key/key_0x1E.png"})
            QVERIFY2(!QFile::exists(QString::fromLatin1(path)), path);
        // A picker image holds two halves of exactly its cell's size.
        QCOMPARE(QImage(QStringLiteral(":/theme/theme1/character/key_0x2a.png")).size(), QSize(150, 35));
        QCOMPARE(QImage(QStringLiteral(":/theme/theme1/character/key_0x57.png")).size(), QSize(70, 73));
    }

    // The built-in animations: GIFs of the screen size that Qt plays, with
    // more than one frame, looping forever.
    void animationPlays_data() { addEntryRows(true); }
    void animationPlays()
    {
        QFETCH(QString, path);
        const ThemeEntry* e = ardel::theme::findEntry(path);
        QFile file(e->resourcePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY(bytes.startsWith("GIF89a"));
        QVERIFY2(bytes.size() < 100 * 1024, qPrintable(QString::number(bytes.size())));

        QImageReader reader(e->resourcePath());
        QCOMPARE(reader.format(), QByteArray("gif"));
        QCOMPARE(reader.size(), QSize(e->width, e->height));
        QCOMPARE(reader.imageCount(), e->frames);
        QVERIFY(e->frames > 1);
        QCOMPARE(reader.loopCount(), -1);
        int read = 0;
        while (reader.canRead()) {
            const QImage f = reader.read();
            if (f.isNull())
                break;
            QCOMPARE(f.size(), QSize(e->width, e->height));
            QCOMPARE(reader.nextImageDelay(), e->delayMs);
            ++read;
        }
        QCOMPARE(read, e->frames);

        QMovie movie(e->resourcePath());
        QVERIFY(movie.isValid());
        QCOMPARE(movie.frameCount(), e->frames);
        for (int i = 0; i < e->frames; ++i) {
            QVERIFY(movie.jumpToNextFrame());
            QCOMPARE(movie.currentImage().size(), QSize(e->width, e->height));
        }
        QCOMPARE(movie.currentFrameNumber(), e->frames - 1);
    }

    // The committed images are what the generator paints now (allowing for
    // small antialiasing differences between machines), and painting is
    // repeatable.
    void resourcesMatchTheGenerator_data() { addEntryRows(false); }
    void resourcesMatchTheGenerator()
    {
        QFETCH(QString, path);
        const ThemeEntry* e = ardel::theme::findEntry(path);
        const QImage painted = ardel::theme::renderImage(*e);
        QCOMPARE(painted, ardel::theme::renderImage(*e));
        const QImage stored = loadResource(*e);
        QCOMPARE(painted.size(), stored.size());
        int worst = 0;
        double share = 0;
        compareImages(painted, stored, 8, &worst, &share);
        QVERIFY2(share < 0.005, qPrintable(QStringLiteral("worst %1, share %2").arg(worst).arg(share)));
    }

    void animationsMatchTheGenerator_data() { addEntryRows(true); }
    void animationsMatchTheGenerator()
    {
        QFETCH(QString, path);
        const ThemeEntry* e = ardel::theme::findEntry(path);
        const QVector<QImage> painted = ardel::theme::renderFrames(*e);
        QCOMPARE(painted.size(), e->frames);
        QImageReader reader(e->resourcePath());
        for (int i = 0; i < painted.size(); ++i) {
            const QImage stored = reader.read().convertToFormat(QImage::Format_ARGB32);
            QCOMPARE(stored.size(), painted[i].size());
            // The GIF palette costs some precision; a stale file differs far more.
            int worst = 0;
            double share = 0;
            compareImages(painted[i], stored, 40, &worst, &share);
            QVERIFY2(share < 0.01, qPrintable(QStringLiteral("frame %1: worst %2, share %3").arg(i).arg(worst).arg(share)));
        }
    }
};

ARDEL_TEST_MAIN(TestThemeResources)
#include "tst_theme_resources.moc"
