// The Init members: the factory default rows of every model in the profile
// store, and the guard that keeps the store as it is when key rows remain.

#include "LayoutTestUtil.h"

using namespace layouttest;

namespace {

// Returns null for an unknown name, which the callers turn into a failed row through QVERIFY.
const ModelLayout* modelNamed(const QString& name)
{
    for (const ModelLayout* m : allModelLayouts())
        if (QLatin1String(m->model) == name)
            return m;
    return nullptr;
}

// Counts one profile over layers 0 to 3. QueryKeyMacroCount, in contrast, covers the rows of all
// profiles, so the tests use both to tell where rows lie.
int rowCount(int profile)
{
    int n = 0;
    for (int layer = 0; layer < 4; ++layer)
        n += storedRows(profile, layer).size();
    return n;
}

// One stored row as text, for comparisons.
QString rowText(const KeyboardKey& k)
{
    // key_id is left out on purpose of comparison: rows read from the store can then equal rows
    // built in memory. The description is filled in last, so a per cent sign in it cannot be taken
    // for a marker.
    return QStringLiteral("p%1 k%2 l%3 lv%4 ld'%5' t%6 f%7 %8 %9 '%10'")
        .arg(k.profile)
        .arg(k.keyvalue)
        .arg(k.fnlayer)
        .arg(k.layoutkeyvalue)
        .arg(k.layoutkeydesc)
        .arg(k.macrotype)
        .arg(k.macrovalue)
        .arg(k.macro2value)
        .arg(k.macro3value)
        .arg(k.macrodesc);
}

// Keeps the order of the rows, so comparing two of these lists checks sequence as well as content.
QStringList rowTexts(const QVector<KeyboardKey>& rows)
{
    QStringList out;
    for (const KeyboardKey& k : rows)
        out << rowText(k);
    return out;
}

} // namespace

class TestLayoutDefaults : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void defaultRows_data();
    void defaultRows();
    void sampleRows_data();
    void sampleRows();
    void replacesEarlierAssignments();
    void oneRowOfAnotherProfileIsNoObstacle();
    void rowsOfAnotherProfileStopTheDefaults();
    void profileKeptWhenItsRowsCannotBeDeleted();
};

// QtTest calls this before every test function and before each data row, so no row inherits what
// another one wrote. The count check makes a store that did not start empty fail here, not later
// in a misleading place.
void TestLayoutDefaults::init()
{
    freshStore();
    QCOMPARE(store()->QueryKeyMacroCount(), 0);
}

void TestLayoutDefaults::defaultRows_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<int>("layer0");
    QTest::addColumn<int>("layer1");

    // The two numbers add up to the whole store after Init, here 104 + 20 = 124 rows.
    QTest::newRow("Ardel100") << "Ardel100" << 104 << 20;
    QTest::newRow("Ardel65") << "Ardel65" << 71 << 31;
    QTest::newRow("Ardel60") << "Ardel60" << 66 << 36;
    QTest::newRow("Ardel65V2") << "Ardel65V2" << 74 << 37;
    QTest::newRow("Ardel9") << "Ardel9" << 9 << 6;
    QTest::newRow("Ardel75") << "Ardel75" << 88 << 6;
    QTest::newRow("Ardel75N") << "Ardel75N" << 88 << 11;
    QTest::newRow("Ardel80") << "Ardel80" << 90 << 9;
}

// Init on an empty store: exactly the model's rows, in order; layer 0 maps
// every key to itself and covers every key of the picture; nothing on
// layers 2 and 3.
void TestLayoutDefaults::defaultRows()
{
    QFETCH(QString, model);
    QFETCH(int, layer0);
    QFETCH(int, layer1);
    const ModelLayout* m = modelNamed(model);
    QVERIFY(m);

    m->init();

    const QVector<KeyboardKey> rows0 = storedRows(1, 0);
    const QVector<KeyboardKey> rows1 = storedRows(1, 1);
    QCOMPARE(rows0.size(), layer0);
    QCOMPARE(rows1.size(), layer1);
    QVERIFY(storedRows(1, 2).isEmpty());
    QVERIFY(storedRows(1, 3).isEmpty());
    // The total would also reveal rows written to another profile, which the four layer queries on
    // profile 1 cannot see.
    QCOMPARE(store()->QueryKeyMacroCount(), layer0 + layer1);

    // Layer 0 comes before layer 1 in defaultAssignments, so the stored rows are joined in that
    // order.
    QCOMPARE(rowTexts(rows0 + rows1), rowTexts(defaultAssignments(*m)));
    QSet<int> mapped;
    for (const KeyboardKey& k : rows0) {
        QCOMPARE(k.macrovalue, k.keyvalue);
        QCOMPARE(k.macrotype, 2);
        mapped.insert(k.keyvalue);
    }
    // Passes without a comparison for the Ardel60, which has no picture keys.
    for (const KeyDef& key : m->keys)
        QVERIFY2(mapped.contains(key.code), qPrintable(QString::number(key.code)));
}

// A few rows per model, written out from the models' default tables.
void TestLayoutDefaults::sampleRows_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<int>("layer");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("function");  // 0: no row
    QTest::addColumn<QString>("desc");

    // Function and description are both given because one does not settle the other: on the
    // Ardel65V2, 253 is "Bat" on key 104 and "UI Next" on key 81.
    QTest::newRow("Ardel100 Bat") << "Ardel100" << 1 << 104 << 253 << "Bat";
    QTest::newRow("Ardel100 RGB Mode") << "Ardel100" << 1 << 71 << 146 << "RGB\nMode";
    QTest::newRow("Ardel100 LCD Tog") << "Ardel100" << 1 << 42 << 174 << "LCD Tog";
    QTest::newRow("Ardel100 tilde") << "Ardel100" << 0 << 53 << 53 << "~\n`";
    QTest::newRow("Ardel100 Ctrl_R") << "Ardel100" << 0 << 164 << 164 << "Ctrl_R";
    QTest::newRow("Ardel65 tilde on Esc") << "Ardel65" << 1 << 41 << 53 << "~";
    QTest::newRow("Ardel65 Insert") << "Ardel65" << 1 << 82 << 73 << "Insert";
    QTest::newRow("Ardel65 split key") << "Ardel65" << 0 << 137 << 137 << "|\n\\";
    QTest::newRow("Ardel65 Caps") << "Ardel65" << 0 << 57 << 57 << "Caps";
    QTest::newRow("Ardel60 middle dot") << "Ardel60" << 1 << 41 << 53 << QString::fromUtf8("~\n\u00b7");
    QTest::newRow("Ardel60 Colour") << "Ardel60" << 1 << 44 << 159 << "Colour";
    QTest::newRow("Ardel60 Alt_R") << "Ardel60" << 0 << 166 << 166 << "Alt_R";
    QTest::newRow("Ardel60 no Delete key") << "Ardel60" << 0 << 76 << 0 << "";
    QTest::newRow("Ardel65V2 Bat") << "Ardel65V2" << 1 << 104 << 253 << "Bat";
    QTest::newRow("Ardel65V2 UI Next") << "Ardel65V2" << 1 << 81 << 253 << "UI Next";
    QTest::newRow("Ardel65V2 Ent") << "Ardel65V2" << 0 << 40 << 40 << "Ent";
    QTest::newRow("Ardel9 key 22") << "Ardel9" << 1 << 22 << 146 << "RGB Toggle";
    QTest::newRow("Ardel9 Battery") << "Ardel9" << 1 << 4 << 253 << "Battery";
    QTest::newRow("Ardel9 no Fn Vol-") << "Ardel9" << 1 << 186 << 0 << "";
    QTest::newRow("Ardel75 Win_L") << "Ardel75" << 0 << 163 << 163 << "Win_L";
    QTest::newRow("Ardel75 Reset") << "Ardel75" << 1 << 76 << 248 << "Reset";
    QTest::newRow("Ardel75N Sys") << "Ardel75N" << 1 << 163 << 251 << "Sys";
    QTest::newRow("Ardel75N Del") << "Ardel75N" << 0 << 76 << 76 << "Del";
    QTest::newRow("Ardel80 Battery") << "Ardel80" << 1 << 104 << 253 << "Battery";
    QTest::newRow("Ardel80 Win_R") << "Ardel80" << 0 << 167 << 167 << "Win_R";
    QTest::newRow("Ardel80 no NUHS") << "Ardel80" << 0 << 50 << 0 << "";
}

void TestLayoutDefaults::sampleRows()
{
    QFETCH(QString, model);
    QFETCH(int, layer);
    QFETCH(int, key);
    QFETCH(int, function);
    QFETCH(QString, desc);
    const ModelLayout* m = modelNamed(model);
    QVERIFY(m);

    m->init();
    KeyboardKey row;
    // The query must succeed even for the samples without a row. Absence shows only in macrovalue,
    // which is then 0, so a true result does not mean that a row was found.
    QVERIFY(store()->QueryKeyDataInfo(1, key, layer, row));
    QCOMPARE(row.macrovalue, function);
    if (function != 0) {
        QCOMPARE(row.macrodesc, desc);
        QCOMPARE(row.macrotype, 2);
        QCOMPARE(row.profile, 1);
    }
}

// Profile 1's earlier rows, on any layer, give way to the new model's
// defaults.
void TestLayoutDefaults::replacesEarlierAssignments()
{
    // Leaves 124 rows, to which the inserts add one each on layers 2, 3 and 0. The first two lie
    // on layers that no default row uses, so they vanish only if the whole profile is cleared.
    ardel100Layout().init();
    QVERIFY(store()->InsertKeyData(keyRow(1, 4, 2, 5)) != 0);
    QVERIFY(store()->InsertKeyData(keyRow(1, 20, 3, 6)) != 0);
    QVERIFY(store()->InsertKeyData(keyRow(1, 41, 0, 30)) != 0);

    ardel9Layout().init();
    // 9 + 6 rows of the Ardel9; anything above 15 is a leftover.
    QCOMPARE(rowCount(1), 15);
    QVERIFY(storedRows(1, 2).isEmpty());
    QVERIFY(storedRows(1, 3).isEmpty());
    QCOMPARE(rowTexts(storedRows(1, 0) + storedRows(1, 1)), rowTexts(defaultAssignments(ardel9Layout())));
}

// One key row of another profile leaves the count at 1: the defaults are
// written.
void TestLayoutDefaults::oneRowOfAnotherProfileIsNoObstacle()
{
    QVERIFY(store()->InsertKeyData(keyRow(2, 4, 0, 5)) != 0);
    ardel75Layout().init();
    // 88 + 6 rows. The guard tolerates a total of 1 and stops at 2, which the next test shows.
    QCOMPARE(rowCount(1), 94);
    QCOMPARE(rowCount(2), 1);
}

// Two key rows of another profile: profile 1 is left without rows and
// nothing is written.
void TestLayoutDefaults::rowsOfAnotherProfileStopTheDefaults()
{
    // Fills profile 1 with 102 rows first, so that the count of 0 below proves a deletion and not
    // just an empty start.
    ardel65Layout().init();
    QVERIFY(store()->InsertKeyData(keyRow(2, 4, 0, 5)) != 0);
    QVERIFY(store()->InsertKeyData(keyRow(2, 5, 1, 6)) != 0);

    ardel80Layout().init();
    // The deletion comes before the guard's count: the old rows are gone although no defaults
    // replace them.
    QCOMPARE(rowCount(1), 0);
    QCOMPARE(rowCount(2), 2);
    QCOMPARE(store()->QueryKeyMacroCount(), 2);
}

// When the deletion cannot run, profile 1's rows are more than one: they
// stay exactly as they were and no default is written over them.
void TestLayoutDefaults::profileKeptWhenItsRowsCannotBeDeleted()
{
    ardel65Layout().init();
    QVERIFY(store()->InsertKeyData(keyRow(1, 4, 2, 5)) != 0);
    // Layer 2 is included for the row just added. Layer 3 is not, but rowCount at the end covers
    // it.
    const QStringList before = rowTexts(storedRows(1, 0) + storedRows(1, 1) + storedRows(1, 2));

    {
        // A second connection on the same file installs the refusal.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("layout_side"));
        db.setDatabaseName(ardel::test::appDataDir() + QStringLiteral("/ardel65.db"));
        QVERIFY(db.open());
        QSqlQuery q(db);
        // The trigger is stored in the database file, so it also binds the store's own connection.
        // RAISE(ABORT) makes the DELETE fail and undoes what that statement had changed.
        QVERIFY(q.exec(QStringLiteral("CREATE TRIGGER keep_keys BEFORE DELETE ON t_key_data "
                                      "BEGIN SELECT RAISE(ABORT, 'kept'); END")));
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("layout_side"));
    // Confirms that the refusal works. Without this, a trigger that had no effect would only show
    // up as a puzzling difference in the rows below.
    QVERIFY(!store()->ResetProfile(1));

    ardel100Layout().init();
    QCOMPARE(rowTexts(storedRows(1, 0) + storedRows(1, 1) + storedRows(1, 2)), before);
    // 71 + 31 defaults of the Ardel65 plus the one inserted row.
    QCOMPARE(rowCount(1), 103);
}

ARDEL_TEST_MAIN(TestLayoutDefaults)
#include "tst_layout_defaults.moc"
