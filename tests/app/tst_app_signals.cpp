// SIGTERM, SIGINT and SIGHUP close the program as the window's close does:
// the program ends normally and releases its data folder's lock, and an
// upload in progress runs to its end first.

#include "AppTestUtil.h"

#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>
#include <sys/types.h>

#include "app/Startup.h"
#include "views/lcd/DownLoadLoading.h"

using namespace apptest;

namespace {

} // namespace

class TestAppSignals : public QObject
{
    Q_OBJECT
private slots:
    // The real program, with a keyboard connected and its own data folder.
    void aClosingSignalEndsTheProgramNormally_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
        QTest::newRow("SIGHUP") << int(SIGHUP);
    }

    void aClosingSignalEndsTheProgramNormally()
    {
        QFETCH(int, signal);
        QTemporaryDir home;
        QVERIFY(home.isValid());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_DATA_HOME"), home.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("ARDEL_VIRTUAL_KEYBOARDS"), QStringLiteral("Ardel100"));
        // Prints the first frame's time once the window is up, and runs on.
        env.insert(QStringLiteral("ARDEL_VIRTUAL_STARTUP_PROBE"), QStringLiteral("2"));
        QProcess program;
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(ARDEL_VIRTUAL_PROGRAM), QStringList());
        QVERIFY2(program.waitForStarted(20000), qPrintable(program.errorString()));
        QByteArray out;
        while (!out.contains("first-frame-ms") && program.state() == QProcess::Running) {
            program.waitForReadyRead(1000);
            out += program.readAllStandardOutput();
        }
        QVERIFY2(out.contains("first-frame-ms"), qPrintable(QString::fromLocal8Bit(program.readAllStandardError())));
        const QString lockPath = home.path() + QStringLiteral("/ArdelKeyboard/ardel-keyboard.lock");
        QVERIFY(QFileInfo::exists(lockPath));

        QCOMPARE(::kill(pid_t(program.processId()), signal), 0);
        QVERIFY(program.waitForFinished(30000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        // The lock went with it: another copy may start.
        QVERIFY(!QFileInfo::exists(lockPath));
        QLockFile next(lockPath);
        QVERIFY(next.tryLock(0));
    }

    // A signal during an upload: the upload sends every page, the window
    // says it will close, and closes when the upload has ended.
    void aClosingSignalDuringAnUploadLetsItFinish()
    {
        ShellFixture f({ModelType::Ardel100});
        MainWindow& w = *f.window;
        w.show();
        ardel::CloseSignals closeSignals([&w] { w.close(); });
        w.slot_lcdview_task(603);
        QVERIFY(w.uploadInProgress());
        QVERIFY(w.loadingDialog());

        QCOMPARE(::raise(SIGTERM), 0);
        // Handled from the event loop, not inside the handler.
        QVERIFY(w.isVisible());
        QTRY_COMPARE(w.loadingDialog() ? w.loadingDialog()->noteText() : QString(),
                     GData::GDataInst().GetLan(1280));
        QVERIFY(w.isVisible());

        QTRY_VERIFY_WITH_TIMEOUT(!w.uploadInProgress(), 20000);
        QTRY_VERIFY(!w.isVisible());
        VirtualKeyboard& vk = VirtualKeyboard::instance();
        std::lock_guard<std::recursive_mutex> lock(vk.lock());
        const ardel::test::VFirmware* fw = vk.firmware(f.ids[0]);
        QVERIFY(fw->screenPagesExpected > 0);
        QCOMPARE(fw->screenPages.size(), fw->screenPagesExpected);
    }

    // Once it has gone, the signals do what they did before.
    void thePreviousHandlersComeBack()
    {
        struct sigaction before {};
        QCOMPARE(::sigaction(SIGHUP, nullptr, &before), 0);
        {
            ardel::CloseSignals closeSignals([] {});
            struct sigaction during {};
            QCOMPARE(::sigaction(SIGHUP, nullptr, &during), 0);
            QVERIFY(during.sa_handler != before.sa_handler);
        }
        struct sigaction after {};
        QCOMPARE(::sigaction(SIGHUP, nullptr, &after), 0);
        QVERIFY(after.sa_handler == before.sa_handler);
    }
};

ARDEL_TEST_MAIN(TestAppSignals)
#include "tst_app_signals.moc"
