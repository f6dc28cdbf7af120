// The Macro tab's event editor: loading a macro, the event-type radios, the
// key catch, Insert, Delete, Move and Clear, and the delay fields.

#include <QComboBox>
#include <QLineEdit>
#include <QtTest/QtTest>

#include "MacroTabFixture.h"
#include "widgets/ImageButton.h"
#include "widgets/MButton.h"

using namespace macrotest;

// Drives the macro editor through its widgets and slots and compares the resulting rows with
// expected lists of type and value pairs. Each test builds its own MacroView, so it starts from a
// freshly loaded store, usually fills the rows with loadRows, sets radio, position and selection,
// and then calls the slot under test. Rows hold indexes into the view's event store, so several
// tests check the two separately: inserting grows both, deleting shrinks only the rows, clearing
// empties both. The metatype declaration lets QVector<Ev> travel through the QtTest data columns.
Q_DECLARE_METATYPE(QVector<macrotest::Ev>)

namespace {

// Delay rows 101, 102, ... as the rows already there.
QVector<Ev> delays(int n)
{
    // The values start at 101 so that a filler row can't be mistaken for the inserted delays of 10
    // or 25, and they differ so that a misplaced row shows up. delays(3) gives 101, 102, 103.
    QVector<Ev> out;
    for (int i = 0; i < n; ++i)
        out.append({Delay, 101 + i});
    return out;
}

// The delay expected between the down and the up when a caught key is inserted, matching the 10 in
// the fixed-delay field after a load.
const Ev kDelay10{Delay, 10};

} // namespace

// QtTest runs the private slots as tests and takes the rows for a slot x from the slot named
// x_data, so the two names must stay in step.
class TestMacroEditor : public QObject
{
    Q_OBJECT
private slots:
    // Checks the view in three stages: after init_ui, after the load task, and after a language
    // change.
    void builtAsTheTabIs()
    {
        // Passing false skips execute_task(200), the only way to see the state before the first
        // load.
        MacroView v(false);
        ViewTabMacro& view = *v.view;
        QCOMPARE(view.palette().color(QPalette::Window), QColor(0x1e, 0x1e, 0x1e));
        QCOMPARE(view.palette().color(QPalette::WindowText), QColor(Qt::white));
        QCOMPARE(view.palette().color(QPalette::Text), QColor(Qt::white));
        // QRect built from two points takes both corners as inclusive, so this list is 94 - 30 + 1
        // = 65 wide and 574 - 55 + 1 = 520 high.
        QCOMPARE(view.macroList()->geometry(), QRect(QPoint(30, 55), QPoint(94, 574)));
        QCOMPARE(view.recordList()->geometry(), QRect(QPoint(740, 85), QPoint(1119, 534)));
        QCOMPARE(view.recordButton()->geometry(), QRect(QPoint(240, 559), QPoint(329, 588)));
        QCOMPARE(view.saveButton()->geometry(), QRect(QPoint(1038, 559), QPoint(1127, 588)));
        QCOMPARE(view.delayField()->geometry(), QRect(QPoint(360, 519), QPoint(419, 548)));
        // The field and the mouse box occupy the same rectangle, which is why the tests check that
        // one is hidden whenever the other is in use.
        QCOMPARE(view.eventField()->geometry(), view.mouseBox()->geometry());
        // Until the first load: Mouse checked, the event field shown.
        QVERIFY(view.mouseRadio()->isChecked());
        // isHidden() reads the widget's own flag. isVisible() would be false for both widgets
        // here, because the view itself has not been shown.
        QVERIFY(!view.eventField()->isHidden());
        QVERIFY(view.mouseBox()->isHidden());
        QVERIFY(view.recordDelayRadio()->isChecked());
        QCOMPARE(view.delayField()->text(), QStringLiteral("10"));
        QCOMPARE(view.recordButton()->text(), QStringLiteral("Record"));
        QCOMPARE(view.positionBox()->itemText(1), QStringLiteral("Insert Event After"));
        QCOMPARE(view.mouseBox()->itemText(0), QStringLiteral("left Mouse Button"));
        QCOMPARE(view.deleteButton()->toolTip(), QStringLiteral("Delete"));
        QCOMPARE(view.macroList()->count(), 0);

        // The load fills the macro list, selects the first macro and moves the event type from
        // Mouse to Keyboard. Macro ids run one ahead of the rows: row 0 is id 1.
        view.execute_task(200);
        QCOMPARE(view.macroList()->count(), 16);
        QCOMPARE(view.macroList()->itemAt(15)->name, QStringLiteral("M15"));
        QCOMPARE(view.macroList()->GetSelectMacroID(), qint64(1));
        QVERIFY(view.keyboardRadio()->isChecked());
        QVERIFY(view.mouseBox()->isHidden());

        // Setting the language only changes the shared GData instance; task 202 is then run to
        // bring the button texts up to date.
        GData::GDataInst().SetLanguageLCID(2052);
        view.execute_task(202);
        QCOMPARE(view.saveButton()->text(), GData::GDataInst().GetLan(524));
        // Without this check the comparison above would also pass if the lookup still returned the
        // English text on both sides.
        QVERIFY(view.saveButton()->text() != QStringLiteral("Save"));
        // GData is a single shared instance and other tests compare English texts, so the language
        // is put back.
        GData::GDataInst().SetLanguageLCID(1033);
    }

    // The stored time reaches the field only with delay type 3. Type 2 with a stored 25 still
    // shows 10, and the unknown type 7 ends up on the recorded-delay radio.
    void loadShowsTheStoredMacro_data()
    {
        QTest::addColumn<int>("delayType");
        QTest::addColumn<int>("delayTime");
        QTest::addColumn<int>("checked");   // 1 recorded, 2 none, 3 fixed
        QTest::addColumn<QString>("field");
        QTest::newRow("fixed 25") << 3 << 25 << 3 << "25";
        QTest::newRow("no delay") << 2 << 25 << 2 << "10";
        QTest::newRow("recorded") << 1 << 0 << 1 << "10";
        QTest::newRow("unknown type") << 7 << 0 << 1 << "10";
    }
    // Writes the macro and its records straight to the store after the view has loaded, so what
    // the rows show afterwards comes from picking the macro, not from the first load.
    void loadShowsTheStoredMacro()
    {
        QFETCH(int, delayType);
        QFETCH(int, delayTime);
        QFETCH(int, checked);
        QFETCH(QString, field);
        MacroView v;
        MacroInfo info;
        info.macro_id = 3;
        info.play_times = 1;
        info.delay_type = delayType;
        info.delay_time = delayTime;
        QVERIFY(DeviceDB::getDBInst()->ModifyMacroInfo(info));
        // The types 7 and 9 fit none of the five event types. They must survive loading as rows
        // with their own text, and their icons follow the row above: 0 from the key-down for type
        // 7, and 2 from the delay for type 9. The delay row has no description, so record() gives
        // it the text "40".
        QVector<RecordInfo> stored{record(Down, kCodeA, 0, QStringLiteral("A")), record(7, 0, 1, QStringLiteral("odd")),
                                   record(Delay, 40, 2), record(9, 0, 3, QStringLiteral("odd")),
                                   record(MouseUp, 3, 4, QStringLiteral("Right Mouse Button"))};
        QVERIFY(DeviceDB::getDBInst()->ReplaceMacroRecords(3, stored));
        // Row 2 of the macro list is id 3, the macro just written.
        v.pickMacro(2);
        QCOMPARE(v.rows(), (QVector<Ev>{kDA, {7, 0}, {Delay, 40}, {9, 0}, {MouseUp, 3}}));
        QCOMPARE(v.rowTexts(), (QStringList{"A", "odd", "40", "odd", "Right Mouse Button"}));
        // A type outside 1..5 repeats the icon of the row above.
        QCOMPARE(v.rowIcons(), (QVector<int>{0, 0, 2, 2, 1}));
        // Ordered to match the numbers in the "checked" column, so checked - 1 is the index.
        QRadioButton* radios[] = {v.view->recordDelayRadio(), v.view->noDelayRadio(), v.view->fixedDelayRadio()};
        QVERIFY(radios[checked - 1]->isChecked());
        QCOMPARE(v.view->delayField()->text(), field);
        // Loading leaves no event row selected, so tests that need a selection must set it after
        // loadRows.
        QCOMPARE(v.list()->getCurSel(), -1);
    }

    // Follows the shared field and mouse box through the three event types. Switching to Delay
    // presets the field to 10, and switching back to Keyboard empties it, so a delay number can't
    // be left there as if it were a key.
    void eventTypeRadios()
    {
        MacroView v;
        ViewTabMacro& view = *v.view;
        view.eventField()->setText(QStringLiteral("A"));
        view.mouseRadio()->setChecked(true);
        QVERIFY(view.eventField()->isHidden());
        QVERIFY(!view.mouseBox()->isHidden());
        QCOMPARE(view.mouseBox()->currentIndex(), 0);
        view.mouseBox()->setCurrentIndex(2);
        view.delayRadio()->setChecked(true);
        QVERIFY(view.mouseBox()->isHidden());
        QCOMPARE(view.eventField()->text(), QStringLiteral("10"));
        view.keyboardRadio()->setChecked(true);
        QCOMPARE(view.eventField()->text(), QString());
        QVERIFY(!view.eventField()->isHidden());
        // Loading a macro with Keyboard already checked leaves the field alone.
        view.eventField()->setText(QStringLiteral("B"));
        v.pickMacro(1);
        QCOMPARE(view.eventField()->text(), QStringLiteral("B"));
    }

    // A key is caught only while Keyboard is checked and the event field has focus; the later
    // steps take away one condition at a time and expect the caught code to stay as it was.
    void keyCatchTakesTheKeyFromItsScanCode()
    {
        MacroView v;
        ViewTabMacro& view = *v.view;
        view.show();
        view.activateWindow();
        // hasFocus() is true only in the active window, so the test waits for activation before
        // relying on focus.
        QVERIFY(QTest::qWaitForWindowActive(&view));
        view.eventField()->setFocus();
        QVERIFY(view.eventField()->hasFocus());
        // The field types "a"; its release reaches the view, which catches the key.
        sendKey(view.eventField(), QEvent::KeyPress, kScanA, Qt::Key_A, false, QStringLiteral("a"));
        // The lower-case "a" is the text typed by the line edit. It turns into "A" on release,
        // when the view replaces it with the description of the caught key.
        QCOMPARE(view.eventField()->text(), QStringLiteral("a"));
        sendKey(view.eventField(), QEvent::KeyRelease, kScanA, Qt::Key_A, false, QStringLiteral("a"));
        QCOMPARE(view.eventField()->text(), QStringLiteral("A"));
        QCOMPARE(view.insertedKeyCode(), kCodeA);
        // Left Shift is no text: its press already reaches the view.
        sendKey(view.eventField(), QEvent::KeyPress, kScanLeftShift, Qt::Key_Shift);
        QCOMPARE(view.insertedKeyCode(), kCodeLeftShift);
        QCOMPARE(view.eventField()->text(), ProtocolData::getInst()->GetKeyDesc(kCodeLeftShift));

        view.slot_click_btn_insertevent();
        QCOMPARE(v.rows(), (QVector<Ev>{{Down, kCodeLeftShift}, kDelay10, {Up, kCodeLeftShift}}));
        QCOMPARE(v.rowIcons(), (QVector<int>{0, 2, 1}));

        // Without the field's focus nothing is caught.
        view.setFocus();
        sendKey(&view, QEvent::KeyRelease, kScanB, Qt::Key_B);
        QCOMPARE(view.insertedKeyCode(), kCodeLeftShift);
        // Nor with another radio checked.
        view.delayRadio()->setChecked(true);
        // Focus goes back to the field so that the checked Delay radio is the only reason left for
        // ignoring the key.
        view.eventField()->setFocus();
        sendKey(&view, QEvent::KeyRelease, kScanB, Qt::Key_B);
        QCOMPARE(view.insertedKeyCode(), kCodeLeftShift);
        QCOMPARE(view.eventField()->text(), QStringLiteral("10"));
    }

    // The radio column is 1 Keyboard, 2 Mouse, 3 Delay; position 0 inserts before the selected row
    // and 1 after it; a selection of -1 means none. The selected index is expected to stay
    // unchanged, even where the new rows have pushed the old row down.
    void insert_data()
    {
        QTest::addColumn<int>("radio");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("selected");
        QTest::addColumn<QVector<Ev>>("after");
        QTest::addColumn<int>("selectedAfter");
        const QVector<Ev> key{kDA, kDelay10, kUA};
        const QVector<Ev> middle{{MouseDown, 2}, {MouseUp, 2}};
        const QVector<Ev> left{{MouseDown, 1}, {MouseUp, 1}};
        const QVector<Ev> d25{{Delay, 25}};
        const QVector<Ev> d3 = delays(3), d5 = delays(5);
        QTest::newRow("key into an empty list") << 1 << 0 << 0 << -1 << key << -1;
        QTest::newRow("key, no selection, before") << 1 << 0 << 3 << -1 << d3 + key << -1;
        // "Before" on the last row appends instead. With rows 101, 102, 103 and row 2 selected,
        // the result is 101, 102, 103, down, 10, up, so nothing lands ahead of 103.
        QTest::newRow("key, last row, before: appended") << 1 << 0 << 3 << 2 << d3 + key << 2;
        // Rows 101 and 102 stay, the three new rows take places 2 to 4, and 103 to 105 move to
        // places 5 to 7. The selection stays at 2, which is now the new key-down.
        QTest::newRow("key before row 2 of 5") << 1 << 0 << 5 << 2 << d5.mid(0, 2) + key + d5.mid(2) << 2;
        QTest::newRow("key after row 2 of 5") << 1 << 1 << 5 << 2 << d5.mid(0, 3) + key + d5.mid(3) << 2;
        QTest::newRow("key before row 0") << 1 << 0 << 3 << 0 << key + d3 << 0;
        QTest::newRow("mouse into an empty list") << 2 << 1 << 0 << -1 << left << -1;
        QTest::newRow("middle mouse before row 0 of 3") << 2 << 0 << 3 << 0 << QVector<Ev>() + middle + d3 << 0;
        QTest::newRow("middle mouse after row 1 of 3") << 2 << 1 << 3 << 1 << d3.mid(0, 2) + middle + d3.mid(2) << 1;
        QTest::newRow("middle mouse, last row, before") << 2 << 0 << 3 << 2 << d3 + middle << 2;
        QTest::newRow("delay before row 1") << 3 << 0 << 3 << 1 << d3.mid(0, 1) + d25 + d3.mid(1) << 1;
        QTest::newRow("delay after row 1") << 3 << 1 << 3 << 1 << d3.mid(0, 2) + d25 + d3.mid(2) << 1;
        QTest::newRow("delay, last row, before") << 3 << 0 << 3 << 2 << d3 + d25 << 2;
    }
    // Prepares the rows, the event to insert, the position and the selection, then calls the
    // insert slot once.
    void insert()
    {
        QFETCH(int, radio);
        QFETCH(int, position);
        QFETCH(int, rows);
        QFETCH(int, selected);
        QFETCH(QVector<Ev>, after);
        QFETCH(int, selectedAfter);
        MacroView v;
        v.loadRows(delays(rows));
        ViewTabMacro& view = *v.view;
        QRadioButton* radios[] = {view.keyboardRadio(), view.mouseRadio(), view.delayRadio()};
        radios[radio - 1]->setChecked(true);
        if (radio == 1)
            v.catchKey(kScanA);
        // The test data has no button column, so the expected rows tell which one to choose: box
        // index 1 gives button value 2, index 0 gives value 1.
        if (radio == 2)
            view.mouseBox()->setCurrentIndex(after.contains({MouseDown, 2}) ? 1 : 0);
        if (radio == 3)
            view.eventField()->setText(QStringLiteral("25"));
        view.positionBox()->setCurrentIndex(position);
        // Set after the load, which clears the selection.
        v.list()->setCurSel(selected);
        // Insertion in the middle changes the order of the rows, not of the stored events. For a
        // key before row 2 of 5 the store grows from 5 to 5 + 8 - 5 = 8, one entry for each new
        // row.
        const int storedBefore = view.events().size();
        view.slot_click_btn_insertevent();
        QCOMPARE(describe(v.rows()), describe(after));
        QCOMPARE(v.list()->getCurSel(), selectedAfter);
        // Every new event went to the end of the event store.
        QCOMPARE(view.events().size(), storedBefore + after.size() - rows);
        if (radio == 2) {
            // indexOf gives -1 for the left-button and empty cases, which then skip the text
            // check.
            const int i = after.indexOf({MouseDown, 2});
            if (i >= 0)
                QCOMPARE(v.list()->itemAt(i)->text, QStringLiteral("Middle Mouse Button"));
        }
    }

    // What the rows show is what the keyboard gets: an empty field inserts
    // nothing, also when a key was caught before the field was emptied.
    void insertTextsAndEmptyFields()
    {
        MacroView v;
        ViewTabMacro& view = *v.view;
        view.slot_click_btn_insertevent();   // Keyboard, empty field, no key caught
        QCOMPARE(v.list()->count(), 0);
        // 71 is the evdev code 63 plus 8, the offset the fixture's scan codes carry.
        constexpr int kScanF5 = 71, kCodeF5 = 0x3E;
        v.catchKey(kScanF5);
        QCOMPARE(view.eventField()->text(), ProtocolData::getInst()->GetKeyDesc(kCodeF5));
        QTest::mouseClick(view.insertButton(), Qt::LeftButton);
        QCOMPARE(v.rowTexts(), (QStringList{"F5", "10", "F5"}));
        QCOMPARE(v.rows(), (QVector<Ev>{{Down, kCodeF5}, kDelay10, {Up, kCodeF5}}));
        QCOMPARE(v.rowIcons(), (QVector<int>{0, 2, 1}));
        // Mouse and back to Keyboard empties the field; the caught key stays.
        view.mouseRadio()->click();
        view.keyboardRadio()->click();
        QCOMPARE(view.eventField()->text(), QString());
        // The code is still held while the field is empty, so the insert that follows shows that
        // the empty field decides, not the held code.
        QCOMPARE(view.insertedKeyCode(), kCodeF5);
        QTest::mouseClick(view.insertButton(), Qt::LeftButton);
        QCOMPARE(v.list()->count(), 3);
        // A key without a code leaves the field empty too.
        v.catchKey(78);   // Scroll Lock
        QCOMPARE(view.eventField()->text(), QString());
        QTest::mouseClick(view.insertButton(), Qt::LeftButton);
        QCOMPARE(v.list()->count(), 3);
        view.delayRadio()->click();
        view.eventField()->clear();
        QTest::mouseClick(view.insertButton(), Qt::LeftButton);
        QCOMPARE(v.list()->count(), 3);
        // The refused inserts must not leave events in the store either: it still holds only the
        // three from F5.
        QCOMPARE(view.events().size(), 3);
    }

    // Covers a selection index that points past the remaining rows, which deleting a pair can
    // leave behind. An insert must then append rather than use the index as a position.
    void insertAfterDeletingTheLastRowsAppends()
    {
        MacroView v;
        v.loadRows({kDA, {Delay, 7}, kUA});
        ViewTabMacro& view = *v.view;
        v.list()->setCurSel(2);
        view.slot_click_btn_delete_record();
        // Row 2 and its key-down went; the selection was left on row 1, past the one row.
        QCOMPARE(v.rows(), (QVector<Ev>{{Delay, 7}}));
        QCOMPARE(v.list()->getCurSel(), 1);
        // "After" the left-over selection 1 would mean place 2 in a list of one row; the new rows
        // are expected at the end, from place 1.
        view.positionBox()->setCurrentIndex(1);
        v.catchKey(kScanB);
        view.slot_click_btn_insertevent();
        QCOMPARE(v.rows(), (QVector<Ev>{{Delay, 7}, kDB, kDelay10, kUB}));
        view.positionBox()->setCurrentIndex(0);
        view.mouseRadio()->setChecked(true);
        v.list()->setCurSel(0);
        view.slot_click_btn_delete_record();   // the delay; the request for row -1 is ignored
        view.slot_click_btn_delete_record();   // row 0 now: down B with its up
        QCOMPARE(v.rows(), (QVector<Ev>{kDelay10}));
        QCOMPARE(v.list()->getCurSel(), 0);
        // Removes the last row through the list itself, so the next insert meets an empty list
        // while the store still holds earlier events.
        v.list()->deleteItem(0);
        view.slot_click_btn_insertevent();
        QCOMPARE(v.rows(), (QVector<Ev>{{MouseDown, 1}, {MouseUp, 1}}));
    }

    // A down looks below for the first matching up, an up looks above for the nearest matching
    // down, and both must agree in value and in being key or mouse. After a deletion the selection
    // is the old row less one, but not below 0, however many rows went: deleting row 2 and its
    // partner at row 0 leaves 1.
    void deleteTakesThePartner_data()
    {
        QTest::addColumn<QVector<Ev>>("rows");
        QTest::addColumn<int>("row");
        QTest::addColumn<QVector<Ev>>("after");
        QTest::addColumn<int>("selectedAfter");
        const Ev d7{Delay, 7};
        const Ev m1{MouseDown, 1}, mu1{MouseUp, 1}, m3{MouseDown, 3}, mu3{MouseUp, 3};
        QTest::newRow("down: its up below") << QVector<Ev>{kDA, d7, kUA} << 0 << QVector<Ev>{d7} << 0;
        QTest::newRow("up: its down above") << QVector<Ev>{kDA, d7, kUA} << 2 << QVector<Ev>{d7} << 1;
        // Rows 2 and 3 go. Pairing with the down at row 0 instead would leave up, down, so the
        // expected down, up tells the two apart.
        QTest::newRow("up: the nearest down above") << QVector<Ev>{kDA, kUA, kDA, kUA} << 3 << QVector<Ev>{kDA, kUA} << 2;
        QTest::newRow("up of a repeated down") << QVector<Ev>{kDB, kDA, kDA, kUA, kUB} << 3
                                               << QVector<Ev>{kDB, kDA, kUB} << 2;
        // The search passes the second A down at row 2 and takes the up at row 3, leaving the
        // second down with no up.
        QTest::newRow("down: the first up below, past another down")
            << QVector<Ev>{kDA, kDB, kDA, kUA, kUB} << 0 << QVector<Ev>{kDB, kDA, kUB} << 0;
        QTest::newRow("down without an up") << QVector<Ev>{kDA, kDB, kUB} << 0 << QVector<Ev>{kDB, kUB} << 0;
        QTest::newRow("up of another key is no partner") << QVector<Ev>{kDB, kUA} << 0 << QVector<Ev>{kUA} << 0;
        QTest::newRow("delay alone") << QVector<Ev>{kDA, d7, kUA} << 1 << QVector<Ev>{kDA, kUA} << 0;
        QTest::newRow("mouse down: its up") << QVector<Ev>{m1, m3, mu3, mu1} << 1 << QVector<Ev>{m1, mu1} << 0;
        QTest::newRow("mouse up: the nearest down") << QVector<Ev>{m1, mu1, m1, mu1} << 3 << QVector<Ev>{m1, mu1} << 2;
        // The mouse-down carries the same number as key A, so a match on the value alone would
        // wrongly remove it.
        QTest::newRow("key up leaves a mouse down") << QVector<Ev>{{MouseDown, kCodeA}, kUA} << 1
                                                    << QVector<Ev>{{MouseDown, kCodeA}} << 0;
        // With a type that is neither key, mouse nor delay, both the row and the selection stay as
        // they are.
        QTest::newRow("a row of another type stays") << QVector<Ev>{kDA, {7, 0}} << 1 << QVector<Ev>{kDA, {7, 0}} << 1;
        QTest::newRow("no selection") << QVector<Ev>{kDA, kUA} << -1 << QVector<Ev>{kDA, kUA} << -1;
    }
    // Applies one deletion to rows loaded from the store and compares rows, selection and event
    // count.
    void deleteTakesThePartner()
    {
        QFETCH(QVector<Ev>, rows);
        QFETCH(int, row);
        QFETCH(QVector<Ev>, after);
        QFETCH(int, selectedAfter);
        MacroView v;
        v.loadRows(rows);
        v.list()->setCurSel(row);
        v.view->slot_click_btn_delete_record();
        QCOMPARE(describe(v.rows()), describe(after));
        QCOMPARE(v.list()->getCurSel(), selectedAfter);
        // Deleting touches the rows only.
        QCOMPARE(v.view->events().size(), rows.size());
    }

    // An up may not move above a neighbour with its own value, nor a down below one, which keeps a
    // press ahead of its release. The selection follows a row that moves and stays put when the
    // move is refused.
    void move_data()
    {
        QTest::addColumn<QVector<Ev>>("rows");
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("up");
        QTest::addColumn<QVector<Ev>>("after");
        QTest::addColumn<int>("selectedAfter");
        // A delay whose time equals the code of key A. The neighbour check looks at the value and
        // not at the type, so this delay blocks A's down and up as a real partner would.
        const Ev d4{Delay, kCodeA};
        QTest::newRow("up: key-up below its own down") << QVector<Ev>{kDA, kUA} << 1 << true << QVector<Ev>{kDA, kUA} << 1;
        QTest::newRow("up: key-up below a delay of its code")
            << QVector<Ev>{d4, kUA} << 1 << true << QVector<Ev>{d4, kUA} << 1;
        QTest::newRow("up: key-up below another key") << QVector<Ev>{kDB, kUA} << 1 << true << QVector<Ev>{kUA, kDB} << 0;
        // The two rows are identical, so the order can't show the swap; only the selection going
        // from 1 to 0 does.
        QTest::newRow("up: a down always moves") << QVector<Ev>{kDA, kDA} << 1 << true << QVector<Ev>{kDA, kDA} << 0;
        QTest::newRow("up: mouse up below its down")
            << QVector<Ev>{{MouseDown, 1}, {MouseUp, 1}} << 1 << true << QVector<Ev>{{MouseDown, 1}, {MouseUp, 1}} << 1;
        QTest::newRow("up: row 0") << QVector<Ev>{kDA, kUA} << 0 << true << QVector<Ev>{kDA, kUA} << 0;
        QTest::newRow("down: key-down above its up") << QVector<Ev>{kDA, kUA} << 0 << false << QVector<Ev>{kDA, kUA} << 0;
        QTest::newRow("down: key-down above a delay of its code")
            << QVector<Ev>{kDA, d4} << 0 << false << QVector<Ev>{kDA, d4} << 0;
        // The delay has the same value as the up below it but still moves, because the restriction
        // depends on the type of the moved row.
        QTest::newRow("down: a delay moves") << QVector<Ev>{d4, kUA} << 0 << false << QVector<Ev>{kUA, d4} << 1;
        QTest::newRow("down: a row of another type moves")
            << QVector<Ev>{{7, 0}, kDA} << 0 << false << QVector<Ev>{kDA, {7, 0}} << 1;
        QTest::newRow("down: the last row") << QVector<Ev>{kDA, kUB} << 1 << false << QVector<Ev>{kDA, kUB} << 1;
    }
    void move()
    {
        QFETCH(QVector<Ev>, rows);
        QFETCH(int, row);
        QFETCH(bool, up);
        QFETCH(QVector<Ev>, after);
        QFETCH(int, selectedAfter);
        MacroView v;
        v.loadRows(rows);
        v.list()->setCurSel(row);
        if (up)
            v.view->slot_click_btn_moveup_record();
        else
            v.view->slot_click_btn_movedown_record();
        QCOMPARE(describe(v.rows()), describe(after));
        QCOMPARE(v.list()->getCurSel(), selectedAfter);
    }

    // Row 3 is selected and then removed directly from the list, leaving three rows. If the slots
    // acted on row 2 instead, the delete would take the A down and the comparison would fail.
    void moveWithTheSelectionPastTheRowsDoesNothing()
    {
        MacroView v;
        v.loadRows({kDB, {Delay, 3}, kDA, kUA});
        v.list()->setCurSel(3);
        v.list()->deleteItem(3);
        v.view->slot_click_btn_moveup_record();
        v.view->slot_click_btn_movedown_record();
        v.view->slot_click_btn_delete_record();
        QCOMPARE(v.rows(), (QVector<Ev>{kDB, {Delay, 3}, kDA}));
    }

    // Reads the store back to show that Clear works on the editor alone. loadRows wrote the events
    // under macro 1, and they are still there afterwards.
    void clearEmptiesRowsAndEventsButStoresNothing()
    {
        MacroView v;
        v.loadRows({kDA, kUA});
        v.list()->setCurSel(1);
        v.view->slot_click_btn_clear_record();
        QCOMPARE(v.list()->count(), 0);
        QCOMPARE(v.list()->getCurSel(), -1);
        QVERIFY(v.view->events().isEmpty());
        QCOMPARE(storedEvents(1), (QVector<Ev>{kDA, kUA}));
    }

    // Delays are whole milliseconds 0..65535: a delay slot holds 16 bits.
    void delayFieldsTakeOnlyWholeMillisecondsUpTo65535_data()
    {
        QTest::addColumn<bool>("eventField");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        // The same inputs run against both fields, with the field name in the row name to keep the
        // names distinct.
        for (bool event : {true, false}) {
            const char* field = event ? "event field" : "delay field";
            QTest::addRow("%s: 65535", field) << event << "65535" << "65535";
            // Keys arrive one at a time and a key that would break the range is dropped: 9999 is
            // accepted, the fifth 9 would give 99999 and is refused.
            QTest::addRow("%s: 99999", field) << event << "99999" << "9999";
            QTest::addRow("%s: 65536", field) << event << "65536" << "6553";
            // The minus is refused by itself and the 5 after it is accepted, so the field shows 5.
            // In the same way 1.5 loses its point and becomes 15.
            QTest::addRow("%s: -5", field) << event << "-5" << "5";
            QTest::addRow("%s: 1.5", field) << event << "1.5" << "15";
            QTest::addRow("%s: abc", field) << event << "abc" << "";
            QTest::addRow("%s: 0", field) << event << "0" << "0";
        }
    }
    void delayFieldsTakeOnlyWholeMillisecondsUpTo65535()
    {
        QFETCH(bool, eventField);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        MacroView v;
        // The event field is limited to numbers only while Delay is checked, so this must come
        // before the typing.
        v.view->delayRadio()->setChecked(true);
        QLineEdit* field = eventField ? v.view->eventField() : v.view->delayField();
        // The fields start with a preset 10, and typed digits would otherwise be added to it.
        field->clear();
        QTest::keyClicks(field, typed);
        QCOMPARE(field->text(), shown);
        if (!eventField)
            return;
        // For the event field the shown text must also be what is inserted. An empty field adds no
        // row, while 0 is a valid delay and does.
        v.view->slot_click_btn_insertevent();
        if (shown.isEmpty()) {
            QCOMPARE(v.list()->count(), 0);
        } else {
            QCOMPARE(v.rows(), (QVector<Ev>{{Delay, shown.toInt()}}));
            QCOMPARE(v.rowTexts(), QStringList{shown});
        }
    }

    // Delay is checked first so that its number limit is in force, and the switch to Keyboard must
    // lift it: both the minus and the x get through.
    void keyboardRadioTakesAnyText()
    {
        MacroView v;
        v.view->delayRadio()->setChecked(true);
        v.view->keyboardRadio()->setChecked(true);
        QTest::keyClicks(v.view->eventField(), QStringLiteral("-x"));
        QCOMPARE(v.view->eventField()->text(), QStringLiteral("-x"));
    }
};

// The class with Q_OBJECT is defined in this source file rather than in a header, so the moc
// output has to be included here as well.
ARDEL_TEST_MAIN(TestMacroEditor)
#include "tst_macro_editor.moc"
