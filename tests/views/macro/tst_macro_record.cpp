// Recording keystrokes into a macro: the memory budget and its messages, the
// delay modes with a clock the test moves, the key events as the X server
// sends them (Tab, auto-repeat), keys held at the end, and a recording cut
// short by a reload.

#include <QComboBox>
#include <QLineEdit>
#include <QtTest/QtTest>

#include "MacroTabFixture.h"
#include "device/DeviceSequences.h"
#include "widgets/ImageButton.h"
#include "widgets/MButton.h"

using namespace macrotest;

Q_DECLARE_METATYPE(QVector<macrotest::Ev>)

namespace {

// The image of the stored macros as the macro write would build it.
DeviceSequences::MacroImage storedImage()
{
    QVector<QVector<RecordInfo>> all;
    for (int id = 1; id <= 16; ++id) {
        QVector<RecordInfo*> records;
        DeviceDB::getDBInst()->QueryMacroRecordData(id, records);
        QVector<RecordInfo> list;
        for (const RecordInfo* r : records)
            list.append(*r);
        qDeleteAll(records);
        all.append(list);
    }
    return DeviceSequences::buildMacroImage(all);
}

} // namespace

class TestMacroRecord : public QObject
{
    Q_OBJECT
private slots:
    void budgetAtRecord_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("message");   // 0: none
        QTest::addColumn<bool>("starts");
        QTest::addColumn<int>("capacity");
        QTest::newRow("598: free 80") << 598 << 0 << true << 20;
        QTest::newRow("599: free 76") << 599 << 561 << true << 19;
        QTest::newRow("608: free 40") << 608 << 561 << true << 10;
        QTest::newRow("609: free 36") << 609 << 560 << false << 0;
    }
    void budgetAtRecord()
    {
        QFETCH(int, stored);
        QFETCH(int, message);
        QFETCH(bool, starts);
        QFETCH(int, capacity);
        MacroView v;
        storeEvents(3, densePattern(stored));
        v.view->mouseRadio()->setChecked(true);
        v.view->slot_click_btn_insertevent();   // rows shown, not stored
        ModalAnswerer answer;
        v.view->recordButton()->click();
        QCOMPARE(messages(answer), message ? QStringList{text(message)} : QStringList{});
        if (message)
            QCOMPARE(answer.seen.first().title, text(523));
        QCOMPARE(v.view->isRecording(), starts);
        if (starts) {
            QCOMPARE(v.view->capacity(), capacity);
            QCOMPARE(v.view->recordButton()->text(), QStringLiteral("Stop"));
            QCOMPARE(v.list()->count(), 0);
        } else {
            QCOMPARE(v.view->recordButton()->text(), QStringLiteral("Record"));
            QCOMPARE(v.rows(), (QVector<Ev>{{MouseDown, 1}, {MouseUp, 1}}));
        }
    }

    // The stored events of the macro about to be recorded count too.
    void budgetCountsTheRecordedMacrosOwnEvents()
    {
        MacroView v;
        storeEvents(1, densePattern(609));
        v.pickMacro(0);
        ModalAnswerer answer;
        v.view->recordButton()->click();
        QCOMPARE(messages(answer), QStringList{text(560)});
        QVERIFY(!v.view->isRecording());
        QCOMPARE(storedEvents(1).size(), 609);
    }

    // The store may change while the warning is open (a model change, a
    // layout file): the budget is taken again when it closes.
    void budgetIsTakenAgainAfterTheWarning()
    {
        MacroView v;
        storeEvents(3, densePattern(600));
        ModalAnswerer answer;
        answer.onOpen = [](QDialog*) {
            if (DeviceDB::getDBInst()->GetMacroCount() == 600)
                storeEvents(4, densePattern(10));
        };
        v.view->recordButton()->click();
        QCOMPARE(messages(answer), (QStringList{text(561), text(560)}));
        QVERIFY(!v.view->isRecording());
    }

    // Within the tab's rule but not in the keyboard's memory: 389 "No Delay"
    // events of another macro leave no room for one more block.
    void noRecordingWithoutRoomInTheKeyboardsMemory()
    {
        MacroView v;
        storeEvents(3, taps(389));
        ModalAnswerer answer;
        v.view->recordButton()->click();
        QCOMPARE(messages(answer), QStringList{text(560)});
        QVERIFY(!v.view->isRecording());
    }

    void recordWithoutASelectedMacroDoesNothing()
    {
        MacroView v(false);
        ModalAnswerer answer;
        v.view->recordButton()->click();
        QVERIFY(!v.view->isRecording());
        QCOMPARE(v.view->recordButton()->text(), QStringLiteral("Record"));
        QVERIFY(answer.seen.isEmpty());
    }

    void capacityStopsTheRecordingAndStoresEveryRow()
    {
        MacroView v;
        storeEvents(3, densePattern(608));
        ManualClock clock;
        ModalAnswerer answer;
        v.view->recordButton()->click();
        QCOMPARE(v.view->capacity(), 10);
        for (int i = 0; i < 3 && v.view->isRecording(); ++i) {
            clock.now += 50;
            sendKey(v.view.get(), QEvent::KeyPress, kScanA, Qt::Key_A);
            clock.now += 50;
            sendKey(v.view.get(), QEvent::KeyRelease, kScanA, Qt::Key_A);
        }
        QVERIFY(!v.view->isRecording());
        QCOMPARE(messages(answer), (QStringList{text(561), text(562)}));
        const QVector<Ev> expected{kDA, {Delay, 50}, kUA, {Delay, 50}, kDA, {Delay, 50}, kUA,
                                   {Delay, 50}, kDA, {Delay, 50}, kUA};
        QCOMPARE(describe(v.rows()), describe(expected));
        QCOMPARE(describe(storedEvents(1)), describe(expected));
        QVERIFY(v.view->saveButton()->isEnabled());
        // The stop stores the events, not the delay settings; nothing is sent.
        QCOMPARE(v.emitted(201), 0);
    }

    void delayModes_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("fixed");
        QTest::addColumn<QVector<int>>("gaps");   // clock moves before the 2nd, 3rd, ... event
        QTest::addColumn<QVector<Ev>>("rows");
        // Four events: down A, up A, down B, up B.
        QTest::newRow("recorded delays")
            << 1 << "10" << QVector<int>{40, 1, 250}
            << QVector<Ev>{kDA, {Delay, 40}, kUA, {Delay, 1}, kDB, {Delay, 250}, kUB};
        QTest::newRow("recorded: zero, backwards, long")
            << 1 << "10" << QVector<int>{0, -5, 70000}
            << QVector<Ev>{kDA, {Delay, 0}, kUA, {Delay, 0}, kDB, {Delay, 31000}, kUB};
        QTest::newRow("recorded: above 65535") << 1 << "10" << QVector<int>{65536, 40000, 31000}
                                               << QVector<Ev>{kDA, {Delay, 31000}, kUA, {Delay, 31000}, kDB,
                                                              {Delay, 31000}, kUB};
        QTest::newRow("no delay") << 2 << "10" << QVector<int>{40, 1, 250} << QVector<Ev>{kDA, kUA, kDB, kUB};
        QTest::newRow("fixed 25") << 3 << "25" << QVector<int>{40, 1, 250}
                                  << QVector<Ev>{kDA, {Delay, 25}, kUA, {Delay, 25}, kDB, {Delay, 25}, kUB};
        QTest::newRow("fixed, empty field") << 3 << "" << QVector<int>{40, 1, 250}
                                            << QVector<Ev>{kDA, {Delay, 0}, kUA, {Delay, 0}, kDB, {Delay, 0}, kUB};
        QTest::newRow("fixed 65535") << 3 << "65535" << QVector<int>{1, 1, 1}
                                     << QVector<Ev>{kDA, {Delay, 65535}, kUA, {Delay, 65535}, kDB, {Delay, 65535}, kUB};
    }
    void delayModes()
    {
        QFETCH(int, mode);
        QFETCH(QString, fixed);
        QFETCH(QVector<int>, gaps);
        QFETCH(QVector<Ev>, rows);
        MacroView v;
        ManualClock clock;
        QRadioButton* radios[] = {v.view->recordDelayRadio(), v.view->noDelayRadio(), v.view->fixedDelayRadio()};
        radios[mode - 1]->setChecked(true);
        v.view->delayField()->setText(fixed);
        v.view->recordButton()->click();
        QVERIFY(v.view->isRecording());
        const struct
        {
            QEvent::Type type;
            int scan;
        } keys[] = {{QEvent::KeyPress, kScanA}, {QEvent::KeyRelease, kScanA}, {QEvent::KeyPress, kScanB},
                    {QEvent::KeyRelease, kScanB}};
        for (int i = 0; i < 4; ++i) {
            if (i > 0)
                clock.now += gaps.at(i - 1);
            sendKey(v.view.get(), keys[i].type, keys[i].scan);
        }
        v.view->recordButton()->click();
        QVERIFY(!v.view->isRecording());
        QCOMPARE(describe(v.rows()), describe(rows));
        QCOMPARE(describe(storedEvents(1)), describe(rows));
        // Rows carry the key's description, delays their number.
        QCOMPARE(v.rowTexts().first(), QStringLiteral("A"));
        if (rows.at(1).type == Delay)
            QCOMPARE(v.rowTexts().at(1), QString::number(rows.at(1).value));
        QCOMPARE(v.rowIcons().first(), 0);
        QCOMPARE(v.rowIcons().last(), 1);
    }

    // Tab is recorded like any key while recording; X11 auto-repeat sends
    // release/press pairs of which only the presses are real.
    void tabAndAutoRepeatAsTheXServerSendsThem()
    {
        MacroView v;
        v.view->noDelayRadio()->setChecked(true);
        v.view->recordButton()->click();
        ViewTabMacro* view = v.view.get();
        sendKey(view, QEvent::KeyPress, kScanTab, Qt::Key_Tab);
        sendKey(view, QEvent::KeyRelease, kScanTab, Qt::Key_Tab);
        sendKey(view, QEvent::KeyPress, kScanA, Qt::Key_A);
        for (int i = 0; i < 2; ++i) {
            sendKey(view, QEvent::KeyRelease, kScanA, Qt::Key_A, true);
            sendKey(view, QEvent::KeyPress, kScanA, Qt::Key_A, true);
        }
        sendKey(view, QEvent::KeyRelease, kScanA, Qt::Key_A);
        sendKey(view, QEvent::KeyPress, kScanTab, Qt::Key_Backtab);
        QVERIFY(view->isRecording());
        view->recordButton()->click();
        const Ev dTab{Down, kCodeTab}, uTab{Up, kCodeTab};
        QCOMPARE(describe(v.rows()), describe(QVector<Ev>{dTab, uTab, kDA, kDA, kDA, kUA, dTab, uTab}));
    }

    // No macro ends with a key held: a stop adds the key-ups, last pressed first.
    void stopReleasesTheKeysStillHeld()
    {
        MacroView v;
        v.view->noDelayRadio()->setChecked(true);
        v.view->recordButton()->click();
        ViewTabMacro* view = v.view.get();
        sendKey(view, QEvent::KeyPress, kScanLeftShift, Qt::Key_Shift);
        sendKey(view, QEvent::KeyPress, kScanA, Qt::Key_A);
        sendKey(view, QEvent::KeyPress, kScanB, Qt::Key_B);
        sendKey(view, QEvent::KeyRelease, kScanA, Qt::Key_A);
        view->recordButton()->click();
        const Ev dS{Down, kCodeLeftShift}, uS{Up, kCodeLeftShift};
        const QVector<Ev> expected{dS, kDA, kDB, kUA, kUB, uS};
        QCOMPARE(describe(v.rows()), describe(expected));
        QCOMPARE(describe(storedEvents(1)), describe(expected));
        QCOMPARE(v.rowTexts().last(), ProtocolData::getInst()->GetKeyDesc(kCodeLeftShift));
    }

    // "No Delay" taps take two slots each in the keyboard's memory (the image
    // puts a delay between two keys): the recording stops before the macro
    // would not fit, far below the tab's 2600-byte rule.
    void recordingStopsWhereTheKeyboardsMemoryEnds()
    {
        MacroView v;
        v.view->noDelayRadio()->setChecked(true);
        ModalAnswerer answer;
        v.view->recordButton()->click();
        QCOMPARE(v.view->capacity(), 618);
        ViewTabMacro* view = v.view.get();
        int taps = 0;
        for (; taps < 400 && view->isRecording(); ++taps) {
            sendKey(view, QEvent::KeyPress, kScanA, Qt::Key_A);
            if (view->isRecording())
                sendKey(view, QEvent::KeyRelease, kScanA, Qt::Key_A);
        }
        QVERIFY(!view->isRecording());
        QCOMPARE(messages(answer), QStringList{text(562)});
        QCOMPARE(v.list()->count(), 388);
        QCOMPARE(storedEvents(1).size(), 388);
        QCOMPARE(storedEvents(1).last(), kUA);
        const DeviceSequences::MacroImage image = storedImage();
        QVERIFY(image.fits);
        QCOMPARE(image.length, 400 + 8 + 4 * 775);
    }

    // The same with a key held at the limit: its key-up still fits.
    void recordingKeepsRoomForTheHeldKeysUps()
    {
        MacroView v;
        v.view->noDelayRadio()->setChecked(true);
        ModalAnswerer answer;
        v.view->recordButton()->click();
        ViewTabMacro* view = v.view.get();
        sendKey(view, QEvent::KeyPress, kScanLeftShift, Qt::Key_Shift);
        for (int i = 0; i < 400 && view->isRecording(); ++i) {
            sendKey(view, QEvent::KeyPress, kScanA, Qt::Key_A);
            if (view->isRecording())
                sendKey(view, QEvent::KeyRelease, kScanA, Qt::Key_A);
        }
        QVERIFY(!view->isRecording());
        QCOMPARE(messages(answer), QStringList{text(562)});
        const QVector<Ev> rows = storedEvents(1);
        QCOMPARE(rows.size(), 388);
        QCOMPARE(rows.at(rows.size() - 2), kUA);
        QCOMPARE(rows.last(), (Ev{Up, kCodeLeftShift}));
        QVERIFY(storedImage().fits);
    }

    void controlsWhileRecording()
    {
        MacroView v;
        ViewTabMacro& view = *v.view;
        view.recordButton()->click();
        QWidget* disabled[] = {view.macroList(),       view.keyboardRadio(),   view.mouseRadio(),
                               view.delayRadio(),      view.eventField(),      view.insertButton(),
                               view.recordDelayRadio(), view.noDelayRadio(),    view.fixedDelayRadio(),
                               view.delayField(),      view.clearButton(),     view.deleteButton(),
                               view.moveUpButton(),    view.moveDownButton(),  view.saveButton()};
        for (QWidget* w : disabled)
            QVERIFY(!w->isEnabled());
        QVERIFY(view.positionBox()->isEnabled());
        QVERIFY(view.mouseBox()->isEnabled());
        QVERIFY(view.recordButton()->isEnabled());

        // A language switch keeps the caption "Stop".
        GData::GDataInst().SetLanguageLCID(2052);
        view.execute_task(202);
        QCOMPARE(view.recordButton()->text(), QStringLiteral("Stop"));
        QCOMPARE(view.saveButton()->text(), text(524));
        view.recordButton()->click();
        QCOMPARE(view.recordButton()->text(), QStringLiteral("Record"));
        GData::GDataInst().SetLanguageLCID(1033);
        for (QWidget* w : disabled)
            QVERIFY(w->isEnabled());
    }

    void recordThenStopStoresAnEmptyMacro()
    {
        MacroView v;
        storeEvents(1, {kDA, kUA});
        v.pickMacro(0);
        v.view->noDelayRadio()->setChecked(true);
        v.view->recordButton()->click();
        v.view->recordButton()->click();
        QVERIFY(storedEvents(1).isEmpty());
        // The delay mode is stored by Save only.
        QCOMPARE(storedMacro(1).delay_type, 1);
    }

    // A model change (or a layout file, a factory restore) during a recording
    // abandons it: nothing recorded lands in the other model's store.
    void reloadDuringARecordingStoresNothing()
    {
        MacroView v;
        storeEvents(1, {kDB, kUB});
        v.pickMacro(0);
        v.view->noDelayRadio()->setChecked(true);
        v.view->recordButton()->click();
        tap(v.view.get(), kScanA, Qt::Key_A);
        sendKey(v.view.get(), QEvent::KeyPress, kScanLeftShift, Qt::Key_Shift);
        QVERIFY(DeviceDB::getDBInst()->initDB(QStringLiteral("ardel65")));
        v.view->execute_task(200);
        QVERIFY(!v.view->isRecording());
        QCOMPARE(v.view->recordButton()->text(), QStringLiteral("Record"));
        QVERIFY(v.view->saveButton()->isEnabled());
        QCOMPARE(v.list()->count(), 0);
        QCOMPARE(DeviceDB::getDBInst()->GetMacroCount(), 0);
        // Keys after the reload are no recording.
        tap(v.view.get(), kScanA, Qt::Key_A);
        QCOMPARE(DeviceDB::getDBInst()->GetMacroCount(), 0);
        QVERIFY(DeviceDB::getDBInst()->initDB(QStringLiteral("ardel100")));
        QCOMPARE(storedEvents(1), (QVector<Ev>{kDB, kUB}));
    }
};

ARDEL_TEST_MAIN(TestMacroRecord)
#include "tst_macro_record.moc"
