// Ardel65V2 (model type 11): 65 % board with screen and lighting. 65 keys,
// 55 px keys at a 56 px pitch, layout box 906 x 288.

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
    {74, "Home", kSame, 844, 0, 55, 55},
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
    {47, "{\n[", kSame, 647, 56, 54, 55},
    {48, "}\n]", kSame, 703, 56, 54, 55},
    {49, "|\n\\", kSame, 759, 56, 84, 55},
    {76, "Del", kSame, 844, 56, 55, 55},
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
    {160, "Ctrl_L", kSame, 0, 224, 70, 55},
    {163, "Cmd_L", kSame, 71, 224, 70, 55},
    {162, "Opt_L", kSame, 142, 224, 70, 55},
    {44, "Space", kSame, 213, 224, 350, 55},
    {166, "Opt_R", kSame, 564, 224, 70, 55},
    {230, "MO(1)", kSame, 635, 224, 70, 55},
    {80, "←", kSame, 731, 224, 55, 55},
    {81, "↓", kSame, 787, 224, 55, 55},
    {79, "→", kSame, 843, 224, 55, 55},
};

// Layout-option variants (the common template). The rects stand one pixel
// below the key table's rows; Enter is named "Ent" in both branches.
constexpr TemplateGeometry kOptionGeometry = {
    "Ent", "|\n￥",                           // Enter's text, key 137's legend
    {760, 57, 84, 55}, {716, 113, 128, 55},  // ISO Enter clear: key 49, Enter
    {760, 57, 83, 111}, {716, 113, 55, 55},  // ISO Enter set: Enter, NUHS
    {729, 1, 115, 55},                       // split Backspace clear: Backspace
    {729, 1, 55, 55}, {786, 1, 58, 55},      // split Backspace set: key 137, Backspace
    {0, 169, 124, 55},                       // split left Shift clear: Shift_L
    {0, 169, 68, 55}, {69, 169, 55, 55},     // split left Shift set: Shift_L, NUBS
};
// Turns the rects above into the steps for both states of each option at compile time, so a
// changed rect needs no second table edited by hand. Both states of an option have to fill the
// same stretch of the row. Full Backspace ends at 729 + 115 = 844, and the split one also at 786 +
// 58 = 844, with key 137 before it from 729 to 784. Full Shift_L ends at 124, as does NUBS at 69 +
// 55 = 124. A width changed in one state only would leave a gap or overlap the next key.
constexpr TemplateSteps kOptionSteps = templateSteps(kOptionGeometry);
// Must come after kOptionSteps, from which it is built. The steps are a named constant at
// namespace scope, not a temporary passed straight in, so they last for the whole run and anything
// in kOptions that refers to them stays valid.
constexpr TemplateOptions kOptions = templateOptions(kOptionSteps);

// Factory defaults, layer 0: code, description (function = code).
const SelfDefault kLayer0[] = {
    {41, "Esc"},
    {76, "Del"},
    {77, "End"},
    {74, "Home"},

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

// Factory defaults, layer 1: key, function, description. Codes 104, 71 and
// 72 have no key on this picture; function 253 stands in two rows ("Bat"
// and "UI Next").
const FnDefault kLayer1[] = {
    {104, 253, "Bat"},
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
    {71, 146, "RGB\nMode"},
    {72, 159, "Clr"},
    {76, 248, "Res"},
    {43, 240, "Mode"},
    {20, 244, "BT1"},
    {26, 245, "BT2"},
    {8, 246, "BT3"},
    {21, 247, "2.4G"},
    {29, 157, "RGB Tog"},
    {27, 148, "RGB Mode-"},
    {6, 147, "RGB Mode+"},
    {25, 154, "Clr-"},
    {5, 153, "Clr+"},
    {17, 152, "Spd-"},
    {16, 151, "Spd+"},
    {54, 150, "Bri-"},
    {55, 149, "Bri+"},
    {80, 171, "LCD Pre"},
    {163, 251, "Sys"},
    {79, 172, "LCD Next"},
    {42, 174, "LCD Tog"},
    {82, 254, "UI Pre"},
    {81, 253, "UI Next"},
};

} // namespace

// Passes the whole descriptor, not just kKeys, so the box size travels with the key table. The
// keys land in their plain form, for example Backspace at 728, 0 and 115 wide, with no key 137, 50
// or 100; those three come only from the option steps.
void loadArdel65V2Layout(LayoutTarget& target) { loadKeys(target, ardel65V2Layout()); }
// Belongs after the Load member, because the option steps rearrange keys that are already on the
// picture: with split Backspace off, key 42 goes from 728, 0 to 729, 1. It uses kOptions directly,
// the same object the descriptor points to, so the two cannot disagree.
void loadArdel65V2SpecialLayout(LayoutTarget& target) { applyTemplateOptions(target, kOptions); }
// Takes no target, as the defaults concern key assignments and not the picture. Both layers come
// from the descriptor: key 41 stands for itself, 41, on layer 0 and for function 53 on layer 1.
// Layer 0 also lists 137, 50 and 100, so these have defaults before an option puts their keys on
// the picture.
void initArdel65V2Layout() { writeDefaultAssignments(ardel65V2Layout()); }

const ModelLayout& ardel65V2Layout()
{
    static const ModelLayout model = {
        "Ardel65V2", ModelType::Ardel65V2, true, 906, 288, kKeys, &kOptions, kLayer0, kLayer1,
        &loadArdel65V2Layout, &loadArdel65V2SpecialLayout, &initArdel65V2Layout,
    };
    return model;
}

} // namespace ardel::layouts
