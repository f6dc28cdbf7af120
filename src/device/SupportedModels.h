#pragma once

#include <cstddef>

// The keyboards this program supports, in the order in which connected
// keyboards are listed. One table for the whole program: the main window
// registers each row with the device manager, the Key tab picks the database
// by model type, and packaging/linux/60-ardel-keyboard.rules grants access
// to exactly these vendor/product pairs (keep the two in step).
//
// Several models share one vendor/product pair and differ only in their HID
// product string.

struct SupportedModel
{
    const char* name;      // model name shown to the user
    int type;              // model type (1, 3, 5, 8, 10, 11)
    int vid;               // USB vendor id
    int pid;               // USB product id
    const char* product;   // HID product string
    const char* database;  // profile database name (file <database>.db)
    bool screen;           // has the LCD screen (and the sleep/response settings)
};

// The supported-model table, `supportedModelCount()` rows.
const SupportedModel* supportedModels();
std::size_t supportedModelCount();

// The row of a model type; nullptr when no row has it.
const SupportedModel* supportedModelByType(int type);
