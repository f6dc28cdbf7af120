// The macro memory image and its write.

#include "device/DeviceSequences.h"

#include "device/CommandGroup.h"
#include "device/DeviceComm.h"
#include "device/DeviceProtocol.h"
#include "device/DeviceSleep.h"
#include "store/DeviceDB.h"
#include "store/StoreVocabulary.h"

namespace {

// The directory takes bytes 0 to 399, so the first block starts at 400 and a directory word of 0
// can only mean a macro without a block.
constexpr int kDirectorySize = 400;
// Of these eight bytes only the first two are filled, with the number of slots that follow; the
// other six stay 0.
constexpr int kBlockHeader = 8;
constexpr int kSlot = 4;
constexpr int kChunk = 64;


// Writes into the image, refusing anything past the end of the blocks.
class ImageWriter
{
public:
    explicit ImageWriter(QByteArray& bytes) : m_bytes(bytes) {}

    bool slot(int offset, uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3)
    {
        if (offset < kDirectorySize || offset + kSlot > DeviceSequences::kMacroBlocksEnd)
            return false;
        m_bytes[offset] = static_cast<char>(b0);
        m_bytes[offset + 1] = static_cast<char>(b1);
        m_bytes[offset + 2] = static_cast<char>(b2);
        m_bytes[offset + 3] = static_cast<char>(b3);
        return true;
    }

    // A 16-bit value; `limit` is the end of the region it belongs to.
    bool word(int offset, int value, int limit)
    {
        // The limit differs by caller: a directory word must end by byte 400, a block's count by
        // the end of the blocks. The low byte goes first, so 400 (0x190) is stored as 90 01.
        if (offset < 0 || offset + 2 > limit)
            return false;
        m_bytes[offset] = static_cast<char>(value & 0xFF);
        m_bytes[offset + 1] = static_cast<char>((value >> 8) & 0xFF);
        return true;
    }

private:
    QByteArray& m_bytes;
};

// The result is a bit, not the button number: 2 gives 0x04 and 3 gives 0x02. On 0 buildMacroImage
// treats the event as unknown.
int mouseBit(int button)
{
    switch (button) {
    case 1:
        return 0x01;
    case 2:
        return 0x04;
    case 3:
        return 0x02;
    default:
        return 0;
    }
}

} // namespace

// Lays the blocks one behind another and returns early, without setting fits, as soon as a write
// is refused. A macro of key down 4 and key up 4 becomes three slots: 00 00 04 B0, the default
// delay 0A 00 00 50, and 00 00 04 30. Its block takes 8 + 3 * 4 = 20 bytes, so the next one starts
// at 420.
DeviceSequences::MacroImage DeviceSequences::buildMacroImage(const QVector<QVector<RecordInfo>>& macroEvents)
{
    MacroImage image;
    image.bytes = QByteArray(kMacroImageSize, '\0');
    ImageWriter w(image.bytes);
    int offset = kDirectorySize;

    const int macros = std::min(macroEvents.size(), kMacroDirectorySlots);
    for (int i = 0; i < macros; ++i) {
        const QVector<RecordInfo>& events = macroEvents.at(i);
        if (events.isEmpty())
            continue;
        if (offset + kBlockHeader > kMacroBlocksEnd)
            return image;
        if (!w.word(kSlot * i, offset, kDirectorySize))
            return image;
        const int first = offset + kBlockHeader;
        int k = 0;
        bool afterDelay = false;
        for (const RecordInfo& e : events) {
            if (e.type == MacroEvent::Delay) {
                if (!w.slot(first + kSlot * k, e.value & 0xFF, (e.value >> 8) & 0xFF, 0, 0x50))
                    return image;
                afterDelay = true;
            } else {
                // A default delay slot goes between two events that have no recorded delay between
                // them; the first slot of a block never gets one in front.
                if (!afterDelay && k > 0) {
                    if (!w.slot(first + kSlot * k, 0x0A, 0x00, 0x00, 0x50))
                        return image;
                    ++k;
                }
                uint8_t b2 = 0, b3 = 0;
                bool known = true;
                switch (e.type) {
                case MacroEvent::KeyDown:
                    b2 = e.value & 0xFF;
                    b3 = 0xB0;
                    break;
                case MacroEvent::KeyUp:
                    b2 = e.value & 0xFF;
                    b3 = 0x30;
                    break;
                case MacroEvent::MouseDown:
                case MacroEvent::MouseUp:
                    b2 = static_cast<uint8_t>(mouseBit(e.value));
                    b3 = e.type == MacroEvent::MouseDown ? 0x90 : 0x10;
                    known = b2 != 0;
                    break;
                default:
                    known = false;
                    break;
                }
                if (!known) {
                    b2 = 0;
                    b3 = 0;
                }
                // A zero slot still takes its place in the block.
                if (!w.slot(first + kSlot * k, 0, 0, b2, b3))
                    return image;
                // After an unknown event the flag keeps its value, so a delay recorded before it
                // still counts for the next event.
                if (known)
                    afterDelay = false;
            }
            ++k;
        }
        // The count is known only now, because k also counts the default delays and the zero
        // slots.
        if (!w.word(offset, k, kMacroBlocksEnd))
            return image;
        offset = first + kSlot * k;
    }

    image.length = offset;
    // Rounds the length up to whole chunks and adds one more, so the two closing bytes never land
    // on a block. A length of 420 gives 483 / 64 = 7, plus 1 is 8 chunks, and the closing bytes go
    // to 510 and 511.
    image.chunks = (offset + kChunk - 1) / kChunk + 1;
    image.bytes[image.chunks * kChunk - 2] = static_cast<char>(0xAA);
    image.bytes[image.chunks * kChunk - 1] = static_cast<char>(0x55);
    image.fits = true;
    return image;
}

bool DeviceSequences::storedMacroImage(MacroImage& image)
{
    DeviceDB* db = DeviceDB::getDBInst();
    const int stored = db->GetMacroCount();
    if (!db->lastReadOk() || stored > kMaxMacroEvents)
        return false;

    // A usable store always holds the 16 slots. No slots, or events that
    // could not be read, mean the store is not usable: sending the image
    // then would wipe the keyboard's macros, so nothing is sent.
    QVector<MacroInfo*> macros;
    if (db->QueryAllMacroData(macros) == 0)
        return false;
    QVector<QVector<RecordInfo>> events;
    events.reserve(macros.size());
    QVector<RecordInfo*> records;
    for (const MacroInfo* m : macros) {
        db->QueryMacroRecordData(m->macro_id, records);
        if (!db->lastReadOk()) {
            qDeleteAll(macros);
            return false;
        }
        QVector<RecordInfo> list;
        list.reserve(records.size());
        for (const RecordInfo* r : records)
            list.append(*r);
        events.append(list);
    }
    qDeleteAll(records);
    qDeleteAll(macros);

    image = buildMacroImage(events);
    return image.fits;
}

bool DeviceSequences::SetMacroData()
{
    MacroImage image;
    if (!storedMacroImage(image))
        return false;

    // setDeviceDatas takes the image size plus 64 and sends the image bytes before them.
    QByteArray buffer = image.bytes.left(image.chunks * kChunk);
    buffer.append(QByteArray(kChunk, '\0'));

    CommandGroup group;
    // Each later step makes its call before it looks at ok, so the sequence goes on after a
    // failure and the close command is still sent.
    bool ok = group.command(DeviceCommand::OpenMacroWrite);
    ardel::deviceSleep(5);
    // The count covers the image alone, without the 64 padding bytes appended above.
    ok = group.command(DeviceCommand::MacroImage, 0, static_cast<uint16_t>(image.chunks)) && ok;
    ardel::deviceSleep(10);
    ok = DeviceComm::GetInst()->setDeviceDatas(reinterpret_cast<const unsigned char*>(buffer.constData()),
                                               static_cast<size_t>(buffer.size()))
        && ok;
    ardel::deviceSleep(10);
    ok = group.command(DeviceCommand::Close) && ok;
    return ok;
}
