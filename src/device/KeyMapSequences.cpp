// Key-map read-back and layer writes.

#include "device/DeviceSequences.h"

#include "device/CommandGroup.h"
#include "device/DeviceComm.h"
#include "device/DeviceProtocol.h"
#include "device/DeviceSleep.h"
#include "device/ProtocolData.h"
#include "store/DeviceDB.h"
#include "store/StoreVocabulary.h"

#include <cstring>

namespace {

constexpr int kLayers = 4;
constexpr int kLayerImageSize = 192;
constexpr int kLayerBufferSize = 256;
constexpr int kMaxReadFailures = 51;
constexpr int kRetryPauseMs = 100;
constexpr int kFunctionNone = 0x100;
constexpr int kFiller = 0x03;

// The image of one layer from the store. False when the layer's rows could
// not be read: an empty store must never reach the keyboard as a layer of
// filler bytes.
bool readLayerImage(int profile, int layer, QByteArray& image)
{
    DeviceDB* db = DeviceDB::getDBInst();
    QVector<KeyboardKey*> keys;
    db->QueryKeyDataInfo(profile, layer, keys);
    const bool read = db->lastReadOk();
    image = DeviceSequences::buildLayerImage(keys);
    qDeleteAll(keys);
    return read;
}

bool writeLayer(int layer, const QByteArray& image)
{
    CommandGroup group;
    bool ok = group.command(DeviceCommand::OpenWrite);
    ok = group.command(DeviceCommand::WriteLayer, static_cast<uint8_t>(layer & 0xFF), 3) && ok;
    ok = DeviceComm::GetInst()->setDeviceDatas(reinterpret_cast<const unsigned char*>(image.constData()),
                                               static_cast<size_t>(image.size()))
        && ok;
    ardel::deviceSleep(30);
    ok = group.command(DeviceCommand::Close) && ok;
    ardel::deviceSleep(30);
    ok = group.command(DeviceCommand::KeyMapDone) && ok;
    return ok;
}

} // namespace

QByteArray DeviceSequences::buildLayerImage(const QVector<KeyboardKey*>& keys)
{
    QByteArray image(kLayerBufferSize, '\0');
    std::memset(image.data(), kFiller, kLayerImageSize);
    const ProtocolData* vocab = ProtocolData::getInst();
    for (const KeyboardKey* key : keys) {
        if (!key || key->macrotype != MacroType::Function)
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
    // The layers read go into the store together, in one transaction, also
    // when a later layer cannot be read: one commit instead of four. A row
    // the store refuses keeps all of them out, so that the store keeps the
    // whole key map it had rather than a mix of the two.
    QVector<KeyboardKey> changed;
    auto storeRead = [&]() { return db->runTransaction([&]() { return db->InsertKeyData(changed); }); };

    for (int layer = 0; layer < kLayers; ++layer) {
        unsigned char buf[kLayerBufferSize];
        CommandGroup group;
        for (;;) {
            // A failed read leaves bytes behind: write the request anew.
            std::memset(buf, 0, sizeof buf);
            const CommandFrame req = makeCommandFrame(DeviceCommand::ReadLayer, static_cast<uint8_t>(layer), 3);
            std::memcpy(buf, req.data(), req.size());
            if (dc->getDefaultKeyData(buf, sizeof buf))
                break;
            // A keyboard that was unplugged never answers on its old
            // handle: stop here and leave it to the removal.
            if (dc->currentDeviceGone()) {
                storeRead();
                return ReadBack::Gone;
            }
            ardel::deviceSleep(kRetryPauseMs);
            if (++failures >= kMaxReadFailures) {
                storeRead();
                return ReadBack::Failed;
            }
        }
        group.command(DeviceCommand::Close);
        group.release();

        if (layer == 0) {
            bool blank = true;
            for (int i = 0; i < 20 && blank; ++i)
                blank = buf[i] == 0;
            if (blank)
                return ReadBack::NoKeyMap;
        }

        for (int i = 0; i < kLayerImageSize; ++i) {
            const int value = buf[i] == 0 ? kFunctionNone : buf[i];
            const int code = vocab->GetKeyCodeByIndex(i);
            if (code == 0)
                continue;
            if (db->GetKetMacroValue(kStoreProfile, code, layer) == value)
                continue;
            KeyboardKey key;
            key.key_id = 0;
            key.profile = kStoreProfile;
            key.keyvalue = code;
            key.fnlayer = layer;
            key.layoutkeyvalue = 0;
            key.macrotype = MacroType::Function;
            key.macrovalue = value;
            key.macro2value = 0;
            key.macro3value = 0;
            key.macrodesc = vocab->GetKeyName(value);
            changed.append(key);
        }
    }
    return storeRead() ? ReadBack::Stored : ReadBack::NotStored;
}

bool DeviceSequences::SetCustomMacroData(int profile, int layer)
{
    QByteArray image;
    if (!readLayerImage(profile, layer, image))
        return false;
    return writeLayer(layer, image);
}

bool DeviceSequences::ResetCustomMacroData(int profile)
{
    // All four layers are read before anything is sent, so that a store
    // that fails half way leaves the keyboard as it was.
    QByteArray images[kLayers];
    for (int layer = 0; layer < kLayers; ++layer) {
        if (!readLayerImage(profile, layer, images[layer]))
            return false;
    }
    bool ok = true;
    for (int layer = 0; layer < kLayers; ++layer)
        ok = writeLayer(layer, images[layer]) && ok;
    return ok;
}
