#pragma once

#include "VirtualClock.h"
#include "VirtualKeyboard.h"
#include "store/ModelTypes.h"

#include <QByteArray>
#include <QVector>

namespace ardel::test {

// Brings the device manager into a known state for one test case: the
// virtual keyboard emptied (and `plugs` plugged in), the supported models
// registered once per process, the automatic hot-plug sources off, the
// interface list rebuilt. Returns the ids of the plugged devices. It is the
// device part of resetGlobalState() (StateFixture.h); tests of the device
// layer alone call it directly.
QVector<int> resetDevices(const QVector<int>& modelTypes = {});

// resetDevices(), then selects the first connected keyboard of model type
// `type` (its vid, pid and product string). Returns the device id.
int connectKeyboard(int type);

// The command frames sent, as (command, byte 2) pairs in order, for the
// given device (0: all).
QVector<QPair<int, int>> sentCommands(int device = 0);

// The command frames sent, whole (64 bytes each), in order, for the given
// device (0: all).
QVector<QByteArray> sentFrames(int device = 0);

// A command frame as the keyboard expects it: report id 4, the command in
// byte 1, the parameter in byte 2, the packet count in byte 8, all other
// bytes 0.
QByteArray commandFrame(int command, int param = 0, int count = 0);

// A new empty data home with a freshly created (seeded) profile database
// of that name opened. Returns whether the store is usable.
bool freshStore(const QString& database = QStringLiteral("ardel65"));

// The log entries of one operation kind on one interface kind.
QVector<VLogEntry> logOf(VOp op, VInterface iface, int device = 0);

} // namespace ardel::test
