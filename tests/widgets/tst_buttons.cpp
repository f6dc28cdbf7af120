/*
 * Checks how the sprite buttons choose and place their frames, and which signals a mouse gesture
 * gives. Most tests write a sprite of known colours, put a button on a host widget that is never
 * shown, send it events and compare single pixels with the expected frame. Frames 0 to 3 stand for
 * normal, hover, pressed and disabled. The button keeps its state between events, so the order of
 * enter, press, release and leave within a test decides what each probe should see.
 */
#include "TestMain.h"

#include <QSignalSpy>

#include "WidgetFixtures.h"
#include "widgets/FuncButton.h"
#include "widgets/IconButton.h"
#include "widgets/ImageButton.h"
#include "widgets/MButton.h"
#include "widgets/ProfileButton.h"
#include "widgets/SwitchButton.h"
#include "widgets/tabButton.h"

using namespace fixtures;

namespace {

// Makes a button of the named class on the sprite, sized to one frame.
QPushButton* makeButton(const QString& kind, QWidget* host, const QString& path, int frameWidth, int height)
{
    // kind has to be one of the five names below, since any other leaves the pointer null when the
    // geometry is set. The host is the parent and deletes the button.
    QPushButton* button = nullptr;
    if (kind == QLatin1String("MButton")) {
        auto* b = new MButton(host);
        b->setPixmap(path, 0);
        button = b;
    } else if (kind == QLatin1String("MButton16")) {
        // The same class as MButton, but with 16 as the second argument, which makes the frame
        // stretch over the button instead of keeping its natural size.
        auto* b = new MButton(host);
        b->setPixmap(path, 16);
        button = b;
    } else if (kind == QLatin1String("ImageButton")) {
        auto* b = new ImageButton(host);
        b->setPixmap(path);
        button = b;
    } else if (kind == QLatin1String("tabButton")) {
        auto* b = new tabButton(host);
        b->setPixmap(path);
        button = b;
    } else if (kind == QLatin1String("SwitchButton")) {
        auto* b = new SwitchButton(host);
        // The first sprite is for the switched-on state and the second for off. The "on" sprite is
        // exactly four frames wide, so it has no leftover columns: a 347 wide "off" sprite has
        // frames of 86 and is paired with an "on" sprite of 344.
        b->setPixmap(sprite(QStringLiteral("on-%1.png").arg(frameWidth * 4), frameWidth * 4, height, kOnFrame),
                     path);
        button = b;
    }
    // Tab buttons centre their frame: give them exactly its size.
    button->setGeometry(0, 0, frameWidth + (kind == QLatin1String("tabButton") ? 0 : 3), height);
    return button;
}

} // namespace

// QtTest runs each private slot as a test, and a slot ending in _data supplies the rows for the
// one it is named after. Each test makes its own host, so no button state carries over from one
// row to the next.
class TestButtons : public QObject
{
    Q_OBJECT
private slots:
    void spriteCutting_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("spriteWidth");
        // Five kinds by six widths make 30 rows. Widths 344 to 347 leave remainders 0 to 3 when
        // divided by four; 80 and 83 repeat the two extremes on a small sprite.
        for (const char* kind : { "MButton", "MButton16", "ImageButton", "tabButton", "SwitchButton" }) {
            for (int width : { 344, 345, 346, 347, 80, 83 })
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(kind)).arg(width)))
                    << QString::fromLatin1(kind) << width;
        }
    }

    // Frame i is W/4 wide from i*W/4; the leftover columns never show.
    void spriteCutting()
    {
        QFETCH(QString, kind);
        QFETCH(int, spriteWidth);
        // Integer division drops the remainder, so 344 and 347 both expect frames of 86.
        const int frameWidth = spriteWidth / 4;
        const int height = kind == QLatin1String("MButton16") ? 40 : 25;
        QWidget host;
        const QString path = sprite(QStringLiteral("cut-%1.png").arg(spriteWidth), spriteWidth, height);
        QPushButton* button = makeButton(kind, &host, path, frameWidth, height);
        if (kind == QLatin1String("MButton16")) {
            // Stretched over the whole button: the frame fills it.
            button->resize(120, height);
            // The far corner lies well beyond the natural frame width of at most 86, so it has
            // colour only if the frame was stretched.
            QCOMPARE(pixel(button, 119, 39), kFrame[0]);
            QCOMPARE(pixel(button, 0, 0), kFrame[0]);
            return;
        }
        // A new switch is off, so its normal and hover frames come from the "off" sprite.
        const QColor* normal = kind == QLatin1String("SwitchButton") ? kOffFrameColours() : kFrame;
        QCOMPARE(pixel(button, 0, 0), normal[0]);
        // The frame's last column and row: a frame cut too narrow or too low would leave this
        // pixel unpainted.
        QCOMPARE(pixel(button, frameWidth - 1, height - 1), normal[0]);
        if (kind != QLatin1String("tabButton")) {
            // Drawn at natural size from the top-left corner: nothing beyond.
            QVERIFY(blank(button, frameWidth, 0));
            // makeButton() adds three columns to the frame width, so this is the button's last
            // one. For sprite 83 the button is 23 wide, the frame fills columns 0 to 19, and 20
            // and 22 are probed.
            QVERIFY(blank(button, frameWidth + 2, height - 1));
        }

        enter(button);
        // The right-hand column of the hover frame, next to where frame 2 or a leftover column
        // begins in the sprite.
        QCOMPARE(pixel(button, frameWidth - 1, 0), normal[1]);
        press(button, QPointF(2, 2));
        if (kind == QLatin1String("SwitchButton")) {
            // The press flipped the switch: the "on" sprite's pressed frame.
            QCOMPARE(pixel(button, frameWidth - 1, 0), kOnFrame[2]);
        } else {
            QCOMPARE(pixel(button, frameWidth - 1, 0), normal[2]);
        }
        release(button, QPointF(2, 2));
        leave(button);
    }

    void disabledButtonsShowFrameThree_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("spriteWidth");
        QTest::newRow("MButton 344") << "MButton" << 344;
        QTest::newRow("MButton 347") << "MButton" << 347;
        QTest::newRow("MButton border 16") << "MButton16" << 344;
        QTest::newRow("ImageButton 80") << "ImageButton" << 80;
        QTest::newRow("ImageButton 83") << "ImageButton" << 83;
    }

    void disabledButtonsShowFrameThree()
    {
        QFETCH(QString, kind);
        QFETCH(int, spriteWidth);
        QWidget host;
        const int frameWidth = spriteWidth / 4;
        QPushButton* button = makeButton(kind, &host, sprite(QStringLiteral("dis-%1.png").arg(spriteWidth),
                                                             spriteWidth, 25),
                                         frameWidth, 25);
        // Hovering first gives the button a state other than normal, which the last check needs.
        enter(button);
        button->setEnabled(false);
        QCOMPARE(pixel(button, 0, 0), kFrame[3]);
        QCOMPARE(pixel(button, frameWidth - 1, 24), kFrame[3]);
        // Disabled, it ignores the mouse and keeps the state it had.
        leave(button);
        // Sent straight to the disabled button, this must change nothing that shows up later.
        press(button, QPointF(2, 2));
        QCOMPARE(pixel(button, 0, 0), kFrame[3]);
        button->setEnabled(true);
        // Still the hover frame: 0 would mean that the leave got through while disabled, and 2
        // that the press did.
        QCOMPARE(pixel(button, 0, 0), kFrame[1]);
    }

    void disabledCaptionIsGrey()
    {
        QWidget host;
        auto* button = new MButton(&host);
        button->setPixmap(sprite(QStringLiteral("caption.png"), 344, 25), 16);
        button->setGeometry(0, 0, 100, 40);
        button->setText(QStringLiteral("HHHH"));
        QFont font = button->font();
        // Large bold letters have solid strokes. Only pixels of exactly the caption colour are
        // counted, so the blended ones at smoothed edges do not help to pass the threshold of 20.
        font.setPixelSize(30);
        font.setBold(true);
        button->setFont(font);
        // The first colour is expected at rest and the second under the pointer; the third is not
        // exercised here. None of them occurs in the sprite, so a match has to come from the text.
        button->setColor(QColor(1, 2, 3), QColor(4, 5, 6), QColor(7, 8, 9));

        auto countPixels = [&](const QColor& colour) {
            const QImage image = button->grab().toImage();
            int count = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    count += image.pixelColor(x, y) == colour ? 1 : 0;
            return count;
        };
        QVERIFY(countPixels(QColor(1, 2, 3)) > 20);
        enter(button);
        QVERIFY(countPixels(QColor(4, 5, 6)) > 20);
        button->setEnabled(false);
        QVERIFY(countPixels(QColor(128, 128, 128)) > 20);
        // No leave was sent, so the button is still hovered, yet grey has to replace the hover
        // colour entirely.
        QCOMPARE(countPixels(QColor(4, 5, 6)), 0);
    }

    void checkedTabShowsFrameTwo()
    {
        QWidget host;
        auto* tab = new tabButton(&host);
        // Frames are 120 / 4 = 30 wide and 17 high, so inside the 40 x 27 tab the last painted
        // pixel is (5 + 29, 5 + 16) = (34, 21).
        tab->setPixmap(sprite(QStringLiteral("tab.png"), 120, 17));
        tab->setGeometry(0, 0, 40, 27);
        // Centred: (40 - 30) / 2 = 5, (27 - 17) / 2 = 5.
        QVERIFY(blank(tab, 4, 5));
        QCOMPARE(pixel(tab, 5, 5), kFrame[0]);
        QCOMPARE(pixel(tab, 34, 21), kFrame[0]);
        QVERIFY(blank(tab, 35, 21));

        QSignalSpy clicked(tab, SIGNAL(clicked(bool)));
        QSignalSpy toggled(tab, SIGNAL(toggled(bool)));
        tab->setTabCheck(true);
        QCOMPARE(pixel(tab, 5, 5), kFrame[2]);
        enter(tab);
        // Being checked outranks hover and press, so the picture stays the same through the whole
        // gesture.
        QCOMPARE(pixel(tab, 5, 5), kFrame[2]);
        press(tab, QPointF(10, 10));
        QCOMPARE(pixel(tab, 5, 5), kFrame[2]);
        release(tab, QPointF(10, 10));
        // A tab that is already checked still reports a click.
        QCOMPARE(clicked.count(), 1);
        // Reset so that the next count covers only the call to setTabCheck(false).
        clicked.clear();
        tab->setTabCheck(false);
        // The pointer never left, so unchecking uncovers the hover frame rather than the normal
        // one.
        QCOMPARE(pixel(tab, 5, 5), kFrame[1]);
        QCOMPARE(clicked.count(), 0);
        // This spy was not cleared, so it covers both setTabCheck() calls and the click between
        // them.
        QCOMPARE(toggled.count(), 0);
        // Frame 2 is shown for a checked tab even when disabled.
        tab->setTabCheck(true);
        tab->setEnabled(false);
        QCOMPARE(pixel(tab, 5, 5), kFrame[2]);
    }

    void gestures_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QPointF>("releaseAt");
        QTest::addColumn<int>("clicks");
        QTest::newRow("MButton inside") << "MButton" << QPointF(5, 5) << 1;
        QTest::newRow("MButton outside") << "MButton" << QPointF(200, 5) << 0;
        QTest::newRow("ImageButton inside") << "ImageButton" << QPointF(5, 5) << 1;
        // Unlike the other kinds, ImageButton is expected to click wherever the button is let go.
        QTest::newRow("ImageButton outside") << "ImageButton" << QPointF(200, 5) << 1;
        // The outside points lie in different directions: right of the button at 200, left of it
        // at -3, and below its 20 rows at 90.
        QTest::newRow("tabButton outside") << "tabButton" << QPointF(-3, 5) << 0;
        QTest::newRow("SwitchButton inside") << "SwitchButton" << QPointF(5, 5) << 1;
        QTest::newRow("SwitchButton outside") << "SwitchButton" << QPointF(5, 90) << 0;
    }

    void gestures()
    {
        QFETCH(QString, kind);
        QFETCH(QPointF, releaseAt);
        QFETCH(int, clicks);
        QWidget host;
        QPushButton* button = makeButton(kind, &host, sprite(QStringLiteral("g.png"), 80, 20), 20, 20);
        QSignalSpy clicked(button, SIGNAL(clicked(bool)));
        press(button, QPointF(5, 5));
        if (auto* sw = qobject_cast<SwitchButton*>(button))
            QVERIFY(sw->m_checked); // flipped on the press already
        // Drags to the release point with the button held, as a real gesture would, so the widget
        // hears of the pointer going outside before the release.
        move(button, releaseAt);
        release(button, releaseAt);
        QCOMPARE(clicked.count(), clicks);
        // The signal carries Qt's own checked state, which stays false even for a switch whose
        // m_checked is true.
        if (clicks == 1)
            QCOMPARE(clicked.at(0).at(0).toBool(), false);
        // Letting go outside suppresses the switch's click but does not undo the flip made by the
        // press. No leave is sent either, so the hover frame is expected below for the outside
        // rows too.
        if (auto* sw = qobject_cast<SwitchButton*>(button))
            QVERIFY(sw->m_checked);
        // Released: the hover frame.
        QCOMPARE(pixel(button, 0, 0), kind == QLatin1String("SwitchButton") ? kOnFrame[1] : kFrame[1]);
    }

    void rightButtonIsIgnored_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("MButton") << "MButton";
        QTest::newRow("ImageButton") << "ImageButton";
        QTest::newRow("tabButton") << "tabButton";
        QTest::newRow("SwitchButton") << "SwitchButton";
    }

    void rightButtonIsIgnored()
    {
        QFETCH(QString, kind);
        QWidget host;
        QPushButton* button = makeButton(kind, &host, sprite(QStringLiteral("r.png"), 80, 20), 20, 20);
        QSignalSpy clicked(button, SIGNAL(clicked(bool)));
        QSignalSpy pressed(button, SIGNAL(pressed()));
        press(button, QPointF(5, 5), Qt::RightButton);
        // No enter was sent, so the button is still at rest, and a right press must not bring up
        // the pressed frame.
        QCOMPARE(pixel(button, 0, 0), kind == QLatin1String("SwitchButton") ? kOffFrameColours()[0] : kFrame[0]);
        release(button, QPointF(5, 5), Qt::RightButton);
        QCOMPARE(clicked.count(), 0);
        // pressed() is watched as well, because a button that took the press but gave no click
        // would pass the check above.
        QCOMPARE(pressed.count(), 0);
        if (auto* sw = qobject_cast<SwitchButton*>(button))
            QVERIFY(!sw->m_checked);
    }

    void setCheckEmitsNothing()
    {
        QWidget host;
        // The cast relies on the kind passed here. Sprite 148 gives frames of 37, which matches
        // the width argument.
        auto* sw = static_cast<SwitchButton*>(makeButton(QStringLiteral("SwitchButton"), &host,
                                                         sprite(QStringLiteral("s.png"), 148, 20), 37, 20));
        QSignalSpy clicked(sw, SIGNAL(clicked(bool)));
        QSignalSpy toggled(sw, SIGNAL(toggled(bool)));
        sw->setCheck(true);
        QVERIFY(sw->m_checked);
        QCOMPARE(pixel(sw, 0, 0), kOnFrame[0]);
        sw->setCheck(false);
        // Switched off again, it is back on the "off" sprite, which makeButton() cuts from kFrame.
        QCOMPARE(pixel(sw, 0, 0), kFrame[0]);
        // Both signals are counted over both setCheck() calls, so setting the switch from code
        // cannot be mistaken for a user's click.
        QCOMPARE(clicked.count() + toggled.count(), 0);
        // A left press flips it back on and the click follows on the release.
        press(sw, QPointF(3, 3));
        release(sw, QPointF(3, 3));
        QVERIFY(sw->m_checked);
        QCOMPARE(clicked.count(), 1);
    }

    void missingSpriteDrawsNothing()
    {
        QWidget host;
        auto* button = new MButton(&host);
        // Tried with border 16, so the stretching path has to cope with an image that did not
        // load.
        button->setPixmap(missing(), 16);
        button->setGeometry(0, 0, 50, 20);
        QVERIFY(blank(button, 10, 10));
        auto* image = new ImageButton(&host);
        image->setPixmap(missing());
        image->setGeometry(0, 0, 50, 20);
        QVERIFY(blank(image, 10, 10));
        // A sprite narrower than four pixels has no frames.
        auto* tiny = new tabButton(&host);
        // 3 / 4 is 0, so sprite() paints no frame and the file is all kNoFrame. Drawn whole and
        // centred in the 10 x 10 tab it would cover columns 3 to 5, and the probe at (5, 5) would
        // hit it.
        tiny->setPixmap(sprite(QStringLiteral("tiny.png"), 3, 3));
        tiny->setGeometry(0, 0, 10, 10);
        QVERIFY(blank(tiny, 5, 5));
    }

    void funcButtonShowsActiveImage()
    {
        QWidget host;
        QImage normal(30, 30, QImage::Format_ARGB32);
        normal.fill(kFrame[0]);
        QImage active(30, 30, QImage::Format_ARGB32);
        active.fill(kFrame[1]);
        auto* button = new FuncButton(&host, QString());
        button->setPixmap(writePng(QStringLiteral("fn.png"), normal), writePng(QStringLiteral("fa.png"), active));
        button->setGeometry(0, 0, 50, 40);
        // (50 - 30) / 2 = 10 and (40 - 30) / 2 = 5; the next check finds column 9 still empty.
        QCOMPARE(pixel(button, 10, 5), kFrame[0]); // centred at (10, 5)
        QVERIFY(blank(button, 9, 5));
        enter(button);
        QCOMPARE(pixel(button, 10, 5), kFrame[1]);
        leave(button);
        // The pointer has left, so the active image now comes from the check alone.
        button->setCheck(true);
        QCOMPARE(pixel(button, 10, 5), kFrame[1]);
    }

    void iconButtonsSkipMissingFrames_data()
    {
        QTest::addColumn<bool>("profile");
        QTest::newRow("IconButton") << false;
        QTest::newRow("ProfileButton") << true;
    }

    void iconButtonsSkipMissingFrames()
    {
        QFETCH(bool, profile);
        QWidget host;
        QPushButton* button = profile ? static_cast<QPushButton*>(new ProfileButton(&host, QStringLiteral("P")))
                                      : static_cast<QPushButton*>(new IconButton(&host, QStringLiteral("I")));
        // The setters are reached through the concrete class, so profile must match the object
        // created above; the lambdas let both classes run the same steps.
        auto setBkg = [&](const QString& path, int count) {
            if (profile)
                static_cast<ProfileButton*>(button)->setBkgPixmap(path, count);
            else
                static_cast<IconButton*>(button)->setBkgPixmap(path, count);
        };
        auto setIcon = [&](const QString& path, int count, const QRect& rect) {
            if (profile)
                static_cast<ProfileButton*>(button)->setIconPixmap(path, count, rect);
            else
                static_cast<IconButton*>(button)->setIconPixmap(path, count, rect);
        };
        button->setGeometry(0, 0, 60, 20);
        // Three background frames of 20 x 20, drawn centred (x 20).
        QImage three(60, 20, QImage::Format_ARGB32);
        // x / 20 is the frame number: columns 0 to 19 give 0, 20 to 39 give 1 and 40 to 59 give 2.
        for (int x = 0; x < 60; ++x)
            for (int y = 0; y < 20; ++y)
                three.setPixelColor(x, y, kFrame[x / 20]);
        setBkg(writePng(QStringLiteral("bkg3.png"), three), 3);
        // The 20 wide frame starts at (60 - 20) / 2 = 20, so column 25 lies inside it.
        QCOMPARE(pixel(button, 25, 1), kFrame[0]);
        enter(button);
        QCOMPARE(pixel(button, 25, 1), kFrame[1]);
        press(button, QPointF(25, 10));
        QCOMPARE(pixel(button, 25, 1), kFrame[2]);
        release(button, QPointF(25, 10));
        leave(button);

        // A repeated call replaces the frames; with one frame the hover and
        // pressed states have none and draw no background.
        QImage one(20, 20, QImage::Format_ARGB32);
        // A colour absent from the three-frame image, so a frame left over from the first call
        // would be noticed.
        one.fill(kOnFrame[0]);
        setBkg(writePng(QStringLiteral("bkg1.png"), one), 1);
        QCOMPARE(pixel(button, 25, 1), kOnFrame[0]);
        enter(button);
        QVERIFY(blank(button, 25, 1));
        press(button, QPointF(25, 10));
        QVERIFY(blank(button, 25, 1));
        // No leave follows, so the button stays hovered for the icon checks below.
        release(button, QPointF(25, 10));

        // A single icon frame is shown in every state, at the icon rectangle.
        setIcon(sprite(QStringLiteral("icon1.png"), 8, 8, kOnFrame), 1, QRect(2, 2, 8, 8));
        // With a count of 1 the whole 8 x 8 image is one frame. Its first strip covers columns 0
        // and 1, so the icon's top-left pixel, at (2, 2) in the button, has the first colour.
        QCOMPARE(pixel(button, 2, 2), kOnFrame[0]);
        // Count < 1 draws no frames and keeps no list.
        setBkg(missing(), 0);
        // Dropping the background must leave the icon in place.
        QCOMPARE(pixel(button, 2, 2), kOnFrame[0]);
    }

private:
    // makeButton() passes the caller's sprite as the "off" one, and these tests draw that with the
    // default colours.
    static const QColor* kOffFrameColours() { return kFrame; }
};

ARDEL_TEST_MAIN(TestButtons)
#include "tst_buttons.moc"
