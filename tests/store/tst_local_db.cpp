// The local settings store: its own file in the working directory, its own
// connection, seeding and the key/value operations.

#include "StoreTestUtil.h"

#include "store/LocalDB.h"

#include <QDir>
#include <QTemporaryDir>

using namespace storetest;

namespace {

// File-scope, so its contents outlive a test function. It must be cleared before collectWarnings
// is installed, or old messages would count.
QStringList g_warnings;
QtMessageHandler g_previous = nullptr;

void collectWarnings(QtMsgType type, const QMessageLogContext& ctx, const QString& msg)
{
    if (type == QtWarningMsg)
        g_warnings << msg;
    // Passing each message on keeps it in the normal test output; collecting alone would swallow
    // it.
    if (g_previous)
        g_previous(type, ctx, msg);
}

// Rows in the "key|value" form that Inspector::rows builds, in insertion order, because the
// queries compared with it sort by rowid. Reordering the seeding breaks these comparisons even if
// the values stay the same.
const QStringList kSeed = {"last_device|1", "tarven61_profile|1", "tarven68_profile|1",
                           "tarven61k_colormode|1", "tarven68k_colormode|1"};

} // namespace

// LocalDB takes no path and opens its file in the working directory, so init moves the process
// into a new temporary directory for each test and cleanup moves it back. No test sees rows left
// by another.
class TestLocalDB : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir* m_dir = nullptr;
    QString m_oldCwd;

    QString localPath() const { return m_dir->path() + QStringLiteral("/local_data.db"); }

private slots:
    void init()
    {
        m_oldCwd = QDir::currentPath();
        m_dir = new QTemporaryDir;
        QVERIFY(m_dir->isValid());
        QVERIFY(QDir::setCurrent(m_dir->path()));
    }

    void cleanup()
    {
        // Leave the directory first: deleting the QTemporaryDir removes it from disk, and the
        // process would otherwise stand in a directory that no longer exists.
        QDir::setCurrent(m_oldCwd);
        delete m_dir;
        m_dir = nullptr;
    }

    void newFileIsSeeded()
    {
        {
            // The inner scope destroys the store before the Inspector opens the file, so the
            // checks see what was left on disk.
            LocalDB local;
            QString value;
            QVERIFY(local.readConfigData("last_device", value));
            QCOMPARE(value, QStringLiteral("1"));
        }
        Inspector db(localPath());
        QCOMPARE(db.tables(), QStringList{"t_configdata"});
        QCOMPARE(db.rows("SELECT key, value FROM t_configdata ORDER BY rowid"), kSeed);
        QCOMPARE(db.rows("PRAGMA table_info(t_configdata)").size(), 3);
    }

    void reopeningSeedsNothing()
    {
        {
            LocalDB local;
            QVERIFY(local.updateConfigData("last_device", "3"));
        }
        // Seeding again would either reset the 3 to 1 or raise the count above 5.
        LocalDB again;
        QString value;
        QVERIFY(again.readConfigData("last_device", value));
        QCOMPARE(value, QStringLiteral("3"));
        Inspector db(localPath());
        QCOMPARE(db.scalar("SELECT count(*) FROM t_configdata").toInt(), 5);
    }

    void emptyFileIsCompleted()
    {
        // SQLite accepts a zero-byte file as an empty database, so opening works but the table is
        // absent.
        writeFile(localPath(), QByteArray());
        LocalDB local;
        Inspector db(localPath());
        QCOMPARE(db.rows("SELECT key, value FROM t_configdata ORDER BY rowid"), kSeed);
    }

    void valuesAreWrittenReadAndUpdated()
    {
        LocalDB local;
        // The quote, semicolon and comment marker would break SQL built by joining strings; the
        // rest checks that non-ASCII text and a newline survive.
        const QString tricky = QString::fromUtf8("it's; -- \"值\"\n");
        QVERIFY(local.writeConfigData("custom", tricky));
        QString value = QStringLiteral("preset");
        QVERIFY(local.readConfigData("custom", value));
        QCOMPARE(value, tricky);
        QVERIFY(local.updateConfigData("custom", "2"));
        QVERIFY(local.readConfigData("custom", value));
        QCOMPARE(value, QStringLiteral("2"));

        // An unknown key is not an error: reading returns true and leaves the caller's value as it
        // was, and updating returns true without inserting a row.
        value = QStringLiteral("preset");
        QVERIFY(local.readConfigData("missing", value));
        QCOMPARE(value, QStringLiteral("preset"));
        QVERIFY(local.updateConfigData("missing", "1"));
        QVERIFY(local.readConfigData("missing", value));
        QCOMPARE(value, QStringLiteral("preset"));

        // Clearing removes the rows but keeps the table, so the read still succeeds and finds
        // nothing.
        local.clearTable();
        QVERIFY(local.readConfigData("last_device", value));
        QCOMPARE(value, QStringLiteral("preset"));
        Inspector db(localPath());
        QCOMPARE(db.scalar("SELECT count(*) FROM t_configdata").toInt(), 0);

        local.initDatabase();
        QCOMPARE(db.rows("SELECT key, value FROM t_configdata ORDER BY rowid"), kSeed);

        // A closed store refuses reads and writes with false until openDB is called on the same
        // object.
        local.closeDB();
        QVERIFY(!local.readConfigData("last_device", value));
        QVERIFY(!local.writeConfigData("x", "y"));
        QVERIFY(local.openDB());
        QVERIFY(local.writeConfigData("x", "y"));
    }

    void leavesTheProfileStoreAlone()
    {
        QVERIFY(freshStore("ardel65"));
        QVERIFY(DeviceDB::getDBInst()->updateConfigData(1, "sleep_time", "6"));
        const QString defaultFile = QSqlDatabase::database(QSqlDatabase::defaultConnection, false).databaseName();
        const QStringList connections = QSqlDatabase::connectionNames();

        g_warnings.clear();
        g_previous = qInstallMessageHandler(collectWarnings);
        {
            // Two live stores share one file, so a write through the first must be visible to the
            // second. Both are destroyed at the end of this scope, while the handler is still
            // installed, so warnings from closing their connections are collected too.
            LocalDB first;
            LocalDB second;
            QVERIFY(first.updateConfigData("last_device", "4"));
            QString value;
            QVERIFY(second.readConfigData("last_device", value));
            QCOMPARE(value, QStringLiteral("4"));

            // The profile store still works on its own file.
            QVERIFY(DeviceDB::getDBInst()->readConfigData(1, "sleep_time", value));
            QCOMPARE(value, QStringLiteral("6"));
            QCOMPARE(QSqlDatabase::database(QSqlDatabase::defaultConnection, false).databaseName(), defaultFile);
        }
        qInstallMessageHandler(g_previous);
        QCOMPARE(g_warnings, QStringList());
        // Its connections are gone with it.
        QCOMPARE(QSqlDatabase::connectionNames(), connections);
        QString value;
        QVERIFY(DeviceDB::getDBInst()->readConfigData(1, "sleep_time", value));
        QCOMPARE(value, QStringLiteral("6"));
    }

    void unreadableFileIsLeftAlone()
    {
        // 22 bytes repeated 300 times give 6600 bytes without SQLite's file header. SQLite reports
        // such a file only when a statement first reads it, not on opening.
        const QByteArray garbage = QByteArray("not a database at all ").repeated(300);
        writeFile(localPath(), garbage);
        {
            LocalDB local;
            QString value = QStringLiteral("preset");
            QVERIFY(!local.readConfigData("last_device", value));
            QCOMPARE(value, QStringLiteral("preset"));
            QVERIFY(!local.writeConfigData("a", "b"));
            QVERIFY(!local.updateConfigData("a", "b"));
            local.clearTable();
            local.initDatabase();
            local.createTable();
        }
        // Compared after the store is destroyed, so closing it is covered as well as the calls
        // above.
        QCOMPARE(fileBytes(localPath()), garbage);
    }
};

ARDEL_TEST_MAIN(TestLocalDB)
#include "tst_local_db.moc"
