// Ardel75N (model type 10): 75 % board with the small screen. 83 keys,
// 50 px keys at a 51 px pitch, layout box 911 x 320.

#include "layouts/LayoutRoutines.h"
#include "layouts/ModelLayouts.h"

namespace ardel::layouts {
namespace {

// Key geometry, in key order: code, name, legend, x, y, w, h. The function
// row reaches x 917 (Vol- ends there), 7 pixels past the box width: the box
// only centres the picture.
const KeyDef kKeys[] = {
    {41, "Esc", kSame, 0, 0, 50, 50},
    {58, "F1", kSame, 63, 0, 50, 50},
    {59, "F2", kSame, 114, 0, 50, 50},
    {60, "F3", kSame, 165, 0, 50, 50},
    {61, "F4", kSame, 216, 0, 50, 50},
    {62, "F5", kSame, 279, 0, 50, 50},
    {63, "F6", kSame, 330, 0, 50, 50},
    {64, "F7", kSame, 381, 0, 50, 50},
    {65, "F8", kSame, 432, 0, 50, 50},
    {66, "F9", kSame, 495, 0, 50, 50},
    {67, "F10", kSame, 546, 0, 50, 50},
    {68, "F11", kSame, 597, 0, 50, 50},
    {69, "F12", kSame, 648, 0, 50, 50},
    {181, "Mute", kSame, 766, 0, 50, 50},
    {185, "Vol+", kSame, 817, 0, 50, 50},
    {186, "Vol-", kSame, 868, 0, 50, 50},  // past the box, as the board has it
    {53, "~", kSame, 0, 60, 50, 50},
    {30, "!\n1", kSame, 51, 60, 50, 50},
    {31, "@\n2", kSame, 102, 60, 50, 50},
    {32, "#\n3", kSame, 153, 60, 50, 50},
    {33, "$\n4", kSame, 204, 60, 50, 50},
    {34, "%\n5", kSame, 255, 60, 50, 50},
    {35, "^\n6", kSame, 306, 60, 50, 50},
    {36, "&\n7", kSame, 357, 60, 50, 50},
    {37, "*\n8", kSame, 408, 60, 50, 50},
    {38, "(\n9", kSame, 459, 60, 50, 50},
    {39, ")\n0", kSame, 510, 60, 50, 50},
    {45, "_\n-", kSame, 561, 60, 50, 50},
    {46, "+\n=", kSame, 612, 60, 50, 50},
    {42, "Backspace", kSame, 663, 60, 101, 50},
    {76, "Delete", kSame, 766, 60, 50, 50},
    {43, "Tab", kSame, 0, 111, 75, 50},
    {20, "Q", kSame, 76, 111, 50, 50},
    {26, "W", kSame, 127, 111, 50, 50},
    {8, "E", kSame, 178, 111, 50, 50},
    {21, "R", kSame, 229, 111, 50, 50},
    {23, "T", kSame, 280, 111, 50, 50},
    {28, "Y", kSame, 331, 111, 50, 50},
    {24, "U", kSame, 382, 111, 50, 50},
    {12, "I", kSame, 433, 111, 50, 50},
    {18, "O", kSame, 484, 111, 50, 50},
    {19, "P", kSame, 535, 111, 50, 50},
    {47, "{\n[", kSame, 586, 111, 49, 50},
    {48, "}\n]", kSame, 637, 111, 49, 50},
    {49, "|\n\\", kSame, 688, 111, 77, 50},
    {75, "PgUp", kSame, 766, 111, 50, 50},
    {57, "CapsLock", kSame, 0, 162, 85, 50},
    {4, "A", kSame, 86, 162, 50, 50},
    {22, "S", kSame, 137, 162, 50, 50},
    {7, "D", kSame, 188, 162, 50, 50},
    {9, "F", kSame, 239, 162, 50, 50},
    {10, "G", kSame, 290, 162, 50, 50},
    {11, "H", kSame, 341, 162, 50, 50},
    {13, "J", kSame, 392, 162, 50, 50},
    {14, "K", kSame, 443, 162, 50, 50},
    {15, "L", kSame, 494, 162, 50, 50},
    {51, ":\n;", kSame, 545, 162, 50, 50},
    {52, "\"\n'", kSame, 596, 162, 50, 50},
    {40, "Enter", kSame, 647, 162, 118, 50},
    {78, "PgDn", kSame, 766, 162, 50, 50},
    {161, "Shift_L", kSame, 0, 213, 105, 50},
    {29, "Z", kSame, 106, 213, 50, 50},
    {27, "X", kSame, 157, 213, 50, 50},
    {6, "C", kSame, 208, 213, 50, 50},
    {25, "V", kSame, 259, 213, 50, 50},
    {5, "B", kSame, 310, 213, 50, 50},
    {17, "N", kSame, 361, 213, 50, 50},
    {16, "M", kSame, 412, 213, 50, 50},
    {54, ",\n<", kSame, 463, 213, 50, 50},
    {55, ".\n>", kSame, 514, 213, 50, 50},
    {56, "/\n?", kSame, 565, 213, 50, 50},
    {165, "Shift_R", kSame, 616, 213, 98, 50},
    {82, "↑", kSame, 715, 213, 50, 50},
    {77, "End", kSame, 766, 213, 50, 50},
    {160, "Ctrl_L", kSame, 0, 264, 65, 50},
    {163, "Cmd_L", kSame, 66, 264, 65, 50},
    {162, "Opt_L", kSame, 132, 264, 65, 50},
    {44, "Space", kSame, 198, 264, 319, 50},
    {166, "Opt_R", kSame, 518, 264, 65, 50},
    {230, "MO(1)", kSame, 584, 264, 65, 50},
    {80, "←", kSame, 664, 264, 50, 50},
    {81, "↓", kSame, 715, 264, 50, 50},
    {79, "→", kSame, 766, 264, 50, 50},
};

// Layout-option variants (the common template). Enter is named "Ent" in
// both branches; the full Backspace is 102 wide here, against 101 in the
// key table.
constexpr TemplateGeometry kOptionGeometry = {
    "Ent", "|\n￥",                            // Enter's text, key 137's legend
    {688, 111, 77, 50}, {647, 162, 118, 50},  // ISO Enter clear: key 49, Enter
    {688, 111, 77, 101}, {647, 162, 50, 50},  // ISO Enter set: Enter, NUHS
    {663, 60, 102, 50},                       // split Backspace clear: Backspace
    {663, 60, 50, 50}, {714, 60, 49, 50},     // split Backspace set: key 137, Backspace
    {0, 213, 105, 50},                        // split left Shift clear: Shift_L
    {0, 213, 54, 50}, {55, 213, 50, 50},      // split left Shift set: Shift_L, NUBS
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
    {185, "Vol+"},
    {186, "Vol-"},
    {181, "Mute"},
    {76, "Del"},
    {77, "End"},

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
    {137, "|\n￥"},
    {42, "Backspace"},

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
    {40, "Ent"},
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
    {163, "Cmd_L"},
    {162, "Opt_L"},
    {44, "Space"},
    {166, "Opt_R"},
    {164, "Ctrl_R"},
    {80, "←"},
    {81, "↓"},
    {79, "→"},
};

// Factory defaults, layer 1: key, function, description. Key 104 has no
// key on this picture; its row is written all the same.
const FnDefault kLayer1[] = {
    {104, 253, "Bat"},
    {163, 251, "Sys"},
    {76, 248, "Res"},
    {43, 240, "Mode"},
    {20, 244, "BT1"},
    {26, 245, "BT2"},
    {8, 246, "BT3"},
    {21, 247, "2.4G"},
    {80, 171, "LCD Pre"},
    {79, 172, "LCD Next"},
    {42, 174, "LCD Tog"},
};

} // namespace

void loadArdel75NLayout(LayoutTarget& target) { loadKeys(target, ardel75NLayout()); }
void loadArdel75NSpecialLayout(LayoutTarget& target) { applyTemplateOptions(target, kOptions); }
void initArdel75NLayout() { writeDefaultAssignments(ardel75NLayout()); }

const ModelLayout& ardel75NLayout()
{
    static const ModelLayout model = {
        "Ardel75N", ModelType::Ardel75N, true, 911, 320, kKeys, &kOptions, kLayer0, kLayer1,
        &loadArdel75NLayout, &loadArdel75NSpecialLayout, &initArdel75NLayout,
    };
    return model;
}

} // namespace ardel::layouts
