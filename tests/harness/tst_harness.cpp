// The test harness itself: what the other tests rely on it for. The virtual
// clock's pause of deviceWait still returns before its continuation runs,
// and a modal dialog that no test expects fails the test that opened it
// (checked on a child process of this same program, which runs the cases of
// ChildCases instead of its own).

#include <QMessageBox>
#include <QProcess>
#include <QTimer>

#include <memory>

#include "StateFixture.h"
#include "TestMain.h"
#include "VirtualClock.h"
#include "device/DeviceSleep.h"

namespace {

constexpr char kChildVariable[] = "ARDEL_HARNESS_CHILD";
const QString kUnansweredText = QStringLiteral("Nobody answers this box");

} // namespace

// Run only in the child process.
class ChildCases : public QObject
{
    Q_OBJECT
private slots:
    void opensAnUnansweredBox()
    {
        ardel::test::StateFixture state;
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Unanswered"), kUnansweredText, QMessageBox::Ok);
        box.exec();
    }

    void opensAnExpectedBoxAndAnswersIt()
    {
        ardel::test::StateFixture state;
        ardel::test::DialogsExpected expected;
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Expected"), kUnansweredText, QMessageBox::Ok);
        // Answered after the watch's grace time, which does not apply to
        // an expected box.
        QTimer::singleShot(1500, &box, [&box]() { box.accept(); });
        box.exec();
    }
};

class TestHarness : public QObject
{
    Q_OBJECT
private slots:
    void waitUnderTheClockRunsItsContinuationFromTheEventLoop()
    {
        ardel::test::StateFixture state;
        ardel::test::VirtualClock clock;
        QObject context;
        int ran = 0;
        ardel::deviceWait(250, &context, [&ran]() { ++ran; });
        // The pause is on the clock, and the caller goes on first.
        QCOMPARE(clock.sleeps(), QVector<unsigned long>{250});
        QCOMPARE(ran, 0);
        QTRY_COMPARE(ran, 1);
        QCOMPARE(clock.total(), qint64(250));
    }

    void waitUnderTheClockSkipsAGoneContext()
    {
        ardel::test::StateFixture state;
        ardel::test::VirtualClock clock;
        auto context = std::make_unique<QObject>();
        bool ran = false;
        ardel::deviceWait(40, context.get(), [&ran]() { ran = true; });
        context.reset();
        // A later event: by then a continuation would have run.
        bool later = false;
        QTimer::singleShot(0, [&later]() { later = true; });
        QTRY_VERIFY(later);
        QVERIFY(!ran);
    }

    void unexpectedDialogFailsItsTest_data()
    {
        QTest::addColumn<QString>("childCase");
        QTest::addColumn<bool>("fails");
        QTest::newRow("unanswered box") << "opensAnUnansweredBox" << true;
        QTest::newRow("expected box") << "opensAnExpectedBoxAndAnswersIt" << false;
    }

    void unexpectedDialogFailsItsTest()
    {
        QFETCH(QString, childCase);
        QFETCH(bool, fails);
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QLatin1String(kChildVariable), QStringLiteral("1"));
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(), {childCase});
        QVERIFY(child.waitForStarted());
        QVERIFY(child.waitForFinished(-1));
        const QString out = QString::fromUtf8(child.readAll());
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        if (fails) {
            QVERIFY2(child.exitCode() != 0, qPrintable(out));
            QVERIFY2(out.contains(QStringLiteral("A dialog nobody expected: \"Unanswered\" ") + kUnansweredText),
                     qPrintable(out));
        } else {
            QVERIFY2(child.exitCode() == 0, qPrintable(out));
            QVERIFY2(!out.contains(QStringLiteral("nobody expected")), qPrintable(out));
        }
    }
};

int main(int argc, char* argv[])
{
    ardel::test::prepareEnvironment();
    QApplication app(argc, argv);
    ardel::setApplicationIdentity();
    app.setAttribute(Qt::AA_Use96Dpi, true);
    QTEST_SET_MAIN_SOURCE_PATH
    if (qEnvironmentVariableIsSet(kChildVariable)) {
        ChildCases cases;
        return QTest::qExec(&cases, argc, argv);
    }
    TestHarness tc;
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_harness.moc"
