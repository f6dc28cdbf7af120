/*
 * Resets the program's singletons and hooks around a test case, and fails the test when a modal
 * dialog stays open that nothing announced. StateFixture runs the reset at both ends of its life;
 * in between, a timer polls for the active modal widget and consults a counter that
 * DialogsExpected objects raise and lower. Environment variables are handled apart from this, by a
 * guard of their own.
 */
#include "StateFixture.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include "DeviceFixture.h"
#include "TestMain.h"
#include "app/MainWindow.h"
#include "device/DeviceSleep.h"
#include "device/HidPlug.h"
#include "store/DeviceDB.h"
#include "views/key/ViewTabKey.h"
#include "views/macro/ViewTabMacro.h"
#include "widgets/GData.h"

namespace ardel::test {

// The old state is read in the initialisers, before the body changes it. The flag tells a variable
// that was set but empty from one that was not set. Only the pointer to the name is kept, so the
// name must outlive the guard, as a string literal does.
EnvGuard::EnvGuard(const char* name, const QByteArray& value)
    : m_name(name)
    , m_wasSet(qEnvironmentVariableIsSet(name))
    , m_saved(qgetenv(name))
{
    if (value.isNull())
        qunsetenv(name);
    else
        qputenv(name, value);
}

EnvGuard::~EnvGuard()
{
    if (m_wasSet)
        qputenv(m_name, m_saved);
    else
        qunsetenv(m_name);
}

void resetGlobalState()
{
    GData& g = GData::GDataInst();
    g.m_device_type = 0;
    g.m_device_index = 0;
    g.m_profile = 1;
    g.m_key_layer = 0;
    g.m_devices.clear();
    // Opened anew, so that a table a test put in place goes too.
    g.m_lcid = 0;
    g.SetLanguageLCID(1033);

    ardel::setDeviceSleepHook({});
    MainWindow::setProgramEndHook({});
    MainWindow::setWallClock({});
    ViewTabKey::setFileChooser({});
    ViewTabKey::setMessageSink({});
    ViewTabMacro::setRecordClock({});

    resetDevices();
    // Polls once by hand, as resetDevices() has turned the automatic sources off. The log is
    // cleared again because this poll comes after the clearing done there.
    ardel::hotplug::pollNow();
    VirtualKeyboard::instance().clearLog();
}

namespace {

// A count rather than a flag, so that scopes can nest: with two objects alive, the end of the
// inner one leaves 1 and dialogs stay expected.
int& dialogsExpected()
{
    static int count = 0;
    return count;
}

// A modal dialog open while no test expects one: the running test fails
// with its text, and the dialog is rejected so that the test goes on to
// its end. A dialog gets a second to be answered by whatever test code
// opened it.
class DialogWatch : public QObject
{
public:
    DialogWatch()
    {
        m_timer.setInterval(20);
        // A modal exec() runs its own event loop, which also delivers this timer; that is how
        // poll() gets control while the test is blocked in the dialog.
        QObject::connect(&m_timer, &QTimer::timeout, [this]() { poll(); });
        m_timer.start();
    }

private:
    void poll()
    {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || DialogsExpected::any()) {
            m_seen = nullptr;
            return;
        }
        // The first sight of a dialog only starts the clock, and a different dialog starts it
        // again. The QPointer turns null when a dialog is destroyed, so a new one at the same
        // address is not taken for the old.
        if (dialog != m_seen) {
            m_seen = dialog;
            m_since.start();
            return;
        }
        if (m_since.elapsed() < 1000)
            return;
        QString text;
        for (QLabel* label : dialog->findChildren<QLabel*>()) {
            if (!label->text().isEmpty())
                text += QLatin1Char('[') + label->text() + QStringLiteral("] ");
        }
        if (auto* box = qobject_cast<QMessageBox*>(dialog))
            text = box->text();
        const QByteArray what = "A dialog nobody expected: \"" + dialog->windowTitle().toUtf8() + "\" " + text.toUtf8();
        QTest::qFail(what.constData(), __FILE__, __LINE__);
        // Forgotten before reject(), so a dialog that is still up afterwards gets another full
        // second before it is reported again.
        m_seen = nullptr;
        dialog->reject();
    }

    QTimer m_timer;
    QPointer<QDialog> m_seen;
    QElapsedTimer m_since;
};

} // namespace

DialogsExpected::DialogsExpected()
{
    ++dialogsExpected();
}

DialogsExpected::~DialogsExpected()
{
    --dialogsExpected();
}

bool DialogsExpected::any()
{
    return dialogsExpected() > 0;
}

StateFixture::StateFixture(DataHome home)
    : m_home(home)
{
    // Asking for the active modal widget needs a QApplication, so a test without one gets no
    // watch.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        m_dialog_watch = std::make_unique<DialogWatch>();
    resetGlobalState();
    if (m_home == DataHome::Fresh) {
        DeviceDB::getDBInst()->closeDB();
        freshDataHome();
    }
    // Set after the reset, which would clear it. The lambda captures this object, so the reset in
    // the destructor must remove it before the object is gone.
    MainWindow::setProgramEndHook([this]() { ++readBackFailures; });
}

StateFixture::~StateFixture()
{
    resetGlobalState();
    if (m_home == DataHome::Fresh)
        DeviceDB::getDBInst()->closeDB();
}

} // namespace ardel::test
