#pragma once

#include <QDateTime>
#include <QHash>
#include <QMutex>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>
#include <initializer_list>

#include "store/StoreRecords.h"

class QSqlQuery;

// The profile store: one SQLite database per keyboard model in the per-user
// application-data directory (<name>.db), on Qt's default connection.
//
// Results follow one rule: an insert returns the new row id (0 on failure),
// a count returns 0 on failure, an update or delete returns whether its
// statement ran (also when no row matched), a single-row reader returns
// whether its statement ran and leaves the out-record untouched without a
// row, and a list reader deletes the records its vector still holds, empties
// it and appends new heap records that the caller owns. Every value is bound
// as a parameter. All calls are made on the GUI thread.
//
// Row ids are 64-bit (see StoreRecords.h), so every member that returns or
// takes one uses qint64.
//
// A reader's failure value (0, an empty list, an untouched out-value) looks
// like an empty result; lastReadOk() tells the two apart for the last reader
// that ran. Whoever sends stored rows to the keyboard checks it, so that an
// unreadable store never becomes a blank key map on the keyboard.
class DeviceDB
{
public:
    static DeviceDB* getDBInst();

    // ---- database file, schema, seeding and clearing
    // Opens the file of database name `name`: creates the directory and a
    // new file as needed; a table the file lacks is created with its seed
    // rows (the 16 macro slots, the configuration rows of profile 1), all in
    // one transaction. A file SQLite cannot read, or whose tables lack
    // columns of theirs, is left untouched and the store stays closed.
    // Returns whether the store is usable.
    bool initDB(QString name);
    // Runs `work` as one transaction: what it stored stays when it returns
    // true and the commit succeeds; otherwise nothing of it stays. Returns
    // whether it was committed.
    bool runTransaction(const std::function<bool()>& work);
    void closeDB();
    // Empties the tables and writes the seed rows again (what clearTable
    // does), telling whether the store is back at its seed rows; on failure
    // it keeps everything it held.
    bool restoreSeedRows();
    // A keyboard reset (`restore` false: the profile's key rows replaced by
    // `defaults`) or a factory restore (every table back to its seed rows,
    // then `defaults`), as one transaction. It stays only when the store
    // then holds exactly `defaults` for the profile, values compared (a later
    // row of the same key and layer replacing an earlier one; none for no
    // key or function 0); otherwise nothing of it stays. Whether it stayed.
    bool storeFactoryKeyMap(int profile, const QVector<KeyboardKey>& defaults, bool restore);
    // Whether the profile's key rows, and every key row of the file, are
    // exactly `defaults` as storeFactoryKeyMap compares them.
    bool holdsExactly(int profile, const QVector<KeyboardKey>& defaults);
    qint64 InserMacroData(QString name);

    // Why the file the last initDB was given cannot be used: None when the
    // store is open on it and it can be written; Damaged when SQLite cannot
    // read it as a database or a table lacks one of its columns; Locked when
    // another program holds a lock on it; NotWritable when it (or its
    // folder) cannot be written; NotAFile when something else than a file
    // is at its path (a folder, a link that leads nowhere); CannotCreate
    // when there is no file and none could be made (`path` is then the data
    // folder's when that could not be made). `path` receives the file's
    // path. Looks only; nothing in the file changes.
    enum class FileProblem { None, Damaged, Locked, NotWritable, NotAFile, CannotCreate };
    FileProblem fileProblem(QString* path = nullptr);
    // Moves the damaged file at `path` (as fileProblem gave it) aside, never
    // deleting it: the store is closed, the file renamed beside itself to
    // <path>.damaged-<yyyyMMdd-HHmmss of now> (~2, ~3, ... while that name is
    // taken), its -journal, -wal and -shm files with it (so that SQLite never
    // plays them into a new file), and the store opened again on database
    // name `reopenName` (initDB), also when the rename was refused. Returns
    // whether the file was moved.
    bool moveFileAside(const QString& path, const QString& reopenName,
                       const QDateTime& now = QDateTime::currentDateTime());

    // ---- configuration values (t_configdata)
    bool writeConfigData(int profile, QString key, QString value);
    bool readConfigData(int profile, QString key, QString& value);
    // A configuration value as a number, the one reading every sender and
    // view uses: `number` receives the first row's value as a decimal
    // number, 0 when the text is none and when the profile has no row of
    // that key. False when the value could not be read at all (the store is
    // closed or its statement failed); `number` is then left as it was.
    bool readConfigNumber(int profile, QString key, int& number);
    bool updateConfigData(int profile, QString key, QString value);
    // Sets the value of the key, inserting its row when the profile has none
    // (updateConfigData alone would lose the setting then). Whether it was
    // stored.
    bool storeConfigData(int profile, QString key, QString value);

    // ---- what did not reach the keyboard (t_unsent, one row)
    // The parts of the model's keyboard whose last write did not reach it
    // and the lighting modes among them, as the program's bit sets. A file
    // without the table (made before it, or with nothing ever left unsent)
    // has none. False when it could not be read.
    bool readUnsent(int& parts, int& lightModes);
    // Keeps them (the table is made on the first write of anything but
    // none). Whether they were stored.
    bool storeUnsent(int parts, int lightModes);

    // ---- key assignments (t_key_data)
    qint64 InsertKeyData(KeyboardKey key);
    // Each record in a savepoint of its own, all in one transaction; false
    // when a record or the commit failed.
    bool InsertKeyData(QVector<KeyboardKey> keys);
    bool QueryKeyDataInfo(int profile, int keyvalue, int fnlayer, KeyboardKey& key);
    int QueryKeyDataInfo(int profile, int fnlayer, QVector<KeyboardKey*>& keys);
    int GetKetMacroValue(int profile, int keyvalue, int fnlayer);
    int QueryKeyMacroCount();
    bool ResetProfile(int profile);

    // ---- lighting modes (t_light_data); each holds m_mutex for the whole call
    int GetLightModeCount(int profile);
    qint64 InsertLightData(LightInfo& info);
    bool ModifyLightModeData(int profile, int mode, LightInfo& info);
    bool SetCurSelLightMode(int profile, int mode);
    int GetCurSelLightMode(int profile);
    bool GetLightModeData(int profile, int mode, LightInfo& info);
    int GetAllLightModeData(int profile, QVector<LightInfo*>& list);

    // ---- macros (t_macro_data) and macro events (t_macrorecord)
    bool ModifyMacroInfo(MacroInfo& info);
    bool QueryMacroData(qint64 macro_id, MacroInfo& info);
    int QueryAllMacroData(QVector<MacroInfo*>& list);
    qint64 InsertMacroRecord(RecordInfo info);
    int QueryMacroRecordData(qint64 macro_id, QVector<RecordInfo*>& list);
    bool DeleteMacAllRecord(qint64 macro_id);
    int GetMacroCount();
    // Replaces every stored event of one macro by `records` (each stored
    // with that macro_id and its own type, record_index, value and desc) in
    // one transaction: true when all of it was stored; on any failure the
    // macro keeps the events it had.
    bool ReplaceMacroRecords(qint64 macro_id, const QVector<RecordInfo>& records);

    // ---- imported animations (t_ledlayer_data)
    qint64 addLEDData(int profile, QString name);           // holds m_mutex
    bool modifyFirstFrameName(qint64 led_id, QString path); // holds m_mutex
    bool deleteLEDData(qint64 led_id);                      // takes no lock
    int GetALLLEDData(int profile, QVector<LEDData*>& list); // holds m_mutex

    // ---- part of the interface, not called by the program
    // openDB opens again the file the last initDB accepted; createTable
    // makes the missing tables and writes every seed row; initDatabase
    // writes the seed rows; clearTable is restoreSeedRows without its result.
    bool openDB();
    void createTable();
    void initDatabase();
    void clearTable();
    // Replaces the default profile name ("Profile"); nothing depends on it.
    void setDefaultProfile(QString name);
    // The configuration seed rows of `profile`, one insert each.
    void writeConfigData(int profile);
    // The key codes only of a profile's layer.
    int QueryKeyData(int profile, int fnlayer, QVector<KeyboardKey*>& keys);
    // The profile's assignments of function 240.
    int QueryWireModeKeyMacro(int profile);
    // Lighting modes; each holds m_mutex for the whole call.
    bool ModifyLightModeBrightness(int profile, int mode, int value);
    bool ModifyLightModeSpeed(int profile, int mode, int value);
    bool ModifyLightModeRGBValue(int profile, int mode, int value);
    void ResetLightMode(int profile);
    // Macros; DeleteMacroData deletes the macro's events too.
    qint64 AddMacroData(MacroInfo info);
    bool ModifyMacroName(qint64 macro_id, QString name);
    bool DeleteMacroData(qint64 macro_id);
    bool QueryPlayTimes(qint64 macro_id, int& play_times);

    // Whether the statement of the last reader (a select, a count, a list
    // or single-row read) ran; false also before any read and after a
    // reader on a closed store.
    bool lastReadOk() const { return m_lastReadOk; }

    DeviceDB(const DeviceDB&) = delete;
    DeviceDB& operator=(const DeviceDB&) = delete;

private:
    class Savepoint;
    friend class Savepoint;

    DeviceDB();
    ~DeviceDB();

    // Statement helpers on the store's connection; they fail (without a
    // word) when the store is not open. Statements are prepared once per
    // open connection and reused (statement()); each helper resets its
    // statement when done, so none keeps a read open.
    QSqlQuery* statement(const QString& sql);
    QSqlQuery* exec(const QString& sql, std::initializer_list<QVariant> values = {});
    void dropStatements();
    bool run(const QString& sql, std::initializer_list<QVariant> values = {});
    int count(const QString& sql, std::initializer_list<QVariant> values = {});
    qint64 insert(const QString& sql, std::initializer_list<QVariant> values = {});
    // Runs a bound select and hands its rows, in order, to onRow (only the
    // first row with firstRow); false when the statement did not run.
    using RowReader = std::function<void(const QSqlQuery&)>;
    bool eachRow(const QString& sql, std::initializer_list<QVariant> values, const RowReader& onRow,
                 bool firstOnly = false);
    bool firstRow(const QString& sql, std::initializer_list<QVariant> values, const RowReader& onRow);
    // The list reader's rule: deletes what the list holds, empties it and
    // appends one heap record a row, filled by fill. Returns the record
    // count, 0 when the statement did not run.
    template <typename T, typename Fill>
    int readRecords(const QString& sql, std::initializer_list<QVariant> values, QVector<T*>& list, Fill fill);

    // The tables a file has, by lower-case name (empty on failure, with ok
    // false), and whether every existing table has the columns of its own.
    QStringList existingTables(bool& ok);
    bool tablesHaveTheirColumns(const QStringList& existing);
    // Creates what is missing of the schema and the key lookup index; seeds
    // the tables it created (seedAll: every table), in one transaction.
    bool buildSchemaAndSeed(const QStringList& existing, bool seedAll);
    void addLookupIndex();
    static bool missingColumns(const QSqlDatabase& file);
    bool seedRows();
    bool seedMacroSlots();
    bool seedConfig(int profile);
    bool storeKey(const KeyboardKey& key, qint64& newId);

    QSqlDatabase m_db;
    QMutex m_mutex;
    QString m_defaultProfile;
    bool m_usable = false;   // the last initDB accepted its file
    bool m_lastReadOk = false;
    QString m_lastName;      // the database name the last initDB was given
    int m_txDepth = 0;       // open savepoints
    QHash<QString, QSqlQuery*> m_statements;   // prepared on m_db, owned
};
