// Ardel65 (model type 1, and every model type without a layout of its own):
// 65 % board without screen and lighting. 67 keys, 55 px keys at a 56 px
// pitch, layout box 906 x 288.

#include "layouts/LayoutRoutines.h"
#include "layouts/ModelLayouts.h"

namespace ardel::layouts {
namespace {

// Key geometry, in key order: code, name, legend, x, y, w, h.
const KeyDef kKeys[] = {
    {41, "Esc", kSame, 0, 0, 55, 55},
    {30, "!\n1", kSame, 56, 0, 55, 55},
    {31, "@\n2", kSame, 112, 0, 55, 55},
    {32, "#\n3", kSame, 168, 0, 55, 55},
    {33, "$\n4", kSame, 224, 0, 55, 55},
    {34, "%\n5", kSame, 280, 0, 55, 55},
    {35, "^\n6", kSame, 336, 0, 55, 55},
    {36, "&\n7", kSame, 392, 0, 55, 55},
    {37, "*\n8", kSame, 448, 0, 55, 55},
    {38, "(\n9", kSame, 504, 0, 55, 55},
    {39, ")\n0", kSame, 560, 0, 55, 55},
    {45, "_\n-", kSame, 616, 0, 55, 55},
    {46, "+\n=", kSame, 672, 0, 55, 55},
    {42, "Backspace", kSame, 728, 0, 115, 55},
    {76, "Delete", kSame, 844, 0, 55, 55},
    {43, "Tab", kSame, 0, 56, 86, 55},
    {20, "Q", kSame, 87, 56, 55, 55},
    {26, "W", kSame, 143, 56, 55, 55},
    {8, "E", kSame, 199, 56, 55, 55},
    {21, "R", kSame, 255, 56, 55, 55},
    {23, "T", kSame, 311, 56, 55, 55},
    {28, "Y", kSame, 367, 56, 55, 55},
    {24, "U", kSame, 423, 56, 55, 55},
    {12, "I", kSame, 479, 56, 55, 55},
    {18, "O", kSame, 535, 56, 55, 55},
    {19, "P", kSame, 591, 56, 55, 55},
    {47, "{\n[", kSame, 647, 56, 55, 55},
    {48, "}\n]", kSame, 703, 56, 55, 55},
    {49, "|\n\\", kSame, 759, 56, 84, 55},
    {75, "PgUp", kSame, 844, 56, 55, 55},
    {57, "CapsLock", kSame, 0, 112, 98, 55},
    {4, "A", kSame, 99, 112, 55, 55},
    {22, "S", kSame, 155, 112, 55, 55},
    {7, "D", kSame, 211, 112, 55, 55},
    {9, "F", kSame, 267, 112, 55, 55},
    {10, "G", kSame, 323, 112, 55, 55},
    {11, "H", kSame, 379, 112, 55, 55},
    {13, "J", kSame, 435, 112, 55, 55},
    {14, "K", kSame, 491, 112, 55, 55},
    {15, "L", kSame, 547, 112, 55, 55},
    {51, ":\n;", kSame, 603, 112, 55, 55},
    {52, "\"\n'", kSame, 659, 112, 55, 55},
    {40, "Enter", kSame, 715, 112, 128, 55},
    {78, "PgDn", kSame, 844, 112, 55, 55},
    {161, "Shift_L", kSame, 0, 168, 124, 55},
    {29, "Z", kSame, 125, 168, 55, 55},
    {27, "X", kSame, 181, 168, 55, 55},
    {6, "C", kSame, 237, 168, 55, 55},
    {25, "V", kSame, 293, 168, 55, 55},
    {5, "B", kSame, 349, 168, 55, 55},
    {17, "N", kSame, 405, 168, 55, 55},
    {16, "M", kSame, 461, 168, 55, 55},
    {54, ",\n<", kSame, 517, 168, 55, 55},
    {55, ".\n>", kSame, 573, 168, 55, 55},
    {56, "/\n?", kSame, 629, 168, 55, 55},
    {165, "Shift_R", kSame, 685, 168, 101, 55},
    {82, "↑", kSame, 787, 168, 55, 55},
    {230, "MO(1)", kSame, 843, 168, 55, 55},
    {160, "Ctrl_L", kSame, 0, 224, 70, 55},
    {162, "Opt_L", kSame, 71, 224, 70, 55},
    {163, "Cmd_L", kSame, 142, 224, 70, 55},
    {44, "Space", kSame, 213, 224, 350, 55},
    {167, "Cmd_R", kSame, 564, 224, 70, 55},
    {164, "Ctrl_R", kSame, 635, 224, 70, 55},
    {80, "←", kSame, 731, 224, 55, 55},
    {81, "↓", kSame, 787, 224, 55, 55},
    {79, "→", kSame, 843, 224, 55, 55},
};

// Layout-option variants: the common template, whose two ISO Enter branches
// also re-lay the bottom row (six keys left of the arrows with ISO Enter
// off, five without Cmd_R with it on). The rects of these calls stand one
// pixel right of and below the key table's grid.
const OptionStep kIsoEnterOff[] = {
    isoEnterSwitch(false),
    isoFlag(false),
    removeKey(50),
    addKey(49, "|\n\\", 760, 57, 84, 55),
    relayKey(40, "Enter", 716, 113, 128, 55),
    relayKey(160, "Ctrl_L", 1, 225, 70, 55),
    relayKey(162, "Opt_L", 72, 225, 70, 55),
    relayKey(163, "Cmd_L", 143, 225, 70, 55),
    relayKey(44, "Space", 214, 225, 350, 55),
    addKey(167, "Cmd_R", 565, 225, 70, 55),
    relayKey(164, "Ctrl_R", 636, 225, 70, 55),
};
const OptionStep kIsoEnterOn[] = {
    isoEnterSwitch(true),
    isoFlag(true),
    relayKey(40, "Enter", 760, 57, 83, 111),
    removeKey(49),
    addKey(50, "NUHS", 716, 113, 55, 55),
    removeKey(167),
    relayKey(160, "Ctrl_L", 1, 225, 86, 55),
    relayKey(162, "Opt_L", 88, 225, 55, 55),
    relayKey(163, "Cmd_L", 144, 225, 86, 55),
    relayKey(44, "Space", 231, 225, 388, 55),
    relayKey(164, "Ctrl_R", 620, 225, 86, 55),
};
const OptionStep kBackspaceFull[] = {
    splitBackspaceSwitch(false),
    removeKey(137),
    relayKey(42, "Backspace", 729, 1, 115, 55),
};
const OptionStep kBackspaceSplit[] = {
    splitBackspaceSwitch(true),
    addKey(137, "|\n\\", 729, 1, 55, 55),
    relayKey(42, "Backspace", 786, 1, 58, 55),
};
const OptionStep kLeftShiftFull[] = {
    splitLeftShiftSwitch(false),
    removeKey(100),
    relayKey(161, "Shift_L", 1, 169, 124, 55),
};
const OptionStep kLeftShiftSplit[] = {
    splitLeftShiftSwitch(true),
    relayKey(161, "Shift_L", 1, 169, 68, 55),
    addKey(100, "NUBS", 70, 169, 55, 55),
};
const TemplateOptions kOptions = {
    kIsoEnterOff, kIsoEnterOn, kBackspaceFull, kBackspaceSplit, kLeftShiftFull, kLeftShiftSplit,
};

// Factory defaults, layer 0: code, description (function = code). The key
// order of the geometry table, with four codes that have no key on the
// picture after 46, 49, 161 and 56.
const SelfDefault kLayer0[] = {
    {41, "Esc"},
    {30, "!\n1"},
    {31, "@\n2"},
    {32, "#\n3"},
    {33, "$\n4"},
    {34, "%\n5"},
    {35, "^\n6"},
    {36, "&\n7"},
    {37, "*\n8"},
    {38, "(\n9"},
    {39, ")\n0"},
    {45, "_\n-"},
    {46, "+\n="},
    {137, "|\n\\"},  // no key on the picture
    {42, "Backspace"},
    {76, "Delete"},
    {43, "Tab"},
    {20, "Q"},
    {26, "W"},
    {8, "E"},
    {21, "R"},
    {23, "T"},
    {28, "Y"},
    {24, "U"},
    {12, "I"},
    {18, "O"},
    {19, "P"},
    {47, "{\n["},
    {48, "}\n]"},
    {49, "|\n\\"},
    {50, "NUHS"},  // no key on the picture
    {75, "PgUp"},
    {57, "Caps"},
    {4, "A"},
    {22, "S"},
    {7, "D"},
    {9, "F"},
    {10, "G"},
    {11, "H"},
    {13, "J"},
    {14, "K"},
    {15, "L"},
    {51, ":\n;"},
    {52, "\"\n'"},
    {40, "Enter"},
    {78, "PgDn"},
    {161, "Shift_L"},
    {100, "NUBS"},  // no key on the picture
    {29, "Z"},
    {27, "X"},
    {6, "C"},
    {25, "V"},
    {5, "B"},
    {17, "N"},
    {16, "M"},
    {54, "<\n,"},
    {55, ">\n."},
    {56, "?\n/"},
    {135, "-\n\\"},  // no key on the picture
    {165, "Shift_R"},
    {82, "↑"},
    {230, "MO(1)"},
    {160, "Ctrl_L"},
    {162, "Opt_L"},
    {163, "Cmd_L"},
    {44, "Space"},
    {167, "Cmd_R"},
    {164, "Ctrl_R"},
    {80, "←"},
    {81, "↓"},
    {79, "→"},
};

// Factory defaults, layer 1: key, function, description.
const FnDefault kLayer1[] = {
    {41, 53, "~"},
    {30, 58, "F1"},
    {31, 59, "F2"},
    {32, 60, "F3"},
    {33, 61, "F4"},
    {34, 62, "F5"},
    {35, 63, "F6"},
    {36, 64, "F7"},
    {37, 65, "F8"},
    {38, 66, "F9"},
    {39, 67, "F10"},
    {45, 68, "F11"},
    {46, 69, "F12"},
    {76, 248, "Reset"},
    {43, 240, "Mode"},
    {20, 244, "BT1"},
    {26, 245, "BT2"},
    {8, 246, "BT3"},
    {21, 247, "2.4G"},
    {75, 74, "Home"},
    {4, 177, "Previous"},
    {22, 176, "Next"},
    {7, 183, "Rewind"},
    {9, 182, "Fast Forward"},
    {78, 77, "End"},
    {29, 185, "Vol+"},
    {27, 186, "Vol-"},
    {6, 181, "Mute"},
    {25, 179, "Play"},
    {5, 178, "Stop"},
    {82, 73, "Insert"},
};

} // namespace

void loadArdel65Layout(LayoutTarget& target) { loadKeys(target, ardel65Layout()); }
void loadArdel65SpecialLayout(LayoutTarget& target) { applyTemplateOptions(target, kOptions); }
void initArdel65Layout() { writeDefaultAssignments(ardel65Layout()); }

const ModelLayout& ardel65Layout()
{
    static const ModelLayout model = {
        "Ardel65", ModelType::Ardel65, true, 906, 288, kKeys, &kOptions, kLayer0, kLayer1,
        &loadArdel65Layout, &loadArdel65SpecialLayout, &initArdel65Layout,
    };
    return model;
}

} // namespace ardel::layouts
