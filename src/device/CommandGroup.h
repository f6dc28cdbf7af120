#pragma once

#include <cstdint>

// One command group on the configuration interface (0x18 or 0x19 up to its
// 0x02, a key-map layer write up to its 0xF0, a key-layer read from its 0x10
// up to its 0x02). It holds the device lock from construction until
// release() or its end, so that no frame of another thread falls inside the
// group, and sends the group's command frames.
class CommandGroup
{
public:
    CommandGroup();
    ~CommandGroup();

    CommandGroup(const CommandGroup&) = delete;
    CommandGroup& operator=(const CommandGroup&) = delete;

    // Sends one command frame (report id 4, the command in byte 1, the
    // parameter in byte 2, the packet count in byte 8); whether the keyboard
    // acknowledged it.
    bool command(uint8_t command, uint8_t param = 0, uint16_t count = 0);

    // Ends the group early: the device lock is given back.
    void release();

private:
    bool m_held = true;
};
