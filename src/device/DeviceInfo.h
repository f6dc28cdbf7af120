#pragma once

#include <QString>

// One row of the supported-model table: a keyboard model and the USB
// identity by which it is found among the HID devices.
struct DeviceInfo
{
    QString name;    // model name shown to the user
    int type = 0;    // model type (0 = no keyboard)
    int vid = 0;     // USB vendor id
    int pid = 0;     // USB product id
    QString product; // HID product string; tells apart models sharing vid/pid
};

// Whether two rows name the same keyboard: model, USB identity and product.
inline bool sameKeyboard(const DeviceInfo& a, const DeviceInfo& b)
{
    return a.type == b.type && a.vid == b.vid && a.pid == b.pid && a.product == b.product;
}
