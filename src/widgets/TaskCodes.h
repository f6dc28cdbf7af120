#pragma once

// The task codes: plain ints that the tab views and the main window pass
// each other. The views report what the user did on their task signals
// (signal_keyview_task, signal_macroview_task, signal_lcdview_task,
// signal_configview_task); the main window drives the views through their
// execute_task(); the main window's dispatcher queues its own tasks. A
// receiver ignores a code it does not know.

namespace TaskCode {
enum : int {
    // Queued by the main window, carried out one per dispatcher step.
    LoadLayout = 4,       // trd_LoadLayout: macros and all four key layers
    KeyCustomData = 5,    // trd_SetKeyCustomData: the current layer's key map
    MacroData = 7,        // trd_SetMacroData: the macro memory image
    LightMode = 9,        // trd_SetLightModeData: the selected lighting mode
    KeyboardData = 11,    // trd_SetKeyboardData: sleep and key response time
    ResetKeyboard = 13,   // trd_ResetKeyboard
    RestoreFactory = 14,  // trd_RestoreFactory
    TimeSync = 15,        // trd_TFTTimeSync(2): clock and display formats
    DeviceAdd = 19,       // trd_DeviceAdd: a keyboard arrived
    DeviceRemove = 20,    // trd_DeviceRemove: a keyboard went

    // Key tab: execute_task.
    KeyTestBoard = 100,      // build the key-tester board
    KeyRedrawLegends = 101,  // redraw the legends of the current layer
    KeyLoadDevice = 102,     // load the selected keyboard
    KeyLanguage = 110,       // set the texts again
    KeyShowDefaults = 111,   // show the default assignments the store now holds
    // Key tab: signal_keyview_task.
    KeyPreviousDevice = 103,  // select the previous keyboard
    KeyNextDevice = 104,      // select the next keyboard
    KeyLayoutLoaded = 106,    // a layout file was imported
    KeyStored = 107,          // one key assignment was stored
    KeyReadLayers = 108,      // a new model was built: read its layers back now
    KeyLightMode = 109,       // the lighting mode changed

    // Macro tab: execute_task 200 and 202, signal_macroview_task 201.
    MacroReload = 200,    // reload the macro list from the store
    MacroSaved = 201,     // macros were saved
    MacroLanguage = 202,  // set the texts again

    // Config tab: signal_configview_task 500, 501, 502 and 504,
    // execute_task 503 and 505.
    ConfigLanguageChosen = 500,     // the language changed (already in GData)
    ConfigResetConfirmed = 501,     // keyboard reset confirmed
    ConfigRestoreConfirmed = 502,   // factory restore confirmed
    ConfigLanguage = 503,           // set the texts again
    ConfigSettingsStored = 504,     // sleep time or key response time stored
    ConfigReloadSettings = 505,     // reload the sleep and key response rows

    // LCD tab: execute_task 600 and 601, signal_lcdview_task 602 and 603.
    LcdLoadModel = 600,  // load the screen model
    LcdLanguage = 601,   // set the texts again
    LcdTimeSync = 602,   // clock and display formats chosen
    LcdUpload = 603,     // an upload button was pressed
};
}
