#pragma once

#include <QLatin1String>

// The words and numbers the profile store is written in: the profile the
// program keeps its rows under, the keys of the configuration table and the
// numbers that tell the kinds of a key assignment, a macro event and a macro
// delay apart. Every file the program has ever written holds exactly these
// texts and numbers, so none of them may change.

// The profile of every row the program reads and writes.
constexpr int kStoreProfile = 1;

// The macro slots of a new or cleared file: "M0".."M15", ids 1..16.
constexpr int kStoreMacroSlots = 16;

// Keys of the configuration table (t_configdata), in the order a new or
// cleared file is seeded with them.
namespace ConfigKey {
// A key as a Latin-1 text of its literal's length (strlen is no constant
// expression for every compiler).
template <int N>
constexpr QLatin1String key(const char (&text)[N])
{
    return QLatin1String(text, N - 1);
}

inline constexpr QLatin1String Version = key("version");
inline constexpr QLatin1String GameMode = key("gamemode");
inline constexpr QLatin1String DisableAltTab = key("disable_alttab");
inline constexpr QLatin1String DisableAltF4 = key("disable_altf4");
inline constexpr QLatin1String DisableWin = key("disable_win");
inline constexpr QLatin1String SleepLight = key("sleep_light");
inline constexpr QLatin1String KeyboardLayout = key("keyboard_layout");  // layout option bits
inline constexpr QLatin1String CustomLightRun = key("customlight_run");
inline constexpr QLatin1String CurCustomLightMode = key("cur_customlightmode");
inline constexpr QLatin1String FnSwitchFunction = key("fn_switchfunction");
inline constexpr QLatin1String LedBrightness = key("led_brightness");
inline constexpr QLatin1String LedSitRemind = key("led_sit_remind");
inline constexpr QLatin1String SleepTime = key("sleep_time");
inline constexpr QLatin1String KeyRespondTime = key("key_respondtime");
inline constexpr QLatin1String DataMode = key("data_mode");  // screen date format
inline constexpr QLatin1String TimeMode = key("time_mode");  // screen clock format
} // namespace ConfigKey

// macrotype of a key assignment (t_key_data).
namespace MacroType {
enum : int {
    Function = 2,   // macrovalue holds a function code
};
}

// type of a macro event (t_macrorecord); value is a delay in ms, a key code
// or a mouse button.
namespace MacroEvent {
enum : int {
    Delay = 1,
    KeyDown = 2,
    KeyUp = 3,
    MouseDown = 4,
    MouseUp = 5,
};
}

// delay_type of a macro (t_macro_data).
namespace MacroDelay {
enum : int {
    Recorded = 1,   // the delays recorded between the events
    NoDelays = 2,
    Fixed = 3,      // delay_time ms between the events
};
}
