// Key-map layer writes and the four-layer read-back, through the virtual
// keyboard and a real profile store.

#include "TestMain.h"

#include "DeviceFixture.h"

#include "device/DeviceComm.h"
#include "device/DeviceSequences.h"
#include "device/ProtocolData.h"
#include "store/DeviceDB.h"

#include <QSqlQuery>

#include <chrono>
#include <future>
#include <memory>
#include <thread>

using namespace ardel::test;
using ReadBack = DeviceSequences::ReadBack;

// Lets the enum travel in a QVariant, which the test data columns and QFETCH need.
Q_DECLARE_METATYPE(AckFault)

namespace {

DeviceDB* db()
{
    return DeviceDB::getDBInst();
}

// Stores what the key with this code does on one layer of profile 1. The default macrotype 2 is
// the one the layer write takes as a key function; a row with type 3 is left out of the image.
void storeKey(int layer, int code, int value, const QString& desc = QString(), int macrotype = 2)
{
    KeyboardKey k;
    k.profile = 1;
    k.keyvalue = code;
    k.fnlayer = layer;
    k.macrotype = macrotype;
    k.macrovalue = value;
    k.macrodesc = desc;
    db()->InsertKeyData(k);
}

// The query fills the list with heap rows that the caller owns, so they are copied out and then
// deleted.
QVector<KeyboardKey> layerRows(int layer)
{
    QVector<KeyboardKey*> list;
    db()->QueryKeyDataInfo(1, layer, list);
    QVector<KeyboardKey> out;
    for (KeyboardKey* k : list)
        out.append(*k);
    qDeleteAll(list);
    return out;
}

int keyRows()
{
    return db()->QueryKeyMacroCount();
}

// The image bytes the keyboard received in data chunks, in order.
QByteArray chunksReceived(int device = 0)
{
    QByteArray out;
    // Data chunks go out with report id 0, which tells them from the command frames in the same
    // log.
    for (const VLogEntry& e : logOf(VOp::SendFeature, VInterface::Config, device)) {
        if (e.reportId == 0)
            out += e.received();
    }
    return out;
}

// Holds the commands that reached the keyboard; a send that the fault hook fails is not among
// them.
QVector<int> commandCodes(int device = 0)
{
    return VirtualKeyboard::instance().commands(device);
}

// Every key-map position that carries a key, with its key code.
QVector<QPair<int, int>> keyPositions()
{
    QVector<QPair<int, int>> out;
    // A code of 0 marks a position without a key. Of these 135 positions, 112 carry one.
    for (int p = 1; p <= 135; ++p) {
        if (const int code = ProtocolData::getInst()->GetKeyCodeByIndex(p))
            out.append({p, code});
    }
    return out;
}

struct ReadFault
{
    int layer;       // the layer whose first try fails
    int transfer;    // 0 request send, 1 acknowledgement read, 2..4 the three reads
    // Counts the 0x10 requests seen, so requests - 1 is the layer being read as long as no try has
    // failed yet.
    int requests = 0;
    // Transfers since the last 0x10 request, with the request itself as 0.
    int inRequest = 0;
    // Set once the fault has been given, so the retry of the same layer goes through.
    bool done = false;
};

} // namespace

class TestKeyMap : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // The tests count rows and expect certain layers to be empty, so each one needs its own
        // new store.
        QVERIFY(freshStore(QStringLiteral("ardel100-v2")));
    }

    void layerWriteOfAnEmptyStore();
    void layerWritePlacesEachAssignment();
    void layerWriteSendsItsClosingCommandsWhateverFails_data();
    void layerWriteSendsItsClosingCommandsWhateverFails();
    void fourLayerWrite();
    void readBackOfTheFactoryKeyMap();
    void readBackSurvivesOneFailureAtEachStage_data();
    void readBackSurvivesOneFailureAtEachStage();
    void fiftyFailuresSpreadOverTheLayersStillComplete();
    void theFiftyFirstFailureCallsTheHookOnce();
    void blankLayerZeroStoresNothing();
    void zeroLayerStoresNoFunction();
    void unchangedPositionsAreNotRewritten();
    void aRowTheStoreRefusesKeepsEveryRowOut();
    void writeThenReadBackKeepsEveryPosition();
    void keyboardVanishingMidSequence();
};

void TestKeyMap::layerWriteOfAnEmptyStore()
{
    const int id = connectKeyboard(ModelType::Ardel100);
    // Set up just before the sequence, so that its total covers this one run.
    VirtualClock clock;
    QVERIFY(DeviceSequences::SetCustomMacroData(1, 2));
    QCOMPARE(clock.total(), qint64(142));
    const QVector<QPair<int, int>> expected = {{0x18, 0}, {0x11, 2}, {0x02, 0}, {0xF0, 0}};
    QCOMPARE(sentCommands(id), expected);
    QCOMPARE(sentFrames(id), (QVector<QByteArray>{commandFrame(0x18), commandFrame(0x11, 2, 3), commandFrame(0x02),
                                                  commandFrame(0xF0)}));
    // A position without a stored row is sent as 0x03, and the last byte is 0xA5. Key positions
    // end at 135, so no assignment lands on byte 191.
    QByteArray image(192, char(0x03));
    image[191] = char(0xA5);
    QCOMPARE(chunksReceived(id), image);
    QCOMPARE(VirtualKeyboard::instance().firmware(id)->layers[2], image);
    // The chunks go between the 0x11 and the 0x02.
    const QVector<VLogEntry> sends = logOf(VOp::SendFeature, VInterface::Config, id);
    // Four commands and three data chunks make seven sends; the chunks are at indexes 2 to 4.
    QCOMPARE(sends.size(), 7);
    for (int i = 2; i < 5; ++i)
        QCOMPARE(sends[i].reportId, 0);
}

// A row lands at the image offset given by its key's position, not by its code: code 0x04 has
// position 56, so byte 56 becomes 0x05. Rows that are ignored must leave the 0x03 filler alone.
void TestKeyMap::layerWritePlacesEachAssignment()
{
    const int id = connectKeyboard(ModelType::Ardel100);
    storeKey(1, 0x04, 0x05);            // A -> B: position of A (56)
    // The store keeps "no function" as 0x100, which does not fit in a byte. It goes out as 0x00,
    // distinct from the 0x03 of a key without a row.
    storeKey(1, 0x29, 0x100);           // Esc -> no function: 0x00
    storeKey(1, 0x0F, 0x1E);            // L (position 64)
    storeKey(1, 0x87, 0x74);            // position 128
    storeKey(1, 0x65, 0xB5);            // Menu: position 97, empty when read
    storeKey(1, 0x16, 0x07, QString(), 3);  // not a key function: ignored
    storeKey(1, 0xF0, 0x04);            // no position: ignored
    storeKey(1, 0xB9, 0x11);            // both at position 14: the later wins
    storeKey(1, 0xD1, 0x22);
    storeKey(0, 0x04, 0x06);            // another layer
    QVERIFY(DeviceSequences::SetCustomMacroData(1, 1));
    QByteArray image(192, char(0x03));
    image[191] = char(0xA5);
    image[56] = char(0x05);
    image[1] = char(0x00);
    image[64] = char(0x1E);
    image[128] = char(0x74);
    image[97] = char(0xB5);
    image[14] = char(0x22);
    QCOMPARE(chunksReceived(id), image);
}

// A lost acknowledgement that comes on the resend still counts as success. One that never comes
// makes the result false, yet the command order checked by the test is the same in each row.
void TestKeyMap::layerWriteSendsItsClosingCommandsWhateverFails_data()
{
    QTest::addColumn<int>("command");  // -1: a data chunk fails
    QTest::addColumn<AckFault>("fault");
    QTest::addColumn<bool>("result");
    QTest::newRow("0x18 on resend") << 0x18 << AckFault::OnResend << true;
    QTest::newRow("0x18 never") << 0x18 << AckFault::Never << false;
    QTest::newRow("0x11 never") << 0x11 << AckFault::Never << false;
    QTest::newRow("0x02 on resend") << 0x02 << AckFault::OnResend << true;
    QTest::newRow("0x02 never") << 0x02 << AckFault::Never << false;
    QTest::newRow("0xF0 never") << 0xF0 << AckFault::Never << false;
    QTest::newRow("chunk error") << -1 << AckFault::None << false;
}

void TestKeyMap::layerWriteSendsItsClosingCommandsWhateverFails()
{
    QFETCH(int, command);
    QFETCH(AckFault, fault);
    QFETCH(bool, result);
    const int id = connectKeyboard(ModelType::Ardel65);
    VFirmware* fw = VirtualKeyboard::instance().firmware(id);
    // The value -1 stands for the chunk case and names no command, so that row installs a hook
    // failing the sends with report id 0.
    if (command >= 0)
        fw->ackFaults[command] = fault;
    else
        fw->faultHook = [](const VTransfer& t) {
            return (t.op == VOp::SendFeature && t.reportId == 0) ? VFault::error() : VFault::none();
        };
    QCOMPARE(DeviceSequences::SetCustomMacroData(1, 0), result);
    QVector<int> cmds = commandCodes(id);
    // Only neighbouring duplicates are folded, so 0x18, 0x18, 0x11 becomes 0x18, 0x11. A command
    // repeated later in the sequence would still show up as an error.
    cmds.erase(std::unique(cmds.begin(), cmds.end()), cmds.end());  // resends
    QCOMPARE(cmds, (QVector<int>{0x18, 0x11, 0x02, 0xF0}));
}

void TestKeyMap::fourLayerWrite()
{
    const int id = connectKeyboard(ModelType::Ardel100);
    storeKey(3, 0x04, 0xE5);
    VirtualClock clock;
    QVERIFY(DeviceSequences::ResetCustomMacroData(1));
    // Four single-layer writes of 142 with no extra wait between them, 568 in all.
    QCOMPARE(clock.total(), qint64(4 * 142));
    QVector<QPair<int, int>> expected;
    for (int l = 0; l < 4; ++l)
        expected += {{0x18, 0}, {0x11, l}, {0x02, 0}, {0xF0, 0}};
    QCOMPARE(sentCommands(id), expected);
    // 0xE5 is above 0x7F and would turn negative where char is signed, hence the cast to uchar
    // before the comparison.
    QCOMPARE(int(uchar(VirtualKeyboard::instance().firmware(id)->layers[3][56])), 0xE5);

    // One command that is never acknowledged makes the result of the whole four-layer write false.
    VirtualKeyboard::instance().firmware(id)->ackFaults[0x11] = AckFault::Never;
    QVERIFY(!DeviceSequences::ResetCustomMacroData(1));
}

void TestKeyMap::readBackOfTheFactoryKeyMap()
{
    const int id = connectKeyboard(ModelType::Ardel100);
    VirtualClock clock;
    QCOMPARE(DeviceSequences::GetDefaultKeyLayout(), ReadBack::Stored);
    // That is 38 for each of the four layers; the failure tests below build their totals from the
    // same two figures.
    QCOMPARE(clock.total(), qint64(152));
    QVector<QPair<int, int>> expected;
    for (int l = 0; l < 4; ++l)
        expected += {{0x10, l}, {0x02, 0}};
    QCOMPARE(sentCommands(id), expected);
    QVector<QByteArray> frames;
    for (int l = 0; l < 4; ++l)
        frames << commandFrame(0x10, l, 3) << commandFrame(0x02);
    QCOMPARE(sentFrames(id), frames);

    const QVector<QPair<int, int>> positions = keyPositions();
    QCOMPARE(positions.size(), 112);
    for (int l = 0; l < 4; ++l) {
        const QVector<KeyboardKey> rows = layerRows(l);
        QCOMPARE(rows.size(), 112);
        for (const KeyboardKey& k : rows) {
            QCOMPARE(k.profile, 1);
            QCOMPARE(k.macrotype, 2);
            QCOMPARE(k.layoutkeyvalue, 0);
            // On layer 0 a factory key maps to itself, while the other layers hold 0x03 at each
            // key position.
            QCOMPARE(k.macrovalue, l == 0 ? k.keyvalue : 0x03);
            QCOMPARE(k.macrodesc, ProtocolData::getInst()->GetKeyName(k.macrovalue));
        }
    }
    QCOMPARE(db()->GetKetMacroValue(1, 0x0F, 0), 0x0F);  // L, position 64
    QCOMPARE(db()->GetKetMacroValue(1, 0x87, 0), 0x87);  // position 128
    QCOMPARE(db()->GetKetMacroValue(1, 0xA7, 0), 0xA7);  // position 135
    Q_UNUSED(id);
}

void TestKeyMap::readBackSurvivesOneFailureAtEachStage_data()
{
    QTest::addColumn<int>("layer");
    QTest::addColumn<int>("transfer");
    QTest::addColumn<qint64>("failedTryCost");
    // The index of a stage is the value ReadFault::transfer takes, so the names and the costs
    // below must stay in this order.
    const char* stages[] = {"request", "acknowledgement", "first read", "second read", "third read"};
    // Waiting time a try has used up when it fails at that stage: 3 after the request, 13 after
    // the acknowledgement, then 3 more for each read.
    const qint64 cost[] = {3, 13, 16, 19, 22};
    for (int l = 0; l < 4; ++l) {
        for (int s = 0; s < 5; ++s)
            QTest::newRow(qPrintable(QStringLiteral("layer %1 %2").arg(l).arg(QLatin1String(stages[s]))))
                << l << s << cost[s];
    }
}

void TestKeyMap::readBackSurvivesOneFailureAtEachStage()
{
    QFETCH(int, layer);
    QFETCH(int, transfer);
    QFETCH(qint64, failedTryCost);
    const int id = connectKeyboard(ModelType::Ardel100);
    auto f = std::make_shared<ReadFault>(ReadFault{layer, transfer});
    // A 0x10 send opens a new try and any other transfer moves the count on. For layer 2 and
    // transfer 3 the fault hits the third request, at the third transfer after it, which is the
    // second read.
    VirtualKeyboard::instance().firmware(id)->faultHook = [f](const VTransfer& t) {
        if (t.op == VOp::SendFeature && t.command == 0x10) {
            ++f->requests;
            f->inRequest = 0;
        } else {
            ++f->inRequest;
        }
        if (f->done || f->requests - 1 != f->layer || f->inRequest != f->transfer)
            return VFault::none();
        f->done = true;
        if (f->transfer == 0)
            return VFault::error();
        return VFault::shortRead(f->transfer == 1 ? 3 : 40);
    };
    VirtualClock clock;
    QCOMPARE(DeviceSequences::GetDefaultKeyLayout(), ReadBack::Stored);
    QVERIFY(f->done);
    // The undisturbed 152, one pause of 100 before the retry, and what the failed try had used: a
    // failing third read gives 152 + 100 + 22 = 274.
    QCOMPARE(clock.total(), 152 + 100 + failedTryCost);
    for (int l = 0; l < 4; ++l)
        QCOMPARE(layerRows(l).size(), 112);
    QCOMPARE(db()->GetKetMacroValue(1, 0x0F, 0), 0x0F);
}

void TestKeyMap::fiftyFailuresSpreadOverTheLayersStillComplete()
{
    const int id = connectKeyboard(ModelType::Ardel100);
    // 12, 13, 12 and 13 failed tries before each layer's good one.
    auto remaining = std::make_shared<QVector<int>>(QVector<int>{12, 13, 12, 13});
    // Copies captured by a lambda are const, so the counters sit behind shared pointers that the
    // hook can still write through.
    auto layerOf = std::make_shared<int>(-1);
    VirtualKeyboard::instance().firmware(id)->faultHook = [=](const VTransfer& t) {
        if (t.op != VOp::SendFeature || t.command != 0x10)
            return VFault::none();
        // A count below zero means the layer has had its good try, so this request belongs to the
        // next layer. With 12, the requests seeing 12 down to 1 fail, the one seeing 0 passes and
        // leaves -1.
        if (*layerOf < 0 || (*remaining)[*layerOf] < 0)
            ++*layerOf;
        if ((*remaining)[*layerOf]-- > 0)
            return VFault::error();
        return VFault::none();
    };
    VirtualClock clock;
    QCOMPARE(DeviceSequences::GetDefaultKeyLayout(), ReadBack::Stored);
    // A failed request costs 3 plus the pause of 100, so fifty of them add 5150 to the usual 152.
    QCOMPARE(clock.total(), qint64(152 + 50 * 103));
    for (int l = 0; l < 4; ++l)
        QCOMPARE(layerRows(l).size(), 112);
}

// The read-back as a whole may fail fifty times; the next failure ends it with Failed. All 51 fall
// on layer 1 here, which shows that the limit is not per layer.
void TestKeyMap::theFiftyFirstFailureCallsTheHookOnce()
{
    const int id = connectKeyboard(ModelType::Ardel100);
    // Layer 0 reads; every later try fails.
    auto requests = std::make_shared<int>(0);
    VirtualKeyboard::instance().firmware(id)->faultHook = [=](const VTransfer& t) {
        // The counter moves on 0x10 sends alone, because the conditions before it stop the
        // evaluation for other transfers. Request 1 passes, from request 2 on they fail.
        if (t.op == VOp::SendFeature && t.command == 0x10 && ++*requests > 1)
            return VFault::error();
        return VFault::none();
    };
    VirtualClock clock;
    QCOMPARE(DeviceSequences::GetDefaultKeyLayout(), ReadBack::Failed);
    // The device lock is released when the read-back gives up.
    auto other = std::async(std::launch::async, []() {
        DeviceComm::GetInst()->lockDevice();
        DeviceComm::GetInst()->unlockDevice();
    });
    QVERIFY(other.wait_for(std::chrono::seconds(5)) == std::future_status::ready);
    QCOMPARE(*requests, 1 + 51);
    // 38 for layer 0 and then 51 times 103, so the pause of 100 follows the last failure as well.
    QCOMPARE(clock.total(), qint64(38 + 51 * 103));
    // Layer 0 was stored before the failure; nothing else.
    QCOMPARE(layerRows(0).size(), 112);
    QCOMPARE(layerRows(1).size(), 0);
    // Layer 1's requests never went out, and no 0x02 follows them.
    QCOMPARE(commandCodes(id), (QVector<int>{0x10, 0x02}));
}

void TestKeyMap::blankLayerZeroStoresNothing()
{
    const int id = connectKeyboard(ModelType::Ardel100);
    QByteArray layer0(192, char(0x2C));
    // Just the first 20 bytes are cleared and the rest stays 0x2C, so the blank check must not
    // depend on the whole layer being zero.
    layer0.replace(0, 20, QByteArray(20, '\0'));
    VirtualKeyboard::instance().firmware(id)->layers[0] = layer0;
    // A blank layer must not overwrite what the store has: this row keeps its value 0x05.
    storeKey(0, 0x04, 0x05);
    const int before = keyRows();
    QCOMPARE(DeviceSequences::GetDefaultKeyLayout(), ReadBack::NoKeyMap);
    QCOMPARE(keyRows(), before);
    QCOMPARE(db()->GetKetMacroValue(1, 0x04, 0), 0x05);
    // The read-back stops after layer 0, so the other three layers are not even requested.
    const QVector<QPair<int, int>> expected = {{0x10, 0}, {0x02, 0}};
    QCOMPARE(sentCommands(id), expected);

    // One non-zero byte among the first 20 is a key map.
    layer0[19] = 0x01;
    VirtualKeyboard::instance().firmware(id)->layers[0] = layer0;
    QCOMPARE(DeviceSequences::GetDefaultKeyLayout(), ReadBack::Stored);
}

void TestKeyMap::zeroLayerStoresNoFunction()
{
    const int id = connectKeyboard(ModelType::Ardel100);
    // A layer of zeros is refused as blank on layer 0 alone; on layer 1 it is stored like any
    // other.
    VirtualKeyboard::instance().firmware(id)->layers[1] = QByteArray(192, '\0');
    QCOMPARE(DeviceSequences::GetDefaultKeyLayout(), ReadBack::Stored);
    const QVector<KeyboardKey> rows = layerRows(1);
    QCOMPARE(rows.size(), 112);
    for (const KeyboardKey& k : rows) {
        // The reverse of the write: a 0x00 byte comes back as 0x100, with an empty description.
        QCOMPARE(k.macrovalue, 0x100);
        QCOMPARE(k.macrodesc, QString());
    }
}

void TestKeyMap::unchangedPositionsAreNotRewritten()
{
    const int id = connectKeyboard(ModelType::Ardel100);
    storeKey(0, 0x04, 0x04, QStringLiteral("kept"));
    storeKey(0, 0x05, 0x09, QStringLiteral("replaced"));
    const QVector<KeyboardKey> before = layerRows(0);
    QCOMPARE(before.size(), 2);
    QCOMPARE(DeviceSequences::GetDefaultKeyLayout(), ReadBack::Stored);
    KeyboardKey kept, replaced;
    QVERIFY(db()->QueryKeyDataInfo(1, 0x04, 0, kept));
    QVERIFY(db()->QueryKeyDataInfo(1, 0x05, 0, replaced));
    // The same id and the old description show that the row was left alone, since the keyboard
    // holds the same value 0x04 for this key.
    QCOMPARE(kept.key_id, before[0].key_id);
    QCOMPARE(kept.macrodesc, QStringLiteral("kept"));
    // A changed value gets a new row with a new id, and the description is made afresh from the
    // key name.
    QVERIFY(replaced.key_id != before[1].key_id);
    QCOMPARE(replaced.macrovalue, 0x05);
    QCOMPARE(replaced.macrodesc, QStringLiteral("B"));
    Q_UNUSED(id);
}

void TestKeyMap::aRowTheStoreRefusesKeepsEveryRowOut()
{
    // The keyboard differs from the store on layers 0 and 3; the store
    // refuses a row of layer 3 (a full disk): the store keeps its rows as
    // they were, none of layer 0's new ones among them.
    const int id = connectKeyboard(8);
    // The image is indexed by position, so the key code has to be translated before the layers are
    // edited.
    const int position = ProtocolData::getInst()->GetCustomKeyIndex(0x04);
    VirtualKeyboard::instance().firmware(id)->layers[0][position] = char(0x05);
    VirtualKeyboard::instance().firmware(id)->layers[3][position] = char(0x06);
    // A QSqlQuery without arguments runs on the default connection, so the trigger takes effect
    // because the store is open on that one.
    QVERIFY(QSqlQuery().exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON t_key_data "
                                            "WHEN new.fnlayer = 3 BEGIN SELECT RAISE(ABORT, 'full'); END")));
    QCOMPARE(DeviceSequences::GetDefaultKeyLayout(), ReadBack::NotStored);
    // Not even the rows of layers 0 to 2 are left, so the rows of a read-back go in together or
    // not at all.
    QCOMPARE(keyRows(), 0);
    QVERIFY(QSqlQuery().exec(QStringLiteral("DROP TRIGGER refuse")));
    // The same read succeeds once the trigger is gone, so the refused attempt left nothing behind
    // that blocks a later one.
    QCOMPARE(DeviceSequences::GetDefaultKeyLayout(), ReadBack::Stored);
    QCOMPARE(db()->GetKetMacroValue(1, 0x04, 0), 0x05);
    QCOMPARE(db()->GetKetMacroValue(1, 0x04, 3), 0x06);
}

void TestKeyMap::writeThenReadBackKeepsEveryPosition()
{
    const int id = connectKeyboard(ModelType::Ardel65V2);
    const QVector<QPair<int, int>> positions = keyPositions();
    // Gives the positions of a layer different values, so a shifted byte is noticed: layer 2,
    // position 64 gives 192 + 82 = 274, less 256, is 18. A result of 0 becomes 0x100, as layer 2,
    // position 58 would give, because that is how a zero byte is read back.
    auto valueFor = [](int layer, int position) {
        const int v = (position * 3 + layer * 41) % 256;
        return v == 0 ? 0x100 : v;
    };
    for (int l = 0; l < 4; ++l) {
        for (const auto& p : positions)
            storeKey(l, p.second, valueFor(l, p.first));
    }
    QVERIFY(DeviceSequences::ResetCustomMacroData(1));

    // Empties the profile after the write, so the values compared below can have come from the
    // keyboard alone.
    QVERIFY(db()->ResetProfile(1));
    QCOMPARE(keyRows(), 0);
    QCOMPARE(DeviceSequences::GetDefaultKeyLayout(), ReadBack::Stored);
    for (int l = 0; l < 4; ++l) {
        for (const auto& p : positions)
            QCOMPARE(db()->GetKetMacroValue(1, p.second, l), valueFor(l, p.first));
    }
    QCOMPARE(db()->GetKetMacroValue(1, 0x0F, 2), valueFor(2, 64));
    Q_UNUSED(id);
}

void TestKeyMap::keyboardVanishingMidSequence()
{
    int id = connectKeyboard(ModelType::Ardel100);
    VirtualKeyboard::instance().firmware(id)->vanishAfter = 3;
    VirtualClock clock;
    QVERIFY(!DeviceSequences::SetCustomMacroData(1, 0));
    // An upper bound only: a write that loses its keyboard may end early but must not wait longer
    // than a complete one.
    QVERIFY(clock.total() <= 142);
    QVERIFY(!DeviceSequences::ResetCustomMacroData(1));

    // A read-back that loses its keyboard stops at the first failed try:
    // no retry on the dead handle, layer 0 (read before) stays stored.
    id = connectKeyboard(ModelType::Ardel100);
    VirtualKeyboard::instance().firmware(id)->vanishAfter = 9;
    // Starts the count again, so the waits of the two writes above stay out of the total.
    clock.reset();
    QCOMPARE(DeviceSequences::GetDefaultKeyLayout(), ReadBack::Gone);
    // 38 for layer 0, then 16, the cost of a try that fails at its first read. No pause of 100 is
    // added, so there was no retry.
    QCOMPARE(clock.total(), qint64(38 + 16));
    QCOMPARE(layerRows(0).size(), 112);
    QCOMPARE(layerRows(1).size(), 0);

    // A keyboard that is there but does not answer still gets its retries.
    id = connectKeyboard(ModelType::Ardel100);
    // Sends still work and only the reads fail, so the keyboard counts as present. The result is
    // Failed rather than Gone, after 51 pauses of 100.
    VirtualKeyboard::instance().firmware(id)->faultHook = [](const VTransfer& t) {
        return t.op == VOp::GetFeature ? VFault::error() : VFault::none();
    };
    clock.reset();
    QCOMPARE(DeviceSequences::GetDefaultKeyLayout(), ReadBack::Failed);
    QCOMPARE(clock.sleeps().count(100ul), 51);
}

ARDEL_TEST_MAIN(TestKeyMap)
#include "tst_key_map.moc"
