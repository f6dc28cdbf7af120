// The macro memory image: its layout, its limits, and its write through the
// virtual keyboard.

#include "TestMain.h"

#include "DeviceFixture.h"

#include "device/DeviceSequences.h"
#include "store/DeviceDB.h"

using namespace ardel::test;
using Image = DeviceSequences::MacroImage;

namespace {

// Type and value are filled in here; macro_id and record_index wait for storeEvents, which stamps
// them before the insert.
RecordInfo ev(int type, int value)
{
    RecordInfo r;
    r.type = type;
    r.value = value;
    return r;
}

// Type 2 is a key press, 3 a key release and 1 a delay; the mouse cases call ev directly with 4
// for a press and 5 for a release.
RecordInfo down(int code) { return ev(2, code); }
RecordInfo up(int code) { return ev(3, code); }
RecordInfo delay(int ms) { return ev(1, ms); }

// Slot layout: bytes 0 and 1 hold a delay, low byte first, byte 2 a key or button code, byte 3 the
// kind. The kinds expected below are 0xB0 key down, 0x30 key up, 0x50 delay, 0x90 button down and
// 0x10 button up.
QByteArray slot(int b0, int b1, int b2, int b3)
{
    QByteArray s(4, '\0');
    s[0] = char(b0);
    s[1] = char(b1);
    s[2] = char(b2);
    s[3] = char(b3);
    return s;
}

// The 10 ms delay slot that the builder puts between two events when the macro stores no delay
// there.
const QByteArray kAuto = slot(0x0A, 0, 0, 0x50);

int word(const QByteArray& b, int at)
{
    // The casts to uchar stop a byte from 0x80 up being sign-extended where char is signed. Low
    // byte first: 0x90 0x01 gives 400.
    return uchar(b[at]) | (uchar(b[at + 1]) << 8);
}

// The k slots of the block at offset o.
QVector<QByteArray> blockSlots(const QByteArray& b, int o)
{
    QVector<QByteArray> out;
    // A block opens with an 8-byte header, the slot count in its first two bytes, so slot i starts
    // at o + 8 + 4 * i.
    const int k = word(b, o);
    for (int i = 0; i < k; ++i)
        out.append(b.mid(o + 8 + 4 * i, 4));
    return out;
}

QVector<QVector<RecordInfo>> sixteen()
{
    return QVector<QVector<RecordInfo>>(16);
}

// Stores events for the macro at list position `slotIndex` (M0..M15).
void storeEvents(int slotIndex, const QVector<RecordInfo>& events)
{
    QVector<MacroInfo*> macros;
    DeviceDB::getDBInst()->QueryAllMacroData(macros);
    // The id has to be read before qDeleteAll frees the records, which the caller owns after the
    // query.
    const int macroId = macros.at(slotIndex)->macro_id;
    qDeleteAll(macros);
    int index = 0;
    // The loop stamps copies, so the caller's list stays as it was. The index starts at 0 on every
    // call, so a macro needs its whole list in one call or two events would share an index.
    for (RecordInfo r : events) {
        r.macro_id = macroId;
        r.record_index = index++;
        QVERIFY(DeviceDB::getDBInst()->InsertMacroRecord(r) > 0);
    }
}

// key and delay events in turn: no automatic delays.
QVector<RecordInfo> alternating(int count)
{
    // The list starts with a key and each later key has a stored delay before it, so the slot
    // count equals the event count: 300 events take 8 + 4 * 300 = 1208 bytes.
    QVector<RecordInfo> out;
    for (int i = 0; i < count; ++i)
        out.append(i % 2 ? delay(20) : down(0x04));
    return out;
}

// A block of exactly 8 + 4k bytes: a delay, then 2e key events (k = 2e).
QVector<RecordInfo> slotsOfKeys(int k)
{
    // The leading delay is one slot, the k / 2 keys one each, and the k / 2 - 1 gaps between them
    // get automatic delays: for k = 778 that is 1 + 389 + 388. k must be even and above zero.
    QVector<RecordInfo> out{delay(10)};
    for (int i = 0; i < k / 2; ++i)
        out.append(i % 2 ? up(0x04) : down(0x04));
    return out;
}

} // namespace

// The first group of tests builds images straight from event lists and reads the bytes back; the
// second runs SetMacroData against a virtual keyboard. An image opens with a 400-byte table of 100
// four-byte entries, each the offset of a macro's block, or zero if the macro has no events; the
// blocks follow in list order. In the second group freshStore must come before storeEvents, and
// the keyboard must be connected before SetMacroData.
class TestMacroImage : public QObject
{
    Q_OBJECT
private slots:
    void noEvents();
    void automaticDelayBetweenKeys();
    void storedDelayTakesThePlaceOfTheAutomaticOne();
    void leadingDelayAndMouseEvents();
    void unknownEventsLeaveZeroSlots();
    void emptyMacroBetweenTwoOthers();
    void delayKeepsItsLow16Bits();
    void blocksEndingExactlyAtTheLimit();
    void oneSlotPastTheLimitIsRefused();
    void oneMacroOf643KeyEventsIsRefused();
    void positionsFrom100AreIgnored();

    void writeSendsTheImageInOneGroup();
    void eventCountLimit_data();
    void eventCountLimit();
    void refusedImageSendsNothing();
    void unreadableStoreSendsNothing();
    void writeReportsFailuresAndStillCloses();
};

void TestMacroImage::noEvents()
{
    const Image img = DeviceSequences::buildMacroImage(sixteen());
    QVERIFY(img.fits);
    // The length is the table alone. Eight chunks of 64 bytes make 512, and the marker 0xAA 0x55
    // closes the last of them; the buffer keeps its full size of 56 chunks.
    QCOMPARE(img.length, 400);
    QCOMPARE(img.chunks, 8);
    QCOMPARE(img.bytes.size(), 3584);
    QCOMPARE(img.bytes.left(510), QByteArray(510, '\0'));
    QCOMPARE(int(uchar(img.bytes[510])), 0xAA);
    QCOMPARE(int(uchar(img.bytes[511])), 0x55);
    QCOMPARE(img.bytes.mid(512), QByteArray(3584 - 512, '\0'));
}

void TestMacroImage::automaticDelayBetweenKeys()
{
    auto macros = sixteen();
    macros[0] = {down(0x04), up(0x04)};
    const Image img = DeviceSequences::buildMacroImage(macros);
    QCOMPARE(word(img.bytes, 0), 400);
    QCOMPARE(word(img.bytes, 2), 0);
    QCOMPARE(blockSlots(img.bytes, 400), (QVector<QByteArray>{slot(0, 0, 0x04, 0xB0), kAuto, slot(0, 0, 0x04, 0x30)}));
    QCOMPARE(img.bytes.mid(402, 6), QByteArray(6, '\0'));
    // Table 400, header 8 and three slots of 4 bytes: the automatic delay counts towards the
    // length.
    QCOMPARE(img.length, 420);
    QCOMPARE(img.chunks, 8);
}

void TestMacroImage::storedDelayTakesThePlaceOfTheAutomaticOne()
{
    auto macros = sixteen();
    macros[0] = {down(0x04), delay(50), up(0x04)};
    const Image img = DeviceSequences::buildMacroImage(macros);
    QCOMPARE(blockSlots(img.bytes, 400),
             (QVector<QByteArray>{slot(0, 0, 0x04, 0xB0), slot(0x32, 0, 0, 0x50), slot(0, 0, 0x04, 0x30)}));
}

void TestMacroImage::leadingDelayAndMouseEvents()
{
    auto macros = sixteen();
    macros[0] = {delay(300), down(0x2C)};
    macros[1] = {ev(4, 3), ev(5, 3), ev(4, 2)};
    const Image img = DeviceSequences::buildMacroImage(macros);
    // 300 ms is 0x012C, stored as 0x2C 0x01. After a stored delay the key needs no automatic one.
    QCOMPARE(blockSlots(img.bytes, 400), (QVector<QByteArray>{slot(0x2C, 0x01, 0, 0x50), slot(0, 0, 0x2C, 0xB0)}));
    const int m1 = word(img.bytes, 4);
    QCOMPARE(m1, 400 + 8 + 8);
    // Button values are translated, not copied: value 3 becomes code 0x02 and value 2 becomes
    // 0x04. Presses and releases are spaced by automatic delays just as keys are.
    QCOMPARE(blockSlots(img.bytes, m1), (QVector<QByteArray>{slot(0, 0, 0x02, 0x90), kAuto, slot(0, 0, 0x02, 0x10), kAuto,
                                                          slot(0, 0, 0x04, 0x90)}));
}

void TestMacroImage::unknownEventsLeaveZeroSlots()
{
    auto macros = sixteen();
    // A delay, then a mouse event with an unknown button: its slot stays zero
    // and, the flag unchanged, no automatic delay comes before the key.
    macros[0] = {delay(5), ev(4, 7), down(0x04), ev(9, 1), up(0x04)};
    const Image img = DeviceSequences::buildMacroImage(macros);
    // The second unknown event follows a key, so an automatic delay precedes it, and another
    // precedes the release because the flag is still set: five events become seven slots.
    QCOMPARE(blockSlots(img.bytes, 400), (QVector<QByteArray>{slot(5, 0, 0, 0x50), slot(0, 0, 0, 0), slot(0, 0, 0x04, 0xB0), kAuto,
                                                           slot(0, 0, 0, 0), kAuto, slot(0, 0, 0x04, 0x30)}));
}

void TestMacroImage::emptyMacroBetweenTwoOthers()
{
    auto macros = sixteen();
    macros[2] = {down(0x04)};
    macros[4] = {down(0x05)};
    const Image img = DeviceSequences::buildMacroImage(macros);
    QCOMPARE(img.bytes.left(8), QByteArray(8, '\0'));
    QCOMPARE(word(img.bytes, 8), 400);
    QCOMPARE(img.bytes.mid(12, 4), QByteArray(4, '\0'));
    // M2's block is 8 + 4 bytes, so M4 starts at 412; the empty M3 takes no room and its entry
    // stays zero.
    QCOMPARE(word(img.bytes, 16), 412);
    QCOMPARE(blockSlots(img.bytes, 412), (QVector<QByteArray>{slot(0, 0, 0x05, 0xB0)}));
}

void TestMacroImage::delayKeepsItsLow16Bits()
{
    auto macros = sixteen();
    macros[0] = {delay(65536 + 0x1234)};
    const Image img = DeviceSequences::buildMacroImage(macros);
    // 65536 + 0x1234 needs 17 bits and the slot has two bytes for it, so the top bit is dropped.
    QCOMPARE(blockSlots(img.bytes, 400), (QVector<QByteArray>{slot(0x34, 0x12, 0, 0x50)}));
}

void TestMacroImage::blocksEndingExactlyAtTheLimit()
{
    auto macros = sixteen();
    macros[0] = slotsOfKeys(778);  // 8 + 4 * 778 = 3120 bytes: 400 + 3120 = 3520
    const Image img = DeviceSequences::buildMacroImage(macros);
    QVERIFY(img.fits);
    QCOMPARE(word(img.bytes, 400), 778);
    QCOMPARE(img.length, 3520);
    QCOMPARE(img.chunks, 56);
    // 3520 bytes fill 55 chunks exactly. The marker takes the end of the 56th, which is otherwise
    // zero.
    QCOMPARE(img.bytes.mid(3520, 62), QByteArray(62, '\0'));
    QCOMPARE(int(uchar(img.bytes[3582])), 0xAA);
    QCOMPARE(int(uchar(img.bytes[3583])), 0x55);
}

void TestMacroImage::oneSlotPastTheLimitIsRefused()
{
    auto macros = sixteen();
    macros[0] = slotsOfKeys(778);
    // One slot more makes 779 slots, and the blocks would end at 3524.
    macros[0].append(delay(1));
    QVERIFY(!DeviceSequences::buildMacroImage(macros).fits);

    // The same through a second macro's header.
    macros[0] = slotsOfKeys(778);
    // A header and one slot add 12 bytes, so the end would be 3532 although M0 fits by itself.
    macros[1] = {delay(1)};
    QVERIFY(!DeviceSequences::buildMacroImage(macros).fits);
}

void TestMacroImage::oneMacroOf643KeyEventsIsRefused()
{
    auto macros = sixteen();
    for (int i = 0; i < 643; ++i)
        macros[0].append(i % 2 ? up(0x04) : down(0x04));
    const Image img = DeviceSequences::buildMacroImage(macros);
    // 643 keys and 642 automatic delays are 1285 slots, or 5148 bytes with the header, far past
    // the limit. The buffer does not grow for them.
    QVERIFY(!img.fits);
    QCOMPARE(img.bytes.size(), 3584);
}

void TestMacroImage::positionsFrom100AreIgnored()
{
    QVector<QVector<RecordInfo>> macros(102, QVector<RecordInfo>{down(0x04)});
    const Image img = DeviceSequences::buildMacroImage(macros);
    QVERIFY(img.fits);
    // The table has room for 100 entries, so the last two of the 102 macros add neither an entry
    // nor a block. Entry 99, at byte 396, points to 400 + 99 * 12 = 1588.
    QCOMPARE(img.length, 400 + 100 * 12);
    QCOMPARE(word(img.bytes, 396), 400 + 99 * 12);
}

void TestMacroImage::writeSendsTheImageInOneGroup()
{
    QVERIFY(freshStore());
    storeEvents(0, {down(0x04), up(0x04)});
    storeEvents(5, {ev(4, 1), delay(100), ev(5, 1)});
    const int id = connectKeyboard(ModelType::Ardel65);
    VirtualClock clock;
    QVERIFY(DeviceSequences::SetMacroData());
    QCOMPARE(sentCommands(id), (QVector<QPair<int, int>>{{0x19, 0}, {0x15, 0}, {0x02, 0}}));
    const QVector<VLogEntry> frames = logOf(VOp::SendFeature, VInterface::Config, id);
    // Byte 8 of the 0x15 frame carries the number of chunks that follow, which the firmware keeps
    // as macroChunksExpected.
    QCOMPARE(int(uchar(frames[1].bytes[8])), 8);
    QCOMPARE(sentFrames(id), (QVector<QByteArray>{commandFrame(0x19), commandFrame(0x15, 0, 8), commandFrame(0x02)}));
    // Three command frames and eight image chunks share the log; sentFrames returned the commands
    // alone.
    QCOMPARE(frames.size(), 3 + 8);
    QCOMPARE(clock.total(), qint64(16 + 5 + 16 + 10 + 8 * 6 + 10 + 16));

    QVector<QVector<RecordInfo>> expected = sixteen();
    expected[0] = {down(0x04), up(0x04)};
    expected[5] = {ev(4, 1), delay(100), ev(5, 1)};
    const Image img = DeviceSequences::buildMacroImage(expected);
    const VFirmware* fw = VirtualKeyboard::instance().firmware(id);
    QCOMPARE(fw->macroChunksExpected, 8);
    QCOMPARE(fw->macroImage, img.bytes);
    // Entry 5 sits at byte 20. M0's block takes 8 + 3 * 4 = 20 bytes, so M5's starts at 420.
    QCOMPARE(word(fw->macroImage, 20), 420);
}

void TestMacroImage::eventCountLimit_data()
{
    QTest::addColumn<int>("events");
    QTest::addColumn<bool>("sent");
    QTest::newRow("643") << 643 << true;
    QTest::newRow("644") << 644 << false;
}

void TestMacroImage::eventCountLimit()
{
    QFETCH(int, events);
    QFETCH(bool, sent);
    QVERIFY(freshStore());
    // Spread over three macros, small enough to fit either way.
    storeEvents(0, alternating(300));
    storeEvents(1, alternating(300));
    storeEvents(2, alternating(events - 600));
    QCOMPARE(DeviceDB::getDBInst()->GetMacroCount(), events);
    const int id = connectKeyboard(ModelType::Ardel65);
    // Even 644 events fit by size: 400 + 1208 + 1208 + 184 = 3000 bytes of 3520. The refusal
    // therefore comes from the event count alone.
    QCOMPARE(DeviceSequences::SetMacroData(), sent);
    QCOMPARE(VirtualKeyboard::instance().log().isEmpty(), !sent);
    if (sent)
        QCOMPARE(word(VirtualKeyboard::instance().firmware(id)->macroImage, 400), 300);
}

void TestMacroImage::refusedImageSendsNothing()
{
    QVERIFY(freshStore());
    QVector<RecordInfo> keys;
    for (int i = 0; i < 643; ++i)
        keys.append(i % 2 ? up(0x04) : down(0x04));
    storeEvents(3, keys);
    connectKeyboard(ModelType::Ardel65);
    // 643 events are still within the count limit, so here it is the image size that refuses the
    // write.
    QVERIFY(!DeviceSequences::SetMacroData());
    QVERIFY(VirtualKeyboard::instance().log().isEmpty());
}

void TestMacroImage::unreadableStoreSendsNothing()
{
    // With the store closed no slot can be read; an empty image would clear
    // the macros kept on the keyboard.
    QVERIFY(freshStore());
    storeEvents(0, {down(0x04), up(0x04)});
    DeviceDB::getDBInst()->closeDB();
    connectKeyboard(ModelType::Ardel65);
    QVERIFY(!DeviceSequences::SetMacroData());
    QVERIFY(VirtualKeyboard::instance().log().isEmpty());
}

void TestMacroImage::writeReportsFailuresAndStillCloses()
{
    QVERIFY(freshStore());
    int id = connectKeyboard(ModelType::Ardel65);
    VirtualKeyboard::instance().firmware(id)->ackFaults[0x15] = AckFault::Never;
    QVERIFY(!DeviceSequences::SetMacroData());
    // The unanswered 0x15 is sent once more, then the write gives up, but 0x02 still goes out to
    // close the group.
    QCOMPARE(VirtualKeyboard::instance().commands(id), (QVector<int>{0x19, 0x15, 0x15, 0x02}));

    id = connectKeyboard(ModelType::Ardel65);
    VirtualKeyboard::instance().firmware(id)->faultHook = [](const VTransfer& t) {
        // The fault hits report id 0, which carries the image chunks; the commands get through, so
        // 0x15 is not repeated.
        return (t.op == VOp::SendFeature && t.reportId == 0) ? VFault::error() : VFault::none();
    };
    QVERIFY(!DeviceSequences::SetMacroData());
    QCOMPARE(VirtualKeyboard::instance().commands(id), (QVector<int>{0x19, 0x15, 0x02}));
}

// The moc file is included below because the Q_OBJECT class is declared in this .cpp and not in a
// header.
ARDEL_TEST_MAIN(TestMacroImage)
#include "tst_macro_image.moc"
