/*
 * Keeps profiles, settings, key assignments, lighting, macros and animations in one SQLite file
 * behind a single shared object. initDB has to accept a file first: it checks it, adds missing
 * tables with their seed rows and sets m_usable, without which openDB and createTable do nothing.
 * Statements go through exec, which takes prepared queries from a cache keyed by their SQL text;
 * run, count, insert and eachRow wrap it and finish the query for its next use. Grouped writes sit
 * in Savepoints, which nest through m_txDepth. Reads report failure through m_lastReadOk, and
 * record lists hold heap objects that the caller must delete.
 */
#include "store/DeviceDB.h"

#include <QMap>
#include <QPair>

#include "store/DataFolder.h"
#include "store/StoreVocabulary.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QStandardPaths>
#include <QVariant>

#include <cstdlib>
#include <initializer_list>

namespace {

// A text as it goes into a statement: a null QString would be bound as NULL,
// so it becomes the empty text.
QVariant textValue(const QString& s)
{
    return s.isNull() ? QVariant(QString(QLatin1String(""))) : QVariant(s);
}

// A text column as it comes out: NULL (or a missing column) reads as empty.
QString readText(const QSqlQuery& q, const char* column)
{
    const QString s = q.value(QLatin1String(column)).toString();
    return s.isNull() ? QString(QLatin1String("")) : s;
}

// A number column: NULL, a missing column or a text that is not a number
// reads as 0.
int readInt(const QSqlQuery& q, const char* column)
{
    return q.value(QLatin1String(column)).toInt();
}

// A row id column: SQLite's 64-bit row id.
qint64 readId(const QSqlQuery& q, const char* column)
{
    return q.value(QLatin1String(column)).toLongLong();
}

// Colours are kept as unsigned 32-bit ARGB values. Rows written whole hold
// them as non-negative numbers, the single-column update as signed ones; both
// give back the same 32 bits.
quint32 readColor(const QSqlQuery& q, const char* column)
{
    // The mask undoes the sign: -16776961 from the single-column update and 4278190335 from a
    // whole row both give 0xFF0000FF.
    return static_cast<quint32>(q.value(QLatin1String(column)).toLongLong() & 0xFFFFFFFFLL);
}

// The complete schema of a profile database, in creation order: each table
// with its column definitions and the index statement that follows it. The
// index statement after t_custommodergb_data names an index that
// t_customrgb_data already owns, so it creates nothing; stored files have
// always looked so.
struct TableSchema
{
    const char* name;
    // columnNames splits this text at every comma, so a definition must not contain one itself, as
    // a type like DECIMAL(5,2) would.
    const char* columns;
    const char* index;   // nullptr: none
};

// A column added here reaches new files only: CREATE TABLE IF NOT EXISTS leaves an existing table
// as it is, and tablesHaveTheirColumns then makes initDB refuse that file. A whole new table is no
// problem, since it is created on the next open.
const TableSchema kSchema[] = {
    {"t_configdata", "config_id INTEGER PRIMARY KEY AUTOINCREMENT, profile INTEGER, key TEXT, value TEXT",
     nullptr},
    {"t_light_data",
     "light_id INTEGER PRIMARY KEY AUTOINCREMENT, profile INTEGER, name TEXT, mode INTEGER, "
     "brightness INTEGER, speed INTEGER, direction INTEGER, colorful INTEGER, colorindex INTEGER, "
     "color_value INTEGER, config_func INTEGER, reserved INTEGER, status INTEGER",
     "CREATE INDEX IF NOT EXISTS lightindex ON t_light_data (light_id)"},
    {"t_key_rgb_data", "rgb_id INTEGER PRIMARY KEY AUTOINCREMENT, light_id INTEGER, keycode INTEGER, "
                       "rgbvalue INTEGER",
     "CREATE INDEX IF NOT EXISTS rgbindex ON t_key_rgb_data (rgb_id)"},
    {"t_keyprofile", "profile_id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT, app TEXT, type INTEGER",
     "CREATE INDEX IF NOT EXISTS keyprofileindex ON t_keyprofile (profile_id)"},
    {"t_key_data",
     "key_id INTEGER PRIMARY KEY AUTOINCREMENT, profile INTEGER, keyvalue INTEGER, fnlayer INTEGER, "
     "layoutkeyvalue INTEGER, layoutkeydesc TEXT, macrotype INTEGER, macrovalue INTEGER, "
     "macro2value INTEGER, macro3value INTEGER, macrodesc TEXT",
     "CREATE INDEX IF NOT EXISTS keyindex ON t_key_data (key_id)"},
    {"t_macro_data", "macro_id INTEGER PRIMARY KEY AUTOINCREMENT, play_times INTEGER, delay_type INTEGER, "
                     "delay_time INTEGER, name TEXT",
     "CREATE INDEX IF NOT EXISTS macroidindex ON t_macro_data (macro_id)"},
    {"t_macrorecord", "record_id INTEGER PRIMARY KEY AUTOINCREMENT, macro_id INTEGER, type INTEGER, "
                      "record_index INTEGER, \"desc\" TEXT, value INTEGER",
     "CREATE INDEX IF NOT EXISTS macrorecordindex ON t_macrorecord (record_id)"},
    {"t_key_otherdata", "macro_value INTEGER PRIMARY KEY AUTOINCREMENT, macro_desc TEXT, param TEXT, type INTEGER",
     "CREATE INDEX IF NOT EXISTS otheridindex ON t_key_otherdata (macro_value)"},
    {"t_customlight_data", "customlight_id INTEGER PRIMARY KEY AUTOINCREMENT, profile INTEGER, name TEXT, "
                           "speed INTEGER, brightness INTEGER",
     "CREATE INDEX IF NOT EXISTS customlightindex ON t_customlight_data (customlight_id)"},
    {"t_customrgb_data", "customrgb_id INTEGER PRIMARY KEY AUTOINCREMENT, customlight_id INTEGER, "
                         "keycode INTEGER, rgbvalue INTEGER, light_mode INTEGER, colortype INTEGER, "
                         "light_type INTEGER",
     "CREATE INDEX IF NOT EXISTS customrgbindex ON t_customrgb_data (customrgb_id)"},
    {"t_custommodergb_data", "customrgb_id INTEGER PRIMARY KEY AUTOINCREMENT, customlight_id INTEGER, "
                             "keycode INTEGER, rgbvalue INTEGER, light_mode INTEGER, colortype INTEGER, "
                             "light_type INTEGER",
     "CREATE INDEX IF NOT EXISTS customrgbindex ON t_custommodergb_data (customrgb_id)"},
    {"t_musiclayer_data", "layer_id INTEGER PRIMARY KEY AUTOINCREMENT, profile INTEGER, name TEXT, "
                          "deviceindex INTEGER, foremode INTEGER, fore_amplitude INTEGER, backmode INTEGER, "
                          "backb_right INTEGER, sel INTEGER",
     "CREATE INDEX IF NOT EXISTS musiclayerindex ON t_musiclayer_data (layer_id)"},
    {"t_ledlayer_data", "led_id INTEGER PRIMARY KEY AUTOINCREMENT, profile INTEGER, type INTEGER, name TEXT, "
                        "frame_size INTEGER, file_dir TEXT, first_file TEXT",
     nullptr},
    {"t_ledframe_data", "frame_id INTEGER PRIMARY KEY AUTOINCREMENT, led_id INTEGER, name TEXT, "
                        "delay_time INTEGER, frame_index INTEGER, file_name TEXT",
     nullptr},
};

// The lookup of one key on one layer (every key write deletes by it, the
// read-back reads by it). Not part of the file format: a file without it
// works the same, only slower, so a file that cannot take it (read-only)
// is used without it.
const char* const kKeyLookupIndex =
    "CREATE INDEX IF NOT EXISTS keylookupindex ON t_key_data (profile, fnlayer, keyvalue)";

// IF NOT EXISTS lets buildSchemaAndSeed run this for each table of the schema, whether the file
// has it or not.
QString createStatement(const TableSchema& table)
{
    return QStringLiteral("CREATE TABLE IF NOT EXISTS ") + QLatin1String(table.name) + QStringLiteral(" (")
        + QLatin1String(table.columns) + QLatin1Char(')');
}

// The column names of a table, lower case as SQLite compares them.
QStringList columnNames(const TableSchema& table)
{
    QStringList names;
    for (const QString& definition : QString::fromLatin1(table.columns).split(QLatin1Char(','))) {
        // Trimmed first, because each piece after a comma starts with a space and its first
        // section would be empty. The piece ' "desc" TEXT' becomes '"desc"' here and 'desc' once
        // the quotes are gone.
        QString name = definition.trimmed().section(QLatin1Char(' '), 0, 0);
        name.remove(QLatin1Char('"'));
        names << name.toLower();
    }
    return names;
}

// Tables emptied by the factory reset, in order (t_ledframe_data is kept).
const char* const kClearedTables[] = {
    "t_configdata", "t_light_data", "t_key_rgb_data", "t_keyprofile", "t_key_data",
    "t_macro_data", "t_key_otherdata", "t_macrorecord", "t_customlight_data",
    "t_customrgb_data", "t_custommodergb_data", "t_musiclayer_data", "t_ledlayer_data",
};

// Configuration rows of a new or cleared profile, in seed order.
struct ConfigSeedRow
{
    QLatin1String key;
    const char* value;
};

const ConfigSeedRow kConfigSeed[] = {
    {ConfigKey::Version, "1.0.1"},
    {ConfigKey::GameMode, "0"},
    {ConfigKey::DisableAltTab, "0"},
    {ConfigKey::DisableAltF4, "0"},
    {ConfigKey::DisableWin, "0"},
    {ConfigKey::SleepLight, "0"},
    {ConfigKey::KeyboardLayout, "0"},
    {ConfigKey::CustomLightRun, "0"},
    {ConfigKey::CurCustomLightMode, "0"},
    {ConfigKey::FnSwitchFunction, "0"},
    {ConfigKey::LedBrightness, "0"},
    {ConfigKey::LedSitRemind, "0"},
    {ConfigKey::SleepTime, "1"},
    {ConfigKey::KeyRespondTime, "2"},
    {ConfigKey::DataMode, "0"},
    {ConfigKey::TimeMode, "0"},
};

// Something other than a file stands at a store's path: a folder, or a link
// that leads nowhere. SQLite would open a folder only to fail on every
// statement, and would create the file a dangling link points at.
bool notAFile(const QFileInfo& info)
{
    // QFileInfo::exists follows links, so a dangling link is a symlink that does not exist. A path
    // with nothing at all on it gives false, which lets initDB create the file there.
    return (info.exists() && !info.isFile()) || (info.isSymLink() && !info.exists());
}

// Refuses ".." anywhere in the name, so "a..b" fails just as "../x" does, while "a.b" passes. A
// zero character would end the path early once it is handed on as a C string.
bool nameIsSafe(const QString& name)
{
    return !name.isEmpty()
        && !name.contains(QLatin1Char('/'))
        && !name.contains(QLatin1Char('\\'))
        && !name.contains(QLatin1String(".."))
        && !name.contains(QChar(0));
}

} // namespace

// A savepoint around a group of statements: released on commit(), rolled
// back when it goes out of scope without one. Outside any transaction it
// begins one, and its release commits.
class DeviceDB::Savepoint
{
public:
    // The depth is read before it is raised: at 0 this savepoint opens the transaction itself and
    // has to end it with a full ROLLBACK. If the SAVEPOINT statement fails, ok() is false, the
    // depth stays as it was and the destructor has nothing to do.
    Savepoint(DeviceDB& db, const char* name)
        : m_store(db), m_name(QLatin1String(name))
    {
        m_outermost = (m_store.m_txDepth == 0);
        m_active = m_store.run(QStringLiteral("SAVEPOINT ") + m_name);
        if (m_active)
            ++m_store.m_txDepth;
    }

    // The methods of the store rely on this: a plain "return false" in the middle of a group of
    // writes undoes the group.
    ~Savepoint()
    {
        if (m_active)
            rollback();
    }

    bool ok() const { return m_active; }

    // Succeeds once at most, as a second call finds the savepoint inactive and returns false. For
    // an inner savepoint the release only merges its changes into the enclosing one, which can
    // still roll them back.
    bool commit()
    {
        if (!m_active)
            return false;
        if (m_store.run(QStringLiteral("RELEASE ") + m_name)) {
            m_active = false;
            --m_store.m_txDepth;
            return true;
        }
        // A failed release is undone right here, so the destructor finds m_active false and does
        // not lower the depth a second time.
        rollback();
        return false;
    }

private:
    void rollback()
    {
        if (m_outermost) {
            // Leaves no transaction behind, also when the release of the
            // outermost savepoint (the commit) has failed.
            m_store.run(QStringLiteral("ROLLBACK"));
        } else {
            // ROLLBACK TO undoes the changes but leaves the savepoint itself on SQLite's stack.
            // The RELEASE takes it off, so that the enclosing savepoint is the innermost one
            // again.
            m_store.run(QStringLiteral("ROLLBACK TO ") + m_name);
            m_store.run(QStringLiteral("RELEASE ") + m_name);
        }
        m_active = false;
        --m_store.m_txDepth;
    }

    DeviceDB& m_store;
    QString m_name;
    // Fixed when the savepoint is opened; it chooses between ending the whole transaction and
    // undoing just this level.
    bool m_outermost = false;
    // True from a successful SAVEPOINT until the one commit or rollback that ends it, so m_txDepth
    // goes down exactly once for each time it went up.
    bool m_active = false;
};

// The object is built on the first call and lives until the program ends; callers share it and
// must not delete it.
DeviceDB* DeviceDB::getDBInst()
{
    static DeviceDB inst;
    return &inst;
}

// Opens nothing. Until initDB has opened a file, statement() returns nullptr, so writes fail and
// counts read as 0.
DeviceDB::DeviceDB()
    : m_defaultProfile(QStringLiteral("Profile"))
{
}

DeviceDB::~DeviceDB()
{
    // The queries go before the connection, because SQLite does not fully close a connection that
    // still has prepared statements.
    dropStatements();
    if (m_db.isValid() && m_db.isOpen())
        m_db.close();
}

// Returns the one cached query for this SQL text, preparing it on first use, or nullptr when the
// file is closed or the text does not prepare. The cache owns the query. As equal texts share one
// object, a row callback must not run the same SQL that is being stepped through: it would restart
// the outer query.
QSqlQuery* DeviceDB::statement(const QString& sql)
{
    if (!m_db.isValid() || !m_db.isOpen())
        return nullptr;
    auto it = m_statements.constFind(sql);
    if (it != m_statements.constEnd())
        return it.value();
    auto* q = new QSqlQuery(m_db);
    // This instance outlives Qt's own statics (it is made before them), and
    // a query deleted after those cannot free its result. The connection and
    // its statements are therefore closed at exit, by a handler registered
    // after Qt's statics exist (so it runs before they go), also when the
    // program ends through exit().
    static const bool closedAtExit = std::atexit([] { DeviceDB::getDBInst()->closeDB(); }) == 0;
    Q_UNUSED(closedAtExit);
    // A text that fails to prepare is not cached, so it is tried afresh next time, for instance
    // once its table has been created.
    if (!q->prepare(sql)) {
        delete q;
        return nullptr;
    }
    m_statements.insert(sql, q);
    return q;
}

// Values are bound by position, so their number and order must match the question marks in the
// SQL. The returned query is still active: the caller reads from it and then calls finish(), but
// does not delete it. After a failure the query is gone from the cache and nullptr is returned.
QSqlQuery* DeviceDB::exec(const QString& sql, std::initializer_list<QVariant> values)
{
    QSqlQuery* q = statement(sql);
    if (!q)
        return nullptr;
    int position = 0;
    for (const QVariant& v : values)
        q->bindValue(position++, v);
    if (!q->exec()) {
        // Prepared again on its next use (the schema may have changed).
        m_statements.remove(sql);
        delete q;
        return nullptr;
    }
    return q;
}

// Each pointer that statement() or exec() gave out dangles after this, so it must not run while
// rows are being read, for example from a row callback.
void DeviceDB::dropStatements()
{
    qDeleteAll(m_statements);
    m_statements.clear();
}

// True means that the statement ran, not that it changed something: an UPDATE or DELETE that
// matches no row succeeds too.
bool DeviceDB::run(const QString& sql, std::initializer_list<QVariant> values)
{
    QSqlQuery* q = exec(sql, values);
    if (!q)
        return false;
    // finish() resets the statement, so it holds no read lock on the file, yet it stays prepared
    // for the next call.
    q->finish();
    return true;
}

// Gives the first column of the first row. A failed read also returns 0, so a caller who must tell
// it from a real zero looks at m_lastReadOk straight afterwards, before another read overwrites
// it.
int DeviceDB::count(const QString& sql, std::initializer_list<QVariant> values)
{
    QSqlQuery* q = exec(sql, values);
    m_lastReadOk = q && q->next();
    if (!q)
        return 0;
    const int n = m_lastReadOk ? q->value(0).toInt() : 0;
    q->finish();
    return n;
}

// Returns the new row's id, or 0 on failure. The two cannot be confused, because the AUTOINCREMENT
// ids of these tables start at 1.
qint64 DeviceDB::insert(const QString& sql, std::initializer_list<QVariant> values)
{
    QSqlQuery* q = exec(sql, values);
    if (!q)
        return 0;
    const qint64 id = q->lastInsertId().toLongLong();
    q->finish();
    return id;
}

// Hands the rows to onRow one by one. No rows at all still counts as success. When a later row
// fails, onRow has already seen the earlier ones, so a caller that collects rows has to throw them
// away itself, as readRecords does.
bool DeviceDB::eachRow(const QString& sql, std::initializer_list<QVariant> values, const RowReader& onRow,
                       bool firstOnly)
{
    QSqlQuery* q = exec(sql, values);
    if (!q) {
        m_lastReadOk = false;
        return false;
    }
    while (q->next()) {
        onRow(*q);
        if (firstOnly)
            break;
    }
    // A row that could not be stepped to (a damaged page) fails the read.
    m_lastReadOk = q->lastError().type() == QSqlError::NoError;
    q->finish();
    return m_lastReadOk;
}

// Returns true without calling onRow when no row matches. Callers therefore set their result
// beforehand or use a flag, as readConfigData does with found.
bool DeviceDB::firstRow(const QString& sql, std::initializer_list<QVariant> values, const RowReader& onRow)
{
    return eachRow(sql, values, onRow, true);
}

// Fills list with one new record for each row and returns their number. It is all or nothing:
// after a failed read the list is empty and the result 0, the same as for no rows, and only
// m_lastReadOk tells the two apart.
template <typename T, typename Fill>
int DeviceDB::readRecords(const QString& sql, std::initializer_list<QVariant> values, QVector<T*>& list, Fill fill)
{
    // The old records are deleted, not merely dropped, so a list passed in again must own its
    // pointers and nobody may still be using them.
    qDeleteAll(list);
    list.clear();
    const bool ran = eachRow(sql, values, [&list, &fill](const QSqlQuery& q) {
        auto* record = new T;
        fill(q, *record);
        list.append(record);
    });
    if (!ran) {
        qDeleteAll(list);
        list.clear();
        return 0;
    }
    return list.size();
}

// ---------------------------------------------------------------------------
// Database file, schema, seeding and clearing

bool DeviceDB::initDB(QString name)
{
    const QString defaultName = QLatin1String(QSqlDatabase::defaultConnection);
    // The default connection is registered just once; later calls reuse it and only change the
    // file it points at. The middle case picks up a connection registered elsewhere, and the false
    // argument keeps it from being opened with its former settings.
    if (!QSqlDatabase::contains(defaultName)) {
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
    } else if (!m_db.isValid()) {
        m_db = QSqlDatabase::database(defaultName, false);
    }
    // The former file is closed before the path and options change, since these take effect only
    // on the next open(). Its cached statements go with it.
    closeDB();
    // Stays false through each early return below, so a refused file cannot be opened again by
    // openDB or createTable.
    m_usable = false;
    // Kept even when the name is refused, because fileProblem works out its answer from this name.
    m_lastName = name;

    // The name becomes part of a path: it must stay a plain file name
    // inside the data directory.
    if (!nameIsSafe(name))
        return false;

    const QString dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (!ardel::makeDataFolder(dir))
        return false;

    const QString path = dir + QLatin1Char('/') + name + QStringLiteral(".db");
    // A path with nothing on it passes, and open() then creates the file.
    if (notAFile(QFileInfo(path)))
        return false;
    m_db.setDatabaseName(path);
    // A file another program holds locked is told at once rather than after
    // SQLite's default five seconds of waiting on the GUI thread; a second
    // copy of this program never gets this far (it stops at its lock file).
    m_db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=250"));
    if (!m_db.open())
        return false;

    // A file that SQLite cannot read as a database (garbage, truncated), or
    // whose tables are not shaped as ours, is left exactly as it is and the
    // store stays closed.
    bool sound = false;
    // quick_check answers with a single row "ok" for an intact file and with a list of problems
    // otherwise. If the file is locked or is no database, exec returns nullptr and sound stays
    // false.
    if (QSqlQuery* check = exec(QStringLiteral("PRAGMA quick_check"))) {
        sound = check->next() && check->value(0).toString() == QLatin1String("ok");
        check->finish();
    }
    QStringList existing;
    // sound doubles as the result of listing the tables, so a file whose table list cannot be read
    // is refused below like a damaged one.
    if (sound)
        existing = existingTables(sound);
    // The order matters: the columns are compared before buildSchemaAndSeed writes anything, which
    // is what leaves a refused file unchanged.
    if (!sound || !tablesHaveTheirColumns(existing)
        // An empty file, or one left half-built (a first start that was
        // cut short, a table dropped), gets its missing tables, each with
        // the seed rows a new file has.
        || !buildSchemaAndSeed(existing, false)) {
        closeDB();
        return false;
    }
    m_usable = true;
    return true;
}

// Explains the outcome of the last initDB by looking at the file again: first the name, then what
// stands at the path, the access rights and last the contents. If path is given, it receives the
// file concerned, or the folder when that is what is missing.
DeviceDB::FileProblem DeviceDB::fileProblem(QString* path)
{
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    const QString file = dir + QLatin1Char('/') + m_lastName + QStringLiteral(".db");
    if (path)
        *path = file;
    if (!nameIsSafe(m_lastName))
        return m_usable ? FileProblem::None : FileProblem::Damaged;
    const QFileInfo info(file);
    if (notAFile(info))
        return FileProblem::NotAFile;
    if (!info.exists()) {
        if (m_usable)
            return FileProblem::None;
        // With no folder the file could not be created either, so the folder is the path worth
        // showing.
        if (path && !QFileInfo(dir).isDir())
            *path = dir;
        return FileProblem::CannotCreate;
    }
    // The folder has to be writable as well as the file, because SQLite creates its journal beside
    // the database.
    if (!info.isReadable() || !info.isWritable() || !QFileInfo(dir).isWritable())
        return FileProblem::NotWritable;
    // The open that just succeeded checked the file and its tables already.
    if (m_usable)
        return FileProblem::None;

    // A look of its own on the file: read only, no waiting for a lock.
    const QString probeName = QStringLiteral("ardel_store_probe");
    FileProblem problem = FileProblem::None;
    {
        // A connection under its own name leaves m_db untouched. The inner block matters: probe
        // and check must be destroyed before removeDatabase, which otherwise finds the connection
        // still in use.
        QSqlDatabase probe = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), probeName);
        probe.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=0"));
        probe.setDatabaseName(file);
        if (!probe.open()) {
            problem = FileProblem::NotWritable;
        } else {
            QSqlQuery check(probe);
            if (!check.exec(QStringLiteral("PRAGMA quick_check"))) {
                // SQLite keeps the primary error code in the low byte of an extended one: 261, a
                // busy variant, & 0xFF gives 5 and is reported as Locked.
                const int code = check.lastError().nativeErrorCode().toInt() & 0xFF;
                problem = (code == 5 || code == 6) ? FileProblem::Locked   // SQLITE_BUSY, SQLITE_LOCKED
                                                   : FileProblem::Damaged;
            } else if (!check.next() || check.value(0).toString() != QLatin1String("ok")) {
                problem = FileProblem::Damaged;
            } else {
                problem = missingColumns(probe) ? FileProblem::Damaged
                    : m_usable                  ? FileProblem::None
                                                : FileProblem::Locked;  // it was locked when it was opened
            }
            check.finish();
        }
        probe.close();
    }
    QSqlDatabase::removeDatabase(probeName);
    return problem;
}

// Renames the file at path to a free name and then opens reopenName. The result speaks of the
// rename only; whether the store is usable afterwards is known from m_usable or fileProblem.
bool DeviceDB::moveFileAside(const QString& path, const QString& reopenName, const QDateTime& now)
{
    // SQLite has to let go of the file before it is renamed.
    closeDB();
    const QString base = path + QStringLiteral(".damaged-") + now.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside = base;
    // Looks for a free name, since QFile::rename does not overwrite: when base is taken, base~2 is
    // tried, then base~3 and so on.
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = base + QLatin1Char('~') + QString::number(n);
    const bool moved = QFile::rename(path, aside);
    if (moved) {
        // The side files move along under the matching new name. A journal left behind would be
        // taken for that of a new file created at the old path, and the moved database would lose
        // the changes it still needs.
        for (const char* suffix : {"-journal", "-wal", "-shm"}) {
            const QString side = path + QLatin1String(suffix);
            if (QFileInfo::exists(side))
                QFile::rename(side, aside + QLatin1String(suffix));
        }
    }
    // Runs even if the rename failed; in that case the same file may simply be tried again.
    initDB(reopenName);
    return moved;
}

// The counterpart of tablesHaveTheirColumns for a connection other than m_db: it uses plain
// queries, because the statement cache belongs to the store's own connection. Extra columns do not
// matter.
bool DeviceDB::missingColumns(const QSqlDatabase& file)
{
    // The file's tables against the columns a new file gives them: a table
    // that lacks a column makes its operations fail. A missing table is made
    // again by the next open.
    for (const TableSchema& table : kSchema) {
        QStringList have;
        QSqlQuery q(file);
        // The column at index 1 of table_info is the name. A table that the file lacks yields no
        // rows, so have stays empty and the table is skipped.
        if (q.exec(QStringLiteral("PRAGMA table_info(\"%1\")").arg(QLatin1String(table.name)))) {
            while (q.next())
                have.append(q.value(1).toString().toLower());
        }
        if (have.isEmpty())
            continue;
        for (const QString& column : columnNames(table)) {
            if (!have.contains(column))
                return true;
        }
    }
    return false;
}

// May be called repeatedly and on a store that was never opened. It must not run while a Savepoint
// is alive, whose end would then lower a depth that has already been set back to 0.
void DeviceDB::closeDB()
{
    dropStatements();
    if (m_db.isValid() && m_db.isOpen())
        m_db.close();
    // Closing ends any open transaction. With an old depth left standing, the next Savepoint would
    // take itself for an inner one and never issue the full ROLLBACK.
    m_txDepth = 0;
}

// Opens with the path and options that initDB set, and does not check the contents or the schema
// again.
bool DeviceDB::openDB()
{
    // Only a file that the last initDB accepted is opened again.
    if (!m_db.isValid() || !m_usable)
        return false;
    // Gives the reopened connection an empty statement cache and a transaction depth of 0.
    closeDB();
    return m_db.open();
}

// Passes seedAll as true, so each call inserts the macro slots and the settings, also into tables
// that already exist. initDB passes false and seeds just the tables it creates.
void DeviceDB::createTable()
{
    // Never on a file that the last initDB refused.
    if (!m_db.isValid() || !m_usable)
        return;
    if (!m_db.isOpen() && !m_db.open())
        return;
    bool ok = false;
    const QStringList existing = existingTables(ok);
    if (ok)
        buildSchemaAndSeed(existing, true);
}

// Names come back in lower case, so callers compare them with lower-case names. ok is false when
// the read failed, which an empty list alone would not show.
QStringList DeviceDB::existingTables(bool& ok)
{
    QStringList names;
    ok = eachRow(QStringLiteral("SELECT lower(name) FROM sqlite_master WHERE type = 'table'"), {},
                 [&names](const QSqlQuery& q) { names << q.value(0).toString(); });
    return names;
}

// Tables missing from the file pass, as they are created afterwards, and so do extra columns. One
// missing column, or a column list that cannot be read, refuses the file.
bool DeviceDB::tablesHaveTheirColumns(const QStringList& existing)
{
    for (const TableSchema& table : kSchema) {
        if (!existing.contains(QString::fromLatin1(table.name).toLower()))
            continue;
        QStringList columns;
        if (!eachRow(QStringLiteral("SELECT lower(name) FROM pragma_table_info(?)"), {QLatin1String(table.name)},
                     [&columns](const QSqlQuery& q) { columns << q.value(0).toString(); }))
            return false;
        for (const QString& column : columnNames(table)) {
            if (!columns.contains(column))
                return false;
        }
    }
    return true;
}

// Each early return below rolls back the tables, indexes and seed rows made so far, so a file is
// never left with a part of them by this method.
bool DeviceDB::buildSchemaAndSeed(const QStringList& existing, bool seedAll)
{
    Savepoint sp(*this, "schema");
    if (!sp.ok())
        return false;
    bool newMacroSlots = seedAll;
    bool newConfig = seedAll;
    for (const TableSchema& table : kSchema) {
        const QString name = QLatin1String(table.name);
        // Taken from the list read beforehand, because CREATE TABLE IF NOT EXISTS does not tell
        // whether it created something.
        const bool created = !existing.contains(name.toLower());
        // For a table that exists this writes nothing, which lets a complete but read-only file
        // get through.
        if (!run(createStatement(table)))
            return false;
        if (table.index && !run(QLatin1String(table.index)))
            return false;
        if (created && name == QLatin1String("t_macro_data"))
            newMacroSlots = true;
        if (created && name == QLatin1String("t_configdata"))
            newConfig = true;
    }
    // The seed rows of the tables created here, in the order of a new file.
    if (newMacroSlots && !seedMacroSlots())
        return false;
    if (newConfig && !seedConfig(kStoreProfile))
        return false;
    // Returns no result on purpose of the schema: a missing lookup index must not make the file
    // unusable.
    addLookupIndex();
    return sp.commit();
}

// The savepoint of its own confines a failure to the index, and the enclosing schema savepoint can
// still commit.
void DeviceDB::addLookupIndex()
{
    // Where the file cannot take it (read-only), it is done without.
    Savepoint sp(*this, "key_lookup");
    if (sp.ok() && run(QLatin1String(kKeyLookupIndex)))
        sp.commit();
}

// Adds both groups of seed rows or neither. It does not look for rows that are already there.
void DeviceDB::initDatabase()
{
    Savepoint sp(*this, "seed");
    if (sp.ok() && seedRows())
        sp.commit();
}

bool DeviceDB::seedRows()
{
    return seedMacroSlots() && seedConfig(kStoreProfile);
}

// In an empty table whose id counter is fresh, the slot named M0 gets macro_id 1, M1 gets 2 and so
// on. The loop stops at the first failure and leaves it to the caller's savepoint to remove the
// slots already added.
bool DeviceDB::seedMacroSlots()
{
    for (int i = 0; i < kStoreMacroSlots; ++i) {
        if (InserMacroData(QStringLiteral("M") + QString::number(i)) == 0)
            return false;
    }
    return true;
}

void DeviceDB::clearTable()
{
    restoreSeedRows();
}

// Empties the listed tables and seeds them again as one unit; if a step fails, the former contents
// remain.
bool DeviceDB::restoreSeedRows()
{
    Savepoint sp(*this, "factory_reset");
    if (!sp.ok())
        return false;
    for (const char* table : kClearedTables) {
        if (!run(QStringLiteral("DELETE FROM ") + QLatin1String(table)))
            return false;
    }
    // SQLite keeps the AUTOINCREMENT counters in this table. Without clearing it the macro slots
    // would not start at id 1 again but continue after the highest id ever used.
    if (!run(QStringLiteral("DELETE FROM sqlite_sequence")))
        return false;
    if (!seedRows())
        return false;
    return sp.commit();
}

// Replaces the key map and reads it back before it is committed. With restore the other listed
// tables are reset too, otherwise only the key rows of profile go. The savepoints of the methods
// called here nest inside runTransaction, so a failed insert or comparison brings back everything
// that was stored before.
bool DeviceDB::storeFactoryKeyMap(int profile, const QVector<KeyboardKey>& defaults, bool restore)
{
    return runTransaction([&]() {
        if (restore ? !restoreSeedRows() : !ResetProfile(profile))
            return false;
        return InsertKeyData(defaults) && holdsExactly(profile, defaults);
    });
}

// Compares the kind and function of each key, not its descriptions. The entries of defaults are
// expected to carry the same profile, as only that profile's rows are read back.
bool DeviceDB::holdsExactly(int profile, const QVector<KeyboardKey>& defaults)
{
    // (key, layer) -> (kind, function)
    QMap<QPair<int, int>, QPair<int, int>> expected;
    // Skips what storeKey gives no row: key 0 and function 0. Of two entries for the same key and
    // layer the later one replaces the earlier, just as storeKey's delete and insert do.
    for (const KeyboardKey& key : defaults) {
        if (key.keyvalue != 0 && key.macrovalue != 0)
            expected.insert(qMakePair(key.keyvalue, key.fnlayer), qMakePair(key.macrotype, key.macrovalue));
    }
    int rows = 0;
    // Only layers 0 to 3 are read. A default on layer 4 would be in expected but never in rows,
    // and the sizes below would differ.
    for (int layer = 0; layer < 4; ++layer) {
        QVector<KeyboardKey*> keys;
        QueryKeyDataInfo(profile, layer, keys);
        bool same = lastReadOk();
        for (const KeyboardKey* key : qAsConst(keys)) {
            const auto it = expected.constFind(qMakePair(key->keyvalue, key->fnlayer));
            same = same && it != expected.constEnd() && it.value() == qMakePair(key->macrotype, key->macrovalue);
        }
        rows += keys.size();
        // The records belong to this method, so they are deleted before the early return can be
        // taken.
        qDeleteAll(keys);
        if (!same)
            return false;
    }
    // The loop finds wrong rows; the sizes find missing ones: with 15 expected and 14 read the
    // result is false. QueryKeyMacroCount covers all profiles and layers, so a key row stored
    // elsewhere in the table fails the comparison too.
    return rows == expected.size() && QueryKeyMacroCount() == rows;
}

void DeviceDB::setDefaultProfile(QString name)
{
    m_defaultProfile = name;
}

qint64 DeviceDB::InserMacroData(QString name)
{
    return insert(QStringLiteral("INSERT INTO t_macro_data (play_times, delay_type, delay_time, name) "
                                 "VALUES (?, ?, ?, ?)"),
                  {1, MacroDelay::Recorded, 0, textValue(name)});
}

// ---------------------------------------------------------------------------
// Configuration values

bool DeviceDB::seedConfig(int profile)
{
    // Carries on after a failed row and reports it at the end. Under a Savepoint the caller then
    // drops all of them; when called through writeConfigData(profile), the rows that succeeded
    // stay.
    bool all = true;
    for (const auto& row : kConfigSeed) {
        if (!writeConfigData(profile, row.key, QLatin1String(row.value)))
            all = false;
    }
    return all;
}

void DeviceDB::writeConfigData(int profile)
{
    seedConfig(profile);
}

// Always adds a row, since the table has no unique constraint on profile and key. For a key that
// may exist already use storeConfigData: readConfigData takes the oldest row, so a second one
// would go unseen.
bool DeviceDB::writeConfigData(int profile, QString key, QString value)
{
    return run(QStringLiteral("INSERT INTO t_configdata (profile, key, value) VALUES (?, ?, ?)"),
               {profile, textValue(key), textValue(value)});
}

// The result tells whether the read worked, not whether the key exists. For a missing key it
// returns true and leaves value as the caller passed it, apart from the two screen clock keys,
// which come back as "0".
bool DeviceDB::readConfigData(int profile, QString key, QString& value)
{
    bool found = false;
    if (!firstRow(QStringLiteral("SELECT value FROM t_configdata WHERE profile = ? AND key = ? "
                                 "ORDER BY config_id"),
                  {profile, textValue(key)}, [&](const QSqlQuery& q) {
                      value = readText(q, "value");
                      found = true;
                  }))
        return false;
    if (found)
        return true;
    // Files made before the screen clock existed lack its two keys; they
    // are added on first use.
    if (key == ConfigKey::DataMode || key == ConfigKey::TimeMode) {
        // Its result is not looked at: if the row cannot be added, the caller still gets "0" and
        // the next read tries again.
        writeConfigData(profile, key, QStringLiteral("0"));
        value = QStringLiteral("0");
    }
    return true;
}

// A missing key and a text that is not a decimal number both give 0: "12" reads as 12, while "abc"
// and "0x1F" read as 0. Only when the read itself fails does number keep its old value.
bool DeviceDB::readConfigNumber(int profile, QString key, int& number)
{
    QString text;
    if (!readConfigData(profile, key, text))
        return false;
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    number = ok ? value : 0;
    return true;
}

// Succeeds without storing anything when the key has no row; storeConfigData adds the row in that
// case.
bool DeviceDB::updateConfigData(int profile, QString key, QString value)
{
    return run(QStringLiteral("UPDATE t_configdata SET value = ? WHERE profile = ? AND key = ?"),
               {textValue(value), profile, textValue(key)});
}

// Updates first and inserts only if no row matched, so repeated calls keep a single row for each
// key.
bool DeviceDB::storeConfigData(int profile, QString key, QString value)
{
    QSqlQuery* q = exec(QStringLiteral("UPDATE t_configdata SET value = ? WHERE profile = ? AND key = ?"),
                        {textValue(value), profile, textValue(key)});
    if (!q)
        return false;
    // Read before finish() ends the query. SQLite counts the rows that matched even if the value
    // stays the same, so storing "1" over "1" gives 1 and no second row is added.
    const int changed = q->numRowsAffected();
    q->finish();
    // The update changed nothing, so a failed insert loses nothing either.
    return changed > 0 || writeConfigData(profile, key, value);
}

// ---------------------------------------------------------------------------
// What did not reach the keyboard

namespace {

// Not part of kSchema: the table is created by storeUnsent when there is something to keep, and
// initDB neither requires nor checks it.
const QString kUnsentTable = QStringLiteral("t_unsent");

} // namespace

// Looks for the table first, because a SELECT on a missing table fails in the same way as a
// damaged file. No table or no row reads as 0 and 0 with success; on false the two values say
// nothing.
bool DeviceDB::readUnsent(int& parts, int& lightModes)
{
    const int tables =
        count(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?"), {kUnsentTable});
    if (!m_lastReadOk)
        return false;
    parts = 0;
    lightModes = 0;
    if (tables == 0)
        return true;
    return firstRow(QStringLiteral("SELECT parts, light_modes FROM t_unsent WHERE unsent_id = 1"), {},
                    [&](const QSqlQuery& q) {
                        parts = q.value(0).toInt();
                        lightModes = q.value(1).toInt();
                    });
}

// The table holds one row, with id 1, that each call replaces. When both values are 0, an existing
// table gets zeros written into that row, so older values do not come back.
bool DeviceDB::storeUnsent(int parts, int lightModes)
{
    if (parts == 0 && lightModes == 0) {
        // Nothing to keep: a file without the table stays as it is.
        const int tables = count(
            QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?"), {kUnsentTable});
        if (!m_lastReadOk)
            return false;
        if (tables == 0)
            return true;
    } else if (!run(QStringLiteral("CREATE TABLE IF NOT EXISTS t_unsent (unsent_id INTEGER PRIMARY KEY, "
                                   "parts INTEGER, light_modes INTEGER)"))) {
        return false;
    }
    return run(QStringLiteral("INSERT OR REPLACE INTO t_unsent (unsent_id, parts, light_modes) VALUES (1, ?, ?)"),
               {parts, lightModes});
}

// ---------------------------------------------------------------------------
// Key assignments

namespace {

void fillKey(const QSqlQuery& q, KeyboardKey& key)
{
    key.key_id = readId(q, "key_id");
    key.profile = readInt(q, "profile");
    key.keyvalue = readInt(q, "keyvalue");
    key.fnlayer = readInt(q, "fnlayer");
    key.layoutkeyvalue = readInt(q, "layoutkeyvalue");
    key.layoutkeydesc = readText(q, "layoutkeydesc");
    key.macrotype = readInt(q, "macrotype");
    key.macrovalue = readInt(q, "macrovalue");
    key.macro2value = readInt(q, "macro2value");
    key.macro3value = readInt(q, "macro3value");
    key.macrodesc = readText(q, "macrodesc");
}

// Goes with the one-column SELECT of QueryKeyData; the other fields stay as a new KeyboardKey has
// them.
void fillKeyValue(const QSqlQuery& q, KeyboardKey& key)
{
    key.keyvalue = readInt(q, "keyvalue");
}

} // namespace

// Replaces the assignment of one key on one layer of a profile. Key 0 is skipped and function 0
// merely removes the row; both return true with newId 0. For example, key 20 on layer 1 with
// function 240 replaces whatever row it had, and the same key with function 0 then leaves it
// without one.
bool DeviceDB::storeKey(const KeyboardKey& key, qint64& newId)
{
    newId = 0;
    if (key.keyvalue == 0)
        return true;

    // The delete and the insert stand or fall together: a failed insert
    // keeps the key's earlier assignment.
    Savepoint sp(*this, "key_row");
    if (!sp.ok())
        return false;
    if (!run(QStringLiteral("DELETE FROM t_key_data WHERE profile = ? AND keyvalue = ? AND fnlayer = ?"),
             {key.profile, key.keyvalue, key.fnlayer}))
        return false;
    // An unassigned key is kept as the absence of a row, which GetKetMacroValue reads back as 0.
    if (key.macrovalue == 0)
        return sp.commit();

    const qint64 id = insert(
        QStringLiteral("INSERT INTO t_key_data (profile, keyvalue, fnlayer, layoutkeyvalue, layoutkeydesc, "
                       "macrotype, macrovalue, macro2value, macro3value, macrodesc) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {key.profile, key.keyvalue, key.fnlayer, key.layoutkeyvalue, textValue(key.layoutkeydesc),
         key.macrotype, key.macrovalue, key.macro2value, key.macro3value, textValue(key.macrodesc)});
    // newId is set only after the commit, so a failure leaves it at 0.
    if (id == 0 || !sp.commit())
        return false;
    newId = id;
    return true;
}

// Returns 0 for a failure as well as for a skipped key and a removed assignment; the overload that
// takes a vector reports failures as a bool.
qint64 DeviceDB::InsertKeyData(KeyboardKey key)
{
    qint64 id = 0;
    storeKey(key, id);
    return id;
}

// Undoes all that work has written when it returns false or throws, as the savepoint is then
// destroyed without a commit. work may call methods with savepoints of their own, but must not
// close or reopen the store.
bool DeviceDB::runTransaction(const std::function<bool()>& work)
{
    Savepoint sp(*this, "work");
    if (!sp.ok())
        return false;
    if (!work())
        return false;
    return sp.commit();
}

// False does not mean that nothing was stored: the records that succeeded are committed. A caller
// that wants all or nothing wraps the call in runTransaction, as storeFactoryKeyMap does.
bool DeviceDB::InsertKeyData(QVector<KeyboardKey> keys)
{
    // One transaction for the whole vector; each record keeps its own
    // savepoint, so a record that fails leaves the others stored.
    Savepoint sp(*this, "key_rows");
    if (!sp.ok())
        return false;
    bool all = true;
    qint64 id = 0;
    for (const KeyboardKey& key : keys) {
        if (!storeKey(key, id))
            all = false;
    }
    // The commit stands first in the condition so that it runs even when a record has failed; the
    // other way round the good records would be rolled back.
    return sp.commit() && all;
}

// Leaves key unchanged and still returns true if the key has no row, so the caller should pass in
// a record it can recognise as unfilled.
bool DeviceDB::QueryKeyDataInfo(int profile, int keyvalue, int fnlayer, KeyboardKey& key)
{
    return firstRow(QStringLiteral("SELECT * FROM t_key_data WHERE profile = ? AND keyvalue = ? AND fnlayer = ? "
                                   "ORDER BY key_id"),
                    {profile, keyvalue, fnlayer}, [&key](const QSqlQuery& q) { fillKey(q, key); });
}

int DeviceDB::QueryKeyDataInfo(int profile, int fnlayer, QVector<KeyboardKey*>& keys)
{
    return readRecords(QStringLiteral("SELECT * FROM t_key_data WHERE profile = ? AND fnlayer = ? ORDER BY key_id"),
                       {profile, fnlayer}, keys, fillKey);
}

int DeviceDB::QueryKeyData(int profile, int fnlayer, QVector<KeyboardKey*>& keys)
{
    return readRecords(QStringLiteral("SELECT keyvalue FROM t_key_data WHERE profile = ? AND fnlayer = ? "
                                      "ORDER BY key_id"),
                       {profile, fnlayer}, keys, fillKeyValue);
}

// Gives 0 for a key without a row and also when the read fails; m_lastReadOk tells which it was.
int DeviceDB::GetKetMacroValue(int profile, int keyvalue, int fnlayer)
{
    int macrovalue = 0;
    firstRow(QStringLiteral("SELECT macrovalue FROM t_key_data WHERE profile = ? AND keyvalue = ? "
                            "AND fnlayer = ? ORDER BY key_id"),
             {profile, keyvalue, fnlayer},
             [&macrovalue](const QSqlQuery& q) { macrovalue = readInt(q, "macrovalue"); });
    return macrovalue;
}

// Counts across all layers of the profile the rows whose function is 240.
int DeviceDB::QueryWireModeKeyMacro(int profile)
{
    return count(QStringLiteral("SELECT count(*) FROM t_key_data WHERE profile = ? AND macrovalue = ?"),
                 {profile, 240});
}

// Counts the rows of all profiles and layers, which is what holdsExactly relies on.
int DeviceDB::QueryKeyMacroCount()
{
    return count(QStringLiteral("SELECT count(*) FROM t_key_data"));
}

// Removes the key assignments only; the profile's settings and lighting rows stay.
bool DeviceDB::ResetProfile(int profile)
{
    return run(QStringLiteral("DELETE FROM t_key_data WHERE profile = ?"), {profile});
}

// ---------------------------------------------------------------------------
// Lighting modes

namespace {

void fillLight(const QSqlQuery& q, LightInfo& info)
{
    info.light_id = readId(q, "light_id");
    info.profile = readInt(q, "profile");
    info.name = readText(q, "name");
    info.mode = readInt(q, "mode");
    info.brightness = readInt(q, "brightness");
    info.speed = readInt(q, "speed");
    info.direction = readInt(q, "direction");
    info.colorful = readInt(q, "colorful");
    info.colorindex = readInt(q, "colorindex");
    info.color_value = readColor(q, "color_value");
    info.config_func = readInt(q, "config_func");
    info.reserved = readInt(q, "reserved");
    info.status = readInt(q, "status");
}

// Widened to 64 bits before binding, so 0xFF0000FF is stored as 4278190335 and not as a negative
// number.
QVariant colorValue(quint32 color)
{
    return QVariant(static_cast<qlonglong>(color));
}

} // namespace

int DeviceDB::GetLightModeCount(int profile)
{
    // The lighting methods hold this mutex while they use the shared connection. The helpers they
    // call, such as count and run, do not lock it, so they can be used under the lock.
    QMutexLocker lock(&m_mutex);
    return count(QStringLiteral("SELECT count(*) FROM t_light_data WHERE profile = ?"), {profile});
}

// The new id is only returned; info.light_id is neither used nor updated.
qint64 DeviceDB::InsertLightData(LightInfo& info)
{
    QMutexLocker lock(&m_mutex);
    return insert(QStringLiteral("INSERT INTO t_light_data (profile, name, mode, brightness, speed, direction, "
                                 "colorful, colorindex, color_value, config_func, reserved, status) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  {info.profile, textValue(info.name), info.mode, info.brightness, info.speed,
                   info.direction, info.colorful, info.colorindex, colorValue(info.color_value),
                   info.config_func, info.reserved, info.status});
}

// Leaves the name and the selection (status) alone; the selection is changed through
// SetCurSelLightMode. A mode without a row changes nothing and still returns true.
bool DeviceDB::ModifyLightModeData(int profile, int mode, LightInfo& info)
{
    QMutexLocker lock(&m_mutex);
    return run(QStringLiteral("UPDATE t_light_data SET brightness = ?, speed = ?, direction = ?, colorful = ?, "
                              "colorindex = ?, color_value = ?, config_func = ?, reserved = ? "
                              "WHERE profile = ? AND mode = ?"),
               {info.brightness, info.speed, info.direction, info.colorful, info.colorindex,
                colorValue(info.color_value), info.config_func, info.reserved, profile, mode});
}

// Expects a row for mode. Without one the first update clears the old selection, the second
// matches nothing, and the profile ends up with no mode selected.
bool DeviceDB::SetCurSelLightMode(int profile, int mode)
{
    // Declared before the savepoint and so destroyed after it: a rollback still happens under the
    // lock.
    QMutexLocker lock(&m_mutex);
    // Both updates or neither: the profile never loses its selected mode
    // half-way.
    Savepoint sp(*this, "light_select");
    if (!sp.ok())
        return false;
    if (!run(QStringLiteral("UPDATE t_light_data SET status = 0 WHERE profile = ?"), {profile}))
        return false;
    if (!run(QStringLiteral("UPDATE t_light_data SET status = 1 WHERE profile = ? AND mode = ?"),
             {profile, mode}))
        return false;
    return sp.commit();
}

// Returns 0 when no mode is selected and when the read fails. If several rows are marked, the
// oldest one counts.
int DeviceDB::GetCurSelLightMode(int profile)
{
    QMutexLocker lock(&m_mutex);
    int mode = 0;
    firstRow(QStringLiteral("SELECT mode FROM t_light_data WHERE profile = ? AND status = ? "
                            "ORDER BY light_id"),
             {profile, 1}, [&mode](const QSqlQuery& q) { mode = readInt(q, "mode"); });
    return mode;
}

// A mode without a row leaves info unchanged and returns true.
bool DeviceDB::GetLightModeData(int profile, int mode, LightInfo& info)
{
    QMutexLocker lock(&m_mutex);
    return firstRow(QStringLiteral("SELECT * FROM t_light_data WHERE profile = ? AND mode = ? ORDER BY light_id"),
                    {profile, mode}, [&info](const QSqlQuery& q) { fillLight(q, info); });
}

int DeviceDB::GetAllLightModeData(int profile, QVector<LightInfo*>& list)
{
    QMutexLocker lock(&m_mutex);
    return readRecords(QStringLiteral("SELECT * FROM t_light_data WHERE profile = ? ORDER BY light_id"), {profile},
                       list, fillLight);
}

bool DeviceDB::ModifyLightModeBrightness(int profile, int mode, int value)
{
    QMutexLocker lock(&m_mutex);
    return run(QStringLiteral("UPDATE t_light_data SET brightness = ? WHERE profile = ? AND mode = ?"),
               {value, profile, mode});
}

bool DeviceDB::ModifyLightModeSpeed(int profile, int mode, int value)
{
    QMutexLocker lock(&m_mutex);
    return run(QStringLiteral("UPDATE t_light_data SET speed = ? WHERE profile = ? AND mode = ?"),
               {value, profile, mode});
}

// value is bound as a signed number, so a colour with its top bit set is stored as a negative one;
// readColor turns it back into the same 32 bits.
bool DeviceDB::ModifyLightModeRGBValue(int profile, int mode, int value)
{
    QMutexLocker lock(&m_mutex);
    return run(QStringLiteral("UPDATE t_light_data SET color_value = ? WHERE profile = ? AND mode = ?"),
               {value, profile, mode});
}

// Gives each mode of the profile brightness 255, speed 128, direction 0, colorful 1 and zero
// colour fields, then selects mode 3, which has to have a row for that. config_func and reserved
// keep their values.
void DeviceDB::ResetLightMode(int profile)
{
    QMutexLocker lock(&m_mutex);
    run(QStringLiteral("UPDATE t_light_data SET brightness = ?, speed = ?, direction = ?, colorful = ?, "
                       "colorindex = ?, color_value = ? WHERE profile = ?"),
        {255, 128, 0, 1, 0, 0, profile});
    run(QStringLiteral("UPDATE t_light_data SET status = 0 WHERE profile = ?"), {profile});
    run(QStringLiteral("UPDATE t_light_data SET status = 1 WHERE profile = ? AND mode = ?"), {profile, 3});
}

// ---------------------------------------------------------------------------
// Macros and macro events

namespace {

void fillMacro(const QSqlQuery& q, MacroInfo& info)
{
    info.macro_id = readId(q, "macro_id");
    info.play_times = readInt(q, "play_times");
    info.delay_type = readInt(q, "delay_type");
    info.delay_time = readInt(q, "delay_time");
    info.name = readText(q, "name");
}

void fillRecord(const QSqlQuery& q, RecordInfo& info)
{
    info.record_id = readId(q, "record_id");
    info.macro_id = readId(q, "macro_id");
    info.type = readInt(q, "type");
    info.record_index = readInt(q, "record_index");
    info.value = readInt(q, "value");
    info.desc = readText(q, "desc");
}

} // namespace

// The row is chosen by info.macro_id. The name is not written; ModifyMacroName does that.
bool DeviceDB::ModifyMacroInfo(MacroInfo& info)
{
    return run(QStringLiteral("UPDATE t_macro_data SET play_times = ?, delay_type = ?, delay_time = ? "
                              "WHERE macro_id = ?"),
               {info.play_times, info.delay_type, info.delay_time, info.macro_id});
}

// An unknown id leaves info unchanged and returns true.
bool DeviceDB::QueryMacroData(qint64 macro_id, MacroInfo& info)
{
    return firstRow(QStringLiteral("SELECT * FROM t_macro_data WHERE macro_id = ?"), {macro_id},
                    [&info](const QSqlQuery& q) { fillMacro(q, info); });
}

// Ordering by id lists the seeded slots first, in the order they were made, and macros added later
// after them.
int DeviceDB::QueryAllMacroData(QVector<MacroInfo*>& list)
{
    return readRecords(QStringLiteral("SELECT * FROM t_macro_data ORDER BY macro_id"), {}, list, fillMacro);
}

qint64 DeviceDB::InsertMacroRecord(RecordInfo info)
{
    // The column name is quoted because DESC is an SQL keyword; without the quotes the statement
    // would not parse.
    return insert(QStringLiteral("INSERT INTO t_macrorecord (macro_id, type, record_index, \"desc\", value) "
                                 "VALUES (?, ?, ?, ?, ?)"),
                  {info.macro_id, info.type, info.record_index, textValue(info.desc), info.value});
}

// Events come in playing order. Rows with the same record_index follow in the order they were
// inserted, so the result does not vary from one read to the next.
int DeviceDB::QueryMacroRecordData(qint64 macro_id, QVector<RecordInfo*>& list)
{
    return readRecords(QStringLiteral("SELECT * FROM t_macrorecord WHERE macro_id = ? "
                                      "ORDER BY record_index, record_id"),
                       {macro_id}, list, fillRecord);
}

bool DeviceDB::DeleteMacAllRecord(qint64 macro_id)
{
    return run(QStringLiteral("DELETE FROM t_macrorecord WHERE macro_id = ?"), {macro_id});
}

// Counts the recorded events of all macros, not the macros: two macros with 3 and 4 events give 7.
int DeviceDB::GetMacroCount()
{
    return count(QStringLiteral("SELECT count(*) FROM t_macrorecord"));
}

qint64 DeviceDB::AddMacroData(MacroInfo info)
{
    return insert(QStringLiteral("INSERT INTO t_macro_data (play_times, delay_type, delay_time, name) "
                                 "VALUES (?, ?, ?, ?)"),
                  {info.play_times, info.delay_type, info.delay_time, textValue(info.name)});
}

bool DeviceDB::ModifyMacroName(qint64 macro_id, QString name)
{
    return run(QStringLiteral("UPDATE t_macro_data SET name = ? WHERE macro_id = ?"),
               {textValue(name), macro_id});
}

bool DeviceDB::DeleteMacroData(qint64 macro_id)
{
    run(QStringLiteral("DELETE FROM t_macro_data WHERE macro_id = ?"), {macro_id});
    return run(QStringLiteral("DELETE FROM t_macrorecord WHERE macro_id = ?"), {macro_id});
}

// play_times keeps the caller's value when the macro does not exist, although the result is true.
bool DeviceDB::QueryPlayTimes(qint64 macro_id, int& play_times)
{
    return firstRow(QStringLiteral("SELECT play_times FROM t_macro_data WHERE macro_id = ?"), {macro_id},
                    [&play_times](const QSqlQuery& q) { play_times = readInt(q, "play_times"); });
}

// Swaps the whole event list of a macro or leaves the old one in place. An empty vector just
// clears the list. The macro_id argument applies to each row; the one inside the records is
// ignored.
bool DeviceDB::ReplaceMacroRecords(qint64 macro_id, const QVector<RecordInfo>& records)
{
    Savepoint sp(*this, "replace_macro_records");
    if (!sp.ok() || !run(QStringLiteral("DELETE FROM t_macrorecord WHERE macro_id = ?"), {macro_id}))
        return false;
    for (const RecordInfo& r : records) {
        if (!run(QStringLiteral("INSERT INTO t_macrorecord (macro_id, type, record_index, \"desc\", value) "
                                "VALUES (?, ?, ?, ?, ?)"),
                 {macro_id, r.type, r.record_index, textValue(r.desc), r.value}))
            return false;
    }
    return sp.commit();
}

// ---------------------------------------------------------------------------
// Imported animations

namespace {

void fillLed(const QSqlQuery& q, LEDData& info)
{
    info.led_id = readId(q, "led_id");
    info.profile = readInt(q, "profile");
    info.type = readInt(q, "type");
    info.name = readText(q, "name");
    info.frame_size = readInt(q, "frame_size");
    info.file_dir = readText(q, "file_dir");
    info.first_file = readText(q, "first_file");
}

} // namespace

// The row starts with type 0, frame size 0 and no file names; modifyFirstFrameName sets the first
// file later, using the id returned here.
qint64 DeviceDB::addLEDData(int profile, QString name)
{
    QMutexLocker lock(&m_mutex);
    return insert(QStringLiteral("INSERT INTO t_ledlayer_data (profile, type, name, frame_size, file_dir, "
                                 "first_file) VALUES (?, ?, ?, ?, ?, ?)"),
                  {profile, 0, textValue(name), 0, textValue(QString()), textValue(QString())});
}

bool DeviceDB::modifyFirstFrameName(qint64 led_id, QString path)
{
    QMutexLocker lock(&m_mutex);
    return run(QStringLiteral("UPDATE t_ledlayer_data SET first_file = ? WHERE led_id = ?"),
               {textValue(path), led_id});
}

bool DeviceDB::deleteLEDData(qint64 led_id)
{
    return run(QStringLiteral("DELETE FROM t_ledlayer_data WHERE led_id = ?"), {led_id});
}

// The animations come in the order they were added. The caller owns the records, and passing the
// same list again deletes the earlier ones.
int DeviceDB::GetALLLEDData(int profile, QVector<LEDData*>& list)
{
    QMutexLocker lock(&m_mutex);
    return readRecords(QStringLiteral("SELECT * FROM t_ledlayer_data WHERE profile = ? ORDER BY led_id"), {profile},
                       list, fillLed);
}
