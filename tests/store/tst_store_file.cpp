// The profile database file: where it lives, the schema and seed rows of a
// new file, reopening, files that are empty, half-built, unreadable,
// misshapen or read-only, moving a damaged one aside, bad database names,
// switching models and the factory reset.

#include "StoreTestUtil.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

using namespace storetest;

namespace {

// Every test works on the one object returned here, so a file left open by one test is still open
// when the next begins. That is why each test starts with freshStore or calls closeDB before it
// opens a file of its own.
DeviceDB* store()
{
    return DeviceDB::getDBInst();
}

// Counts through the store and not through Inspector, so the result also tells whether the store
// is open: 16 on a new file, 0 when it is closed. The query fills the list with heap objects that
// belong to the caller, hence qDeleteAll.
int macroSlots()
{
    QVector<MacroInfo*> list;
    const int n = store()->QueryAllMacroData(list);
    qDeleteAll(list);
    return n;
}

// Compared with Inspector's table list as a whole, so the order counts as well as the names.
const QStringList kTables = {
    "t_configdata", "t_light_data", "t_key_rgb_data", "t_keyprofile", "t_key_data",
    "t_macro_data", "t_macrorecord", "t_key_otherdata", "t_customlight_data",
    "t_customrgb_data", "t_custommodergb_data", "t_musiclayer_data", "t_ledlayer_data",
    "t_ledframe_data",
};

// The rows as Inspector gives them, columns joined by a bar, in the order they are inserted. All
// 16 belong to profile 1. Tests that change sleep_time pick a value other than the seeded 1, so
// that a second seeding would show.
const QStringList kSeedConfig = {
    "version|1.0.1", "gamemode|0", "disable_alttab|0", "disable_altf4|0", "disable_win|0",
    "sleep_light|0", "keyboard_layout|0", "customlight_run|0", "cur_customlightmode|0",
    "fn_switchfunction|0", "led_brightness|0", "led_sit_remind|0", "sleep_time|1",
    "key_respondtime|2", "data_mode|0", "time_mode|0",
};

// Ids count from 1 but names from 0: i = 0 gives "1|1|1|0|M0" and i = 15 gives "16|1|1|0|M15".
QStringList seedMacros()
{
    QStringList out;
    for (int i = 0; i < 16; ++i)
        out << QStringLiteral("%1|1|1|0|M%2").arg(i + 1).arg(i);
    return out;
}

// Checks that the file holds the complete schema and exactly the seed rows.
void verifyNewFile(const QString& path)
{
    Inspector db(path);
    // A failed check in this helper returns from the helper only. The calling test is marked as
    // failed but runs on.
    QVERIFY(db.isOpen());
    QCOMPARE(db.tables(), kTables);
    // In creation order. keylookupindex comes last although its table is not the last one, so it
    // is created after all the others; t_key_data is the one table with two indexes.
    QCOMPARE(db.rows("SELECT name || ':' || tbl_name FROM sqlite_master WHERE type = 'index' ORDER BY rowid"),
             QStringList({"lightindex:t_light_data", "rgbindex:t_key_rgb_data", "keyprofileindex:t_keyprofile",
                          "keyindex:t_key_data", "macroidindex:t_macro_data", "macrorecordindex:t_macrorecord",
                          "otheridindex:t_key_otherdata", "customlightindex:t_customlight_data",
                          "customrgbindex:t_customrgb_data", "musiclayerindex:t_musiclayer_data",
                          "keylookupindex:t_key_data"}));
    // The ids are part of the comparison. AUTOINCREMENT remembers the highest id ever given, so
    // after a factory reset the slots start at 1 again only if that counter was cleared too;
    // otherwise the first would be 17 or more.
    QCOMPARE(db.rows("SELECT macro_id, play_times, delay_type, delay_time, name FROM t_macro_data ORDER BY rowid"),
             seedMacros());
    QCOMPARE(db.rows("SELECT key, value FROM t_configdata WHERE profile = 1 ORDER BY rowid"), kSeedConfig);
    // The query above sees profile 1 only. The total shows that no other profile got rows.
    QCOMPARE(db.scalar("SELECT count(*) FROM t_configdata").toInt(), 16);
    // t_ledframe_data is not in this list because clearTable keeps its rows, and this same check
    // also runs after a reset.
    for (const char* t : {"t_key_data", "t_light_data", "t_ledlayer_data", "t_macrorecord"})
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(t)).toInt(), 0);
}

// Runs every kind of operation and checks that each returns its failure
// value without touching the caller's out-values.
void verifyEverythingFails()
{
    DeviceDB* s = store();
    // A marker that no file holds. If a failed read cleared the string or put a default into it,
    // the comparison after both reads would show it.
    QString value = QStringLiteral("untouched");
    QVERIFY(!s->readConfigData(1, "sleep_time", value));
    QVERIFY(!s->readConfigData(1, "data_mode", value));
    QCOMPARE(value, QStringLiteral("untouched"));
    QVERIFY(!s->updateConfigData(1, "sleep_time", "3"));
    QVERIFY(!s->writeConfigData(1, "sleep_time", "3"));
    // No result is checked here or for ResetLightMode below: the call only has to return while
    // nothing is open.
    s->writeConfigData(1);

    // The sample is key 4 of profile 1 on layer 0 with macro value 5, which is why other tests
    // expect GetKetMacroValue(1, 4, 0) to give 5.
    KeyboardKey key = sampleKey();
    // The single insert returns the new row id, and ids start at 1, so 0 is free to mean failure.
    // The overload for a vector returns a bool.
    QCOMPARE(s->InsertKeyData(key), 0);
    QVERIFY(!s->InsertKeyData(QVector<KeyboardKey>{key}));
    KeyboardKey probe;
    probe.macrodesc = QStringLiteral("mine");
    QVERIFY(!s->QueryKeyDataInfo(1, 4, 0, probe));
    QCOMPARE(probe.macrodesc, QStringLiteral("mine"));
    // Lists follow another rule than single out-values: a failed query empties them. The list
    // starts with one entry so that a query which returned early without clearing it would be
    // caught.
    QVector<KeyboardKey*> keys{new KeyboardKey};
    QCOMPARE(s->QueryKeyDataInfo(1, 0, keys), 0);
    QVERIFY(keys.isEmpty());
    keys.append(new KeyboardKey);
    QCOMPARE(s->QueryKeyData(1, 0, keys), 0);
    QVERIFY(keys.isEmpty());
    // 0 is the answer for a key without a row as well, so a caller cannot tell the two cases apart
    // by this value.
    QCOMPARE(s->GetKetMacroValue(1, 4, 0), 0);
    QCOMPARE(s->QueryWireModeKeyMacro(1), 0);
    QCOMPARE(s->QueryKeyMacroCount(), 0);
    QVERIFY(!s->ResetProfile(1));

    LightInfo light;
    light.name = QStringLiteral("mine");
    QCOMPARE(s->GetLightModeCount(1), 0);
    QCOMPARE(s->InsertLightData(light), 0);
    QVERIFY(!s->ModifyLightModeData(1, 1, light));
    QVERIFY(!s->SetCurSelLightMode(1, 1));
    QCOMPARE(s->GetCurSelLightMode(1), 0);
    QVERIFY(!s->GetLightModeData(1, 1, light));
    QCOMPARE(light.name, QStringLiteral("mine"));
    QVector<LightInfo*> lights{new LightInfo};
    QCOMPARE(s->GetAllLightModeData(1, lights), 0);
    QVERIFY(lights.isEmpty());
    QVERIFY(!s->ModifyLightModeBrightness(1, 1, 1));
    QVERIFY(!s->ModifyLightModeSpeed(1, 1, 1));
    QVERIFY(!s->ModifyLightModeRGBValue(1, 1, 1));
    s->ResetLightMode(1);

    MacroInfo macro;
    // Id 1 is a seeded slot in a working store, so the refusals that follow come from the store
    // having no usable file and not from an unknown id.
    macro.macro_id = 1;
    macro.name = QStringLiteral("mine");
    QVERIFY(!s->ModifyMacroInfo(macro));
    QVERIFY(!s->QueryMacroData(1, macro));
    QCOMPARE(macro.name, QStringLiteral("mine"));
    QVector<MacroInfo*> macros{new MacroInfo};
    QCOMPARE(s->QueryAllMacroData(macros), 0);
    QVERIFY(macros.isEmpty());
    QCOMPARE(s->InsertMacroRecord(RecordInfo()), 0);
    QVector<RecordInfo*> records{new RecordInfo};
    QCOMPARE(s->QueryMacroRecordData(1, records), 0);
    QVERIFY(records.isEmpty());
    QVERIFY(!s->DeleteMacAllRecord(1));
    QCOMPARE(s->GetMacroCount(), 0);
    QCOMPARE(s->AddMacroData(macro), 0);
    QCOMPARE(s->InserMacroData("M0"), 0);
    QVERIFY(!s->ModifyMacroName(1, "x"));
    QVERIFY(!s->DeleteMacroData(1));
    // Neither 0 nor the seeded play count of 1, so a default written on failure would be noticed.
    int playTimes = 42;
    QVERIFY(!s->QueryPlayTimes(1, playTimes));
    QCOMPARE(playTimes, 42);

    QCOMPARE(s->addLEDData(1, "a.gif"), 0);
    QVERIFY(!s->modifyFirstFrameName(1, "/x"));
    QVERIFY(!s->deleteLEDData(1));
    QVector<LEDData*> leds{new LEDData};
    QCOMPARE(s->GetALLLEDData(1, leds), 0);
    QVERIFY(leds.isEmpty());

    // These three write when a store is open. Here they must do nothing, which the callers with a
    // refused file confirm by comparing its bytes afterwards.
    s->initDatabase();
    s->clearTable();
    s->createTable();
}

} // namespace

// Qt Test runs the slots in the order of their declaration, and a slot with a _data partner once
// for each row. All of them share one process and one store object.
class TestStoreFile : public QObject
{
    Q_OBJECT
private slots:
    // Runs first, before any initDB in this process.
    void closedStoreBeforeFirstInit()
    {
        // The second call closes a store that is already closed, which has to be harmless because
        // many tests call closeDB without knowing the state they inherit.
        store()->closeDB();
        store()->closeDB();
        // openDB takes no name: it reopens the file that an earlier initDB settled on. No such
        // call has been made yet, so it must fail.
        QVERIFY(!store()->openDB());
        verifyEverythingFails();
    }

    void newFileHasSchemaAndSeedRows()
    {
        QVERIFY(freshStore("ardel65"));
        // Checked before Inspector touches the path, because Inspector creates a file that is not
        // there, as halfBuiltFileKeepsItsOwnRows makes use of.
        QVERIFY(QFileInfo(dbPath("ardel65")).isFile());
        verifyNewFile(dbPath("ardel65"));
    }

    void tablesHaveTheirColumns_data()
    {
        QTest::addColumn<QString>("table");
        // Names joined by single spaces and compared as one string, so an added, dropped or moved
        // column fails the row.
        QTest::addColumn<QString>("columns");
        QTest::newRow("t_configdata") << "t_configdata" << "config_id profile key value";
        QTest::newRow("t_light_data") << "t_light_data"
            << "light_id profile name mode brightness speed direction colorful colorindex color_value "
               "config_func reserved status";
        QTest::newRow("t_key_rgb_data") << "t_key_rgb_data" << "rgb_id light_id keycode rgbvalue";
        QTest::newRow("t_keyprofile") << "t_keyprofile" << "profile_id name app type";
        QTest::newRow("t_key_data") << "t_key_data"
            << "key_id profile keyvalue fnlayer layoutkeyvalue layoutkeydesc macrotype macrovalue "
               "macro2value macro3value macrodesc";
        QTest::newRow("t_macro_data") << "t_macro_data" << "macro_id play_times delay_type delay_time name";
        QTest::newRow("t_macrorecord") << "t_macrorecord" << "record_id macro_id type record_index desc value";
        QTest::newRow("t_key_otherdata") << "t_key_otherdata" << "macro_value macro_desc param type";
        QTest::newRow("t_customlight_data") << "t_customlight_data" << "customlight_id profile name speed brightness";
        QTest::newRow("t_customrgb_data") << "t_customrgb_data"
            << "customrgb_id customlight_id keycode rgbvalue light_mode colortype light_type";
        QTest::newRow("t_custommodergb_data") << "t_custommodergb_data"
            << "customrgb_id customlight_id keycode rgbvalue light_mode colortype light_type";
        QTest::newRow("t_musiclayer_data") << "t_musiclayer_data"
            << "layer_id profile name deviceindex foremode fore_amplitude backmode backb_right sel";
        QTest::newRow("t_ledlayer_data") << "t_ledlayer_data"
            << "led_id profile type name frame_size file_dir first_file";
        QTest::newRow("t_ledframe_data") << "t_ledframe_data"
            << "frame_id led_id name delay_time frame_index file_name";
    }

    void tablesHaveTheirColumns()
    {
        QFETCH(QString, table);
        QFETCH(QString, columns);
        QVERIFY(freshStore());
        Inspector db(dbPath("ardel65"));
        QStringList names;
        for (const QString& row : db.rows(QStringLiteral("PRAGMA table_info(%1)").arg(table)))
            names << row.split('|').at(1);
        QCOMPARE(names.join(' '), columns);
        // The first column is the AUTOINCREMENT row id.
        QVERIFY(db.scalar("SELECT sql FROM sqlite_master WHERE name = ?", {table})
                    .toString().contains("PRIMARY KEY AUTOINCREMENT"));
    }

    void missingParentDirectoriesAreCreated()
    {
        // Only the start of this path exists. The three folders below it, and the program's own
        // folder, are left for initDB to make.
        const QString home = ardel::test::freshDataHome() + QStringLiteral("/a/b/c");
        qputenv("XDG_DATA_HOME", home.toUtf8());
        store()->closeDB();
        // If the folder were already there, the success of initDB would say nothing about creating
        // parents.
        QVERIFY(!QDir(home).exists());
        QVERIFY(store()->initDB("ardel100"));
        // Spelled out instead of using dbPath, so that the place of the file is pinned down
        // independently of the test helpers.
        QVERIFY(QFileInfo(home + "/ArdelKeyboard/ardel100.db").isFile());
        verifyNewFile(home + "/ArdelKeyboard/ardel100.db");
    }

    void reopeningKeepsDataAndSeedsNothing()
    {
        QVERIFY(freshStore());
        QVERIFY(store()->updateConfigData(1, "sleep_time", "4"));
        store()->closeDB();
        QVERIFY(store()->initDB("ardel65"));
        QString value;
        QVERIFY(store()->readConfigData(1, "sleep_time", value));
        QCOMPARE(value, QStringLiteral("4"));
        Inspector db(dbPath("ardel65"));
        // Still 16 each. Seeding on every opening would give 32, as seedingAgainAddsTheSeedRows
        // shows for initDatabase.
        QCOMPARE(db.scalar("SELECT count(*) FROM t_macro_data").toInt(), 16);
        QCOMPARE(db.scalar("SELECT count(*) FROM t_configdata").toInt(), 16);

        // openDB reopens the same file after a close.
        store()->closeDB();
        QVERIFY(store()->openDB());
        QVERIFY(store()->readConfigData(1, "sleep_time", value));
        QCOMPARE(value, QStringLiteral("4"));
    }

    void emptyFileIsCompletedAndSeeded()
    {
        ardel::test::freshDataHome();
        // The folder has to be made by hand, since the file is written before the store has had a
        // chance to create it.
        QVERIFY(QDir().mkpath(ardel::test::appDataDir()));
        // SQLite takes a file of zero bytes for a database without tables. It therefore counts as
        // new and is filled, unlike the shortened files in unreadableFileIsLeftAlone.
        writeFile(dbPath("ardel65"), QByteArray());
        store()->closeDB();
        QVERIFY(store()->initDB("ardel65"));
        verifyNewFile(dbPath("ardel65"));
    }

    void halfBuiltFileGetsTheSeedRowsOfWhatWasMissing_data()
    {
        QTest::addColumn<QStringList>("dropped");
        QTest::addColumn<int>("macroSlots");   // rows of t_macro_data afterwards
        QTest::addColumn<QString>("sleepTime"); // its value afterwards
        QTest::addColumn<int>("configRows");
        // The file held 16 slots, 16 configuration rows (sleep_time "5") and
        // one key row before the tables were dropped.
        QTest::newRow("configuration missing") << QStringList{"t_configdata"} << 16 << "1" << 16;
        // Only a table that had to be created is seeded. Here t_configdata survived, so sleep_time
        // keeps its 5 and the row count stays at 16; seeding both tables would have made it 32.
        QTest::newRow("macro slots missing") << QStringList{"t_macro_data"} << 16 << "5" << 16;
        QTest::newRow("both missing") << QStringList{"t_macro_data", "t_configdata"} << 16 << "1" << 16;
        // With no seed rows for the dropped table, the others must come through unchanged.
        QTest::newRow("a table without seed rows") << QStringList{"t_ledlayer_data"} << 16 << "5" << 16;
    }

    void halfBuiltFileGetsTheSeedRowsOfWhatWasMissing()
    {
        QFETCH(QStringList, dropped);
        QFETCH(int, macroSlots);
        QFETCH(QString, sleepTime);
        QFETCH(int, configRows);
        QVERIFY(freshStore());
        QVERIFY(store()->updateConfigData(1, "sleep_time", "5"));
        KeyboardKey key = sampleKey();
        QVERIFY(store()->InsertKeyData(key) > 0);
        // Closed before the tables go, so that the initDB further down is a real opening that has
        // to look at the file again.
        store()->closeDB();
        {
            Inspector db(dbPath("ardel65"));
            for (const QString& table : dropped)
                QVERIFY(db.exec(QStringLiteral("DROP TABLE %1").arg(table)));
        }

        QVERIFY(store()->initDB("ardel65"));
        Inspector db(dbPath("ardel65"));
        // Only the number is compared, since a table created again after a drop need not return to
        // its old place in the list.
        QCOMPARE(db.tables().size(), kTables.size());
        QCOMPARE(db.scalar("SELECT count(*) FROM t_macro_data").toInt(), macroSlots);
        // The ids begin at 1 even for a recreated table, because SQLite forgets the AUTOINCREMENT
        // counter of a table when the table is dropped.
        QCOMPARE(db.rows("SELECT macro_id, play_times, delay_type, delay_time, name FROM t_macro_data "
                         "ORDER BY rowid"),
                 seedMacros());
        QCOMPARE(db.scalar("SELECT count(*) FROM t_configdata").toInt(), configRows);
        QString value;
        QVERIFY(store()->readConfigData(1, "sleep_time", value));
        QCOMPARE(value, sleepTime);
        // The key row stored before the drop must survive in each case, since t_key_data is never
        // among the dropped tables.
        QCOMPARE(store()->GetKetMacroValue(1, 4, 0), 5);
        // Reopening seeds nothing more.
        store()->closeDB();
        QVERIFY(store()->initDB("ardel65"));
        QCOMPARE(db.scalar("SELECT count(*) FROM t_macro_data").toInt(), macroSlots);
        QCOMPARE(db.scalar("SELECT count(*) FROM t_configdata").toInt(), configRows);
    }

    void halfBuiltFileKeepsItsOwnRows()
    {
        // A first start cut short: two tables, one of them with a row.
        ardel::test::freshDataHome();
        QVERIFY(QDir().mkpath(ardel::test::appDataDir()));
        {
            // Opening the path creates the file, so this block stands in for a first start that
            // stopped after two tables.
            Inspector db(dbPath("ardel65"));
            QVERIFY(db.exec("CREATE TABLE t_configdata (config_id INTEGER PRIMARY KEY AUTOINCREMENT, "
                            "profile INTEGER, key TEXT, value TEXT)"));
            QVERIFY(db.exec("INSERT INTO t_configdata (profile, key, value) VALUES (1, 'keyboard_layout', '6')"));
            // All 13 columns are given, because a t_light_data that lacks some of them makes
            // initDB refuse the file. It stays empty, so it must not be mistaken for a table that
            // was missing.
            QVERIFY(db.exec("CREATE TABLE t_light_data (light_id INTEGER PRIMARY KEY AUTOINCREMENT, "
                            "profile INTEGER, name TEXT, mode INTEGER, brightness INTEGER, speed INTEGER, "
                            "direction INTEGER, colorful INTEGER, colorindex INTEGER, color_value INTEGER, "
                            "config_func INTEGER, reserved INTEGER, status INTEGER)"));
        }
        store()->closeDB();
        QVERIFY(store()->initDB("ardel65"));

        Inspector db(dbPath("ardel65"));
        // The order matches as well, since the two tables made by hand are the first two of the
        // list and the rest are added after them.
        QCOMPARE(db.tables(), kTables);
        // t_configdata was there: its row stays and nothing is added to it;
        // the slots of the new t_macro_data are seeded.
        QCOMPARE(db.rows("SELECT profile, key, value FROM t_configdata"), QStringList{"1|keyboard_layout|6"});
        QCOMPARE(db.rows("SELECT macro_id, play_times, delay_type, delay_time, name FROM t_macro_data "
                         "ORDER BY rowid"),
                 seedMacros());
        QString value;
        QVERIFY(store()->readConfigData(1, "keyboard_layout", value));
        QCOMPARE(value, QStringLiteral("6"));
        KeyboardKey key = sampleKey();
        QVERIFY(store()->InsertKeyData(key) > 0);
    }

    void misshapenTableIsLeftAlone_data()
    {
        QTest::addColumn<QString>("table");
        // The text between the brackets of the CREATE TABLE statement.
        QTest::addColumn<QString>("columns");
        // Each row is a table that SQLite accepts, under a name the store uses, but without at
        // least one of the columns listed in tablesHaveTheirColumns.
        QTest::newRow("t_key_data without its function") << "t_key_data"
            << "key_id INTEGER PRIMARY KEY AUTOINCREMENT, profile INTEGER, keyvalue INTEGER, fnlayer INTEGER";
        QTest::newRow("t_key_data of another program") << "t_key_data" << "id INTEGER, name TEXT";
        QTest::newRow("t_configdata without profile") << "t_configdata"
            << "config_id INTEGER PRIMARY KEY AUTOINCREMENT, key TEXT, value TEXT";
        QTest::newRow("t_macrorecord without desc") << "t_macrorecord"
            << "record_id INTEGER PRIMARY KEY AUTOINCREMENT, macro_id INTEGER, type INTEGER, "
               "record_index INTEGER, value INTEGER";
        QTest::newRow("t_light_data without status") << "t_light_data"
            << "light_id INTEGER PRIMARY KEY AUTOINCREMENT, profile INTEGER, name TEXT, mode INTEGER";
    }

    void misshapenTableIsLeftAlone()
    {
        QFETCH(QString, table);
        QFETCH(QString, columns);
        QVERIFY(freshStore());
        store()->closeDB();
        {
            Inspector db(dbPath("ardel65"));
            QVERIFY(db.exec(QStringLiteral("DROP TABLE %1").arg(table)));
            QVERIFY(db.exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(table, columns)));
        }
        // Read after the block above has closed Inspector, so the bytes include its changes.
        const QByteArray before = fileBytes(dbPath("ardel65"));

        // Dropping a table drops its indexes too. A store that added what is missing before it
        // looked at the columns would already have changed the file, and the comparison at the end
        // would fail.
        QVERIFY(!store()->initDB("ardel65"));
        verifyEverythingFails();
        store()->closeDB();
        QCOMPARE(fileBytes(dbPath("ardel65")), before);
    }

    void lookupIndexIsAddedWhereItCan()
    {
        // A file stored before the key lookup had its index.
        QVERIFY(freshStore());
        KeyboardKey key = sampleKey();
        QVERIFY(store()->InsertKeyData(key) > 0);
        store()->closeDB();
        const QString path = dbPath("ardel65");
        const QString lookup = QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'keylookupindex'");
        {
            Inspector db(path);
            QVERIFY(db.exec("DROP INDEX keylookupindex"));
        }

        // Read-only, it opens without the index and stays as it was.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        // Taken after the index is gone, as the state that a read-only opening has to preserve.
        const QByteArray before = fileBytes(path);
        {
            // The store is opened and closed within the life of this object, so all its work on
            // the read-only file falls under it.
            PermissionsBind bind;
            QVERIFY(store()->initDB("ardel65"));
            // The index only speeds up the lookup. Without it the same row must be found.
            QCOMPARE(store()->GetKetMacroValue(1, 4, 0), 5);
            store()->closeDB();
        }
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        QCOMPARE(fileBytes(path), before);
        {
            Inspector db(path);
            QCOMPARE(db.scalar(lookup).toInt(), 0);
        }

        // Writable, it gets the index and keeps its rows.
        QVERIFY(store()->initDB("ardel65"));
        QCOMPARE(store()->GetKetMacroValue(1, 4, 0), 5);
        Inspector db(path);
        QCOMPARE(db.scalar(lookup).toInt(), 1);
        // sqlite_master keeps the statement as text, so this fixes the columns and their order.
        QCOMPARE(db.scalar("SELECT sql FROM sqlite_master WHERE name = 'keylookupindex'").toString(),
                 QStringLiteral("CREATE INDEX keylookupindex ON t_key_data (profile, fnlayer, keyvalue)"));
        // EXPLAIN QUERY PLAN deletes nothing; it returns text that names the index SQLite would
        // use. The table has a second index, so the existence of this one does not prove that it
        // is chosen. All three columns are compared for equality, so their order in the WHERE
        // clause does not matter.
        QVERIFY(db.rows("EXPLAIN QUERY PLAN DELETE FROM t_key_data WHERE profile = 1 AND keyvalue = 4 "
                        "AND fnlayer = 0")
                    .join(' ')
                    .contains("keylookupindex"));
    }

    void unreadableFileIsLeftAlone_data()
    {
        QTest::addColumn<QByteArray>("bytes");

        QByteArray garbage(8192, '\0');
        // A fixed seed gives the same bytes in every run, so a failure can be repeated.
        QRandomGenerator gen(7);
        for (char& c : garbage)
            c = char(gen.bounded(256));
        QTest::newRow("random bytes") << garbage;
        QTest::newRow("text") << QByteArray("these are my notes, not a database\n").repeated(200);

        // A real profile database cut short.
        QVERIFY(freshStore("source"));
        KeyboardKey key = sampleKey();
        // Key values 4 to 303, all different, give enough rows for the file to grow past the five
        // pages required below.
        for (int i = 0; i < 300; ++i) {
            key.keyvalue = 4 + i;
            store()->InsertKeyData(key);
        }
        store()->closeDB();
        const QByteArray whole = fileBytes(dbPath("source"));
        // Five pages of 4096 bytes are 20480. Above that, the cut after three pages and the cuts
        // near the end are clearly different cases.
        QVERIFY(whole.size() > 5 * 4096);
        QTest::newRow("cut after three pages") << whole.left(3 * 4096);
        // The length is still a whole number of pages and the first page is intact. The damage
        // shows only when the length is held against the page count in the header or the pages
        // themselves are checked.
        QTest::newRow("last page missing") << whole.left(whole.size() - 4096);
        QTest::newRow("cut inside the last page") << whole.left(whole.size() - 100);
        // The header of a SQLite file has 100 bytes, so 60 keep its opening text but not all of
        // its fields. The next row keeps the whole header and loses most of the first page.
        QTest::newRow("cut inside the header") << whole.left(60);
        QTest::newRow("cut inside the first page") << whole.left(1000);
    }

    void unreadableFileIsLeftAlone()
    {
        QFETCH(QByteArray, bytes);
        ardel::test::freshDataHome();
        QVERIFY(QDir().mkpath(ardel::test::appDataDir()));
        writeFile(dbPath("ardel65"), bytes);

        store()->closeDB();
        QVERIFY(!store()->initDB("ardel65"));
        // A refused file must not be reachable by the other way of opening either.
        QVERIFY(!store()->openDB());
        verifyEverythingFails();
        store()->closeDB();
        QCOMPARE(fileBytes(dbPath("ardel65")), bytes);
        // Neither a journal nor a renamed copy may appear: initDB only refuses, and moving the
        // file is left to a separate call of moveFileAside.
        QCOMPARE(QDir(ardel::test::appDataDir()).entryList(QDir::Files), QStringList{"ardel65.db"});

        // Another model's file still works afterwards.
        QVERIFY(store()->initDB("ardel100"));
        QCOMPARE(macroSlots(), 16);
        QCOMPARE(fileBytes(dbPath("ardel65")), bytes);
    }

    void aDamagedFileIsMovedAside_data()
    {
        // Endings that already exist after the time stamp. The empty string is the plain name, so
        // {"", "~2"} blocks the first two choices and the file must go to "~3". Numbering begins
        // at 2.
        QTest::addColumn<QStringList>("taken");
        QTest::addColumn<QString>("aside");   // empty: the rename is refused
        QTest::addColumn<QString>("homeName"); // the data home's own folder name
        QTest::newRow("free name") << QStringList() << QString(".damaged-20240102-030405") << QString();
        QTest::newRow("name taken") << QStringList{""} << QString(".damaged-20240102-030405~2") << QString();
        QTest::newRow("name and ~2 taken") << QStringList{"", "~2"} << QString(".damaged-20240102-030405~3")
                                           << QString();
        // A ~ in the folders above the file is not the start of a number.
        QTest::newRow("name taken, ~ in the home") << QStringList{"", "~2"}
                                                   << QString(".damaged-20240102-030405~3") << QString("my~home");
        QTest::newRow("rename refused") << QStringList() << QString() << QString();
    }

    void aDamagedFileIsMovedAside()
    {
        QFETCH(QStringList, taken);
        QFETCH(QString, aside);
        QFETCH(QString, homeName);
        const QString home = ardel::test::freshDataHome();
        if (!homeName.isEmpty()) {
            QVERIFY(QDir(home).mkdir(homeName));
            qputenv("XDG_DATA_HOME", (home + QLatin1Char('/') + homeName).toUtf8());
        }
        // Asked for only now, because the folder follows XDG_DATA_HOME, which may just have been
        // changed.
        const QString dir = ardel::test::appDataDir();
        QVERIFY(QDir().mkpath(dir));
        const QString path = dbPath("ardel65");
        const QByteArray damaged = QByteArray("these are my notes, not a database\n").repeated(200);
        writeFile(path, damaged);
        store()->closeDB();
        // The store first refuses the file, which is the state in which moveFileAside is then
        // called.
        QVERIFY(!store()->initDB("ardel65"));
        // Written after the opening attempt, so that SQLite does not meet a made-up journal or log
        // while it reads the file. No "-shm" file is written, and a later check expects none under
        // the new name.
        writeFile(path + "-journal", "journal");
        writeFile(path + "-wal", "wal");
        for (const QString& name : taken)
            writeFile(path + ".damaged-20240102-030405" + name, "taken");
        const QStringList before = QDir(dir).entryList(QDir::Files);

        // The time is passed in, which makes the name predictable: 2 January 2024, 03:04:05
        // becomes 20240102-030405.
        const QDateTime now(QDate(2024, 1, 2), QTime(3, 4, 5));
        bool moved = false;
        if (aside.isEmpty()) {
            // Renaming needs write permission on the folder, not on the file, so taking it from
            // the folder is what makes the move fail.
            QFile::setPermissions(dir, QFile::ReadOwner | QFile::ExeOwner);
            {
                PermissionsBind bind;
                moved = store()->moveFileAside(path, "ardel65", now);
            }
            // Given back before the checks, so that a failing check does not leave a folder that
            // cannot be cleaned up.
            QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        } else {
            moved = store()->moveFileAside(path, "ardel65", now);
        }
        QCOMPARE(moved, !aside.isEmpty());

        if (aside.isEmpty()) {
            // Everything where it was, and the store closed on the file.
            QCOMPARE(QDir(dir).entryList(QDir::Files), before);
            QCOMPARE(fileBytes(path), damaged);
            QCOMPARE(fileBytes(path + "-journal"), QByteArray("journal"));
            // No slots means that the failed move did not start a new store on the damaged file.
            QCOMPARE(macroSlots(), 0);
            return;
        }
        // The file and its side files under the free name, the taken names
        // untouched, and a new store in its place.
        QCOMPARE(fileBytes(path + aside), damaged);
        QCOMPARE(fileBytes(path + aside + "-journal"), QByteArray("journal"));
        QCOMPARE(fileBytes(path + aside + "-wal"), QByteArray("wal"));
        QVERIFY(!QFileInfo::exists(path + aside + "-shm"));
        for (const QString& name : taken)
            QCOMPARE(fileBytes(path + ".damaged-20240102-030405" + name), QByteArray("taken"));
        QStringList expected = {"ardel65.db", "ardel65.db" + aside, "ardel65.db" + aside + "-journal",
                                "ardel65.db" + aside + "-wal"};
        for (const QString& name : taken)
            expected << "ardel65.db.damaged-20240102-030405" + name;
        expected.sort();
        // The whole folder is compared, so an old side file left next to the new database would
        // show up. Both lists are sorted because the order of entries in a folder is not fixed.
        QCOMPARE(QDir(dir).entryList(QDir::Files, QDir::Name), expected);
        QCOMPARE(store()->fileProblem(), DeviceDB::FileProblem::None);
        store()->closeDB();
        verifyNewFile(path);
    }

    void unsafeNamesAreRefused_data()
    {
        QTest::addColumn<QString>("name");
        // A null QString and an empty one are different values in Qt, so both are tried.
        QTest::newRow("empty") << QString();
        QTest::newRow("empty text") << QString("");
        QTest::newRow("parent") << QString("..");
        QTest::newRow("parent path") << QString("../escaped");
        QTest::newRow("slash") << QString("sub/ardel65");
        QTest::newRow("absolute") << QString("/tmp/ardel65");
        QTest::newRow("backslash") << QString("sub\\ardel65");
        // Contains no separator and could not leave the folder by itself, yet it is refused as
        // well.
        QTest::newRow("dots inside") << QString("ardel..65");
    }

    void unsafeNamesAreRefused()
    {
        QFETCH(QString, name);
        // A good file is open first. Otherwise the later checks could not show that a refused name
        // closes the store and that openDB does not fall back to ardel65.
        QVERIFY(freshStore("ardel65"));
        QVERIFY(!store()->initDB(name));
        QVERIFY(!store()->openDB());
        // The store is closed, not left on the earlier file.
        QCOMPARE(macroSlots(), 0);
        QCOMPARE(QDir(ardel::test::appDataDir()).entryList(QDir::Files), QStringList{"ardel65.db"});
        // The places where "../escaped" and "/tmp/ardel65" would have ended up if they had been
        // joined to the folder or used as they are.
        QVERIFY(!QFileInfo::exists(ardel::test::appDataDir() + "/../escaped.db"));
        QVERIFY(!QFileInfo::exists("/tmp/ardel65.db"));
    }

    void readOnlyFileKeepsItsRows()
    {
        QVERIFY(freshStore());
        QVERIFY(store()->updateConfigData(1, "sleep_time", "5"));
        KeyboardKey key = sampleKey();
        QVERIFY(store()->InsertKeyData(key) > 0);
        store()->closeDB();

        const QString path = dbPath("ardel65");
        QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        const QByteArray before = fileBytes(path);
        {
            PermissionsBind bind;
            // A read-only file counts as a success: reading works, and only the single writes
            // report failure.
            QVERIFY(store()->initDB("ardel65"));
            QString value;
            QVERIFY(store()->readConfigData(1, "sleep_time", value));
            QCOMPARE(value, QStringLiteral("5"));
            QVERIFY(!store()->updateConfigData(1, "sleep_time", "7"));
            QVERIFY(store()->readConfigData(1, "sleep_time", value));
            QCOMPARE(value, QStringLiteral("5"));

            // Same key, new value. The refused insert must not have removed the earlier row, so
            // the next lookup still gives 5 and not 6 or 0.
            key.macrovalue = 6;
            QCOMPARE(store()->InsertKeyData(key), 0);
            QCOMPARE(store()->GetKetMacroValue(1, 4, 0), 5);
            store()->clearTable();
            QCOMPARE(store()->GetKetMacroValue(1, 4, 0), 5);
            store()->closeDB();
        }
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        QCOMPARE(fileBytes(path), before);
    }

    void modelsKeepTheirOwnFiles()
    {
        QVERIFY(freshStore("ardel65"));
        QVERIFY(store()->updateConfigData(1, "keyboard_layout", "2"));
        KeyboardKey key;
        key.profile = 1;
        key.keyvalue = 4;
        // The two models get different values for the same key, 0x10 here and 0x20 below, so a
        // mixed-up file would show in the lookup.
        key.macrovalue = 0x10;
        QVERIFY(store()->InsertKeyData(key) > 0);
        store()->closeDB();
        // Read after closeDB, so that nothing of the first model is still waiting to be written
        // when the bytes are kept for comparison.
        const QByteArray first = fileBytes(dbPath("ardel65"));

        QVERIFY(store()->initDB("ardel100"));
        verifyNewFile(dbPath("ardel100"));
        QVERIFY(store()->updateConfigData(1, "keyboard_layout", "8"));
        key.macrovalue = 0x20;
        QVERIFY(store()->InsertKeyData(key) > 0);
        // The first id in this file is 1: each file counts its own rows.
        QCOMPARE(store()->addLEDData(1, "b.gif"), 1);
        store()->closeDB();
        QCOMPARE(fileBytes(dbPath("ardel65")), first);
        const QByteArray second = fileBytes(dbPath("ardel100"));

        QVERIFY(store()->initDB("ardel65"));
        QString value;
        QVERIFY(store()->readConfigData(1, "keyboard_layout", value));
        QCOMPARE(value, QStringLiteral("2"));
        QCOMPARE(store()->GetKetMacroValue(1, 4, 0), 0x10);
        QVector<LEDData*> leds;
        QCOMPARE(store()->GetALLLEDData(1, leds), 0);
        // The reset is done with ardel65 open, and the other model's bytes must come out of it
        // unchanged.
        store()->clearTable();
        store()->closeDB();
        QCOMPARE(fileBytes(dbPath("ardel100")), second);

        QVERIFY(store()->initDB("ardel100"));
        QCOMPARE(store()->GetKetMacroValue(1, 4, 0), 0x20);
    }

    void clearTableRestoresFactoryState()
    {
        QVERIFY(freshStore());
        DeviceDB* s = store();
        KeyboardKey key = sampleKey();
        // Inserting five times drives the id counter up, so that the id of 1 expected after the
        // reset shows that the counter was cleared and not just the rows.
        for (int i = 0; i < 5; ++i)
            QVERIFY(s->InsertKeyData(key) > 0);
        LightInfo light;
        light.profile = 1;
        QVERIFY(s->InsertLightData(light) > 0);
        QVERIFY(s->addLEDData(1, "a.gif") > 0);
        // Adds a slot to the 16 seeded ones, which the reset has to take away again.
        QVERIFY(s->AddMacroData(MacroInfo()) > 0);
        RecordInfo event;
        event.macro_id = 1;
        QVERIFY(s->InsertMacroRecord(event) > 0);
        QVERIFY(s->updateConfigData(1, "sleep_time", "9"));
        {
            // Rows for three tables are put in by SQL directly, to see which of them the reset
            // clears.
            Inspector db(dbPath("ardel65"));
            QVERIFY(db.exec("INSERT INTO t_ledframe_data (led_id, name) VALUES (1, 'frame')"));
            QVERIFY(db.exec("INSERT INTO t_keyprofile (name) VALUES ('p')"));
            QVERIFY(db.exec("INSERT INTO t_musiclayer_data (name) VALUES ('m')"));
        }

        s->clearTable();

        verifyNewFile(dbPath("ardel65"));
        Inspector db(dbPath("ardel65"));
        // The frame row is still there: clearTable empties the other two tables filled by SQL but
        // leaves t_ledframe_data as it is.
        QCOMPARE(db.rows("SELECT led_id, name FROM t_ledframe_data"), QStringList{"1|frame"});
        for (const char* t : {"t_keyprofile", "t_musiclayer_data"})
            QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(t)).toInt(), 0);
        QCOMPARE(s->InsertKeyData(key), 1);
        QCOMPARE(s->InsertLightData(light), 1);
        QCOMPARE(s->addLEDData(1, "a.gif"), 1);
        QCOMPARE(s->InsertMacroRecord(event), 1);
    }

    void interruptedClearTableKeepsEverything()
    {
        QVERIFY(freshStore());
        DeviceDB* s = store();
        KeyboardKey key = sampleKey();
        QVERIFY(s->InsertKeyData(key) > 0);
        LightInfo light;
        light.profile = 1;
        light.mode = 3;
        QVERIFY(s->InsertLightData(light) > 0);
        QVERIFY(s->addLEDData(1, "a.gif") > 0);
        RecordInfo event;
        event.macro_id = 2;
        QVERIFY(s->InsertMacroRecord(event) > 0);
        QVERIFY(s->updateConfigData(1, "sleep_time", "9"));

        const QString path = dbPath("ardel65");
        Inspector db(path);
        // One of the seed inserts is refused half way through the reset.
        QVERIFY(db.exec("CREATE TRIGGER refuse_m7 BEFORE INSERT ON t_macro_data WHEN NEW.name = 'M7' "
                        "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        const QStringList before = db.dump();
        // Makes sure that the snapshot really holds the sample key: row 1, profile 1, key 4, layer
        // 0, and macro value 5 in the eighth column. Comparing two dumps without it would prove
        // little.
        QVERIFY(before.contains("1|1|4|0|0||0|5|0|0|"));

        // M7 is the eighth slot, so seven inserts succeed before the trigger stops one. ABORT
        // undoes only the statement that failed; the deleted rows and the seven new ones are put
        // right only if the whole reset is one transaction that is rolled back.
        s->clearTable();
        QCOMPARE(db.dump(), before);

        // The store keeps working, and a later reset goes through.
        QCOMPARE(s->GetKetMacroValue(1, 4, 0), 5);
        // Inspector is a second connection, so this write also shows that the failed reset left no
        // transaction open to lock the file.
        QVERIFY(db.exec("DROP TRIGGER refuse_m7"));
        s->clearTable();
        QCOMPARE(s->GetKetMacroValue(1, 4, 0), 0);
        verifyNewFile(path);
    }

    void seedingAgainAddsTheSeedRows()
    {
        QVERIFY(freshStore());
        // initDatabase does not look at what is already there. Deciding which tables need their
        // seed rows is done before it on the way through initDB, which is why reopening a file
        // adds none.
        store()->initDatabase();
        Inspector db(dbPath("ardel65"));
        QCOMPARE(db.scalar("SELECT count(*) FROM t_macro_data").toInt(), 32);
        QCOMPARE(db.scalar("SELECT count(*) FROM t_configdata").toInt(), 32);
        // The second set of slots continues the numbering, 17 to 32, and does not replace the
        // first.
        QCOMPARE(db.scalar("SELECT max(macro_id) FROM t_macro_data").toInt(), 32);
    }
};

ARDEL_TEST_MAIN(TestStoreFile)
#include "tst_store_file.moc"
