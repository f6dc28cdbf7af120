#pragma once

#include <QString>

// The key-code vocabulary shared by the whole program.
//
// Key codes are one integer space: USB HID keyboard usage ids for ordinary
// keys (0x04..0x73, 0x87..0x91), the macro keys M0..M15 (0x74..0x83), the
// lighting, media, screen and device functions, the eight modifiers
// (0xA0..0xA7: left Ctrl, Shift, Option, Command, then the right ones), the
// shifted symbols (0xD0..0xE4), the layer functions MO(0..3) (0xE5..0xE8) and
// TG(0..3) (0xEA..0xED), the filler 0x03 of an unassigned key-map position and
// 0x100 for "no function" (sent to and read back from the keyboard as 0x00).
//
// The keyboard's key-map image addresses keys by position 1..135; this class
// maps between positions and key codes both ways, gives each code its caption
// and description, and maps macOS virtual key codes (and a few other key code
// sets) to key codes. NativeKeyMap.h turns a Linux key event into a macOS
// virtual key.
//
// Every member is a pure lookup in constant tables.
class ProtocolData
{
public:
    // The process-wide instance, created on first use. A caller may as well
    // use an instance of its own: the class has no state.
    static ProtocolData* getInst()
    {
        static ProtocolData protocolObject;
        return &protocolObject;
    }

    // The key code at key-map position 1..135; 0 outside that range or for a
    // position without a key.
    int GetKeyCodeByIndex(int position) const;

    // The key-map position (1..135) of a key code 4..239; 0 when the code has
    // no position or lies outside 4..239.
    int GetCustomKeyIndex(int code) const;

    // The key code of a macOS virtual key code 0..126; 0 for a larger value
    // or a virtual key without a key code.
    int GetKeyCodeByMacVirtualKey(unsigned int vk) const;

    // The caption of a key code (codes 2..254). A two-line caption holds the
    // upper legend, a line feed and the lower legend. Empty for codes without
    // a caption.
    QString GetKeyName(int code) const;

    // The one-line description of a key code (codes 4..167); empty otherwise.
    QString GetKeyDesc(int code) const;

    // ---- part of the interface, not called by the program
    // For a modifier code 0xA0..0xA7 its modifier bit (0x01 for left Ctrl up
    // to 0x80 for right Command); any other code is returned unchanged.
    int GetSysKeyCode(int code) const;

    // The key code of a PC set-1 scan code 1..92. With the keypad bit
    // 0x20000000 in modifiers, scan codes 28..83 give the keypad's key codes
    // and any other scan code 0.
    int GetKeyCodeByScanCode(int scan, unsigned int modifiers) const;

    // The key code of a Qt key (Qt::Key), with the keypad's key codes when
    // modifiers holds the keypad bit 0x20000000. The third argument is not
    // read.
    int GetKeyCodeOfQt(int key, unsigned int modifiers, unsigned int) const;

    // The key code of a Windows virtual-key code.
    int GetFlashKeyCode(const int& vk) const;
};
