// The device manager against the virtual keyboard: enumeration and
// selection, the command frame with its acknowledgement, data reports, data
// chunks, the key-map read, screen pages, notifications and the device lock.

#include "TestMain.h"

#include "DeviceFixture.h"

#include "device/DeviceComm.h"
#include "device/DeviceProtocol.h"
#include "device/SupportedModels.h"

#include <QSemaphore>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

using namespace ardel::test;

// Drives the process-wide device manager against simulated keyboards and judges each call in three
// ways: by its result, by the virtual log of transfers, and by the time spent on a virtual clock.
// A test plugs keyboards, builds the manager's interface list, selects one keyboard and then sends
// frames, chunks or pages, so a call made before that selection is expected to fail. The manager
// and the virtual keyboards outlive a single test, which is why tests start by resetting or
// reconnecting them. The exact pauses are part of the expected behaviour: a changed retry or wait
// shows up as a different clock total.
Q_DECLARE_METATYPE(AckFault)

namespace {

DeviceComm* dc()
{
    return DeviceComm::GetInst();
}

const SupportedModel& model(int type)
{
    // The lookup result is dereferenced unchecked, so the type must be in the table of supported
    // models.
    return *supportedModelByType(type);
}

bool select(int type)
{
    const SupportedModel& m = model(type);
    // The product string is needed as well as the ids, because some models share one vendor and
    // product id and differ in the string alone.
    return dc()->setCurrentDevice(m.vid, m.pid, QString::fromUtf8(m.product));
}

bool sendCommand(uint8_t cmd, uint8_t param = 0, uint16_t count = 0)
{
    const CommandFrame f = makeCommandFrame(cmd, param, count);
    // The last argument asks for the acknowledgement, so true means that the keyboard answered the
    // frame and not merely that it was sent.
    return dc()->setDeviceData(f.data(), f.size(), true);
}

// A heap buffer of exactly n bytes, so that the sanitizer build catches any
// access past it.
std::unique_ptr<unsigned char[]> exactBuffer(size_t n, unsigned char first = 0x04)
{
    std::unique_ptr<unsigned char[]> b(new unsigned char[n]);
    // The filler runs from 0x40 to 0x7F and repeats every 64 bytes. It is never zero, so padding
    // added by the manager can be told from bytes that were given.
    for (size_t i = 0; i < n; ++i)
        b[i] = static_cast<unsigned char>(0x40 + i % 64);
    // These two guards keep the header bytes inside buffers of length 0 and 1, which the length
    // tests may ask for.
    if (n > 0)
        b[0] = first;
    if (n > 1)
        b[1] = 0x18;
    return b;
}

// Tells keyboards apart in a log that covers several of them, so a test can prove both who
// received a transfer and who did not.
int countDevice(const QVector<VLogEntry>& log, int device)
{
    int n = 0;
    for (const VLogEntry& e : log)
        n += e.device == device ? 1 : 0;
    return n;
}

} // namespace

class TestDeviceComm : public QObject
{
    Q_OBJECT
private slots:
    // Must stay first: nothing has built the interface list yet.
    void transfersFailAtOnceBeforeTheFirstInit();

    void enumerationOpensOnlySupportedConfigAndScreenInterfaces();
    void enumerationSkipsInterfacesThatFailToOpen();
    void enumerationWithoutKeyboards();
    void sameIdsAreToldApartByProductString();
    void transfersFailAfterRebuildUntilSelected();
    void screenInterfaceIsPairedWithTheSelectedKeyboard();

    void acknowledgementMatrix_data();
    void acknowledgementMatrix();
    void dataReportIsSentWithoutReadBack();
    void dataReportWithReportIdZeroLosesItsFirstByte();
    void setDeviceDataLengthEdges_data();
    void setDeviceDataLengthEdges();
    void setDeviceDatasLengthEdges_data();
    void setDeviceDatasLengthEdges();
    void setDeviceDatasStopsAtTheFirstError();

    void keyMapReadDeliversAllSixtyFourBytesOfEachPiece();
    void keyMapReadFailures_data();
    void keyMapReadFailures();
    void keyMapReadRefusesASmallBuffer();

    void screenPageIsWrittenAndAnswered();
    void notificationReadsOneReportAtATime();

    void vanishedKeyboardFailsFast();
    void frameOfAnotherThreadWaitsForTheGroupToClose();
};

void TestDeviceComm::transfersFailAtOnceBeforeTheFirstInit()
{
    // Plugs directly instead of calling resetDevices(), which would build the interface list. The
    // keyboard is present, so the failures below come from the missing list and not from missing
    // hardware.
    VirtualKeyboard::instance().reset();
    VirtualKeyboard::instance().plug(ModelType::Ardel65);
    VirtualClock clock;
    unsigned char buf[4097] = {0x04, 0x18};
    QVERIFY(!dc()->setDeviceData(buf, 64, true));
    QVERIFY(!dc()->sendDataReport(buf, 64));
    QVERIFY(!dc()->setDeviceDatas(buf, 256));
    QVERIFY(!dc()->getDefaultKeyData(buf, 256));
    QVERIFY(!dc()->setDeviceLCDData(buf));
    QVERIFY(!dc()->getDeviceNotify(buf, 64));
    // No init came before this call, so it covers tearing down a manager that holds nothing; the
    // list query after it must still fail.
    dc()->unInitDriverComm();
    QVector<DriverInfo*> out;
    QVERIFY(!dc()->getHidDevInfos(out));
    // A zero total and an empty log show that the calls gave up before their first pause and
    // before a transfer.
    QCOMPARE(clock.total(), qint64(0));
    QVERIFY(VirtualKeyboard::instance().log().isEmpty());
}

void TestDeviceComm::enumerationOpensOnlySupportedConfigAndScreenInterfaces()
{
    resetDevices();
    VirtualKeyboard& vk = VirtualKeyboard::instance();
    const int kb65 = vk.plug(ModelType::Ardel65);
    const int kb100 = vk.plug(ModelType::Ardel100);
    VirtualDeviceSetup foreign;
    foreign.vid = 0x1234;
    foreign.pid = 0x5678;
    foreign.product = QStringLiteral("Other");
    foreign.screen = true;
    const int other = vk.plug(foreign);
    vk.clearLog();
    dc()->initDriverComm();

    const QVector<QByteArray> opened = vk.openedPaths();
    const QVector<QByteArray> expected = {vk.path(kb65, VInterface::Config), vk.path(kb100, VInterface::Config),
                                          vk.path(kb100, VInterface::Screen)};
    QCOMPARE(opened.size(), expected.size());
    for (const QByteArray& p : expected)
        QVERIFY2(opened.contains(p), p.constData());
    QVERIFY(!opened.contains(vk.path(other, VInterface::Config)));

    QVector<DriverInfo*> infos;
    QVERIFY(dc()->getHidDevInfos(infos));
    QCOMPARE(infos.size(), 2);
    QCOMPARE(infos[0]->index, 0);
    QCOMPARE(int(infos[0]->vid), 0x0C45);
    QCOMPARE(int(infos[0]->pid), model(ModelType::Ardel65).pid);
    QCOMPARE(infos[0]->product, QStringLiteral("Ardel65 KB"));
    QCOMPARE(infos[0]->release_number, 0x0101);
    QCOMPARE(infos[1]->index, 1);
    QCOMPARE(infos[1]->product, QStringLiteral("Ardel100"));
    QCOMPARE(dc()->getDeviceStatus(0x1234, 0x5678, QString()), -1);
    QVERIFY(dc()->IsProduct(0x05AC, 0x024F));
    QVERIFY(!dc()->IsProduct(0x1234, 0x5678));
    QCOMPARE(dc()->GetHidDevice(1), infos[1]->handle);
    QVERIFY(!dc()->GetHidDevice(2));
    QVERIFY(!dc()->GetHidDevice(-1));
}

// The two failures differ in effect. Without its configuration interface the Ardel100 is not
// listed at all, while the Ardel75N stays listed and usable although its screen interface did not
// open.
void TestDeviceComm::enumerationSkipsInterfacesThatFailToOpen()
{
    resetDevices();
    VirtualKeyboard& vk = VirtualKeyboard::instance();
    const int a = vk.plug(ModelType::Ardel100);
    vk.firmware(a)->failOpenConfig = true;
    const int b = vk.plug(ModelType::Ardel75N);
    vk.firmware(b)->failOpenScreen = true;
    dc()->initDriverComm();

    QVector<DriverInfo*> infos;
    QVERIFY(dc()->getHidDevInfos(infos));
    QCOMPARE(infos.size(), 1);
    QCOMPARE(infos[0]->product, QStringLiteral("Ardel75N"));
    QCOMPARE(dc()->getDeviceStatus(0x05AC, 0x024F, QStringLiteral("Ardel100")), -1);
    // The Ardel75N's own screen interface did not open: the Ardel100's is
    // the only one.
    QVERIFY(select(10));
    QByteArray page(4097, '\x11');
    // A page buffer is 4097 bytes: the report ID 0 followed by 4096 bytes of page data.
    page[0] = 0;
    vk.clearLog();
    QVERIFY(dc()->setDeviceLCDData(reinterpret_cast<const unsigned char*>(page.constData())));
    QCOMPARE(logOf(VOp::Write, VInterface::Screen, a).size(), 1);
}

void TestDeviceComm::enumerationWithoutKeyboards()
{
    resetDevices();
    VirtualClock clock;
    QVector<DriverInfo*> out(3, nullptr);
    QVERIFY(!dc()->getHidDevInfos(out));
    QCOMPARE(out.size(), 3);
    QCOMPARE(dc()->getDeviceStatus(0x0C45, model(ModelType::Ardel65).pid, QString()), -1);
    QVERIFY(!select(1));
    // The list was built: transfers now fail for want of a handle, still
    // without a pause.
    QVERIFY(!sendCommand(DeviceCommand::OpenWrite));
    QCOMPARE(clock.total(), qint64(0));
}

// Both models use ids 0x05AC and 0x024F. The status is the keyboard's index in the list, or -1 if
// no product string matches; an empty string matches the first keyboard with these ids, here index
// 0.
void TestDeviceComm::sameIdsAreToldApartByProductString()
{
    const QVector<int> ids = resetDevices({ModelType::Ardel100, ModelType::Ardel75N});
    QCOMPARE(dc()->getDeviceStatus(0x05AC, 0x024F, QStringLiteral("Ardel100")), 0);
    QCOMPARE(dc()->getDeviceStatus(0x05AC, 0x024F, QStringLiteral("Ardel75N")), 1);
    QCOMPARE(dc()->getDeviceStatus(0x05AC, 0x024F, QStringLiteral("Ardel65V2")), -1);
    QCOMPARE(dc()->getDeviceStatus(0x05AC, 0x024F, QString()), 0);

    QVERIFY(select(10));
    QVERIFY(sendCommand(DeviceCommand::OpenWrite));
    // Selecting with an empty product string moves from the second keyboard back to the first, so
    // Close must arrive at the first one and OpenWrite stay the only command of the second.
    QVERIFY(dc()->setCurrentDevice(0x05AC, 0x024F, QString()));
    QVERIFY(sendCommand(DeviceCommand::Close));
    const QVector<QPair<int, int>> toA = sentCommands(ids[0]);
    const QVector<QPair<int, int>> toB = sentCommands(ids[1]);
    QCOMPARE(toB.size(), 1);
    QCOMPARE(toB[0].first, 0x18);
    QCOMPARE(toA.size(), 1);
    QCOMPARE(toA[0].first, 0x02);

    // A failed selection leaves no current keyboard.
    QVERIFY(!dc()->setCurrentDevice(0x05AC, 0x024F, QStringLiteral("Nope")));
    QVERIFY(!sendCommand(DeviceCommand::OpenWrite));
}

void TestDeviceComm::transfersFailAfterRebuildUntilSelected()
{
    connectKeyboard(ModelType::Ardel65);
    QVERIFY(sendCommand(DeviceCommand::OpenWrite));
    dc()->initDriverComm();
    VirtualClock clock;
    QVERIFY(!sendCommand(DeviceCommand::OpenWrite));
    QCOMPARE(clock.total(), qint64(0));
    QVERIFY(select(1));
    QVERIFY(sendCommand(DeviceCommand::OpenWrite));
}

// Checks that a page follows the selection. Two keyboards with screens are connected, and after
// each selection the test also counts zero writes on the other one, so a page sent to both would
// fail.
void TestDeviceComm::screenInterfaceIsPairedWithTheSelectedKeyboard()
{
    const QVector<int> ids = resetDevices({ModelType::Ardel65, ModelType::Ardel100, ModelType::Ardel65V2});
    QByteArray page(4097, '\x22');
    page[0] = 0;
    const auto* bytes = reinterpret_cast<const unsigned char*>(page.constData());
    VirtualKeyboard& vk = VirtualKeyboard::instance();

    QVERIFY(select(8));
    QVERIFY(dc()->setDeviceLCDData(bytes));
    QCOMPARE(countDevice(logOf(VOp::Write, VInterface::Screen), ids[1]), 1);
    QCOMPARE(countDevice(logOf(VOp::Write, VInterface::Screen), ids[2]), 0);

    vk.clearLog();
    QVERIFY(select(11));
    QVERIFY(dc()->setDeviceLCDData(bytes));
    QCOMPARE(countDevice(logOf(VOp::Write, VInterface::Screen), ids[2]), 1);
    QCOMPARE(countDevice(logOf(VOp::Write, VInterface::Screen), ids[1]), 0);

    // A keyboard without a screen keeps the latest screen interface opened.
    vk.clearLog();
    QVERIFY(select(1));
    QVERIFY(dc()->setDeviceLCDData(bytes));
    QCOMPARE(countDevice(logOf(VOp::Write, VInterface::Screen), ids[2]), 1);
}

void TestDeviceComm::acknowledgementMatrix_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<AckFault>("fault");
    QTest::addColumn<bool>("acknowledged");
    QTest::addColumn<int>("sends");
    QTest::addColumn<qint64>("sleeps");
    const int commands[] = {0x18, 0x19, 0x10, 0x11, 0x13, 0x15, 0x17, 0x28, 0x72, 0x02, 0xF0};
    // Eleven commands with three kinds of answer give 33 rows. The pause is 8 once plus 8 for each
    // read-back: 16 when the first answer acknowledges, 24 when the frame is sent a second time.
    // There is no third attempt, whatever the second answer is.
    for (int c : commands) {
        const QByteArray name = "0x" + QByteArray::number(c, 16);
        QTest::newRow(name + " first try") << c << AckFault::None << true << 1 << qint64(16);
        QTest::newRow(name + " on resend") << c << AckFault::OnResend << true << 2 << qint64(24);
        QTest::newRow(name + " never") << c << AckFault::Never << false << 2 << qint64(24);
    }
}

void TestDeviceComm::acknowledgementMatrix()
{
    QFETCH(int, command);
    QFETCH(AckFault, fault);
    QFETCH(bool, acknowledged);
    QFETCH(int, sends);
    QFETCH(qint64, sleeps);
    const int id = connectKeyboard(ModelType::Ardel100);
    VirtualKeyboard::instance().firmware(id)->ackFaults[command] = fault;
    VirtualClock clock;
    QCOMPARE(sendCommand(uint8_t(command), 1, 3), acknowledged);
    QCOMPARE(clock.total(), sleeps);
    const QVector<VLogEntry> sent = logOf(VOp::SendFeature, VInterface::Config);
    QCOMPARE(sent.size(), sends);
    for (const VLogEntry& e : sent) {
        QCOMPARE(e.bytes.size(), 64);
        QCOMPARE(int(uchar(e.bytes[0])), 0x04);
        QCOMPARE(int(uchar(e.bytes[1])), command);
        QCOMPARE(int(uchar(e.bytes[2])), 1);
        QCOMPARE(int(uchar(e.bytes[8])), 3);
    }
    const QVector<VLogEntry> reads = logOf(VOp::GetFeature, VInterface::Config);
    QCOMPARE(reads.size(), sends);
    for (const VLogEntry& e : reads)
        QCOMPARE(e.reportId, 0x04);
}

void TestDeviceComm::dataReportIsSentWithoutReadBack()
{
    const int id = connectKeyboard(ModelType::Ardel100);
    VirtualClock clock;
    QVERIFY(sendCommand(DeviceCommand::Lighting, 0, 1));
    unsigned char report[64] = {0x05, 0x12, 0x34, 0x56};
    report[14] = 0xAA;
    report[15] = 0x55;
    clock.reset();
    QVERIFY(!dc()->setDeviceData(report, 64, false));
    QCOMPARE(clock.total(), qint64(8));
    QVERIFY(dc()->sendDataReport(report, 64));
    QVERIFY(logOf(VOp::GetFeature, VInterface::Config).size() == 1);  // only the command's
    const VReport& r = VirtualKeyboard::instance().firmware(id)->lighting;
    QCOMPARE(r.reportId, 0x05);
    QCOMPARE(r.bytes, QByteArray(reinterpret_cast<const char*>(report), 64));
}

void TestDeviceComm::dataReportWithReportIdZeroLosesItsFirstByte()
{
    const int id = connectKeyboard(ModelType::Ardel100);
    QVERIFY(sendCommand(DeviceCommand::Lighting, 0, 1));
    unsigned char report[64] = {0x00, 0x12, 0x34, 0x56};
    report[14] = 0xAA;
    report[15] = 0x55;
    QVERIFY(dc()->sendDataReport(report, 64));
    const VReport& r = VirtualKeyboard::instance().firmware(id)->lighting;
    QCOMPARE(r.reportId, 0);
    QCOMPARE(r.bytes.size(), 63);
    QCOMPARE(r.bytes, QByteArray(reinterpret_cast<const char*>(report) + 1, 63));
}

void TestDeviceComm::setDeviceDataLengthEdges_data()
{
    QTest::addColumn<int>("len");
    QTest::addColumn<bool>("result");
    QTest::addColumn<int>("sends");
    QTest::addColumn<qint64>("sleeps");
    // Lengths from 4 to 65 succeed. A refused length costs the opening pause of 8 but sends
    // nothing.
    QTest::newRow("0") << 0 << false << 0 << qint64(8);
    // Fewer than four bytes read back never acknowledge.
    QTest::newRow("3") << 3 << false << 2 << qint64(24);
    QTest::newRow("4") << 4 << true << 1 << qint64(16);
    QTest::newRow("63") << 63 << true << 1 << qint64(16);
    QTest::newRow("64") << 64 << true << 1 << qint64(16);
    QTest::newRow("65") << 65 << true << 1 << qint64(16);
    QTest::newRow("66") << 66 << false << 0 << qint64(8);
    QTest::newRow("4097") << 4097 << false << 0 << qint64(8);
}

void TestDeviceComm::setDeviceDataLengthEdges()
{
    QFETCH(int, len);
    QFETCH(bool, result);
    QFETCH(int, sends);
    QFETCH(qint64, sleeps);
    connectKeyboard(ModelType::Ardel65);
    VirtualClock clock;
    auto buf = exactBuffer(size_t(len));
    QCOMPARE(dc()->setDeviceData(buf.get(), size_t(len), true), result);
    QCOMPARE(clock.total(), sleeps);
    const QVector<VLogEntry> sent = logOf(VOp::SendFeature, VInterface::Config);
    QCOMPARE(sent.size(), sends);
    for (const VLogEntry& e : sent) {
        // Always a 64-byte report: the given bytes, zero-padded.
        QCOMPARE(e.bytes.size(), 64);
        const int given = std::min(len, 64);
        QCOMPARE(e.bytes.left(given), QByteArray(reinterpret_cast<const char*>(buf.get()), given));
        QCOMPARE(e.bytes.mid(given), QByteArray(64 - given, '\0'));
    }
    for (const VLogEntry& e : logOf(VOp::GetFeature, VInterface::Config))
        QVERIFY(e.result <= len);
}

void TestDeviceComm::setDeviceDatasLengthEdges_data()
{
    QTest::addColumn<int>("len");
    QTest::addColumn<bool>("result");
    QTest::addColumn<int>("chunks");
    // Below 66 bytes the call is refused. From there on the number of chunks is len / 64 - 1,
    // rounded down before subtracting: 127 gives 0, 128 gives 1, 255 gives 2 and 3648 gives 57 - 1
    // = 56. The last full block is not sent, so a buffer must be one block larger than its data,
    // and success can mean that no chunk went out.
    QTest::newRow("0") << 0 << false << 0;
    QTest::newRow("65") << 65 << false << 0;
    QTest::newRow("66") << 66 << true << 0;
    QTest::newRow("127") << 127 << true << 0;
    QTest::newRow("128") << 128 << true << 1;
    QTest::newRow("255") << 255 << true << 2;
    QTest::newRow("256") << 256 << true << 3;
    QTest::newRow("3648") << 3648 << true << 56;
}

void TestDeviceComm::setDeviceDatasLengthEdges()
{
    QFETCH(int, len);
    QFETCH(bool, result);
    QFETCH(int, chunks);
    connectKeyboard(ModelType::Ardel65);
    VirtualClock clock;
    auto buf = exactBuffer(size_t(len), 0x03);
    QCOMPARE(dc()->setDeviceDatas(buf.get(), size_t(len)), result);
    QCOMPARE(clock.total(), qint64(6 * chunks));
    const QVector<VLogEntry> sent = logOf(VOp::SendFeature, VInterface::Config);
    QCOMPARE(sent.size(), chunks);
    for (int k = 0; k < sent.size(); ++k) {
        QCOMPARE(sent[k].bytes.size(), 65);
        QCOMPARE(sent[k].reportId, 0);
        QCOMPARE(sent[k].received(), QByteArray(reinterpret_cast<const char*>(buf.get()) + 64 * k, 64));
    }
}

void TestDeviceComm::setDeviceDatasStopsAtTheFirstError()
{
    const int id = connectKeyboard(ModelType::Ardel65);
    VirtualKeyboard::instance().firmware(id)->faultHook = [](const VTransfer& t) {
        return t.index == 1 ? VFault::error() : VFault::none();
    };
    std::vector<unsigned char> image(256, 0x03);
    QVERIFY(!dc()->setDeviceDatas(image.data(), image.size()));
    QCOMPARE(logOf(VOp::SendFeature, VInterface::Config).size(), 2);
}

void TestDeviceComm::keyMapReadDeliversAllSixtyFourBytesOfEachPiece()
{
    const int id = connectKeyboard(ModelType::Ardel100);
    QByteArray image(192, '\0');
    for (int i = 0; i < 192; ++i)
        image[i] = char(i + 1);
    VirtualKeyboard::instance().firmware(id)->layers[2] = image;
    VirtualClock clock;
    unsigned char buf[256] = {};
    const CommandFrame req = makeCommandFrame(DeviceCommand::ReadLayer, 2, 3);
    std::copy(req.begin(), req.end(), buf);
    QVERIFY(dc()->getDefaultKeyData(buf, sizeof buf));
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(buf), 192), image);
    QCOMPARE(clock.total(), qint64(3 + 10 + 3 * 3));
    const QVector<VLogEntry> reads = logOf(VOp::GetFeature, VInterface::Config);
    QCOMPARE(reads.size(), 4);
    QCOMPARE(reads[0].reportId, 0x04);
    for (int i = 1; i < 4; ++i)
        QCOMPARE(reads[i].reportId, 0);
}

void TestDeviceComm::keyMapReadFailures_data()
{
    QTest::addColumn<int>("failingTransfer");  // 0 send, 1 ack read, 2..4 the three reads
    QTest::addColumn<int>("faultKind");
    QTest::addColumn<int>("bytesOverwritten");
    QTest::newRow("request send error") << 0 << int(VFault::Error) << 0;
    QTest::newRow("request send nothing") << 0 << int(VFault::Nothing) << 0;
    QTest::newRow("ack read error") << 1 << int(VFault::Error) << 0;
    QTest::newRow("ack read 3 bytes") << 1 << int(VFault::Short) << 0;
    // A failure before the first piece leaves the buffer as it was. Later the failing piece counts
    // as overwritten too: transfer n reaches up to 64 * (n - 1), so transfer 3 gives 128.
    QTest::newRow("first read error") << 2 << int(VFault::Error) << 64;
    QTest::newRow("second read short") << 3 << int(VFault::Short) << 128;
    QTest::newRow("third read short") << 4 << int(VFault::Short) << 192;
}

void TestDeviceComm::keyMapReadFailures()
{
    QFETCH(int, failingTransfer);
    QFETCH(int, faultKind);
    QFETCH(int, bytesOverwritten);
    const int id = connectKeyboard(ModelType::Ardel65);
    VirtualKeyboard::instance().firmware(id)->faultHook = [=](const VTransfer& t) {
        if (t.index != failingTransfer)
            return VFault::none();
        VFault f;
        f.kind = VFault::Kind(faultKind);
        f.length = failingTransfer == 1 ? 3 : 64;
        return f;
    };
    unsigned char buf[256];
    std::fill(buf, buf + 256, 0xEE);
    const CommandFrame req = makeCommandFrame(DeviceCommand::ReadLayer, 0, 3);
    std::copy(req.begin(), req.end(), buf);
    const QByteArray before(reinterpret_cast<const char*>(buf), 256);
    QVERIFY(!dc()->getDefaultKeyData(buf, sizeof buf));
    const QByteArray after(reinterpret_cast<const char*>(buf), 256);
    QCOMPARE(after.mid(bytesOverwritten), before.mid(bytesOverwritten));
    if (bytesOverwritten == 0)
        QCOMPARE(after, before);
    else
        QVERIFY(after.left(bytesOverwritten) != before.left(bytesOverwritten));
}

void TestDeviceComm::keyMapReadRefusesASmallBuffer()
{
    connectKeyboard(ModelType::Ardel65);
    auto buf = exactBuffer(191);
    const CommandFrame req = makeCommandFrame(DeviceCommand::ReadLayer, 0, 3);
    std::copy(req.begin(), req.end(), buf.get());
    QVERIFY(!dc()->getDefaultKeyData(buf.get(), 191));
    QVERIFY(VirtualKeyboard::instance().log().isEmpty());
}

void TestDeviceComm::screenPageIsWrittenAndAnswered()
{
    const int id = connectKeyboard(ModelType::Ardel65V2);
    QByteArray page(4097, '\0');
    for (int i = 1; i < 4097; ++i)
        page[i] = char(i * 7);
    QVERIFY(dc()->setDeviceLCDData(reinterpret_cast<const unsigned char*>(page.constData())));
    const VFirmware* fw = VirtualKeyboard::instance().firmware(id);
    QCOMPARE(fw->screenPages.size(), 1);
    QCOMPARE(fw->screenPages[0], page.mid(1));
    QCOMPARE(logOf(VOp::Read, VInterface::Screen).size(), 1);

    // A failed write is reported; without a screen interface nothing goes.
    VirtualKeyboard::instance().firmware(id)->faultHook = [](const VTransfer& t) {
        return t.op == VOp::Write ? VFault::error() : VFault::none();
    };
    QVERIFY(!dc()->setDeviceLCDData(reinterpret_cast<const unsigned char*>(page.constData())));
    connectKeyboard(ModelType::Ardel65);
    QVERIFY(!dc()->setDeviceLCDData(reinterpret_cast<const unsigned char*>(page.constData())));
}

void TestDeviceComm::notificationReadsOneReportAtATime()
{
    const int id = connectKeyboard(ModelType::Ardel65);
    unsigned char buf[65];
    std::fill(buf, buf + 65, 0x77);
    QVERIFY(!dc()->getDeviceNotify(buf, 64));
    QCOMPARE(int(buf[0]), 0x77);

    // Each read takes the oldest report; none is skipped.
    VirtualKeyboard& vk = VirtualKeyboard::instance();
    vk.sendNotify(id, 1);
    vk.sendNotify(id, 0);
    vk.sendNotify(id, 1);
    for (int expected : {1, 0, 1}) {
        std::fill(buf, buf + 65, 0);
        QVERIFY(dc()->getDeviceNotify(buf, 64, 0));
        QCOMPARE(int(buf[0]), 0x05);
        QCOMPARE(int(buf[1]), 0xB1);
        QCOMPARE(int(buf[2]), 0xA6);
        QCOMPARE(int(buf[3]), expected);
        QCOMPARE(int(buf[64]), 0);
    }
    QVERIFY(!dc()->getDeviceNotify(buf, 64));
}

void TestDeviceComm::vanishedKeyboardFailsFast()
{
    const int id = connectKeyboard(ModelType::Ardel100);
    VirtualKeyboard& vk = VirtualKeyboard::instance();
    vk.firmware(id)->vanishAfter = 2;
    QVERIFY(sendCommand(DeviceCommand::OpenWrite));
    QVERIFY(!vk.isPlugged(id));
    VirtualClock clock;
    QVERIFY(!sendCommand(DeviceCommand::WriteLayer, 0, 3));
    QCOMPARE(clock.total(), qint64(8));  // no resend of a frame that did not go out
    std::vector<unsigned char> image(256, 0x03);
    QVERIFY(!dc()->setDeviceDatas(image.data(), image.size()));
    unsigned char buf[4097] = {0x04, 0x10, 0, 0, 0, 0, 0, 0, 3};
    QVERIFY(!dc()->getDefaultKeyData(buf, sizeof buf));
    QVERIFY(!dc()->setDeviceLCDData(buf));
    QVERIFY(!dc()->getDeviceNotify(buf, 64));
    QVERIFY(clock.total() <= 8 + 6 + 3);
    // The handles stay until the next rebuild, which drops the keyboard.
    dc()->initDriverComm();
    QVector<DriverInfo*> infos;
    QVERIFY(!dc()->getHidDevInfos(infos));
}

void TestDeviceComm::frameOfAnotherThreadWaitsForTheGroupToClose()
{
    const int id = connectKeyboard(ModelType::Ardel100);
    VirtualClock clock;
    QSemaphore inGroup;
    std::thread worker([&]() {
        dc()->lockDevice();
        sendCommand(DeviceCommand::OpenWrite);
        inGroup.release();
        // Give the GUI thread time to reach the lock.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        sendCommand(DeviceCommand::Clock, 0, 1);
        unsigned char report[64] = {0x01};
        dc()->sendDataReport(report, 64);
        sendCommand(DeviceCommand::Close);
        dc()->unlockDevice();
    });
    inGroup.acquire();
    QVERIFY(sendCommand(DeviceCommand::Lighting, 0, 1));
    worker.join();

    const QVector<QPair<int, int>> cmds = sentCommands(id);
    const QVector<QPair<int, int>> expected = {{0x18, 0}, {0x28, 0}, {0x02, 0}, {0x13, 0}};
    QCOMPARE(cmds, expected);
    // Every transfer of the worker's group lies before the GUI thread's.
    const QVector<VLogEntry> log = VirtualKeyboard::instance().log();
    const Qt::HANDLE gui = QThread::currentThreadId();
    int firstGui = -1, lastWorker = -1;
    for (int i = 0; i < log.size(); ++i) {
        if (log[i].thread == gui && firstGui < 0)
            firstGui = i;
        if (log[i].thread != gui)
            lastWorker = i;
    }
    QVERIFY(firstGui > lastWorker);
}

ARDEL_TEST_MAIN(TestDeviceComm)
#include "tst_device_comm.moc"
