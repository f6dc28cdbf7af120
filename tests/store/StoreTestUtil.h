#pragma once

// Small helpers shared by the profile-store tests: a second connection that
// looks into a database file behind the store's back, file snapshots, and a
// guard that makes file permissions bind even when the tests run as root.

#include <QCryptographicHash>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QVariant>
#include <QtTest/QtTest>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "TestMain.h"
#include "store/DeviceDB.h"

namespace storetest {

inline QString dbPath(const QString& name)
{
    return ardel::test::appDataDir() + QLatin1Char('/') + name + QStringLiteral(".db");
}

inline QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

inline void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), qint64(bytes.size()));
}

// A connection of its own on one database file.
class Inspector
{
public:
    explicit Inspector(const QString& path)
    {
        static int counter = 0;
        m_name = QStringLiteral("store_inspector_%1").arg(++counter);
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(path);
        m_open = db.open();
    }

    ~Inspector()
    {
        {
            QSqlDatabase db = QSqlDatabase::database(m_name, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }

    bool isOpen() const { return m_open; }

    bool exec(const QString& sql, const QVariantList& values = {})
    {
        QSqlQuery q(QSqlDatabase::database(m_name, false));
        if (!q.prepare(sql)) {
            qWarning("inspector: %s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
            return false;
        }
        for (const QVariant& v : values)
            q.addBindValue(v);
        if (!q.exec()) {
            qWarning("inspector: %s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
            return false;
        }
        return true;
    }

    // Every row of a query, each row's columns joined by '|'.
    QStringList rows(const QString& sql, const QVariantList& values = {})
    {
        QStringList out;
        QSqlQuery q(QSqlDatabase::database(m_name, false));
        if (!q.prepare(sql))
            return {QStringLiteral("<error: %1>").arg(q.lastError().text())};
        for (const QVariant& v : values)
            q.addBindValue(v);
        if (!q.exec())
            return {QStringLiteral("<error: %1>").arg(q.lastError().text())};
        while (q.next()) {
            QStringList cols;
            for (int i = 0; i < q.record().count(); ++i)
                cols << (q.value(i).isNull() ? QStringLiteral("<null>") : q.value(i).toString());
            out << cols.join(QLatin1Char('|'));
        }
        return out;
    }

    QVariant scalar(const QString& sql, const QVariantList& values = {})
    {
        QSqlQuery q(QSqlDatabase::database(m_name, false));
        if (!q.prepare(sql))
            return QVariant();
        for (const QVariant& v : values)
            q.addBindValue(v);
        if (!q.exec() || !q.next())
            return QVariant();
        return q.value(0);
    }

    // Names of the tables (without SQLite's own) in creation order.
    QStringList tables()
    {
        return rows(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                                   "AND name NOT LIKE 'sqlite_%' ORDER BY rowid"));
    }

    QStringList schema()
    {
        return rows(QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY rowid"));
    }

    // Every row of every table, sqlite_sequence included.
    QStringList dump()
    {
        QStringList out;
        QStringList names = rows(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"));
        for (const QString& t : names) {
            out << QStringLiteral("== ") + t;
            out << rows(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(t));
        }
        return out;
    }

private:
    QString m_name;
    bool m_open = false;
};

// The assignment the file tests store: profile 1, key A (4) on layer 0,
// function 5.
inline KeyboardKey sampleKey()
{
    KeyboardKey key;
    key.profile = 1;
    key.keyvalue = 4;
    key.macrovalue = 5;
    return key;
}

// Opens the store on a new file `name` in a fresh data home.
inline bool freshStore(const QString& name = QStringLiteral("ardel65"))
{
    ardel::test::freshDataHome();
    DeviceDB::getDBInst()->closeDB();
    return DeviceDB::getDBInst()->initDB(name);
}

// While alive, file permission bits bind this thread even for root: the
// capabilities that override them are dropped from the effective set (they
// stay permitted and come back on destruction).
class PermissionsBind
{
public:
    PermissionsBind()
    {
        m_header.version = _LINUX_CAPABILITY_VERSION_3;
        m_header.pid = 0;
        if (syscall(SYS_capget, &m_header, m_saved) != 0)
            return;
        __user_cap_data_struct reduced[2];
        memcpy(reduced, m_saved, sizeof reduced);
        const unsigned mask = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER);
        reduced[0].effective &= ~mask;
        m_active = syscall(SYS_capset, &m_header, reduced) == 0;
    }

    ~PermissionsBind()
    {
        if (m_active)
            syscall(SYS_capset, &m_header, m_saved);
    }

    PermissionsBind(const PermissionsBind&) = delete;
    PermissionsBind& operator=(const PermissionsBind&) = delete;

private:
    __user_cap_header_struct m_header {};
    __user_cap_data_struct m_saved[2] {};
    bool m_active = false;
};

} // namespace storetest
