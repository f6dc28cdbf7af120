#include "StateFixture.h"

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
    ardel::hotplug::pollNow();
    VirtualKeyboard::instance().clearLog();
}

StateFixture::StateFixture(DataHome home)
    : m_home(home)
{
    resetGlobalState();
    if (m_home == DataHome::Fresh) {
        DeviceDB::getDBInst()->closeDB();
        freshDataHome();
    }
    MainWindow::setProgramEndHook([this]() { ++readBackFailures; });
}

StateFixture::~StateFixture()
{
    resetGlobalState();
    if (m_home == DataHome::Fresh)
        DeviceDB::getDBInst()->closeDB();
}

} // namespace ardel::test
