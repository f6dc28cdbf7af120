/*
 * Drives four colour widgets with mouse and wheel input and compares rendered pixels, reported
 * colours and emitted signals. The CirclePalette tests share a generated image with pixels on
 * either side of the acceptance limits, and makeWheel paints it once so that a known colour is
 * already picked. PaletteBar is tested through its thumb position, from which the hue follows,
 * while ColorButton and CustomArea are checked mostly by sampling their fill. The widgets are
 * children of a host on the stack, so they don't outlive their test.
 */
#include "TestMain.h"

#include <QButtonGroup>
#include <QPainter>
#include <QSignalSpy>

#include "WidgetFixtures.h"
#include "widgets/CirclePalette.h"
#include "widgets/ColorButton.h"
#include "widgets/CustomArea.h"
#include "widgets/PaletteBar.h"

using namespace fixtures;

namespace {

const QColor kRing(40, 160, 90);
const QColor kDefaultPick(254, 31, 1);

// A 190 x 190 wheel: an opaque ring (radius 70..95) on transparent ground,
// the default pick point (140, 30) in RGB(254, 31, 1), and a row of test
// pixels at y 95 from x 8.
QString wheel()
{
    QImage image(190, 190, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (int y = 0; y < 190; ++y) {
        for (int x = 0; x < 190; ++x) {
            const int dx = x - 95;
            const int dy = y - 95;
            const int d2 = dx * dx + dy * dy;
            // The limits are squared distances, 4900 and 9025. In row 95 the ring covers x 0..25,
            // since dx runs from -95 to -70, so the test pixels at x 8..12 lie on it. In row 0
            // only x 95 qualifies, which makes (95, 0) the first ring pixel in scan order.
            if (d2 >= 70 * 70 && d2 <= 95 * 95)
                image.setPixelColor(x, y, kRing);
        }
    }
    // These writes must follow the loop: (140, 30) also lies in the ring (45 * 45 + 65 * 65 =
    // 6250) and would be painted over.
    image.setPixelColor(140, 30, kDefaultPick);
    image.setPixelColor(8, 95, QColor(3, 3, 4));         // sum 10: refused
    image.setPixelColor(9, 95, QColor(3, 4, 4));         // sum 11: accepted
    image.setPixelColor(10, 95, QColor(200, 10, 10, 254)); // not opaque: refused
    image.setPixelColor(11, 95, QColor(0, 0, 0));        // black: refused
    image.setPixelColor(12, 95, QColor(10, 200, 30));    // accepted
    return writePng(QStringLiteral("wheel.png"), image);
}

// Returns a wheel that has been painted once, so the selection is kDefaultPick and spies attached
// afterwards don't see the set-up. The host owns the palette and must outlive the returned
// pointer.
CirclePalette* makeWheel(QWidget* host)
{
    auto* palette = new CirclePalette(host);
    palette->setPixmap(wheel());
    // The widget has the size of the image, so event positions and image pixels share the same
    // coordinates.
    palette->setGeometry(0, 0, 190, 190);
    render(palette); // the first paint picks the colour at (140, 30)
    return palette;
}

} // namespace

class TestColour : public QObject
{
    Q_OBJECT
private slots:
    void firstPaintPicksTheDefaultPoint()
    {
        QWidget host;
        // Set up by hand, because makeWheel would already have painted and so hidden the invalid
        // colour expected before the first paint.
        auto* palette = new CirclePalette(&host);
        palette->setPixmap(wheel());
        palette->setGeometry(0, 0, 190, 190);
        QVERIFY(!palette->GetSelectColor().isValid());
        const QImage image = render(palette);
        QCOMPARE(palette->GetSelectColor(), kDefaultPick);
        // The disc in the middle shows the colour.
        QCOMPARE(image.pixelColor(95, 95), kDefaultPick);
        // These two samples bracket the edge of the disc: 34 pixels above the centre is still
        // filled, 37 is already the empty hole.
        QCOMPARE(image.pixelColor(95, 61), kDefaultPick);
        QCOMPARE(image.pixelColor(95, 58), QColor(Qt::transparent));
        // The pick marker's ring is drawn right and below the pick point.
        int whitish = 0;
        // The window is 12 x 12 pixels and starts one pixel up and left of the pick point. Neither
        // kRing nor kDefaultPick has all channels above 180, so wheel pixels don't count as
        // marker.
        for (int y = 29; y <= 40; ++y)
            for (int x = 139; x <= 150; ++x) {
                const QColor c = image.pixelColor(x, y);
                whitish += (c.red() > 180 && c.green() > 180 && c.blue() > 180) ? 1 : 0;
            }
        QVERIFY2(whitish >= 8, qPrintable(QString::number(whitish)));
        QVERIFY(image.pixelColor(95, 5) == kRing);
    }

    void acceptOrRefuse_data()
    {
        QTest::addColumn<QPointF>("at");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("ring") << QPointF(95, 5) << true << kRing;
        QTest::newRow("sum 10") << QPointF(8, 95) << false << QColor();
        QTest::newRow("sum 11") << QPointF(9, 95) << true << QColor(3, 4, 4);
        QTest::newRow("alpha 254") << QPointF(10, 95) << false << QColor();
        QTest::newRow("black") << QPointF(11, 95) << false << QColor();
        QTest::newRow("transparent centre") << QPointF(95, 95) << false << QColor();
        QTest::newRow("outside left") << QPointF(-3, 95) << false << QColor();
        QTest::newRow("outside below") << QPointF(95, 400) << false << QColor();
        // Positions go to the nearest pixel: (8.5, 95.2) and (9.49, 94.6) both become (9, 95),
        // while (8.49, 95) becomes (8, 95), the refused sum 10 pixel. Cutting off the fraction
        // would turn the first into (8, 95) as well.
        QTest::newRow("half rounds up") << QPointF(8.5, 95.2) << true << QColor(3, 4, 4);
        QTest::newRow("below half rounds down") << QPointF(9.49, 94.6) << true << QColor(3, 4, 4);
        QTest::newRow("rounds to refused") << QPointF(8.49, 95) << false << QColor();
    }

    void acceptOrRefuse()
    {
        QFETCH(QPointF, at);
        QFETCH(bool, accepted);
        QFETCH(QColor, colour);
        QWidget host;
        CirclePalette* palette = makeWheel(&host);
        QSignalSpy change(palette, SIGNAL(signal_palette_change_value(QColor)));
        QSignalSpy value(palette, SIGNAL(signal_palette_value(QColor)));

        press(palette, at);
        QCOMPARE(change.count(), 0); // a press emits nothing
        QCOMPARE(palette->GetSelectColor(), accepted ? colour : kDefaultPick);
        // The repaint keeps the colour under the (new or old) pick point.
        render(palette);
        QCOMPARE(palette->GetSelectColor(), accepted ? colour : kDefaultPick);

        release(palette, at);
        // The release reports the selection exactly once even when the press was refused, so the
        // value can be the old colour.
        QCOMPARE(value.count(), 1);
        QCOMPARE(value.at(0).at(0).value<QColor>(), accepted ? colour : kDefaultPick);
        QCOMPARE(change.count(), 0);
    }

    void dragEmitsOnlyForAcceptedPixels()
    {
        QWidget host;
        CirclePalette* palette = makeWheel(&host);
        QSignalSpy change(palette, SIGNAL(signal_palette_change_value(QColor)));
        QSignalSpy value(palette, SIGNAL(signal_palette_value(QColor)));

        // A move without a press is not a drag.
        move(palette, QPointF(12, 95), Qt::NoButton);
        QCOMPARE(change.count(), 0);

        press(palette, QPointF(95, 95)); // transparent centre: dragging, nothing picked
        move(palette, QPointF(12, 95));
        QCOMPARE(change.count(), 1);
        QCOMPARE(change.at(0).at(0).value<QColor>(), QColor(10, 200, 30));
        move(palette, QPointF(60, 95));  // inside the hole
        move(palette, QPointF(300, 95)); // outside the image
        move(palette, QPointF(11, 95));  // black
        QCOMPARE(change.count(), 1);
        QCOMPARE(palette->GetSelectColor(), QColor(10, 200, 30));
        move(palette, QPointF(95, 5));
        QCOMPARE(change.count(), 2);
        // The release is over the transparent centre, so the reported kRing comes from the last
        // accepted move and not from the pixel under the pointer.
        release(palette, QPointF(95, 95), Qt::RightButton); // any button ends it
        QCOMPARE(value.count(), 1);
        QCOMPARE(value.at(0).at(0).value<QColor>(), kRing);
        move(palette, QPointF(12, 95));
        QCOMPARE(change.count(), 2);
    }

    // A colour set from outside is the wheel's colour: the disc shows it as
    // it is, the marker moves to the nearest pickable pixel, and a repaint or
    // a click beside the ring keeps it.
    void setColourMovesTheMarker_data()
    {
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<QPoint>("marker");
        QTest::newRow("a wheel pixel") << QColor(10, 200, 30) << QPoint(12, 95);
        QTest::newRow("near that pixel") << QColor(14, 190, 40) << QPoint(12, 95);
        // By squared RGB distance (0, 0, 250) is 52800 from the ring and 60541 from the runner-up
        // (3, 4, 4). The ring's pixels all tie, and the first in row order, (95, 0), is expected.
        QTest::newRow("nearest is the ring: its first pixel") << QColor(0, 0, 250) << QPoint(95, 0);
        QTest::newRow("the default pick") << kDefaultPick << QPoint(140, 30);
    }

    void setColourMovesTheMarker()
    {
        QFETCH(QColor, colour);
        QFETCH(QPoint, marker);
        QWidget host;
        CirclePalette* palette = makeWheel(&host);
        QSignalSpy change(palette, SIGNAL(signal_palette_change_value(QColor)));
        QSignalSpy value(palette, SIGNAL(signal_palette_value(QColor)));
        palette->SetSelectColor(colour);
        QCOMPARE(change.count() + value.count(), 0);
        const QImage image = render(palette);
        QCOMPARE(palette->GetSelectColor(), colour);
        QCOMPARE(image.pixelColor(95, 95), colour);
        auto whitishAt = [&image](QPoint at) {
            int n = 0;
            // For the marker at (95, 0) the window begins at y -1. QImage::pixelColor returns an
            // invalid colour there, whose channels read 0, so that row adds nothing.
            for (int y = at.y() - 1; y <= at.y() + 10; ++y)
                for (int x = at.x() - 1; x <= at.x() + 10; ++x) {
                    const QColor c = image.pixelColor(x, y);
                    n += (c.red() > 180 && c.green() > 180 && c.blue() > 180) ? 1 : 0;
                }
            return n;
        };
        QVERIFY2(whitishAt(marker) >= 8, qPrintable(QString::number(whitishAt(marker))));
        if (marker != QPoint(140, 30))
            QCOMPARE(whitishAt(QPoint(140, 30)), 0);

        // The press is refused, so the release must report the colour that was set, even if that
        // exact colour doesn't occur on the wheel.
        press(palette, QPointF(95, 95));   // the transparent centre
        release(palette, QPointF(95, 95));
        QCOMPARE(value.count(), 1);
        QCOMPARE(value.at(0).at(0).value<QColor>(), colour);
        // An invalid colour changes nothing.
        palette->SetSelectColor(QColor());
        render(palette);
        QCOMPARE(palette->GetSelectColor(), colour);
    }

    void colourButtonPaintsItsSwatch()
    {
        QWidget host;
        QButtonGroup group;
        auto* first = new ColorButton(&host);
        auto* second = new ColorButton(&host);
        first->setGeometry(0, 0, 30, 20);
        second->setGeometry(40, 0, 30, 20);
        group.addButton(first, 0);
        group.addButton(second, 1);
        QCOMPARE(pixel(first, 15, 10), QColor(0, 255, 255));
        first->setColor(QColor(200, 40, 40));
        QCOMPARE(pixel(first, 0, 0), QColor(200, 40, 40));
        QCOMPARE(pixel(first, 15, 10), QColor(200, 40, 40));

        QSignalSpy toggled(&group, SIGNAL(buttonToggled(int, bool)));
        press(first, QPointF(5, 5));
        release(first, QPointF(5, 5));
        QVERIFY(first->isChecked());
        QCOMPARE(toggled.count(), 1);
        // Checked: a 2-pixel white frame inside the edge.
        const QImage image = render(first);
        // On a 30-pixel button the frame covers x 0, 1, 28 and 29, so x 3 and the middle keep the
        // swatch colour.
        QCOMPARE(image.pixelColor(0, 10), QColor(255, 255, 255));
        QCOMPARE(image.pixelColor(1, 10), QColor(255, 255, 255));
        QCOMPARE(image.pixelColor(28, 10), QColor(255, 255, 255));
        QCOMPARE(image.pixelColor(15, 0), QColor(255, 255, 255));
        QCOMPARE(image.pixelColor(15, 10), QColor(200, 40, 40));
        QCOMPARE(image.pixelColor(3, 10), QColor(200, 40, 40));

        // Exclusive within the group.
        press(second, QPointF(5, 5));
        release(second, QPointF(5, 5));
        QVERIFY(second->isChecked());
        QVERIFY(!first->isChecked());
        QCOMPARE(pixel(first, 0, 10), QColor(200, 40, 40));

        // Disabled swatches ignore the mouse.
        first->setEnabled(false);
        press(first, QPointF(5, 5));
        release(first, QPointF(5, 5));
        QVERIFY(!first->isChecked());
    }

    void colourButtonRepaintsOnlyOnChange()
    {
        QWidget host;
        host.resize(100, 50);
        auto* swatch = new ColorButton(&host);
        swatch->setGeometry(0, 0, 30, 20);
        host.show();
        // A hidden widget gets no paint events, so the window has to be exposed first; otherwise a
        // count of 0 would prove nothing.
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        QCoreApplication::processEvents();  // the first paints are done

        int paints = 0;
        // A local class can't use the local variable paints directly, so it gets a pointer.
        // Returning false lets the event go on to the swatch, which still paints.
        struct Counter : QObject {
            int* count;
            explicit Counter(int* c) : count(c) {}
            bool eventFilter(QObject*, QEvent* e) override
            {
                if (e->type() == QEvent::Paint)
                    ++*count;
                return false;
            }
        } counter(&paints);
        swatch->installEventFilter(&counter);
        swatch->setColor(QColor(0, 255, 255)); // the current colour
        QCoreApplication::processEvents();  // a repaint it asked for has run
        QCOMPARE(paints, 0);
        swatch->setColor(QColor(1, 2, 3));
        QTRY_VERIFY(paints > 0);
        swatch->removeEventFilter(&counter);
    }

    void customAreaFillsWithItsColour()
    {
        QWidget host;
        auto* area = new CustomArea(&host);
        area->setGeometry(0, 0, 20, 10);
        QCOMPARE(pixel(area, 19, 9), QColor(46, 48, 50));
        area->setAreaColor(QColor(52, 52, 52));
        QCOMPARE(pixel(area, 0, 0), QColor(52, 52, 52));
    }

    void paletteBarHues_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("pressX");
        QTest::addColumn<QColor>("selected");
        // Strip width 360: one degree per pixel, thumb x = press x - 5.
        QTest::newRow("start") << 370 << 2 << QColor::fromHslF(0.0, 1.0, 0.5);
        // Press 185 puts the thumb at 180, and 180 / 360 gives hue 0.5. Press 900 is clamped to
        // 360, where hue 1.0 is the same red as 0.0.
        QTest::newRow("cyan") << 370 << 185 << QColor::fromHslF(0.5, 1.0, 0.5);
        QTest::newRow("end wraps to red") << 370 << 900 << QColor::fromHslF(0.0, 1.0, 0.5);
        // Too narrow for a strip: no hue range, and nothing divides by zero.
        QTest::newRow("narrow 10") << 10 << 6 << QColor::fromHslF(0.0, 1.0, 0.5);
        QTest::newRow("narrow 4") << 4 << 3 << QColor::fromHslF(0.0, 1.0, 0.5);
    }

    void paletteBarHues()
    {
        QFETCH(int, width);
        QFETCH(int, pressX);
        QFETCH(QColor, selected);
        QWidget host;
        auto* bar = new PaletteBar(&host);
        bar->setPixmap(sprite(QStringLiteral("thumb.png"), 40, 10));
        bar->setGeometry(0, 0, width, 30);
        QSignalSpy done(bar, SIGNAL(signal_palettepar_value()));
        press(bar, QPointF(pressX, 15));
        release(bar, QPointF(pressX, 15));
        QCOMPARE(done.count(), 1);
        render(bar);
        QCOMPARE(bar->GetSelectColor(), selected);
        // One step each way runs the wheel handling on the narrow bars too. PaletteHSLToRGB(0) has
        // no saturation, so it gives the same grey for whichever hue the thumb ends on.
        wheel(bar, 120);
        wheel(bar, -120);
        render(bar);
        QCOMPARE(bar->PaletteHSLToRGB(0), QColor(127, 127, 127));
    }

    void paletteBarHslConversion()
    {
        QWidget host;
        auto* bar = new PaletteBar(&host);
        bar->setGeometry(0, 0, 370, 30);
        press(bar, QPointF(0, 15)); // thumb at 0: hue 0
        release(bar, QPointF(0, 15));
        // The argument acts as saturation on a scale to 200, with lightness 0.5. For 100 the
        // channels are 0.75 and 0.25 of 255, that is 191.25 and 63.75; the expected 191 and 63
        // show that fractions are cut off, not rounded.
        QCOMPARE(bar->PaletteHSLToRGB(200), QColor(255, 0, 0));
        QCOMPARE(bar->PaletteHSLToRGB(100), QColor(191, 63, 63));
        QCOMPARE(bar->PaletteHSLToRGB(0), QColor(127, 127, 127));
        // Thumb at 120 degrees: green.
        press(bar, QPointF(125, 15));
        release(bar, QPointF(125, 15));
        const QColor green = bar->PaletteHSLToRGB(200);
        QVERIFY(green.green() >= 254 && green.red() <= 1 && green.blue() <= 1);
    }

    void paletteBarDragAndWheel()
    {
        QWidget host;
        auto* bar = new PaletteBar(&host);
        bar->setGeometry(0, 0, 370, 30);
        // The thumb starts at 180; a press away from it only jumps.
        press(bar, QPointF(50, 15));
        // The press moved the thumb to 45 without starting a drag, so this move is ignored;
        // following it would give hue 295.
        move(bar, QPointF(300, 15));
        release(bar, QPointF(300, 15));
        render(bar);
        QCOMPARE(bar->GetSelectColor(), QColor::fromHslF(45.0 / 360.0, 1.0, 0.5));
        // A press on the thumb (x 45..54) drags it.
        press(bar, QPointF(47, 15));
        // The thumb lands at 245 - 5 = 240. The 2-pixel offset at which it was grabbed isn't kept,
        // as that would give 243.
        move(bar, QPointF(245, 15));
        release(bar, QPointF(245, 15));
        render(bar);
        QCOMPARE(bar->GetSelectColor(), QColor::fromHslF(240.0 / 360.0, 1.0, 0.5));
        // Wheel: 2 pixels per step, clamped to the strip.
        wheel(bar, 120);
        render(bar);
        QCOMPARE(bar->GetSelectColor(), QColor::fromHslF(242.0 / 360.0, 1.0, 0.5));
        // From 242, 200 steps of 2 pixels would end 158 below zero, so the result shows the clamp
        // at the left end.
        for (int i = 0; i < 200; ++i)
            wheel(bar, -120);
        render(bar);
        QCOMPARE(bar->GetSelectColor(), QColor::fromHslF(0.0, 1.0, 0.5));
    }
};

ARDEL_TEST_MAIN(TestColour)
#include "tst_colour.moc"
