/*
 * Tests the one GData object of the process: finding interface texts by number in an INI table,
 * switching that table with the language id, and keeping the selected device index inside the
 * device list. The cases write to the object's members directly and so share state, which cleanup
 * resets after each case and data row. Lookups read section LAN of the open table and give an
 * empty string for a number that is not there. The selection cases run reading, clamping and
 * settling from the same starting index.
 */
#include "TestMain.h"

#include <QFile>
#include <QSettings>

#include "StateFixture.h"
#include "WidgetFixtures.h"
#include "widgets/GData.h"

namespace {

// Writes a table into the fixture folder, replacing an earlier one of the same name, and returns
// its path. A short write is as fatal as a failed open. The file is closed when the function
// returns, so a reader that opens the path afterwards finds the whole content.
QString writeTable(const QString& name, const QByteArray& content)
{
    const QString path = fixtures::dir() + QLatin1Char('/') + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) != content.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// Points the global state at a table of our own.
void useTable(const QString& path)
{
    // The old settings object is deleted here, so a pointer to it taken earlier must not be used
    // again. The language id stays as it was.
    GData& g = GData::GDataInst();
    delete g.m_lan_settings;
    g.m_lan_settings = new QSettings(path, QSettings::IniFormat);
    // The codec has to be set before the first value is read, or the bytes of a non-ASCII text
    // would not be decoded as UTF-8.
    g.m_lan_settings->setIniCodec("UTF-8");
}

} // namespace

// Qt Test runs the slots in the order they are declared, so startsWithTheEnglishTable has to stay
// the first case to see the untouched state.
class TestGData : public QObject
{
    Q_OBJECT
private slots:
    // The first case sees the state of a starting program; every case puts
    // it back for the next.
    void cleanup() { ardel::test::resetGlobalState(); }

    void startsWithTheEnglishTable()
    {
        GData& g = GData::GDataInst();
        QCOMPARE(g.GetLan(2), QStringLiteral("Close Window"));
        // Comparing addresses shows that both calls return the same object and not an equal copy.
        QCOMPARE(&g, &GData::GDataInst());
        QCOMPARE(g.m_device_type, 0);
        QCOMPARE(g.m_device_index, 0);
        QCOMPARE(g.m_profile, 1);
        QCOMPARE(g.m_key_layer, 0);
        // The id starts at 0 even though the English table is already open.
        QCOMPARE(g.m_lcid, 0);
        QVERIFY(g.m_devices.isEmpty());
        QVERIFY(g.m_lan_settings);
        QCOMPARE(g.m_lan_settings->fileName(), QStringLiteral(":/language/1033.ini"));
        QCOMPARE(g.m_lan_settings->format(), QSettings::IniFormat);
    }

    void programTables_data()
    {
        QTest::addColumn<int>("lcid");
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("text");
        QTest::newRow("English 2") << 1033 << 2 << QStringLiteral("Close Window");
        QTest::newRow("English 861") << 1033 << 861 << QStringLiteral("Animation Upload");
        QTest::newRow("Chinese 2") << 2052 << 2 << QStringLiteral("关闭窗口");
        QTest::newRow("Chinese 861") << 2052 << 861 << QStringLiteral("动画上传");
        // 1031 has no table of its own among these cases and falls back to the English one.
        QTest::newRow("other id is English") << 1031 << 2 << QStringLiteral("Close Window");
        // Text 1 exists only outside section LAN.
        QTest::newRow("English 1") << 1033 << 1 << QString();
        QTest::newRow("Chinese 1") << 2052 << 1 << QString();
    }

    void programTables()
    {
        QFETCH(int, lcid);
        QFETCH(int, id);
        QFETCH(QString, text);
        GData& g = GData::GDataInst();
        g.m_lcid = 0; // always open the table anew
        g.SetLanguageLCID(lcid);
        QCOMPARE(g.GetLan(id), text);
    }

    void getLan_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("text");
        QTest::newRow("plain") << 2 << QStringLiteral("Close");
        QTest::newRow("spaces around =") << 20 << QStringLiteral("Key");
        QTest::newRow("UTF-8") << 21 << QStringLiteral("宏");
        // The quotes in the file matter: QSettings would split an unquoted value at the comma into
        // a string list.
        QTest::newRow("comma text") << 30 << QStringLiteral("Reset, then restart");
        QTest::newRow("missing") << 999 << QString();
        QTest::newRow("only outside LAN") << 1 << QString();
        QTest::newRow("negative") << -1 << QString();
    }

    void getLan()
    {
        QFETCH(int, id);
        QFETCH(QString, text);
        // Number 1 stands only in section info, so a lookup that ignored sections would return
        // "Ardel". The three escaped bytes are one UTF-8 character. A hex digit placed directly
        // after such an escape would become part of it, so keep the line break there.
        useTable(writeTable(QStringLiteral("table.ini"),
                            "[info]\n1=Ardel\n\n[LAN]\n2=Close\n20 = Key\n21=\xe5\xae\x8f\n"
                            "30=\"Reset, then restart\"\n"));
        QCOMPARE(GData::GDataInst().GetLan(id), text);
    }

    void getLanWithoutATable()
    {
        GData& g = GData::GDataInst();
        delete g.m_lan_settings;
        // The pointer is cleared after the delete, so that the lookup meets null instead of a dead
        // object and the language switch has nothing stale to delete.
        g.m_lan_settings = nullptr;
        QCOMPARE(g.GetLan(2), QString());
        // The id must differ from the current one, because setting the same language keeps what is
        // open. From 0 this picks 2052, from 2052 it picks 1033.
        g.SetLanguageLCID(g.m_lcid == 2052 ? 1033 : 2052);
        QVERIFY(g.m_lan_settings);
    }

    void setLanguageLcid_data()
    {
        QTest::addColumn<int>("lcid");
        QTest::addColumn<QString>("table");
        QTest::newRow("Chinese") << 2052 << QStringLiteral(":/language/2052.ini");
        QTest::newRow("English") << 1033 << QStringLiteral(":/language/1033.ini");
        QTest::newRow("German shows English") << 1031 << QStringLiteral(":/language/1033.ini");
        QTest::newRow("back to Chinese") << 2052 << QStringLiteral(":/language/2052.ini");
    }

    void setLanguageLcid()
    {
        QFETCH(int, lcid);
        QFETCH(QString, table);
        GData& g = GData::GDataInst();
        g.SetLanguageLCID(lcid);
        // The object keeps the id that was asked for, not that of the table: after 1031 it holds
        // 1031 while the file is 1033.ini.
        QCOMPARE(g.m_lcid, lcid);
        QCOMPARE(g.m_lan_settings->fileName(), table);
    }

    void sameLanguageKeepsTheOpenTable()
    {
        GData& g = GData::GDataInst();
        // Fixes the current id at 1033 first; useTable then swaps the table without touching the
        // id, so the second call below sees no change of language.
        g.SetLanguageLCID(1033);
        useTable(writeTable(QStringLiteral("own.ini"), "[LAN]\n2=Mine\n"));
        QSettings* before = g.m_lan_settings;
        g.SetLanguageLCID(1033);
        QCOMPARE(g.m_lan_settings, before);
        // The text is checked as well as the pointer, since a newly made object could happen to
        // get the old address.
        QCOMPARE(g.GetLan(2), QStringLiteral("Mine"));
        g.SetLanguageLCID(2052);
        QCOMPARE(g.m_lan_settings->fileName(), QStringLiteral(":/language/2052.ini"));
    }

    // Rows of type 1, 2, ... count; the index before and after the clamp and
    // the row the selection reads before and after it (0: none).
    void selection_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("clamped");
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("after");
        QTest::newRow("no keyboards keep the index") << 0 << 3 << 3 << 0 << 0;
        QTest::newRow("no keyboards, index 0") << 0 << 0 << 0 << 0 << 0;
        QTest::newRow("first") << 3 << 0 << 0 << 1 << 1;
        QTest::newRow("last") << 3 << 2 << 2 << 3 << 3;
        // With three rows, index -4 selects nothing when read, then clamps to 0, whose row has
        // type 1.
        QTest::newRow("below 0 is the first") << 3 << -4 << 0 << 0 << 1;
        QTest::newRow("at the count is the last") << 3 << 3 << 2 << 0 << 3;
        QTest::newRow("far above is the last") << 2 << 9 << 1 << 0 << 2;
        QTest::newRow("one keyboard") << 1 << 1 << 0 << 0 << 1;
    }

    void selection()
    {
        QFETCH(int, count);
        QFETCH(int, index);
        QFETCH(int, clamped);
        QFETCH(int, before);
        QFETCH(int, after);
        GData& g = GData::GDataInst();
        for (int type = 1; type <= count; ++type) {
            // Each row's type is its index plus 1, so the type tells which row was returned and 0
            // is free to mean none. Index 2, for example, is type 3.
            DeviceInfo row;
            row.type = type;
            g.m_devices.append(row);
        }
        g.m_device_index = index;
        // No row has type 7, as the largest count is 3, so any write to the model type would show.
        g.m_device_type = 7;
        const DeviceInfo* seen = g.selectedDevice();
        QCOMPARE(seen ? seen->type : 0, before);
        // Reading the selection must not repair the index; a value out of range only gives null.
        QCOMPARE(g.m_device_index, index);

        const DeviceInfo* row = g.clampDeviceIndex();
        QCOMPARE(row ? row->type : 0, after);
        QCOMPARE(g.m_device_index, clamped);
        // Once clamped, plain reading finds the very same row, or null in both cases when the list
        // is empty.
        QCOMPARE(g.selectedDevice(), row);
        // clampDeviceIndex leaves the model type alone ...
        QCOMPARE(g.m_device_type, 7);

        // ... settleSelection makes it the selected row's (0: none).
        g.m_device_index = index;
        // The index was put back to its raw value, so settleSelection has to do the clamping
        // itself and return the same row.
        QCOMPARE(g.settleSelection(), row);
        QCOMPARE(g.m_device_index, clamped);
        // With no keyboards the type goes from 7 to 0, although the index keeps its value.
        QCOMPARE(g.m_device_type, after);
    }
};

ARDEL_TEST_MAIN(TestGData)
#include "tst_gdata.moc"
