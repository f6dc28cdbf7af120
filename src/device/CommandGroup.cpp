/*
 * Holds the device lock for the lifetime of a group and sends its frames through DeviceComm.
 * m_held makes release() and the destructor unlock only once between them.
 */
#include "device/CommandGroup.h"

#include "device/DeviceComm.h"
#include "device/DeviceProtocol.h"

CommandGroup::CommandGroup()
{
    DeviceComm::GetInst()->lockDevice();
}

CommandGroup::~CommandGroup()
{
    release();
}

bool CommandGroup::command(uint8_t command, uint8_t param, uint16_t count)
{
    const CommandFrame f = makeCommandFrame(command, param, count);
    return DeviceComm::GetInst()->setDeviceData(f.data(), f.size(), true);
}

void CommandGroup::release()
{
    if (m_held) {
        m_held = false;
        DeviceComm::GetInst()->unlockDevice();
    }
}
