// A settings file that cannot be used: the user is told once per load why,
// with its path; a damaged one may be moved aside for a fresh store that the
// read-back fills; a store that cannot be read gets no read-back.

#include "AppTestUtil.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>

#include <unistd.h>

#include "app/Startup.h"
#include "device/SupportedModels.h"
#include "store/DeviceDB.h"
#include "views/key/ViewTabKey.h"

using namespace apptest;

namespace {

QString databaseFile(int type)
{
    return ardel::test::appDataDir() + QLatin1Char('/') + QString::fromUtf8(supportedModelByType(type)->database)
        + QStringLiteral(".db");
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// A real store file, made in a data home of its own, copied to path.
void writeStoreFile(const QString& path)
{
    const QByteArray home = qgetenv("XDG_DATA_HOME");
    QVERIFY(ardel::test::freshStore(QStringLiteral("scratch")));
    DeviceDB::getDBInst()->closeDB();
    const QString scratch = ardel::test::appDataDir() + QStringLiteral("/scratch.db");
    qputenv("XDG_DATA_HOME", home);
    QDir().mkpath(QFileInfo(path).path());
    QFile::remove(path);
    QVERIFY(QFile::copy(scratch, path));
}

// A store file whose t_key_data has lost its row id and most columns.
void writeMisshapenFile(const QString& path)
{
    writeStoreFile(path);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("misshapen"));
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QVERIFY(QSqlQuery(db).exec(QStringLiteral("DROP TABLE t_key_data")));
        QVERIFY(QSqlQuery(db).exec(
            QStringLiteral("CREATE TABLE t_key_data (id INTEGER PRIMARY KEY, profile INTEGER, keyvalue INTEGER)")));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("misshapen"));
}

QStringList asideFiles(const QString& path)
{
    const QFileInfo info(path);
    return QDir(info.path()).entryList({info.fileName() + QStringLiteral(".damaged-*")}, QDir::Files);
}

int readRequests()
{
    return commandParams(0x10).size();
}

} // namespace

class TestAppStore : public QObject
{
    Q_OBJECT
private slots:
    void aDamagedFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("moveAside");
        QTest::newRow("random bytes, moved aside") << "random" << true;
        QTest::newRow("random bytes, kept") << "random" << false;
        QTest::newRow("truncated, moved aside") << "truncated" << true;
        QTest::newRow("misshapen t_key_data, moved aside") << "misshapen" << true;
        QTest::newRow("misshapen t_key_data, kept") << "misshapen" << false;
    }

    void aDamagedFile()
    {
        QFETCH(QString, kind);
        QFETCH(bool, moveAside);
        ShellFixture f({}, false);
        const QString path = databaseFile(ModelType::Ardel80);
        if (kind == QLatin1String("random")) {
            QByteArray junk(8192, '\0');
            for (int i = 0; i < junk.size(); ++i)
                junk[i] = char((i * 7919 + 13) & 0xFF);
            writeFile(path, junk);
        } else if (kind == QLatin1String("truncated")) {
            // A real store file cut short after its first page.
            writeStoreFile(path);
            const QByteArray whole = readAll(path);
            QVERIFY(whole.size() > 8192);
            writeFile(path, whole.left(4096 + 100));
        } else {
            writeMisshapenFile(path);
        }
        const QByteArray before = readAll(path);
        VirtualKeyboard::instance().plug(ModelType::Ardel80);
        ardel::hotplug::pollNow();

        ModalAnswerer answer({moveAside ? 1 : 0});
        f.createWindow();
        MainWindow& w = *f.window;
        QVERIFY(w.hasDevice());
        // Told once, with the path.
        QCOMPARE(answer.seen.size(), 1);
        QCOMPARE(answer.seen[0].title, QStringLiteral("Settings file"));
        QVERIFY(answer.seen[0].text.startsWith(QStringLiteral("Settings file damaged")));
        QVERIFY(answer.seen[0].text.contains(ardel::shownPath(path)));

        if (moveAside) {
            // The old file kept, byte for byte, beside a fresh one that the
            // read-back filled.
            const QStringList aside = asideFiles(path);
            QCOMPARE(aside.size(), 1);
            QCOMPARE(readAll(QFileInfo(path).path() + QLatin1Char('/') + aside.first()), before);
            QCOMPARE(DeviceDB::getDBInst()->fileProblem(), DeviceDB::FileProblem::None);
            QCOMPARE(readRequests(), 4);
            QCOMPARE(DeviceDB::getDBInst()->GetKetMacroValue(1, 0x04, 0), 0x04);
        } else {
            // Nothing read into it, nothing changed in it.
            QVERIFY(asideFiles(path).isEmpty());
            QCOMPARE(readRequests(), 0);
            QCOMPARE(readAll(path), before);
        }

        // A replug of the same model is no new load: nothing is asked again.
        const int id = f.ids.isEmpty() ? 1 : f.ids.first();
        f.unplug(id);
        f.drain();
        f.replug(id);
        f.drain();
        QVERIFY(w.hasDevice());
        QCOMPARE(answer.seen.size(), 1);
        if (!moveAside)
            QCOMPARE(readAll(path), before);
    }

    void aFileLockedByAnotherProgram()
    {
        if (qEnvironmentVariableIsSet("ARDEL_LOCK_CHILD")) {
            // The other program: holds an exclusive lock until its input ends.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("holder"));
            db.setDatabaseName(qEnvironmentVariable("ARDEL_LOCK_CHILD"));
            if (!db.open() || !QSqlQuery(db).exec(QStringLiteral("BEGIN EXCLUSIVE")))
                std::printf("cannot lock\n");
            else
                std::printf("locked\n");
            std::fflush(stdout);
            char c;
            while (::read(0, &c, 1) > 0) {
            }
            return;
        }
        ShellFixture f({}, false);
        // A store file of the model, in a data home of its own.
        QVERIFY(ardel::test::freshStore(QString::fromUtf8(supportedModelByType(ModelType::Ardel80)->database)));
        DeviceDB::getDBInst()->closeDB();
        const QString path = databaseFile(ModelType::Ardel80);
        const QByteArray before = readAll(path);

        QProcess holder;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ARDEL_LOCK_CHILD"), path);
        holder.setProcessEnvironment(env);
        holder.start(QCoreApplication::applicationFilePath(), {QStringLiteral("aFileLockedByAnotherProgram")});
        QByteArray said;
        while (!said.contains("locked\n") && holder.waitForReadyRead(20000))
            said += holder.readAllStandardOutput();
        QVERIFY2(said.contains("\nlocked\n"), said.constData());

        VirtualKeyboard::instance().plug(ModelType::Ardel80);
        ardel::hotplug::pollNow();
        ModalAnswerer answer;
        f.createWindow();
        holder.closeWriteChannel();
        QVERIFY(holder.waitForFinished(20000));

        QCOMPARE(answer.seen.size(), 1);
        QVERIFY(answer.seen[0].text.startsWith(QStringLiteral("Settings file locked elsewhere")));
        QVERIFY(answer.seen[0].text.contains(ardel::shownPath(path)));
        QCOMPARE(readRequests(), 0);
        QVERIFY(asideFiles(path).isEmpty());
        QCOMPARE(readAll(path), before);
    }

    void aReadOnlyFile()
    {
        if (::geteuid() == 0)
            QSKIP("file permissions do not bind root");
        ShellFixture f({}, false);
        // A store file of the model, in a data home of its own.
        QVERIFY(ardel::test::freshStore(QString::fromUtf8(supportedModelByType(ModelType::Ardel80)->database)));
        DeviceDB::getDBInst()->closeDB();
        const QString path = databaseFile(ModelType::Ardel80);
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
        VirtualKeyboard::instance().plug(ModelType::Ardel80);
        ardel::hotplug::pollNow();
        ModalAnswerer answer;
        f.createWindow();
        QCOMPARE(answer.seen.size(), 1);
        QVERIFY(answer.seen[0].text.startsWith(QStringLiteral("Settings file is read-only")));
        QVERIFY(answer.seen[0].text.contains(ardel::shownPath(path)));
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

    // Something in the way of the file is told as what it is, with the path,
    // and nothing is read back into a store that cannot hold it.
    void somethingElseAtTheStorePath_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("folderPath");   // the message names the data folder
        QTest::newRow("a folder at the file's path") << "folder" << "Settings file path is not a file" << false;
        QTest::newRow("a link that leads nowhere") << "link" << "Settings file path is not a file" << false;
        QTest::newRow("a file at the data folder's path")
            << "file for folder" << "A file is in the way of the data folder" << true;
    }

    void somethingElseAtTheStorePath()
    {
        QFETCH(QString, what);
        QFETCH(QString, message);
        QFETCH(bool, folderPath);
        ShellFixture f({}, false);
        ardel::test::freshDataHome();
        const QString path = databaseFile(ModelType::Ardel80);
        const QString folder = ardel::test::appDataDir();
        if (what == QLatin1String("file for folder")) {
            writeFile(folder, "not a folder");
        } else {
            QVERIFY(QDir().mkpath(folder));
            if (what == QLatin1String("folder"))
                QVERIFY(QDir().mkpath(path));
            else
                QVERIFY(QFile::link(folder + QStringLiteral("/gone/ardel80.db"), path));
        }
        VirtualKeyboard::instance().plug(ModelType::Ardel80);
        ardel::hotplug::pollNow();
        ModalAnswerer answer;
        VirtualKeyboard::instance().clearLog();
        f.createWindow();
        QCOMPARE(answer.seen.size(), 1);
        QVERIFY2(answer.seen[0].text.startsWith(message), qPrintable(answer.seen[0].text));
        QVERIFY(answer.seen[0].text.contains(ardel::shownPath(folderPath ? folder : path)));
        QCOMPARE(readRequests(), 0);
        // Nothing was made in its place.
        QVERIFY(!QFileInfo::exists(folder + QStringLiteral("/gone")));
        if (what == QLatin1String("file for folder"))
            QCOMPARE(readAll(folder), QByteArray("not a folder"));
    }

    void aReadBackTheStoreRefusesIsToldAndReadAgain()
    {
        // The keyboard holds another key map than the store, and the store
        // refuses the rows of the read-back (a full disk): it keeps all of
        // its own, the Key tab shows them, the user is told with the file,
        // and the model is read back at its next selection.
        ShellFixture f({ModelType::Ardel100});
        const int own = f.ids.first();
        const int position = ProtocolData::getInst()->GetCustomKeyIndex(0x04);
        const QString path = databaseFile(ModelType::Ardel100);
        const int layer3Before = DeviceDB::getDBInst()->GetKetMacroValue(1, 0x04, 3);
        QVERIFY(layer3Before != 0x06);
        f.window.reset();
        DeviceDB::getDBInst()->closeDB();
        {
            std::lock_guard<std::recursive_mutex> g(VirtualKeyboard::instance().lock());
            VirtualKeyboard::instance().firmware(own)->layers[0][position] = char(0x05);  // A gives B
        }
        const auto execOn = [&](const QString& sql) {
            {
                QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
                other.setDatabaseName(path);
                QVERIFY(other.open());
                QVERIFY2(QSqlQuery(other).exec(sql), qPrintable(sql));
                other.close();
            }
            QSqlDatabase::removeDatabase(QStringLiteral("other"));
        };
        // The store takes the first rows and refuses a later one: none of
        // them may stay.
        execOn(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON t_key_data WHEN new.fnlayer = 0 "
                              "BEGIN SELECT RAISE(ABORT, 'full'); END"));
        {
            std::lock_guard<std::recursive_mutex> g(VirtualKeyboard::instance().lock());
            // Layer 3 differs as well, and is stored after layer 0's row.
            VirtualKeyboard::instance().firmware(own)->layers[3][position] = char(0x06);
        }
        // What the store holds of the key map, row by row (the store keeps
        // the read-back's mark beside it, so the file itself changes).
        const auto keyRows = [&]() {
            QStringList rows;
            {
                QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
                other.setDatabaseName(path);
                if (other.open()) {
                    QSqlQuery q(other);
                    q.exec(QStringLiteral("SELECT * FROM t_key_data ORDER BY 1"));
                    while (q.next()) {
                        QStringList row;
                        for (int i = 0; i < q.record().count(); ++i)
                            row << q.value(i).toString();
                        rows << row.join(QLatin1Char('|'));
                    }
                }
                other.close();
            }
            QSqlDatabase::removeDatabase(QStringLiteral("other"));
            return rows;
        };
        const QStringList storeBefore = keyRows();
        QVERIFY(!storeBefore.isEmpty());
        GData::GDataInst().m_device_type = 0;
        ModalAnswerer answer;
        VirtualKeyboard::instance().clearLog();
        f.createWindow();
        f.drain();
        MainWindow& w = *f.window;
        QCOMPARE(readRequests(), 4);
        QCOMPARE(answer.seen.size(), 1);
        QCOMPARE(answer.seen[0].text, GData::GDataInst().GetLan(1301).arg(ardel::shownPath(path)));
        QCOMPARE(DeviceDB::getDBInst()->GetKetMacroValue(1, 0x04, 0), 0x04);
        QCOMPARE(DeviceDB::getDBInst()->GetKetMacroValue(1, 0x04, 3), layer3Before);
        QCOMPARE(w.viewKey()->legends().value(0x04), QStringLiteral("A"));
        QCOMPARE(keyRows(), storeBefore);

        // The store takes rows again; at the next selection of the model
        // (another keyboard arrives, and the first row is selected) the
        // keyboard's key map is read back and shown.
        execOn(QStringLiteral("DROP TRIGGER refuse"));
        VirtualKeyboard::instance().clearLog();
        f.plug(ModelType::Ardel75N);
        f.drain();
        QCOMPARE(GData::GDataInst().m_device_type, ModelType::Ardel100);
        QCOMPARE(devicesThatGot(0x10), QVector<int>({own}));
        QCOMPARE(answer.seen.size(), 1);
        QCOMPARE(DeviceDB::getDBInst()->GetKetMacroValue(1, 0x04, 0), 0x05);
        QCOMPARE(DeviceDB::getDBInst()->GetKetMacroValue(1, 0x04, 3), 0x06);
        QCOMPARE(w.viewKey()->legends().value(0x04), QStringLiteral("B"));
        QVERIFY(keyMapDifferences(own).isEmpty());
    }

    void aUsableFileIsNotMentioned()
    {
        ShellFixture f({ModelType::Ardel80}, false);
        ModalAnswerer answer;
        f.createWindow();
        QVERIFY(answer.seen.isEmpty());
        QCOMPARE(DeviceDB::getDBInst()->fileProblem(), DeviceDB::FileProblem::None);
        QCOMPARE(readRequests(), 4);
        QCOMPARE(DeviceDB::getDBInst()->GetKetMacroValue(1, 0x04, 0), 0x04);
    }
};

ARDEL_TEST_MAIN(TestAppStore)
#include "tst_app_store.moc"
