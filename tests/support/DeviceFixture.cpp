/*
 * Puts the process-wide DeviceComm and VirtualKeyboard singletons into a known state for a test
 * and reads back what was logged since. The setup functions end by clearing the log, so the query
 * helpers, which copy matching entries out of that one shared log, see the traffic the test causes
 * afterwards. Read the log before the next setup call, which discards it.
 */
#include "DeviceFixture.h"

#include "device/DeviceComm.h"
#include "device/HidPlug.h"
#include "device/SupportedModels.h"
#include "store/DeviceDB.h"

#include "TestMain.h"

namespace ardel::test {

QVector<int> resetDevices(const QVector<int>& modelTypes)
{
    static bool registered = false;
    ardel::hotplug::setAutomaticSources(false);
    VirtualKeyboard& vk = VirtualKeyboard::instance();
    vk.reset();
    DeviceComm* dc = DeviceComm::GetInst();
    // The flag outlives the call, so a second reset in the same process does not add the models to
    // the singleton again.
    if (!registered) {
        registered = true;
        for (size_t i = 0; i < supportedModelCount(); ++i) {
            const SupportedModel& m = supportedModels()[i];
            dc->addDevice(m.vid, m.pid, QString::fromUtf8(m.product));
        }
    }
    QVector<int> ids;
    for (int type : modelTypes)
        ids.append(vk.plug(type));
    // Runs after the plugging so that the list is rebuilt with these keyboards present; clearing
    // the log next drops whatever the rebuild put there.
    dc->initDriverComm();
    vk.clearLog();
    return ids;
}

int connectKeyboard(int type)
{
    const QVector<int> ids = resetDevices({type});
    const SupportedModel* m = supportedModelByType(type);
    // A type without a supported model selects nothing, yet the id from plug() is still returned.
    if (m)
        DeviceComm::GetInst()->setCurrentDevice(m->vid, m->pid, QString::fromUtf8(m->product));
    VirtualKeyboard::instance().clearLog();
    return ids.value(0);
}

QVector<QPair<int, int>> sentCommands(int device)
{
    QVector<QPair<int, int>> out;
    for (const VLogEntry& e : VirtualKeyboard::instance().log()) {
        // Entries with a negative command() are dropped before byte 2 is read. The cast keeps a
        // parameter of 0xFF as 255 where plain char is signed.
        if ((device == 0 || e.device == device) && e.command() >= 0)
            out.append({e.command(), static_cast<unsigned char>(e.bytes.at(2))});
    }
    return out;
}

QVector<QByteArray> sentFrames(int device)
{
    QVector<QByteArray> out;
    for (const VLogEntry& e : VirtualKeyboard::instance().log()) {
        if ((device == 0 || e.device == device) && e.command() >= 0)
            out.append(e.bytes);
    }
    return out;
}

QByteArray commandFrame(int command, int param, int count)
{
    QByteArray f(64, '\0');
    f[0] = char(0x04);
    f[1] = char(command);
    f[2] = char(param);
    // Cut to one byte: a count of 300 is stored as 44.
    f[8] = char(count);
    return f;
}

bool freshStore(const QString& database)
{
    freshDataHome();
    DeviceDB::getDBInst()->closeDB();
    return DeviceDB::getDBInst()->initDB(database);
}

QVector<VLogEntry> logOf(VOp op, VInterface iface, int device)
{
    QVector<VLogEntry> out;
    for (const VLogEntry& e : VirtualKeyboard::instance().log()) {
        if (e.op == op && e.iface == iface && (device == 0 || e.device == device))
            out.append(e);
    }
    return out;
}

} // namespace ardel::test
