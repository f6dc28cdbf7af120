// Opening a file that a user or the data folder names: only a regular file
// once links are followed, and never waiting in open().

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#include <QtTest/QtTest>

#include "ServedPipe.h"
#include "TestMain.h"
#include "store/RegularFile.h"

class TestRegularFile : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // A name below the test's folder; absolute paths and resources as given.
    QString at(const QString& name) const
    {
        return name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.startsWith(QLatin1Char(':'))
            ? name
            : m_dir.filePath(name);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QFile file(at("file"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("contents");
        file.close();
        QVERIFY(QDir().mkpath(at("dir")));
        QVERIFY(QFile::link(at("file"), at("link-file")));
        QVERIFY(QFile::link(at("dir"), at("link-dir")));
        QVERIFY(QFile::link(at("gone"), at("dangling")));
        QVERIFY(QFile::link("/dev/null", at("link-null")));
        QVERIFY(QFile::link(at("pipe"), at("link-pipe")));
    }

    void onlyRegularFilesOpen_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("starts"); // what it reads; empty: refused
        QTest::newRow("regular file") << "file" << QByteArray("contents");
        QTest::newRow("link to a regular file") << "link-file" << QByteArray("contents");
        QTest::newRow("named pipe") << "pipe" << QByteArray();
        QTest::newRow("link to a named pipe") << "link-pipe" << QByteArray();
        QTest::newRow("directory") << "dir" << QByteArray();
        QTest::newRow("link to a directory") << "link-dir" << QByteArray();
        QTest::newRow("device node") << "/dev/null" << QByteArray();
        QTest::newRow("link to a device node") << "link-null" << QByteArray();
        QTest::newRow("dangling link") << "dangling" << QByteArray();
        QTest::newRow("missing") << "missing" << QByteArray();
        QTest::newRow("empty path") << "" << QByteArray();
        QTest::newRow("the program's resource") << ":/theme/theme1/led/ardel100/0.gif" << QByteArray("GIF");
        QTest::newRow("no such resource") << ":/no/such/file" << QByteArray();
    }

    void onlyRegularFilesOpen()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, starts);
        // Served, so that an open() that waits for a writer returns with
        // the bytes rather than hanging the test.
        ardel::test::ServedPipe pipe(at("pipe"), QByteArray("from the pipe"));
        QVERIFY(pipe.made());

        QFile file;
        const bool opens = !starts.isEmpty();
        QCOMPARE(ardel::openRegularFile(at(name), file), opens);
        QCOMPARE(file.isOpen(), opens);
        if (!opens)
            return;
        QVERIFY(file.isReadable() && !file.isWritable());
        QVERIFY(!file.isSequential());
        QVERIFY(file.readAll().startsWith(starts));

        // A file already open is closed first, also when the next one is
        // refused.
        QVERIFY(!ardel::openRegularFile(pipe.path(), file));
        QVERIFY(!file.isOpen());
    }

    // The served pipe, which the tests above rely on, writes only into the
    // pipe it made: a file that takes its name while a reader reads (the
    // program's own replacing write) is left as it is, and the next reader
    // of the pipe is served.
    void theServedPipeWritesOnlyItsOwnPipe()
    {
        const QString path = at("served");
        // More than a pipe holds, so that the writer is still writing when
        // the name is given to a file.
        const QByteArray bytes(256 * 1024, 'p');
        const QByteArray own("the program's own");
        ardel::test::ServedPipe pipe(path, bytes);
        QVERIFY(pipe.made());
        const int fifo = ::open(QFile::encodeName(path).constData(), O_PATH | O_CLOEXEC);
        QVERIFY(fifo >= 0);
        const QByteArray fifoPath = "/proc/self/fd/" + QByteArray::number(fifo);

        int fd = ::open(fifoPath.constData(), O_RDONLY | O_CLOEXEC);
        QVERIFY(fd >= 0);
        char chunk[4096];
        qint64 got = ::read(fd, chunk, sizeof chunk);
        QVERIFY(got > 0);
        QFile file(at("served.new"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(own);
        file.close();
        QCOMPARE(::rename(QFile::encodeName(file.fileName()).constData(), QFile::encodeName(path).constData()), 0);
        while (got < bytes.size()) {
            const ssize_t n = ::read(fd, chunk, size_t(std::min<qint64>(sizeof chunk, bytes.size() - got)));
            QVERIFY(n > 0);
            got += n;
        }
        ::close(fd);

        // The next reader of the pipe gets its bytes, unless the writer has
        // gone to the file instead.
        fd = ::open(fifoPath.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        QVERIFY(fd >= 0);
        bool served = false;
        while (!served) {
            pollfd ready { fd, POLLIN, 0 };
            served = ::poll(&ready, 1, 10) > 0 && ::read(fd, chunk, sizeof chunk) > 0;
            QFile now(path);
            QVERIFY(now.open(QIODevice::ReadOnly));
            QCOMPARE(now.readAll(), own);
        }
        ::close(fd);
        ::close(fifo);
    }
};

ARDEL_TEST_MAIN(TestRegularFile)
#include "tst_regular_file.moc"
