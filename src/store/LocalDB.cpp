/*
 * Keeps text settings as key/value rows of one SQLite table. The constructor opens the file and
 * prepares the table; the reading and writing methods then send their SQL through run(), which
 * refuses a closed connection, so after a failed start they return false or do nothing. Keys are
 * not unique: a write appends a row, an update changes all rows of its key, and a read takes the
 * oldest one.
 */
#include "store/LocalDB.h"

#include <QAtomicInt>
#include <QDir>
#include <QSqlQuery>
#include <QVariant>

namespace {

QAtomicInt g_connectionCounter;

// A null QString would be bound as SQL NULL, and "key = NULL" matches no row, so null texts become
// empty ones before they reach a statement.
QVariant textValue(const QString& s)
{
    return s.isNull() ? QVariant(QString(QLatin1String(""))) : QVariant(s);
}

const char* const kSeedKeys[] = {
    "last_device", "tarven61_profile", "tarven68_profile", "tarven61k_colormode", "tarven68k_colormode",
};

bool run(QSqlDatabase& db, QSqlQuery& q, const QString& sql, std::initializer_list<QVariant> values = {})
{
    if (!db.isOpen() || !q.prepare(sql))
        return false;
    // Values fill the ? marks by position, so the caller lists them in the order of the marks.
    for (const QVariant& v : values)
        q.addBindValue(v);
    return q.exec();
}

bool run(QSqlDatabase& db, const QString& sql, std::initializer_list<QVariant> values = {})
{
    QSqlQuery q(db);
    return run(db, q, sql, values);
}

const char kCreateTable[] =
    "CREATE TABLE IF NOT EXISTS t_configdata (config_id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "key TEXT, value TEXT)";

} // namespace

LocalDB::LocalDB()
{
    // A connection of its own, never Qt's default one that the profile
    // store works on.
    const QString connection = QStringLiteral("ardel_local_data_%1").arg(g_connectionCounter.fetchAndAddOrdered(1));
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
    m_db.setDatabaseName(QDir::currentPath() + QStringLiteral("/local_data.db"));
    if (!m_db.open())
        return;

    // An empty file (new, or left by an interrupted first start) gets its
    // table and seed rows; an existing table is left as it is.
    QSqlQuery tables(m_db);
    if (!run(m_db, tables, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table'"))
        || !tables.next()) {
        m_db.close();
        return;
    }
    const bool empty = tables.value(0).toInt() == 0;
    // Ends the SELECT so that it no longer holds its read lock when the table is written.
    tables.finish();
    if (empty) {
        createTable();
    } else if (!run(m_db, QLatin1String(kCreateTable))) {
        m_db.close();
    }
}

LocalDB::~LocalDB()
{
    // removeDatabase() wants no QSqlDatabase left on the connection, so m_db is replaced first,
    // and the name is saved before that because an empty handle has none.
    const QString connection = m_db.connectionName();
    if (m_db.isOpen())
        m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(connection);
}

bool LocalDB::openDB()
{
    return m_db.open();
}

void LocalDB::closeDB()
{
    if (m_db.isOpen())
        m_db.close();
}

// Calling this on a filled table keeps its rows and appends the seed rows once more.
void LocalDB::createTable()
{
    if (!m_db.isOpen())
        return;
    // The table and its seed rows go in together or not at all.
    if (!run(m_db, QStringLiteral("SAVEPOINT local_schema")))
        return;
    if (run(m_db, QLatin1String(kCreateTable))) {
        bool seeded = true;
        // The write stands left of && so that it runs for the remaining keys too; one failure is
        // enough to leave seeded false.
        for (const char* key : kSeedKeys)
            seeded = writeConfigData(QLatin1String(key), QStringLiteral("1")) && seeded;
        if (seeded && run(m_db, QStringLiteral("RELEASE local_schema")))
            return;
    }
    // The savepoint opened the transaction itself, so a plain ROLLBACK undoes both table and rows.
    run(m_db, QStringLiteral("ROLLBACK"));
}

void LocalDB::initDatabase()
{
    for (const char* key : kSeedKeys)
        writeConfigData(QLatin1String(key), QStringLiteral("1"));
}

bool LocalDB::writeConfigData(QString key, QString value)
{
    return run(m_db, QStringLiteral("INSERT INTO t_configdata (key, value) VALUES (?, ?)"),
               {textValue(key), textValue(value)});
}

bool LocalDB::readConfigData(QString key, QString& value)
{
    QSqlQuery q(m_db);
    // The lowest config_id wins: with a seed row "1" in place, writing "2" under that key still
    // reads back "1".
    if (!run(m_db, q, QStringLiteral("SELECT value FROM t_configdata WHERE key = ? ORDER BY config_id"),
             {textValue(key)}))
        return false;
    if (q.next()) {
        const QString s = q.value(0).toString();
        value = s.isNull() ? QString(QLatin1String("")) : s;
    }
    // True means the query ran. A missing key leaves value untouched, so callers preset their
    // default.
    return true;
}

bool LocalDB::updateConfigData(QString key, QString value)
{
    return run(m_db, QStringLiteral("UPDATE t_configdata SET value = ? WHERE key = ?"),
               {textValue(value), textValue(key)});
}

void LocalDB::clearTable()
{
    run(m_db, QStringLiteral("DELETE FROM t_configdata"));
}
