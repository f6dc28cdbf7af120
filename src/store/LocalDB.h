#pragma once

#include <QSqlDatabase>
#include <QString>

// A small model-independent key/value store in "local_data.db" in the
// current working directory. Each instance works on a connection of its own,
// so it never disturbs the profile store's connection.
class LocalDB
{
public:
    // ---- part of the interface, not called by the program
    // The whole class: the program keeps its settings in config.ini and the
    // profile store.
    LocalDB();
    ~LocalDB();

    bool openDB();
    void closeDB();
    void createTable();
    void initDatabase();
    bool writeConfigData(QString key, QString value);
    bool readConfigData(QString key, QString& value);
    bool updateConfigData(QString key, QString value);
    void clearTable();

    LocalDB(const LocalDB&) = delete;
    LocalDB& operator=(const LocalDB&) = delete;

private:
    QSqlDatabase m_db;
};
