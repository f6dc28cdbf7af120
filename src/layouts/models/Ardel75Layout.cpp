// Ardel75 (model type 3): 75 % board without screen and lighting. 83 keys,
// 49 px keys at a 50 px pitch, layout box 911 x 320.

#include "layouts/LayoutRoutines.h"
#include "layouts/ModelLayouts.h"

namespace ardel::layouts {
namespace {

// Key geometry, in key order: code, name, legend, x, y, w, h.
const KeyDef kKeys[] = {
    {41, "Esc", kSame, 0, 0, 49, 49},
    {58, "F1", kSame, 62, 0, 49, 49},
    {59, "F2", kSame, 112, 0, 49, 49},
    {60, "F3", kSame, 162, 0, 49, 49},
    {61, "F4", kSame, 212, 0, 49, 49},
    {62, "F5", kSame, 274, 0, 49, 49},
    {63, "F6", kSame, 324, 0, 49, 49},
    {64, "F7", kSame, 374, 0, 49, 49},
    {65, "F8", kSame, 424, 0, 49, 49},
    {66, "F9", kSame, 486, 0, 49, 49},
    {67, "F10", kSame, 536, 0, 49, 49},
    {68, "F11", kSame, 586, 0, 49, 49},
    {69, "F12", kSame, 636, 0, 49, 49},
    {104, "F13", kSame, 700, 0, 49, 49},
    {181, "Mute", kSame, 762, 0, 49, 49},
    {186, "Vol-", kSame, 812, 0, 49, 49},
    {185, "Vol+", kSame, 862, 0, 49, 49},
    {53, "~", kSame, 0, 59, 49, 49},
    {30, "!\n1", kSame, 50, 59, 49, 49},
    {31, "@\n2", kSame, 100, 59, 49, 49},
    {32, "#\n3", kSame, 150, 59, 49, 49},
    {33, "$\n4", kSame, 200, 59, 49, 49},
    {34, "%\n5", kSame, 250, 59, 49, 49},
    {35, "^\n6", kSame, 300, 59, 49, 49},
    {36, "&\n7", kSame, 350, 59, 49, 49},
    {37, "*\n8", kSame, 400, 59, 49, 49},
    {38, "(\n9", kSame, 450, 59, 49, 49},
    {39, ")\n0", kSame, 500, 59, 49, 49},
    {45, "_\n-", kSame, 550, 59, 49, 49},
    {46, "+\n=", kSame, 600, 59, 49, 49},
    {42, "Backspace", kSame, 650, 59, 99, 49},
    {76, "Delete", kSame, 762, 59, 49, 49},
    {43, "Tab", kSame, 0, 109, 75, 49},
    {20, "Q", kSame, 76, 109, 49, 49},
    {26, "W", kSame, 126, 109, 49, 49},
    {8, "E", kSame, 176, 109, 49, 49},
    {21, "R", kSame, 226, 109, 49, 49},
    {23, "T", kSame, 276, 109, 49, 49},
    {28, "Y", kSame, 326, 109, 49, 49},
    {24, "U", kSame, 376, 109, 49, 49},
    {12, "I", kSame, 426, 109, 49, 49},
    {18, "O", kSame, 476, 109, 49, 49},
    {19, "P", kSame, 526, 109, 49, 49},
    {47, "{\n[", kSame, 576, 109, 48, 49},
    {48, "}\n]", kSame, 626, 109, 48, 49},
    {49, "|\n\\", kSame, 676, 109, 73, 49},
    {75, "PgUp", kSame, 762, 109, 49, 49},
    {57, "CapsLock", kSame, 0, 159, 85, 49},
    {4, "A", kSame, 86, 159, 49, 49},
    {22, "S", kSame, 136, 159, 49, 49},
    {7, "D", kSame, 186, 159, 49, 49},
    {9, "F", kSame, 236, 159, 49, 49},
    {10, "G", kSame, 286, 159, 49, 49},
    {11, "H", kSame, 336, 159, 49, 49},
    {13, "J", kSame, 386, 159, 49, 49},
    {14, "K", kSame, 436, 159, 49, 49},
    {15, "L", kSame, 486, 159, 49, 49},
    {51, ":\n;", kSame, 536, 159, 49, 49},
    {52, "\"\n'", kSame, 586, 159, 49, 49},
    {40, "Enter", kSame, 636, 159, 113, 49},
    {78, "PgDn", kSame, 762, 159, 49, 49},
    {161, "Shift_L", kSame, 0, 209, 105, 49},
    {29, "Z", kSame, 106, 209, 49, 49},
    {27, "X", kSame, 156, 209, 49, 49},
    {6, "C", kSame, 206, 209, 49, 49},
    {25, "V", kSame, 256, 209, 49, 49},
    {5, "B", kSame, 306, 209, 49, 49},
    {17, "N", kSame, 356, 209, 49, 49},
    {16, "M", kSame, 406, 209, 49, 49},
    {54, ",\n<", kSame, 456, 209, 49, 49},
    {55, ".\n>", kSame, 506, 209, 49, 49},
    {56, "/\n?", kSame, 556, 209, 49, 49},
    {165, "Shift_R", kSame, 606, 209, 93, 49},
    {82, "↑", kSame, 712, 209, 49, 49},
    {160, "Ctrl_L", kSame, 0, 259, 65, 49},
    {163, "Cmd_L", kSame, 66, 259, 65, 49},
    {162, "Opt_L", kSame, 132, 259, 65, 49},
    {44, "Space", kSame, 198, 259, 319, 49},
    {166, "Opt_R", kSame, 518, 259, 65, 49},
    {230, "MO(1)", kSame, 584, 259, 65, 49},
    {80, "←", kSame, 662, 259, 49, 49},
    {81, "↓", kSame, 712, 259, 49, 49},
    {79, "→", kSame, 762, 259, 49, 49},
};

// Layout-option variants (the common template). Apart from the two-row ISO
// Enter the re-laid and added keys are 50 px high, closing the gap to the
// row below.
constexpr TemplateGeometry kOptionGeometry = {
    "Enter", "|\n\\",                         // Enter's text, key 137's legend
    {676, 109, 73, 50}, {636, 159, 113, 50},  // ISO Enter clear: key 49, Enter
    {676, 109, 73, 99}, {636, 159, 49, 50},   // ISO Enter set: Enter, NUHS
    {650, 59, 99, 50},                        // split Backspace clear: Backspace
    {650, 59, 49, 50}, {700, 59, 49, 50},     // split Backspace set: key 137, Backspace
    {0, 209, 105, 50},                        // split left Shift clear: Shift_L
    {0, 209, 55, 50}, {56, 209, 49, 50},      // split left Shift set: Shift_L, NUBS
};
constexpr TemplateSteps kOptionSteps = templateSteps(kOptionGeometry);
constexpr TemplateOptions kOptions = templateOptions(kOptionSteps);

// Factory defaults, layer 0: code, description (function = code).
const SelfDefault kLayer0[] = {
    {41, "Esc"},
    {58, "F1"},
    {59, "F2"},
    {60, "F3"},
    {61, "F4"},
    {62, "F5"},
    {63, "F6"},
    {64, "F7"},
    {65, "F8"},
    {66, "F9"},
    {67, "F10"},
    {68, "F11"},
    {69, "F12"},
    {104, "F13"},
    {185, "Vol+"},
    {186, "Vol-"},
    {181, "Mute"},

    {53, "~\n`"},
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
    {137, "|\n\\"},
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
    {50, "NUHS"},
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
    {100, "NUBS"},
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
    {135, "-\n\\"},
    {165, "Shift_R"},
    {82, "↑"},

    {230, "MO(1)"},
    {160, "Ctrl_L"},
    {163, "Win_L"},
    {162, "Alt_L"},
    {44, "Space"},
    {166, "Alt_R"},
    {164, "Ctrl_R"},
    {80, "←"},
    {81, "↓"},
    {79, "→"},
};

// Factory defaults, layer 1: key, function, description.
const FnDefault kLayer1[] = {
    {76, 248, "Reset"},
    {43, 240, "Mode"},
    {20, 244, "BT1"},
    {26, 245, "BT2"},
    {8, 246, "BT3"},
    {21, 247, "2.4G"},
};

} // namespace

void loadArdel75Layout(LayoutTarget& target) { loadKeys(target, ardel75Layout()); }
void loadArdel75SpecialLayout(LayoutTarget& target) { applyTemplateOptions(target, kOptions); }
void initArdel75Layout() { writeDefaultAssignments(ardel75Layout()); }

const ModelLayout& ardel75Layout()
{
    static const ModelLayout model = {
        "Ardel75", ModelType::Ardel75, true, 911, 320, kKeys, &kOptions, kLayer0, kLayer1,
        &loadArdel75Layout, &loadArdel75SpecialLayout, &initArdel75Layout,
    };
    return model;
}

} // namespace ardel::layouts
