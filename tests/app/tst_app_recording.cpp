// A macro recording inside the main window, driven as a user drives it:
// clicks on the controls that stay enabled, on the other tabs, and the
// keyboard going away and coming back. Key events go where the X server
// sends them: to the open popup, else to the focus widget.

#include "AppTestUtil.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QRadioButton>

#include "device/DeviceSequences.h"
#include "store/DeviceDB.h"
#include "views/macro/RecordList.h"
#include "views/macro/ViewTabMacro.h"
#include "widgets/MButton.h"
#include "widgets/tabButton.h"

using namespace apptest;

namespace {

// XKB keycodes (evdev + 8) and the key codes they give.
constexpr int kScanA = 38, kScanB = 56, kScanEsc = 9, kScanScrollLock = 78, kScanPause = 127;
constexpr int kCodeA = 4, kCodeB = 5, kCodeEsc = 0x29, kCodeTab = 43;

// The values of RecordInfo::type for a key going down and coming up. The enum is unscoped so that
// they convert to int for the pairs in Events.
enum Type { Down = 2, Up = 3 };

// Looks first at the popup's own focus widget, then the popup, then the focus widget. The window
// is the last resort, so that an event has a receiver even when nothing has the focus.
QWidget* keyTarget(QWidget* window)
{
    if (QWidget* popup = QApplication::activePopupWidget())
        return popup->focusWidget() ? popup->focusWidget() : popup;
    if (QWidget* focus = QApplication::focusWidget())
        return focus;
    return window;
}

void sendKey(QWidget* window, QEvent::Type type, int scan)
{
    // The event carries Key_unknown and no text, so the native scan code is all that tells the
    // receiver which key it was. sendEvent delivers at once: the key has been handled when this
    // function returns.
    QKeyEvent event(type, Qt::Key_unknown, Qt::NoModifier, quint32(scan), 0, 0);
    QApplication::sendEvent(keyTarget(window), &event);
}

void tap(QWidget* window, int scan)
{
    // The target is looked up again for the release, so if the press opens or closes a popup or
    // moves the focus, the release goes to the new receiver.
    sendKey(window, QEvent::KeyPress, scan);
    sendKey(window, QEvent::KeyRelease, scan);
}

using Events = QVector<QPair<int, int>>;  // (type, key code)

// Reads the macro back from the store as (type, code) pairs; other fields of a record are left out
// of the comparison. The query fills the vector with heap records that the caller must delete,
// which is done once their values are copied.
Events storedEvents(qint64 macroId)
{
    QVector<RecordInfo*> records;
    DeviceDB::getDBInst()->QueryMacroRecordData(macroId, records);
    Events out;
    for (const RecordInfo* r : records)
        out.append({ r->type, r->value });
    qDeleteAll(records);
    return out;
}

// The rows of the event list, as their events.
Events shownEvents(const ViewTabMacro& view)
{
    Events out;
    RecordList* list = view.recordList();
    for (int i = 0; i < list->count(); ++i) {
        // A row's item data is an index into the view's events, so the result follows the order of
        // the rows shown, not that of the events vector.
        const RecordInfo& e = view.events().at(list->getItemData(i));
        out.append({ e.type, e.value });
    }
    return out;
}

// The macro memory image of every stored macro.
DeviceSequences::MacroImage storedMacroImage()
{
    // Records are copied by value, one list per macro in the order the query returns them, so the
    // pointers can be deleted before the image is built.
    QVector<QVector<RecordInfo>> all;
    QVector<MacroInfo*> macros;
    DeviceDB::getDBInst()->QueryAllMacroData(macros);
    for (const MacroInfo* m : macros) {
        QVector<RecordInfo*> records;
        DeviceDB::getDBInst()->QueryMacroRecordData(m->macro_id, records);
        QVector<RecordInfo> list;
        for (const RecordInfo* r : records)
            list.append(*r);
        qDeleteAll(records);
        all.append(list);
    }
    qDeleteAll(macros);
    return DeviceSequences::buildMacroImage(all);
}

// Each code becomes a press followed by its release: taps({4}) gives (2, 4), (3, 4).
Events taps(std::initializer_list<int> codes)
{
    Events out;
    for (int code : codes)
        out << qMakePair(int(Down), code) << qMakePair(int(Up), code);
    return out;
}

} // namespace

// Lets QTest carry Events as a data column and QFETCH read it back.
Q_DECLARE_METATYPE(Events)

class TestAppRecording : public QObject
{
    Q_OBJECT
private slots:
    void recordingInTheWindow_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("stillRecording");  // after the action
        QTest::addColumn<Events>("stored");        // macro M0 at the end
        // Three outcomes are possible. If recording goes on, A, Esc and B are all stored; if
        // switching tabs ends it, only the A typed before the switch is; if the keyboard goes
        // away, the recording is dropped and the macro keeps the Tab it held before.
        const Events all = taps({ kCodeA, kCodeEsc, kCodeB });
        const Events before = taps({ kCodeA });
        const Events old = taps({ kCodeTab });
        QTest::newRow("position box") << "position" << true << all;
        QTest::newRow("mouse-button box") << "mouse" << true << all;
        QTest::newRow("keys without a code") << "nocode" << true << all;
        QTest::newRow("Key tab") << "key" << false << before;
        QTest::newRow("LCD tab") << "lcd" << false << before;
        QTest::newRow("Config tab") << "config" << false << before;
        QTest::newRow("unplug and replug") << "replug" << false << old;
    }

    void recordingInTheWindow()
    {
        QFETCH(QString, action);
        QFETCH(bool, stillRecording);
        QFETCH(Events, stored);
        ShellFixture f({ ModelType::Ardel100 });
        MainWindow& w = *f.window;
        f.drain();
        w.show();
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        ViewTabMacro& view = *w.viewMacro();

        // Macro 1 starts with a press and release of Tab, a key that is never tapped here, so the
        // final content shows whether the recording replaced it or not. record_index is taken
        // before the append, giving 0 and 1.
        QVector<RecordInfo> tab;
        for (int type : { int(Down), int(Up) }) {
            RecordInfo r;
            r.type = type;
            r.value = kCodeTab;
            r.record_index = tab.size();
            tab.append(r);
        }
        QVERIFY(DeviceDB::getDBInst()->ReplaceMacroRecords(1, tab));
        QTest::mouseClick(w.macroTabButton(), Qt::LeftButton);
        QCOMPARE(w.currentTab(), 2);
        view.execute_task(200);
        QTest::mouseClick(view.noDelayRadio(), Qt::LeftButton);
        QVERIFY(view.noDelayRadio()->isChecked());
        if (action == "mouse") {
            QTest::mouseClick(view.mouseRadio(), Qt::LeftButton);
            QVERIFY(!view.mouseBox()->isHidden());
        }
        QTest::mouseClick(view.recordButton(), Qt::LeftButton);
        QVERIFY(view.isRecording());
        // Typed before the action in every row, so there is something to keep or to drop when the
        // action ends the recording.
        tap(&w, kScanA);

        if (action == "position") {
            // The click leaves the box's list open, so the keys tapped below go to the popup and
            // not to the view; the recording must get them all the same, Esc included.
            QTest::mouseClick(view.positionBox(), Qt::LeftButton);
        } else if (action == "mouse") {
            QTest::mouseClick(view.mouseBox(), Qt::LeftButton);
        } else if (action == "nocode") {
            // Neither key may leave an event behind: this row expects the same stored events as
            // the rows that never tap them.
            tap(&w, kScanScrollLock);
            tap(&w, kScanPause);
        } else if (action == "key") {
            QTest::mouseClick(w.keyTabButton(), Qt::LeftButton);
            QCOMPARE(w.currentTab(), 1);
        } else if (action == "lcd") {
            QTest::mouseClick(w.lcdTabButton(), Qt::LeftButton);
            QCOMPARE(w.currentTab(), 5);
        } else if (action == "config") {
            QTest::mouseClick(w.configTabButton(), Qt::LeftButton);
            QCOMPARE(w.currentTab(), 4);
        } else if (action == "replug") {
            f.unplug(f.ids.first());
            f.drain();
            QVERIFY(!w.hasDevice());
            // Must not be recorded either, as the row expects the old macro unchanged.
            tap(&w, kScanB);   // on the connection page
            f.replug(f.ids.first());
            f.drain();
            QVERIFY(w.hasDevice());
        }
        // Sent in every row: a recording still running must take both keys, one that has ended
        // must take neither.
        tap(&w, kScanEsc);
        tap(&w, kScanB);
        QCOMPARE(view.isRecording(), stillRecording);

        // A click elsewhere closes an open list.
        view.positionBox()->hidePopup();
        view.mouseBox()->hidePopup();
        if (view.isRecording()) {
            if (w.currentTab() != 2)
                QTest::mouseClick(w.macroTabButton(), Qt::LeftButton);
            QTest::mouseClick(view.recordButton(), Qt::LeftButton);
        }
        QVERIFY(!view.isRecording());
        QCOMPARE(view.recordButton()->text(), QStringLiteral("Record"));
        QVERIFY(view.recordButton()->isEnabled());
        QVERIFY(view.saveButton()->isEnabled());
        QCOMPARE(storedEvents(1), stored);
        // The list shows the macro as stored, so Save has nothing new to
        // store, and the keyboard gets the stored macros.
        QCOMPARE(shownEvents(view), stored);
        // Emptied before Save, so the log holds nothing from the steps above.
        VirtualKeyboard::instance().clearLog();
        QTest::mouseClick(view.saveButton(), Qt::LeftButton);
        // The comma runs drain on each retry and then tests the task list, so the wait itself
        // moves the queued device work forward until nothing is left.
        QTRY_VERIFY((f.drain(), w.taskList().isEmpty()));
        QCOMPARE(storedEvents(1), stored);
        const DeviceSequences::MacroImage image = storedMacroImage();
        QVERIFY(image.fits);
        {
            // The firmware's state is read under the keyboard's lock, and the block releases it
            // before the next click.
            std::lock_guard<std::recursive_mutex> lock(VirtualKeyboard::instance().lock());
            const ardel::test::VFirmware* fw = VirtualKeyboard::instance().firmware(f.ids.first());
            QVERIFY(fw);
            QCOMPARE(fw->macroChunksExpected, image.chunks);
            // Only the chunks sent are compared, at 64 bytes each: for 2 chunks, the first 128
            // bytes. What lies beyond them in the keyboard's memory does not matter.
            QCOMPARE(fw->macroImage.left(image.chunks * 64), image.bytes.left(image.chunks * 64));
        }
        // A recording that ended takes no more keys.
        QTest::mouseClick(w.macroTabButton(), Qt::LeftButton);
        // Tapped on the Macro tab, where a recording still running would pick it up.
        tap(&w, kScanA);
        QCOMPARE(storedEvents(1), stored);
    }
};

ARDEL_TEST_MAIN(TestAppRecording)
#include "tst_app_recording.moc"
