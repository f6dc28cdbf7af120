#pragma once

#include <cstddef>

#include "store/ModelTypes.h"

// The keyboards this program supports, in the order in which connected
// keyboards are listed. One table for the whole program, and the one place
// that says what a model has: the main window registers each row with the
// device manager and shows the LCD tab for a model with a screen, the Key
// tab picks the database, the lighting page and the layout by model type,
// the Config tab shows the screen settings, the LCD tab takes the screen's
// geometry, and packaging/linux/60-ardel-keyboard.rules grants access to
// exactly these vendor/product pairs (a test keeps the two in step).
//
// Several models share one vendor/product pair and differ only in their HID
// product string.

// The screen of a model that has one.
struct ScreenGeometry
{
    int width;             // pixels
    int height;            // pixels
    int maxFrames;         // most frames of an uploaded animation
    int headerSize;        // bytes of the animation image's header
    const char* folder;    // screen model word naming the animation folders
    bool uiKeys;           // offers the screen's "UI Next" and "UI Pre" functions
};

struct SupportedModel
{
    const char* name;              // model name shown to the user
    int type;                      // model type (ModelType)
    int vid;                       // USB vendor id
    int pid;                       // USB product id
    const char* product;           // HID product string
    const char* database;          // profile database name (file <database>.db)
    const ScreenGeometry* screen;  // the LCD screen (with the sleep and response
                                   // settings); nullptr: none
    bool lighting;                 // has the Key tab's lighting page
    int layout;                    // layout entry: the model type src/layouts
                                   // serves this model by
    bool splitRightShift;          // the LAYOUTS page offers the split right
                                   // Shift row
};

// The supported-model table, `supportedModelCount()` rows.
const SupportedModel* supportedModels();
std::size_t supportedModelCount();

// The row of a model type; nullptr when no row has it.
const SupportedModel* supportedModelByType(int type);

// Lookups by model type. A type without a row (0 = no keyboard) has no
// screen and no lighting page, opens the Ardel65's database and keeps its
// own number as layout entry (the layouts serve types 2 and 6 without a row
// and give every other type the Ardel65's layout).
bool modelHasScreen(int type);
bool modelHasLighting(int type);
// A type without a row offers the split right Shift row.
bool modelHasSplitRightShift(int type);
const ScreenGeometry* modelScreen(int type);  // nullptr: no screen
const char* modelDatabase(int type);
int modelLayoutEntry(int type);
