// The KEYTEST page: the tester board, the keys a key event marks (by its
// native scan code, as X11 and Wayland deliver it), auto-repeat, focus and
// the page's own resets.

#include "TestMain.h"

#include <QKeyEvent>
#include <QLoggingCategory>

#include "KeyTabFixture.h"
#include "views/key/KeyLayerList.h"
#include "views/key/KeyTypeList.h"
#include "views/key/KeyboardTestCtrl.h"
#include "widgets/MButton.h"

using namespace keytest;

namespace {

// XKB keycodes: the evdev key code + 8.
constexpr quint32 xkb(int evdev) { return quint32(evdev + 8); }

// These are the board's own codes, not scan codes: evdev 30 is found on the board as 4, evdev 48
// as 5.
constexpr int kCodeA = 4;
constexpr int kCodeB = 5;

// Row 3 is the tester page and row 0 the page with the key picture and the layer list. The list is
// rendered before the row's rectangle is read. The row must exist, as the item is used without a
// null check.
void pressPage(ViewTabKey& view, int row)
{
    KeyTypeList* nav = view.keyTypeList();
    render(nav);
    const QRect r = nav->itemAt(row)->row;
    press(nav, r.center());
    release(nav, r.center());
}

// sendEvent delivers before it returns, so a test can check the board on the next line, and the
// event can live on the stack. The native virtual key stays 0 here, which leaves the scan code as
// the only native value.
void sendKey(QWidget* to, QEvent::Type type, int qtKey, quint32 scan, bool autoRepeat = false)
{
    QKeyEvent event(type, qtKey, Qt::NoModifier, scan, 0, 0, QString(), autoRepeat);
    QApplication::sendEvent(to, &event);
}

void tap(QWidget* to, int qtKey, quint32 scan)
{
    sendKey(to, QEvent::KeyPress, qtKey, scan);
    sendKey(to, QEvent::KeyRelease, qtKey, scan);
}

// (code, tested, down) of every board key.
QVector<std::tuple<int, bool, bool>> marks(const KeyboardTestCtrl* board)
{
    QVector<std::tuple<int, bool, bool>> out;
    // The first null from itemAt ends the loop. Entries keep the board's order, so two snapshots
    // can be compared position by position.
    for (int i = 0; const KEY_ITEM* item = board->itemAt(i); ++i)
        out.append({ item->code, item->tested, item->down });
    return out;
}

// The view with the board built (task 100) and an Ardel80 loaded.
struct Tester
{
    KeyView kv;
    // Members are initialised in the order they are declared, so kv has to stay above this
    // reference into it.
    ViewTabKey& v = *kv.view;
    KeyboardTestCtrl* board = nullptr;

    Tester()
    {
        kv.view->execute_task(100);
        kv.load({ ModelType::Ardel80 });
        kv.view->show();
        // Fetched only after task 100, the step that builds the board. The page is not entered
        // here, so a test starts with the board hidden and calls enterPage when it needs it.
        board = kv.view->keyTest();
    }

    void enterPage() { pressPage(v, 3); }
};

} // namespace

// Each test function builds its own Tester, so no key mark carries over from one test or data row
// to the next.
class TestKeyTester : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void boardAndPage();
    void scanCodes_data();
    void scanCodes();
    void nativeVirtualKeyIsNotUsed();
    void autoRepeatKeepsTheKeyHeld();
    void hiddenPageIgnoresKeys();
    void marksAreClearedByEnteringThePageAndByFocusLoss();
    void resetKeepsHeldKeys();
    void pageButtonsTakeNoFocus();
    void tabDoesNotMoveTheFocusWhileTheTesterIsShown();
    void keyPressesStayOutOfTheLog();
};

// Qt Test runs this before each test function and again before each data row. The language is
// fixed because boardAndPage compares the button's caption with the English word.
void TestKeyTester::init()
{
    ardel::test::freshDataHome();
    GData::GDataInst().SetLanguageLCID(1033);
}

void TestKeyTester::boardAndPage()
{
    Tester t;
    QCOMPARE(t.board->geometry(), QRect(235, 85, 902, 290));
    QCOMPARE(t.board->keyCount(), 111);
    QCOMPARE(t.board->origin(), QPoint(1, 1));
    QCOMPARE(t.board->itemAt(0)->label, QString("Esc"));
    // Position 110 is the last of the 111 keys, and its code 100 is the one the NUBS row below
    // expects.
    QCOMPARE(t.board->itemAt(110)->code, 100);
    QVERIFY(t.board->isHidden());
    QVERIFY(t.v.resetKeyTestButton()->isHidden());
    QCOMPARE(t.v.resetKeyTestButton()->geometry(), QRect(220, 15, 100, 30));
    QCOMPARE(t.v.resetKeyTestButton()->text(), QString("Reset"));

    t.enterPage();
    QVERIFY(t.board->isVisible());
    QVERIFY(t.v.resetKeyTestButton()->isVisible());
    QVERIFY(t.v.keyboard()->isHidden());
    QVERIFY(t.v.keyLayerList()->isHidden());

    // A second build keeps 111 keys, all unmarked.
    tap(&t.v, Qt::Key_A, xkb(30));
    // The board pointer is not fetched again, so the second build has to refill the same widget.
    // The tap before it gives the build a mark to clear.
    t.v.execute_task(100);
    QCOMPARE(t.board->keyCount(), 111);
    QVERIFY(!t.board->itemByCode(kCodeA)->tested);

    pressPage(t.v, 0);
    QVERIFY(t.board->isHidden());
    QVERIFY(t.v.keyboard()->isVisible());
    QVERIFY(t.v.keyLayerList()->isVisible());
}

// The evdev column goes through xkb() before it is sent: row A sends 30 + 8 = 38 and expects board
// key 4.
void TestKeyTester::scanCodes_data()
{
    QTest::addColumn<int>("qtKey");
    QTest::addColumn<int>("evdev");
    QTest::addColumn<int>("code");  // 0: no board key is marked
    QTest::newRow("A") << int(Qt::Key_A) << 30 << 4;
    QTest::newRow("M") << int(Qt::Key_M) << 50 << 16;
    QTest::newRow("Tab") << int(Qt::Key_Tab) << 15 << 43;
    QTest::newRow("Space") << int(Qt::Key_Space) << 57 << 44;
    QTest::newRow("Print") << int(Qt::Key_Print) << 99 << 70;
    QTest::newRow("App (Menu)") << int(Qt::Key_Menu) << 127 << 101;
    QTest::newRow("NUBS") << int(Qt::Key_Less) << 86 << 100;
    QTest::newRow("Yen") << int(Qt::Key_yen) << 124 << 137;
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << 96 << 88;
    QTest::newRow("Num Lock") << int(Qt::Key_NumLock) << 69 << 83;
    // Left and right Ctrl share one Qt key, as do the two Shifts, so only the scan code tells them
    // apart: 29 gives 160, 97 gives 164.
    QTest::newRow("left Ctrl") << int(Qt::Key_Control) << 29 << 160;
    QTest::newRow("left Shift") << int(Qt::Key_Shift) << 42 << 161;
    QTest::newRow("left Alt") << int(Qt::Key_Alt) << 56 << 162;
    QTest::newRow("left Super") << int(Qt::Key_Super_L) << 125 << 163;
    QTest::newRow("right Ctrl") << int(Qt::Key_Control) << 97 << 164;
    QTest::newRow("right Shift") << int(Qt::Key_Shift) << 54 << 165;
    QTest::newRow("right Alt") << int(Qt::Key_AltGr) << 100 << 166;
    QTest::newRow("right Super") << int(Qt::Key_Super_R) << 126 << 167;
    QTest::newRow("Scroll Lock") << int(Qt::Key_ScrollLock) << 70 << 0;
    QTest::newRow("Pause") << int(Qt::Key_Pause) << 119 << 0;
    QTest::newRow("Mute") << int(Qt::Key_VolumeMute) << 113 << 0;
    QTest::newRow("Volume up") << int(Qt::Key_VolumeUp) << 115 << 0;
    QTest::newRow("Volume down") << int(Qt::Key_VolumeDown) << 114 << 0;
}

// A key passes through two states: the press makes it down but not yet tested, and the release
// makes it tested and no longer down.
void TestKeyTester::scanCodes()
{
    QFETCH(int, qtKey);
    QFETCH(int, evdev);
    QFETCH(int, code);
    Tester t;
    t.enterPage();
    const auto before = marks(t.board);

    sendKey(&t.v, QEvent::KeyPress, qtKey, xkb(evdev));
    if (code == 0) {
        QCOMPARE(marks(t.board), before);
    } else {
        const KEY_ITEM* key = t.board->itemByCode(code);
        // A failed check returns from the test, which is why the lookup after the release needs no
        // null check of its own.
        QVERIFY(key);
        QVERIFY(key->down);
        QVERIFY(!key->tested);
        // Counting the changed positions catches a press that marks a second key besides the
        // expected one.
        int changed = 0;
        const auto now = marks(t.board);
        for (int i = 0; i < now.size(); ++i)
            changed += now[i] != before[i] ? 1 : 0;
        QCOMPARE(changed, 1);
    }

    sendKey(&t.v, QEvent::KeyRelease, qtKey, xkb(evdev));
    if (code == 0) {
        QCOMPARE(marks(t.board), before);
    } else {
        const KEY_ITEM* key = t.board->itemByCode(code);
        QVERIFY(!key->down);
        QVERIFY(key->tested);
    }
}

void TestKeyTester::nativeVirtualKeyIsNotUsed()
{
    // On X11 the native virtual key is a keysym: XK_a is 0x61, which as a
    // macOS virtual key would be F6. Only the scan code counts.
    Tester t;
    t.enterPage();
    // Built by hand because sendKey always passes 0 as the native virtual key.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, xkb(30), 0x61, 0, QStringLiteral("a"));
    QApplication::sendEvent(&t.v, &press);
    QVERIFY(t.board->itemByCode(kCodeA)->down);
    QVERIFY(!t.board->itemByCode(63)->down);
    // No scan code: nothing is marked.
    QKeyEvent bare(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, 0, 0x62, 0, QStringLiteral("b"));
    // B is sent while A is still held, so a wrong mark on B could not be mistaken for A's.
    QApplication::sendEvent(&t.v, &bare);
    QVERIFY(!t.board->itemByCode(kCodeB)->down);
}

// Each round sends a release and a press flagged as auto-repeat, between one real press and one
// real release. Only the unflagged release may turn the held key into a tested one.
void TestKeyTester::autoRepeatKeepsTheKeyHeld()
{
    Tester t;
    t.enterPage();
    sendKey(&t.v, QEvent::KeyPress, Qt::Key_A, xkb(30));
    for (int i = 0; i < 3; ++i) {
        sendKey(&t.v, QEvent::KeyRelease, Qt::Key_A, xkb(30), true);
        QVERIFY(t.board->itemByCode(kCodeA)->down);
        QVERIFY(!t.board->itemByCode(kCodeA)->tested);
        sendKey(&t.v, QEvent::KeyPress, Qt::Key_A, xkb(30), true);
    }
    sendKey(&t.v, QEvent::KeyRelease, Qt::Key_A, xkb(30));
    QVERIFY(!t.board->itemByCode(kCodeA)->down);
    QVERIFY(t.board->itemByCode(kCodeA)->tested);
}

// Covers both ways of being hidden: the page not yet entered, and the page left for another. The
// first snapshot serves for both, since no key is typed while the tester is shown.
void TestKeyTester::hiddenPageIgnoresKeys()
{
    Tester t;
    const auto before = marks(t.board);
    tap(&t.v, Qt::Key_A, xkb(30));
    QCOMPARE(marks(t.board), before);
    t.enterPage();
    pressPage(t.v, 1);
    tap(&t.v, Qt::Key_A, xkb(30));
    QCOMPARE(marks(t.board), before);
}

void TestKeyTester::marksAreClearedByEnteringThePageAndByFocusLoss()
{
    Tester t;
    t.enterPage();
    tap(&t.v, Qt::Key_A, xkb(30));
    // B is pressed and not released, so the board holds both kinds of mark, tested and down, when
    // the page is entered again.
    sendKey(&t.v, QEvent::KeyPress, Qt::Key_B, xkb(48));
    QVERIFY(t.board->itemByCode(kCodeA)->tested);
    QVERIFY(t.board->itemByCode(kCodeB)->down);

    // Entering the page again, also while it is shown, starts afresh.
    t.enterPage();
    QVERIFY(!t.board->itemByCode(kCodeA)->tested);
    QVERIFY(!t.board->itemByCode(kCodeB)->down);

    // The focus goes elsewhere while B is held: its release never comes.
    sendKey(&t.v, QEvent::KeyPress, Qt::Key_B, xkb(48));
    QVERIFY(t.board->itemByCode(kCodeB)->down);
    // The event is made by hand, so the test does not depend on the window system moving the
    // focus.
    QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(&t.v, &out);
    QVERIFY(!t.board->itemByCode(kCodeB)->down);
    // Losing the focus is not the same as a release: the key is let go without counting as tested.
    QVERIFY(!t.board->itemByCode(kCodeB)->tested);
}

// Unlike entering the page, Reset clears the tested marks but leaves held keys down, so B's later
// release still counts.
void TestKeyTester::resetKeepsHeldKeys()
{
    Tester t;
    t.enterPage();
    tap(&t.v, Qt::Key_A, xkb(30));
    sendKey(&t.v, QEvent::KeyPress, Qt::Key_B, xkb(48));
    t.v.resetKeyTestButton()->click();
    QVERIFY(!t.board->itemByCode(kCodeA)->tested);
    QVERIFY(t.board->itemByCode(kCodeB)->down);
    sendKey(&t.v, QEvent::KeyRelease, Qt::Key_B, xkb(48));
    QVERIFY(t.board->itemByCode(kCodeB)->tested);
}

// Focus loss drops held keys, so a Reset button that took the focus when clicked would break what
// resetKeepsHeldKeys expects.
void TestKeyTester::pageButtonsTakeNoFocus()
{
    Tester t;
    for (QWidget* w : { static_cast<QWidget*>(t.v.preDeviceButton()), static_cast<QWidget*>(t.v.nextDeviceButton()),
                        static_cast<QWidget*>(t.v.resetKeyTestButton()),
                        static_cast<QWidget*>(t.v.saveLayoutButton()),
                        static_cast<QWidget*>(t.v.loadLayoutButton()) })
        QCOMPARE(w->focusPolicy(), Qt::NoFocus);
}

void TestKeyTester::tabDoesNotMoveTheFocusWhileTheTesterIsShown()
{
    Tester t;
    t.v.activateWindow();
    // hasFocus is true only inside the active window, so the test waits for activation before it
    // checks the focus.
    QVERIFY(QTest::qWaitForWindowActive(&t.v));
    t.enterPage();
    QVERIFY(t.v.hasFocus());
    tap(&t.v, Qt::Key_Tab, xkb(15));
    QVERIFY(t.v.hasFocus());
    QVERIFY(t.board->itemByCode(43)->tested);
    // On another page Tab moves the focus as usual.
    pressPage(t.v, 4);
    t.v.setFocus();
    // The press alone is enough, because Qt moves the focus on the Tab press and not on its
    // release.
    sendKey(&t.v, QEvent::KeyPress, Qt::Key_Tab, xkb(15));
    QVERIFY(!t.v.hasFocus());
}

namespace {

// A message handler is a plain function that cannot capture, so the collected lines and the
// previous handler live at namespace scope.
QStringList g_logged;
QtMessageHandler g_chained = nullptr;

// Debug messages are kept and go no further; other types pass on to the handler that was installed
// before.
void collect(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtDebugMsg)
        g_logged << message;
    else if (g_chained)
        g_chained(type, context, message);
}

} // namespace

// Key presses on the tester and on the key picture are typing: they reach
// the log only when the key category is turned on.
void TestKeyTester::keyPressesStayOutOfTheLog()
{
    Tester t;
    t.enterPage();
    g_logged.clear();
    g_chained = qInstallMessageHandler(collect);
    // The Shift tap goes straight to the key picture, which is hidden while the tester is shown;
    // sendEvent delivers to it all the same.
    auto typeBoth = [&t]() {
        sendKey(&t.v, QEvent::KeyPress, Qt::Key_A, xkb(30));
        sendKey(&t.v, QEvent::KeyRelease, Qt::Key_A, xkb(30));
        tap(t.v.keyboard(), Qt::Key_Shift, xkb(42));
    };
    typeBoth();
    // Copied now because the second run appends to the same list.
    const QStringList byDefault = g_logged;
    QLoggingCategory::setFilterRules(QStringLiteral("ardel.keys.debug=true"));
    typeBoth();
    QLoggingCategory::setFilterRules(QString());
    // The filter rules and the handler are put back before the checks, since a failing check
    // returns at once and would leave them in place for later tests.
    qInstallMessageHandler(g_chained);
    QVERIFY2(byDefault.isEmpty(), qPrintable(byDefault.join(QLatin1Char('\n'))));
    QVERIFY(t.board->itemByCode(kCodeA)->tested);
    // The list spans both runs, but the first was just shown to add nothing, so these lines come
    // from the run with the category on.
    QVERIFY(g_logged.size() >= 2);
    QVERIFY(g_logged.join(QLatin1Char('\n')).contains(QLatin1String("nativeScanCode")));
}

ARDEL_TEST_MAIN(TestKeyTester)
#include "tst_key_tester.moc"
