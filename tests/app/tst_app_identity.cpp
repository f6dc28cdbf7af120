/*
 * Checks what the process is called, where it keeps its data, which Qt variables it sets and how
 * its device sleeps can be intercepted. The identity tests call no setup of their own: they read
 * values already in place when a slot runs. The environment and sleep tests change process-wide
 * state, so each holds a guard object whose scope bounds the change.
 */
#include "StateFixture.h"
#include "TestMain.h"

#include <QDir>
#include <QGuiApplication>
#include <QSettings>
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

    void versionIsTheProjects()
    {
        QCOMPARE(QCoreApplication::applicationVersion(), QStringLiteral(ARDEL_PROJECT_VERSION));
    }

    void desktopFileNameIsTheInstalledEntrysId()
    {
        // The desktop matches the window to the entry (and its icon) by this
        // name, so it must be the file name the build installs the entry under.
        const QString id = QGuiApplication::desktopFileName();
        QVERIFY(!id.isEmpty());
        QVERIFY(!id.endsWith(QLatin1String(".desktop")));
        // The macro joins the "/" as adjacent string literals, so the build must define it as a
        // quoted string. The suffix is appended here, which is why an id already ending in it is
        // refused above.
        const QString entry = QStringLiteral(ARDEL_PACKAGING_DIR "/") + id + QLatin1String(".desktop");
        QVERIFY2(QFileInfo::exists(entry), qPrintable(entry));
        // QSettings reports no error for a missing file and just returns empty values, hence the
        // existence check first.
        QSettings desktop(entry, QSettings::IniFormat);
        QCOMPARE(desktop.value(QStringLiteral("Desktop Entry/Icon")).toString(), id);
    }

    void environmentIsSetUnlessTheUserChoseOne_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        // A null QByteArray is the unset case and "" the set but empty one. Qt compares the two as
        // equal, so only isNull() tells them apart.
        QTest::newRow("font dpi unset") << QByteArray("QT_FONT_DPI") << QByteArray() << QByteArray("72");
        QTest::newRow("font dpi empty") << QByteArray("QT_FONT_DPI") << QByteArray("") << QByteArray("72");
        QTest::newRow("font dpi user's own") << QByteArray("QT_FONT_DPI") << QByteArray("110") << QByteArray("110");
        QTest::newRow("GL integration unset")
            << QByteArray("QT_XCB_GL_INTEGRATION") << QByteArray() << QByteArray("none");
        QTest::newRow("GL integration user's own")
            << QByteArray("QT_XCB_GL_INTEGRATION") << QByteArray("xcb_glx") << QByteArray("xcb_glx");
    }
    void environmentIsSetUnlessTheUserChoseOne()
    {
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        const ardel::test::EnvGuard restore(name.constData(), before);
        // Both functions run for every row, so a row also shows that the function for the other
        // variable leaves this one alone.
        ardel::useFixedFontResolution();
        ardel::useNoGlIntegration();
        QCOMPARE(qgetenv(name.constData()), after);
    }

    void sleepHookReplacesTheRealSleep()
    {
        unsigned long total = 0;
        const ardel::test::HookGuard sleeps(&ardel::setDeviceSleepHook, [&](unsigned long ms) { total += ms; });
        // A real sleep of an hour would hang the test: the hook alone takes it.
        ardel::deviceSleep(3600000);
        ardel::deviceSleep(5);
        // 3600000 + 5: both calls reached the hook with their milliseconds unchanged. The ul
        // suffix matches the type of total, as QCOMPARE needs.
        QCOMPARE(total, 3600005ul);
    }

    void hookGuardRestoresTheRealSleep()
    {
        unsigned long total = 0;
        {
            const ardel::test::HookGuard sleeps(&ardel::setDeviceSleepHook, [&](unsigned long ms) { total += ms; });
            ardel::deviceSleep(1);
        }
        // Outside the guard's scope this really sleeps, for 1 ms. A hook still installed would
        // bring total to 2.
        ardel::deviceSleep(1);
        QCOMPARE(total, 1ul);
    }
};

ARDEL_TEST_MAIN(TestAppIdentity)
#include "tst_app_identity.moc"
