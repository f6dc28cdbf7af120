#include "TestMain.h"

#include <QDir>
#include <QStandardPaths>

#include "device/DeviceSleep.h"

class TestAppIdentity : public QObject
{
    Q_OBJECT
private slots:
    void dataDirectoryIsUnderTheTemporaryHome()
    {
        const QString dir = ardel::test::appDataDir();
        QVERIFY(dir.startsWith(ardel::test::dataHome()));
        QCOMPARE(QDir(dir).dirName(), QStringLiteral("ArdelKeyboard"));
    }

    void dataDirectoryIgnoresTheBinaryName()
    {
        // The binary of this test has another name than the program's, yet
        // the data directory is the program's own.
        QVERIFY(QCoreApplication::applicationFilePath().endsWith(QLatin1String("tst_app_identity")));
        QVERIFY(ardel::test::appDataDir().endsWith(QLatin1String("/ArdelKeyboard")));
    }

    void fontResolutionIsFixedUnlessTheUserChoseOne_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        QTest::newRow("unset") << QByteArray() << QByteArray("72");
        QTest::newRow("user's own") << QByteArray("110") << QByteArray("110");
    }
    void fontResolutionIsFixedUnlessTheUserChoseOne()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        const QByteArray saved = qgetenv("QT_FONT_DPI");
        if (before.isEmpty())
            qunsetenv("QT_FONT_DPI");
        else
            qputenv("QT_FONT_DPI", before);
        ardel::useFixedFontResolution();
        QCOMPARE(qgetenv("QT_FONT_DPI"), after);
        if (saved.isEmpty())
            qunsetenv("QT_FONT_DPI");
        else
            qputenv("QT_FONT_DPI", saved);
    }

    void sleepHookReplacesTheRealSleep()
    {
        unsigned long total = 0;
        ardel::setDeviceSleepHook([&](unsigned long ms) { total += ms; });
        QElapsedTimer timer;
        timer.start();
        ardel::deviceSleep(2000);
        ardel::deviceSleep(5);
        QCOMPARE(total, 2005ul);
        QVERIFY(timer.elapsed() < 1000);
        ardel::setDeviceSleepHook({});
    }
};

ARDEL_TEST_MAIN(TestAppIdentity)
#include "tst_app_identity.moc"
