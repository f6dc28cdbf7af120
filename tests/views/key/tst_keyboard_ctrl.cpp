#include "TestMain.h"

#include <QSignalSpy>

#include "KeyTestUtil.h"
#include "views/key/KeyboardCtrl.h"

namespace {

// The Key tab's picture size.
constexpr int kWidth = 942;
constexpr int kHeight = 345;

const QColor kRed(255, 0, 0);
const QColor kGreen(0, 255, 0);
const QColor kBlue(0, 0, 255);
const QColor kYellow(255, 255, 0);

// A picture of the Key tab's size with a 906 x 288 box (origin 18, 28).
struct Picture
{
    KeyboardCtrl ctrl;
    Picture()
    {
        ctrl.resize(kWidth, kHeight);
        ctrl.setWidthAndHeight(906, 288);
    }
    // Widget point of a layout-box point.
    QPoint at(int x, int y) const { return ctrl.origin() + QPoint(x, y); }
};

QList<int> codes(KeyboardCtrl& ctrl)
{
    QList<int> out;
    for (int i = 0; ctrl.getKeyInfo(i); ++i)
        out << ctrl.getKeyInfo(i)->key_value;
    return out;
}

} // namespace

class TestKeyboardCtrl : public QObject
{
    Q_OBJECT

private slots:
    void originCentresTheBox_data();
    void originCentresTheBox();
    void narrowPictureKeepsItsOrigin();
    void addRefusesDuplicatesAndRemoveReopensTheCode();
    void relayKeepsThePlaceAndAbsentCodesDoNothing();
    void hitTestUsesTheOriginAndKeyOrder();
    void pressSelectsAndReportsTheHoveredKey();
    void pressOutsideEveryKeyAndModeHundredDoNothing();
    void rebuildingTheListClearsHoverAndSelection();
    void positionsLeftPastTheListDenoteNoKey();
    void slotThatRebuildsTheListDuringThePress();
    void tipsAndSelection();
    void isoImageOnlyForTheEnterKey_data();
    void isoImageOnlyForTheEnterKey();
    void backgroundSlicedOrScaled_data();
    void backgroundSlicedOrScaled();
    void isoFlagSwitchesTheEnterBackground();
    void nullKeyMarkAfterReset();
    void keyImagesFromTheTheme();
};

void TestKeyboardCtrl::originCentresTheBox_data()
{
    QTest::addColumn<QSize>("box");
    QTest::addColumn<QPoint>("origin");
    QTest::newRow("Ardel65 box") << QSize(906, 288) << QPoint(18, 28);
    QTest::newRow("Ardel80 box") << QSize(911, 320) << QPoint(15, 12);
    QTest::newRow("Ardel100 box") << QSize(901, 286) << QPoint(20, 29);
    // A box larger than the picture gives a negative origin, rounded toward zero.
    QTest::newRow("larger box") << QSize(945, 350) << QPoint(-1, -2);
}

void TestKeyboardCtrl::originCentresTheBox()
{
    QFETCH(QSize, box);
    QFETCH(QPoint, origin);
    KeyboardCtrl ctrl;
    ctrl.resize(kWidth, kHeight);
    QCOMPARE(ctrl.origin(), QPoint(6, 6));
    ctrl.setWidthAndHeight(box.width(), box.height());
    QCOMPARE(ctrl.origin(), origin);
    QCOMPARE(ctrl.layoutBox(), box);
}

void TestKeyboardCtrl::narrowPictureKeepsItsOrigin()
{
    KeyboardCtrl ctrl;
    ctrl.resize(1, kHeight);
    ctrl.setWidthAndHeight(906, 288);
    QCOMPARE(ctrl.origin(), QPoint(6, 6));
    QCOMPARE(ctrl.layoutBox(), QSize(906, 288));
}

void TestKeyboardCtrl::addRefusesDuplicatesAndRemoveReopensTheCode()
{
    Picture p;
    QCOMPARE(p.ctrl.addKeyItem("A", "A", 4, QRect(0, 0, 49, 49), ""), 0);
    QCOMPARE(p.ctrl.addKeyItem("|\n\\", "|\n\\", 49, QRect(50, 0, 49, 49), ""), 1);
    QCOMPARE(p.ctrl.addKeyItem("B", "B", 5, QRect(100, 0, 49, 49), ""), 2);

    // A second key with a code already present is refused; the first stays.
    QCOMPARE(p.ctrl.addKeyItem("other", "other", 49, QRect(300, 0, 10, 10), ""), -1);
    QCOMPARE(p.ctrl.keyCount(), 3);
    QCOMPARE(p.ctrl.getKeyInfo(1)->desc, QString("|\n\\"));
    QCOMPARE(p.ctrl.getKeyInfo(1)->rect, QRect(50, 0, 49, 49));

    p.ctrl.removeKeyItem(49);
    QCOMPARE(codes(p.ctrl), (QList<int>{ 4, 5 }));
    // The code can be added again, at the end; index is the count at the add.
    QCOMPARE(p.ctrl.addKeyItem("|\n\\", "|\n\\", 49, QRect(50, 0, 49, 49), ""), 2);
    QCOMPARE(codes(p.ctrl), (QList<int>{ 4, 5, 49 }));
    QCOMPARE(p.ctrl.getKeyInfo(2)->index, 2);

    const KEY_INFO* fresh = p.ctrl.getKeyInfo(0);
    QCOMPARE(fresh->show_value, 4);
    QCOMPARE(fresh->name, QString("A"));
    QVERIFY(fresh->tip1.isEmpty() && fresh->tip2.isEmpty());
    QVERIFY(!fresh->check && !fresh->pressed);
    QCOMPARE(fresh->color, QColor(Qt::white));
    QVERIFY(!p.ctrl.getKeyInfo(3));
    QVERIFY(!p.ctrl.getKeyInfo(-1));
}

void TestKeyboardCtrl::relayKeepsThePlaceAndAbsentCodesDoNothing()
{
    Picture p;
    p.ctrl.addKeyItem("Backspace", "Backspace", 42, QRect(0, 0, 99, 49), "");
    p.ctrl.addKeyItem("A", "A", 4, QRect(100, 0, 49, 49), "");
    p.ctrl.setKeyLayout(42, "Backspace", "Back", QRect(50, 0, 49, 49));
    QCOMPARE(codes(p.ctrl), (QList<int>{ 42, 4 }));
    QCOMPARE(p.ctrl.getKeyInfo(0)->rect, QRect(50, 0, 49, 49));
    QCOMPARE(p.ctrl.getKeyInfo(0)->desc, QString("Back"));

    p.ctrl.setKeyLayout(137, "x", "x", QRect(0, 0, 5, 5));
    p.ctrl.removeKeyItem(137);
    QCOMPARE(codes(p.ctrl), (QList<int>{ 42, 4 }));

    // Clearing leaves the box, the origin and the ISO flag.
    p.ctrl.setISOLayout(true);
    p.ctrl.clearAllKeys();
    QCOMPARE(p.ctrl.keyCount(), 0);
    QCOMPARE(p.ctrl.origin(), QPoint(18, 28));
    QCOMPARE(p.ctrl.layoutBox(), QSize(906, 288));
    QVERIFY(p.ctrl.isISOLayout());
}

void TestKeyboardCtrl::hitTestUsesTheOriginAndKeyOrder()
{
    Picture p;
    // An ISO-Enter-like key first, then a key overlapping its notch strip.
    p.ctrl.addKeyItem("Enter", "Enter", 40, QRect(0, 0, 60, 100), "");
    p.ctrl.addKeyItem("NUHS", "NUHS", 50, QRect(50, 50, 49, 49), "");
    p.ctrl.addKeyItem("empty", "", 7, QRect(200, 0, 0, 49), "");

    keytest::move(&p.ctrl, p.at(0, 0));
    QCOMPARE(p.ctrl.hoverIndex(), 0);
    keytest::move(&p.ctrl, p.at(-1, 0));
    QCOMPARE(p.ctrl.hoverIndex(), -1);

    // Entering the overlap from outside: the first key in key order wins.
    keytest::move(&p.ctrl, p.at(55, 60));
    QCOMPARE(p.ctrl.hoverIndex(), 0);
    // Leaving the first key's rect into the second one's.
    keytest::move(&p.ctrl, p.at(70, 60));
    QCOMPARE(p.ctrl.hoverIndex(), 1);
    // The hovered key keeps the hover while the mouse stays in its rect.
    keytest::move(&p.ctrl, p.at(55, 60));
    QCOMPARE(p.ctrl.hoverIndex(), 1);

    // A key with an empty rect is never hovered.
    keytest::move(&p.ctrl, p.at(200, 10));
    QCOMPARE(p.ctrl.hoverIndex(), -1);

    keytest::move(&p.ctrl, p.at(10, 10));
    keytest::leave(&p.ctrl);
    QCOMPARE(p.ctrl.hoverIndex(), -1);
    keytest::move(&p.ctrl, p.at(10, 10));
    keytest::enter(&p.ctrl);
    QCOMPARE(p.ctrl.hoverIndex(), -1);
}

void TestKeyboardCtrl::pressSelectsAndReportsTheHoveredKey()
{
    Picture p;
    p.ctrl.addKeyItem("Esc", "Esc", 41, QRect(0, 0, 49, 49), "");
    p.ctrl.addKeyItem("A", "A", 4, QRect(50, 0, 49, 49), "");
    QSignalSpy spy(&p.ctrl, SIGNAL(signal_keyboard_mousePressKey(int)));

    keytest::press(&p.ctrl, p.at(60, 10));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.takeFirst().at(0).toInt(), 4);
    QCOMPARE(p.ctrl.selectedIndex(), 1);

    // The picture selects with any button.
    keytest::press(&p.ctrl, p.at(10, 10), Qt::RightButton);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.takeFirst().at(0).toInt(), 41);
    QCOMPARE(p.ctrl.selectedIndex(), 0);

    // setCurrentKeyValue selects by code, -1 or an absent code clears.
    p.ctrl.setCurrentKeyValue(4);
    QCOMPARE(p.ctrl.selectedIndex(), 1);
    p.ctrl.setCurrentKeyValue(-1);
    QCOMPARE(p.ctrl.selectedIndex(), -1);
}

void TestKeyboardCtrl::pressOutsideEveryKeyAndModeHundredDoNothing()
{
    Picture p;
    p.ctrl.addKeyItem("A", "A", 4, QRect(0, 0, 49, 49), "");
    p.ctrl.addKeyItem("B", "B", 5, QRect(60, 0, 49, 49), "");
    QSignalSpy spy(&p.ctrl, SIGNAL(signal_keyboard_mousePressKey(int)));

    keytest::press(&p.ctrl, p.at(10, 10));
    QCOMPARE(spy.count(), 1);
    // The gap between the two keys.
    keytest::press(&p.ctrl, p.at(54, 10));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(p.ctrl.selectedIndex(), 0);

    p.ctrl.setKeyboardMode(100);
    keytest::press(&p.ctrl, p.at(70, 10));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(p.ctrl.hoverIndex(), -1);
    QCOMPARE(p.ctrl.selectedIndex(), 0);

    // Other modes select but do not report.
    p.ctrl.setKeyboardMode(2);
    keytest::press(&p.ctrl, p.at(70, 10));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(p.ctrl.selectedIndex(), 1);
}

void TestKeyboardCtrl::rebuildingTheListClearsHoverAndSelection()
{
    Picture p;
    for (int i = 0; i < 10; ++i)
        p.ctrl.addKeyItem("k", "k", 4 + i, QRect(50 * i, 0, 49, 49), "");
    keytest::press(&p.ctrl, p.at(260, 10));
    QCOMPARE(p.ctrl.selectedIndex(), 5);
    QCOMPARE(p.ctrl.hoverIndex(), 5);

    // Another model: a new key list at the same places.
    p.ctrl.clearAllKeys();
    for (int i = 0; i < 10; ++i)
        p.ctrl.addKeyItem("n", "n", 30 + i, QRect(50 * i, 0, 49, 49), "");
    QCOMPARE(p.ctrl.hoverIndex(), -1);
    QCOMPARE(p.ctrl.selectedIndex(), -1);

    // A press without a move in between does not report a key of the new list.
    QSignalSpy spy(&p.ctrl, SIGNAL(signal_keyboard_mousePressKey(int)));
    keytest::mouse(&p.ctrl, QEvent::MouseButtonPress, p.at(260, 10), Qt::LeftButton, Qt::LeftButton);
    QCOMPARE(spy.count(), 0);
    QCOMPARE(p.ctrl.selectedIndex(), -1);
}

void TestKeyboardCtrl::positionsLeftPastTheListDenoteNoKey()
{
    Picture p;
    for (int i = 0; i < 3; ++i)
        p.ctrl.addKeyItem("k", "k", 4 + i, QRect(50 * i, 0, 49, 49), "");
    keytest::press(&p.ctrl, p.at(110, 10));
    QCOMPARE(p.ctrl.selectedIndex(), 2);

    // Removals leave the positions as they are: they now point past the list.
    p.ctrl.removeKeyItem(6);
    p.ctrl.removeKeyItem(5);
    QCOMPARE(p.ctrl.hoverIndex(), 2);
    QCOMPARE(p.ctrl.keyCount(), 1);

    QSignalSpy spy(&p.ctrl, SIGNAL(signal_keyboard_mousePressKey(int)));
    keytest::mouse(&p.ctrl, QEvent::MouseButtonPress, p.at(110, 10), Qt::LeftButton, Qt::LeftButton);
    QCOMPARE(spy.count(), 0);
    // Painting and the hit test treat the stale positions as none.
    keytest::render(&p.ctrl);
    keytest::move(&p.ctrl, p.at(10, 10));
    QCOMPARE(p.ctrl.hoverIndex(), 0);
    keytest::press(&p.ctrl, p.at(10, 10));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.takeFirst().at(0).toInt(), 4);
}

void TestKeyboardCtrl::slotThatRebuildsTheListDuringThePress()
{
    Picture p;
    p.ctrl.addKeyItem("A", "A", 4, QRect(0, 0, 49, 49), "");
    p.ctrl.addKeyItem("B", "B", 5, QRect(50, 0, 49, 49), "");
    int reported = 0;
    // A receiver that loads another model while the press is delivered.
    connect(&p.ctrl, &KeyboardCtrl::signal_keyboard_mousePressKey, &p.ctrl, [&](int code) {
        reported = code;
        p.ctrl.clearAllKeys();
        p.ctrl.addKeyItem("Z", "Z", 29, QRect(0, 0, 49, 49), "");
    });
    keytest::press(&p.ctrl, p.at(60, 10));
    QCOMPARE(reported, 5);
    QCOMPARE(p.ctrl.keyCount(), 1);
    QCOMPARE(p.ctrl.selectedIndex(), -1);
    keytest::render(&p.ctrl);
}

void TestKeyboardCtrl::tipsAndSelection()
{
    Picture p;
    p.ctrl.addKeyItem("A", "A", 4, QRect(0, 0, 49, 49), "");
    p.ctrl.addKeyItem("B", "B", 5, QRect(50, 0, 49, 49), "");
    p.ctrl.setCurrentKeyValue(5);
    p.ctrl.setAllKeyCheck(true);
    QVERIFY(p.ctrl.getKeyInfo(0)->check && p.ctrl.getKeyInfo(1)->check);
    p.ctrl.setAllKeyCheck(false);

    p.ctrl.setTipKey(4, "", "Vol+", 0xB9);
    const KEY_INFO* a = p.ctrl.getKeyInfo(0);
    QCOMPARE(a->desc, QString("Vol+"));
    QCOMPARE(a->tip2, QString("Vol+"));
    QCOMPARE(a->show_value, 0xB9);
    // A tip clears the selection, also on an absent code.
    QCOMPARE(p.ctrl.selectedIndex(), -1);
    p.ctrl.setCurrentKeyValue(5);
    p.ctrl.setTipKey(999, "", "x", 1);
    QCOMPARE(p.ctrl.selectedIndex(), -1);

    p.ctrl.resetTipKey();
    QVERIFY(a->desc.isEmpty() && a->tip2.isEmpty());
    QCOMPARE(a->show_value, 4);
    QVERIFY(p.ctrl.getKeyInfo(1)->desc.isEmpty());

    // A tip on the key that had the last tip before the reset, and a second
    // one right after it, are both applied.
    p.ctrl.setTipKey(4, "", "Mute", 0xB5);
    QCOMPARE(a->desc, QString("Mute"));
    p.ctrl.setTipKey(4, "", "Play", 0xB3);
    QCOMPARE(a->desc, QString("Play"));
    QCOMPARE(a->show_value, 0xB3);
}

void TestKeyboardCtrl::isoImageOnlyForTheEnterKey_data()
{
    QTest::addColumn<int>("keyValue");
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("iso");
    QTest::addColumn<QString>("path");
    QTest::newRow("Enter key, ISO") << 40 << 40 << true << ":/theme/theme1/key/key_iso_0x28.png";
    QTest::newRow("Enter key, ANSI") << 40 << 40 << false << ":/theme/theme1/key/key_0x28.png";
    // Another key assigned Enter keeps the plain Enter image under ISO.
    QTest::newRow("key A shows Enter, ISO") << 4 << 40 << true << ":/theme/theme1/key/key_0x28.png";
    QTest::newRow("Enter key shows 1, ISO") << 40 << 0x1E << true << ":/theme/theme1/key/key_0x1e.png";
    QTest::newRow("lower-case hex") << 0xA1 << 0xA1 << false << ":/theme/theme1/key/key_0xa1.png";
}

void TestKeyboardCtrl::isoImageOnlyForTheEnterKey()
{
    QFETCH(int, keyValue);
    QFETCH(int, code);
    QFETCH(bool, iso);
    QFETCH(QString, path);
    QCOMPARE(KeyboardCtrl::keyImagePath(keyValue, code, iso), path);
}

void TestKeyboardCtrl::backgroundSlicedOrScaled_data()
{
    QTest::addColumn<int>("keyWidth");
    QTest::addColumn<QColor>("column20");
    // The background: red 20-pixel caps around a green middle (50 wide).
    // At most 2 px wider than the image: scaled whole, so column 20 of the
    // key still shows the left cap; wider: three slices, column 20 is the
    // start of the middle.
    QTest::newRow("52 wide, scaled") << 52 << kRed;
    QTest::newRow("53 wide, sliced") << 53 << kGreen;
    QTest::newRow("100 wide, sliced") << 100 << kGreen;
}

void TestKeyboardCtrl::backgroundSlicedOrScaled()
{
    QFETCH(int, keyWidth);
    QFETCH(QColor, column20);
    const QString normal = keytest::writeImage("bkg.png", 50, 50, [](int x) {
        return x >= 20 && x < 30 ? kGreen : kRed;
    });
    const QString hover = keytest::writeImage("bkg_hover.png", 50, 50, [](int) { return kBlue; });
    Picture p;
    p.ctrl.setKeyBkgImage(normal, hover);
    p.ctrl.addKeyItem("k", "", 4, QRect(0, 0, keyWidth, 49), "");
    p.ctrl.addKeyItem("j", "", 5, QRect(200, 0, keyWidth, 49), "");
    p.ctrl.resetTipKey();

    const QImage image = keytest::render(&p.ctrl);
    const QPoint o = p.ctrl.origin();
    QCOMPARE(image.pixelColor(o + QPoint(20, 30)), column20);
    QCOMPARE(image.pixelColor(o + QPoint(keyWidth - 1, 30)), kRed);
    QCOMPARE(image.pixelColor(o + QPoint(keyWidth - 11, 30)), kRed);

    // The hovered and the selected key use the hover background.
    keytest::move(&p.ctrl, p.at(5, 5));
    p.ctrl.setCurrentKeyValue(5);
    const QImage highlighted = keytest::render(&p.ctrl);
    QCOMPARE(highlighted.pixelColor(o + QPoint(5, 30)), kBlue);
    QCOMPARE(highlighted.pixelColor(o + QPoint(205, 30)), kBlue);
    // A pressed key is drawn 2 px to the right and down.
    p.ctrl.getKeyInfo(0)->pressed = true;
    keytest::leave(&p.ctrl);
    const QImage pressed = keytest::render(&p.ctrl);
    QCOMPARE(pressed.pixelColor(o + QPoint(1, 1)).alpha(), 0);
    QCOMPARE(pressed.pixelColor(o + QPoint(2, 2)), kRed);
}

void TestKeyboardCtrl::isoFlagSwitchesTheEnterBackground()
{
    const QString plain = keytest::writeImage("plain.png", 50, 50, [](int) { return kRed; });
    const QString isoBkg = keytest::writeImage("iso.png", 73, 99, [](int) { return kYellow; });
    Picture p;
    p.ctrl.setKeyBkgImage(plain, plain);
    p.ctrl.setISOKeyBkgImage(isoBkg, isoBkg);
    p.ctrl.addKeyItem("Enter", "", 40, QRect(0, 0, 73, 99), "");
    p.ctrl.addKeyItem("NUHS", "", 50, QRect(100, 0, 49, 49), "");
    p.ctrl.resetTipKey();
    const QPoint o = p.ctrl.origin();
    QCOMPARE(keytest::render(&p.ctrl).pixelColor(o + QPoint(30, 50)), kRed);
    // The flag alone changes the Enter's background at the next paint, and
    // only the Enter's.
    p.ctrl.setISOLayout(true);
    const QImage iso = keytest::render(&p.ctrl);
    QCOMPARE(iso.pixelColor(o + QPoint(30, 50)), kYellow);
    QCOMPARE(iso.pixelColor(o + QPoint(120, 30)), kRed);
}

void TestKeyboardCtrl::nullKeyMarkAfterReset()
{
    const QString bkg = keytest::writeImage("grey.png", 50, 50, [](int) { return QColor(40, 40, 40); });
    const QString mark = keytest::writeImage("null.png", 20, 10, [](int x) { return x < 10 ? kGreen : kBlue; });
    Picture p;
    p.ctrl.setKeyBkgImage(bkg, bkg);
    p.ctrl.setNullKeyImage(mark);
    p.ctrl.addKeyItem("A", "A", 4, QRect(0, 0, 50, 50), "");
    p.ctrl.addKeyItem("B", "B", 5, QRect(60, 0, 50, 50), "");
    p.ctrl.resetTipKey();
    // No function with an empty caption: only the background.
    p.ctrl.setTipKey(5, "", "", 256);
    const QPoint o = p.ctrl.origin();
    // The mark sits centred, 18 px below the key's top: x 20..29, y 18..27.
    const QImage image = keytest::render(&p.ctrl);
    QCOMPARE(image.pixelColor(o + QPoint(20, 18)), kGreen);
    QCOMPARE(image.pixelColor(o + QPoint(29, 27)), kGreen);
    QCOMPARE(image.pixelColor(o + QPoint(19, 18)), QColor(40, 40, 40));
    QCOMPARE(image.pixelColor(o + QPoint(80, 20)), QColor(40, 40, 40));

    keytest::move(&p.ctrl, p.at(5, 5));
    QCOMPARE(keytest::pixel(&p.ctrl, o + QPoint(25, 20)), kBlue);
}

void TestKeyboardCtrl::keyImagesFromTheTheme()
{
    if (!keytest::resourceExists(":/theme/theme1/key/key_0x28.png")
        || !keytest::resourceExists(":/theme/theme1/key/key_iso_0x28.png"))
        QSKIP("the theme's key images are not in this build");
    const QImage plain = QImage(":/theme/theme1/key/key_0x28.png").convertToFormat(QImage::Format_ARGB32);
    const QImage isoImage = QImage(":/theme/theme1/key/key_iso_0x28.png").convertToFormat(QImage::Format_ARGB32);
    const auto argb = [](const QPixmap& p) { return p.toImage().convertToFormat(QImage::Format_ARGB32); };

    Picture p;
    p.ctrl.addKeyItem("Enter", "Enter", 40, QRect(0, 0, 99, 99), "");
    p.ctrl.addKeyItem("A", "A", 4, QRect(200, 0, 49, 49), "");
    QCOMPARE(argb(p.ctrl.getKeyInfo(0)->pixmap_normal), plain.copy(0, 0, plain.width() / 2, plain.height()));
    QCOMPARE(argb(p.ctrl.getKeyInfo(0)->pixmap_hover),
             plain.copy(plain.width() / 2, 0, plain.width() / 2, plain.height()));

    // Under the flag the re-laid Enter loads the ISO image; key A assigned
    // Enter keeps the plain one.
    p.ctrl.setISOLayout(true);
    p.ctrl.setKeyLayout(40, "Enter", "Enter", QRect(0, 0, 99, 99));
    QCOMPARE(argb(p.ctrl.getKeyInfo(0)->pixmap_normal),
             isoImage.copy(0, 0, isoImage.width() / 2, isoImage.height()));
    p.ctrl.setTipKey(4, "", "Ent", 40);
    QCOMPARE(argb(p.ctrl.getKeyInfo(1)->pixmap_normal), plain.copy(0, 0, plain.width() / 2, plain.height()));

    // The ISO Enter's image sits at (35, 33) from its corner, another at (15, 8).
    const QImage image = keytest::render(&p.ctrl);
    const QPoint o = p.ctrl.origin();
    const QImage half = isoImage.copy(0, 0, isoImage.width() / 2, isoImage.height());
    const QImage plainHalf = plain.copy(0, 0, plain.width() / 2, plain.height());
    QCOMPARE(image.copy(QRect(o + QPoint(35, 33), half.size())).convertToFormat(QImage::Format_ARGB32),
             half.convertToFormat(QImage::Format_ARGB32));
    QCOMPARE(image.copy(QRect(o + QPoint(215, 8), plainHalf.size())).convertToFormat(QImage::Format_ARGB32),
             plainHalf.convertToFormat(QImage::Format_ARGB32));
}

ARDEL_TEST_MAIN(TestKeyboardCtrl)
#include "tst_keyboard_ctrl.moc"
