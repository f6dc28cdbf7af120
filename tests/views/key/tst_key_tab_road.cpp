// The Key tab inside the main window, against virtual keyboards: from a
// click on the picture and a function in the catalogue to the layer write
// the keyboard receives.

#include "TestMain.h"

#include <functional>
#include <memory>

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>

#include "DeviceFixture.h"
#include "StateFixture.h"
#include "KeyTabFixture.h"
#include "VirtualClock.h"
#include "VirtualKeyboard.h"
#include "app/MainWindow.h"
#include "device/DeviceSequences.h"
#include "device/HidPlug.h"
#include "views/key/KeyLayerList.h"
#include "widgets/MButton.h"
#include "device/ProtocolData.h"

using namespace keytest;
using ardel::test::VFirmware;
using ardel::test::VirtualKeyboard;
using ardel::test::VInterface;
using ardel::test::VLogEntry;
using ardel::test::VOp;

namespace {

// The HID usage ids of A and B. The tests use the same number as the key to press, as the stored
// macrovalue and as the byte in the layer image.
constexpr int kKeyA = 4;
constexpr int kKeyB = 5;

// Byte offset of a key code inside a layer image. The result indexes the firmware layer directly
// and is not range-checked here, so pass only codes the layout contains.
int positionOf(int code)
{
    return ProtocolData::getInst()->GetCustomKeyIndex(code);
}

// The main window over freshly plugged virtual keyboards.
class Road : public ardel::test::StateFixture
{
public:
    // The order matters. prepare edits the firmware before the poll finds the keyboards, so the
    // window already reads the edited layers while it starts. The log is cleared before the window
    // exists, so it still holds the window's own start-up traffic; tests that count frames settle
    // and clear it again. The spy comes last and misses signals emitted during construction.
    explicit Road(const QVector<int>& models, std::function<void(VFirmware&)> prepare = {})
    {
        ids = ardel::test::resetDevices(models);
        if (prepare) {
            for (int id : qAsConst(ids))
                prepare(*VirtualKeyboard::instance().firmware(id));
        }
        ardel::hotplug::pollNow();
        VirtualKeyboard::instance().clearLog();
        window = std::make_unique<MainWindow>();
        spy = std::make_unique<QSignalSpy>(window->viewKey(), SIGNAL(signal_keyview_task(int)));
    }

    // The spy goes before the window whose view it listens to, and both go while the clock and the
    // StateFixture base still exist.
    ~Road()
    {
        spy.reset();
        window.reset();
    }

    ViewTabKey& view() { return *window->viewKey(); }

    // Lets the dispatcher run until its queue is empty.
    bool settle()
    {
        // Delivers pending events first, since one of them may still add a task; an empty list
        // would otherwise end the wait at once. The result is false if tasks remain after 5
        // seconds.
        QCoreApplication::processEvents();
        return QTest::qWaitFor([this]() { return window->taskList().isEmpty(); }, 5000);
    }

    // The command frames sent since the log was last cleared, as (command, byte 2).
    QVector<QPair<int, int>> commands() const { return ardel::test::sentCommands(); }

    // The data chunks (report id 0 on the configuration interface) sent.
    int chunks() const
    {
        // A negative command() marks a report that is not a command frame, so command frames sent
        // with report id 0 are left out of the count.
        int n = 0;
        for (const VLogEntry& e : ardel::test::logOf(VOp::SendFeature, VInterface::Config))
            n += e.reportId == 0 && e.command() < 0 ? 1 : 0;
        return n;
    }

    // The return value is built while the lock is held, so the caller can compare it without
    // locking.
    QByteArray firmwareLayer(int device, int layer)
    {
        std::lock_guard<std::recursive_mutex> lock(VirtualKeyboard::instance().lock());
        return VirtualKeyboard::instance().firmware(device)->layers[layer];
    }

    // Declared before the window so that it is constructed earlier and destroyed later.
    ardel::test::VirtualClock clock;
    QVector<int> ids;
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<QSignalSpy> spy;
};

// What the store holds for a layer, as the keyboard should receive it.
QByteArray storedImage(int layer)
{
    // The query fills the vector with heap rows that belong to the caller. The image is built from
    // them before they are deleted.
    QVector<KeyboardKey*> rows;
    DeviceDB::getDBInst()->QueryKeyDataInfo(1, layer, rows);
    const QByteArray image = DeviceSequences::buildLayerImage(rows);
    qDeleteAll(rows);
    // Cut to 192 bytes to compare equal with a firmware layer; index 191, which the tests expect
    // to hold 0xA5, is the last byte kept.
    return image.left(192);
}

// Layer entries are 20 pixels apart, starting at x 70: layer 2 is pressed at (110, 10).
void pressLayer(ViewTabKey& view, int layer)
{
    render(view.keyLayerList());
    press(view.keyLayerList(), QPoint(70 + 20 * layer, 10));
    release(view.keyLayerList(), QPoint(70 + 20 * layer, 10));
}

} // namespace

// Each test function builds its own Road, so no test relies on the window or keyboards of another.
// Qt Test pairs a slot with its table by the _data suffix.
class TestKeyTabRoad : public QObject
{
    Q_OBJECT

private slots:
    void mainRoadOnAnArdel80();
    void assignmentsReachTheKeyboard_data();
    void assignmentsReachTheKeyboard();
    void guardsSendNothing_data();
    void guardsSendNothing();
    void readBackReplacesADefault();
    void allZeroLayerZeroKeepsTheDefaults();
    void nextAndPreviousKeyboard();
    void macLegendsFollowTheNotification();
    void anAssignmentTheStoreRefusesIsNotShown();
};

void TestKeyTabRoad::mainRoadOnAnArdel80()
{
    Road road({ ModelType::Ardel80 });
    ViewTabKey& v = road.view();
    QCOMPARE(road.readBackFailures, 0);
    QCOMPARE(v.modelType(), ModelType::Ardel80);
    QCOMPARE(v.keyboard()->keyCount(), 87);
    // Start-up work has to drain before the log is cleared, or its frames would be counted among
    // the four expected below.
    QVERIFY(road.settle());
    VirtualKeyboard::instance().clearLog();
    road.spy->clear();

    // The press selects the key, and the pick then assigns to that selection.
    QVERIFY(pressKey(v, kKeyA));
    QVERIFY(pickBasic(v, kKeyB));

    // The stored row and the legend.
    const KeyboardKey row = storedRow(kKeyA, 0);
    QCOMPARE(row.macrotype, 2);
    QCOMPARE(row.macrovalue, kKeyB);
    QCOMPARE(row.macrodesc, QString("B"));
    QCOMPARE(v.legends().value(kKeyA), QString("B"));
    QCOMPARE(tasks(*road.spy), QList<int>{ 107 });

    // Task 5 writes layer 0.
    QVERIFY(QTest::qWaitFor([&]() { return road.commands().size() >= 4; }, 5000));
    // The wait above ends at the fourth frame. Draining the queue before copying the log lets a
    // surplus frame show up, which makes the size check exact.
    QVERIFY(road.settle());
    const QVector<QPair<int, int>> sent = road.commands();
    QCOMPARE(sent.size(), 4);
    QCOMPARE(sent[0].first, 0x18);
    QCOMPARE(sent[1], qMakePair(0x11, 0));
    QCOMPARE(sent[2].first, 0x02);
    QCOMPARE(sent[3].first, 0xF0);
    QCOMPARE(road.chunks(), 3);
    const QByteArray image = road.firmwareLayer(road.ids[0], 0);
    QCOMPARE(int(quint8(image[positionOf(kKeyA)])), kKeyB);
    // The cast to quint8 matters where char is signed: 0xA5 would otherwise compare as -91.
    QCOMPARE(int(quint8(image[191])), 0xA5);
    QCOMPARE(image, storedImage(0));
    // Still the single 107 from the pick: the write itself raised no further task signal.
    QCOMPARE(tasks(*road.spy), QList<int>{ 107 });
}

void TestKeyTabRoad::assignmentsReachTheKeyboard_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("layer");
    QTest::addColumn<int>("tab");
    QTest::addColumn<int>("function");
    QTest::addColumn<int>("byte");
    QTest::newRow("Ardel80, macro key on layer 2") << ModelType::Ardel80 << 2 << 5 << 0x77 << 0x77;
    // Here the two columns differ: 0x100 does not fit in one byte, so the store keeps 256 while
    // the keyboard receives 0x00.
    QTest::newRow("Ardel80, no function on layer 0") << ModelType::Ardel80 << 0 << 0 << 0x100 << 0x00;
    QTest::newRow("Ardel80, LIGHTING Bright+ on layer 1") << ModelType::Ardel80 << 1 << 4 << 0x95 << 0x95;
    QTest::newRow("Ardel100, LIGHTING LCD Toggle on layer 1") << ModelType::Ardel100 << 1 << 4 << 0xAE << 0xAE;
    QTest::newRow("Ardel100, MEDIA Vol- on layer 3") << ModelType::Ardel100 << 3 << 1 << 0xBA << 0xBA;
    QTest::newRow("Ardel100, filler on layer 0") << ModelType::Ardel100 << 0 << 0 << 0x03 << 0x03;
}

void TestKeyTabRoad::assignmentsReachTheKeyboard()
{
    QFETCH(int, model);
    QFETCH(int, layer);
    QFETCH(int, tab);
    QFETCH(int, function);
    QFETCH(int, byte);
    Road road({ model });
    ViewTabKey& v = road.view();
    QVERIFY(road.settle());
    // The layer is switched before the log and the spy are cleared, so signals the switch emits
    // directly are not counted as part of the assignment.
    pressLayer(v, layer);
    VirtualKeyboard::instance().clearLog();
    road.spy->clear();

    QVERIFY(pressKey(v, kKeyA));
    // Tab 0 stands for the basic picker; other numbers go through pickFromTab.
    QVERIFY(tab == 0 ? pickBasic(v, function) : pickFromTab(v, tab, function));
    QCOMPARE(storedRow(kKeyA, layer).macrovalue, function);
    QCOMPARE(tasks(*road.spy), QList<int>{ 107 });

    QVERIFY(QTest::qWaitFor([&]() { return road.commands().size() >= 4; }, 5000));
    QVERIFY(road.settle());
    const auto sent = road.commands();
    QCOMPARE(sent.size(), 4);
    QCOMPARE(sent[1], qMakePair(0x11, layer));
    QCOMPARE(road.chunks(), 3);
    const QByteArray image = road.firmwareLayer(road.ids[0], layer);
    QCOMPARE(int(quint8(image[positionOf(kKeyA)])), byte);
    QCOMPARE(int(quint8(image[191])), 0xA5);
    QCOMPARE(image, storedImage(layer));
}

void TestKeyTabRoad::guardsSendNothing_data()
{
    QTest::addColumn<QString>("guard");
    QTest::newRow("pick before any key press") << "no key";
    QTest::newRow("right button on the picker") << "right";
    QTest::newRow("press in a gap, then a pick") << "gap";
}

void TestKeyTabRoad::guardsSendNothing()
{
    QFETCH(QString, guard);
    Road road({ ModelType::Ardel80 });
    ViewTabKey& v = road.view();
    QVERIFY(road.settle());
    if (guard == "right") {
        // With a key selected, only the mouse button can be what stops the pick.
        QVERIFY(pressKey(v, kKeyA));
    } else if (guard == "gap") {
        // Between Esc (0..48) and F1 (from x 62) in the function row.
        const QPoint at = v.keyboard()->origin() + QPoint(55, 20);
        press(v.keyboard(), at);
        release(v.keyboard(), at);
    }
    const KeyboardKey before = storedRow(kKeyA, 0);
    VirtualKeyboard::instance().clearLog();
    road.spy->clear();

    // A true result means the click was made, not that the view accepted it: it is required in all
    // three guarded cases.
    QVERIFY(pickBasic(v, 0x06, guard == "right" ? Qt::RightButton : Qt::LeftButton));
    // Checked before settle(), which would drain a wrongly queued task and hide it.
    QVERIFY(road.window->taskList().isEmpty());
    QVERIFY(road.settle());
    QCOMPARE(road.spy->count(), 0);
    QCOMPARE(road.commands().size(), 0);
    QCOMPARE(road.chunks(), 0);
    // Comparing key_id as well catches a row replaced under a new id with the same value.
    QCOMPARE(storedRow(kKeyA, 0).key_id, before.key_id);
    QCOMPARE(storedRow(kKeyA, 0).macrovalue, before.macrovalue);
}

void TestKeyTabRoad::readBackReplacesADefault()
{
    // The keyboard reports 5 at the position of A before the window first reads it, so the default
    // 4 must give way in both store and legend.
    Road road({ ModelType::Ardel80 }, [](VFirmware& fw) { fw.layers[0][positionOf(kKeyA)] = char(kKeyB); });
    QCOMPARE(road.readBackFailures, 0);
    const KeyboardKey row = storedRow(kKeyA, 0);
    QCOMPARE(row.macrovalue, kKeyB);
    QCOMPARE(row.macrodesc, QString("B"));
    QCOMPARE(road.view().legends().value(kKeyA), QString("B"));
    // The other keys of layer 0 keep their defaults; layer 1 now mirrors
    // the keyboard's filler.
    QCOMPARE(storedRow(kKeyB, 0).macrovalue, kKeyB);
    QCOMPARE(storedImage(0), road.firmwareLayer(road.ids[0], 0));
}

void TestKeyTabRoad::allZeroLayerZeroKeepsTheDefaults()
{
    Road road({ ModelType::Ardel80 }, [](VFirmware& fw) {
        for (int l = 0; l < 4; ++l)
            fw.layers[l].fill('\0');
    });
    // An all-zero layer is not counted as a failed read, yet it does not overwrite layer 0: A
    // keeps 4 instead of becoming 0.
    QCOMPARE(road.readBackFailures, 0);
    QCOMPARE(storedRowCount(0), 90);
    QCOMPARE(storedRowCount(1), 9);
    QCOMPARE(storedRow(kKeyA, 0).macrovalue, kKeyA);
    QCOMPARE(road.view().legends().value(kKeyA), QString("A"));
}

void TestKeyTabRoad::nextAndPreviousKeyboard()
{
    Road road({ ModelType::Ardel80, ModelType::Ardel100 });
    ViewTabKey& v = road.view();
    QVERIFY(road.settle());
    QCOMPARE(v.deviceName(), QString("Ardel80"));
    QCOMPARE(v.keyboard()->keyCount(), 87);

    // A key pressed on the Ardel80, then the next keyboard.
    QVERIFY(pressKey(v, kKeyA));
    VirtualKeyboard::instance().clearLog();
    road.spy->clear();
    // The click emits 104. The spy was connected after the window's slot, so the 108 emitted
    // during the load is recorded before the outer 104.
    v.nextDeviceButton()->click();
    // (The main window's slot runs first and loads inside the emit.)
    QCOMPARE(tasks(*road.spy), (QList<int>{ 108, 104 }));
    QCOMPARE(v.deviceName(), QString("Ardel100"));
    QCOMPARE(v.modelType(), ModelType::Ardel100);
    QCOMPARE(v.keyboard()->keyCount(), 99);
    // -1 means no key is selected.
    QCOMPARE(v.keyboard()->selectedIndex(), -1);
    QCOMPARE(road.readBackFailures, 0);
    QVERIFY(road.settle());

    // The pending selection is gone: a pick stores and sends nothing.
    const QByteArray before = storedImage(0);
    VirtualKeyboard::instance().clearLog();
    road.spy->clear();
    QVERIFY(pickBasic(v, kKeyB));
    QVERIFY(road.settle());
    QCOMPARE(road.spy->count(), 0);
    QCOMPARE(road.commands().size(), 0);
    QCOMPARE(storedImage(0), before);

    v.preDeviceButton()->click();
    QCOMPARE(v.deviceName(), QString("Ardel80"));
    QCOMPARE(v.keyboard()->keyCount(), 87);
    QCOMPARE(tasks(*road.spy), (QList<int>{ 108, 103 }));
}

void TestKeyTabRoad::macLegendsFollowTheNotification()
{
    Road road({ ModelType::Ardel80 });
    ViewTabKey& v = road.view();
    QVERIFY(road.settle());
    const QString stored = storedRow(0xA2, 0).macrodesc;
    // Without this difference the switch of legends could not be observed. The Mac legend is laid
    // over the stored text, which stays unchanged.
    QVERIFY(stored != QString("Cmd_L"));
    QCOMPARE(v.legends().value(0xA2), QString("Cmd_L"));

    VirtualKeyboard::instance().sendNotify(road.ids[0], 0);
    // The notification arrives asynchronously, so the legend is polled. The 0xA7 legend is then
    // checked without another wait: both must change together.
    QTRY_COMPARE_WITH_TIMEOUT(v.legends().value(0xA2), stored, 5000);
    QVERIFY(!v.macLayout());
    QCOMPARE(v.legends().value(0xA7), storedRow(0xA7, 0).macrodesc);

    VirtualKeyboard::instance().sendNotify(road.ids[0], 1);
    QTRY_COMPARE_WITH_TIMEOUT(v.legends().value(0xA2), QString("Cmd_L"), 5000);
    QCOMPARE(v.legends().value(0xA7), QString("Ctrl_R"));
}

void TestKeyTabRoad::anAssignmentTheStoreRefusesIsNotShown()
{
    // The store file stops taking rows (as a read-only file or a full disk
    // does): the new assignment is neither shown nor sent, so legend, store
    // and keyboard stay in step, and the user learns why.
    Road road({ ModelType::Ardel80 });
    ViewTabKey& v = road.view();
    QVERIFY(road.settle());
    QCOMPARE(v.legends().value(kKeyA), QString("A"));
    const QString file = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/ardel80.db";
    {
        QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "other");
        other.setDatabaseName(file);
        QVERIFY(other.open());
        QVERIFY(QSqlQuery(other).exec(
            "CREATE TRIGGER refuse BEFORE INSERT ON t_key_data BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        other.close();
    }
    QSqlDatabase::removeDatabase("other");
    VirtualKeyboard::instance().clearLog();
    road.spy->clear();
    const QByteArray layerBefore = road.firmwareLayer(road.ids[0], 0);

    ardel::test::MessageAnswerer answer;
    QVERIFY(pressKey(v, kKeyA));
    QVERIFY(pickBasic(v, kKeyB));
    // The user is told, once, which file refused it.
    QCOMPARE(answer.texts, QStringList{ storeRefusedMessage("ardel80") });
    QCOMPARE(storedRow(kKeyA, 0).macrovalue, kKeyA);
    QCOMPARE(v.legends().value(kKeyA), QString("A"));
    QVERIFY(tasks(*road.spy).isEmpty());
    QVERIFY(road.settle());
    QVERIFY(road.commands().isEmpty());
    QCOMPARE(road.firmwareLayer(road.ids[0], 0), layerBefore);
}

// Because the Q_OBJECT class is declared in a .cpp file, its moc output has to be included here,
// after the class.
ARDEL_TEST_MAIN(TestKeyTabRoad)
#include "tst_key_tab_road.moc"
