// The lighting report and the keyboard settings report, built from the
// profile store and sent through the virtual keyboard.

#include "TestMain.h"

#include "DeviceFixture.h"

#include "device/DeviceSequences.h"
#include "store/DeviceDB.h"

#include <QSqlQuery>

using namespace ardel::test;

namespace {

// Checks the bytes and the command order that DeviceSequences sends for lighting and for keyboard
// settings. A test first puts rows into the store, then connects a virtual keyboard, runs one
// sequence and compares the keyboard's log and its received report with bytes written out by hand.
// The store and the virtual keyboard are shared singletons, so init() renews the store before each
// test. The refusal tests require an empty log, so a bad value has to be found before the first
// command goes out, while the fault tests require the closing 0x02 even after a failure.
DeviceDB* db()
{
    return DeviceDB::getDBInst();
}

// Inserts one lighting row for profile 1 and, when asked, makes it the selected mode, which is the
// one SetLightModeData() sends. A failing QVERIFY returns from this helper only: the failure is
// recorded, but the calling test runs on.
void storeMode(int mode, quint32 color, int brightness, int speed, int direction, int colorful, bool selected)
{
    LightInfo info;
    info.profile = 1;
    info.mode = mode;
    info.color_value = color;
    info.brightness = brightness;
    info.speed = speed;
    info.direction = direction;
    info.colorful = colorful;
    QVERIFY(db()->InsertLightData(info) > 0);
    if (selected)
        QVERIFY(db()->SetCurSelLightMode(1, mode));
}

// Makes a deep copy, so the result stays valid after a temporary report passed in is gone, as
// happens when a build function's result is given directly.
QByteArray bytesOf(const DeviceSequences::Report& r)
{
    return QByteArray(reinterpret_cast<const char*>(r.data()), int(r.size()));
}

// Deletes by key alone, so the row goes for every profile. The query names no connection and
// therefore runs on Qt's default one, where the store has to be open.
void removeConfigRow(const QString& key)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("DELETE FROM t_configdata WHERE key = ?"));
    q.addBindValue(key);
    QVERIFY(q.exec());
}

} // namespace

class TestSettingsReports : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this before each test function and again before each data row, so rows stored
    // by one case never reach the next.
    void init() { QVERIFY(freshStore(QStringLiteral("ardel80"))); }

    void lightingReportOfTheSelectedMode();
    void lightingModeZeroGoesAsAnUnnumberedReport();
    void keyboardFilesTheLightingReportByItsMode_data();
    void keyboardFilesTheLightingReportByItsMode();
    void lightingWithoutARowSendsZeros();
    void lightingThatCannotBeReadSendsNothing();
    void lightingReportsFailuresAndStillCloses();
    void lightingOutsideItsBytesSendsNothing_data();
    void lightingOutsideItsBytesSendsNothing();

    void settingsReport_data();
    void settingsReport();
    void settingsOutsideTheirBytesSendNothing_data();
    void settingsOutsideTheirBytesSendNothing();
    void displayFormatsOutsideTheirBytesSendNothing();
    void settingsReportForTheClockSync();
    void settingsReportsFailuresAndStillCloses();
};

void TestSettingsReports::lightingReportOfTheSelectedMode()
{
    storeMode(2, 0x11111111, 1, 1, 1, 1, false);
    // The selected row has different values in most fields, and the unselected mode 2 holds ones
    // throughout, so reading the wrong row or swapping brightness, speed and direction changes the
    // bytes.
    storeMode(4, 0xFF123456, 5, 3, 2, 1, true);
    const int id = connectKeyboard(ModelType::Ardel80);
    // Created after the keyboard is connected, so the total covers the sequence and not the setup.
    VirtualClock clock;
    QVERIFY(DeviceSequences::SetLightModeData());
    QCOMPARE(clock.total(), qint64(86));
    QCOMPARE(sentCommands(id), (QVector<QPair<int, int>>{{0x18, 0}, {0x13, 0}, {0x02, 0}}));
    QCOMPARE(int(uchar(logOf(VOp::SendFeature, VInterface::Config, id)[2].bytes[8])), 1);
    QCOMPARE(sentFrames(id), (QVector<QByteArray>{commandFrame(0x18), commandFrame(0x13, 0, 1), commandFrame(0x02)}));

    // Traced from the row: mode 4 is byte 0, colour 0xFF123456 gives 12 34 56 without its top
    // byte, colorful 1 is byte 8, then come brightness 5, speed 3 and direction 2. AA 55 closes
    // the used part at 14 and 15, and the rest stays zero.
    QByteArray expected(64, '\0');
    expected[0] = 4;
    expected[1] = 0x12;
    expected[2] = 0x34;
    expected[3] = 0x56;
    expected[8] = 1;
    expected[9] = 5;
    expected[10] = 3;
    expected[11] = 2;
    expected[14] = char(0xAA);
    expected[15] = char(0x55);
    const VReport& r = VirtualKeyboard::instance().firmware(id)->lighting;
    QCOMPARE(r.reportId, 4);
    QCOMPARE(r.bytes, expected);
    // The data report (whose report id 4 is the mode) is not acknowledged:
    // the 0x02 follows it without a read-back.
    const QVector<VLogEntry> log = VirtualKeyboard::instance().log();
    // Seven entries are four sends and three read-backs: 0x18 and 0x13 with theirs fill entries 0
    // to 3, the data report is entry 4, and 0x02 with its read-back comes last.
    QCOMPARE(log.size(), 7);
    QCOMPARE(log[4].op, VOp::SendFeature);
    QVERIFY(!log[4].frame);
    QCOMPARE(log[5].command(), 0x02);
}

// For mode 0 the leading mode byte is not among the received data, so 63 bytes arrive and each
// field sits one place lower than in a numbered report: red at 0, brightness at 8, AA 55 at 13 and
// 14.
void TestSettingsReports::lightingModeZeroGoesAsAnUnnumberedReport()
{
    storeMode(0, 0x00ABCDEF, 9, 8, 0, 0, true);
    const int id = connectKeyboard(ModelType::Ardel80);
    QVERIFY(DeviceSequences::SetLightModeData());
    const VReport& r = VirtualKeyboard::instance().firmware(id)->lighting;
    QCOMPARE(r.reportId, 0);
    QCOMPARE(r.bytes.size(), 63);
    QCOMPARE(int(uchar(r.bytes[0])), 0xAB);
    QCOMPARE(int(uchar(r.bytes[8])), 9);
    QCOMPARE(int(uchar(r.bytes[13])), 0xAA);
    QCOMPARE(int(uchar(r.bytes[14])), 0x55);
}

// With mode 0 and red 4 the received bytes begin 04 56 78, just as a report for mode 4 would begin
// with 04. Only the report id tells the two apart, so filing by the first byte would put this one
// under the wrong mode.
void TestSettingsReports::keyboardFilesTheLightingReportByItsMode_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<quint32>("color");
    // Each colour's red byte is another mode's number.
    QTest::newRow("mode 0, red 4") << 0 << 0x00045678u;
    QTest::newRow("mode 0, red 0") << 0 << 0x00005678u;
    QTest::newRow("mode 4, red 0") << 4 << 0x00005678u;
    QTest::newRow("mode 4, red 9") << 4 << 0x00095678u;
}

void TestSettingsReports::keyboardFilesTheLightingReportByItsMode()
{
    // The virtual keyboard holds each mode's report under that mode, from
    // the mode byte on, whether it came numbered or not.
    QFETCH(int, mode);
    QFETCH(quint32, color);
    // Mode 7 is sent first so that the second report has an earlier one to leave intact; the last
    // checks need both.
    storeMode(7, 0x00070707, 1, 1, 1, 1, true);
    const int id = connectKeyboard(ModelType::Ardel80);
    QVERIFY(DeviceSequences::SetLightModeData());
    storeMode(mode, color, 9, 8, 1, 0, true);
    QVERIFY(DeviceSequences::SetLightModeData());
    LightInfo info;
    QVERIFY(db()->GetLightModeData(1, mode, info));
    // The expected bytes are built from the row as read back from the store, and they keep the
    // mode byte at index 0 even for mode 0.
    const QByteArray expected = bytesOf(DeviceSequences::buildLightingReport(mode, info));
    const VFirmware* fw = VirtualKeyboard::instance().firmware(id);
    QCOMPARE(fw->lightingMode, mode);
    // QMap returns its keys in ascending order, hence the min and max: mode 0 gives {0, 7}.
    QCOMPARE(fw->lightingByMode.keys(), (QList<int>{std::min(mode, 7), std::max(mode, 7)}));
    QCOMPARE(fw->lightingByMode.value(mode), expected);
    QCOMPARE(int(uchar(fw->lightingByMode.value(7).at(0))), 7);
}

// A readable store without a lighting row is not an error: the sequence succeeds and sends mode 0
// with all fields zero, so only the AA 55 marker is set.
void TestSettingsReports::lightingWithoutARowSendsZeros()
{
    const int id = connectKeyboard(ModelType::Ardel80);
    QVERIFY(DeviceSequences::SetLightModeData());
    QByteArray expected(63, '\0');
    expected[13] = char(0xAA);
    expected[14] = char(0x55);
    QCOMPARE(VirtualKeyboard::instance().firmware(id)->lighting.bytes, expected);
}

void TestSettingsReports::lightingThatCannotBeReadSendsNothing()
{
    connectKeyboard(ModelType::Ardel80);
    // Closing the store makes the read itself fail, which must give false and no traffic, unlike
    // the missing row above.
    db()->closeDB();
    QVERIFY(!DeviceSequences::SetLightModeData());
    QVERIFY(VirtualKeyboard::instance().log().isEmpty());
}

void TestSettingsReports::lightingReportsFailuresAndStillCloses()
{
    storeMode(3, 0, 0, 0, 0, 0, true);
    int id = connectKeyboard(ModelType::Ardel80);
    // An unacknowledged 0x18 is sent a second time, then the sequence still goes on to 0x13 and
    // 0x02 and returns false at the end.
    VirtualKeyboard::instance().firmware(id)->ackFaults[0x18] = AckFault::Never;
    QVERIFY(!DeviceSequences::SetLightModeData());
    QCOMPARE(VirtualKeyboard::instance().commands(id), (QVector<int>{0x18, 0x18, 0x13, 0x02}));

    id = connectKeyboard(ModelType::Ardel80);
    // The hook fails the data report alone, picking it by report id 3, which is the mode stored
    // above. If that mode changes, this number has to change with it.
    VirtualKeyboard::instance().firmware(id)->faultHook = [](const VTransfer& t) {
        return (t.op == VOp::SendFeature && t.reportId == 3) ? VFault::error() : VFault::none();
    };
    QVERIFY(!DeviceSequences::SetLightModeData());
    QCOMPARE(VirtualKeyboard::instance().commands(id), (QVector<int>{0x18, 0x13, 0x02}));
}

// Each refused row puts one field outside 0..255 and keeps the others valid, so the refusal can
// only come from that field. The last row shows that 255 itself is accepted.
void TestSettingsReports::lightingOutsideItsBytesSendsNothing_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("brightness");
    QTest::addColumn<int>("speed");
    QTest::addColumn<int>("direction");
    QTest::addColumn<int>("colorful");
    QTest::addColumn<bool>("sent");
    QTest::newRow("negative mode") << -5 << 5 << 3 << 0 << 1 << false;
    QTest::newRow("brightness 99999") << 1 << 99999 << 3 << 0 << 1 << false;
    QTest::newRow("negative speed") << 1 << 5 << -1 << 0 << 1 << false;
    QTest::newRow("direction 256") << 1 << 5 << 3 << 256 << 1 << false;
    QTest::newRow("negative colorful") << 1 << 5 << 3 << 0 << -1 << false;
    QTest::newRow("every byte full") << 255 << 255 << 255 << 255 << 255 << true;
}

void TestSettingsReports::lightingOutsideItsBytesSendsNothing()
{
    QFETCH(int, mode);
    QFETCH(int, brightness);
    QFETCH(int, speed);
    QFETCH(int, direction);
    QFETCH(int, colorful);
    QFETCH(bool, sent);
    storeMode(mode, 0xFF102030, brightness, speed, direction, colorful, true);
    const int id = connectKeyboard(ModelType::Ardel80);
    QCOMPARE(DeviceSequences::SetLightModeData(), sent);
    const VReport& r = VirtualKeyboard::instance().firmware(id)->lighting;
    // The report id of -1 shows that the keyboard has received no lighting report, and the empty
    // log that not even 0x18 was sent.
    if (!sent) {
        QVERIFY(VirtualKeyboard::instance().log().isEmpty());
        QCOMPARE(r.reportId, -1);
        return;
    }
    QCOMPARE(r.reportId, 0xFF);
    // In order: mode ff, colour 10 20 30, four zero bytes, then colorful, brightness, speed and
    // direction, each ff.
    QCOMPARE(r.bytes.left(12).toHex(), QByteArray("ff10203000000000ffffffff"));
}

// A missing row or text that is no number is sent as 0 and does not stop the report; for example
// "soon" gives byte 6 = 0. This differs from a number outside a byte, which is refused.
void TestSettingsReports::settingsReport_data()
{
    QTest::addColumn<QString>("sleep");      // "-": no row
    QTest::addColumn<QString>("response");
    QTest::addColumn<int>("byte6");
    QTest::addColumn<int>("byte8");
    QTest::newRow("stored values") << "3" << "5" << 3 << 5;
    QTest::newRow("seeded values") << "1" << "2" << 1 << 2;
    QTest::newRow("response row missing") << "2" << "-" << 2 << 0;
    QTest::newRow("sleep row missing") << "-" << "4" << 0 << 4;
    QTest::newRow("not numbers") << "soon" << "" << 0 << 0;
    QTest::newRow("every byte full") << "255" << "255" << 255 << 255;
}

void TestSettingsReports::settingsReport()
{
    QFETCH(QString, sleep);
    QFETCH(QString, response);
    QFETCH(int, byte6);
    QFETCH(int, byte8);
    // Turns the "-" of the data rows into a deleted row; other text, the empty string included, is
    // stored as it is.
    const auto put = [](const QString& key, const QString& value) {
        if (value == QLatin1String("-"))
            removeConfigRow(key);
        else
            QVERIFY(db()->updateConfigData(1, key, value));
    };
    put(QStringLiteral("sleep_time"), sleep);
    put(QStringLiteral("key_respondtime"), response);
    const int id = connectKeyboard(ModelType::Ardel100);
    VirtualClock clock;
    QVERIFY(DeviceSequences::SetKeyboardData());
    QCOMPARE(clock.total(), qint64(86));
    QCOMPARE(sentCommands(id), (QVector<QPair<int, int>>{{0x18, 0}, {0x17, 1}, {0x02, 0}}));
    QCOMPARE(int(uchar(logOf(VOp::SendFeature, VInterface::Config, id)[1].bytes[8])), 1);
    QCOMPARE(sentFrames(id), (QVector<QByteArray>{commandFrame(0x18), commandFrame(0x17, 1, 1), commandFrame(0x02)}));

    // Sleep goes to byte 6 and response to byte 8 behind report id 1. The AA 55 marker is at the
    // very end, 62 and 63, not at 14 and 15 as for lighting.
    QByteArray expected(64, '\0');
    expected[0] = 1;
    expected[6] = char(byte6);
    expected[8] = char(byte8);
    expected[62] = char(0xAA);
    expected[63] = char(0x55);
    const VFirmware* fw = VirtualKeyboard::instance().firmware(id);
    QCOMPARE(fw->settingsFlag, 1);
    QCOMPARE(fw->settings.reportId, 1);
    QCOMPARE(fw->settings.bytes, expected);
}

void TestSettingsReports::settingsOutsideTheirBytesSendNothing_data()
{
    // Values a damaged store gives: refused as the lighting's are, never
    // sent as their low byte (99999 would go out as 0x9F).
    QTest::addColumn<QString>("sleep");
    QTest::addColumn<QString>("response");
    QTest::addColumn<bool>("clockSync");
    QTest::newRow("sleep 99999") << "99999" << "2" << false;
    QTest::newRow("response 256") << "1" << "256" << false;
    QTest::newRow("negative sleep") << "-1" << "2" << false;
    QTest::newRow("negative response") << "1" << "-5" << false;
    QTest::newRow("sleep 99999, clock sync") << "99999" << "2" << true;
    QTest::newRow("response 300, clock sync") << "1" << "300" << true;
}

void TestSettingsReports::settingsOutsideTheirBytesSendNothing()
{
    QFETCH(QString, sleep);
    QFETCH(QString, response);
    QFETCH(bool, clockSync);
    QVERIFY(db()->updateConfigData(1, QStringLiteral("sleep_time"), sleep));
    QVERIFY(db()->updateConfigData(1, QStringLiteral("key_respondtime"), response));
    const int id = connectKeyboard(8);
    // The clock sync sends the same stored values in its report, so it must refuse them too. Its
    // own arguments are valid here, which leaves the stored value as the only cause.
    QVERIFY(!(clockSync ? DeviceSequences::SetScreenSettings(1, 1) : DeviceSequences::SetKeyboardData()));
    QVERIFY(VirtualKeyboard::instance().log().isEmpty());
    const VFirmware* fw = VirtualKeyboard::instance().firmware(id);
    QCOMPARE(fw->settings.reportId, -1);
}

// The two formats land in bytes 9 and 10. The log is checked before the accepted call with 255,
// since that call fills it.
void TestSettingsReports::displayFormatsOutsideTheirBytesSendNothing()
{
    const int id = connectKeyboard(8);
    QVERIFY(!DeviceSequences::SetScreenSettings(256, 1));
    QVERIFY(!DeviceSequences::SetScreenSettings(1, -1));
    QVERIFY(VirtualKeyboard::instance().log().isEmpty());
    QVERIFY(DeviceSequences::SetScreenSettings(255, 255));
    QCOMPARE(VirtualKeyboard::instance().firmware(id)->settings.bytes.mid(9, 2), QByteArray(2, char(0xFF)));
}

void TestSettingsReports::settingsReportForTheClockSync()
{
    // Four different arguments show which byte each one reaches. The uchar casts below matter
    // because 0xAA in a signed char would compare as -86.
    const QByteArray r = bytesOf(DeviceSequences::buildKeyboardSettingsReport(7, 9, 1, 2));
    QCOMPARE(r.size(), 64);
    QCOMPARE(int(r[0]), 1);
    QCOMPARE(int(r[6]), 7);
    QCOMPARE(int(r[8]), 9);
    QCOMPARE(int(r[9]), 1);
    QCOMPARE(int(r[10]), 2);
    QCOMPARE(int(uchar(r[62])), 0xAA);
    QCOMPARE(int(uchar(r[63])), 0x55);
    QCOMPARE(r.mid(11, 51), QByteArray(51, '\0'));
}

void TestSettingsReports::settingsReportsFailuresAndStillCloses()
{
    const int id = connectKeyboard(ModelType::Ardel100);
    // Without an acknowledgement 0x17 is sent twice. The data report still arrives, as its id 1
    // shows, and 0x02 closes the sequence, but the result is false.
    VirtualKeyboard::instance().firmware(id)->ackFaults[0x17] = AckFault::Never;
    QVERIFY(!DeviceSequences::SetKeyboardData());
    QCOMPARE(VirtualKeyboard::instance().commands(id), (QVector<int>{0x18, 0x17, 0x17, 0x02}));
    QCOMPARE(VirtualKeyboard::instance().firmware(id)->settings.reportId, 1);
}

// The class has Q_OBJECT in a .cpp file, so its moc output must be included below; without it the
// program does not link.
ARDEL_TEST_MAIN(TestSettingsReports)
#include "tst_settings_reports.moc"
