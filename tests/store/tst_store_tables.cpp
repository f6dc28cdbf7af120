// Operations on the single tables of a profile database: configuration
// values, key assignments, lighting modes, macros with their events and
// imported animations; failed reads told from empty ones; 64-bit row ids.

#include "StoreTestUtil.h"

#include <functional>

using namespace storetest;

namespace {

// init() reopens this same instance on a new file before each test, so a test may close the store
// and leave it closed without harming the next one.
DeviceDB* store()
{
    return DeviceDB::getDBInst();
}

// Builds one assignment in memory; nothing is stored until it goes to InsertKeyData(). The kind is
// 2 for all records made here, and the description holds the function in decimal, so function 0x42
// gives "F66". Fields not set here keep the defaults of KeyboardKey.
KeyboardKey keyRecord(int keyvalue, int layer, int function, int profile = 1)
{
    KeyboardKey key;
    key.profile = profile;
    key.keyvalue = keyvalue;
    key.fnlayer = layer;
    key.macrotype = 2;
    key.macrovalue = function;
    key.macrodesc = QStringLiteral("F%1").arg(function);
    return key;
}

// Most numbers are offset by the mode, so that a reader that mixes up rows or columns shows: mode
// 3 gets brightness 13, speed 23 and reserved 985. The status is left at its default; tests that
// need a selected mode set it themselves before the insert.
LightInfo lightRecord(int mode, quint32 color = 0)
{
    LightInfo info;
    info.profile = 1;
    info.name = QStringLiteral("mode %1").arg(mode);
    info.mode = mode;
    info.brightness = 10 + mode;
    info.speed = 20 + mode;
    info.direction = 1;
    info.colorful = 1;
    info.colorindex = 2;
    info.color_value = color;
    info.config_func = 0x13;
    info.reserved = 982 + mode;
    return info;
}

// Gives a layer as "key=function" texts, both decimal, in the order in which the store lists them:
// key 0x04 with function 0x3A reads "4=58". Comparing such a list checks content, count and order
// at once.
QStringList keysOfLayer(int profile, int layer)
{
    QVector<KeyboardKey*> keys;
    store()->QueryKeyDataInfo(profile, layer, keys);
    QStringList out;
    for (KeyboardKey* k : keys)
        out << QStringLiteral("%1=%2").arg(k->keyvalue).arg(k->macrovalue);
    // The records in the vector belong to the caller, so they are deleted once their text has been
    // taken.
    qDeleteAll(keys);
    return out;
}

// Inserting a row whose function is `function` fails from now on.
void refuseKeyFunction(Inspector& db, int function)
{
    // The number is put into the text because SQLite allows no bound parameters inside a trigger.
    // RAISE(ABORT) undoes only the failing insert and leaves an open transaction open, so a delete
    // made earlier in that transaction comes back only if the store rolls it back itself. The
    // trigger is part of the database file and therefore also binds the store's own connection.
    QVERIFY(db.exec(QStringLiteral("CREATE TRIGGER refuse_key BEFORE INSERT ON t_key_data "
                                   "WHEN NEW.macrovalue = %1 BEGIN SELECT RAISE(ABORT, 'refused'); END")
                        .arg(function)));
}

// Expected result for a table that holds the same row several times; zero times gives an empty
// list.
QStringList repeated(const QString& row, int times)
{
    QStringList out;
    for (int i = 0; i < times; ++i)
        out << row;
    return out;
}

} // namespace

// Each private slot is a test that QtTest runs by name; a slot ending in _data supplies the rows
// for the slot of the same name. The tests act through store() and check either through its
// readers or through an Inspector, which sees only what the store has committed to the file.
class TestStoreTables : public QObject
{
    Q_OBJECT
private slots:
    // QtTest calls this before every test function and again before each data row, and skips the
    // test if it fails. Every test therefore starts from a newly created file with only the seeded
    // rows, which is why fixed ids such as 17 for the first added macro can be expected further
    // down.
    void init()
    {
        QVERIFY(freshStore());
    }

    // ---- configuration values

    void seededConfigValues_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        QTest::newRow("sleep_time") << "sleep_time" << "1";
        QTest::newRow("key_respondtime") << "key_respondtime" << "2";
        QTest::newRow("keyboard_layout") << "keyboard_layout" << "0";
        QTest::newRow("data_mode") << "data_mode" << "0";
        QTest::newRow("time_mode") << "time_mode" << "0";
        QTest::newRow("version") << "version" << "1.0.1";
    }

    // The value starts as "preset", which no row expects, so a read that reports success without
    // filling it in fails the comparison.
    void seededConfigValues()
    {
        QFETCH(QString, key);
        QFETCH(QString, expected);
        QString value = QStringLiteral("preset");
        QVERIFY(store()->readConfigData(1, key, value));
        QCOMPARE(value, expected);
    }

    // Compares whole rows, ids included, before and after the update, so a rewrite of a
    // neighbouring setting would show even if its value stayed the same.
    void updateChangesOnlyItsKey()
    {
        Inspector db(dbPath("ardel65"));
        const QStringList before = db.rows("SELECT * FROM t_configdata WHERE key <> 'sleep_time' ORDER BY rowid");
        QVERIFY(store()->updateConfigData(1, "sleep_time", "3"));
        QString value;
        QVERIFY(store()->readConfigData(1, "sleep_time", value));
        QCOMPARE(value, QStringLiteral("3"));
        QCOMPARE(db.rows("SELECT * FROM t_configdata WHERE key <> 'sleep_time' ORDER BY rowid"), before);
        // Another profile's update matches nothing.
        QVERIFY(store()->updateConfigData(2, "sleep_time", "8"));
        // An update that matches no row still counts as a success, so only reading the value back
        // shows that profile 1 was left alone.
        QVERIFY(store()->readConfigData(1, "sleep_time", value));
        QCOMPARE(value, QStringLiteral("3"));
    }

    // A missing row is not a failure: the read returns true and leaves the caller's value as it
    // was, and the update returns true without adding a row. Adding a missing row is the job of
    // storeConfigData(), and for two keys of readConfigData(), as tested below.
    void missingKeyIsNeitherReadNorCreated()
    {
        Inspector db(dbPath("ardel65"));
        QVERIFY(db.exec("DELETE FROM t_configdata WHERE key = 'keyboard_layout'"));
        QString value = QStringLiteral("preset");
        QVERIFY(store()->readConfigData(1, "keyboard_layout", value));
        QCOMPARE(value, QStringLiteral("preset"));
        QVERIFY(store()->updateConfigData(1, "keyboard_layout", "4"));
        QCOMPARE(db.scalar("SELECT count(*) FROM t_configdata WHERE key = 'keyboard_layout'").toInt(), 0);
    }

    void storedSettingIsInsertedWhenItsRowIsMissing_data()
    {
        QTest::addColumn<int>("rowsBefore");   // rows of sleep_time, profile 1
        QTest::newRow("row present") << 1;
        QTest::newRow("row missing") << 0;
        QTest::newRow("two rows") << 2;
    }

    void storedSettingIsInsertedWhenItsRowIsMissing()
    {
        QFETCH(int, rowsBefore);
        Inspector db(dbPath("ardel65"));
        // A new file already holds one sleep_time row, so the case with one row needs no
        // preparation.
        if (rowsBefore == 0)
            QVERIFY(db.exec("DELETE FROM t_configdata WHERE key = 'sleep_time'"));
        if (rowsBefore == 2)
            QVERIFY(db.exec("INSERT INTO t_configdata (profile, key, value) VALUES (1, 'sleep_time', '9')"));
        const QStringList others = db.rows("SELECT * FROM t_configdata WHERE key <> 'sleep_time' ORDER BY rowid");

        QVERIFY(store()->storeConfigData(1, "sleep_time", "4"));
        // With no row before, one is inserted; otherwise each existing row takes the new value and
        // none is removed. Two rows before thus give "1|4" twice, and zero rows give it once.
        QCOMPARE(db.rows("SELECT profile, value FROM t_configdata WHERE key = 'sleep_time'"),
                 repeated(QStringLiteral("1|4"), qMax(rowsBefore, 1)));
        QCOMPARE(db.rows("SELECT * FROM t_configdata WHERE key <> 'sleep_time' ORDER BY rowid"), others);
        // Storing again changes the value, never adds a row.
        QVERIFY(store()->storeConfigData(1, "sleep_time", "5"));
        QCOMPARE(db.rows("SELECT profile, value FROM t_configdata WHERE key = 'sleep_time'"),
                 repeated(QStringLiteral("1|5"), qMax(rowsBefore, 1)));
    }

    // Three ways for the store to fail: the insert is refused, the table is gone, the database is
    // closed. Each must be reported as false.
    void storedSettingFailsOnAnUnusableTable()
    {
        Inspector db(dbPath("ardel65"));
        // Without this delete the row could simply be updated, and the trigger, which fires on
        // inserts only, would never be reached.
        QVERIFY(db.exec("DELETE FROM t_configdata WHERE key = 'sleep_time'"));
        QVERIFY(db.exec("CREATE TRIGGER refuse_config BEFORE INSERT ON t_configdata "
                        "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        QVERIFY(!store()->storeConfigData(1, "sleep_time", "4"));
        QVERIFY(db.exec("DROP TABLE t_configdata"));
        QVERIFY(!store()->storeConfigData(1, "key_respondtime", "4"));
        store()->closeDB();
        QVERIFY(!store()->storeConfigData(1, "key_respondtime", "4"));
    }

    // Only the exact names data_mode and time_mode are added when a read finds no row. The rows in
    // other case make sure that the name is compared with its case, and the last one that an
    // ordinary key is not added.
    void clockKeysAreAddedOnFirstRead_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("rowsAfter");
        QTest::newRow("data_mode") << "data_mode" << "0" << 1;
        QTest::newRow("time_mode") << "time_mode" << "0" << 1;
        QTest::newRow("other case") << "Data_Mode" << "preset" << 0;
        QTest::newRow("upper case") << "TIME_MODE" << "preset" << 0;
        QTest::newRow("other key") << "sleep_light" << "preset" << 0;
    }

    void clockKeysAreAddedOnFirstRead()
    {
        QFETCH(QString, key);
        QFETCH(QString, expected);
        QFETCH(int, rowsAfter);
        Inspector db(dbPath("ardel65"));
        // The seeded rows have to go first, or the read would find them and the adding would not
        // be tested.
        QVERIFY(db.exec("DELETE FROM t_configdata WHERE key IN ('data_mode', 'time_mode', 'sleep_light')"));

        // The first round may add the row; the second must find it and not add another, so the
        // count stays at rowsAfter in both.
        for (int round = 0; round < 2; ++round) {
            QString value = QStringLiteral("preset");
            QVERIFY(store()->readConfigData(1, key, value));
            QCOMPARE(value, expected);
            QCOMPARE(db.scalar("SELECT count(*) FROM t_configdata WHERE key = ?", {key}).toInt(), rowsAfter);
        }
        if (rowsAfter) {
            // The added row belongs to the profile that was read and holds "0". From then on it
            // behaves like a seeded one, which the update and the read after it confirm.
            QCOMPARE(db.rows("SELECT profile, key, value FROM t_configdata WHERE key = ?", {key}),
                     QStringList{"1|" + key + "|0"});
            QVERIFY(store()->updateConfigData(1, key, "1"));
            QString value;
            QVERIFY(store()->readConfigData(1, key, value));
            QCOMPARE(value, QStringLiteral("1"));
        }
    }

    // A row may be added only when the read worked and found nothing. Here the table itself cannot
    // be read, so the call must return false, leave the value alone and create neither a row nor a
    // new table.
    void failedReadAddsNothing()
    {
        Inspector db(dbPath("ardel65"));
        // Renaming makes every statement on t_configdata fail while the rows stay available under
        // the other name, where the test can still count them.
        QVERIFY(db.exec("ALTER TABLE t_configdata RENAME TO t_configdata_kept"));
        QVERIFY(db.exec("DELETE FROM t_configdata_kept WHERE key = 'data_mode'"));
        QString value = QStringLiteral("preset");
        QVERIFY(!store()->readConfigData(1, "data_mode", value));
        QCOMPARE(value, QStringLiteral("preset"));
        QVERIFY(!db.tables().contains("t_configdata"));
        QCOMPARE(db.scalar("SELECT count(*) FROM t_configdata_kept WHERE key = 'data_mode'").toInt(), 0);
    }

    // The number every sender reads: whether the store could give it is told
    // apart from what the row holds.
    void configNumber_data()
    {
        QTest::addColumn<QString>("stored");   // "-": no row; "!": the table cannot be read
        QTest::addColumn<bool>("read");
        QTest::addColumn<int>("number");
        QTest::newRow("number") << "4" << true << 4;
        QTest::newRow("negative") << "-3" << true << -3;
        QTest::newRow("above a byte") << "300" << true << 300;
        QTest::newRow("not a number") << "soon" << true << 0;
        QTest::newRow("empty") << "" << true << 0;
        QTest::newRow("no row") << "-" << true << 0;
        QTest::newRow("unreadable table") << "!" << false << 77;
    }

    // Only a failed read leaves the caller's number untouched. A missing row, an empty text and a
    // text that is no number are all successful reads that overwrite it with 0.
    void configNumber()
    {
        QFETCH(QString, stored);
        QFETCH(bool, read);
        QFETCH(int, number);
        Inspector db(dbPath("ardel65"));
        if (stored == QLatin1String("-"))
            QVERIFY(db.exec("DELETE FROM t_configdata WHERE key = 'sleep_time'"));
        else if (stored == QLatin1String("!"))
            QVERIFY(db.exec("ALTER TABLE t_configdata RENAME TO t_configdata_kept"));
        else
            QVERIFY(store()->updateConfigData(1, "sleep_time", stored));
        // 77 is the result of none of the successful rows, so finding it afterwards means that the
        // store did not write to the variable.
        int value = 77;
        QCOMPARE(store()->readConfigNumber(1, "sleep_time", value), read);
        QCOMPARE(value, number);
    }

    // Uses data_mode, a key that a read adds when its row is missing, so that path too has to fail
    // on a closed store without touching the number.
    void configNumberOnAClosedStore()
    {
        store()->closeDB();
        int value = 77;
        QVERIFY(!store()->readConfigNumber(1, "data_mode", value));
        QCOMPARE(value, 77);
    }

    // Reading takes the oldest row, updating changes all rows of the key. The second seeding gives
    // sleep_time a second row, which is set to 7; the read must still give 1 from the first, and
    // the update must turn both into 5.
    void duplicateRowsReadFirstUpdateAll()
    {
        store()->writeConfigData(1);
        Inspector db(dbPath("ardel65"));
        QCOMPARE(db.scalar("SELECT count(*) FROM t_configdata WHERE key = 'sleep_time'").toInt(), 2);
        // The highest config_id is the row added last, so the two rows now differ and the read
        // below shows which one is taken.
        QVERIFY(db.exec("UPDATE t_configdata SET value = '7' WHERE config_id = "
                        "(SELECT max(config_id) FROM t_configdata WHERE key = 'sleep_time')"));
        QString value;
        QVERIFY(store()->readConfigData(1, "sleep_time", value));
        QCOMPARE(value, QStringLiteral("1"));
        QVERIFY(store()->updateConfigData(1, "sleep_time", "5"));
        QCOMPARE(db.rows("SELECT value FROM t_configdata WHERE key = 'sleep_time'"), QStringList({"5", "5"}));
    }

    // ---- texts go in as bound values, whatever they hold

    void textsRoundTripExactly_data()
    {
        // Texts that would break, or run as, a statement if they were pasted into SQL, along with
        // line ends, characters outside ASCII and a long text. Each must come back character for
        // character.
        QTest::addColumn<QString>("text");
        QTest::newRow("quotes") << QString("O'Brien said \"hi\" `x` ''");
        QTest::newRow("statement") << QString("x'); DROP TABLE t_key_data; --");
        QTest::newRow("semicolons") << QString(";;; SELECT 1; ;");
        QTest::newRow("comments") << QString("/* open -- line\n*/ -- end");
        QTest::newRow("newlines") << QString("line 1\nline 2\r\nline 3\t\n");
        QTest::newRow("chinese") << QString::fromUtf8("按键宏 录制 \u7EC4\u5408\u952E");
        QTest::newRow("placeholder") << QString("? ?1 :name @v $x");
        QTest::newRow("10 KB") << QString("abc'\";--\n").repeated(1024);
    }

    // Sends one text through the writers of all six tables and reads each back through the
    // matching reader. The schema is compared before and after, so a text that ran as SQL, such as
    // the DROP TABLE row, would show even if the text itself came back intact.
    void textsRoundTripExactly()
    {
        QFETCH(QString, text);
        DeviceDB* s = store();
        Inspector db(dbPath("ardel65"));
        const QStringList schema = db.schema();

        QVERIFY(s->updateConfigData(1, "keyboard_layout", text));
        // This form adds a row of its own, here with the text as key and as value, so that the key
        // is tested as a bound value in both the insert and the lookup.
        QVERIFY(s->writeConfigData(1, text, text));
        KeyboardKey key = keyRecord(4, 0, 5);
        key.layoutkeydesc = text;
        key.macrodesc = text;
        QVERIFY(s->InsertKeyData(key) > 0);
        LightInfo light = lightRecord(1);
        light.name = text;
        QVERIFY(s->InsertLightData(light) > 0);
        QVERIFY(s->ModifyMacroName(3, text));
        RecordInfo event;
        event.macro_id = 3;
        event.desc = text;
        QVERIFY(s->InsertMacroRecord(event) > 0);
        const int led = s->addLEDData(1, text);
        QVERIFY(led > 0);
        // Uses the id returned by addLEDData(); the animation's name and its first file are set by
        // separate calls, so both are checked below.
        QVERIFY(s->modifyFirstFrameName(led, text));

        QString value;
        QVERIFY(s->readConfigData(1, "keyboard_layout", value));
        QCOMPARE(value, text);
        QVERIFY(s->readConfigData(1, text, value));
        QCOMPARE(value, text);
        KeyboardKey keyBack;
        QVERIFY(s->QueryKeyDataInfo(1, 4, 0, keyBack));
        QCOMPARE(keyBack.layoutkeydesc, text);
        QCOMPARE(keyBack.macrodesc, text);
        LightInfo lightBack;
        QVERIFY(s->GetLightModeData(1, 1, lightBack));
        QCOMPARE(lightBack.name, text);
        MacroInfo macroBack;
        QVERIFY(s->QueryMacroData(3, macroBack));
        QCOMPARE(macroBack.name, text);
        QVector<RecordInfo*> events;
        QCOMPARE(s->QueryMacroRecordData(3, events), 1);
        QCOMPARE(events[0]->desc, text);
        qDeleteAll(events);
        QVector<LEDData*> leds;
        QCOMPARE(s->GetALLLEDData(1, leds), 1);
        QCOMPARE(leds[0]->name, text);
        QCOMPARE(leds[0]->first_file, text);
        qDeleteAll(leds);

        QCOMPARE(db.schema(), schema);
        // The 17 rows include the one that writeConfigData() added above; updateConfigData() and
        // ModifyMacroName() change rows in place and must not raise the counts.
        QCOMPARE(db.scalar("SELECT count(*) FROM t_configdata").toInt(), 17);
        QCOMPARE(db.scalar("SELECT count(*) FROM t_macro_data").toInt(), 16);
    }

    // A null QString is bound as SQL NULL by Qt, and reading it back as a QString gives an empty
    // text just like a stored empty one. The test therefore asks SQLite for typeof(), which tells
    // "null" from "text".
    void nullTextsAreStoredEmpty()
    {
        DeviceDB* s = store();
        KeyboardKey key = keyRecord(4, 0, 5);
        key.layoutkeydesc = QString();
        key.macrodesc = QString();
        QVERIFY(s->InsertKeyData(key) > 0);
        LightInfo light = lightRecord(1);
        light.name = QString();
        QVERIFY(s->InsertLightData(light) > 0);
        RecordInfo event;
        event.macro_id = 1;
        event.desc = QString();
        QVERIFY(s->InsertMacroRecord(event) > 0);
        QVERIFY(s->addLEDData(1, QString()) > 0);
        QVERIFY(s->updateConfigData(1, "sleep_time", QString()));
        QVERIFY(s->ModifyMacroName(2, QString()));

        Inspector db(dbPath("ardel65"));
        QCOMPARE(db.rows("SELECT typeof(layoutkeydesc), typeof(macrodesc) FROM t_key_data"),
                 QStringList{"text|text"});
        QCOMPARE(db.rows("SELECT typeof(name) FROM t_light_data"), QStringList{"text"});
        QCOMPARE(db.rows("SELECT typeof(\"desc\") FROM t_macrorecord"), QStringList{"text"});
        // addLEDData() is given only a name, yet the two file columns must hold empty texts as
        // well.
        QCOMPARE(db.rows("SELECT typeof(name), typeof(file_dir), typeof(first_file) FROM t_ledlayer_data"),
                 QStringList{"text|text|text"});
        QCOMPARE(db.rows("SELECT typeof(value) FROM t_configdata WHERE key = 'sleep_time'"), QStringList{"text"});
        QCOMPARE(db.rows("SELECT typeof(name) FROM t_macro_data WHERE macro_id = 2"), QStringList{"text"});

        // Default records carry empty, not null, texts.
        QVERIFY(!KeyboardKey().macrodesc.isNull());
        // QString::isNull() is true for a default constructed QString but false for an empty
        // literal. The record types must initialise their texts to the latter, so that storing an
        // untouched record gives text columns.
        QVERIFY(!KeyboardKey().layoutkeydesc.isNull());
        QVERIFY(!LightInfo().name.isNull());
        QVERIFY(!MacroInfo().name.isNull());
        QVERIFY(!RecordInfo().desc.isNull());
        QVERIFY(!LEDData().first_file.isNull());
    }

    // ---- key assignments

    void storingAgainReplacesTheRow()
    {
        // The second id is larger than the first: the store removes the old row and inserts a new
        // one rather than updating in place. The list order tested further down follows from this.
        const int first = store()->InsertKeyData(keyRecord(0x04, 0, 0x05));
        const int second = store()->InsertKeyData(keyRecord(0x04, 0, 0x06));
        QVERIFY(first > 0);
        QVERIFY(second > first);
        QCOMPARE(keysOfLayer(1, 0), QStringList{"4=6"});
    }

    // Function 0 means no assignment, so nothing is inserted and the result is 0, whether a row
    // was removed (key 4) or there was none (key 7). A refused insert returns 0 too, so the result
    // alone does not tell clearing from failure.
    void zeroFunctionClearsTheKey()
    {
        QVERIFY(store()->InsertKeyData(keyRecord(0x04, 0, 0x05)) > 0);
        QVERIFY(store()->InsertKeyData(keyRecord(0x05, 0, 0x06)) > 0);
        QCOMPARE(store()->InsertKeyData(keyRecord(0x04, 0, 0)), 0);
        QCOMPARE(keysOfLayer(1, 0), QStringList{"5=6"});
        QCOMPARE(store()->InsertKeyData(keyRecord(0x07, 0, 0)), 0);
        QCOMPARE(keysOfLayer(1, 0), QStringList{"5=6"});
    }

    void zeroKeyIsIgnored()
    {
        Inspector db(dbPath("ardel65"));
        // A row for key 0 is planted past the store. It must survive both calls: the first must
        // not replace it, and the second, whose function is 0, must not clear it.
        QVERIFY(db.exec("INSERT INTO t_key_data (profile, keyvalue, fnlayer, macrovalue) VALUES (1, 0, 0, 9)"));
        QCOMPARE(store()->InsertKeyData(keyRecord(0, 0, 0x05)), 0);
        QCOMPARE(store()->InsertKeyData(keyRecord(0, 0, 0)), 0);
        QCOMPARE(db.rows("SELECT keyvalue, macrovalue FROM t_key_data"), QStringList{"0|9"});
    }

    // An assignment is identified by profile, key and layer together. The three rows here share a
    // key and differ in layer or profile, so a statement that left out one of these columns would
    // overwrite or delete too much.
    void layersAndProfilesAreIndependent()
    {
        DeviceDB* s = store();
        QVERIFY(s->InsertKeyData(keyRecord(0x04, 0, 0x05)) > 0);
        QVERIFY(s->InsertKeyData(keyRecord(0x04, 1, 0x3A)) > 0);
        QVERIFY(s->InsertKeyData(keyRecord(0x04, 0, 0x07, 2)) > 0);
        QCOMPARE(s->GetKetMacroValue(1, 0x04, 0), 0x05);
        QCOMPARE(s->GetKetMacroValue(1, 0x04, 1), 0x3A);
        QCOMPARE(s->GetKetMacroValue(2, 0x04, 0), 0x07);
        QCOMPARE(s->GetKetMacroValue(1, 0x05, 0), 0);
        // This count covers all profiles and layers. Resetting profile 1 removes both of its
        // layers, so it falls from 3 to 1.
        QCOMPARE(s->QueryKeyMacroCount(), 3);

        QVERIFY(s->ResetProfile(1));
        QCOMPARE(s->GetKetMacroValue(1, 0x04, 0), 0);
        QCOMPARE(s->GetKetMacroValue(1, 0x04, 1), 0);
        QCOMPARE(s->GetKetMacroValue(2, 0x04, 0), 0x07);
        QCOMPARE(s->QueryKeyMacroCount(), 1);
        QVERIFY(s->ResetProfile(2));
        QCOMPARE(s->QueryKeyMacroCount(), 0);
        // Resetting a profile that has no rows left is still a success.
        QVERIFY(s->ResetProfile(1));
    }

    // Fills the fields that keyRecord() leaves at their defaults, then checks every column of the
    // row, including the id that the insert returned.
    void singleKeyReaderCopiesEveryColumn()
    {
        KeyboardKey key = keyRecord(0x2A, 3, 0x74);
        key.layoutkeyvalue = 0x74;
        key.layoutkeydesc = QStringLiteral("M0");
        key.macro2value = 11;
        key.macro3value = 12;
        key.macrodesc = QStringLiteral("Macro 0");
        const int id = store()->InsertKeyData(key);
        QVERIFY(id > 0);

        KeyboardKey back;
        QVERIFY(store()->QueryKeyDataInfo(1, 0x2A, 3, back));
        QCOMPARE(back.key_id, id);
        QCOMPARE(back.profile, 1);
        QCOMPARE(back.keyvalue, 0x2A);
        QCOMPARE(back.fnlayer, 3);
        QCOMPARE(back.layoutkeyvalue, 0x74);
        QCOMPARE(back.layoutkeydesc, QStringLiteral("M0"));
        QCOMPARE(back.macrotype, 2);
        QCOMPARE(back.macrovalue, 0x74);
        QCOMPARE(back.macro2value, 11);
        QCOMPARE(back.macro3value, 12);
        QCOMPARE(back.macrodesc, QStringLiteral("Macro 0"));

        // Nothing is stored for this key on layer 2. The read still succeeds and must not touch
        // the record, so it keeps its own values; 0x42 is 66, hence "F66".
        KeyboardKey untouched = keyRecord(0x99, 2, 0x42);
        QVERIFY(store()->QueryKeyDataInfo(1, 0x2A, 2, untouched));
        QCOMPARE(untouched.keyvalue, 0x99);
        QCOMPARE(untouched.macrovalue, 0x42);
        QCOMPARE(untouched.macrodesc, QStringLiteral("F66"));
    }

    void listReadersKeepRowOrderAndRefill()
    {
        DeviceDB* s = store();
        // The codes are neither ascending nor descending, so a list sorted by key would not match
        // the expected one.
        for (int code : {30, 10, 20})
            QVERIFY(s->InsertKeyData(keyRecord(code, 1, code + 1)) > 0);
        QVERIFY(s->InsertKeyData(keyRecord(99, 0, 1)) > 0);
        QCOMPARE(keysOfLayer(1, 1), QStringList({"30=31", "10=11", "20=21"}));
        // A replaced key is a new row, so it moves to the end.
        QVERIFY(s->InsertKeyData(keyRecord(10, 1, 12)) > 0);
        QCOMPARE(keysOfLayer(1, 1), QStringList({"30=31", "20=21", "10=12"}));

        // The vector starts with two blank records and is then filled twice. Three entries at the
        // end, not 5 or 8, show that each call replaces the content instead of appending to it.
        QVector<KeyboardKey*> keys{new KeyboardKey, new KeyboardKey};
        QCOMPARE(s->QueryKeyDataInfo(1, 1, keys), 3);
        QCOMPARE(s->QueryKeyDataInfo(1, 1, keys), 3);
        QCOMPARE(keys.size(), 3);
        QCOMPARE(keys[2]->macrodesc, QStringLiteral("F12"));

        // This reader fills in the key code only: key 30 was stored with function 31, yet the
        // function, the id and the description come back at their defaults.
        QCOMPARE(s->QueryKeyData(1, 1, keys), 3);
        QCOMPARE(keys[0]->keyvalue, 30);
        QCOMPARE(keys[0]->macrovalue, 0);
        QCOMPARE(keys[0]->key_id, 0);
        QCOMPARE(keys[0]->macrodesc, QString(""));
        // An empty result must empty the vector as well, or the caller would go on showing the
        // previous layer's keys.
        QCOMPARE(s->QueryKeyData(1, 2, keys), 0);
        QVERIFY(keys.isEmpty());
    }

    // Counts one profile's rows with function 240 over all layers. Profile 1 has three of them, on
    // layers 0, 1 and 2; function 241 and the row of profile 2 are not included.
    void modeKeysAreCounted()
    {
        QCOMPARE(store()->QueryWireModeKeyMacro(1), 0);
        QVERIFY(store()->InsertKeyData(keyRecord(0x04, 0, 240)) > 0);
        QVERIFY(store()->InsertKeyData(keyRecord(0x04, 1, 240)) > 0);
        QVERIFY(store()->InsertKeyData(keyRecord(0x05, 2, 240)) > 0);
        QVERIFY(store()->InsertKeyData(keyRecord(0x06, 0, 241)) > 0);
        QVERIFY(store()->InsertKeyData(keyRecord(0x07, 0, 240, 2)) > 0);
        QCOMPARE(store()->QueryWireModeKeyMacro(1), 3);
        QCOMPARE(store()->QueryWireModeKeyMacro(2), 1);
    }

    // Storing deletes the old row before inserting the new one, so a refused insert must bring the
    // old row back. Key 4 has to keep function 5 and the table its single row.
    void failedInsertKeepsTheOldAssignment()
    {
        QVERIFY(store()->InsertKeyData(keyRecord(0x04, 0, 0x05)) > 0);
        Inspector db(dbPath("ardel65"));
        refuseKeyFunction(db, 0x99);
        QCOMPARE(store()->InsertKeyData(keyRecord(0x04, 0, 0x99)), 0);
        QCOMPARE(store()->GetKetMacroValue(1, 0x04, 0), 0x05);
        QCOMPARE(db.scalar("SELECT count(*) FROM t_key_data").toInt(), 1);
        // The store is not left inside a transaction.
        QVERIFY(store()->InsertKeyData(keyRecord(0x04, 0, 0x06)) > 0);
        // Read over the second connection, so it also shows that the new row has been committed.
        QCOMPARE(db.rows("SELECT keyvalue, macrovalue FROM t_key_data"), QStringList{"4|6"});
    }

    // The records act one after another, as if stored singly. The second record for key 4 replaces
    // the first and moves behind key 5, giving "5=6", "4=7"; function 0 clears the old row of key
    // 8, key 0 is skipped, and layer 1 gets 0x3A, which is 58. Records that clear or are skipped
    // do not make the result false, nor does an empty vector.
    void vectorFormStoresInOrder()
    {
        DeviceDB* s = store();
        QVERIFY(s->InsertKeyData(keyRecord(0x08, 0, 0x30)) > 0);
        QVector<KeyboardKey> keys = {keyRecord(0x04, 0, 0x05), keyRecord(0x05, 0, 0x06), keyRecord(0x04, 0, 0x07),
                                     keyRecord(0x08, 0, 0), keyRecord(0, 0, 0x09), keyRecord(0x04, 1, 0x3A)};
        QVERIFY(s->InsertKeyData(keys));
        QCOMPARE(keysOfLayer(1, 0), QStringList({"5=6", "4=7"}));
        QCOMPARE(keysOfLayer(1, 1), QStringList{"4=58"});
        QVERIFY(s->InsertKeyData(QVector<KeyboardKey>()));
    }

    // One refused record makes the result false but does not undo the others. Key 5 keeps function
    // 0x20, printed as 32, and stays first because its row was never replaced; keys 4 and 6 follow
    // as new rows.
    void vectorFormReportsAFailedRecord()
    {
        DeviceDB* s = store();
        QVERIFY(s->InsertKeyData(keyRecord(0x05, 0, 0x20)) > 0);
        Inspector db(dbPath("ardel65"));
        refuseKeyFunction(db, 0x99);
        QVector<KeyboardKey> keys = {keyRecord(0x04, 0, 0x05), keyRecord(0x05, 0, 0x99), keyRecord(0x06, 0, 0x07)};
        QVERIFY(!s->InsertKeyData(keys));
        // The refused record keeps its key's old assignment; the others are stored.
        QCOMPARE(keysOfLayer(1, 0), QStringList({"5=32", "4=5", "6=7"}));
    }

    void vectorFormIsOneTransaction()
    {
        DeviceDB* s = store();
        Inspector db(dbPath("ardel65"));
        QVector<KeyboardKey> keys;
        // Key codes 4 to 138, each with a function one higher than its code, so no record is
        // skipped or taken as clearing a key.
        for (int i = 0; i < 135; ++i)
            keys << keyRecord(4 + i, 0, 5 + i);
        QVERIFY(s->InsertKeyData(keys));
        QCOMPARE(db.scalar("SELECT count(*) FROM t_key_data").toInt(), 135);
        // Each store commits once: the change counter of the file header
        // (bytes 24..27) moves by one for the whole layer.
        const auto counter = [] {
            // The counter is stored with its highest byte first; bytes 0, 0, 1, 2 read as 258.
            // Each byte goes through quint8 because char may be signed, and a byte of 0x80 or more
            // would otherwise spread ones over the upper bits.
            const QByteArray b = fileBytes(dbPath("ardel65"));
            return (quint32(quint8(b[24])) << 24) | (quint32(quint8(b[25])) << 16)
                | (quint32(quint8(b[26])) << 8) | quint32(quint8(b[27]));
        };
        // Taken after the first store has been committed, so creating the file and storing the
        // first layer are not counted.
        const quint32 before = counter();
        // Every function is changed, so the second store has to write all 135 rows and not just a
        // few of them.
        for (KeyboardKey& k : keys)
            k.macrovalue += 1;
        QVERIFY(s->InsertKeyData(keys));
        QCOMPARE(counter(), before + 1);
        // The last key is 138, and its function went from 139 to 140, which shows that the single
        // commit reached the end of the vector.
        QCOMPARE(s->GetKetMacroValue(1, 4 + 134, 0), 5 + 134 + 1);
    }

    // ---- a keyboard's factory key map

    void factoryKeyMapStaysOnlyWhenHeldExactly_data()
    {
        // RAISE(IGNORE) skips the row without reporting an error, so each DELETE and INSERT looks
        // successful to the store. Only comparing the table with the defaults afterwards can
        // reveal that a row was kept or dropped.
        QTest::addColumn<bool>("restore");
        QTest::addColumn<QStringList>("triggers");
        QTest::addColumn<bool>("stays");
        // The old rows: A (4) on layer 0 is of another kind (1) but has the
        // default's function (0x04); B (5) has a custom function.
        const QStringList none;
        // A's old row outlives the delete, and its default is not stored:
        // the row count is right, only the kind differs.
        const QStringList oldKindKept = {
            "CREATE TRIGGER keep BEFORE DELETE ON t_key_data WHEN old.keyvalue = 4 AND old.fnlayer = 0 "
            "BEGIN SELECT RAISE(IGNORE); END",
            "CREATE TRIGGER skip BEFORE INSERT ON t_key_data WHEN new.keyvalue = 4 AND new.fnlayer = 0 "
            "BEGIN SELECT RAISE(IGNORE); END"};
        // B's old row outlives the delete, and its default is not stored.
        const QStringList oldValueKept = {
            "CREATE TRIGGER keep BEFORE DELETE ON t_key_data WHEN old.keyvalue = 5 "
            "BEGIN SELECT RAISE(IGNORE); END",
            "CREATE TRIGGER skip BEFORE INSERT ON t_key_data WHEN new.keyvalue = 5 "
            "BEGIN SELECT RAISE(IGNORE); END"};
        // The default of C (6) on layer 1 is dropped without a word.
        const QStringList defaultDropped = {
            "CREATE TRIGGER skip BEFORE INSERT ON t_key_data WHEN new.keyvalue = 6 AND new.fnlayer = 1 "
            "BEGIN SELECT RAISE(IGNORE); END"};
        // A row of another profile outlives the factory restore.
        const QStringList otherProfileKept = {
            "CREATE TRIGGER keep BEFORE DELETE ON t_key_data WHEN old.profile = 2 "
            "BEGIN SELECT RAISE(IGNORE); END"};
        // Four cases, each with and without the restore flag. The case with another profile's row
        // stands apart below, as it applies only to a restore, which is expected to remove the
        // other profiles' rows too.
        for (const bool restore : {false, true}) {
            const char* what = restore ? "restore" : "reset";
            QTest::addRow("%s, all held", what) << restore << none << true;
            QTest::addRow("%s, old row with the default's value but another kind", what)
                << restore << oldKindKept << false;
            QTest::addRow("%s, one old row kept", what) << restore << oldValueKept << false;
            QTest::addRow("%s, one default dropped", what) << restore << defaultDropped << false;
        }
        QTest::newRow("restore, another profile's row kept") << true << otherProfileKept << false;
    }

    // The new key map must either stand exactly as given, or the table must look as it did before
    // the call. Nothing in between is accepted, even though the statements themselves report no
    // error.
    void factoryKeyMapStaysOnlyWhenHeldExactly()
    {
        QFETCH(bool, restore);
        QFETCH(QStringList, triggers);
        QFETCH(bool, stays);
        DeviceDB* s = store();
        // Differs from the default for this key in its kind alone, so a check that compared only
        // keys and functions would take it for the default.
        KeyboardKey oldA = keyRecord(0x04, 0, 0x04);
        oldA.macrotype = 1;
        QVERIFY(s->InsertKeyData(oldA) > 0);
        QVERIFY(s->InsertKeyData(keyRecord(0x05, 0, 0x30)) > 0);
        if (restore)
            QVERIFY(s->InsertKeyData(keyRecord(0x07, 0, 0x31, 2)) > 0);
        const QVector<KeyboardKey> defaults = {keyRecord(0x04, 0, 0x04), keyRecord(0x05, 0, 0x05),
                                               keyRecord(0x06, 1, 0x06), keyRecord(0x07, 2, 0x07)};
        Inspector db(dbPath("ardel65"));
        // Leaves out key_id, because replaced rows get new ids, and sorts by content so that the
        // order of insertion does not matter.
        const QString rows = QStringLiteral("SELECT profile, keyvalue, fnlayer, macrotype, macrovalue "
                                            "FROM t_key_data ORDER BY profile, fnlayer, keyvalue");
        const QStringList before = db.rows(rows);
        for (const QString& trigger : triggers)
            QVERIFY2(db.exec(trigger), qPrintable(trigger));

        QCOMPARE(s->storeFactoryKeyMap(1, defaults, restore), stays);
        if (stays) {
            // The columns are profile, key, layer, kind and function. With restore set, the row of
            // profile 2 must be gone as well, since the query covers all profiles.
            QCOMPARE(db.rows(rows), QStringList({"1|4|0|2|4", "1|5|0|2|5", "1|6|1|2|6", "1|7|2|2|7"}));
            QVERIFY(s->holdsExactly(1, defaults));
        } else {
            // The triggers are still in place here, so the old rows can only have come back by
            // undoing the whole change. As the old rows differ from the defaults, holdsExactly()
            // must deny them too.
            QCOMPARE(db.rows(rows), before);
            QVERIFY(!s->holdsExactly(1, defaults));
        }
    }

    // ---- telling a failed read from an empty one

    void readsTellFailureFromEmptiness_data()
    {
        // One data row per table: the test drops the table and closes the store, so each case
        // needs the fresh file that init() gives it.
        QTest::addColumn<QString>("table");
        QTest::newRow("t_key_data") << "t_key_data";
        QTest::newRow("t_light_data") << "t_light_data";
        QTest::newRow("t_macro_data") << "t_macro_data";
        QTest::newRow("t_macrorecord") << "t_macrorecord";
        QTest::newRow("t_configdata") << "t_configdata";
        QTest::newRow("t_ledlayer_data") << "t_ledlayer_data";
    }

    // Readers return the same kind of value for nothing found and for a failed read; lastReadOk()
    // is what tells them apart. It speaks of the latest read only, so it is asked right after each
    // reader.
    void readsTellFailureFromEmptiness()
    {
        QFETCH(QString, table);
        DeviceDB* s = store();
        // Every reader of the table, each returning its empty or failure value.
        const QVector<std::function<void()>> readers = {
            [s] { QVector<KeyboardKey*> l; s->QueryKeyDataInfo(1, 3, l); qDeleteAll(l); },
            [s] { QVector<KeyboardKey*> l; s->QueryKeyData(1, 3, l); qDeleteAll(l); },
            [s] { KeyboardKey k; s->QueryKeyDataInfo(1, 4, 3, k); },
            [s] { s->GetKetMacroValue(1, 4, 3); },
            [s] { s->QueryKeyMacroCount(); },
            [s] { s->GetCurSelLightMode(1); },
            [s] { s->GetLightModeCount(1); },
            [s] { LightInfo i; s->GetLightModeData(1, 3, i); },
            [s] { QVector<LightInfo*> l; s->GetAllLightModeData(1, l); qDeleteAll(l); },
            [s] { QVector<MacroInfo*> l; s->QueryAllMacroData(l); qDeleteAll(l); },
            [s] { MacroInfo m; s->QueryMacroData(99, m); },
            [s] { QVector<RecordInfo*> l; s->QueryMacroRecordData(1, l); qDeleteAll(l); },
            [s] { s->GetMacroCount(); },
            [s] { QString v; s->readConfigData(1, "missing", v); },
            [s] { QVector<LEDData*> l; s->GetALLLEDData(1, l); qDeleteAll(l); },
        };
        // Runs parallel to the readers above: entry i names the table that reader i depends on, so
        // a new reader needs its entry at the same position. GetMacroCount() belongs to
        // t_macrorecord because it counts events, not macros.
        const QVector<QString> tableOf = {"t_key_data", "t_key_data", "t_key_data", "t_key_data", "t_key_data",
                                          "t_light_data", "t_light_data", "t_light_data", "t_light_data",
                                          "t_macro_data", "t_macro_data", "t_macrorecord", "t_macrorecord",
                                          "t_configdata", "t_ledlayer_data"};
        QCOMPARE(tableOf.size(), readers.size());

        // Empty results are reads that worked.
        QVERIFY(s->DeleteMacAllRecord(1));
        for (int i = 0; i < readers.size(); ++i) {
            readers[i]();
            QVERIFY2(s->lastReadOk(), qPrintable(QString::number(i)));
        }

        // The table vanished behind the store's back: its readers fail,
        // the others still work.
        Inspector db(dbPath("ardel65"));
        QVERIFY(db.exec(QStringLiteral("DROP TABLE %1").arg(table)));
        for (int i = 0; i < readers.size(); ++i) {
            readers[i]();
            // With t_light_data dropped, readers 5 to 8 must report failure and the other eleven
            // success. The readers that come after the failing ones also show that a good read
            // sets the flag back to true.
            QVERIFY2(s->lastReadOk() == (tableOf[i] != table), qPrintable(QString::number(i)));
        }

        // A closed store fails every read.
        s->closeDB();
        for (int i = 0; i < readers.size(); ++i) {
            readers[i]();
            QVERIFY2(!s->lastReadOk(), qPrintable(QString::number(i)));
        }
    }

    // ---- 64-bit row ids

    void rowIdsPastTheIntRange_data()
    {
        // The next id is the counter plus one, past the range of a 32-bit int in each row. For
        // t_light_data it is exactly 2^32, whose lower 32 bits are all zero, so a shortened id
        // would be 0 and look like a failed insert.
        QTest::addColumn<QString>("table");
        QTest::addColumn<qint64>("counter");
        QTest::newRow("t_key_data") << "t_key_data" << (qint64(1) << 31);
        QTest::newRow("t_light_data") << "t_light_data" << (qint64(1) << 32) - 1;
        QTest::newRow("t_macro_data") << "t_macro_data" << (qint64(1) << 40);
        QTest::newRow("t_macrorecord") << "t_macrorecord" << (qint64(1) << 31) + 7;
        QTest::newRow("t_ledlayer_data") << "t_ledlayer_data" << (qint64(1) << 33);
    }

    // Writes a row with a large id to one table, then uses that id in the calls that take or
    // return it. An int anywhere on the way would cut it short and miss the row or fail the
    // comparison.
    void rowIdsPastTheIntRange()
    {
        QFETCH(QString, table);
        QFETCH(qint64, counter);
        DeviceDB* s = store();
        {
            Inspector db(dbPath("ardel65"));
            // SQLite keeps the last id given out for an AUTOINCREMENT table in sqlite_sequence. A
            // table that has never had a row has no entry there, while the seeded macro table has
            // one, so the entry is deleted and inserted anew rather than updated. The block closes
            // this connection before the store writes.
            QVERIFY(db.exec("DELETE FROM sqlite_sequence WHERE name = ?", {table}));
            QVERIFY(db.exec("INSERT INTO sqlite_sequence (name, seq) VALUES (?, ?)", {table, counter}));
        }
        const qint64 id = counter + 1;

        if (table == "t_key_data") {
            QCOMPARE(s->InsertKeyData(keyRecord(0x04, 0, 0x05)), id);
            KeyboardKey k;
            QVERIFY(s->QueryKeyDataInfo(1, 0x04, 0, k));
            QCOMPARE(k.key_id, id);
            QVector<KeyboardKey*> l;
            QCOMPARE(s->QueryKeyDataInfo(1, 0, l), 1);
            QCOMPARE(l[0]->key_id, id);
            qDeleteAll(l);
        } else if (table == "t_light_data") {
            LightInfo info = lightRecord(3);
            QCOMPARE(s->InsertLightData(info), id);
            LightInfo back;
            QVERIFY(s->GetLightModeData(1, 3, back));
            QCOMPARE(back.light_id, id);
        } else if (table == "t_macro_data") {
            MacroInfo info;
            info.name = QStringLiteral("Extra");
            info.play_times = 2;
            QCOMPARE(s->AddMacroData(info), id);
            MacroInfo back;
            QVERIFY(s->QueryMacroData(id, back));
            QCOMPARE(back.macro_id, id);
            QCOMPARE(back.name, QStringLiteral("Extra"));
            QVERIFY(s->ModifyMacroName(id, "Renamed"));
            int playTimes = 0;
            QVERIFY(s->QueryPlayTimes(id, playTimes));
            QCOMPARE(playTimes, 2);
            // The macro's id is also stored in its events, so it has to keep its full width in
            // t_macrorecord as well.
            RecordInfo r;
            r.macro_id = id;
            r.type = 2;
            QVERIFY(s->InsertMacroRecord(r) > 0);
            QVector<RecordInfo*> l;
            QCOMPARE(s->QueryMacroRecordData(id, l), 1);
            QCOMPARE(l[0]->macro_id, id);
            qDeleteAll(l);
            // The records were just deleted, so their pointers must leave the vector before it is
            // passed on again. The id here is 2^40 + 1, which becomes 1 as an int; macro 1 exists
            // but has no events, so the shortened id must find none.
            l.clear();
            // The id truncated to 32 bits names no row.
            QCOMPARE(s->QueryMacroRecordData(qint64(int(id)), l), 0);
            QVERIFY(s->DeleteMacroData(id));
            // Deleting the macro must take its event along, and that was the only one stored.
            QCOMPARE(s->GetMacroCount(), 0);
        } else if (table == "t_macrorecord") {
            RecordInfo r;
            r.macro_id = 1;
            r.type = 2;
            QCOMPARE(s->InsertMacroRecord(r), id);
            QVector<RecordInfo*> l;
            QCOMPARE(s->QueryMacroRecordData(1, l), 1);
            QCOMPARE(l[0]->record_id, id);
            qDeleteAll(l);
        } else {
            QCOMPARE(s->addLEDData(1, "cat.gif"), id);
            QVERIFY(s->modifyFirstFrameName(id, "/data/cat.gif"));
            QVector<LEDData*> l;
            QCOMPARE(s->GetALLLEDData(1, l), 1);
            QCOMPARE(l[0]->led_id, id);
            QCOMPARE(l[0]->first_file, QStringLiteral("/data/cat.gif"));
            // The same id is used for renaming and for deleting; a shortened one would match no
            // row, which is no error, so the empty list below is the real check.
            QVERIFY(s->deleteLEDData(id));
            QCOMPARE(s->GetALLLEDData(1, l), 0);
            QVERIFY(l.isEmpty());
        }
    }

    // ---- lighting modes

    void newFileHasNoLightingModes()
    {
        // A new file has seeded settings and macros but no lighting modes. GetCurSelLightMode()
        // answers 0 when no mode is selected, the same number as for mode 0.
        QCOMPARE(store()->GetLightModeCount(1), 0);
        QCOMPARE(store()->GetCurSelLightMode(1), 0);
        QVector<LightInfo*> list{new LightInfo};
        QCOMPARE(store()->GetAllLightModeData(1, list), 0);
        QVERIFY(list.isEmpty());
    }

    void lightingModesListInInsertionOrder()
    {
        DeviceDB* s = store();
        int lastId = 0;
        // Mode 0 goes in last, so a list sorted by mode would differ from one in order of
        // insertion.
        for (int mode : {1, 2, 3, 4, 5, 0}) {
            LightInfo info = lightRecord(mode);
            info.status = mode == 3 ? 1 : 0;
            const int id = s->InsertLightData(info);
            QVERIFY(id > lastId);
            lastId = id;
        }
        // This row must appear neither in the count nor in the list of profile 1.
        LightInfo other = lightRecord(9);
        other.profile = 2;
        QVERIFY(s->InsertLightData(other) > 0);
        QCOMPARE(s->GetLightModeCount(1), 6);
        QCOMPARE(s->GetLightModeCount(2), 1);

        QVector<LightInfo*> list{new LightInfo};
        QCOMPARE(s->GetAllLightModeData(1, list), 6);
        QStringList modes;
        for (LightInfo* l : list)
            modes << QString::number(l->mode);
        QCOMPARE(modes.join(','), QStringLiteral("1,2,3,4,5,0"));
        // Points into the list and is valid only until qDeleteAll() below. It is the third row
        // inserted, hence id 3, and its numbers come from lightRecord(3): 10 + 3, 20 + 3 and 982 +
        // 3.
        const LightInfo* third = list[2];
        QCOMPARE(third->light_id, 3);
        QCOMPARE(third->profile, 1);
        QCOMPARE(third->name, QStringLiteral("mode 3"));
        QCOMPARE(third->brightness, 13);
        QCOMPARE(third->speed, 23);
        QCOMPARE(third->direction, 1);
        QCOMPARE(third->colorful, 1);
        QCOMPARE(third->colorindex, 2);
        QCOMPARE(third->config_func, 0x13);
        QCOMPARE(third->reserved, 985);
        QCOMPARE(third->status, 1);
        qDeleteAll(list);
        QCOMPARE(s->GetCurSelLightMode(1), 3);
    }

    // All five modes start out selected, so setting the status of the chosen row alone would leave
    // five selected; the others have to be cleared as well.
    void selectingAModeLeavesOneSelected()
    {
        DeviceDB* s = store();
        for (int mode : {0, 1, 2, 3, 4}) {
            LightInfo info = lightRecord(mode);
            info.status = 1;
            QVERIFY(s->InsertLightData(info) > 0);
        }
        Inspector db(dbPath("ardel65"));
        QVERIFY(s->SetCurSelLightMode(1, 4));
        QCOMPARE(db.rows("SELECT mode FROM t_light_data WHERE status = 1"), QStringList{"4"});
        QCOMPARE(s->GetCurSelLightMode(1), 4);
        QVERIFY(s->SetCurSelLightMode(1, 0));
        QCOMPARE(s->GetCurSelLightMode(1), 0);
        // GetCurSelLightMode() gives 0 both for mode 0 and for no selection, so only the table
        // shows that mode 0 is really selected.
        QCOMPARE(db.rows("SELECT mode FROM t_light_data WHERE status = 1"), QStringList{"0"});
        // Mode 7 has no row. The call succeeds, the previous selection is cleared and nothing is
        // selected in its place.
        QVERIFY(s->SetCurSelLightMode(1, 7));
        QCOMPARE(db.scalar("SELECT count(*) FROM t_light_data WHERE status = 1").toInt(), 0);
        QCOMPARE(s->GetCurSelLightMode(1), 0);
    }

    // The row is chosen by the arguments, not by the mode inside the record: the record says mode
    // 1, the call says mode 2. The row keeps its own mode, name and selection, while the remaining
    // settings are taken from the record.
    void modifyWritesTheArgumentsMode()
    {
        DeviceDB* s = store();
        { LightInfo l = lightRecord(1); QVERIFY(s->InsertLightData(l) > 0); }
        LightInfo selected = lightRecord(2);
        selected.status = 1;
        QVERIFY(s->InsertLightData(selected) > 0);

        LightInfo change = lightRecord(1);
        change.name = QStringLiteral("renamed");
        change.status = 0;
        change.brightness = 200;
        change.speed = 100;
        change.direction = 3;
        change.colorful = 0;
        change.colorindex = 5;
        change.color_value = 0xFF00FF00u;
        change.config_func = 0x3;
        change.reserved = 999;
        QVERIFY(s->ModifyLightModeData(1, 2, change));
        // There is no mode 8; the update matches nothing and still reports success.
        QVERIFY(s->ModifyLightModeData(1, 8, change));

        LightInfo back;
        QVERIFY(s->GetLightModeData(1, 2, back));
        QCOMPARE(back.mode, 2);
        QCOMPARE(back.name, QStringLiteral("mode 2"));
        QCOMPARE(back.status, 1);
        QCOMPARE(back.brightness, 200);
        QCOMPARE(back.speed, 100);
        QCOMPARE(back.direction, 3);
        QCOMPARE(back.colorful, 0);
        QCOMPARE(back.colorindex, 5);
        QCOMPARE(back.color_value, 0xFF00FF00u);
        QCOMPARE(back.config_func, 0x3);
        QCOMPARE(back.reserved, 999);
        // Mode 1 is the one named inside the record, and it must keep its brightness of 10 + 1.
        QVERIFY(s->GetLightModeData(1, 1, back));
        QCOMPARE(back.brightness, 11);

        // A mode without a row is a successful read that leaves the caller's record as it was.
        LightInfo untouched = lightRecord(6);
        QVERIFY(s->GetLightModeData(1, 6, untouched));
        QCOMPARE(untouched.name, QStringLiteral("mode 6"));
        QCOMPARE(untouched.brightness, 16);
    }

    void colourKeepsAll32Bits_data()
    {
        QTest::addColumn<quint32>("color");
        QTest::newRow("opaque red") << 0xFFFF0000u;
        QTest::newRow("opaque white") << 0xFFFFFFFFu;
        QTest::newRow("top bit only") << 0x80000000u;
        QTest::newRow("largest signed") << 0x7FFFFFFFu;
        QTest::newRow("zero") << 0u;
        QTest::newRow("mixed") << 0x12345678u;
    }

    // A colour with its top bit set is negative as an int: 0xFFFF0000 is 4294901760 unsigned but
    // -65536 signed. All three ways of writing a colour, on insert, with a whole record and on its
    // own, must give back the same 32 bits.
    void colourKeepsAll32Bits()
    {
        QFETCH(quint32, color);
        DeviceDB* s = store();
        { LightInfo l = lightRecord(1, color); QVERIFY(s->InsertLightData(l) > 0); }
        { LightInfo l = lightRecord(2); QVERIFY(s->InsertLightData(l) > 0); }
        { LightInfo l = lightRecord(3); QVERIFY(s->InsertLightData(l) > 0); }
        LightInfo back;
        QVERIFY(s->GetLightModeData(1, 1, back));
        QCOMPARE(back.color_value, color);
        QCOMPARE(int(back.color_value), int(color));
        Inspector db(dbPath("ardel65"));
        // The column must hold the unsigned number, so 4294901760 and not -65536, which reading
        // back through the store alone would not show.
        QCOMPARE(db.scalar("SELECT color_value FROM t_light_data WHERE mode = 1").toLongLong(), qlonglong(color));

        LightInfo change = lightRecord(2, color);
        QVERIFY(s->ModifyLightModeData(1, 2, change));
        // The colour is handed over as an int here, so large values arrive negative and have to be
        // turned back into the same unsigned number.
        QVERIFY(s->ModifyLightModeRGBValue(1, 3, int(color)));
        QVector<LightInfo*> list;
        QCOMPARE(s->GetAllLightModeData(1, list), 3);
        for (LightInfo* l : list)
            QCOMPARE(l->color_value, color);
        qDeleteAll(list);
    }

    // The single setters must change their own column and nothing else, which the unchanged colour
    // shows. The reset then puts every mode of the profile back to fixed values and moves the
    // selection to mode 3, without removing any rows.
    void singleSettingUpdatesAndReset()
    {
        DeviceDB* s = store();
        for (int mode : {1, 3}) {
            LightInfo info = lightRecord(mode);
            // Mode 1 is selected at first, so the reset has to clear one status and set another.
            info.status = mode == 1 ? 1 : 0;
            info.color_value = 0xFF112233u;
            QVERIFY(s->InsertLightData(info) > 0);
        }
        QVERIFY(s->ModifyLightModeBrightness(1, 1, 77));
        QVERIFY(s->ModifyLightModeSpeed(1, 1, 66));
        QVERIFY(s->ModifyLightModeBrightness(1, 9, 5));
        LightInfo back;
        QVERIFY(s->GetLightModeData(1, 1, back));
        QCOMPARE(back.brightness, 77);
        QCOMPARE(back.speed, 66);
        QCOMPARE(back.color_value, 0xFF112233u);

        s->ResetLightMode(1);
        QCOMPARE(s->GetCurSelLightMode(1), 3);
        QVector<LightInfo*> list;
        QCOMPARE(s->GetAllLightModeData(1, list), 2);
        for (LightInfo* l : list) {
            QCOMPARE(l->brightness, 255);
            QCOMPARE(l->speed, 128);
            QCOMPARE(l->direction, 0);
            QCOMPARE(l->colorful, 1);
            QCOMPARE(l->colorindex, 0);
            QCOMPARE(l->color_value, 0u);
            QCOMPARE(l->status, l->mode == 3 ? 1 : 0);
        }
        qDeleteAll(list);
    }

    // ---- macros and macro events

    void seededMacroSlots()
    {
        // Ids start at 1 but names at M0, so slot 6 is called "M5". The blank record put in
        // beforehand must be gone after the read.
        QVector<MacroInfo*> list{new MacroInfo};
        QCOMPARE(store()->QueryAllMacroData(list), 16);
        for (int i = 0; i < 16; ++i) {
            QCOMPARE(list[i]->macro_id, i + 1);
            QCOMPARE(list[i]->name, QStringLiteral("M%1").arg(i));
            QCOMPARE(list[i]->play_times, 1);
            QCOMPARE(list[i]->delay_type, 1);
            QCOMPARE(list[i]->delay_time, 0);
        }
        QCOMPARE(store()->QueryAllMacroData(list), 16);
        qDeleteAll(list);
    }

    // ModifyMacroInfo() changes the play and delay settings only; the name in the record is not
    // stored, and renaming goes through ModifyMacroName().
    void macroSettingsKeepTheName()
    {
        MacroInfo info;
        info.macro_id = 6;
        info.name = QStringLiteral("ignored");
        info.play_times = 1;
        info.delay_type = 3;
        info.delay_time = 25;
        QVERIFY(store()->ModifyMacroInfo(info));
        MacroInfo back;
        QVERIFY(store()->QueryMacroData(6, back));
        QCOMPARE(back.macro_id, 6);
        QCOMPARE(back.name, QStringLiteral("M5"));
        QCOMPARE(back.delay_type, 3);
        QCOMPARE(back.delay_time, 25);
        // No macro 40 exists. Changing it succeeds without effect, and the query below leaves the
        // caller's record untouched, down to its id of 0.
        info.macro_id = 40;
        QVERIFY(store()->ModifyMacroInfo(info));

        MacroInfo untouched;
        untouched.name = QStringLiteral("mine");
        untouched.delay_time = 9;
        QVERIFY(store()->QueryMacroData(40, untouched));
        QCOMPARE(untouched.name, QStringLiteral("mine"));
        QCOMPARE(untouched.delay_time, 9);
        QCOMPARE(untouched.macro_id, 0);
    }

    void eventsComeBackInIndexOrder()
    {
        DeviceDB* s = store();
        const QList<QPair<int, int>> events = {{2, 0x04}, {0, 0x05}, {1, 0x06}, {1, 0x07}};
        int lastId = 0;
        for (const auto& e : events) {
            RecordInfo r;
            // The id in the record must be ignored: the rows get 1 to 4 in order of insertion, not
            // 500.
            r.record_id = 500;
            r.macro_id = 1;
            r.type = 2;
            r.record_index = e.first;
            r.value = e.second;
            r.desc = QStringLiteral("key %1").arg(e.second);
            const int id = s->InsertMacroRecord(r);
            QVERIFY(id > lastId);
            lastId = id;
        }
        RecordInfo other;
        other.macro_id = 2;
        QVERIFY(s->InsertMacroRecord(other) > 0);

        QVector<RecordInfo*> list{new RecordInfo};
        QCOMPARE(s->QueryMacroRecordData(1, list), 4);
        QStringList got;
        for (RecordInfo* r : list)
            got << QStringLiteral("%1:%2:%3").arg(r->record_index).arg(r->value).arg(r->record_id);
        // The texts read index:value:id. Events are ordered by index and, where two share one, by
        // the order in which they were stored: both events with index 1 appear as id 3 before id
        // 4. The event of macro 2 is not among them.
        QCOMPARE(got, QStringList({"0:5:2", "1:6:3", "1:7:4", "2:4:1"}));
        QCOMPARE(list[0]->macro_id, 1);
        QCOMPARE(list[0]->type, 2);
        QCOMPARE(list[0]->desc, QStringLiteral("key 5"));
        QCOMPARE(s->QueryMacroRecordData(3, list), 0);
        QVERIFY(list.isEmpty());
    }

    // Despite its name, GetMacroCount() counts the events of all macros. Macro 1 gets three and
    // macro 6 four, so deleting those of macro 1 takes the count from 7 to 4, and deleting where
    // there are none succeeds without changing it.
    void eventsAreCountedOverAllMacros()
    {
        DeviceDB* s = store();
        QCOMPARE(s->GetMacroCount(), 0);
        RecordInfo r;
        for (int i = 0; i < 7; ++i) {
            r.macro_id = i < 3 ? 1 : 6;
            r.record_index = i;
            QVERIFY(s->InsertMacroRecord(r) > 0);
        }
        QCOMPARE(s->GetMacroCount(), 7);
        QVERIFY(s->DeleteMacAllRecord(1));
        QCOMPARE(s->GetMacroCount(), 4);
        QVERIFY(s->DeleteMacAllRecord(1));
        QVERIFY(s->DeleteMacAllRecord(12));
        QCOMPARE(s->GetMacroCount(), 4);
    }

    void offeredMacroOperations()
    {
        DeviceDB* s = store();
        MacroInfo info;
        info.play_times = 3;
        info.delay_type = 2;
        info.delay_time = 8;
        info.name = QStringLiteral("Extra");
        // The 16 seeded slots use ids 1 to 16, so the first added macro is 17.
        QCOMPARE(s->AddMacroData(info), 17);
        int playTimes = -1;
        QVERIFY(s->QueryPlayTimes(17, playTimes));
        QCOMPARE(playTimes, 3);
        // Reset to -1 so that the query for macro 99, which has no row, can be seen to succeed
        // without writing to the variable.
        playTimes = -1;
        QVERIFY(s->QueryPlayTimes(99, playTimes));
        QCOMPARE(playTimes, -1);
        QVERIFY(s->ModifyMacroName(17, "Renamed"));
        MacroInfo back;
        QVERIFY(s->QueryMacroData(17, back));
        QCOMPARE(back.name, QStringLiteral("Renamed"));
        QCOMPARE(back.delay_time, 8);

        RecordInfo r;
        r.macro_id = 17;
        QVERIFY(s->InsertMacroRecord(r) > 0);
        // An event of another macro, which must outlive the deletion of macro 17; it is the one
        // still counted at the end.
        r.macro_id = 1;
        QVERIFY(s->InsertMacroRecord(r) > 0);
        QVERIFY(s->DeleteMacroData(17));
        QVector<MacroInfo*> list;
        QCOMPARE(s->QueryAllMacroData(list), 16);
        qDeleteAll(list);
        QCOMPARE(s->GetMacroCount(), 1);
        QVERIFY(s->DeleteMacroData(17));
    }

    // ---- imported animations

    void importedAnimations()
    {
        DeviceDB* s = store();
        QVector<LEDData*> list{new LEDData};
        QCOMPARE(s->GetALLLEDData(1, list), 0);
        QVERIFY(list.isEmpty());

        QCOMPARE(s->addLEDData(1, "cat.gif"), 1);
        QVERIFY(s->modifyFirstFrameName(1, "/data/ardel100/1.gif"));
        QCOMPARE(s->addLEDData(1, "dog.gif"), 2);
        // Ids run through all profiles, so the animation of profile 2 takes 3 and is missing from
        // the list of profile 1.
        QCOMPARE(s->addLEDData(2, "other.gif"), 3);
        QCOMPARE(s->GetALLLEDData(1, list), 2);
        const LEDData* first = list[0];
        QCOMPARE(first->led_id, 1);
        QCOMPARE(first->profile, 1);
        QCOMPARE(first->type, 0);
        QCOMPARE(first->name, QStringLiteral("cat.gif"));
        QCOMPARE(first->frame_size, 0);
        QCOMPARE(first->file_dir, QString(""));
        QCOMPARE(first->first_file, QStringLiteral("/data/ardel100/1.gif"));
        QCOMPARE(list[1]->name, QStringLiteral("dog.gif"));
        // The first file stays empty until modifyFirstFrameName() sets it, and setting it for
        // animation 1 must not reach animation 2.
        QCOMPARE(list[1]->first_file, QString(""));

        // Ids are not reused.
        QVERIFY(s->deleteLEDData(2));
        // Id 3 is the highest in the table. A plain row id would be handed out again after this,
        // whereas the next animation has to get 4.
        QVERIFY(s->deleteLEDData(3));
        QCOMPARE(s->addLEDData(1, "bird.gif"), 4);
        QCOMPARE(s->GetALLLEDData(1, list), 2);
        QCOMPARE(list[1]->led_id, 4);
        // Changing or deleting an animation that does not exist counts as a success.
        QVERIFY(s->modifyFirstFrameName(40, "/x"));
        QVERIFY(s->deleteLEDData(40));
        qDeleteAll(list);
    }
};

// The class with Q_OBJECT is defined in this .cpp rather than in a header, so the generated moc
// code has to be included after it.
ARDEL_TEST_MAIN(TestStoreTables)
#include "tst_store_tables.moc"
