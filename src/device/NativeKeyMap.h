#pragma once

#include <QtGlobal>

class QKeyEvent;

namespace ardel {

// Key events on Linux. The key handlers work with macOS virtual key codes
// (see ProtocolData::GetKeyCodeByMacVirtualKey). On Linux a QKeyEvent carries
// the XKB keycode as its native scan code (xcb and Wayland alike), which is
// the evdev key code plus 8; these functions translate it.

// The macOS virtual key code of a native scan code (XKB keycode); -1 when the
// key has no macOS counterpart here.
int macVirtualKeyFromNativeScanCode(quint32 scanCode);

// The key code of a key event: native scan code -> macOS virtual key -> key
// code. 0 for a null event or a key without a key code.
int keyCodeFromKeyEvent(const QKeyEvent* event);

} // namespace ardel
