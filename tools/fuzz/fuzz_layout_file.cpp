// Fuzzes the layout-file import: arbitrary bytes go through the same check
// and store transaction as a file the user loads, against a scratch store.
// A refused file must leave the store as it was; an accepted one must leave
// macros that still fit the keyboard's macro memory.
//
//   fuzz_layout_file -runs=20000 tools/fuzz/layout-seeds

#include <QCoreApplication>
#include <QDir>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

#include "app/AppIdentity.h"
#include "device/DeviceSequences.h"
#include "store/DeviceDB.h"
#include "views/key/LayoutFile.h"

namespace {

constexpr int kProfile = 1;

// What the store holds before every input: a few assignments, two macros
// with events and the option bits.
void restoreBaseline()
{
    DeviceDB* db = DeviceDB::getDBInst();
    db->ResetProfile(kProfile);
    for (int id = 1; id <= 16; ++id)
        db->DeleteMacAllRecord(id);
    db->updateConfigData(kProfile, QStringLiteral("keyboard_layout"), QStringLiteral("4"));
    for (int code : {4, 5, 40}) {
        KeyboardKey key;
        key.profile = kProfile;
        key.keyvalue = code;
        key.fnlayer = 0;
        key.macrotype = 2;
        key.macrovalue = code;
        db->InsertKeyData(key);
    }
    for (int id : {2, 9}) {
        for (int i = 0; i < 20; ++i) {
            RecordInfo e;
            e.macro_id = id;
            e.record_index = i;
            e.type = (i % 2) ? 1 : 2;
            e.value = 4;
            db->InsertMacroRecord(e);
        }
    }
}

int storedEventCount()
{
    return DeviceDB::getDBInst()->GetMacroCount();
}

bool storedMacrosFit()
{
    DeviceDB* db = DeviceDB::getDBInst();
    QVector<MacroInfo*> macros;
    db->QueryAllMacroData(macros);
    QVector<QVector<RecordInfo>> events;
    QVector<RecordInfo*> records;
    for (const MacroInfo* m : macros) {
        db->QueryMacroRecordData(m->macro_id, records);
        QVector<RecordInfo> list;
        for (const RecordInfo* r : records)
            list.append(*r);
        events.append(list);
    }
    qDeleteAll(records);
    qDeleteAll(macros);
    return DeviceSequences::buildMacroImage(events).fits;
}

QString optionValue()
{
    QString value;
    DeviceDB::getDBInst()->readConfigData(kProfile, QStringLiteral("keyboard_layout"), value);
    return value;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    static int argc = 1;
    static char name[] = "fuzz_layout_file";
    static char* argv[] = {name, nullptr};
    new QCoreApplication(argc, argv);
    ardel::setApplicationIdentity();
    // The scratch store lives in memory-backed storage where there is one.
    static QTemporaryDir home(QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/ardel-fuzz-XXXXXX")
                                                                        : QDir::tempPath() + QStringLiteral("/ardel-fuzz-XXXXXX"));
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    if (!DeviceDB::getDBInst()->initDB(QStringLiteral("ardel80")))
        __builtin_trap();
    QSqlQuery q;
    q.exec(QStringLiteral("PRAGMA synchronous = OFF"));
    restoreBaseline();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<int>(size));
    const ardel::keytab::LayoutFileStatus status = ardel::keytab::importLayoutFile(bytes, kProfile);
    if (status != ardel::keytab::LayoutFileStatus::Ok) {
        // Nothing of a refused file may stay.
        if (storedEventCount() != 40 || optionValue() != QLatin1String("4"))
            __builtin_trap();
        return 0;
    }
    if (storedEventCount() > DeviceSequences::kMaxMacroEvents || !storedMacrosFit())
        __builtin_trap();
    restoreBaseline();
    return 0;
}
