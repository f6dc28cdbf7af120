// A store that cannot be read never reaches the keyboard: the layer, macro,
// lighting and settings writes send nothing when the rows they would send
// could not be read (a damaged file, a table of the wrong shape, a table
// that vanished after the file was opened), instead of sending what an
// empty store yields.

#include "TestMain.h"

#include "DeviceFixture.h"

#include "device/DeviceSequences.h"
#include "store/DeviceDB.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <functional>

using namespace ardel::test;

namespace {

DeviceDB* db()
{
    return DeviceDB::getDBInst();
}

QString dbPath()
{
    return appDataDir() + QStringLiteral("/ardel100.db");
}

// Runs statements on the file through a connection of its own.
bool alterFile(const QStringList& statements)
{
    bool ok = true;
    {
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("behind"));
        other.setDatabaseName(dbPath());
        ok = other.open();
        for (const QString& sql : statements) {
            QSqlQuery q(other);
            ok = ok && q.exec(sql);
        }
        other.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("behind"));
    return ok;
}

// Rows worth sending: an assignment on every layer, a macro with events,
// a selected lighting mode, settings that differ from the seed.
void storeSomething()
{
    for (int layer = 0; layer < 4; ++layer) {
        KeyboardKey key;
        key.profile = 1;
        key.keyvalue = 0x04;
        key.fnlayer = layer;
        key.macrotype = 2;
        key.macrovalue = 0x05 + layer;
        QVERIFY(db()->InsertKeyData(key) > 0);
    }
    QVector<MacroInfo*> macros;
    QCOMPARE(db()->QueryAllMacroData(macros), 16);
    for (int i = 0; i < 2; ++i) {
        RecordInfo r;
        r.macro_id = macros[0]->macro_id;
        r.type = 2 + i;
        r.record_index = i;
        r.value = 0x04;
        QVERIFY(db()->InsertMacroRecord(r) > 0);
    }
    qDeleteAll(macros);
    LightInfo light;
    light.profile = 1;
    light.mode = 3;
    light.brightness = 5;
    QVERIFY(db()->InsertLightData(light) > 0);
    QVERIFY(db()->SetCurSelLightMode(1, 3));
    QVERIFY(db()->updateConfigData(1, QStringLiteral("sleep_time"), QStringLiteral("4")));
}

using Sequence = std::function<bool()>;

} // namespace

Q_DECLARE_METATYPE(Sequence)

class TestUnusableStore : public QObject
{
    Q_OBJECT
private slots:
    void writesSendNothing_data();
    void writesSendNothing();
};

void TestUnusableStore::writesSendNothing_data()
{
    QTest::addColumn<QString>("store");   // "usable", "garbage", "misshapen", "vanished"
    QTest::addColumn<QString>("table");   // what the sequence reads
    QTest::addColumn<Sequence>("sequence");

    const struct
    {
        const char* name;
        const char* table;
        Sequence run;
    } sequences[] = {
        {"layer write", "t_key_data", [] { return DeviceSequences::SetCustomMacroData(1, 2); }},
        {"keyboard reset", "t_key_data", [] { return DeviceSequences::ResetCustomMacroData(1); }},
        {"macro write", "t_macrorecord", [] { return DeviceSequences::SetMacroData(); }},
        {"macro write, slots", "t_macro_data", [] { return DeviceSequences::SetMacroData(); }},
        {"lighting write", "t_light_data", [] { return DeviceSequences::SetLightModeData(); }},
        {"settings write", "t_configdata", [] { return DeviceSequences::SetKeyboardData(); }},
    };
    for (const char* store : {"usable", "garbage", "misshapen", "vanished"}) {
        for (const auto& s : sequences) {
            QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(store), QLatin1String(s.name))))
                << QString::fromLatin1(store) << QString::fromLatin1(s.table) << s.run;
        }
    }
}

void TestUnusableStore::writesSendNothing()
{
    QFETCH(QString, store);
    QFETCH(QString, table);
    QFETCH(Sequence, sequence);

    QVERIFY(freshStore(QStringLiteral("ardel100")));
    storeSomething();
    db()->closeDB();
    if (store == QLatin1String("garbage")) {
        QByteArray bytes(16384, '\0');
        QRandomGenerator gen(11);
        for (char& c : bytes)
            c = char(gen.bounded(256));
        QFile f(dbPath());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(f.write(bytes), qint64(bytes.size()));
    } else if (store == QLatin1String("misshapen")) {
        // The rows are there, but not in the columns the store reads.
        QVERIFY(alterFile({QStringLiteral("ALTER TABLE t_key_data RENAME TO t_key_data_old"),
                           QStringLiteral("CREATE TABLE t_key_data (key_id INTEGER PRIMARY KEY, profile INTEGER, "
                                          "keyvalue INTEGER, fnlayer INTEGER)"),
                           QStringLiteral("INSERT INTO t_key_data SELECT key_id, profile, keyvalue, fnlayer "
                                          "FROM t_key_data_old"),
                           QStringLiteral("DROP TABLE t_key_data_old")}));
    }
    const bool opened = db()->initDB(QStringLiteral("ardel100"));
    QCOMPARE(opened, store == QLatin1String("usable") || store == QLatin1String("vanished"));
    if (store == QLatin1String("vanished"))
        QVERIFY(alterFile({QStringLiteral("DROP TABLE %1").arg(table)}));

    const int id = connectKeyboard(ModelType::Ardel100);
    const QByteArray layer2 = VirtualKeyboard::instance().firmware(id)->layers[2];
    const bool sent = sequence();
    if (store == QLatin1String("usable")) {
        QVERIFY(sent);
        QVERIFY(!VirtualKeyboard::instance().log().isEmpty());
    } else {
        QVERIFY(!sent);
        QCOMPARE(VirtualKeyboard::instance().log().size(), 0);
        QCOMPARE(VirtualKeyboard::instance().firmware(id)->layers[2], layer2);
    }
    db()->closeDB();
}

ARDEL_TEST_MAIN(TestUnusableStore)
#include "tst_unusable_store.moc"
