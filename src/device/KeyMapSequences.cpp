// Key-map read-back and layer writes.

#include "device/DeviceSequences.h"

#include "device/DeviceComm.h"
#include "device/DeviceProtocol.h"
#include "device/DeviceSleep.h"
#include "device/ProtocolData.h"
#include "store/DeviceDB.h"

#include <cstring>

namespace {

constexpr int kLayers = 4;
constexpr int kLayerImageSize = 192;
constexpr int kLayerBufferSize = 256;
constexpr int kReadBackProfile = 1;
constexpr int kMaxReadFailures = 51;
constexpr int kRetryPauseMs = 100;
constexpr int kFunctionNone = 0x100;
constexpr int kFiller = 0x03;

bool sendCommand(uint8_t command, uint8_t param = 0, uint16_t count = 0)
{
    const CommandFrame f = makeCommandFrame(command, param, count);
    return DeviceComm::GetInst()->setDeviceData(f.data(), f.size(), true);
}

// Holds the device lock for one command group.
class GroupLock
{
public:
    GroupLock() { DeviceComm::GetInst()->lockDevice(); }
    ~GroupLock() { release(); }
    void release()
    {
        if (m_held) {
            m_held = false;
            DeviceComm::GetInst()->unlockDevice();
        }
    }

private:
    bool m_held = true;
};

bool writeLayer(int profile, int layer)
{
    QVector<KeyboardKey*> keys;
    DeviceDB::getDBInst()->QueryKeyDataInfo(profile, layer, keys);
    QByteArray image = DeviceSequences::buildLayerImage(keys);
    qDeleteAll(keys);
    keys.clear();

    DeviceComm* dc = DeviceComm::GetInst();
    GroupLock group;
    bool ok = sendCommand(DeviceCommand::OpenWrite);
    ok = sendCommand(DeviceCommand::WriteLayer, static_cast<uint8_t>(layer & 0xFF), 3) && ok;
    ok = dc->setDeviceDatas(reinterpret_cast<const unsigned char*>(image.constData()),
                            static_cast<size_t>(image.size()))
        && ok;
    ardel::deviceSleep(30);
    ok = sendCommand(DeviceCommand::Close) && ok;
    ardel::deviceSleep(30);
    ok = sendCommand(DeviceCommand::KeyMapDone) && ok;
    return ok;
}

} // namespace

QByteArray DeviceSequences::buildLayerImage(const QVector<KeyboardKey*>& keys)
{
    QByteArray image(kLayerBufferSize, '\0');
    std::memset(image.data(), kFiller, kLayerImageSize);
    const ProtocolData* vocab = ProtocolData::getInst();
    for (const KeyboardKey* key : keys) {
        if (!key || key->macrotype != 2)
            continue;
        const int p = vocab->GetCustomKeyIndex(key->keyvalue);
        if (p >= 1 && p < kLayerImageSize - 1)
            image[p] = static_cast<char>(key->macrovalue & 0xFF);
    }
    image[kLayerImageSize - 1] = static_cast<char>(0xA5);
    return image;
}

DeviceSequences::ReadBack DeviceSequences::GetDefaultKeyLayout()
{
    DeviceComm* dc = DeviceComm::GetInst();
    DeviceDB* db = DeviceDB::getDBInst();
    const ProtocolData* vocab = ProtocolData::getInst();
    int failures = 0;

    for (int layer = 0; layer < kLayers; ++layer) {
        unsigned char buf[kLayerBufferSize];
        GroupLock group;
        for (;;) {
            // A failed read leaves bytes behind: write the request anew.
            std::memset(buf, 0, sizeof buf);
            const CommandFrame req = makeCommandFrame(DeviceCommand::ReadLayer, static_cast<uint8_t>(layer), 3);
            std::memcpy(buf, req.data(), req.size());
            if (dc->getDefaultKeyData(buf, sizeof buf))
                break;
            // A keyboard that was unplugged never answers on its old
            // handle: stop here and leave it to the removal.
            if (dc->currentDeviceGone())
                return ReadBack::Gone;
            ardel::deviceSleep(kRetryPauseMs);
            if (++failures >= kMaxReadFailures)
                return ReadBack::Failed;
        }
        sendCommand(DeviceCommand::Close);
        group.release();

        if (layer == 0) {
            bool blank = true;
            for (int i = 0; i < 20 && blank; ++i)
                blank = buf[i] == 0;
            if (blank)
                return ReadBack::NoKeyMap;
        }

        QVector<KeyboardKey> changed;
        for (int i = 0; i < kLayerImageSize; ++i) {
            const int value = buf[i] == 0 ? kFunctionNone : buf[i];
            const int code = vocab->GetKeyCodeByIndex(i);
            if (code == 0)
                continue;
            if (db->GetKetMacroValue(kReadBackProfile, code, layer) == value)
                continue;
            KeyboardKey key;
            key.key_id = 0;
            key.profile = kReadBackProfile;
            key.keyvalue = code;
            key.fnlayer = layer;
            key.layoutkeyvalue = 0;
            key.macrotype = 2;
            key.macrovalue = value;
            key.macro2value = 0;
            key.macro3value = 0;
            key.macrodesc = vocab->GetKeyName(value);
            changed.append(key);
        }
        db->InsertKeyData(changed);
    }
    return ReadBack::Stored;
}

bool DeviceSequences::SetCustomMacroData(int profile, int layer)
{
    return writeLayer(profile, layer);
}

bool DeviceSequences::ResetCustomMacroData(int profile)
{
    bool ok = true;
    for (int layer = 0; layer < kLayers; ++layer)
        ok = writeLayer(profile, layer) && ok;
    return ok;
}
