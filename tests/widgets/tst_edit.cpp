/*
 * Tests two edit fields: one for its begin and end signals and its typing, and one that turns a
 * native key event into a key name and code instead of inserting text. Each case builds its own
 * window, waits until it is active and then gives a field the focus, since the signals and the key
 * capture depend on it. Clicks and plain typing come from Qt Test, while sendKey builds the events
 * that need a native scan code. ProbeInput opens the captured values to the checks.
 */
#include "TestMain.h"

#include <QSignalSpy>

#include "WidgetFixtures.h"
#include "widgets/MEdit.h"
#include "widgets/MEditInput.h"

#include <QKeyEvent>

#include <linux/input-event-codes.h>

using namespace fixtures;

namespace {

// Reads the key the field captured.
class ProbeInput : public MEditInput
{
public:
    using MEditInput::MEditInput;
    // The two accessors read the field's own members, so a check can tell the stored key from the
    // text on display.
    QString name() const { return m_keyName; }
    int code() const { return m_keyCode; }
};

// A key event as the window system delivers it on Linux: the native scan
// code is the XKB keycode, the evdev code plus 8.
void sendKey(QWidget* widget, QEvent::Type type, int evdev, Qt::Key key, const QString& text)
{
    // KEY_A is 30, for example, so the event carries scan code 38.
    QKeyEvent event(type, key, Qt::NoModifier, quint32(evdev + 8), 0, 0, text);
    QApplication::sendEvent(widget, &event);
}

} // namespace

class TestEdit : public QObject
{
    Q_OBJECT
private slots:
    void focusAndClickSignals()
    {
        QWidget window;
        window.resize(300, 100);
        auto* edit = new MEdit(&window);
        edit->setGeometry(10, 10, 100, 24);
        auto* other = new MEdit(&window);
        other->setGeometry(10, 50, 100, 24);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // The other field takes the focus first, so that the click below is a real focus change.
        other->setFocus();
        QTRY_VERIFY(other->hasFocus());

        // The spies start only after the focus has settled; made earlier, they would also count
        // signals from showing the window.
        QSignalSpy begin(edit, SIGNAL(signal_edit_beg()));
        QSignalSpy end(edit, SIGNAL(signal_edit_end()));
        // Clicking into the unfocused field: focus-in and the release.
        QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, QPoint(20, 12));
        QTRY_VERIFY(edit->hasFocus());
        QCOMPARE(begin.count(), 2);
        QCOMPARE(end.count(), 0);
        // A click while focused: only the release.
        QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, QPoint(30, 12));
        QCOMPARE(begin.count(), 3);

        // Tabbing out ends the editing once.
        QTest::keyClick(edit, Qt::Key_Tab);
        QTRY_VERIFY(other->hasFocus());
        // The count is 1 over the whole case, so neither click may have ended the editing.
        QCOMPARE(end.count(), 1);
        QCOMPARE(begin.count(), 3);
    }

    void typingEditsTheText()
    {
        QWidget window;
        auto* edit = new MEdit(&window);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        edit->setFocus();
        QTest::keyClicks(edit, QStringLiteral("128"));
        QCOMPARE(edit->text(), QStringLiteral("128"));
    }

    // Qt Test runs inputShowsTheKeyName once for each row; the column names and types here must
    // match its QFETCH lines.
    void inputShowsTheKeyName_data()
    {
        QTest::addColumn<int>("evdev");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("name");
        // macOS virtual key 0 is A: key code 4.
        QTest::newRow("A") << KEY_A << int(Qt::Key_A) << 4 << QStringLiteral("A");
        QTest::newRow("Enter") << KEY_ENTER << int(Qt::Key_Return) << 0x28 << QStringLiteral("Enter");
        QTest::newRow("Caps Lock") << KEY_CAPSLOCK << int(Qt::Key_CapsLock) << 0x39 << QStringLiteral("CapsLock");
        QTest::newRow("digit 1") << KEY_1 << int(Qt::Key_1) << 0x1E << QStringLiteral("1");
        // The helper adds 8, so -8 gives native scan code 0. Such a key must wipe the earlier
        // entry: code 0 and an empty name.
        QTest::newRow("no mapping") << -8 << int(Qt::Key_unknown) << 0 << QString();
    }

    void inputShowsTheKeyName()
    {
        QFETCH(int, evdev);
        QFETCH(int, key);
        QFETCH(int, code);
        QFETCH(QString, name);
        QWidget window;
        auto* input = new ProbeInput(&window);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        input->setFocus();
        QTRY_VERIFY(input->hasFocus());
        // A known entry goes in first, so the checks after the key press can't pass on an empty
        // field that never reacted.
        input->SetInputInfo(QStringLiteral("Esc"), 0x29);
        QCOMPARE(input->text(), QStringLiteral("Esc"));

        // Every row sends the text "a". A field that inserted typed text would show "a", where the
        // first row expects the name "A".
        sendKey(input, QEvent::KeyPress, evdev, Qt::Key(key), QStringLiteral("a"));
        QCOMPARE(input->code(), code);
        QCOMPARE(input->name(), name);
        QCOMPARE(input->text(), name);
        // The release is handled alike.
        input->SetInputInfo(QString(), 0);
        // The entry was emptied just before, so a name and code seen now come from the release and
        // are not left over from the press.
        sendKey(input, QEvent::KeyRelease, evdev, Qt::Key(key), QStringLiteral("a"));
        QCOMPARE(input->code(), code);
        QCOMPARE(input->text(), name);
    }

    void inputNeverTakesTypedText()
    {
        QWidget window;
        auto* input = new ProbeInput(&window);
        auto* other = new MEdit(&window);
        other->move(0, 40);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        other->setFocus();
        QTRY_VERIFY(other->hasFocus());

        // Without the focus, keys change nothing.
        input->SetInputInfo(QStringLiteral("A"), 4);
        // The event is sent straight to the widget, past Qt's focus routing, so it is the field
        // itself that has to ignore it.
        sendKey(input, QEvent::KeyPress, KEY_B, Qt::Key_B, QStringLiteral("b"));
        QCOMPARE(input->text(), QStringLiteral("A"));
        QCOMPARE(input->code(), 4);

        QSignalSpy begin(input, SIGNAL(signal_edit_beg()));
        QSignalSpy end(input, SIGNAL(signal_edit_end()));
        QTest::mouseClick(input, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        QTRY_VERIFY(input->hasFocus());
        QCOMPARE(begin.count(), 2);
        // Typed text carries no native key here: code 0, the text cleared,
        // and no character inserted.
        QTest::keyClicks(input, QStringLiteral("xyz"));
        QCOMPARE(input->text(), QString());
        QCOMPARE(input->code(), 0);
        sendKey(input, QEvent::KeyPress, KEY_A, Qt::Key_A, QStringLiteral("a"));
        // A native key still works after the cleared text: the name "A" appears, not the typed
        // "a".
        QCOMPARE(input->text(), QStringLiteral("A"));
        other->setFocus();
        QTRY_COMPARE(end.count(), 1);
    }
};

// The class uses Q_OBJECT inside a source file, so its moc output is included below, where the
// class is already complete.
ARDEL_TEST_MAIN(TestEdit)
#include "tst_edit.moc"
