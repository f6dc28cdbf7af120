#pragma once

#include <QByteArray>

#include <cwchar>

// Hot-plug notices for HID interfaces.
//
// hidapi itself tells nothing when a device comes or goes; this layer adds
// it. One callback can be registered; it hears of every HID interface that
// appears or disappears, with its vendor id, product id, usage, usage page
// and product string (at most 255 characters, zero-terminated, valid only
// during the call), always on the thread that started the layer (the GUI
// thread).
//
// On Linux the notices come from the udev monitor on the "hidraw" subsystem
// when a udev daemon runs, otherwise from an enumeration about once a second.
// Either way each notice is the difference between two hidapi enumerations,
// so a removal carries the values remembered from when the interface was
// seen. The device manager starts the layer after hid_init.

// plugged: 1 arrival, 0 removal.
typedef void (*hid_plug_callback_fn)(int plugged, int vid, int pid, int usage, int usage_page,
                                     wchar_t* product, void* context);

// Sets the callback and its context, replacing the previous ones; (null,
// null) unregisters. Notices that come while no callback is registered are
// dropped. GUI thread only.
void register_hid_plug_callback(hid_plug_callback_fn callback, void* context);

namespace ardel::hotplug {

enum class Source { None, Udev, Polling };

// Takes the first enumeration (reported as nothing) and starts the notice
// source on the calling thread's event loop. A second call changes nothing.
// Returns 0.
int start();

// Stops the notice source and forgets the enumeration.
void stop();

// Enumerates now and reports what came and went since the last enumeration
// (removals first). The automatic sources call it; tests call it directly.
void pollNow();

// One udev event for a device node: a "remove" reports the interfaces last
// seen on that node as gone at once (also when the node is already back,
// as after a quick replug); then the enumeration runs as in pollNow().
void nodeEvent(const QByteArray& action, const QByteArray& devnode);

// Whether start() creates the automatic source (default true). Tests switch
// it off before the device manager starts, to drive pollNow() themselves.
void setAutomaticSources(bool enabled);

// The automatic source in use.
Source activeSource();

} // namespace ardel::hotplug
