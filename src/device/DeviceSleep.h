#pragma once

#include <functional>

class QObject;

namespace ardel {

// Every pause of the device protocol (between reports, between commands,
// between read-back retries, the arrival wait) goes through deviceSleep.
// It sleeps the calling thread; tests install a virtual clock instead so
// they run fast and can still check the pauses a sequence takes.
using SleepHook = std::function<void(unsigned long ms)>;

void deviceSleep(unsigned long ms);

// Replaces the sleep; an empty hook restores the real one.
void setDeviceSleepHook(SleepHook hook);

// A pause that must not stop the calling thread's event loop (the arrival
// wait on the GUI thread): `then` runs from the event loop after ms
// milliseconds, unless `context` has been destroyed meanwhile. While a sleep
// hook is installed the pause goes to the hook instead and `then` runs from
// the event loop as soon as it is reached, so tests see the pause and the
// program's order of events.
void deviceWait(unsigned long ms, QObject* context, std::function<void()> then);

// While an observer is set, deviceWait runs on its real timer whatever
// sleep hook is installed, and the observer hears of each wait's length (a
// benchmark times the program's own wait next to the sleeps it counts). An
// empty observer restores the rule above.
void setDeviceWaitObserver(SleepHook observer);

} // namespace ardel
