// The hot-plug layer: the enumeration diff that turns virtual keyboards
// coming and going into arrival and removal notices.

#include "TestMain.h"

#include "DeviceFixture.h"

#include "device/DeviceComm.h"
#include "device/HidPlug.h"
#include "device/SupportedModels.h"

#include <QThread>

using namespace ardel::test;

namespace {

// One call of the callback, copied by value so that a test can still compare it after the callback
// has returned.
struct Notice
{
    int plugged;
    int vid;
    int pid;
    int usage;
    int usagePage;
    QString product;
    // Counted in wchar_t units as delivered, apart from the QString, so the length limit is
    // checked on what the callback really got.
    size_t productLength;
    void* context;
    bool guiThread;
};

// No lock guards this list. The tests read it on their own thread, and the periodic test checks
// that its notices arrive there as well.
QVector<Notice> g_notices;

// A null product counts as length 0. The length is passed on explicitly, so the conversion does
// not look for a terminator itself.
void collect(int plugged, int vid, int pid, int usage, int usage_page, wchar_t* product, void* context)
{
    const size_t len = product ? wcslen(product) : 0;
    g_notices.append({plugged, vid, pid, usage, usage_page, QString::fromWCharArray(product, int(len)), len,
                      context, QThread::currentThread() == qApp->thread()});
}

// Its address is what counts: tests compare it with the context handed back, and the value is not
// read.
int g_marker = 0;

// Empties the list as it returns it, so a test sees just the notices since the last call.
QVector<Notice> take()
{
    QVector<Notice> n = g_notices;
    g_notices.clear();
    return n;
}

} // namespace

class TestHotplug : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        resetDevices();
        // Brings the known list in line with the reset devices while no callback is registered.
        // Otherwise the keyboards of the test before would show up as removals in this one.
        ardel::hotplug::pollNow();
        register_hid_plug_callback(collect, &g_marker);
        g_notices.clear();
    }
    void cleanup() { register_hid_plug_callback(nullptr, nullptr); }

    void arrivalReportsEveryInterfaceWithItsValues();
    void removalCarriesTheValuesSeenAtArrival();
    void removalsComeBeforeArrivals();
    void productIsCutTo255Characters();
    void nothingIsReportedWhileUnregistered();
    void fastReplugOnTheSameNodeWhileEnumerating();
    void fastReplugReportedByUdevEvents();
    void udevAddOfAKnownNodeReportsNothing();
    void registrationGoesThroughTheDeviceManager();
    void periodicEnumerationDeliversOnTheGuiThread();
};

void TestHotplug::arrivalReportsEveryInterfaceWithItsValues()
{
    VirtualKeyboard::instance().plug(ModelType::Ardel100);
    ardel::hotplug::pollNow();
    const QVector<Notice> n = take();
    QCOMPARE(n.size(), 4);
    // Pairs are usage page first, then usage. The loop compares by index, so the order of the
    // interfaces is checked too.
    const QVector<QPair<int, int>> usages = {{0x01, 0x06}, {0xFF13, 0x01}, {0xFF68, 0x61}, {0x0C, 0x01}};
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(n[i].plugged, 1);
        QCOMPARE(n[i].vid, 0x05AC);
        QCOMPARE(n[i].pid, 0x024F);
        QCOMPARE(n[i].usagePage, usages[i].first);
        QCOMPARE(n[i].usage, usages[i].second);
        QCOMPARE(n[i].product, QStringLiteral("Ardel100"));
        QCOMPARE(n[i].context, static_cast<void*>(&g_marker));
    }
    // The first poll has taken the keyboard into the known list, so a second one finds no
    // difference.
    ardel::hotplug::pollNow();
    QVERIFY(take().isEmpty());
}

void TestHotplug::removalCarriesTheValuesSeenAtArrival()
{
    VirtualKeyboard& vk = VirtualKeyboard::instance();
    const int id = vk.plug(ModelType::Ardel65);
    ardel::hotplug::pollNow();
    QCOMPARE(take().size(), 3);  // no screen interface on the Ardel65
    // What the system would tell now no longer matters once it is gone.
    vk.setProduct(id, QStringLiteral("renamed"));
    vk.unplug(id);
    ardel::hotplug::pollNow();
    const QVector<Notice> n = take();
    QCOMPARE(n.size(), 3);
    for (const Notice& r : n) {
        QCOMPARE(r.plugged, 0);
        QCOMPARE(r.vid, 0x0C45);
        QCOMPARE(r.pid, 0x8065);
        QCOMPARE(r.product, QStringLiteral("Ardel65 KB"));
    }
    // The 0xFF13 interface is second here, the same place it has among the arrivals of the
    // Ardel100.
    QCOMPARE(n[1].usagePage, 0xFF13);
    QCOMPARE(n[1].usage, 1);
}

void TestHotplug::removalsComeBeforeArrivals()
{
    VirtualKeyboard& vk = VirtualKeyboard::instance();
    const int a = vk.plug(ModelType::Ardel65);
    ardel::hotplug::pollNow();
    take();
    vk.unplug(a);
    // Both changes fall between two polls, so a single diff must order them: removals at indexes 0
    // to 2, arrivals at 3 to 5.
    vk.plug(ModelType::Ardel75);
    ardel::hotplug::pollNow();
    const QVector<Notice> n = take();
    QCOMPARE(n.size(), 6);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(n[i].plugged, 0);
        QCOMPARE(n[i].pid, 0x8065);
        QCOMPARE(n[i + 3].plugged, 1);
        QCOMPARE(n[i + 3].pid, 0x8075);
    }
}

void TestHotplug::productIsCutTo255Characters()
{
    VirtualDeviceSetup setup = VirtualDeviceSetup::model(ModelType::Ardel65);
    QString longName;
    // Every second character is outside ASCII, so a cut by UTF-8 bytes would show: the first 255
    // characters hold 127 of them and take 382 bytes.
    for (int i = 0; i < 300; ++i)
        longName.append(QChar(i % 2 ? u'é' : QChar('a' + i % 26)));
    setup.product = longName;
    VirtualKeyboard::instance().plug(setup);
    ardel::hotplug::pollNow();
    const QVector<Notice> n = take();
    // Without this check an empty list would pass, as the loop below would compare nothing.
    QVERIFY(!n.isEmpty());
    for (const Notice& r : n) {
        QCOMPARE(r.productLength, size_t(255));
        QCOMPARE(r.product, longName.left(255));
    }
}

void TestHotplug::nothingIsReportedWhileUnregistered()
{
    VirtualKeyboard& vk = VirtualKeyboard::instance();
    register_hid_plug_callback(nullptr, nullptr);
    const int id = vk.plug(ModelType::Ardel100);
    // This poll reports to nobody but still records the keyboard as known. Registering later
    // therefore brings no late arrivals, while the unplug below yields its four removals.
    ardel::hotplug::pollNow();
    register_hid_plug_callback(collect, &g_marker);
    ardel::hotplug::pollNow();
    QVERIFY(take().isEmpty());
    vk.unplug(id);
    ardel::hotplug::pollNow();
    QCOMPARE(take().size(), 4);
}

void TestHotplug::fastReplugOnTheSameNodeWhileEnumerating()
{
    VirtualKeyboard& vk = VirtualKeyboard::instance();
    const int id = vk.plug(ModelType::Ardel65);
    ardel::hotplug::pollNow();
    take();
    vk.unplug(id);
    vk.replug(id);  // same paths, between two enumerations
    // The paths are the same as at the last poll, so comparing paths alone would find nothing.
    // Three removals and three arrivals are expected all the same.
    ardel::hotplug::pollNow();
    const QVector<Notice> n = take();
    QCOMPARE(n.size(), 6);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(n[i].plugged, 0);
        QCOMPARE(n[i + 3].plugged, 1);
        QCOMPARE(n[i].usagePage, n[i + 3].usagePage);
    }
}

void TestHotplug::fastReplugReportedByUdevEvents()
{
    VirtualKeyboard& vk = VirtualKeyboard::instance();
    VirtualDeviceSetup setup = VirtualDeviceSetup::model(ModelType::Ardel65);
    // Leaves the keyboard with one interface, so a replug makes exactly one removal and one
    // arrival.
    setup.ordinaryInterfaces = false;
    const int id = vk.plug(setup);
    ardel::hotplug::pollNow();
    QCOMPARE(take().size(), 1);
    const QByteArray node = vk.path(id, VInterface::Config);

    // The events of a quick replug are both pending when the first is read:
    // by then the node is back already.
    vk.unplug(id);
    vk.replug(id);
    // The one "remove" event has to give both notices, since the node already exists again. The
    // "add" that follows then names a known node and reports nothing.
    ardel::hotplug::nodeEvent("remove", node);
    QVector<Notice> n = take();
    QCOMPARE(n.size(), 2);
    QCOMPARE(n[0].plugged, 0);
    QCOMPARE(n[0].usagePage, 0xFF13);
    QCOMPARE(n[1].plugged, 1);
    QCOMPARE(n[1].usagePage, 0xFF13);
    ardel::hotplug::nodeEvent("add", node);
    QVERIFY(take().isEmpty());
}

void TestHotplug::udevAddOfAKnownNodeReportsNothing()
{
    VirtualKeyboard& vk = VirtualKeyboard::instance();
    const int id = vk.plug(ModelType::Ardel65V2);
    // No poll has seen this keyboard yet. An event naming just its Screen node brings the notices
    // of all four interfaces.
    ardel::hotplug::nodeEvent("add", vk.path(id, VInterface::Screen));
    QCOMPARE(take().size(), 4);
    ardel::hotplug::nodeEvent("change", vk.path(id, VInterface::Screen));
    ardel::hotplug::nodeEvent("remove", "virtual/unknown-node");
    QVERIFY(take().isEmpty());
}

void TestHotplug::registrationGoesThroughTheDeviceManager()
{
    static int other = 0;
    // The callback travels as a void pointer, so the compiler cannot check its signature here; a
    // change to collect's parameters must be matched by hand.
    DeviceComm::GetInst()->register_hid_plug_cb(reinterpret_cast<void*>(&collect), &other);
    VirtualKeyboard::instance().plug(ModelType::Ardel80);
    ardel::hotplug::pollNow();
    QVector<Notice> n = take();
    QCOMPARE(n.size(), 3);
    QCOMPARE(n[0].context, static_cast<void*>(&other));
    // Unregistering comes before the reset, so the removals found by the next poll have no
    // receiver.
    DeviceComm::GetInst()->register_hid_plug_cb(nullptr, nullptr);
    VirtualKeyboard::instance().reset();
    ardel::hotplug::pollNow();
    QVERIFY(take().isEmpty());
}

void TestHotplug::periodicEnumerationDeliversOnTheGuiThread()
{
    // The choice of sources is changed between stop and start, here and when it is put back.
    ardel::hotplug::stop();
    ardel::hotplug::setAutomaticSources(true);
    ardel::hotplug::start();
    const ardel::hotplug::Source source = ardel::hotplug::activeSource();
    if (source != ardel::hotplug::Source::Polling) {
        // QSKIP returns from the function, so the manual set-up has to be restored before it.
        ardel::hotplug::stop();
        ardel::hotplug::setAutomaticSources(false);
        ardel::hotplug::start();
        QSKIP("a udev daemon runs here: the periodic enumeration is not in use");
    }
    VirtualKeyboard::instance().plug(ModelType::Ardel75N);
    // Nothing polls by hand here. The macro keeps the event loop running while it waits, up to
    // five seconds, which lets notices queued for this thread arrive.
    QTRY_COMPARE_WITH_TIMEOUT(g_notices.size(), 4, 5000);
    for (const Notice& n : g_notices)
        QVERIFY(n.guiThread);
    ardel::hotplug::stop();
    ardel::hotplug::setAutomaticSources(false);
    ardel::hotplug::start();
}

ARDEL_TEST_MAIN(TestHotplug)
#include "tst_hotplug.moc"
