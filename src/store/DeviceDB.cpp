#include "store/DeviceDB.h"

#include <QDir>
#include <QFileInfo>
#include <QMutexLocker>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QStandardPaths>
#include <QVariant>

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

// Colours are kept as unsigned 32-bit ARGB values. Rows written whole hold
// them as non-negative numbers, the single-column update as signed ones; both
// give back the same 32 bits.
quint32 readColor(const QSqlQuery& q, const char* column)
{
    return static_cast<quint32>(q.value(QLatin1String(column)).toLongLong() & 0xFFFFFFFFLL);
}

// The complete schema of a profile database, in creation order. The index
// statement after t_custommodergb_data names an index that t_customrgb_data
// already owns, so it creates nothing; stored files have always looked so.
const char* const kSchema[] = {
    "CREATE TABLE IF NOT EXISTS t_configdata (config_id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "profile INTEGER, key TEXT, value TEXT)",

    "CREATE TABLE IF NOT EXISTS t_light_data (light_id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "profile INTEGER, name TEXT, mode INTEGER, brightness INTEGER, speed INTEGER, "
    "direction INTEGER, colorful INTEGER, colorindex INTEGER, color_value INTEGER, "
    "config_func INTEGER, reserved INTEGER, status INTEGER)",
    "CREATE INDEX IF NOT EXISTS lightindex ON t_light_data (light_id)",

    "CREATE TABLE IF NOT EXISTS t_key_rgb_data (rgb_id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "light_id INTEGER, keycode INTEGER, rgbvalue INTEGER)",
    "CREATE INDEX IF NOT EXISTS rgbindex ON t_key_rgb_data (rgb_id)",

    "CREATE TABLE IF NOT EXISTS t_keyprofile (profile_id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "name TEXT, app TEXT, type INTEGER)",
    "CREATE INDEX IF NOT EXISTS keyprofileindex ON t_keyprofile (profile_id)",

    "CREATE TABLE IF NOT EXISTS t_key_data (key_id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "profile INTEGER, keyvalue INTEGER, fnlayer INTEGER, layoutkeyvalue INTEGER, "
    "layoutkeydesc TEXT, macrotype INTEGER, macrovalue INTEGER, macro2value INTEGER, "
    "macro3value INTEGER, macrodesc TEXT)",
    "CREATE INDEX IF NOT EXISTS keyindex ON t_key_data (key_id)",

    "CREATE TABLE IF NOT EXISTS t_macro_data (macro_id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "play_times INTEGER, delay_type INTEGER, delay_time INTEGER, name TEXT)",
    "CREATE INDEX IF NOT EXISTS macroidindex ON t_macro_data (macro_id)",

    "CREATE TABLE IF NOT EXISTS t_macrorecord (record_id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "macro_id INTEGER, type INTEGER, record_index INTEGER, \"desc\" TEXT, value INTEGER)",
    "CREATE INDEX IF NOT EXISTS macrorecordindex ON t_macrorecord (record_id)",

    "CREATE TABLE IF NOT EXISTS t_key_otherdata (macro_value INTEGER PRIMARY KEY AUTOINCREMENT, "
    "macro_desc TEXT, param TEXT, type INTEGER)",
    "CREATE INDEX IF NOT EXISTS otheridindex ON t_key_otherdata (macro_value)",

    "CREATE TABLE IF NOT EXISTS t_customlight_data (customlight_id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "profile INTEGER, name TEXT, speed INTEGER, brightness INTEGER)",
    "CREATE INDEX IF NOT EXISTS customlightindex ON t_customlight_data (customlight_id)",

    "CREATE TABLE IF NOT EXISTS t_customrgb_data (customrgb_id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "customlight_id INTEGER, keycode INTEGER, rgbvalue INTEGER, light_mode INTEGER, "
    "colortype INTEGER, light_type INTEGER)",
    "CREATE INDEX IF NOT EXISTS customrgbindex ON t_customrgb_data (customrgb_id)",

    "CREATE TABLE IF NOT EXISTS t_custommodergb_data (customrgb_id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "customlight_id INTEGER, keycode INTEGER, rgbvalue INTEGER, light_mode INTEGER, "
    "colortype INTEGER, light_type INTEGER)",
    "CREATE INDEX IF NOT EXISTS customrgbindex ON t_custommodergb_data (customrgb_id)",

    "CREATE TABLE IF NOT EXISTS t_musiclayer_data (layer_id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "profile INTEGER, name TEXT, deviceindex INTEGER, foremode INTEGER, fore_amplitude INTEGER, "
    "backmode INTEGER, backb_right INTEGER, sel INTEGER)",
    "CREATE INDEX IF NOT EXISTS musiclayerindex ON t_musiclayer_data (layer_id)",

    "CREATE TABLE IF NOT EXISTS t_ledlayer_data (led_id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "profile INTEGER, type INTEGER, name TEXT, frame_size INTEGER, file_dir TEXT, first_file TEXT)",

    "CREATE TABLE IF NOT EXISTS t_ledframe_data (frame_id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "led_id INTEGER, name TEXT, delay_time INTEGER, frame_index INTEGER, file_name TEXT)",
};

// Tables emptied by the factory reset, in order (t_ledframe_data is kept).
const char* const kClearedTables[] = {
    "t_configdata", "t_light_data", "t_key_rgb_data", "t_keyprofile", "t_key_data",
    "t_macro_data", "t_key_otherdata", "t_macrorecord", "t_customlight_data",
    "t_customrgb_data", "t_custommodergb_data", "t_musiclayer_data", "t_ledlayer_data",
};

// Configuration rows of a new or cleared profile, in seed order.
const char* const kConfigSeed[][2] = {
    {"version", "1.0.1"},
    {"gamemode", "0"},
    {"disable_alttab", "0"},
    {"disable_altf4", "0"},
    {"disable_win", "0"},
    {"sleep_light", "0"},
    {"keyboard_layout", "0"},
    {"customlight_run", "0"},
    {"cur_customlightmode", "0"},
    {"fn_switchfunction", "0"},
    {"led_brightness", "0"},
    {"led_sit_remind", "0"},
    {"sleep_time", "1"},
    {"key_respondtime", "2"},
    {"data_mode", "0"},
    {"time_mode", "0"},
};

constexpr int kMacroSlots = 16;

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
    Savepoint(DeviceDB& db, const char* name)
        : m_store(db), m_name(QLatin1String(name))
    {
        m_outermost = (m_store.m_txDepth == 0);
        m_active = m_store.run(QStringLiteral("SAVEPOINT ") + m_name);
        if (m_active)
            ++m_store.m_txDepth;
    }

    ~Savepoint()
    {
        if (m_active)
            rollback();
    }

    bool ok() const { return m_active; }

    bool commit()
    {
        if (!m_active)
            return false;
        if (m_store.run(QStringLiteral("RELEASE ") + m_name)) {
            m_active = false;
            --m_store.m_txDepth;
            return true;
        }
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
            m_store.run(QStringLiteral("ROLLBACK TO ") + m_name);
            m_store.run(QStringLiteral("RELEASE ") + m_name);
        }
        m_active = false;
        --m_store.m_txDepth;
    }

    DeviceDB& m_store;
    QString m_name;
    bool m_outermost = false;
    bool m_active = false;
};

DeviceDB* DeviceDB::getDBInst()
{
    static DeviceDB inst;
    return &inst;
}

DeviceDB::DeviceDB()
    : m_defaultProfile(QStringLiteral("Profile"))
{
}

DeviceDB::~DeviceDB()
{
    if (m_db.isValid() && m_db.isOpen())
        m_db.close();
}

bool DeviceDB::prepare(QSqlQuery& q, const QString& sql, std::initializer_list<QVariant> values)
{
    if (!m_db.isValid() || !m_db.isOpen())
        return false;
    if (!q.prepare(sql))
        return false;
    for (const QVariant& v : values)
        q.addBindValue(v);
    return true;
}

bool DeviceDB::exec(QSqlQuery& q, const QString& sql, std::initializer_list<QVariant> values)
{
    return prepare(q, sql, values) && q.exec();
}

bool DeviceDB::run(const QString& sql, std::initializer_list<QVariant> values)
{
    QSqlQuery q(m_db);
    return exec(q, sql, values);
}

int DeviceDB::count(const QString& sql, std::initializer_list<QVariant> values)
{
    QSqlQuery q(m_db);
    if (!exec(q, sql, values) || !q.next())
        return 0;
    return q.value(0).toInt();
}

int DeviceDB::insert(const QString& sql, std::initializer_list<QVariant> values)
{
    QSqlQuery q(m_db);
    if (!exec(q, sql, values))
        return 0;
    return q.lastInsertId().toInt();
}

bool DeviceDB::eachRow(const QString& sql, std::initializer_list<QVariant> values, const RowReader& onRow,
                       bool firstOnly)
{
    QSqlQuery q(m_db);
    if (!exec(q, sql, values))
        return false;
    while (q.next()) {
        onRow(q);
        if (firstOnly)
            break;
    }
    return true;
}

bool DeviceDB::firstRow(const QString& sql, std::initializer_list<QVariant> values, const RowReader& onRow)
{
    return eachRow(sql, values, onRow, true);
}

template <typename T, typename Fill>
int DeviceDB::readRecords(const QString& sql, std::initializer_list<QVariant> values, QVector<T*>& list, Fill fill)
{
    qDeleteAll(list);
    list.clear();
    const bool ran = eachRow(sql, values, [&list, &fill](const QSqlQuery& q) {
        auto* record = new T;
        fill(q, *record);
        list.append(record);
    });
    return ran ? list.size() : 0;
}

// ---------------------------------------------------------------------------
// Database file, schema, seeding and clearing

bool DeviceDB::initDB(QString name)
{
    const QString defaultName = QLatin1String(QSqlDatabase::defaultConnection);
    if (!QSqlDatabase::contains(defaultName)) {
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
    } else {
        if (!m_db.isValid())
            m_db = QSqlDatabase::database(defaultName, false);
        if (m_db.isOpen())
            m_db.close();
    }
    m_usable = false;
    m_txDepth = 0;
    m_lastName = name;

    // The name becomes part of a path: it must stay a plain file name
    // inside the data directory.
    if (!nameIsSafe(name))
        return false;

    const QString dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (dir.isEmpty() || !QDir().mkpath(dir))
        return false;

    const QString path = dir + QLatin1Char('/') + name + QStringLiteral(".db");
    m_db.setDatabaseName(path);
    if (!m_db.open())
        return false;

    // A file that SQLite cannot read as a database (garbage, truncated) is
    // left exactly as it is and the store stays closed.
    bool sound = false;
    {
        QSqlQuery check(m_db);
        if (exec(check, QStringLiteral("PRAGMA quick_check")) && check.next())
            sound = check.value(0).toString() == QLatin1String("ok");
    }
    if (!sound) {
        m_db.close();
        return false;
    }

    // An empty file, or one left half-built by an interrupted first start,
    // gets its missing tables; the seed rows go only into a file that had
    // no tables at all.
    QSqlQuery tables(m_db);
    if (!exec(tables, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table'"))
        || !tables.next()) {
        m_db.close();
        return false;
    }
    const bool empty = tables.value(0).toInt() == 0;
    tables.finish();

    if (!buildSchemaAndSeed(empty)) {
        m_db.close();
        return false;
    }
    m_usable = true;
    return true;
}

DeviceDB::FileProblem DeviceDB::fileProblem(QString* path)
{
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    const QString file = dir + QLatin1Char('/') + m_lastName + QStringLiteral(".db");
    if (path)
        *path = file;
    if (!nameIsSafe(m_lastName))
        return m_usable ? FileProblem::None : FileProblem::Damaged;
    const QFileInfo info(file);
    if (!info.exists())
        return m_usable ? FileProblem::None : FileProblem::NotWritable;
    if (!info.isReadable() || !info.isWritable() || !QFileInfo(dir).isWritable())
        return FileProblem::NotWritable;

    // A look of its own on the file: read only, no waiting for a lock.
    const QString probeName = QStringLiteral("ardel_store_probe");
    FileProblem problem = FileProblem::None;
    {
        QSqlDatabase probe = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), probeName);
        probe.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=0"));
        probe.setDatabaseName(file);
        if (!probe.open()) {
            problem = FileProblem::NotWritable;
        } else {
            QSqlQuery check(probe);
            if (!check.exec(QStringLiteral("PRAGMA quick_check"))) {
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

bool DeviceDB::missingColumns(const QSqlDatabase& file)
{
    // The tables as a new file has them, built in memory, against the
    // file's: a table that lacks a column makes its operations fail.
    const QString refName = QStringLiteral("ardel_store_schema");
    bool missing = false;
    {
        QSqlDatabase ref = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), refName);
        ref.setDatabaseName(QStringLiteral(":memory:"));
        if (ref.open()) {
            for (const char* statement : kSchema)
                QSqlQuery(ref).exec(QLatin1String(statement));
            const auto columns = [](const QSqlDatabase& db, const QString& table) {
                QStringList names;
                QSqlQuery q(db);
                if (q.exec(QStringLiteral("PRAGMA table_info(\"%1\")").arg(table))) {
                    while (q.next())
                        names.append(q.value(1).toString());
                }
                return names;
            };
            QSqlQuery tables(ref);
            tables.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                                       "AND name NOT LIKE 'sqlite_%'"));
            while (!missing && tables.next()) {
                const QString table = tables.value(0).toString();
                const QStringList have = columns(file, table);
                if (have.isEmpty())
                    continue;  // a missing table is made again by the next open
                for (const QString& column : columns(ref, table)) {
                    if (!have.contains(column)) {
                        missing = true;
                        break;
                    }
                }
            }
        }
        ref.close();
    }
    QSqlDatabase::removeDatabase(refName);
    return missing;
}

void DeviceDB::closeDB()
{
    if (m_db.isValid() && m_db.isOpen())
        m_db.close();
    m_txDepth = 0;
}

bool DeviceDB::openDB()
{
    // Only a file that the last initDB accepted is opened again.
    if (!m_db.isValid() || !m_usable)
        return false;
    m_txDepth = 0;
    return m_db.open();
}

void DeviceDB::createTable()
{
    // Never on a file that the last initDB refused.
    if (!m_db.isValid() || !m_usable)
        return;
    if (!m_db.isOpen() && !m_db.open())
        return;
    buildSchemaAndSeed(true);
}

bool DeviceDB::buildSchemaAndSeed(bool seed)
{
    Savepoint sp(*this, "schema");
    if (!sp.ok())
        return false;
    for (const char* statement : kSchema) {
        if (!run(QLatin1String(statement)))
            return false;
    }
    if (seed && !seedRows())
        return false;
    return sp.commit();
}

void DeviceDB::initDatabase()
{
    Savepoint sp(*this, "seed");
    if (sp.ok() && seedRows())
        sp.commit();
}

bool DeviceDB::seedRows()
{
    for (int i = 0; i < kMacroSlots; ++i) {
        if (InserMacroData(QStringLiteral("M") + QString::number(i)) == 0)
            return false;
    }
    return seedConfig(1);
}

void DeviceDB::clearTable()
{
    Savepoint sp(*this, "factory_reset");
    if (!sp.ok())
        return;
    for (const char* table : kClearedTables) {
        if (!run(QStringLiteral("DELETE FROM ") + QLatin1String(table)))
            return;
    }
    if (!run(QStringLiteral("DELETE FROM sqlite_sequence")))
        return;
    if (!seedRows())
        return;
    sp.commit();
}

void DeviceDB::setDefaultProfile(QString name)
{
    m_defaultProfile = name;
}

int DeviceDB::InserMacroData(QString name)
{
    return insert(QStringLiteral("INSERT INTO t_macro_data (play_times, delay_type, delay_time, name) "
                                 "VALUES (?, ?, ?, ?)"),
                  {1, 1, 0, textValue(name)});
}

// ---------------------------------------------------------------------------
// Configuration values

bool DeviceDB::seedConfig(int profile)
{
    bool all = true;
    for (const auto& row : kConfigSeed) {
        if (!writeConfigData(profile, QLatin1String(row[0]), QLatin1String(row[1])))
            all = false;
    }
    return all;
}

void DeviceDB::writeConfigData(int profile)
{
    seedConfig(profile);
}

bool DeviceDB::writeConfigData(int profile, QString key, QString value)
{
    return run(QStringLiteral("INSERT INTO t_configdata (profile, key, value) VALUES (?, ?, ?)"),
               {profile, textValue(key), textValue(value)});
}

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
    if (key == QLatin1String("data_mode") || key == QLatin1String("time_mode")) {
        writeConfigData(profile, key, QStringLiteral("0"));
        value = QStringLiteral("0");
    }
    return true;
}

bool DeviceDB::updateConfigData(int profile, QString key, QString value)
{
    return run(QStringLiteral("UPDATE t_configdata SET value = ? WHERE profile = ? AND key = ?"),
               {textValue(value), profile, textValue(key)});
}

// ---------------------------------------------------------------------------
// Key assignments

namespace {

void fillKey(const QSqlQuery& q, KeyboardKey& key)
{
    key.key_id = readInt(q, "key_id");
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

void fillKeyValue(const QSqlQuery& q, KeyboardKey& key)
{
    key.keyvalue = readInt(q, "keyvalue");
}

} // namespace

bool DeviceDB::storeKey(const KeyboardKey& key, int& newId)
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
    if (key.macrovalue == 0)
        return sp.commit();

    const int id = insert(
        QStringLiteral("INSERT INTO t_key_data (profile, keyvalue, fnlayer, layoutkeyvalue, layoutkeydesc, "
                       "macrotype, macrovalue, macro2value, macro3value, macrodesc) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {key.profile, key.keyvalue, key.fnlayer, key.layoutkeyvalue, textValue(key.layoutkeydesc),
         key.macrotype, key.macrovalue, key.macro2value, key.macro3value, textValue(key.macrodesc)});
    if (id == 0 || !sp.commit())
        return false;
    newId = id;
    return true;
}

int DeviceDB::InsertKeyData(KeyboardKey key)
{
    int id = 0;
    storeKey(key, id);
    return id;
}

bool DeviceDB::runTransaction(const std::function<bool()>& work)
{
    Savepoint sp(*this, "work");
    if (!sp.ok())
        return false;
    if (!work())
        return false;
    return sp.commit();
}

bool DeviceDB::InsertKeyData(QVector<KeyboardKey> keys)
{
    // One transaction for the whole vector; each record keeps its own
    // savepoint, so a record that fails leaves the others stored.
    Savepoint sp(*this, "key_rows");
    if (!sp.ok())
        return false;
    bool all = true;
    int id = 0;
    for (const KeyboardKey& key : keys) {
        if (!storeKey(key, id))
            all = false;
    }
    return sp.commit() && all;
}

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

int DeviceDB::GetKetMacroValue(int profile, int keyvalue, int fnlayer)
{
    int macrovalue = 0;
    firstRow(QStringLiteral("SELECT macrovalue FROM t_key_data WHERE profile = ? AND keyvalue = ? "
                            "AND fnlayer = ? ORDER BY key_id"),
             {profile, keyvalue, fnlayer},
             [&macrovalue](const QSqlQuery& q) { macrovalue = readInt(q, "macrovalue"); });
    return macrovalue;
}

int DeviceDB::QueryWireModeKeyMacro(int profile)
{
    return count(QStringLiteral("SELECT count(*) FROM t_key_data WHERE profile = ? AND macrovalue = ?"),
                 {profile, 240});
}

int DeviceDB::QueryKeyMacroCount()
{
    return count(QStringLiteral("SELECT count(*) FROM t_key_data"));
}

bool DeviceDB::ResetProfile(int profile)
{
    return run(QStringLiteral("DELETE FROM t_key_data WHERE profile = ?"), {profile});
}

// ---------------------------------------------------------------------------
// Lighting modes

namespace {

void fillLight(const QSqlQuery& q, LightInfo& info)
{
    info.light_id = readInt(q, "light_id");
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

QVariant colorValue(quint32 color)
{
    return QVariant(static_cast<qlonglong>(color));
}

} // namespace

int DeviceDB::GetLightModeCount(int profile)
{
    QMutexLocker lock(&m_mutex);
    return count(QStringLiteral("SELECT count(*) FROM t_light_data WHERE profile = ?"), {profile});
}

int DeviceDB::InsertLightData(LightInfo& info)
{
    QMutexLocker lock(&m_mutex);
    return insert(QStringLiteral("INSERT INTO t_light_data (profile, name, mode, brightness, speed, direction, "
                                 "colorful, colorindex, color_value, config_func, reserved, status) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  {info.profile, textValue(info.name), info.mode, info.brightness, info.speed,
                   info.direction, info.colorful, info.colorindex, colorValue(info.color_value),
                   info.config_func, info.reserved, info.status});
}

bool DeviceDB::ModifyLightModeData(int profile, int mode, LightInfo& info)
{
    QMutexLocker lock(&m_mutex);
    return run(QStringLiteral("UPDATE t_light_data SET brightness = ?, speed = ?, direction = ?, colorful = ?, "
                              "colorindex = ?, color_value = ?, config_func = ?, reserved = ? "
                              "WHERE profile = ? AND mode = ?"),
               {info.brightness, info.speed, info.direction, info.colorful, info.colorindex,
                colorValue(info.color_value), info.config_func, info.reserved, profile, mode});
}

bool DeviceDB::SetCurSelLightMode(int profile, int mode)
{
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

int DeviceDB::GetCurSelLightMode(int profile)
{
    QMutexLocker lock(&m_mutex);
    int mode = 0;
    firstRow(QStringLiteral("SELECT mode FROM t_light_data WHERE profile = ? AND status = ? "
                            "ORDER BY light_id"),
             {profile, 1}, [&mode](const QSqlQuery& q) { mode = readInt(q, "mode"); });
    return mode;
}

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

bool DeviceDB::ModifyLightModeRGBValue(int profile, int mode, int value)
{
    QMutexLocker lock(&m_mutex);
    return run(QStringLiteral("UPDATE t_light_data SET color_value = ? WHERE profile = ? AND mode = ?"),
               {value, profile, mode});
}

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
    info.macro_id = readInt(q, "macro_id");
    info.play_times = readInt(q, "play_times");
    info.delay_type = readInt(q, "delay_type");
    info.delay_time = readInt(q, "delay_time");
    info.name = readText(q, "name");
}

void fillRecord(const QSqlQuery& q, RecordInfo& info)
{
    info.record_id = readInt(q, "record_id");
    info.macro_id = readInt(q, "macro_id");
    info.type = readInt(q, "type");
    info.record_index = readInt(q, "record_index");
    info.value = readInt(q, "value");
    info.desc = readText(q, "desc");
}

} // namespace

bool DeviceDB::ModifyMacroInfo(MacroInfo& info)
{
    return run(QStringLiteral("UPDATE t_macro_data SET play_times = ?, delay_type = ?, delay_time = ? "
                              "WHERE macro_id = ?"),
               {info.play_times, info.delay_type, info.delay_time, info.macro_id});
}

bool DeviceDB::QueryMacroData(int macro_id, MacroInfo& info)
{
    return firstRow(QStringLiteral("SELECT * FROM t_macro_data WHERE macro_id = ?"), {macro_id},
                    [&info](const QSqlQuery& q) { fillMacro(q, info); });
}

int DeviceDB::QueryAllMacroData(QVector<MacroInfo*>& list)
{
    return readRecords(QStringLiteral("SELECT * FROM t_macro_data ORDER BY macro_id"), {}, list, fillMacro);
}

int DeviceDB::InsertMacroRecord(RecordInfo info)
{
    return insert(QStringLiteral("INSERT INTO t_macrorecord (macro_id, type, record_index, \"desc\", value) "
                                 "VALUES (?, ?, ?, ?, ?)"),
                  {info.macro_id, info.type, info.record_index, textValue(info.desc), info.value});
}

int DeviceDB::QueryMacroRecordData(int macro_id, QVector<RecordInfo*>& list)
{
    return readRecords(QStringLiteral("SELECT * FROM t_macrorecord WHERE macro_id = ? "
                                      "ORDER BY record_index, record_id"),
                       {macro_id}, list, fillRecord);
}

bool DeviceDB::DeleteMacAllRecord(int macro_id)
{
    return run(QStringLiteral("DELETE FROM t_macrorecord WHERE macro_id = ?"), {macro_id});
}

int DeviceDB::GetMacroCount()
{
    return count(QStringLiteral("SELECT count(*) FROM t_macrorecord"));
}

int DeviceDB::AddMacroData(MacroInfo info)
{
    return insert(QStringLiteral("INSERT INTO t_macro_data (play_times, delay_type, delay_time, name) "
                                 "VALUES (?, ?, ?, ?)"),
                  {info.play_times, info.delay_type, info.delay_time, textValue(info.name)});
}

bool DeviceDB::ModifyMacroName(int macro_id, QString name)
{
    return run(QStringLiteral("UPDATE t_macro_data SET name = ? WHERE macro_id = ?"),
               {textValue(name), macro_id});
}

bool DeviceDB::DeleteMacroData(int macro_id)
{
    run(QStringLiteral("DELETE FROM t_macro_data WHERE macro_id = ?"), {macro_id});
    return run(QStringLiteral("DELETE FROM t_macrorecord WHERE macro_id = ?"), {macro_id});
}

bool DeviceDB::QueryPlayTimes(int macro_id, int& play_times)
{
    return firstRow(QStringLiteral("SELECT play_times FROM t_macro_data WHERE macro_id = ?"), {macro_id},
                    [&play_times](const QSqlQuery& q) { play_times = readInt(q, "play_times"); });
}

bool DeviceDB::ReplaceMacroRecords(int macro_id, const QVector<RecordInfo>& records)
{
    Savepoint sp(*this, "replace_macro_records");
    if (!sp.ok() || !run(QStringLiteral("DELETE FROM t_macrorecord WHERE macro_id = ?"), {macro_id}))
        return false;
    QSqlQuery q(m_db);
    if (!prepare(q, QStringLiteral("INSERT INTO t_macrorecord (macro_id, type, record_index, \"desc\", value) "
                                   "VALUES (?, ?, ?, ?, ?)")))
        return false;
    for (const RecordInfo& r : records) {
        q.bindValue(0, macro_id);
        q.bindValue(1, r.type);
        q.bindValue(2, r.record_index);
        q.bindValue(3, textValue(r.desc));
        q.bindValue(4, r.value);
        if (!q.exec())
            return false;
    }
    return sp.commit();
}

// ---------------------------------------------------------------------------
// Imported animations

namespace {

void fillLed(const QSqlQuery& q, LEDData& info)
{
    info.led_id = readInt(q, "led_id");
    info.profile = readInt(q, "profile");
    info.type = readInt(q, "type");
    info.name = readText(q, "name");
    info.frame_size = readInt(q, "frame_size");
    info.file_dir = readText(q, "file_dir");
    info.first_file = readText(q, "first_file");
}

} // namespace

int DeviceDB::addLEDData(int profile, QString name)
{
    QMutexLocker lock(&m_mutex);
    return insert(QStringLiteral("INSERT INTO t_ledlayer_data (profile, type, name, frame_size, file_dir, "
                                 "first_file) VALUES (?, ?, ?, ?, ?, ?)"),
                  {profile, 0, textValue(name), 0, textValue(QString()), textValue(QString())});
}

bool DeviceDB::modifyFirstFrameName(int led_id, QString path)
{
    QMutexLocker lock(&m_mutex);
    return run(QStringLiteral("UPDATE t_ledlayer_data SET first_file = ? WHERE led_id = ?"),
               {textValue(path), led_id});
}

bool DeviceDB::deleteLEDData(int led_id)
{
    return run(QStringLiteral("DELETE FROM t_ledlayer_data WHERE led_id = ?"), {led_id});
}

int DeviceDB::GetALLLEDData(int profile, QVector<LEDData*>& list)
{
    QMutexLocker lock(&m_mutex);
    return readRecords(QStringLiteral("SELECT * FROM t_ledlayer_data WHERE profile = ? ORDER BY led_id"), {profile},
                       list, fillLed);
}
