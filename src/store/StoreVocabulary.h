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
inline constexpr QLatin1String Version("version");
inline constexpr QLatin1String GameMode("gamemode");
inline constexpr QLatin1String DisableAltTab("disable_alttab");
inline constexpr QLatin1String DisableAltF4("disable_altf4");
inline constexpr QLatin1String DisableWin("disable_win");
inline constexpr QLatin1String SleepLight("sleep_light");
inline constexpr QLatin1String KeyboardLayout("keyboard_layout");     // layout option bits
inline constexpr QLatin1String CustomLightRun("customlight_run");
inline constexpr QLatin1String CurCustomLightMode("cur_customlightmode");
inline constexpr QLatin1String FnSwitchFunction("fn_switchfunction");
inline constexpr QLatin1String LedBrightness("led_brightness");
inline constexpr QLatin1String LedSitRemind("led_sit_remind");
inline constexpr QLatin1String SleepTime("sleep_time");
inline constexpr QLatin1String KeyRespondTime("key_respondtime");
inline constexpr QLatin1String DataMode("data_mode");                 // screen date format
inline constexpr QLatin1String TimeMode("time_mode");                 // screen clock format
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
