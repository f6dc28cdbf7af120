// Supported models, device selection, hot-plug handling and the key-layer
// synchronisation that a model change brings.

#include "AppTestUtil.h"

#include <QElapsedTimer>

#include <atomic>
#include <memory>

#include <QFile>
#include <QProcess>
#include <QThread>

#include "app/AppIdentity.h"
#include "app/ThreadTask.h"
#include "app/ViewConnect.h"
#include "app/ViewTabConfig.h"
#include "device/DeviceSleep.h"
#include "device/SupportedModels.h"
#include "store/DeviceDB.h"
#include "views/key/ViewTabKey.h"
#include "widgets/MComboxBox.h"
#include "widgets/tabButton.h"

using namespace apptest;

namespace {

// The model table is looked up without a null check, so `type` has to be one of the supported
// models. The name follows the model, which is how the tests can tell that a store was made for a
// given keyboard.
QString databaseFile(int type)
{
    return ardel::test::appDataDir() + QLatin1Char('/') + QString::fromUtf8(supportedModelByType(type)->database)
        + QStringLiteral(".db");
}

// Fails the read request of the key-layer reads: planned[k] tries of the
// k-th layer read fail before one succeeds.
void planReadFailures(int device, QVector<int> planned)
{
    // The tests call this before the hot-plug layer is polled, so the plan is in place when the
    // window sends its first read request.
    auto* fw = VirtualKeyboard::instance().firmware(device);
    // The plan and the layer counter live in shared pointers because the hook outlives this call
    // and a std::function may be copied; each copy must go on counting in the same state.
    auto plan = std::make_shared<QVector<int>>(std::move(planned));
    auto layer = std::make_shared<int>(0);
    fw->faultHook = [plan, layer](const ardel::test::VTransfer& t) {
        // Only the feature report that asks for a layer counts as a try. Other transfers pass, so
        // a failure costs exactly one request and one retry.
        if (t.op != VOp::SendFeature || t.command != 0x10)
            return ardel::test::VFault::none();
        // The layer counter moves on only when a try succeeds. With {12, 12}, tries 1 to 12 fail,
        // try 13 delivers the first layer, tries 14 to 25 fail and try 26 delivers the second.
        // Layers past the end of the plan succeed at once.
        if (*layer < plan->size() && (*plan)[*layer] > 0) {
            --(*plan)[*layer];
            return ardel::test::VFault::error();
        }
        ++*layer;
        return ardel::test::VFault::none();
    };
}

// Every try of a command, failed ones included.
int tries(int command)
{
    int n = 0;
    for (const VLogEntry& e : VirtualKeyboard::instance().log()) {
        // The command sits in byte 1 of report 0x04, and the size check keeps at(1) within the
        // buffer. The cast matters because char may be signed, and a command of 0x80 or above
        // would then never compare equal.
        if (e.op == VOp::SendFeature && e.reportId == 0x04 && e.bytes.size() > 1
            && static_cast<unsigned char>(e.bytes.at(1)) == command)
            ++n;
    }
    return n;
}

bool keyStored(int code, int layer)
{
    // The lookup goes to the store of the selected model, so the answer depends on which keyboard
    // the window has chosen at that moment. A value of 0 counts as not stored.
    return DeviceDB::getDBInst()->GetKetMacroValue(1, code, layer) != 0;
}

} // namespace

class TestAppDevices : public QObject
{
    Q_OBJECT
private slots:
    void startWithAKeyboardReadsItsLayersOnce()
    {
        // The keyboard is plugged in before the window is built, so the constructor itself selects
        // and reads it, and the test needs no dispatcher step. The fixture empties the log just
        // before, so what is logged comes from the window.
        ShellFixture f({ModelType::Ardel100});
        MainWindow& w = *f.window;
        QVERIFY(w.hasDevice());
        QCOMPARE(GData::GDataInst().m_device_type, ModelType::Ardel100);
        QCOMPARE(commandParams(0x10), QVector<int>({0, 1, 2, 3}));
        // The checks use isHidden() because the window is never shown. isVisible() would be false
        // for every child of an unshown window, while isHidden() tells whether the page itself was
        // hidden.
        QVERIFY(!w.viewKey()->isHidden());
        QVERIFY(w.viewConnect()->isHidden());
        QVERIFY(!w.lcdTabButton()->isHidden());
        QVERIFY(!w.viewConfig()->sleepTimeBox()->isHidden());
        QCOMPARE(w.viewKey()->deviceName(), QStringLiteral("Ardel100"));
        QCOMPARE(w.viewLcd()->modelKey(), QStringLiteral("ardel100"));
        QVERIFY(QFile::exists(databaseFile(ModelType::Ardel100)));
        QVERIFY(!w.isVisible());
        QCOMPARE(f.readBackFailures, 0);
    }

    void arrivalAndRemoval_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("screen");
        QTest::newRow("Ardel65") << ModelType::Ardel65 << false;
        QTest::newRow("Ardel80") << ModelType::Ardel80 << false;
        QTest::newRow("Ardel100") << ModelType::Ardel100 << true;
        QTest::newRow("Ardel75N") << ModelType::Ardel75N << true;
        QTest::newRow("Ardel65V2") << ModelType::Ardel65V2 << true;
    }

    void arrivalAndRemoval()
    {
        QFETCH(int, type);
        QFETCH(bool, screen);
        ShellFixture f;
        MainWindow& w = *f.window;
        const int id = f.plug(type);
        QCOMPARE(w.taskList(), QList<int>({19}));

        // Resetting the clock leaves only the pauses of this arrival in the record, so the first
        // entry can be checked to be the 2000 ms wait that comes before the keyboard is used.
        f.clock.reset();
        f.drain();
        QVERIFY(w.taskList().isEmpty());
        // Checked before first() is called, which must not be used on an empty list; a failing
        // QVERIFY leaves the test here.
        QVERIFY(f.clock.sleeps().contains(2000));
        QCOMPARE(f.clock.sleeps().first(), 2000ul);
        QVERIFY(w.hasDevice());
        QCOMPARE(GData::GDataInst().m_device_type, type);
        QCOMPARE(commandParams(0x10, id), QVector<int>({0, 1, 2, 3}));
        QVERIFY(QFile::exists(databaseFile(type)));
        QVERIFY(keyStored(0x04, 0));  // the A key's row of layer 0
        QVERIFY(w.viewConnect()->isHidden());
        QVERIFY(!w.keyTabButton()->isHidden());
        QVERIFY(!w.macroTabButton()->isHidden());
        QVERIFY(!w.configTabButton()->isHidden());
        // Both sides are bools, so one line covers both kinds of model: the screen tab, the sleep
        // time and the key delay must show exactly when the row says the model has a screen.
        QCOMPARE(!w.lcdTabButton()->isHidden(), screen);
        QCOMPARE(!w.viewConfig()->sleepTimeBox()->isHidden(), screen);
        QCOMPARE(!w.viewConfig()->keyDelayLabel()->isHidden(), screen);
        QCOMPARE(w.currentTab(), 1);
        QVERIFY(!w.viewKey()->isHidden());

        f.unplug(id);
        QCOMPARE(w.taskList(), QList<int>({20}));
        // One step is enough, since a removal has no wait to sit out as an arrival has.
        w.run();
        QVERIFY(!w.hasDevice());
        QVERIFY(!w.viewConnect()->isHidden());
        QCOMPARE(w.viewConnect()->titleText(), QString::fromUtf8("No device found！"));
        QVERIFY(w.keyTabButton()->isHidden());
        QVERIFY(w.lcdTabButton()->isHidden());
        QVERIFY(w.viewKey()->isHidden());
        // The model stays, so the same model plugged in again only reopens.
        QCOMPARE(GData::GDataInst().m_device_type, type);
    }

    void plugStormIsCoalesced_data()
    {
        QTest::addColumn<bool>("pluggedAtTheEnd");
        QTest::newRow("ends plugged") << true;
        QTest::newRow("ends unplugged") << false;
    }

    void plugStormIsCoalesced()
    {
        // 50 unplug/plug cycles of two models, faster than the dispatcher
        // takes them: arrivals of keyboards that are gone again, or already
        // opened, pass without their wait; the end state is what is plugged.
        QFETCH(bool, pluggedAtTheEnd);
        ShellFixture f({ModelType::Ardel65, ModelType::Ardel100});
        MainWindow& w = *f.window;
        QVERIFY(w.hasDevice());
        VirtualKeyboard& vk = VirtualKeyboard::instance();
        // Each cycle reports two removals and then two arrivals. Equal neighbours merge, so a
        // cycle adds at most one 20 and one 19, and 50 cycles leave at most 100 tasks where 200
        // notices came in. The unplugged row stops halfway through the last cycle, after its
        // removals.
        for (int cycle = 0; cycle < 50; ++cycle) {
            for (int id : qAsConst(f.ids))
                f.unplug(id);
            if (cycle == 49 && !pluggedAtTheEnd)
                break;
            for (int id : qAsConst(f.ids))
                f.replug(id);
        }
        // Notices of one kind in a row add nothing to the queue.
        QVERIFY(w.taskList().size() <= 100);
        f.clock.reset();
        vk.clearLog();
        // The queue may hold up to 100 tasks, more than the 50 steps drain() takes by default.
        f.drain(1000);
        QVERIFY(w.taskList().isEmpty());
        QCOMPARE(f.clock.sleeps().count(2000ul), 0);
        QCOMPARE(w.hasDevice(), pluggedAtTheEnd);
        QCOMPARE(w.connectedDevices().size(), pluggedAtTheEnd ? 2 : 0);
        QCOMPARE(w.viewConnect()->isHidden(), pluggedAtTheEnd);
        // No model changed: nothing was read back.
        QVERIFY(commandParams(0x10).isEmpty());
        if (pluggedAtTheEnd) {
            // Task 107 writes layer 0 with command 0x11. Seeing it arrive at the first keyboard
            // proves that the window holds a working handle after the storm, not just the right
            // flags.
            w.slot_keyview_task(107);
            f.drain();
            QCOMPARE(commandParams(0x11, f.ids.first()), QVector<int>({0}));
        } else {
            // A later plug is an arrival as ever, with its wait.
            f.replug(f.ids.last());
            f.drain();
            QCOMPARE(f.clock.sleeps().count(2000ul), 1);
            QCOMPARE(GData::GDataInst().m_device_type, ModelType::Ardel100);
        }
    }

    void theArrivalWaitLetsTheWindowPaint()
    {
        // Without the virtual clock the arrival waits on a timer: the event
        // loop runs, the window repaints, and the queue behind the arrival
        // waits for it.
        ShellFixture f;
        MainWindow& w = *f.window;
        w.ticker()->stopThread();  // the test takes the steps itself
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        ardel::setDeviceSleepHook({});
        const int id = f.plug(ModelType::Ardel65);
        // When the keyboard is first spoken to after the wait. A coarse
        // timer would let this come up to 5 % early.
        QElapsedTimer waited;
        auto spokenTo = std::make_shared<std::atomic<qint64>>(-1);
        {
            std::lock_guard<std::recursive_mutex> g(VirtualKeyboard::instance().lock());
            VirtualKeyboard::instance().firmware(id)->faultHook = [spokenTo, &waited](const ardel::test::VTransfer&) {
                qint64 none = -1;
                spokenTo->compare_exchange_strong(none, waited.elapsed());
                return ardel::test::VFault::none();
            };
        }
        // Qt moves a coarse timer's deadline onto a 500 ms step of the
        // monotonic clock; a wait started just past a step would fire about
        // 100 ms early.
        for (;;) {
            QElapsedTimer now;
            now.start();
            const qint64 phase = now.msecsSinceReference() % 500;
            if (phase >= 120 && phase <= 200)
                break;
            QThread::msleep(1);
        }
        waited.start();
        w.run();
        // run() came back into the event loop before the wait was over: the
        // keyboard has not been spoken to yet.
        QVERIFY(w.arrivalWaiting());
        QCOMPARE(spokenTo->load(), qint64(-1));
        QCOMPARE(w.viewConnect()->titleText(), QStringLiteral("Establishing the connection"));
        // Unplugged and plugged again meanwhile: queued behind the arrival.
        f.unplug(id);
        f.replug(id);
        QCOMPARE(w.taskList(), QList<int>({20, 19}));
        for (int i = 0; i < 5; ++i)
            w.run();
        QCOMPARE(w.taskList(), QList<int>({20, 19}));
        // The event loop runs: the connection page paints its new texts.
        struct PaintCounter : QObject
        {
            int paints = 0;
            bool eventFilter(QObject*, QEvent* e) override
            {
                if (e->type() == QEvent::Paint)
                    ++paints;
                return false;
            }
        } counter;
        w.viewConnect()->installEventFilter(&counter);
        w.viewConnect()->update();
        QTRY_VERIFY_WITH_TIMEOUT(counter.paints > 0, 1000);
        QVERIFY(w.arrivalWaiting());
        QTRY_VERIFY_WITH_TIMEOUT(!w.arrivalWaiting(), 5000);
        QVERIFY2(spokenTo->load() >= 2000, qPrintable(QString::number(spokenTo->load())));
        {
            std::lock_guard<std::recursive_mutex> g(VirtualKeyboard::instance().lock());
            VirtualKeyboard::instance().firmware(id)->faultHook = {};
        }
        QVERIFY(w.hasDevice());
        QCOMPARE(commandParams(0x10, id), QVector<int>({0, 1, 2, 3}));
        w.viewConnect()->removeEventFilter(&counter);
        // Then the removal and the arrival behind it, in order.
        QCOMPARE(w.taskList(), QList<int>({20, 19}));
        f.drain();
        QVERIFY(w.hasDevice());
        QVERIFY(!w.arrivalWaiting());
    }

    // A supported keyboard whose nodes this user may not open (no udev
    // rule): the user is told once per plug that access is missing, not to
    // switch the keyboard to wired mode.
    void aKeyboardThatMayNotBeOpenedIsToldOncePerPlug()
    {
        // The window is left unbuilt so that access can be denied first; its constructor then
        // meets a keyboard that it can see but not open.
        ShellFixture f({ModelType::Ardel100}, false);
        const int denied = f.ids.first();
        VirtualKeyboard& vk = VirtualKeyboard::instance();
        const QByteArray path = vk.path(denied, ardel::test::VInterface::Config);
        {
            std::lock_guard<std::recursive_mutex> g(vk.lock());
            vk.firmware(denied)->accessDenied = true;
        }
        // Must exist before the window does: the message is modal and opens while the window is
        // being built, so without an answerer the constructor would not return.
        ModalAnswerer answer({1});
        f.createWindow();
        MainWindow& w = *f.window;
        QVERIFY(!w.hasDevice());
        QCOMPARE(answer.seen.size(), 1);
        QCOMPARE(answer.seen[0].title, QStringLiteral("Keyboard access"));
        QVERIFY2(answer.seen[0].text.contains(QString::fromLocal8Bit(path)), qPrintable(answer.seen[0].text));
        // The advice names where the install put the rule and what to do
        // then; the headline says what is missing.
        QVERIFY2(answer.seen[0].text.contains(ardel::udevRulePath()), qPrintable(answer.seen[0].text));
        QVERIFY(answer.seen[0].text.contains(QStringLiteral("Reload udev's rules, replug it.")));
        QVERIFY(!answer.seen[0].text.contains(QStringLiteral("README")));
        QCOMPARE(w.viewConnect()->titleText(), QStringLiteral("No keyboard access"));
        QCOMPARE(w.viewConnect()->secondLineText(),
                 QStringLiteral("A keyboard is plugged in, but this user may not open it."));
        QCOMPARE(w.viewConnect()->thirdLineText(),
                 QStringLiteral("udev rule: %1\nRun sudo udevadm control --reload-rules, then replug it.")
                     .arg(ardel::udevRulePath()));

        // Another keyboard comes and goes: nothing is told again, and the page
        // goes back to the missing access when it has gone.
        const int other = f.plug(ModelType::Ardel65);
        // The second keyboard's arrival and removal make the window look at the devices twice more
        // while the denied one stays plugged in. The count of messages must stay at 1 through
        // both.
        f.drain();
        QVERIFY(w.hasDevice());
        f.unplug(other);
        f.drain();
        QVERIFY(!w.hasDevice());
        QCOMPARE(answer.seen.size(), 1);
        QCOMPARE(w.viewConnect()->titleText(), QStringLiteral("No keyboard access"));
        QCOMPARE(w.viewConnect()->secondLineText(),
                 QStringLiteral("A keyboard is plugged in, but this user may not open it."));

        // Plugged in again, still without access: told once more.
        f.unplug(denied);
        // The removal is handled before the keyboard comes back, so the next arrival is a new plug
        // for the window and the message is due again.
        f.drain();
        f.replug(denied);
        f.drain();
        QCOMPARE(answer.seen.size(), 2);

        // With access (the rule installed) and plugged in again: it connects.
        {
            std::lock_guard<std::recursive_mutex> g(vk.lock());
            vk.firmware(denied)->accessDenied = false;
        }
        f.unplug(denied);
        f.drain();
        f.replug(denied);
        f.drain();
        QVERIFY(w.hasDevice());
        QCOMPARE(answer.seen.size(), 2);
    }

    void replugOfTheSameModelOnlyReopens()
    {
        ShellFixture f({ModelType::Ardel65});
        MainWindow& w = *f.window;
        const int id = f.ids.first();
        f.unplug(id);
        f.drain();
        // Everything logged from here on belongs to the replug. The model is still the one that
        // was selected before, so the arrival must open the keyboard without a single layer read.
        VirtualKeyboard::instance().clearLog();

        f.replug(id);
        QCOMPARE(w.taskList(), QList<int>({19}));
        f.drain();
        QVERIFY(w.hasDevice());
        QVERIFY(commandParams(0x10).isEmpty());
        QVERIFY(w.lcdTabButton()->isHidden());
        QVERIFY(w.viewConnect()->isHidden());
        // The keyboard is reachable again: the next layer write goes to it.
        w.slot_keyview_task(107);
        f.drain();
        QCOMPARE(commandParams(0x11, id), QVector<int>({0}));
    }

    void arrivalThatFindsNoKeyboardRestoresTheTexts()
    {
        ShellFixture f;
        MainWindow& w = *f.window;
        const int id = f.plug(ModelType::Ardel100);
        // Gone again before the arrival is handled.
        VirtualKeyboard::instance().unplug(id);
        // The keyboard was taken away on the virtual bus directly, without the poll that the
        // fixture's unplug() makes. The queue therefore holds the arrival alone, with no removal
        // behind it.
        QCOMPARE(w.taskList(), QList<int>({19}));
        w.run();
        QVERIFY(!w.hasDevice());
        QVERIFY(!w.viewConnect()->isHidden());
        QCOMPARE(w.viewConnect()->titleText(), QString::fromUtf8("No device found！"));
        QCOMPARE(w.viewConnect()->secondLineText(),
                 QStringLiteral("Your Ardel keyboard must be in wired mode to connect."));
    }

    void arrivalShowsTheConnectingTexts()
    {
        // Outlives the fixture, whose clock puts the sleep hook back.
        QString during;
        ShellFixture f;
        MainWindow& w = *f.window;
        f.plug(ModelType::Ardel65);
        f.clock.reset();
        // Takes the place of the virtual clock's hook and also returns at once. It samples the
        // page from inside the 2000 ms pause, the only moment when the connecting texts are up,
        // because run() goes on to the finished connection before it returns.
        ardel::setDeviceSleepHook([&](unsigned long ms) {
            if (ms == 2000)
                during = w.viewConnect()->titleText() + QLatin1Char('|') + w.viewConnect()->thirdLineText();
        });
        w.run();
        // Nothing after the bar means that the third line was emptied for the time of the wait.
        QCOMPARE(during, QStringLiteral("Establishing the connection|"));
    }

    void twoKeyboardsPreviousAndNext()
    {
        // Plugged in against the table's order on purpose, so that the list can only come out
        // right if it follows the table and not the order of plugging.
        ShellFixture f({ModelType::Ardel100, ModelType::Ardel65});
        MainWindow& w = *f.window;
        const int ardel100 = f.ids[0];
        const int ardel65 = f.ids[1];
        // Table order: the Ardel65 comes first.
        QCOMPARE(w.connectedDevices().size(), 2);
        QCOMPARE(w.connectedDevices()[0].name, QStringLiteral("Ardel65"));
        QCOMPARE(GData::GDataInst().m_device_type, ModelType::Ardel65);
        QCOMPARE(devicesThatGot(0x10), QVector<int>({ardel65}));
        QVERIFY(w.lcdTabButton()->isHidden());

        VirtualKeyboard::instance().clearLog();
        // Stepping past either end does not wrap around and sends nothing, not even a new read of
        // the keyboard already selected.
        w.viewKey()->slot_click_pre_device();  // already the first
        QCOMPARE(GData::GDataInst().m_device_index, 0);
        QVERIFY(VirtualKeyboard::instance().log().isEmpty());

        w.viewKey()->slot_click_next_device();
        QCOMPARE(GData::GDataInst().m_device_index, 1);
        QCOMPARE(GData::GDataInst().m_device_type, ModelType::Ardel100);
        QCOMPARE(devicesThatGot(0x10), QVector<int>({ardel100}));
        QCOMPARE(commandParams(0x10), QVector<int>({0, 1, 2, 3}));
        QVERIFY(!w.lcdTabButton()->isHidden());
        QCOMPARE(w.viewKey()->deviceName(), QStringLiteral("Ardel100"));
        QVERIFY(!w.viewConfig()->sleepTimeBox()->isHidden());

        VirtualKeyboard::instance().clearLog();
        w.viewKey()->slot_click_next_device();  // already the last
        QCOMPARE(GData::GDataInst().m_device_index, 1);
        QVERIFY(VirtualKeyboard::instance().log().isEmpty());

        // Going back reads the first keyboard again although its layers were stored at the start:
        // a change of model always brings a read-back in this test, and only the newly selected
        // keyboard is asked.
        w.viewKey()->slot_click_pre_device();
        QCOMPARE(GData::GDataInst().m_device_type, ModelType::Ardel65);
        QCOMPARE(devicesThatGot(0x10), QVector<int>({ardel65}));
        QVERIFY(w.lcdTabButton()->isHidden());
        QVERIFY(w.viewLcd()->isHidden());
    }

    void modelsSharingIdsAreToldApartByProduct()
    {
        // The 75N is plugged in first but the Ardel100 is selected. If the shared ids alone
        // decided, the two could not be told apart; the logged device shows that the right handle
        // was opened for each name.
        ShellFixture f({ModelType::Ardel75N, ModelType::Ardel100});
        MainWindow& w = *f.window;
        const int ardel75n = f.ids[0];
        const int ardel100 = f.ids[1];
        QCOMPARE(GData::GDataInst().m_device_type, ModelType::Ardel100);
        QCOMPARE(devicesThatGot(0x10), QVector<int>({ardel100}));
        VirtualKeyboard::instance().clearLog();
        w.switchNextDevice();
        QCOMPARE(GData::GDataInst().m_device_type, ModelType::Ardel75N);
        QCOMPARE(devicesThatGot(0x10), QVector<int>({ardel75n}));
        QCOMPARE(w.viewLcd()->modelKey(), QStringLiteral("ardel75n"));
    }

    void twoKeyboardsOfOneModelAreListedOnce()
    {
        ShellFixture f({ModelType::Ardel80, ModelType::Ardel80});
        // The list has a row per model, not per keyboard, so two of one model leave nothing to
        // switch between.
        QCOMPARE(f.window->connectedDevices().size(), 1);
        w_previousNextDoNothing(*f.window);
    }

    void anArrivalMovesTheSelectionToTheFirstRow()
    {
        ShellFixture f({ModelType::Ardel100});
        MainWindow& w = *f.window;
        const int ardel65 = f.plug(ModelType::Ardel65);
        // Cleared after the plug and before the dispatcher runs, so the log holds only what
        // handling the arrival sends. The index stays 0, but that row is now the Ardel65, which
        // makes it a change of model with a full read.
        VirtualKeyboard::instance().clearLog();
        f.drain();
        QCOMPARE(GData::GDataInst().m_device_index, 0);
        QCOMPARE(GData::GDataInst().m_device_type, ModelType::Ardel65);
        QCOMPARE(devicesThatGot(0x10), QVector<int>({ardel65}));
        QVERIFY(w.lcdTabButton()->isHidden());
    }

    void removingTheSelectedKeyboardSelectsTheOther()
    {
        ShellFixture f({ModelType::Ardel65, ModelType::Ardel100});
        MainWindow& w = *f.window;
        const int ardel65 = f.ids[0];
        const int ardel100 = f.ids[1];
        QCOMPARE(GData::GDataInst().m_device_type, ModelType::Ardel65);
        VirtualKeyboard::instance().clearLog();
        // With the first row gone, the Ardel100 moves up to take it. The model differs from the
        // one selected before, so the removal itself brings a read-back of the remaining keyboard.
        f.unplug(ardel65);
        f.drain();
        QVERIFY(w.hasDevice());
        QCOMPARE(GData::GDataInst().m_device_type, ModelType::Ardel100);
        QCOMPARE(devicesThatGot(0x10), QVector<int>({ardel100}));
        QVERIFY(!w.lcdTabButton()->isHidden());
        QVERIFY(w.viewConnect()->isHidden());
    }

    void reportsThatQueueNothing_data()
    {
        // Each refused row differs from the accepted first one in the ids or in the usage pair, so
        // a row that fails points to the part of the filter that let it through.
        QTest::addColumn<int>("vid");
        QTest::addColumn<int>("pid");
        QTest::addColumn<int>("usage");
        QTest::addColumn<int>("usagePage");
        QTest::addColumn<bool>("queued");
        QTest::newRow("configuration interface") << 0x05AC << 0x024F << 1 << 0xFF13 << true;
        QTest::newRow("screen interface") << 0x05AC << 0x024F << 0x61 << 0xFF68 << false;
        QTest::newRow("boot keyboard of a supported model") << 0x0C45 << 0x8065 << 6 << 1 << false;
        QTest::newRow("foreign vendor") << 0x046D << 0x024F << 1 << 0xFF13 << false;
        QTest::newRow("foreign product") << 0x05AC << 0x1234 << 1 << 0xFF13 << false;
        QTest::newRow("usage 2 on the vendor page") << 0x05AC << 0x024F << 2 << 0xFF13 << false;
    }

    void reportsThatQueueNothing()
    {
        QFETCH(int, vid);
        QFETCH(int, pid);
        QFETCH(int, usage);
        QFETCH(int, usagePage);
        QFETCH(bool, queued);
        ShellFixture f;
        MainWindow& w = *f.window;
        wchar_t product[] = L"Ardel100";
        // The first argument is 1 for an arrival and 0 for a removal, which gives 19 and 20. The
        // third call carries no window and must return without touching one.
        MainWindow::hid_plug_cb(1, vid, pid, usage, usagePage, product, &w);
        MainWindow::hid_plug_cb(0, vid, pid, usage, usagePage, product, &w);
        MainWindow::hid_plug_cb(1, vid, pid, usage, usagePage, product, nullptr);
        QCOMPARE(w.taskList(), queued ? QList<int>({19, 20}) : QList<int>());
    }

    void aScreenKeyboardPlugsOneArrival()
    {
        // A screen model brings a configuration and a screen interface (and
        // ordinary ones): only the configuration interface counts.
        ShellFixture f;
        f.plug(ModelType::Ardel100);
        QCOMPARE(f.window->taskList(), QList<int>({19}));
    }

    void synchronisationFailureEndsThroughTheHook()
    {
        ShellFixture f;
        MainWindow& w = *f.window;
        // Plugged in on the virtual bus without a poll, so the window hears of the keyboard only
        // after the failures have been planned.
        const int id = VirtualKeyboard::instance().plug(ModelType::Ardel100);
        // The failures are counted over all layers together, not per layer: 12 + 12 + 13 = 37 are
        // spent on the first three, and the 14th on the last layer is the 51st, one more than the
        // read-back puts up with.
        planReadFailures(id, {12, 12, 13, 14});
        ardel::hotplug::pollNow();
        ModalAnswerer answer;
        // Starts as true, so the check below can only pass if the message did open and the ticker
        // had been stopped by then.
        bool tickerAtMessage = true;
        answer.onOpen = [&](QDialog* d) {
            tickerAtMessage = w.tickerRunning();
            QCOMPARE(d->parentWidget(), static_cast<QWidget*>(&w));
        };
        f.clock.reset();
        f.drain();
        QCOMPARE(f.readBackFailures, 1);
        QCOMPARE(answer.seen.size(), 1);
        QCOMPARE(answer.seen[0].title, QStringLiteral("data synchronization"));
        QCOMPARE(answer.seen[0].text, QStringLiteral("Data synchronization failed, please reopen the software"));
        QVERIFY(!tickerAtMessage);
        // One pause of 100 ms follows each failed try, the last one included, hence 51 pauses for
        // 51 failures.
        QCOMPARE(f.clock.sleeps().count(100ul), 51);
        // 12 + 12 + 13 failed tries and three good ones, then 14 failures of
        // the last layer: 54 requests.
        QCOMPARE(tries(0x10), 54);
        QVERIFY(!keyStored(0x04, 3));
        // The test's end hook returns; the window goes on.
        QVERIFY(w.tickerRunning());
    }

    void aKeyboardVanishingDuringTheSynchronisation_data()
    {
        QTest::addColumn<bool>("backBeforeTheRemovalIsSeen");
        QTest::newRow("unplugged") << false;
        QTest::newRow("plugged back at once") << true;
    }

    void aKeyboardVanishingDuringTheSynchronisation()
    {
        // The read-back ends quietly: no retries on the dead handle, no
        // message, no end. The removal comes as any removal, and the model
        // is read back in full when its keyboard is selected again.
        QFETCH(bool, backBeforeTheRemovalIsSeen);
        ShellFixture f;
        MainWindow& w = *f.window;
        const int id = VirtualKeyboard::instance().plug(ModelType::Ardel100);
        VirtualKeyboard::instance().firmware(id)->vanishAfter = 9;  // in layer 1's read
        ardel::hotplug::pollNow();
        ModalAnswerer answer;
        f.clock.reset();
        // The keyboard vanishes during this drain, but the hot-plug layer is not polled until
        // later. The read-back therefore has to notice the loss from the failing transfer itself.
        f.drain();
        QCOMPARE(f.readBackFailures, 0);
        QVERIFY(answer.seen.isEmpty());
        QCOMPARE(f.clock.sleeps().count(100ul), 0);
        // One request for layer 0 and one for layer 1, which the keyboard did not finish
        // answering; a retry would make it three.
        QCOMPARE(tries(0x10), 2);
        QVERIFY(keyStored(0x04, 0));
        QVERIFY(!keyStored(0x04, 1));

        if (backBeforeTheRemovalIsSeen)
            VirtualKeyboard::instance().replug(id);
        ardel::hotplug::pollNow();
        // Even when the keyboard is already back, the removal must come first in the queue, since
        // the old handle is dead. value(0) gives 0 for an empty queue, so a missing task fails the
        // comparison instead of asserting.
        QCOMPARE(w.taskList().value(0), 20);
        w.run();
        QCOMPARE(w.hasDevice(), backBeforeTheRemovalIsSeen);
        QCOMPARE(w.viewConnect()->isHidden(), backBeforeTheRemovalIsSeen);
        if (!backBeforeTheRemovalIsSeen) {
            QCOMPARE(w.viewConnect()->titleText(), QString::fromUtf8("No device found！"));
            VirtualKeyboard::instance().replug(id);
            ardel::hotplug::pollNow();
        }
        f.drain();
        QVERIFY(w.hasDevice());
        // The log was not cleared, so the first two entries are the requests of the broken
        // read-back. What follows must start again at layer 0, not resume at layer 1.
        QCOMPARE(commandParams(0x10).mid(2), QVector<int>({0, 1, 2, 3}));
        for (int layer = 0; layer < 4; ++layer)
            QVERIFY(keyStored(0x04, layer));
        QCOMPARE(f.readBackFailures, 0);
        QVERIFY(answer.seen.isEmpty());
    }

    void fiftyFailuresSpreadOverTheLayersStillComplete()
    {
        ShellFixture f;
        MainWindow& w = *f.window;
        const int id = VirtualKeyboard::instance().plug(ModelType::Ardel100);
        // 12 + 12 + 13 + 13 = 50 failures, exactly as many as are allowed; with the four good
        // reads that makes the 54 requests checked below. One more failure would end the
        // synchronisation.
        planReadFailures(id, {12, 12, 13, 13});
        ardel::hotplug::pollNow();
        f.clock.reset();
        f.drain();
        QCOMPARE(f.readBackFailures, 0);
        QCOMPARE(f.clock.sleeps().count(100ul), 50);
        QCOMPARE(tries(0x10), 54);
        for (int layer = 0; layer < 4; ++layer)
            QVERIFY(keyStored(0x04, layer));
        QVERIFY(w.hasDevice());
        QVERIFY(w.tickerRunning());
    }

    void synchronisationFailureEndsTheProgram()
    {
        // The default end: the message, then the program ends with code 0.
        // Run in a child process of this test executable.
        if (qEnvironmentVariableIsSet("ARDEL_SYNC_CHILD")) {
            ShellFixture f;
            // An empty hook brings back the program's own end in place of the fixture's, which
            // returns. This is why the test needs a process of its own.
            MainWindow::setProgramEndHook({});
            MainWindow& w = *f.window;
            const int id = VirtualKeyboard::instance().plug(ModelType::Ardel100);
            // All 51 failures fall on the first layer, so the limit is reached before any layer
            // has been read.
            planReadFailures(id, {51});
            ardel::hotplug::pollNow();
            ModalAnswerer answer;
            answer.onOpen = [&](QDialog* d) {
                const SeenDialog seen = describe(d);
                std::printf("message [%s] [%s] ticker=%d\n", qPrintable(seen.title), qPrintable(seen.text),
                            w.tickerRunning() ? 1 : 0);
                // Flushed at once, so that the line reaches the parent's pipe however the process
                // ends after the message.
                std::fflush(stdout);
            };
            f.drain();
            // Reached only if the program did not end; the parent looks for this word to tell a
            // real end from a message that merely closed.
            std::printf("returned\n");
            std::fflush(stdout);
            return;
        }
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ARDEL_SYNC_CHILD"), QStringLiteral("1"));
        child.setProcessEnvironment(env);
        // The slot's name as argument makes QtTest run this test alone in the child, where the
        // environment variable sends it into the branch above.
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("synchronisationFailureEndsTheProgram")});
        QVERIFY(child.waitForFinished(60000));
        const QString out = QString::fromUtf8(child.readAllStandardOutput());
        QVERIFY2(out.contains(QStringLiteral(
                     "message [data synchronization] [Data synchronization failed, please reopen the software] "
                     "ticker=0")),
                 qPrintable(out + QString::fromUtf8(child.readAllStandardError())));
        QVERIFY(!out.contains(QStringLiteral("returned")));
        // Checked along with the code, because a crash must not pass for a normal end with code 0.
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
    }

    void blankKeyMapStoresNothing()
    {
        ShellFixture f;
        MainWindow& w = *f.window;
        const int id = VirtualKeyboard::instance().plug(ModelType::Ardel80);
        auto* fw = VirtualKeyboard::instance().firmware(id);
        for (int l = 0; l < 4; ++l)
            fw->layers[l].fill('\0');
        // One key is set outside the first 20 bytes, and the map still has to count as blank. The
        // read-back judges by the start of layer 0 and stops there, which is why a single request
        // is logged.
        fw->layers[0][100] = char(0x05);  // not within bytes 0..19
        ardel::hotplug::pollNow();
        f.drain();
        QVERIFY(w.hasDevice());
        QCOMPARE(commandParams(0x10), QVector<int>({0}));
        // Only the model's factory defaults are in the store.
        QVERIFY(!keyStored(0x04, 2));
    }

private:
    // Expects a window whose list has one row. It empties the log first, so any transfer that the
    // two steps cause is seen.
    static void w_previousNextDoNothing(MainWindow& w)
    {
        VirtualKeyboard::instance().clearLog();
        w.switchNextDevice();
        w.switchPreDevice();
        QCOMPARE(GData::GDataInst().m_device_index, 0);
        QVERIFY(VirtualKeyboard::instance().log().isEmpty());
    }
};

ARDEL_TEST_MAIN(TestAppDevices)
#include "tst_app_devices.moc"
