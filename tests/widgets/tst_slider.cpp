/*
 * Tests a stepped slider and a progress bar by painting them and probing single pixels, and by
 * sending mouse and wheel events while recording signals. Both use a generated image whose upper
 * half is the fill and lower half the background, so a pixel's colour tells which part was drawn
 * there. On the slider a press or drag emits signal_slider_change when the value changes, a
 * release emits signal_slider_process, a wheel step emits just the latter, and setProcess emits
 * neither. Extreme, empty and inverted ranges and missing images are covered as well.
 */
#include "TestMain.h"

#include <QPainter>
#include <QSignalSpy>

#include <climits>

#include "WidgetFixtures.h"
#include "widgets/ProcessCtrl.h"
#include "widgets/SliderCtrl.h"

using namespace fixtures;

namespace {

// Opaque colours that differ from each other, so fill, background and unpainted (transparent)
// pixels can be told apart.
const QColor kFill(250, 200, 150);
const QColor kBack(60, 60, 60);

// A two-part bar image: the fill on top, the background below.
QString barImage(int width = 240, int height = 44)
{
    // The halves are 22 rows each at the default height. Subtracting height / 2 below gives an odd
    // row to the background, so no row stays uninitialised.
    QImage image(width, height, QImage::Format_ARGB32);
    QPainter painter(&image);
    painter.fillRect(QRect(0, 0, width, height / 2), kFill);
    painter.fillRect(QRect(0, height / 2, width, height - height / 2), kBack);
    // Painting must have ended before the image is written out.
    painter.end();
    // The size is part of the file name, so images of different sizes do not overwrite each other.
    return writePng(QStringLiteral("bar-%1x%2.png").arg(width).arg(height), image);
}

// The Key tab's slider: 280 x 40, thumb 16 x 27, track 240 wide.
SliderCtrl* makeSlider(QWidget* host)
{
    auto* slider = new SliderCtrl(host);
    slider->setGeometry(0, 0, 280, 40);
    slider->setPixmap(sprite(QStringLiteral("thumb.png"), 64, 27), barImage());
    return slider;
}

} // namespace

class TestSlider : public QObject
{
    Q_OBJECT
private slots:
    void thumbAndFillFollowTheValue_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("thumbX");
        QTest::addColumn<int>("fillProbe");  // a fill column beside the thumb, or -1
        QTest::addColumn<int>("emptyProbe"); // a column with no fill, or -1
        QTest::newRow("0") << 0 << 0 << -1 << 100;
        // The thumb moves 240 / 5 = 48 pixels per value, so value 2 puts it at 96. The fill ends
        // where the thumb begins, which makes column 95 the last one with fill.
        QTest::newRow("2") << 2 << 96 << 95 << 120;
        QTest::newRow("5") << 5 << 240 << 239 << -1;
    }

    void thumbAndFillFollowTheValue()
    {
        QFETCH(int, value);
        QFETCH(int, thumbX);
        QFETCH(int, fillProbe);
        QFETCH(int, emptyProbe);
        QWidget host;
        SliderCtrl* slider = makeSlider(&host);
        slider->setProcess(value);
        QCOMPARE(slider->getProcess(), value);
        // Fill and background are drawn two rows apart: rows 2 and 3 can show fill alone, rows 24
        // and 25 background alone. The probes use these rows to check each part separately.
        const QImage image = render(slider);
        // Thumb frame 0 at thumb x, 16 x 27.
        QCOMPARE(image.pixelColor(thumbX, 0), kFrame[0]);
        QCOMPARE(image.pixelColor(thumbX + 15, 26), kFrame[0]);
        // The background: rows 4..25 from x 8, 240 wide.
        QCOMPARE(image.pixelColor(200, 24), kBack);
        QCOMPARE(image.pixelColor(200, 25), kBack);
        QCOMPARE(image.pixelColor(200, 26).alpha(), 0);
        // The fill: rows 2..23 from x 8 up to the thumb position.
        if (fillProbe >= 0) {
            QCOMPARE(image.pixelColor(8, 2), kFill);
            QCOMPARE(image.pixelColor(fillProbe, 2), kFill);
            QCOMPARE(image.pixelColor(fillProbe, 23), kFill);
            QCOMPARE(image.pixelColor(7, 2).alpha(), 0);
        }
        if (emptyProbe >= 0) {
            // Row 3 lies above the background, so a column without fill is transparent there,
            // while row 10 of the same column shows the background.
            QCOMPARE(image.pixelColor(emptyProbe, 3).alpha(), 0);
            QCOMPARE(image.pixelColor(emptyProbe, 10), kBack);
        }
    }

    void valueZones_data()
    {
        QTest::addColumn<qreal>("x");
        QTest::addColumn<int>("value");
        // Mouse positions map to zones 40 pixels wide, which is the 240-pixel track shared by six
        // values: 199 / 40 gives 4. This differs from the 48 pixels between thumb positions, so
        // the thumb need not lie under the pointer.
        QTest::newRow("0") << 0.0 << 0;
        QTest::newRow("10") << 10.0 << 0;
        QTest::newRow("39") << 39.0 << 0;
        // The position is rounded to a whole pixel before the division, so 39.5 becomes 40 and
        // falls into the next zone.
        QTest::newRow("39.5 rounds up") << 39.5 << 1;
        QTest::newRow("40") << 40.0 << 1;
        QTest::newRow("79") << 79.0 << 1;
        QTest::newRow("120") << 120.0 << 3;
        QTest::newRow("199") << 199.0 << 4;
        QTest::newRow("200") << 200.0 << 5;
        // 279 / 40 would give 6, which is limited to the maximum of 5.
        QTest::newRow("279") << 279.0 << 5;
    }

    void valueZones()
    {
        QFETCH(qreal, x);
        QFETCH(int, value);
        QWidget host;
        SliderCtrl* slider = makeSlider(&host);
        QSignalSpy change(slider, SIGNAL(signal_slider_change(int)));
        QSignalSpy settled(slider, SIGNAL(signal_slider_process(int)));
        press(slider, QPointF(x, 20));
        QCOMPARE(slider->getProcess(), value);
        // A change is reported only when the value moved off 5.
        QCOMPARE(change.count(), value == 5 ? 0 : 1);
        if (value != 5)
            QCOMPARE(change.at(0).at(0).toInt(), value);
        QCOMPARE(settled.count(), 0);
        // Dragging shows thumb frame 1.
        QCOMPARE(pixel(slider, slider->getProcess() * 48, 13), kFrame[1]);
        release(slider, QPointF(x, 20));
        QCOMPARE(settled.count(), 1);
        QCOMPARE(settled.at(0).at(0).toInt(), value);
        QCOMPARE(pixel(slider, slider->getProcess() * 48, 13), kFrame[0]);
    }

    void dragAndRelease()
    {
        QWidget host;
        SliderCtrl* slider = makeSlider(&host);
        QSignalSpy change(slider, SIGNAL(signal_slider_change(int)));
        QSignalSpy settled(slider, SIGNAL(signal_slider_process(int)));
        // A move without a press does nothing.
        move(slider, QPointF(10, 20), Qt::NoButton);
        QCOMPARE(slider->getProcess(), 5);

        press(slider, QPointF(10, 20));
        move(slider, QPointF(130, 20));
        move(slider, QPointF(135, 20)); // same zone: no signal
        move(slider, QPointF(-50, 20)); // left of the widget: the minimum
        move(slider, QPointF(900, 20)); // far right: the maximum
        QCOMPARE(settled.count(), 0);
        release(slider, QPointF(900, 20));
        QList<int> changes;
        for (const QList<QVariant>& args : change)
            changes << args.at(0).toInt();
        // The five positions 10, 130, 135, -50 and 900 give the values 0, 3, 3, 0 and 5. The
        // repeated 3 is dropped, and positions outside the widget are limited to the ends.
        QCOMPARE(changes, (QList<int>{ 0, 3, 0, 5 }));
        QCOMPARE(settled.count(), 1);
        QCOMPARE(settled.at(0).at(0).toInt(), 5);

        // A release without a change still reports the value.
        press(slider, QPointF(250, 20));
        release(slider, QPointF(250, 20));
        // The release reports once per press even though the value was 5 before and after, while
        // the change count stays at 4.
        QCOMPARE(settled.count(), 2);
        QCOMPARE(settled.at(1).at(0).toInt(), 5);
        QCOMPARE(change.count(), 4);
    }

    void otherButtonsAreIgnored()
    {
        QWidget host;
        SliderCtrl* slider = makeSlider(&host);
        QSignalSpy change(slider, SIGNAL(signal_slider_change(int)));
        QSignalSpy settled(slider, SIGNAL(signal_slider_process(int)));
        // Accepting this press would set the value to 0, since column 10 lies in the first zone,
        // so a value still at 5 shows that the button was checked.
        press(slider, QPointF(10, 20), Qt::RightButton);
        move(slider, QPointF(50, 20), Qt::RightButton);
        release(slider, QPointF(50, 20), Qt::RightButton);
        QCOMPARE(slider->getProcess(), 5);
        QCOMPARE(change.count() + settled.count(), 0);
    }

    void wheelSteps()
    {
        QWidget host;
        SliderCtrl* slider = makeSlider(&host);
        QSignalSpy settled(slider, SIGNAL(signal_slider_process(int)));
        QSignalSpy change(slider, SIGNAL(signal_slider_change(int)));
        wheel(slider, 120); // at the maximum: nothing
        QCOMPARE(settled.count(), 0);
        wheel(slider, -120);
        QCOMPARE(slider->getProcess(), 4);
        QCOMPARE(settled.count(), 1);
        QCOMPARE(settled.at(0).at(0).toInt(), 4);
        // Each event counts as one step whatever its size. Four of the six bring the value from 4
        // to 0 and the last two change nothing, so the count rises from 1 to 5.
        for (int i = 0; i < 6; ++i)
            wheel(slider, -15);
        QCOMPARE(slider->getProcess(), 0);
        QCOMPARE(settled.count(), 5);
        // Even a delta of 1 moves the value a full step up; the sign alone decides the direction.
        wheel(slider, 1);
        QCOMPARE(slider->getProcess(), 1);
        // Wheel steps report the settled value directly, without the change signal that a drag
        // uses.
        QCOMPARE(change.count(), 0);
    }

    void setProcessClampsAndEmitsNothing_data()
    {
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("input");
        QTest::addColumn<int>("shown");
        QTest::newRow("above") << 0 << 5 << 9 << 5;
        QTest::newRow("below") << 0 << 5 << -1 << 0;
        QTest::newRow("inside") << 0 << 5 << 3 << 3;
        QTest::newRow("empty range") << 3 << 3 << 0 << 3;
        // An inverted range clamps to the minimum first, then the maximum.
        QTest::newRow("inverted, low") << 4 << 2 << 0 << 2;
        QTest::newRow("inverted, high") << 4 << 2 << 9 << 2;
        // The distance from INT_MIN to INT_MAX does not fit an int, so position arithmetic on this
        // range needs a wider type.
        QTest::newRow("extreme") << INT_MIN << INT_MAX << INT_MAX << INT_MAX;
    }

    void setProcessClampsAndEmitsNothing()
    {
        QFETCH(int, minimum);
        QFETCH(int, maximum);
        QFETCH(int, input);
        QFETCH(int, shown);
        QWidget host;
        SliderCtrl* slider = makeSlider(&host);
        slider->setMinProcess(minimum);
        slider->setMaxProcess(maximum);
        // The spies start after the limits are set, so the zero count below speaks for setProcess
        // alone.
        QSignalSpy change(slider, SIGNAL(signal_slider_change(int)));
        QSignalSpy settled(slider, SIGNAL(signal_slider_process(int)));
        slider->setProcess(input);
        QCOMPARE(slider->getProcess(), shown);
        QCOMPARE(change.count() + settled.count(), 0);
        render(slider);
        // The mouse and the wheel work on any range without failing.
        press(slider, QPointF(130, 20));
        move(slider, QPointF(279, 20));
        release(slider, QPointF(279, 20));
        wheel(slider, -120);
        wheel(slider, 120);
        render(slider);
    }

    void emptyRangeKeepsTheThumbAtTheStart()
    {
        QWidget host;
        SliderCtrl* slider = makeSlider(&host);
        // Minimum and maximum are equal, so the thumb formula would divide by 5 - 5 = 0. The
        // expected answer is the start of the track, although the value equals the maximum.
        slider->setMinProcess(5);
        slider->setMaxProcess(5);
        // The width has to differ from the 280 set before, as resizing to the same size would not
        // cause a new layout.
        slider->resize(281, 40); // lays out again
        QCOMPARE(pixel(slider, 0, 13), kFrame[0]);
    }

    void missingTrackImage()
    {
        QWidget host;
        auto* slider = new SliderCtrl(&host);
        slider->setGeometry(0, 0, 280, 40);
        slider->setPixmap(sprite(QStringLiteral("thumb.png"), 64, 27), missing());
        QSignalSpy change(slider, SIGNAL(signal_slider_change(int)));
        press(slider, QPointF(10, 20));
        release(slider, QPointF(10, 20));
        // Without a track image there is no width to turn a mouse position into a value, so the
        // press leaves 5 in place.
        QCOMPARE(slider->getProcess(), 5);
        QCOMPARE(change.count(), 0);
        slider->setProcess(2);
        // The value may still be set from code, but without a track width the thumb stays at
        // column 0.
        QCOMPARE(pixel(slider, 0, 13), kFrame[0]);
        // A missing thumb too: nothing to draw, nothing fails.
        slider->setPixmap(missing(), missing());
        render(slider);
    }

    void progressFillWidth_data()
    {
        QTest::addColumn<int>("percent");
        QTest::addColumn<int>("fillWidth");
        QTest::newRow("0") << 0 << 0;
        // The fill is 300 * 37 / 100 = 111 pixels wide, so column 110 is its last and column 111
        // is empty.
        QTest::newRow("37") << 37 << 111;
        QTest::newRow("100") << 100 << 300;
        QTest::newRow("negative") << -20 << 0;
        // 300 * INT_MAX would overflow an int, so the percentage has to be limited, or the product
        // widened, before the division.
        QTest::newRow("huge") << INT_MAX << 300;
        QTest::newRow("most negative") << INT_MIN << 0;
    }

    void progressFillWidth()
    {
        QFETCH(int, percent);
        QFETCH(int, fillWidth);
        QWidget host;
        auto* bar = new ProcessCtrl(&host);
        bar->setGeometry(0, 0, 300, 30);
        bar->setPixmap(barImage());
        QCOMPARE(bar->getProcess(), 5);
        bar->setProcess(percent);
        // The progress bar hands back the value it was given, even -20 or INT_MAX. Unlike on the
        // slider, limits show up in the painting and not in the stored value.
        QCOMPARE(bar->getProcess(), percent);
        const QImage image = render(bar);
        // Background from row 3 over the whole width.
        QCOMPARE(image.pixelColor(299, 24), kBack);
        QCOMPARE(image.pixelColor(0, 24), kBack);
        // The fill from row 0.
        if (fillWidth > 0) {
            QCOMPARE(image.pixelColor(0, 1), kFill);
            QCOMPARE(image.pixelColor(fillWidth - 1, 1), kFill);
        }
        if (fillWidth < 300)
            QCOMPARE(image.pixelColor(fillWidth, 1).alpha(), 0);
    }
};

ARDEL_TEST_MAIN(TestSlider)
#include "tst_slider.moc"
