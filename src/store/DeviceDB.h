#pragma once

#include <QMutex>
#include <QSqlDatabase>
#include <QString>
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
class DeviceDB
{
public:
    static DeviceDB* getDBInst();

    // ---- database file, schema, seeding and clearing
    // Opens the file of database name `name` (creating directory, schema and
    // seed rows as needed). Returns whether the store is usable.
    bool initDB(QString name);
    // Runs `work` as one transaction: what it stored stays when it returns
    // true and the commit succeeds; otherwise nothing of it stays. Returns
    // whether it was committed.
    bool runTransaction(const std::function<bool()>& work);
    void closeDB();
    bool openDB();
    void createTable();
    void initDatabase();
    void clearTable();
    void setDefaultProfile(QString name);
    int InserMacroData(QString name);

    // Why the file the last initDB was given cannot be used: None when the
    // store is open on it and it can be written; Damaged when SQLite cannot
    // read it as a database or a table lacks one of its columns; Locked when
    // another program holds a lock on it; NotWritable when it (or its
    // folder) cannot be written, or could not be created. `path` receives
    // the file's path. Looks only; nothing in the file changes.
    enum class FileProblem { None, Damaged, Locked, NotWritable };
    FileProblem fileProblem(QString* path = nullptr);

    // ---- configuration values (t_configdata)
    void writeConfigData(int profile);
    bool writeConfigData(int profile, QString key, QString value);
    bool readConfigData(int profile, QString key, QString& value);
    bool updateConfigData(int profile, QString key, QString value);

    // ---- key assignments (t_key_data)
    int InsertKeyData(KeyboardKey key);
    bool InsertKeyData(QVector<KeyboardKey> keys);
    bool QueryKeyDataInfo(int profile, int keyvalue, int fnlayer, KeyboardKey& key);
    int QueryKeyDataInfo(int profile, int fnlayer, QVector<KeyboardKey*>& keys);
    int QueryKeyData(int profile, int fnlayer, QVector<KeyboardKey*>& keys);
    int GetKetMacroValue(int profile, int keyvalue, int fnlayer);
    int QueryWireModeKeyMacro(int profile);
    int QueryKeyMacroCount();
    bool ResetProfile(int profile);

    // ---- lighting modes (t_light_data); each holds m_mutex for the whole call
    int GetLightModeCount(int profile);
    int InsertLightData(LightInfo& info);
    bool ModifyLightModeData(int profile, int mode, LightInfo& info);
    bool SetCurSelLightMode(int profile, int mode);
    int GetCurSelLightMode(int profile);
    bool GetLightModeData(int profile, int mode, LightInfo& info);
    int GetAllLightModeData(int profile, QVector<LightInfo*>& list);
    bool ModifyLightModeBrightness(int profile, int mode, int value);
    bool ModifyLightModeSpeed(int profile, int mode, int value);
    bool ModifyLightModeRGBValue(int profile, int mode, int value);
    void ResetLightMode(int profile);

    // ---- macros (t_macro_data) and macro events (t_macrorecord)
    bool ModifyMacroInfo(MacroInfo& info);
    bool QueryMacroData(int macro_id, MacroInfo& info);
    int QueryAllMacroData(QVector<MacroInfo*>& list);
    int InsertMacroRecord(RecordInfo info);
    int QueryMacroRecordData(int macro_id, QVector<RecordInfo*>& list);
    bool DeleteMacAllRecord(int macro_id);
    int GetMacroCount();
    int AddMacroData(MacroInfo info);
    bool ModifyMacroName(int macro_id, QString name);
    bool DeleteMacroData(int macro_id);
    bool QueryPlayTimes(int macro_id, int& play_times);
    // Replaces every stored event of one macro by `records` (each stored
    // with that macro_id and its own type, record_index, value and desc) in
    // one transaction: true when all of it was stored; on any failure the
    // macro keeps the events it had.
    bool ReplaceMacroRecords(int macro_id, const QVector<RecordInfo>& records);

    // ---- imported animations (t_ledlayer_data)
    int addLEDData(int profile, QString name);           // holds m_mutex
    bool modifyFirstFrameName(int led_id, QString path); // holds m_mutex
    bool deleteLEDData(int led_id);                      // takes no lock
    int GetALLLEDData(int profile, QVector<LEDData*>& list); // holds m_mutex

    DeviceDB(const DeviceDB&) = delete;
    DeviceDB& operator=(const DeviceDB&) = delete;

private:
    class Savepoint;
    friend class Savepoint;

    DeviceDB();
    ~DeviceDB();

    // Statement helpers on the store's connection; they fail (without a
    // word) when the store is not open.
    bool prepare(QSqlQuery& q, const QString& sql, std::initializer_list<QVariant> values = {});
    bool exec(QSqlQuery& q, const QString& sql, std::initializer_list<QVariant> values = {});
    bool run(const QString& sql, std::initializer_list<QVariant> values = {});
    int count(const QString& sql, std::initializer_list<QVariant> values = {});
    int insert(const QString& sql, std::initializer_list<QVariant> values = {});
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

    bool buildSchemaAndSeed(bool seed);
    static bool missingColumns(const QSqlDatabase& file);
    bool seedRows();
    bool seedConfig(int profile);
    bool storeKey(const KeyboardKey& key, int& newId);

    QSqlDatabase m_db;
    QMutex m_mutex;
    QString m_defaultProfile;
    bool m_usable = false;   // the last initDB accepted its file
    QString m_lastName;      // the database name the last initDB was given
    int m_txDepth = 0;       // open savepoints
};
