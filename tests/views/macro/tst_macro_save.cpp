// Saving a macro: what is stored, the check against the keyboard's macro
// memory, a store that refuses the events, an unreadable store, and the road
// from a recorded key to the macro image the keyboard receives.

#include <QComboBox>
#include <QLineEdit>
#include <QSqlQuery>
#include <QtTest/QtTest>

#include "MacroTabFixture.h"
#include "app/MainWindow.h"
#include "widgets/MButton.h"

using namespace macrotest;

Q_DECLARE_METATYPE(QVector<macrotest::Ev>)

namespace {

QVector<int> storedIndexes(int macroId)
{
    QVector<RecordInfo*> records;
    DeviceDB::getDBInst()->QueryMacroRecordData(macroId, records);
    QVector<int> out;
    for (const RecordInfo* r : records)
        out << r->record_index;
    qDeleteAll(records);
    return out;
}

} // namespace

class TestMacroSave : public QObject
{
    Q_OBJECT
private slots:
    void saveStoresTheRowsInTheirOrder()
    {
        MacroView v;
        v.loadRows({kDA, {Delay, 5}, kUA});
        ViewTabMacro& view = *v.view;
        view.mouseRadio()->setChecked(true);
        view.positionBox()->setCurrentIndex(0);
        v.list()->setCurSel(0);
        view.slot_click_btn_insertevent();   // mouse down, up before row 0
        v.list()->setCurSel(4);
        view.slot_click_btn_moveup_record(); // up A above the delay
        ModalAnswerer answer;
        view.saveButton()->click();
        QVERIFY(answer.seen.isEmpty());
        const QVector<Ev> expected{{MouseDown, 1}, {MouseUp, 1}, kDA, kUA, {Delay, 5}};
        QCOMPARE(describe(storedEvents(1)), describe(expected));
        QCOMPARE(storedIndexes(1), (QVector<int>{0, 1, 2, 3, 4}));
        QVector<RecordInfo*> records;
        DeviceDB::getDBInst()->QueryMacroRecordData(1, records);
        QCOMPARE(records.first()->desc, QStringLiteral("left Mouse Button"));
        qDeleteAll(records);
        QCOMPARE(v.emitted(201), 1);
        QCOMPARE(v.spy->count(), 1);
    }

    void saveStoresTheDelaySettings_data()
    {
        QTest::addColumn<int>("radio");
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("time");
        QTest::newRow("recorded delays") << 1 << "25" << 1 << 10;
        QTest::newRow("no delay") << 2 << "25" << 2 << 10;
        QTest::newRow("default 25") << 3 << "25" << 3 << 25;
        QTest::newRow("default, empty field") << 3 << "" << 3 << 0;
        QTest::newRow("default 65535") << 3 << "65535" << 3 << 65535;
    }
    void saveStoresTheDelaySettings()
    {
        QFETCH(int, radio);
        QFETCH(QString, field);
        QFETCH(int, type);
        QFETCH(int, time);
        MacroView v;
        v.pickMacro(4);
        QRadioButton* radios[] = {v.view->recordDelayRadio(), v.view->noDelayRadio(), v.view->fixedDelayRadio()};
        radios[radio - 1]->setChecked(true);
        v.view->delayField()->setText(field);
        v.view->saveButton()->click();
        const MacroInfo info = storedMacro(5);
        QCOMPARE(info.delay_type, type);
        QCOMPARE(info.delay_time, time);
        QCOMPARE(info.play_times, 1);
        QCOMPARE(info.name, QStringLiteral("M4"));
        // And it loads back as saved.
        v.pickMacro(0);
        v.pickMacro(4);
        QVERIFY(radios[radio - 1]->isChecked());
        if (type == 3)
            QCOMPARE(v.view->delayField()->text(), QString::number(time));
    }

    // A delay time stored by an older build beyond 16 bits is saved within them.
    void saveKeepsAStoredFixedDelayWithin16Bits()
    {
        MacroView v;
        MacroInfo info = storedMacro(2);
        info.delay_type = 3;
        info.delay_time = 99999;
        QVERIFY(DeviceDB::getDBInst()->ModifyMacroInfo(info));
        v.pickMacro(1);
        QCOMPARE(v.view->delayField()->text(), QStringLiteral("99999"));
        v.view->saveButton()->click();
        QCOMPARE(storedMacro(2).delay_time, 65535);
    }

    void saveWithoutAMacroStillAsksForTheWrite()
    {
        MacroView v(false);
        v.view->slot_click_btn_insertevent();
        v.view->saveButton()->click();
        QCOMPARE(DeviceDB::getDBInst()->GetMacroCount(), 0);
        QCOMPARE(storedMacro(1).delay_type, 1);
        QCOMPARE(v.emitted(201), 1);
    }

    // The set of macros must fit the keyboard's macro memory (blocks up to
    // offset 3520, at most 643 events), or the write would send nothing.
    void saveChecksTheKeyboardsMemory_data()
    {
        QTest::addColumn<int>("others");       // macros besides M0 with otherEvents each
        QTest::addColumn<QVector<Ev>>("otherEvents");
        QTest::addColumn<QVector<Ev>>("rows");
        QTest::addColumn<bool>("saved");
        QTest::newRow("389 No Delay events") << 0 << QVector<Ev>() << taps(389) << true;
        QTest::newRow("390 No Delay events") << 0 << QVector<Ev>() << taps(390) << false;
        QTest::newRow("16 macros of 22 events: blocks end at 3520") << 15 << taps(24) << taps(22) << true;
        QTest::newRow("16 macros of 24 events") << 15 << taps(24) << taps(24) << false;
        QTest::newRow("643 events") << 1 << densePattern(600) << densePattern(43) << true;
        QTest::newRow("644 events, though they fit") << 1 << densePattern(600) << densePattern(44) << false;
    }
    void saveChecksTheKeyboardsMemory()
    {
        QFETCH(int, others);
        QFETCH(QVector<Ev>, otherEvents);
        QFETCH(QVector<Ev>, rows);
        QFETCH(bool, saved);
        MacroView v;
        for (int i = 0; i < others; ++i)
            storeEvents(2 + i, otherEvents);
        v.loadRows(rows);             // M0 shows the rows to save
        storeEvents(1, {kDB, kUB});   // and holds these in the store

        ModalAnswerer answer;
        v.view->saveButton()->click();
        if (saved) {
            QVERIFY(answer.seen.isEmpty());
            QCOMPARE(storedEvents(1).size(), rows.size());
            QCOMPARE(v.emitted(201), 1);
        } else {
            QCOMPARE(messages(answer), QStringList{text(1250)});
            QCOMPARE(answer.seen.first().title, text(523));
            QCOMPARE(storedEvents(1), (QVector<Ev>{kDB, kUB}));
            QCOMPARE(v.emitted(201), 0);
            QCOMPARE(v.list()->count(), rows.size());   // the rows stay to be trimmed
            QCOMPARE(storedMacro(1).delay_type, 1);
        }
    }

    // The events of a macro are replaced in one go: a store that refuses one
    // of them keeps the old ones, and the user hears of it.
    void aRefusedSaveKeepsTheStoredEvents()
    {
        MacroView v;
        v.loadRows({kDB, kUB});
        QSqlQuery q;
        QVERIFY(q.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON t_macrorecord WHEN NEW.value = 999 "
                                      "BEGIN SELECT RAISE(ABORT, 'refused'); END")));
        v.view->delayRadio()->setChecked(true);
        v.view->eventField()->setText(QStringLiteral("999"));
        v.view->slot_click_btn_insertevent();
        ModalAnswerer answer;
        v.view->saveButton()->click();
        QCOMPARE(messages(answer), QStringList{text(1251)});
        QCOMPARE(storedEvents(1), (QVector<Ev>{kDB, kUB}));
        QCOMPARE(v.emitted(201), 0);
        QCOMPARE(v.list()->count(), 3);

        // A recording whose end cannot be stored says so too.
        v.view->noDelayRadio()->setChecked(true);
        v.view->recordButton()->click();
        QVERIFY(q.exec(QStringLiteral("DROP TRIGGER refuse")));
        QVERIFY(q.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON t_macrorecord "
                                      "BEGIN SELECT RAISE(ABORT, 'refused'); END")));
        tap(v.view.get(), kScanA, Qt::Key_A);
        v.view->recordButton()->click();
        QCOMPARE(messages(answer), (QStringList{text(1251), text(1251)}));
        QCOMPARE(storedEvents(1), (QVector<Ev>{kDB, kUB}));
        QCOMPARE(v.rows(), (QVector<Ev>{kDA, kUA}));
        QVERIFY(q.exec(QStringLiteral("DROP TRIGGER refuse")));
    }

    // The delay choice is stored with the events: a store that refuses it
    // keeps both as they were, sends nothing, and the user hears of it.
    void aRefusedDelayChoiceKeepsTheEventsToo()
    {
        MacroView v;
        v.loadRows({kDA, kUA});
        storeEvents(1, {kDB, kUB});
        const MacroInfo before = storedMacro(1);
        QSqlQuery q;
        QVERIFY(q.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON t_macro_data "
                                      "BEGIN SELECT RAISE(ABORT, 'refused'); END")));
        v.view->noDelayRadio()->setChecked(true);
        ModalAnswerer answer;
        v.view->saveButton()->click();
        QCOMPARE(messages(answer), QStringList{text(1251)});
        QCOMPARE(storedEvents(1), (QVector<Ev>{kDB, kUB}));
        QCOMPARE(storedMacro(1).delay_type, before.delay_type);
        QCOMPARE(v.emitted(201), 0);
        QVERIFY(q.exec(QStringLiteral("DROP TRIGGER refuse")));
    }

    // No slots to list: nothing shown before may be saved into another store.
    void aStoreWithoutSlotsClearsTheEditor()
    {
        MacroView v;
        v.loadRows({kDA, kUA});
        QSqlQuery q;
        QVERIFY(q.exec(QStringLiteral("DELETE FROM t_macro_data")));
        v.view->execute_task(200);
        QCOMPARE(v.view->macroList()->count(), 0);
        QCOMPARE(v.list()->count(), 0);
        QVERIFY(v.view->events().isEmpty());
        v.view->saveButton()->click();
        QCOMPARE(storedEvents(1), (QVector<Ev>{kDA, kUA}));
        QCOMPARE(v.emitted(201), 1);
    }

    // A user records "a" in "No Delay" mode on M0 and saves: the main window
    // writes the macro image, whose M0 block is down A, 10 ms, up A.
    void recordedKeyReachesTheKeyboard()
    {
        apptest::ShellFixture f({8});
        MainWindow& w = *f.window;
        QVERIFY(w.hasDevice());
        w.slot_click_tabbtn_macro();
        ViewTabMacro* view = w.viewMacro();
        QVERIFY(!view->isHidden());
        QCOMPARE(view->macroList()->GetSelectMacroID(), qint64(1));
        view->noDelayRadio()->click();
        view->recordButton()->click();
        QVERIFY(view->isRecording());
        sendKey(view, QEvent::KeyPress, kScanA, Qt::Key_A, false, QStringLiteral("a"));
        sendKey(view, QEvent::KeyRelease, kScanA, Qt::Key_A, false, QStringLiteral("a"));
        view->recordButton()->click();
        QVERIFY(!view->isRecording());
        f.drain();
        ardel::test::VirtualKeyboard::instance().clearLog();
        view->saveButton()->click();
        QCOMPARE(w.taskList(), QList<int>{7});
        f.drain();
        QCOMPARE(apptest::commandParams(0x19).size(), 1);
        QCOMPARE(apptest::commandParams(0x02).size(), 1);
        const QVector<QByteArray> frames = ardel::test::sentFrames();
        QByteArray count;
        for (const QByteArray& frame : frames) {
            if (quint8(frame.at(1)) == 0x15)
                count = frame;
        }
        QCOMPARE(count, ardel::test::commandFrame(0x15, 0, 8));

        ardel::test::VFirmware* fw = ardel::test::VirtualKeyboard::instance().firmware(f.ids.first());
        const QByteArray image = fw->macroImage;
        QVERIFY(image.size() >= 512);
        QCOMPARE(image.mid(0, 4), QByteArray::fromHex("90010000"));   // M0's block at 400
        QCOMPARE(image.mid(4, 4), QByteArray(4, '\0'));
        QCOMPARE(image.mid(400, 8), QByteArray::fromHex("0300000000000000"));
        QCOMPARE(image.mid(408, 12), QByteArray::fromHex("000004b00a00005000000430"));
        QCOMPARE(image.mid(420, 90), QByteArray(90, '\0'));
        QCOMPARE(image.mid(510, 2), QByteArray::fromHex("aa55"));
    }
};

ARDEL_TEST_MAIN(TestMacroSave)
#include "tst_macro_save.moc"
