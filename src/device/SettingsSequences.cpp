// The lighting report and the keyboard settings report.

#include "device/DeviceSequences.h"

#include "device/DeviceComm.h"
#include "device/DeviceProtocol.h"
#include "device/DeviceSleep.h"
#include "store/DeviceDB.h"

#include <QColor>

namespace {

constexpr int kProfile = 1;

bool sendCommand(uint8_t command, uint8_t param = 0, uint16_t count = 0)
{
    const CommandFrame f = makeCommandFrame(command, param, count);
    return DeviceComm::GetInst()->setDeviceData(f.data(), f.size(), true);
}

int configNumber(const QString& key)
{
    QString text;
    DeviceDB::getDBInst()->readConfigData(kProfile, key, text);
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? value : 0;
}

} // namespace

DeviceSequences::Report DeviceSequences::buildLightingReport(int mode, const LightInfo& info)
{
    Report r{};
    const QColor color(static_cast<QRgb>(info.color_value));
    r[0] = static_cast<uint8_t>(mode & 0xFF);
    r[1] = static_cast<uint8_t>(color.red());
    r[2] = static_cast<uint8_t>(color.green());
    r[3] = static_cast<uint8_t>(color.blue());
    r[8] = static_cast<uint8_t>(info.colorful & 0xFF);
    r[9] = static_cast<uint8_t>(info.brightness & 0xFF);
    r[10] = static_cast<uint8_t>(info.speed & 0xFF);
    r[11] = static_cast<uint8_t>(info.direction & 0xFF);
    r[14] = 0xAA;
    r[15] = 0x55;
    return r;
}

DeviceSequences::Report DeviceSequences::buildKeyboardSettingsReport(int sleepTime, int keyResponseTime,
                                                                     int timeMode, int dataMode)
{
    Report r{};
    r[0] = 0x01;
    r[6] = static_cast<uint8_t>(sleepTime & 0xFF);
    r[8] = static_cast<uint8_t>(keyResponseTime & 0xFF);
    r[9] = static_cast<uint8_t>(timeMode & 0xFF);
    r[10] = static_cast<uint8_t>(dataMode & 0xFF);
    r[62] = 0xAA;
    r[63] = 0x55;
    return r;
}

bool DeviceSequences::SetLightModeData()
{
    DeviceDB* db = DeviceDB::getDBInst();
    const int mode = db->GetCurSelLightMode(kProfile);
    LightInfo info;
    if (!db->GetLightModeData(kProfile, mode, info))
        return false;
    const Report report = buildLightingReport(mode, info);

    DeviceComm* dc = DeviceComm::GetInst();
    dc->lockDevice();
    bool ok = sendCommand(DeviceCommand::OpenWrite);
    ok = sendCommand(DeviceCommand::Lighting, 0, 1) && ok;
    ok = dc->sendDataReport(report.data(), report.size()) && ok;
    ardel::deviceSleep(30);
    ok = sendCommand(DeviceCommand::Close) && ok;
    dc->unlockDevice();
    return ok;
}

bool DeviceSequences::SetKeyboardData()
{
    // Each value is read into a text of its own, so a missing row reads 0.
    const Report report =
        buildKeyboardSettingsReport(configNumber(QStringLiteral("sleep_time")),
                                    configNumber(QStringLiteral("key_respondtime")));

    DeviceComm* dc = DeviceComm::GetInst();
    dc->lockDevice();
    bool ok = sendCommand(DeviceCommand::OpenWrite);
    ok = sendCommand(DeviceCommand::Settings, 1, 1) && ok;
    ok = dc->sendDataReport(report.data(), report.size()) && ok;
    ardel::deviceSleep(30);
    ok = sendCommand(DeviceCommand::Close) && ok;
    dc->unlockDevice();
    return ok;
}
