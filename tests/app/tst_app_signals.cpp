// SIGTERM, SIGINT and SIGHUP close the program as the window's close does:
// the program ends normally and releases its data folder's lock, and an
// upload in progress runs to its end first. Before the window exists they
// close a start-up message and end the program; one the program was
// started with ignored stays ignored.

#include "AppTestUtil.h"

#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

#include <csignal>
#include <sys/types.h>

#include "app/Startup.h"
#include "views/lcd/DownLoadLoading.h"

using namespace apptest;

namespace {

// While the program shows a start-up message: raises `signal` once the
// message is open, then counts the event loop's rounds. A message still
// open many rounds later was not closed by the signal (the program's own
// handler reaches the loop within a round or two): it is closed here, so
// that the test ends, and that is recorded.
class SignalAtMessage
{
public:
    explicit SignalAtMessage(int signal) : m_signal(signal)
    {
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
        m_timer.start();
    }

    QVector<SeenDialog> seen;
    bool closedHere = false;

private:
    void poll()
    {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        if (dialog != m_current) {
            m_current = dialog;
            m_rounds = 0;
            seen.append(describe(dialog));
            ::raise(m_signal);
            return;
        }
        if (++m_rounds < 200)
            return;
        closedHere = true;
        dialog->done(0);
    }

    ardel::test::DialogsExpected m_expected;
    int m_signal;
    QTimer m_timer;
    QPointer<QDialog> m_current;
    int m_rounds = 0;
};

// Puts the three closing signals to their default for the test's life and
// back to what they were after.
class DefaultSignals
{
public:
    DefaultSignals()
    {
        struct sigaction action {};
        action.sa_handler = SIG_DFL;
        sigemptyset(&action.sa_mask);
        for (int i = 0; i < 3; ++i)
            ::sigaction(kSignals[i], &action, &m_before[i]);
    }
    ~DefaultSignals()
    {
        for (int i = 0; i < 3; ++i)
            ::sigaction(kSignals[i], &m_before[i], nullptr);
    }

    static constexpr int kSignals[3] = {SIGTERM, SIGINT, SIGHUP};

private:
    struct sigaction m_before[3] {};
};

void (*disposition(int signal))(int)
{
    struct sigaction now {};
    ::sigaction(signal, nullptr, &now);
    return now.sa_handler;
}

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

    // A signal during an upload, through the program's own start-up and
    // handler: the upload sends every page, the window says it will close,
    // and closes when the upload has ended; the program ends normally.
    void aClosingSignalDuringAnUploadLetsItFinish()
    {
        DefaultSignals defaults;
        ShellFixture f({ModelType::Ardel100}, false);
        bool handledInTheHandler = true;
        bool toldWhileUploading = false;
        bool closedBeforeTheEnd = false;
        QTimer watch;
        const int result = ardel::runProgram(*qApp, [&](MainWindow& w) {
            w.slot_lcdview_task(603);
            QVERIFY(w.uploadInProgress());
            QVERIFY(w.loadingDialog());
            QCOMPARE(::raise(SIGTERM), 0);
            // Handled from the event loop, not inside the handler.
            handledInTheHandler = !w.isVisible() || w.loadingDialog()->noteText() == GData::GDataInst().GetLan(1280);
            watch.setInterval(0);
            QObject::connect(&watch, &QTimer::timeout, &w, [&] {
                const bool uploading = w.uploadInProgress();
                if (uploading && w.isVisible() && w.loadingDialog()
                    && w.loadingDialog()->noteText() == GData::GDataInst().GetLan(1280))
                    toldWhileUploading = true;
                if (uploading && !w.isVisible())
                    closedBeforeTheEnd = true;
            });
            watch.start();
        });
        watch.stop();
        QCOMPARE(result, 0);
        QVERIFY(!handledInTheHandler);
        QVERIFY(toldWhileUploading);
        QVERIFY(!closedBeforeTheEnd);
        VirtualKeyboard& vk = VirtualKeyboard::instance();
        std::lock_guard<std::recursive_mutex> lock(vk.lock());
        const ardel::test::VFirmware* fw = vk.firmware(f.ids[0]);
        QVERIFY(fw->screenPagesExpected > 0);
        QCOMPARE(fw->screenPages.size(), fw->screenPagesExpected);
        QVERIFY(!QFileInfo::exists(ardel::dataLockPath()));
    }

    // A start-up message before the window exists: the signal closes it
    // and the program ends there, as the window's close would (result 0).
    // One the window shows while it is being made (its store is no file)
    // is closed too, and the window closes as soon as it is there; the
    // lock goes with it.
    void aClosingSignalEndsAStartUpMessage_data()
    {
        QTest::addColumn<int>("signal");
        QTest::addColumn<QString>("message");
        QTest::newRow("SIGTERM, running here") << int(SIGTERM) << "here";
        QTest::newRow("SIGINT, running here") << int(SIGINT) << "here";
        QTest::newRow("SIGHUP, locked from another host") << int(SIGHUP) << "elsewhere";
        QTest::newRow("SIGTERM, locked from another host") << int(SIGTERM) << "elsewhere";
        QTest::newRow("SIGTERM, the store is no file") << int(SIGTERM) << "store";
        QTest::newRow("SIGHUP, the store is no file") << int(SIGHUP) << "store";
    }

    void aClosingSignalEndsAStartUpMessage()
    {
        QFETCH(int, signal);
        QFETCH(QString, message);
        DefaultSignals defaults;
        ShellFixture f({}, false);
        QDir().mkpath(ardel::test::appDataDir());
        std::unique_ptr<QLockFile> first;
        if (message == QLatin1String("here")) {
            first = ardel::lockDataDirectory();
            QVERIFY(first && first->isLocked());
        } else if (message == QLatin1String("elsewhere")) {
            QFile file(ardel::dataLockPath());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("4242\nardel-keyboard\nlab-machine-7\n");
        } else {
            QVERIFY(QDir().mkpath(ardel::test::appDataDir() + QLatin1Char('/')
                                  + QString::fromUtf8(modelDatabase(ModelType::Ardel80)) + QStringLiteral(".db")));
        }
        VirtualKeyboard::instance().plug(ModelType::Ardel80);
        ardel::hotplug::pollNow();
        VirtualKeyboard::instance().clearLog();
        bool opened = false;
        bool keptOpen = false;
        int result = -1;
        {
            SignalAtMessage signalAt(signal);
            // A window that the signal did not close is closed here after
            // many rounds of its event loop, and that is recorded.
            QTimer watch;
            int rounds = 0;
            result = ardel::runProgram(*qApp, [&](MainWindow& w) {
                opened = true;
                watch.setInterval(0);
                QObject::connect(&watch, &QTimer::timeout, &w, [&] {
                    if (w.isVisible() && ++rounds == 200) {
                        keptOpen = true;
                        w.close();
                    }
                });
                watch.start();
            });
            QVERIFY2(!signalAt.closedHere, "the message stayed open after the signal");
            QCOMPARE(signalAt.seen.size(), 1);
        }
        QCOMPARE(result, 0);
        QVERIFY(!keptOpen);
        if (message == QLatin1String("store")) {
            // Made, and closed at once; nothing read back into a store that
            // is no file; the lock released.
            QVERIFY(opened);
            QVERIFY(!QFileInfo::exists(ardel::dataLockPath()));
        } else {
            QVERIFY(!opened);
            QVERIFY(VirtualKeyboard::instance().openedPaths().isEmpty());
            // The lock of the other host is not removed by a signal.
            QVERIFY(QFileInfo::exists(ardel::dataLockPath()));
        }
        // The program's handlers are gone with it.
        QVERIFY(disposition(signal) == SIG_DFL);
    }

    // Started with a signal ignored (under nohup, say): it stays ignored,
    // and the others still close.
    void anIgnoredSignalStaysIgnored_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGHUP") << int(SIGHUP);
        QTest::newRow("SIGINT") << int(SIGINT);
        QTest::newRow("SIGTERM") << int(SIGTERM);
    }

    void anIgnoredSignalStaysIgnored()
    {
        QFETCH(int, signal);
        DefaultSignals defaults;
        ::signal(signal, SIG_IGN);
        const int other = signal == SIGTERM ? SIGHUP : SIGTERM;
        int calls = 0;
        {
            ardel::CloseSignals closeSignals([&calls] { ++calls; });
            QVERIFY(disposition(signal) == SIG_IGN);
            QVERIFY(disposition(other) != SIG_DFL && disposition(other) != SIG_IGN);
            QCOMPARE(::raise(signal), 0);
            for (int i = 0; i < 20; ++i)
                QCoreApplication::processEvents();
            QCOMPARE(calls, 0);
            QCOMPARE(::raise(other), 0);
            QTRY_COMPARE(calls, 1);
        }
        QVERIFY(disposition(signal) == SIG_IGN);
        QVERIFY(disposition(other) == SIG_DFL);
    }

    // Once it has gone, the signals do what they did before.
    void thePreviousHandlersComeBack()
    {
        DefaultSignals defaults;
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
