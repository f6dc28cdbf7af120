#pragma once

#include <functional>

namespace ardel {

// Every pause of the device protocol (between reports, between commands,
// between read-back retries, the arrival wait) goes through deviceSleep.
// It sleeps the calling thread; tests install a virtual clock instead so
// they run fast and can still check the pauses a sequence takes.
using SleepHook = std::function<void(unsigned long ms)>;

void deviceSleep(unsigned long ms);

// Replaces the sleep; an empty hook restores the real one.
void setDeviceSleepHook(SleepHook hook);

} // namespace ardel
