// The task dispatcher: task codes, queue order, the notification poll, the
// ticker, keyboard reset and factory restore, the Config tab's settings and
// the screen-upload frame.

#include "AppTestUtil.h"

#include <memory>

#include <QSqlDatabase>
#include <QSqlQuery>

#include <QSignalSpy>
#include <QSqlQuery>
#include <QThread>

#include <atomic>

#include "app/Startup.h"
#include "app/ThreadTask.h"
#include "device/ProtocolData.h"
#include "device/SupportedModels.h"
#include "device/DeviceSleep.h"
#include "app/ViewTabConfig.h"
#include "layouts/ModelLayouts.h"
#include "layouts/LayoutRoutines.h"
#include "store/DeviceDB.h"
#include "views/key/ViewTabKey.h"
#include "views/lcd/DownLoadLoading.h"
#include "views/macro/ViewTabMacro.h"
#include "widgets/MButton.h"
#include "widgets/MComboxBox.h"
#include "widgets/TaskCodes.h"
#include "widgets/tabButton.h"

using namespace apptest;

namespace {

int rowsOfProfile1()
{
    int n = 0;
    for (int layer = 0; layer < 4; ++layer) {
        QVector<KeyboardKey*> keys;
        n += qMax(0, DeviceDB::getDBInst()->QueryKeyDataInfo(1, layer, keys));
        qDeleteAll(keys);
    }
    return n;
}

void storeAssignment(int code, int layer, int function)
{
    KeyboardKey k;
    k.profile = 1;
    k.keyvalue = code;
    k.fnlayer = layer;
    k.macrotype = 2;
    k.macrovalue = function;
    k.macrodesc = QStringLiteral("custom");
    QVERIFY(DeviceDB::getDBInst()->InsertKeyData(k) > 0);
}

QString config(const char* key)
{
    QString v;
    DeviceDB::getDBInst()->readConfigData(1, QString::fromLatin1(key), v);
    return v;
}

// The command codes sent since the log was last cleared, in order.
QVector<int> commandsSent()
{
    QVector<int> out;
    for (const auto& c : ardel::test::sentCommands())
        out.append(c.first);
    return out;
}

// Every key row and configuration value in the store file of a model, read
// over a connection of its own.
QStringList storeFileRows(int type)
{
    QStringList rows;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("peek"));
        db.setDatabaseName(ardel::test::appDataDir() + QLatin1Char('/')
                           + QString::fromUtf8(supportedModelByType(type)->database) + QStringLiteral(".db"));
        if (db.open()) {
            QSqlQuery q(db);
            q.exec(QStringLiteral("SELECT profile, keyvalue, fnlayer, macrotype, macrovalue FROM t_key_data "
                                  "ORDER BY profile, fnlayer, keyvalue, key_id"));
            while (q.next())
                rows << QStringLiteral("key %1 %2 %3 %4 %5")
                            .arg(q.value(0).toInt()).arg(q.value(1).toInt()).arg(q.value(2).toInt())
                            .arg(q.value(3).toInt()).arg(q.value(4).toInt());
            q.exec(QStringLiteral("SELECT profile, key, value FROM t_configdata ORDER BY profile, key"));
            while (q.next())
                rows << QStringLiteral("config %1 %2 %3")
                            .arg(q.value(0).toInt()).arg(q.value(1).toString(), q.value(2).toString());
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("peek"));
    return rows;
}

QByteArray layersOf(int device)
{
    std::lock_guard<std::recursive_mutex> g(VirtualKeyboard::instance().lock());
    const auto* fw = VirtualKeyboard::instance().firmware(device);
    return fw->layers[0] + fw->layers[1] + fw->layers[2] + fw->layers[3];
}

} // namespace

class TestAppTasks : public QObject
{
    Q_OBJECT
private slots:
    void viewCodesQueueTasks_data()
    {
        QTest::addColumn<QString>("view");
        QTest::addColumn<int>("code");
        QTest::addColumn<QList<int>>("queued");
        QTest::newRow("key 106 layout file") << "key" << 106 << QList<int>{4};
        QTest::newRow("key 107 assignment") << "key" << 107 << QList<int>{5};
        QTest::newRow("key 109 lighting") << "key" << 109 << QList<int>{9};
        QTest::newRow("macro 201 saved") << "macro" << 201 << QList<int>{7};
        QTest::newRow("config 504 setting") << "config" << 504 << QList<int>{11};
        QTest::newRow("lcd 602 clock") << "lcd" << 602 << QList<int>{15};
        QTest::newRow("key 105 ignored") << "key" << 105 << QList<int>{};
        QTest::newRow("key 110 ignored") << "key" << 110 << QList<int>{};
        QTest::newRow("macro 200 ignored") << "macro" << 200 << QList<int>{};
        QTest::newRow("lcd 601 ignored") << "lcd" << 601 << QList<int>{};
        QTest::newRow("config 503 ignored") << "config" << 503 << QList<int>{};
        QTest::newRow("key 5 ignored") << "key" << 5 << QList<int>{};
    }

    void viewCodesQueueTasks()
    {
        QFETCH(QString, view);
        QFETCH(int, code);
        QFETCH(QList<int>, queued);
        ShellFixture f({ModelType::Ardel100});
        MainWindow& w = *f.window;
        VirtualKeyboard::instance().clearLog();
        if (view == QLatin1String("key"))
            emit w.viewKey()->signal_keyview_task(code);
        else if (view == QLatin1String("macro"))
            emit w.viewMacro()->signal_macroview_task(code);
        else if (view == QLatin1String("lcd"))
            emit w.viewLcd()->signal_lcdview_task(code);
        else
            emit w.viewConfig()->signal_configview_task(code);
        QCOMPARE(w.taskList(), queued);
        // Nothing is sent before the task's turn.
        QVERIFY(commandsSent().isEmpty());
    }

    void oneTaskPerStepInOrder()
    {
        ShellFixture f({ModelType::Ardel100});
        MainWindow& w = *f.window;
        w.slot_keyview_task(107);
        w.slot_keyview_task(109);
        w.slot_macroview_task(201);
        w.slot_configview_task(504);
        w.slot_keyview_task(106);
        QCOMPARE(w.taskList(), QList<int>({5, 9, 7, 11, 4}));

        // What each step sends: the key-map layer write, the lighting, the
        // macro image, the settings, then the macro image and four layers.
        const QVector<QVector<int>> expected = {
            {0x18, 0x11, 0x02, 0xF0},
            {0x18, 0x13, 0x02},
            {0x19, 0x15, 0x02},
            {0x18, 0x17, 0x02},
            {0x19, 0x15, 0x02, 0x18, 0x11, 0x02, 0xF0, 0x18, 0x11, 0x02, 0xF0, 0x18, 0x11, 0x02, 0xF0, 0x18, 0x11,
             0x02, 0xF0},
        };
        for (int step = 0; step < expected.size(); ++step) {
            VirtualKeyboard::instance().clearLog();
            w.run();
            QCOMPARE(w.taskList().size(), expected.size() - step - 1);
            QCOMPARE(commandsSent(), expected[step]);
        }
    }

    void theLayerWriteUsesTheCurrentLayer()
    {
        ShellFixture f({ModelType::Ardel100});
        MainWindow& w = *f.window;
        w.viewKey()->slot_keylayer_leftbuttondown(2);
        VirtualKeyboard::instance().clearLog();
        w.slot_keyview_task(107);
        w.run();
        QCOMPARE(commandParams(0x11), QVector<int>({2}));
    }

    void withoutAKeyboardOnlyArrivalAndRemovalRun()
    {
        ShellFixture f;
        MainWindow& w = *f.window;
        ModalAnswerer answer;
        w.slot_keyview_task(107);
        w.slot_macroview_task(201);
        w.slot_keyview_task(109);
        w.slot_configview_task(504);
        // A reset or restore without a keyboard leaves the store alone and
        // queues nothing.
        w.ResetKeybardData();
        w.RestoreFactory();
        w.slot_lcdview_task(602);
        f.plug(ModelType::Ardel65);
        QCOMPARE(w.taskList(), QList<int>({5, 7, 9, 11, 15, 19}));
        VirtualKeyboard::instance().clearLog();
        for (int i = 0; i < 5; ++i)
            w.run();
        QCOMPARE(w.taskList(), QList<int>({19}));
        QVERIFY(commandsSent().isEmpty());
        QVERIFY(answer.seen.isEmpty());
        f.drain();
        QVERIFY(w.hasDevice());
        QCOMPARE(commandParams(0x10), QVector<int>({0, 1, 2, 3}));
        // With a keyboard and nothing queued, a step polls instead.
        w.run();
        QVERIFY(w.taskList().isEmpty());
    }

    void notificationSwitchesTheMacLegends()
    {
        ShellFixture f({ModelType::Ardel100});
        MainWindow& w = *f.window;
        const int id = f.ids.first();
        qint64 now = 5000000;
        MainWindow::setWallClock([&]() { return now; });
        ViewTabKey* key = w.viewKey();
        QVERIFY(key->macLayout());
        QCOMPARE(key->legends().value(0xA2), QStringLiteral("Cmd_L"));
        QCOMPARE(key->legends().value(0xA7), QStringLiteral("Ctrl_R"));
        const QString shiftRight = key->legends().value(0xA5);

        VirtualKeyboard::instance().sendNotify(id, 0);
        w.run();
        QVERIFY(!key->macLayout());
        QCOMPARE(key->legends().value(0xA2), QStringLiteral("Opt_L"));
        QCOMPARE(key->legends().value(0xA3), QStringLiteral("Cmd_L"));
        QCOMPARE(key->legends().value(0xA5), shiftRight);

        // Within 300 ms of the last poll nothing is read.
        VirtualKeyboard::instance().sendNotify(id, 1);
        now += 299;
        w.run();
        QVERIFY(!key->macLayout());
        now += 1;
        w.run();
        QVERIFY(key->macLayout());
        QCOMPARE(key->legends().value(0xA2), QStringLiteral("Cmd_L"));
        QCOMPARE(key->legends().value(0xA4), QStringLiteral("Cmd_R"));

        // A clock that wrapped its 24 bits below the last stamp polls at once.
        now = (qint64(1) << 24) * 3 - 10;
        w.run();
        VirtualKeyboard::instance().sendNotify(id, 0);
        now = (qint64(1) << 24) * 3 + 5;
        w.run();
        QVERIFY(!key->macLayout());

        // Another report than the notification changes nothing.
        VirtualKeyboard::instance().sendNotify(id, 1);
        {
            std::lock_guard<std::recursive_mutex> g(VirtualKeyboard::instance().lock());
            VirtualKeyboard::instance().firmware(id)->configInput.last()[1] = char(0xB2);
        }
        now += 1000;
        w.run();
        QVERIFY(!key->macLayout());
    }

    // Reports that queue up between two polls are each looked at, in order.
    void everyQueuedReportCounts_data()
    {
        QTest::addColumn<QStringList>("reports");   // "mac 0", "mac 1" or "other"
        QTest::addColumn<bool>("mac");
        QTest::newRow("notification, then another report") << QStringList{"mac 1", "other"} << true;
        QTest::newRow("another report, then the notification") << QStringList{"other", "mac 1"} << true;
        QTest::newRow("two notifications: the later one holds") << QStringList{"mac 1", "mac 0"} << false;
        QTest::newRow("switched and back, then another report")
            << QStringList{"mac 1", "mac 0", "mac 1", "other", "other"} << true;
    }

    void everyQueuedReportCounts()
    {
        QFETCH(QStringList, reports);
        QFETCH(bool, mac);
        ShellFixture f({ModelType::Ardel100});
        MainWindow& w = *f.window;
        const int id = f.ids.first();
        qint64 now = 5000000;
        MainWindow::setWallClock([&]() { return now; });
        VirtualKeyboard& vk = VirtualKeyboard::instance();
        vk.sendNotify(id, 0);
        w.run();
        QVERIFY(!w.viewKey()->macLayout());

        for (const QString& report : reports) {
            if (report == QLatin1String("other")) {
                // An ordinary input report of the interface.
                std::lock_guard<std::recursive_mutex> g(vk.lock());
                vk.firmware(id)->configInput.append(QByteArray::fromHex("0100040000000000"));
            } else {
                vk.sendNotify(id, report.endsWith(QLatin1Char('1')) ? 1 : 0);
            }
        }
        now += 300;
        w.run();
        QCOMPARE(w.viewKey()->macLayout(), mac);
        QCOMPARE(w.viewKey()->legends().value(0xA2), mac ? QStringLiteral("Cmd_L") : QStringLiteral("Opt_L"));
    }

    void tickerRestsWhileIdleAndWakesForWork()
    {
        ShellFixture f;
        MainWindow& w = *f.window;
        QVERIFY(w.tickerRunning());
        std::atomic<int> ticks{0};
        QObject::connect(w.ticker(), &ThreadTask::signal_thread_task, w.ticker(),
                         [&ticks]() { ++ticks; }, Qt::DirectConnection);
        // Without a keyboard there is nothing to do: after the dispatcher has
        // seen that, the ticker no longer wakes every millisecond.
        QTest::qWait(50);
        ticks = 0;
        QTest::qWait(300);
        QVERIFY2(ticks.load() <= 2, qPrintable(QString::number(ticks.load())));

        // A keyboard's arrival queues task 19, which wakes the ticker at once.
        f.plug(ModelType::Ardel65);
        QCOMPARE(w.taskList(), QList<int>({19}));
        QTRY_VERIFY(w.hasDevice());
        QVERIFY(w.taskList().isEmpty());

        // With a keyboard the ticker rests between notification polls only.
        QTest::qWait(50);
        ticks = 0;
        QTest::qWait(700);
        QVERIFY2(ticks.load() >= 1 && ticks.load() <= 10, qPrintable(QString::number(ticks.load())));
        w.slot_configview_task(504);
        QTRY_VERIFY(w.taskList().isEmpty());
    }

    void tickerRecoversFromATickNobodyTook()
    {
        ThreadTask ticker;
        // Connected directly, this counter sees every tick but takes none:
        // it stands for a tick that went out before the window connected.
        std::atomic<int> sent{0};
        QObject::connect(&ticker, &ThreadTask::signal_thread_task, &ticker,
                         [&sent]() { ++sent; }, Qt::DirectConnection);
        ticker.startThread();
        QTRY_COMPARE(sent.load(), 1);
        // Now a taker is connected, as the window connects: ticks flow again.
        QObject receiver;
        int taken = 0;
        QObject::connect(&ticker, &ThreadTask::signal_thread_task, &receiver, [&]() {
            ++taken;
            ticker.tickTaken();
        });
        QTRY_VERIFY_WITH_TIMEOUT(taken >= 5, 5000);
        ticker.stopThread();
    }

    void notificationPollKeepsItsInterval()
    {
        ShellFixture f({ModelType::Ardel100});
        MainWindow& w = *f.window;
        QVERIFY(w.tickerRunning());
        QTRY_VERIFY(w.taskList().isEmpty());
        const int id = f.ids.first();
        auto reads = [id]() { return VirtualKeyboard::instance().configReads(id); };
        // Start counting at a poll.
        const int before = reads();
        QTRY_VERIFY(reads() > before);
        const int first = reads();
        QElapsedTimer timer;
        timer.start();
        QTest::qWait(3000);
        const int polls = reads() - first;
        const qint64 spent = timer.elapsed();
        // One read every 300 ms gives 10 in 3 s; a ticker resting on the
        // previous step's request alternates 300 and 600 ms and gives 6 or 7.
        QVERIFY2(polls >= 8 && polls <= 11,
                 qPrintable(QStringLiteral("%1 reads in %2 ms").arg(polls).arg(spent)));
    }

    void ticksAreCoalesced()
    {
        ShellFixture f({ModelType::Ardel65});
        MainWindow& w = *f.window;
        QVERIFY(w.tickerRunning());
        for (int i = 0; i < 20; ++i)
            w.slot_configview_task(504);
        // The GUI thread is busy for a while; the ticker keeps ticking.
        QThread::msleep(200);
        QCoreApplication::processEvents();
        const int ran = 20 - w.taskList().size();
        QVERIFY2(ran >= 0 && ran <= 3, qPrintable(QString::number(ran)));
        // and the ticker goes on afterwards
        QTRY_VERIFY(w.taskList().isEmpty());
    }

    void stepsNeverNest()
    {
        ShellFixture f({ModelType::Ardel65});
        MainWindow& w = *f.window;
        w.slot_configview_task(501);  // reset confirmed: task 13
        w.slot_keyview_task(107);     // task 5
        QList<int> whileOpen;
        ModalAnswerer answer;
        answer.holdPolls = 30;  // keep the message open while ticks arrive
        answer.onOpen = [&](QDialog*) { whileOpen = w.taskList(); };
        VirtualKeyboard::instance().clearLog();
        w.run();
        QCOMPARE(answer.seen.size(), 1);
        QCOMPARE(whileOpen, QList<int>({5}));
        QCOMPARE(w.taskList(), QList<int>({5}));
        QCOMPARE(commandParams(0x11), QVector<int>({0, 1, 2, 3}));
    }

    void resetAndRestore_data()
    {
        QTest::addColumn<bool>("restore");
        QTest::addColumn<bool>("acknowledged");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("questionTitle");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("title");
        const QString resetQ = QStringLiteral("Resetting the keyboard will erase all keyboard data. Continue?");
        const QString restoreQ = QStringLiteral("Restoring factory settings will erase all data. Continue?");
        QTest::newRow("reset") << false << true << resetQ << "Reset keyboard" << "Keyboard Reset Successfully!"
                               << "Reset Keyboard";
        QTest::newRow("reset not acknowledged")
            << false << false << resetQ << "Reset keyboard"
            << "Keyboard Reset Failed! Please reconnect the keyboard and try again." << "Reset Keyboard";
        QTest::newRow("restore") << true << true << restoreQ << "Factory Restore"
                                 << "Restore Factory Settings Successfully!" << "Factory Restore";
        QTest::newRow("restore not acknowledged")
            << true << false << restoreQ << "Factory Restore"
            << "Restore Factory Settings Failed! Please reconnect the keyboard and try again." << "Factory Restore";
    }

    void resetAndRestore()
    {
        QFETCH(bool, restore);
        QFETCH(bool, acknowledged);
        QFETCH(QString, question);
        QFETCH(QString, questionTitle);
        QFETCH(QString, message);
        QFETCH(QString, title);
        ShellFixture f({ModelType::Ardel100});
        MainWindow& w = *f.window;
        ViewTabConfig* cfg = w.viewConfig();
        const int id = f.ids.first();
        storeAssignment(0x04, 2, 0x05);
        w.viewKey()->slot_keylayer_leftbuttondown(2);
        cfg->sleepTimeBox()->setCurrentIndex(3);  // "10min", stored as "3"
        f.drain();
        QCOMPARE(config("sleep_time"), QStringLiteral("3"));
        const int defaults =
            ardel::layouts::defaultAssignments(ardel::layouts::layoutForModelType(ModelType::Ardel100)).size();
        QVERIFY(defaults > 0);

        // NO changes nothing.
        {
            ModalAnswerer no({0});
            VirtualKeyboard::instance().clearLog();
            if (restore)
                cfg->slot_click_restore_factory();
            else
                cfg->slot_click_resetkb();
            QCOMPARE(no.seen.size(), 1);
            QCOMPARE(no.seen[0].text, question);
            QCOMPARE(no.seen[0].title, questionTitle);
            QVERIFY(w.taskList().isEmpty());
            QCOMPARE(DeviceDB::getDBInst()->GetKetMacroValue(1, 0x04, 2), 0x05);
            QCOMPARE(config("sleep_time"), QStringLiteral("3"));
            QVERIFY(commandsSent().isEmpty());
        }

        if (!acknowledged)
            VirtualKeyboard::instance().firmware(id)->ackFaults[0x11] = ardel::test::AckFault::Never;
        ModalAnswerer yes({1});
        VirtualKeyboard::instance().clearLog();
        if (restore)
            cfg->slot_click_restore_factory();
        else
            cfg->slot_click_resetkb();
        QCOMPARE(w.taskList(), QList<int>({restore ? 14 : 13}));
        // The store changes with the sending, when the task runs.
        QCOMPARE(DeviceDB::getDBInst()->GetKetMacroValue(1, 0x04, 2), 0x05);

        w.run();
        QCOMPARE(DeviceDB::getDBInst()->GetKetMacroValue(1, 0x04, 2), 0);
        QCOMPARE(GData::GDataInst().m_key_layer, 0);
        QVERIFY(w.taskList().isEmpty());
        QCOMPARE(rowsOfProfile1(), defaults);
        QCOMPARE(w.viewKey()->currentLayer(), 0);
        const QVector<int> layers = commandParams(0x11, id);
        QCOMPARE(QSet<int>(layers.begin(), layers.end()).size(), 4);
        QCOMPARE(commandsSent().count(0xF0), 4);
        QCOMPARE(yes.seen.size(), 2);
        QCOMPARE(yes.seen[1].text, message);
        QCOMPARE(yes.seen[1].title, title);
        // The layer written last carries what the store holds: nothing on
        // layer 3 but the filler.
        const QByteArray layer3 = VirtualKeyboard::instance().firmware(id)->layers[3];
        if (acknowledged)
            QCOMPARE(layer3.count(char(0x03)), 191);
        QCOMPARE(config("sleep_time"), restore ? QStringLiteral("1") : QStringLiteral("3"));
        if (restore) {
            QCOMPARE(cfg->sleepTimeBox()->currentIndex(), 1);
            QCOMPARE(cfg->keyDelayBox()->currentData().toInt(), 2);
        }
        // Neither sends the macro image.
        QVERIFY(!commandsSent().contains(0x19));
    }

    void resetAfterTheKeyboardHasGone_data()
    {
        QTest::addColumn<bool>("restore");
        QTest::newRow("reset") << false;
        QTest::newRow("restore") << true;
    }

    void resetAfterTheKeyboardHasGone()
    {
        // A removal already waiting in the queue: the confirmed reset does
        // nothing, the store keeps its assignments, and the user is told.
        QFETCH(bool, restore);
        ShellFixture f({ModelType::Ardel75});
        MainWindow& w = *f.window;
        w.ticker()->stopThread();
        storeAssignment(0x04, 1, 0x05);
        ModalAnswerer answer;
        f.unplug(f.ids.first());
        VirtualKeyboard::instance().clearLog();
        w.slot_configview_task(restore ? 502 : 501);
        QCOMPARE(w.taskList(), QList<int>({20}));
        QCOMPARE(answer.seen.size(), 1);
        QCOMPARE(answer.seen[0].text, GData::GDataInst().GetLan(restore ? 953 : 952));
        f.drain();
        QVERIFY(!w.hasDevice());
        QVERIFY(w.taskList().isEmpty());
        QVERIFY(commandsSent().isEmpty());
        QCOMPARE(DeviceDB::getDBInst()->GetKetMacroValue(1, 0x04, 1), 0x05);
    }

    void unplugWhileTheQuestionIsOpen_data()
    {
        QTest::addColumn<bool>("restore");
        QTest::addColumn<bool>("pluggedBack");
        QTest::newRow("reset, unplugged") << false << false;
        QTest::newRow("reset, another keyboard left") << false << true;
        QTest::newRow("restore, unplugged") << true << false;
        QTest::newRow("restore, another keyboard left") << true << true;
    }

    void unplugWhileTheQuestionIsOpen()
    {
        // YES to a question about a keyboard that has gone (or is no longer
        // the selected one) changes nothing: the store keeps its key map.
        QFETCH(bool, restore);
        QFETCH(bool, pluggedBack);
        ShellFixture f(pluggedBack ? QVector<int>{ModelType::Ardel65, ModelType::Ardel100} : QVector<int>{ModelType::Ardel100});
        MainWindow& w = *f.window;
        if (pluggedBack) {
            w.switchNextDevice();
            QCOMPARE(GData::GDataInst().m_device_type, ModelType::Ardel100);
        }
        storeAssignment(0x04, 1, 0x05);
        ModalAnswerer yes({1});
        yes.onOpen = [&](QDialog*) {
            // The Ardel100 goes while the question is open; the dispatcher
            // takes the removal meanwhile.
            f.unplug(f.ids.last());
            f.drain();
        };
        VirtualKeyboard::instance().clearLog();
        if (restore)
            w.viewConfig()->slot_click_restore_factory();
        else
            w.viewConfig()->slot_click_resetkb();
        // Nothing was reset or restored, and the user is told why.
        QCOMPARE(yes.seen.size(), 2);
        QCOMPARE(yes.seen[1].text, GData::GDataInst().GetLan(restore ? 953 : 952));
        QVERIFY(w.taskList().isEmpty());
        QCOMPARE(w.hasDevice(), pluggedBack);
        QVERIFY(!commandsSent().contains(0x11));

        if (!pluggedBack) {
            // Plugged in again (only reopened): its store still holds the
            // assignment.
            f.replug(f.ids.last());
            f.drain();
            QCOMPARE(GData::GDataInst().m_device_type, ModelType::Ardel100);
            QCOMPARE(DeviceDB::getDBInst()->GetKetMacroValue(1, 0x04, 1), 0x05);
        } else {
            // Nor was the keyboard left behind reset in its place.
            QCOMPARE(GData::GDataInst().m_device_type, ModelType::Ardel65);
            f.drain();
        }
        QVERIFY(!commandsSent().contains(0x11));
    }

    void resetOfAKeyboardThatIsGoing()
    {
        // The reset runs before the removal: its transfers fail, and the
        // message says so.
        ShellFixture f({ModelType::Ardel75});
        MainWindow& w = *f.window;
        ModalAnswerer answer;
        w.slot_configview_task(501);
        f.unplug(f.ids.first());
        QCOMPARE(w.taskList(), QList<int>({13, 20}));
        f.drain();
        QVERIFY(!w.hasDevice());
        QCOMPARE(answer.seen.size(), 1);
        QCOMPARE(answer.seen[0].text,
                 QStringLiteral("Keyboard Reset Failed! Please reconnect the keyboard and try again."));
    }

    void actionsDuringAnArrivalReachTheirKeyboard_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("arriving");
        QTest::addColumn<bool>("heldPastTheWait");
        // The Ardel80 comes before the Ardel100 in the model table and is
        // selected when it arrives; the Ardel65V2 comes after it.
        for (const char* action :
             {"reset", "restore", "key", "sleep", "key response", "lighting", "clock format", "macro"}) {
            QTest::addRow("%s, arriving before", action) << QString::fromLatin1(action) << ModelType::Ardel80 << false;
            QTest::addRow("%s, arriving after", action) << QString::fromLatin1(action) << ModelType::Ardel65V2 << false;
        }
        // The question stays open past the arrival's wait: the arrival
        // finishes after it, and the answer holds for the Ardel100.
        QTest::newRow("reset, answered after the wait") << "reset" << ModelType::Ardel80 << true;
        QTest::newRow("restore, answered after the wait") << "restore" << ModelType::Ardel80 << true;
    }

    void actionsDuringAnArrivalReachTheirKeyboard()
    {
        // The arrival's two seconds run on their timer, with the ticker, as
        // in the program; the user acts on the Ardel100 meanwhile. What was
        // made for the Ardel100 reaches it, whichever keyboard is selected
        // when the arrival is over; the other keyboard gets none of it.
        QFETCH(QString, action);
        QFETCH(int, arriving);
        QFETCH(bool, heldPastTheWait);
        const bool question = action == QLatin1String("reset") || action == QLatin1String("restore");
        const bool restore = action == QLatin1String("restore");
        const bool before = arriving == ModelType::Ardel80;
        ShellFixture f({ModelType::Ardel100});
        MainWindow& w = *f.window;
        const int own = f.ids.first();
        ViewTabKey* key = w.viewKey();
        // Keyboard and store hold an assignment of their own on layer 1.
        key->slot_keylayer_leftbuttondown(1);
        storeAssignment(0x04, 1, 0x05);
        w.slot_keyview_task(107);
        f.drain();
        key->slot_keylayer_leftbuttondown(0);
        QVERIFY(keyMapDifferences(own).isEmpty());
        const QStringList ownStore = storeFileRows(ModelType::Ardel100);
        const QByteArray ownLayers = layersOf(own);
        ardel::setDeviceSleepHook({});
        QVERIFY(w.tickerRunning());

        int other = 0;
        QByteArray otherLayers;
        auto plugOther = [&]() {
            other = f.plug(arriving);
            otherLayers = layersOf(other);
        };
        ModalAnswerer answer({1});
        VirtualKeyboard::instance().clearLog();
        DeviceDB* db = DeviceDB::getDBInst();
        if (question) {
            // YES half a second after the plug, or once the arrival is over.
            answer.holdPolls = heldPastTheWait ? 700 : 100;
            bool waitingAtTheAnswer = false;
            answer.onOpen = [&](QDialog*) {
                if (!other)
                    plugOther();
            };
            QTimer probe;
            QObject::connect(&probe, &QTimer::timeout, [&]() { waitingAtTheAnswer = w.arrivalWaiting(); });
            probe.start(5);
            if (restore)
                w.viewConfig()->slot_click_restore_factory();
            else
                w.viewConfig()->slot_click_resetkb();
            probe.stop();
            // The selection never moves under the open question.
            QVERIFY(waitingAtTheAnswer);
        } else {
            plugOther();
            QTRY_VERIFY(w.arrivalWaiting());
            QTest::qWait(500);
            QVERIFY(w.arrivalWaiting());
            if (action == QLatin1String("key")) {
                key->slot_keylayer_leftbuttondown(2);
                KeyboardKey k;
                k.macrotype = 2;
                k.macrovalue = 0x06;
                key->slot_keyboard_mousePressKey(0x04);
                key->addKeyMacro(k);
                key->slot_keylayer_leftbuttondown(3);
            } else if (action == QLatin1String("sleep")) {
                w.viewConfig()->sleepTimeBox()->setCurrentIndex(3);
            } else if (action == QLatin1String("key response")) {
                w.viewConfig()->keyDelayBox()->setCurrentIndex(4);
            } else if (action == QLatin1String("lighting")) {
                // Random Color off for the current mode.
                const int mode = db->GetCurSelLightMode(1);
                LightInfo info;
                QVERIFY(db->GetLightModeData(1, mode, info));
                info.colorful = info.colorful ? 0 : 1;
                info.color_value = qRgb(0x12, 0x34, 0x56);
                QVERIFY(db->ModifyLightModeData(1, mode, info));
                w.slot_keyview_task(109);
            } else if (action == QLatin1String("clock format")) {
                QVERIFY(db->storeConfigData(1, QStringLiteral("time_mode"), QStringLiteral("1")));
                w.slot_lcdview_task(602);
            } else {
                storeKeyPressInFirstMacro(0x04, 0);
                w.slot_macroview_task(201);
            }
            QVERIFY(w.arrivalWaiting());
        }
        QTRY_VERIFY_WITH_TIMEOUT(!w.arrivalWaiting() && w.taskList().isEmpty(), 10000);
        const int messages = question ? 2 : 0;
        QTRY_COMPARE(answer.seen.size(), messages);
        QTRY_COMPARE(QApplication::activeModalWidget(), static_cast<QWidget*>(nullptr));
        QCOMPARE(w.connectedDevices().size(), 2);
        QCOMPARE(GData::GDataInst().m_device_type, before ? ModelType::Ardel80 : ModelType::Ardel100);

        // The arriving keyboard gets nothing of the action: at most its own
        // read-back, when it is selected.
        QCOMPARE(layersOf(other), otherLayers);
        QCOMPARE(commandsTo(other).contains(0x10), before);
        // Its read-back is 0x10 requests, each group closed with 0x02; it
        // never gets a write (0x18).
        QCOMPARE(commandsBesidesReadBack(other), QVector<int>());
        QVERIFY(!commandsTo(other).contains(0x18));
        const QVector<int> own_commands = commandsTo(own);
        if (before) {
            QVERIFY(keyMapDifferences(other).isEmpty());
            // Selected again, the Ardel100's store is compared with it.
            w.switchNextDevice();
            QCOMPARE(GData::GDataInst().m_device_type, ModelType::Ardel100);
        }
        {
            const int position = ProtocolData::getInst()->GetCustomKeyIndex(0x04);
            std::lock_guard<std::recursive_mutex> g(VirtualKeyboard::instance().lock());
            const auto* fw = VirtualKeyboard::instance().firmware(own);
            if (question) {
                QCOMPARE(own_commands.count(0x11), 4);
                QCOMPARE(answer.seen[1].text, GData::GDataInst().GetLan(restore ? 951 : 950));
                QCOMPARE(fw->layers[1].at(position), char(0x03));
            } else if (action == QLatin1String("key")) {
                // The layer the assignment was made on, though layer 3 is
                // shown when the write runs.
                QCOMPARE(commandParams(0x11, own), QVector<int>({2}));
                QCOMPARE(fw->layers[2].at(position), char(0x06));
            } else if (action == QLatin1String("sleep")) {
                QCOMPARE(own_commands, QVector<int>({0x18, 0x17, 0x02}));
                QCOMPARE(fw->settings.bytes.at(6), char(3));
            } else if (action == QLatin1String("key response")) {
                QCOMPARE(own_commands, QVector<int>({0x18, 0x17, 0x02}));
                QCOMPARE(fw->settings.bytes.at(8), char(w.viewConfig()->keyDelayBox()->itemData(4).toInt()));
            } else if (action == QLatin1String("lighting")) {
                QCOMPARE(own_commands, QVector<int>({0x18, 0x13, 0x02}));
                QCOMPARE(fw->lighting.bytes.mid(1, 3).toHex(), QByteArray("123456"));
            } else if (action == QLatin1String("clock format")) {
                QVERIFY(own_commands.contains(0x28));
                QCOMPARE(fw->screenSettings.bytes.at(9), char(1));
            } else {
                QVERIFY(own_commands.contains(0x15));
                QVERIFY(!fw->macroImage.isEmpty());
            }
        }
        // Whatever happened, the Ardel100 holds what its store holds.
        const QStringList differences = keyboardDifferences(own);
        QVERIFY2(differences.isEmpty(), qPrintable(differences.join(QLatin1Char(' '))));
        if (!question)
            QVERIFY(answer.seen.isEmpty());
    }

    // A second arrival 0.3 s after the first: what is made for the selected
    // keyboard meanwhile waits behind its notice, and still reaches it.
    void aChangeBehindASecondArrivalReachesItsKeyboard_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("sleep time") << "sleep";
        QTest::newRow("key assignment") << "key";
    }

    void aChangeBehindASecondArrivalReachesItsKeyboard()
    {
        QFETCH(QString, action);
        ShellFixture f({ModelType::Ardel100});
        MainWindow& w = *f.window;
        const int own = f.ids.first();
        ardel::setDeviceSleepHook({});
        QVERIFY(w.tickerRunning());
        ModalAnswerer answer;
        const int first = f.plug(ModelType::Ardel80);
        QTRY_VERIFY(w.arrivalWaiting());
        QTest::qWait(300);
        const int second = f.plug(ModelType::Ardel65V2);
        QTRY_COMPARE(w.taskList(), QList<int>({TaskCode::DeviceAdd}));
        ViewTabKey* key = w.viewKey();
        if (action == QLatin1String("sleep")) {
            w.viewConfig()->sleepTimeBox()->setCurrentIndex(3);
        } else {
            key->slot_keylayer_leftbuttondown(1);
            KeyboardKey k;
            k.macrotype = 2;
            k.macrovalue = 0x06;
            key->slot_keyboard_mousePressKey(0x04);
            key->addKeyMacro(k);
            key->slot_keylayer_leftbuttondown(0);
        }
        QVERIFY(w.arrivalWaiting());
        QTRY_VERIFY_WITH_TIMEOUT(!w.arrivalWaiting() && w.taskList().isEmpty(), 10000);
        QCOMPARE(w.connectedDevices().size(), 3);
        // Nothing was told: the change was sent.
        QVERIFY(answer.seen.isEmpty());
        for (const int other : {first, second})
            QVERIFY(!commandsTo(other).contains(0x18));
        std::lock_guard<std::recursive_mutex> g(VirtualKeyboard::instance().lock());
        const auto* fw = VirtualKeyboard::instance().firmware(own);
        if (action == QLatin1String("sleep"))
            QCOMPARE(fw->settings.bytes.at(6), char(3));
        else
            QCOMPARE(fw->layers[1].at(ProtocolData::getInst()->GetCustomKeyIndex(0x04)), char(0x06));
    }

    // A reset confirmed for the selected keyboard while another keyboard's
    // removal waits is carried out.
    void aResetWhileAnotherKeyboardsRemovalWaits()
    {
        ShellFixture f({ModelType::Ardel100, ModelType::Ardel65V2});
        MainWindow& w = *f.window;
        w.ticker()->stopThread();
        QCOMPARE(GData::GDataInst().m_device_type, ModelType::Ardel100);
        ModalAnswerer answer;
        f.unplug(f.ids.last());
        w.slot_configview_task(501);
        QCOMPARE(w.taskList(), QList<int>({TaskCode::DeviceRemove, TaskCode::ResetKeyboard}));
        f.drain();
        QCOMPARE(answer.seen.size(), 1);
        QCOMPARE(answer.seen[0].text, GData::GDataInst().GetLan(950));
        QCOMPARE(commandParams(0x11, f.ids.first()).size(), 4);
        QCOMPARE(w.connectedDevices().size(), 1);
    }

    // The Ardel100 is unplugged during another keyboard's arrival wait, and
    // a change is made for it: nothing reaches the other keyboard but its
    // read-back, the user is told once, and once the Ardel100 is back it
    // holds what its store holds (macro memory included). Plugged back once
    // more with no change, nothing is sent again.
    void aChangeForAKeyboardThatWentDuringAnArrival_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("key assignment on layer 2") << "key";
        QTest::newRow("sleep time") << "sleep";
        QTest::newRow("layout load") << "layout";
    }

    void aChangeForAKeyboardThatWentDuringAnArrival()
    {
        QFETCH(QString, action);
        ShellFixture f({ModelType::Ardel100});
        MainWindow& w = *f.window;
        w.ticker()->stopThread();
        const int own = f.ids.first();
        GData& g = GData::GDataInst();
        // The keyboard holds a macro image of its store's.
        w.slot_macroview_task(201);
        f.drain();
        QVERIFY(keyboardDifferences(own).isEmpty());

        ModalAnswerer answer;
        const int other = f.plug(ModelType::Ardel80);
        w.run();
        QVERIFY(w.arrivalWaiting());
        VirtualKeyboard::instance().clearLog();
        f.unplug(own);
        ViewTabKey* key = w.viewKey();
        if (action == QLatin1String("key")) {
            key->slot_keylayer_leftbuttondown(2);
            KeyboardKey k;
            k.macrotype = 2;
            k.macrovalue = 0x06;
            key->slot_keyboard_mousePressKey(0x04);
            key->addKeyMacro(k);
            key->slot_keylayer_leftbuttondown(0);
        } else if (action == QLatin1String("sleep")) {
            w.viewConfig()->sleepTimeBox()->setCurrentIndex(3);
        } else {
            // The load stores a key of layer 3 and a macro the keyboard has
            // not got.
            storeAssignment(0x06, 3, 0x09);
            storeKeyPressInFirstMacro(0x05, 0);
            w.slot_keyview_task(106);
        }
        // The change is dropped at once: nothing is tried on the keyboard
        // that went (no transfer, so no device pause of one).
        const qint64 pausesBefore = f.clock.total();
        w.run();
        QCOMPARE(f.clock.total(), pausesBefore);
        QVERIFY(w.arrivalWaiting());
        f.drain();
        QVERIFY(!w.arrivalWaiting());
        int told = 0;
        for (const SeenDialog& seen : answer.seen)
            told += seen.text == g.GetLan(956) ? 1 : 0;
        QCOMPARE(told, 1);
        QCOMPARE(answer.seen.size(), 1);
        QCOMPARE(g.m_device_type, ModelType::Ardel80);
        QCOMPARE(commandsBesidesReadBack(other), QVector<int>());
        QVERIFY(commandsTo(own).isEmpty());

        auto backAndSelected = [&]() {
            f.replug(own);
            f.drain();
            if (g.m_device_type != ModelType::Ardel100) {
                w.switchNextDevice();
                f.drain();
            }
            QCOMPARE(g.m_device_type, ModelType::Ardel100);
        };
        backAndSelected();
        const QStringList differences = keyboardDifferences(own);
        QVERIFY2(differences.isEmpty(), qPrintable(differences.join(QLatin1Char(' '))));
        QCOMPARE(answer.seen.size(), 1);

        // Once more, with nothing changed: only the read-back.
        w.switchPreDevice();
        f.drain();
        f.unplug(own);
        f.drain();
        VirtualKeyboard::instance().clearLog();
        backAndSelected();
        QCOMPARE(commandsBesidesReadBack(own), QVector<int>());
        QCOMPARE(answer.seen.size(), 1);
    }

    // A change made just before › reaches its keyboard: nothing is told and
    // the keyboard selected next gets only its read-back.
    void aChangeJustBeforeTheNextKeyboardReachesItsKeyboard()
    {
        ShellFixture f({ModelType::Ardel100, ModelType::Ardel65V2});
        MainWindow& w = *f.window;
        w.ticker()->stopThread();
        ModalAnswerer answer;
        VirtualKeyboard::instance().clearLog();
        w.viewConfig()->sleepTimeBox()->setCurrentIndex(3);
        QCOMPARE(w.taskList(), QList<int>({TaskCode::KeyboardData}));
        w.viewKey()->slot_click_next_device();
        QCOMPARE(GData::GDataInst().m_device_type, ModelType::Ardel65V2);
        f.drain();
        QVERIFY(answer.seen.isEmpty());
        QCOMPARE(VirtualKeyboard::instance().firmware(f.ids.first())->settings.bytes.at(6), char(3));
        QCOMPARE(commandsBesidesReadBack(f.ids.last()), QVector<int>());
    }

    // One group fails once while the keyboard stays: only its part is left
    // to send, whatever completes after it, and it is sent at the next
    // selection.
    void aFailedGroupStaysUnsentAfterOtherWrites_data()
    {
        QTest::addColumn<QString>("failed");
        QTest::newRow("lighting of mode 2, then mode 3 written") << "lighting";
        QTest::newRow("clock report, then the settings written") << "clock";
    }

    void aFailedGroupStaysUnsentAfterOtherWrites()
    {
        QFETCH(QString, failed);
        const bool lighting = failed == QLatin1String("lighting");
        ShellFixture f({ModelType::Ardel100});
        MainWindow& w = *f.window;
        w.ticker()->stopThread();
        const int own = f.ids.first();
        DeviceDB* db = DeviceDB::getDBInst();
        // The data report after the failing group's command is refused once.
        const int command = lighting ? 0x13 : 0x28;
        {
            std::lock_guard<std::recursive_mutex> g(VirtualKeyboard::instance().lock());
            auto armed = std::make_shared<int>(0);
            VirtualKeyboard::instance().firmware(own)->faultHook = [armed, command](const ardel::test::VTransfer& t) {
                if (t.op != VOp::SendFeature)
                    return ardel::test::VFault::none();
                if (t.command == command && *armed == 0)
                    *armed = 1;
                else if (t.command == -1 && *armed == 1) {
                    *armed = 2;
                    return ardel::test::VFault::error();
                }
                return ardel::test::VFault::none();
            };
        }
        ModalAnswerer answer;
        auto lightMode = [&](int mode, QRgb colour) {
            LightInfo info;
            QVERIFY(db->GetLightModeData(1, mode, info));
            info.color_value = colour;
            QVERIFY(db->ModifyLightModeData(1, mode, info));
            QVERIFY(db->SetCurSelLightMode(1, mode));
            w.slot_keyview_task(109);
            f.drain();
        };
        if (lighting) {
            lightMode(2, qRgb(0x21, 0x22, 0x23));
            QCOMPARE(answer.seen.size(), 1);
            lightMode(3, qRgb(0x31, 0x32, 0x33));
            QCOMPARE(w.unsent().entry(ModelType::Ardel100).lightModes, 1 << 2);
        } else {
            w.slot_lcdview_task(602);
            f.drain();
            QCOMPARE(answer.seen.size(), 1);
            w.slot_configview_task(504);
            f.drain();
            QVERIFY(w.unsent().entry(ModelType::Ardel100).parts & UnsentLedger::Clock);
        }
        QCOMPARE(answer.seen.size(), 1);
        QCOMPARE(answer.seen[0].text, GData::GDataInst().GetLan(956));
        auto modeTwoHeld = [&]() {
            std::lock_guard<std::recursive_mutex> g(VirtualKeyboard::instance().lock());
            return VirtualKeyboard::instance().firmware(own)->lightingByMode.value(2).mid(1, 3).toHex();
        };
        if (lighting)
            QVERIFY(modeTwoHeld() != QByteArray("212223"));
        // Plugged back in: the failed group is sent from the store.
        f.unplug(own);
        f.drain();
        VirtualKeyboard::instance().clearLog();
        f.replug(own);
        f.drain();
        QVERIFY(commandsTo(own).contains(command));
        if (lighting)
            QCOMPARE(modeTwoHeld(), QByteArray("212223"));
        const QStringList differences = keyboardDifferences(own);
        QVERIFY2(differences.isEmpty(), qPrintable(differences.join(QLatin1Char(' '))));
        QCOMPARE(w.unsent().entry(ModelType::Ardel100), UnsentLedger::Entry());
    }

    void aResetTheStoreRefusesSendsNothing_data()
    {
        QTest::addColumn<bool>("restore");
        QTest::addColumn<QStringList>("triggers");
        const QStringList everyInsert = {
            "CREATE TRIGGER refuse BEFORE INSERT ON t_key_data BEGIN SELECT RAISE(ABORT, 'refused'); END"};
        // The custom row of the A key stays, and its default is dropped
        // without a word: the row count is right, a value is not.
        const QStringList oneOldRowKept = {
            "CREATE TRIGGER keep BEFORE DELETE ON t_key_data WHEN old.keyvalue = 4 AND old.macrovalue = 5 "
            "BEGIN SELECT RAISE(IGNORE); END",
            "CREATE TRIGGER skip BEFORE INSERT ON t_key_data WHEN new.keyvalue = 4 AND new.fnlayer = 0 "
            "BEGIN SELECT RAISE(IGNORE); END"};
        QTest::newRow("reset") << false << everyInsert;
        QTest::newRow("restore") << true << everyInsert;
        QTest::newRow("reset, one old row kept") << false << oneOldRowKept;
        QTest::newRow("restore, one old row kept") << true << oneOldRowKept;
    }

    void aResetTheStoreRefusesSendsNothing()
    {
        // The store takes deletes but refuses every new key row: the old
        // rows stay, no layer of filler goes to the keyboard, and the user
        // is told the reset failed.
        QFETCH(bool, restore);
        QFETCH(QStringList, triggers);
        ShellFixture f({ModelType::Ardel100});
        MainWindow& w = *f.window;
        const int id = f.ids.first();
        ViewTabConfig* cfg = w.viewConfig();
        storeAssignment(0x04, 0, 0x05);
        w.slot_keyview_task(107);
        cfg->sleepTimeBox()->setCurrentIndex(3);
        f.drain();
        w.viewKey()->execute_task(101);
        QCOMPARE(w.viewKey()->legends().value(0x04), QStringLiteral("custom"));
        const QStringList before = storeFileRows(ModelType::Ardel100);
        const QByteArray layers = layersOf(id);
        {
            QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
            other.setDatabaseName(ardel::test::appDataDir() + QStringLiteral("/ardel100-v2.db"));
            QVERIFY(other.open());
            for (const QString& trigger : triggers)
                QVERIFY2(QSqlQuery(other).exec(trigger), qPrintable(trigger));
            other.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("other"));

        ModalAnswerer answer({1});
        VirtualKeyboard::instance().clearLog();
        if (restore)
            w.viewConfig()->slot_click_restore_factory();
        else
            w.viewConfig()->slot_click_resetkb();
        f.drain();
        QCOMPARE(answer.seen.size(), 2);
        // The store refused it: the message names the settings file, not the
        // keyboard.
        QCOMPARE(answer.seen[1].text, GData::GDataInst()
                                          .GetLan(restore ? 959 : 958)
                                          .arg(ardel::test::appDataDir() + QStringLiteral("/ardel100-v2.db")));
        QVERIFY(commandsSent().isEmpty());
        QCOMPARE(layersOf(id), layers);
        QCOMPARE(storeFileRows(ModelType::Ardel100), before);
        // The tabs show what the store still holds.
        QCOMPARE(w.viewKey()->legends().value(0x04), QStringLiteral("custom"));
        QCOMPARE(cfg->sleepTimeBox()->currentIndex(), 3);
        QVERIFY(keyMapDifferences(id).isEmpty());
    }

    void aDeviceLoadTheStoreRefusesKeepsTheKeyMap()
    {
        // A model's device load puts its default rows in place: a store that
        // refuses new key rows keeps the rows it had, and the Key tab shows
        // them.
        ShellFixture f({ModelType::Ardel100});
        storeAssignment(0x04, 0, 0x05);
        const QStringList before = storeFileRows(ModelType::Ardel100);
        QVERIFY(rowsOfProfile1() > 100);
        f.window.reset();
        DeviceDB::getDBInst()->closeDB();
        {
            QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
            other.setDatabaseName(ardel::test::appDataDir() + QStringLiteral("/ardel100-v2.db"));
            QVERIFY(other.open());
            QVERIFY(QSqlQuery(other).exec(QStringLiteral(
                "CREATE TRIGGER refuse BEFORE INSERT ON t_key_data BEGIN SELECT RAISE(ABORT, 'refused'); END")));
            other.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("other"));
        GData::GDataInst().m_device_type = 0;
        ModalAnswerer answer({1});
        f.createWindow();
        f.drain();
        QCOMPARE(storeFileRows(ModelType::Ardel100), before);
        QVERIFY(!f.window->viewKey()->legends().isEmpty());
    }

    void aQuestionAnsweredWhileItsKeyboardIsReplugged_data()
    {
        QTest::addColumn<bool>("restore");
        QTest::addColumn<bool>("pluggedBack");
        QTest::newRow("reset, unplugged") << false << false;
        QTest::newRow("reset, unplugged and plugged back") << false << true;
        QTest::newRow("restore, unplugged") << true << false;
        QTest::newRow("restore, unplugged and plugged back") << true << true;
    }

    void aQuestionAnsweredWhileItsKeyboardIsReplugged()
    {
        // The question is open on the Ardel100; an Ardel65V2 arrives, and
        // during its wait the Ardel100 goes (and comes back). YES then
        // changes nothing, and the user is told why.
        QFETCH(bool, restore);
        QFETCH(bool, pluggedBack);
        ShellFixture f({ModelType::Ardel100});
        MainWindow& w = *f.window;
        const int own = f.ids.first();
        storeAssignment(0x04, 1, 0x05);
        const QStringList ownStore = storeFileRows(ModelType::Ardel100);
        ardel::setDeviceSleepHook({});
        ModalAnswerer answer({1});
        answer.holdPolls = 100;
        answer.onOpen = [&](QDialog*) {
            if (answer.seen.size() != 1)
                return;
            f.plug(ModelType::Ardel65V2);
            QTimer::singleShot(200, [&]() {
                f.unplug(own);
                if (pluggedBack)
                    f.replug(own);
            });
        };
        VirtualKeyboard::instance().clearLog();
        bool waitingAtTheAnswer = false;
        QTimer probe;
        QObject::connect(&probe, &QTimer::timeout, [&]() { waitingAtTheAnswer = w.arrivalWaiting(); });
        probe.start(5);
        if (restore)
            w.viewConfig()->slot_click_restore_factory();
        else
            w.viewConfig()->slot_click_resetkb();
        probe.stop();
        QVERIFY(waitingAtTheAnswer);
        QTRY_COMPARE(answer.seen.size(), 2);
        QCOMPARE(answer.seen[1].text, GData::GDataInst().GetLan(restore ? 953 : 952));
        QTRY_VERIFY_WITH_TIMEOUT(!w.arrivalWaiting() && w.taskList().isEmpty(), 10000);
        QVERIFY(!commandsSent().contains(0x11));
        QCOMPARE(storeFileRows(ModelType::Ardel100), ownStore);
    }

    void aQuestionStaysAboveTheWindowARemovalRaises()
    {
        // A removal handled under an open question raises the main window;
        // the question stays the active window above it. (An arrival waits
        // for the question's answer.)
        ShellFixture f({ModelType::Ardel100, ModelType::Ardel65V2});
        MainWindow& w = *f.window;
        QCOMPARE(GData::GDataInst().m_device_type, ModelType::Ardel100);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QWidget* activeAfterTheRemoval = nullptr;
        ModalAnswerer no({0});
        no.holdPolls = 20;
        no.onOpen = [&](QDialog* dialog) {
            QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(dialog));
            f.unplug(f.ids.last());
            QTRY_COMPARE(w.connectedDevices().size(), 1);
            activeAfterTheRemoval = QApplication::activeWindow();
        };
        w.viewConfig()->slot_click_resetkb();
        QCOMPARE(no.seen.size(), 1);
        QVERIFY(activeAfterTheRemoval);
        QVERIFY(activeAfterTheRemoval != &w);
    }

    void configRows_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("rows");
        QTest::newRow("Ardel65") << ModelType::Ardel65 << false;
        QTest::newRow("Ardel75") << ModelType::Ardel75 << false;
        QTest::newRow("Ardel100") << ModelType::Ardel100 << true;
    }

    void configRows()
    {
        QFETCH(int, type);
        QFETCH(bool, rows);
        ShellFixture f({type});
        ViewTabConfig* cfg = f.window->viewConfig();
        QCOMPARE(!cfg->sleepTimeBox()->isHidden(), rows);
        QCOMPARE(!cfg->sleepTimeLabel()->isHidden(), rows);
        QCOMPARE(!cfg->keyDelayBox()->isHidden(), rows);
        QCOMPARE(!cfg->keyDelayLabel()->isHidden(), rows);
        QVERIFY(!cfg->resetButton()->isHidden());
        QVERIFY(!cfg->restoreButton()->isHidden());
    }

    void configSettings()
    {
        ShellFixture f({ModelType::Ardel100});
        MainWindow& w = *f.window;
        ViewTabConfig* cfg = w.viewConfig();
        // Filled from the seed values 1 and 2 without storing or reporting.
        QCOMPARE(cfg->sleepTimeBox()->currentText(), QStringLiteral("2min"));
        QCOMPARE(cfg->keyDelayBox()->currentData().toInt(), 2);
        QCOMPARE(cfg->keyDelayBox()->currentText(), QStringLiteral("2Level"));
        QVERIFY(w.taskList().isEmpty());

        cfg->sleepTimeBox()->setCurrentIndex(3);
        QCOMPARE(config("sleep_time"), QStringLiteral("3"));
        QCOMPARE(w.taskList(), QList<int>({11}));
        VirtualKeyboard::instance().clearLog();
        w.run();
        QCOMPARE(commandParams(0x17), QVector<int>({1}));

        cfg->keyDelayBox()->setCurrentIndex(4);
        QCOMPARE(config("key_respondtime"), QStringLiteral("5"));

        // A stored value outside the items leaves the box without a selection.
        DeviceDB::getDBInst()->updateConfigData(1, QStringLiteral("key_respondtime"), QStringLiteral("9"));
        f.drain();
        cfg->execute_task(505);
        QCOMPARE(cfg->keyDelayBox()->currentIndex(), -1);
        QCOMPARE(cfg->sleepTimeBox()->currentIndex(), 3);
        QVERIFY(w.taskList().isEmpty());
    }

    void configSettingWithoutItsRowIsStored()
    {
        ShellFixture f({ModelType::Ardel100});
        MainWindow& w = *f.window;
        QSqlQuery q;
        QVERIFY(q.exec(QStringLiteral("DELETE FROM t_configdata WHERE key = 'sleep_time'")));
        w.viewConfig()->sleepTimeBox()->setCurrentIndex(3);
        QCOMPARE(config("sleep_time"), QStringLiteral("3"));
        VirtualKeyboard::instance().clearLog();
        w.run();
        QCOMPARE(VirtualKeyboard::instance().firmware(f.ids[0])->settings.bytes.at(6), char(3));
    }

    void aSettingTheStoreRefusesIsNotShown()
    {
        // The store stops taking changes (as a read-only file or a full disk
        // does): the box goes back to what the store holds, nothing is sent,
        // and the user is told.
        ShellFixture f({ModelType::Ardel100});
        MainWindow& w = *f.window;
        ViewTabConfig* cfg = w.viewConfig();
        {
            QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
            other.setDatabaseName(ardel::test::appDataDir() + QStringLiteral("/ardel100-v2.db"));
            QVERIFY(other.open());
            QVERIFY(QSqlQuery(other).exec(QStringLiteral(
                "CREATE TRIGGER refuse BEFORE UPDATE ON t_configdata BEGIN SELECT RAISE(ABORT, 'refused'); END")));
            other.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("other"));
        ModalAnswerer answer;
        cfg->sleepTimeBox()->setCurrentIndex(3);
        QCOMPARE(config("sleep_time"), QStringLiteral("1"));
        QCOMPARE(cfg->sleepTimeBox()->currentText(), QStringLiteral("2min"));
        QVERIFY(w.taskList().isEmpty());
        // The user is told once, with the file that refused it.
        QCOMPARE(answer.seen.size(), 1);
        QCOMPARE(answer.seen[0].text, GData::GDataInst().GetLan(1300).arg(
                                          ardel::test::appDataDir() + QStringLiteral("/ardel100-v2.db")));
    }

    // With the configuration values unreadable, neither sender puts zeros
    // over the keyboard's settings; the clock sync still sets the clock.
    void unreadableSettingsAreNotSent_data()
    {
        QTest::addColumn<bool>("fromLcdTab");
        QTest::addColumn<QVector<int>>("commands");
        // Left to send: an earlier write of it did not complete.
        QTest::addColumn<bool>("leftToSend");
        QTest::newRow("settings write (task 11)") << false << QVector<int>() << false;
        QTest::newRow("clock sync (task 15)") << true << QVector<int>({0x18, 0x28, 0x02}) << false;
        QTest::newRow("settings write, left to send") << false << QVector<int>() << true;
        QTest::newRow("clock sync, left to send") << true << QVector<int>({0x18, 0x28, 0x02}) << true;
    }

    void unreadableSettingsAreNotSent()
    {
        QFETCH(bool, fromLcdTab);
        QFETCH(QVector<int>, commands);
        QFETCH(bool, leftToSend);
        ShellFixture f({ModelType::Ardel100});
        MainWindow& w = *f.window;
        w.ticker()->stopThread();
        ModalAnswerer answer;
        if (leftToSend) {
            const int command = fromLcdTab ? 0x28 : 0x17;
            VirtualKeyboard::instance().firmware(f.ids[0])->ackFaults[command] = ardel::test::AckFault::Never;
            if (fromLcdTab)
                w.slot_lcdview_task(602);
            else
                w.slot_configview_task(504);
            f.drain();
            VirtualKeyboard::instance().firmware(f.ids[0])->ackFaults.clear();
            VirtualKeyboard::instance().firmware(f.ids[0])->settings = {};
            QCOMPARE(answer.seen.size(), 1);
            QVERIFY(w.unsent().entry(ModelType::Ardel100).parts != 0);
            answer.seen.clear();
        }
        QVERIFY(QSqlQuery().exec(QStringLiteral("ALTER TABLE t_configdata RENAME TO t_configdata_kept")));
        VirtualKeyboard::instance().clearLog();
        if (fromLcdTab)
            w.slot_lcdview_task(602);
        else
            w.slot_configview_task(504);
        QCOMPARE(w.taskList().size(), 1);
        f.drain();
        QCOMPARE(commandsSent(), commands);
        QCOMPARE(VirtualKeyboard::instance().firmware(f.ids[0])->settings.reportId, -1);
        // The keyboard did not get the settings, and the user is told that
        // the store could not give them, with its file; nothing is kept for
        // a resend that would find the same store.
        QString path;
        DeviceDB::getDBInst()->fileProblem(&path);
        QCOMPARE(answer.seen.size(), 1);
        QCOMPARE(answer.seen[0].text, GData::GDataInst().GetLan(961).arg(ardel::shownPath(path)));
        QCOMPARE(w.unsent().entry(ModelType::Ardel100).parts, 0);
    }

    void uploadHoldsTheQueueBack()
    {
        ShellFixture f({ModelType::Ardel100});
        MainWindow& w = *f.window;
        w.slot_lcdview_task(603);
        QVERIFY(w.uploadInProgress());
        QVERIFY(w.loadingDialog());
        QCOMPARE(w.loadingDialog()->percentageText(), QStringLiteral("Loading: 1%"));
        QVERIFY(!w.keyTabButton()->isEnabled());
        QVERIFY(!w.macroTabButton()->isEnabled());
        QVERIFY(!w.lcdTabButton()->isEnabled());
        QVERIFY(!w.configTabButton()->isEnabled());
        QVERIFY(!w.viewLcd()->isEnabled());

        // An arrival during the upload waits.
        f.plug(ModelType::Ardel65);
        w.slot_keyview_task(107);
        QCOMPARE(w.taskList(), QList<int>({19, 5}));
        w.run();
        QCOMPARE(w.taskList(), QList<int>({19, 5}));

        QTRY_VERIFY(!w.uploadInProgress());
        QVERIFY(!w.loadingDialog());
        QVERIFY(w.keyTabButton()->isEnabled());
        QVERIFY(w.viewLcd()->isEnabled());
        QTRY_COMPARE(w.connectedDevices().size(), 2);
        QTRY_VERIFY(w.taskList().isEmpty());

        // A second upload after the first has ended.
        w.slot_lcdview_task(603);
        QVERIFY(w.uploadInProgress());
        QTRY_VERIFY(!w.uploadInProgress());
    }

    void anArrivalWaitEndingDuringAnUploadWaitsForIt()
    {
        // The arrival's timer fires while an upload runs: its enumeration
        // (which closes every interface) waits for the upload's end.
        ShellFixture f({ModelType::Ardel100});
        MainWindow& w = *f.window;
        w.ticker()->stopThread();  // the test takes the steps itself
        ardel::setDeviceSleepHook({});
        // The upload's worker takes three seconds (held in its own thread
        // when it reports its progress).
        auto slowed = std::make_shared<std::atomic<bool>>(false);
        QObject::connect(&w, &MainWindow::signal_lcddata_task, [slowed](int) {
            if (!slowed->exchange(true))
                QThread::msleep(3000);
        });
        f.plug(ModelType::Ardel65);
        w.run();
        QVERIFY(w.arrivalWaiting());
        w.slot_lcdview_task(603);
        QVERIFY(w.uploadInProgress());
        QTest::qWait(2500);
        QVERIFY(w.uploadInProgress());
        QVERIFY(w.arrivalWaiting());
        QCOMPARE(w.connectedDevices().size(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(!w.uploadInProgress(), 60000);
        QVERIFY(!w.arrivalWaiting());
        QCOMPARE(w.connectedDevices().size(), 2);
    }

    void progressReachesTheDialog()
    {
        ShellFixture f({ModelType::Ardel100});
        MainWindow& w = *f.window;
        w.slot_lcddata_task(40);  // no dialog: ignored
        w.slot_lcdview_task(603);
        DownLoadLoading* dialog = w.loadingDialog();
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible());
        QVERIFY(!dialog->isModal());
        QCOMPARE(dialog->size(), QSize(395, 150));
        QVERIFY(dialog->windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(dialog->barValue(), 0);
        w.slot_lcddata_task(37);
        QCOMPARE(dialog->percentageText(), QStringLiteral("Loading: 37%"));
        QCOMPARE(dialog->barValue(), 37);
        w.slot_lcddata_task(100);
        QVERIFY(!w.loadingDialog());
        QTRY_VERIFY(!w.uploadInProgress());
        QVERIFY(w.keyTabButton()->isEnabled());
    }

    void anUploadWithNothingRenderedEndsThroughTheWorker()
    {
        // A GIF that cannot be read: the upload ends as a failed rendering
        // does, with progress 100 and no page sent; the worker's end gives
        // the tabs back, and the user is told.
        ShellFixture f({ModelType::Ardel100});
        MainWindow& w = *f.window;
        w.viewLcd()->PlayGIF(QStringLiteral("/nonexistent/missing.gif"));
        QSignalSpy progress(&w, SIGNAL(signal_lcddata_task(int)));
        ModalAnswerer answer;
        w.slot_lcdview_task(603);
        QVERIFY(w.loadingDialog());
        QTRY_VERIFY(!w.uploadInProgress());
        QTRY_COMPARE(answer.seen.size(), 1);
        QCOMPARE(answer.seen[0].text, GData::GDataInst().GetLan(1292));
        QCOMPARE(progress.count(), 1);
        QCOMPARE(progress.first().first().toInt(), 100);
        QVERIFY(!w.loadingDialog());
        QVERIFY(w.keyTabButton()->isEnabled());
        QVERIFY(w.lcdTabButton()->isEnabled());
        QVERIFY(w.viewLcd()->isEnabled());
        QVERIFY(ardel::test::logOf(ardel::test::VOp::Write, ardel::test::VInterface::Screen, f.ids.first()).isEmpty());
    }
};

ARDEL_TEST_MAIN(TestAppTasks)
#include "tst_app_tasks.moc"
