// The lighting report and the keyboard settings report, also as the screen's
// clock sync sends it.

#include "device/DeviceSequences.h"

#include "device/CommandGroup.h"
#include "device/DeviceComm.h"
#include "device/DeviceProtocol.h"
#include "device/DeviceSleep.h"
#include "store/DeviceDB.h"
#include "store/StoreVocabulary.h"

#include <QColor>

namespace {

// The sleep time and key response the settings report carries; false when
// the store cannot give them, or gives a value that does not fit its byte
// (a damaged file): it is refused as the lighting's would be, never sent as
// its low byte.
bool storedKeyboardSettings(int& sleepTime, int& keyResponseTime)
{
    DeviceDB* db = DeviceDB::getDBInst();
    return db->readConfigNumber(kStoreProfile, ConfigKey::SleepTime, sleepTime)
           && db->readConfigNumber(kStoreProfile, ConfigKey::KeyRespondTime, keyResponseTime)
           && DeviceSequences::settingsFitTheirReport(sleepTime, keyResponseTime);
}

} // namespace

DeviceSequences::Report DeviceSequences::buildLightingReport(int mode, const LightInfo& info)
{
    // Value-initialisation zeroes the whole report, so the bytes not assigned below go out as 0.
    Report r{};
    // The stored number is read as a QRgb: 0xFF8000 gives red 255, green 128 and blue 0. This
    // constructor ignores the alpha byte.
    const QColor color(static_cast<QRgb>(info.color_value));
    r[0] = static_cast<uint8_t>(mode & 0xFF);
    r[1] = static_cast<uint8_t>(color.red());
    r[2] = static_cast<uint8_t>(color.green());
    r[3] = static_cast<uint8_t>(color.blue());
    // The mask keeps the low byte only, so 300 would become 44. SetLightModeData rejects such
    // values with lightingFitsItsReport before it builds the report.
    r[8] = static_cast<uint8_t>(info.colorful & 0xFF);
    r[9] = static_cast<uint8_t>(info.brightness & 0xFF);
    r[10] = static_cast<uint8_t>(info.speed & 0xFF);
    r[11] = static_cast<uint8_t>(info.direction & 0xFF);
    // The closing pair sits at bytes 14 and 15 here, but at 62 and 63 in the keyboard settings
    // report.
    r[14] = 0xAA;
    r[15] = 0x55;
    return r;
}

// Both settings senders build their report here, so the byte positions stay the same for the two.
// SetKeyboardData leaves timeMode and dataMode at their defaults, while SetScreenSettings passes
// its own.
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

bool DeviceSequences::lightingFitsItsReport(int mode, const LightInfo& info)
{
    // 0 and 255 pass, -1 and 256 do not: masked to a byte, 256 would silently select 0. The colour
    // needs no check because QColor already yields components from 0 to 255.
    for (const int value : {mode, info.colorful, info.brightness, info.speed, info.direction}) {
        if (value < 0 || value > 0xFF)
            return false;
    }
    return true;
}

bool DeviceSequences::settingsFitTheirReport(int sleepTime, int keyResponseTime, int timeMode, int dataMode)
{
    for (const int value : {sleepTime, keyResponseTime, timeMode, dataMode}) {
        if (value < 0 || value > 0xFF)
            return false;
    }
    return true;
}

bool DeviceSequences::SetLightModeData()
{
    return sendLighting(-1) == Sent::Whole;
}

DeviceSequences::Sent DeviceSequences::sendLighting(int mode)
{
    DeviceDB* db = DeviceDB::getDBInst();
    if (mode < 0) {
        mode = db->GetCurSelLightMode(kStoreProfile);
        if (!db->lastReadOk())
            return Sent::StoreUnreadable;
    }
    LightInfo info;
    if (!db->GetLightModeData(kStoreProfile, mode, info) || !lightingFitsItsReport(mode, info))
        return Sent::StoreUnreadable;
    const Report report = buildLightingReport(mode, info);

    CommandGroup group;
    bool ok = group.command(DeviceCommand::OpenWrite);
    ok = group.command(DeviceCommand::Lighting, 0, 1) && ok;
    ok = DeviceComm::GetInst()->sendDataReport(report.data(), report.size()) && ok;
    ardel::deviceSleep(30);
    ok = group.command(DeviceCommand::Close) && ok;
    return ok ? Sent::Whole : Sent::NotWhole;
}

bool DeviceSequences::SetKeyboardData()
{
    return sendKeyboardSettings() == Sent::Whole;
}

DeviceSequences::Sent DeviceSequences::sendKeyboardSettings()
{
    // A missing row reads 0, as the Config tab shows it; values that could
    // not be read send nothing.
    int sleepTime = 0;
    int keyResponseTime = 0;
    if (!storedKeyboardSettings(sleepTime, keyResponseTime))
        return Sent::StoreUnreadable;
    const Report report = buildKeyboardSettingsReport(sleepTime, keyResponseTime);

    CommandGroup group;
    bool ok = group.command(DeviceCommand::OpenWrite);
    ok = group.command(DeviceCommand::Settings, 1, 1) && ok;
    ok = DeviceComm::GetInst()->sendDataReport(report.data(), report.size()) && ok;
    ardel::deviceSleep(30);
    ok = group.command(DeviceCommand::Close) && ok;
    return ok ? Sent::Whole : Sent::NotWhole;
}

bool DeviceSequences::SetScreenSettings(int timeMode, int dataMode)
{
    return sendScreenSettings(timeMode, dataMode) == Sent::Whole;
}

DeviceSequences::Sent DeviceSequences::sendScreenSettings(int timeMode, int dataMode)
{
    // The settings group carries the keyboard's sleep time and key response
    // as well: when the store cannot give them, it is not sent.
    int sleepTime = 0;
    int keyResponseTime = 0;
    if (!storedKeyboardSettings(sleepTime, keyResponseTime)
        || !settingsFitTheirReport(sleepTime, keyResponseTime, timeMode, dataMode))
        return Sent::StoreUnreadable;
    const Report settings = buildKeyboardSettingsReport(sleepTime, keyResponseTime, timeMode, dataMode);

    CommandGroup group;
    bool ok = group.command(DeviceCommand::OpenWrite);
    ok = group.command(DeviceCommand::Settings, 0, 1) && ok;
    ardel::deviceSleep(30);
    ok = DeviceComm::GetInst()->sendDataReport(settings.data(), settings.size()) && ok;
    ardel::deviceSleep(30);
    ok = group.command(DeviceCommand::Close) && ok;
    return ok ? Sent::Whole : Sent::NotWhole;
}
