#pragma once

#include <array>
#include <cstdint>

// The configuration interface's command protocol: command codes and the
// 64-byte command frame. Byte positions are indexes into the buffer handed
// to the HID library; byte 0 is the report id.

namespace DeviceCommand {
enum : uint8_t {
    OpenWrite = 0x18,       // opens a write group
    OpenMacroWrite = 0x19,  // opens the macro write group
    ReadLayer = 0x10,       // byte 2 layer, byte 8 = 3: three key-map reads follow
    WriteLayer = 0x11,      // byte 2 layer, byte 8 = 3: three data chunks follow
    Lighting = 0x13,        // byte 8 = 1: the lighting report follows
    MacroImage = 0x15,      // byte 8 = chunk count: the macro memory image follows
    Settings = 0x17,        // byte 2 = 1 settings write / 0 clock sync, byte 8 = 1
    Clock = 0x28,           // byte 8 = 1: the clock report follows
    ScreenUpload = 0x72,    // byte 2 slot, bytes 8..9 page count
    Close = 0x02,           // closes every group
    KeyMapDone = 0xF0,      // follows the 0x02 of a key-map layer write
};
}

constexpr uint8_t kCommandReportId = 0x04;
constexpr int kReportSize = 64;

using CommandFrame = std::array<uint8_t, kReportSize>;

// A command frame: report id 4, the command in byte 1, the parameter in
// byte 2 and the packet count in byte 8 (for 0x72 bytes 8..9, low byte
// first); every other byte 0.
inline CommandFrame makeCommandFrame(uint8_t command, uint8_t param = 0, uint16_t count = 0)
{
    CommandFrame f{};
    f[0] = kCommandReportId;
    f[1] = command;
    f[2] = param;
    f[8] = static_cast<uint8_t>(count & 0xFF);
    if (command == DeviceCommand::ScreenUpload)
        f[9] = static_cast<uint8_t>(count >> 8);
    return f;
}
