#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <functional>

namespace ardel {

// What the device layer needs to know about one HID interface node beyond
// what hidapi's enumeration gives:
// - usbParent: the USB device the node belongs to (empty when unknown), so
//   that a keyboard's configuration and screen interfaces can be paired;
// - identity: changes whenever the node is created anew (0 when unknown), so
//   that a keyboard unplugged and plugged in again on the same node between
//   two enumerations is still seen as gone and back.
//
// - accessDenied: the node exists but this user may not open it for reading
//   and writing (on Linux: no udev rule gives access to hidraw nodes).
struct HidNodeInfo
{
    QByteArray usbParent;
    quint64 identity = 0;
    bool accessDenied = false;
};

// The information of the node at an hidapi path. By default it comes from
// the system (sysfs and the device node); a replacement (the tests' virtual
// keyboard) can be installed, and an empty resolver restores the default.
using HidNodeResolver = std::function<HidNodeInfo(const char* path)>;

HidNodeInfo hidNodeInfo(const char* path);
void setHidNodeResolver(HidNodeResolver resolver);

} // namespace ardel
