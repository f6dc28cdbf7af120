// Ardel60 (model type 2): 60 % board whose arrows and navigation keys live on
// layer 1. It has no key geometry of its own: the Load member only clears
// the picture and keeps the box of the model shown before, and the Special
// member re-lays keys this picture never holds, so the only key it can show
// is "~\n`" (53), present while split Backspace is set.

#include "layouts/LayoutRoutines.h"
#include "layouts/LayoutTarget.h"
#include "layouts/ModelLayouts.h"

namespace ardel::layouts {
namespace {

// Layout-option variants (own member; reads bits 0x4, 0x200 and 0x400).
// Step 1, whatever the value.
const OptionStep kIsoOff[] = {
    isoFlag(false),
};
// Step 2: bit 0x4 clear.
const OptionStep kBackspaceFull[] = {
    splitBackspaceSwitch(false),
    removeKey(53),
    relayKey(42, "Backspace", 729, 1, 115, 55),
    relayKey(49, "|\n\\", 760, 57, 84, 55),
};
// Step 3: bit 0x4 set, instead of step 2.
const OptionStep kBackspaceSplit[] = {
    splitBackspaceSwitch(true),
    relayKey(49, "|\n\\", 729, 1, 55, 55),
    addKey(53, "~\n`", 785, 1, 59, 55),
    relayKey(42, "Backspace", 760, 57, 84, 55),
};
// Step 4, whatever the value: the bottom row.
const OptionStep kBottomRow[] = {
    relayKey(160, "Ctrl_L", 1, 225, 80, 55),
    relayKey(163, "Win_L", 82, 225, 55, 55),
    relayKey(167, "Win_R", 708, 225, 55, 55),
    relayKey(164, "Ctrl_R", 764, 225, 80, 55),
};
// Step 5: bit 0x200 set; otherwise bit 0x400 set.
const OptionStep kBottomRow200[] = {
    relayKey(163, "Win_L", 764, 225, 80, 55),
    relayKey(167, "Win_R", 764, 225, 80, 55),
};
const OptionStep kBottomRow400[] = {
    relayKey(160, "Ctrl_L", 764, 225, 80, 55),
    relayKey(164, "Ctrl_R", 764, 225, 80, 55),
};

// Factory defaults, layer 0: code, description (function = code).
// 166 reads "Alt_R" beside "Opt_L" and "Cmd_R"; kept as given.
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
    {137, "|\n\\"},
    {53, "~\n`"},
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
    {230, "MO(1)"},

    {160, "Ctrl_L"},
    {163, "Cmd_L"},
    {162, "Opt_L"},
    {44, "Space"},
    {166, "Alt_R"},
    {167, "Cmd_R"},
    {164, "Ctrl_R"},
};

// Factory defaults, layer 1: key, function, description. The first row's
// description is "~", a line feed and a middle dot (U+00B7).
const FnDefault kLayer1[] = {
    {41, 53, "~\n·"},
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
    {43, 240, "Mode"},
    {20, 244, "BT1"},
    {26, 245, "BT2"},
    {8, 246, "BT3"},
    {21, 247, "2.4G"},
    {19, 248, "Reset"},
    {47, 82, "↑"},
    {4, 73, "Insert"},
    {22, 74, "Home"},
    {7, 75, "PgUp"},
    {11, 149, "Bright+"},
    {13, 152, "Speed-"},
    {14, 146, "RGB Mode"},
    {51, 80, "←"},
    {52, 79, "→"},
    {40, 157, "RGB Toggle"},
    {29, 76, "Delete"},
    {27, 77, "End"},
    {6, 78, "PgDn"},
    {17, 150, "Bright-"},
    {16, 151, "Speed+"},
    {56, 81, "↓"},
    {44, 159, "Colour"},
};

} // namespace

void loadArdel60Layout(LayoutTarget& target) { loadKeys(target, ardel60Layout()); }

void loadArdel60SpecialLayout(LayoutTarget& target)
{
    const int value = readLayoutOptions();
    runSteps(target, kIsoOff);
    runSteps(target, (value & kSplitBackspaceBit) ? Table<OptionStep>(kBackspaceSplit)
                                                  : Table<OptionStep>(kBackspaceFull));
    runSteps(target, kBottomRow);
    if (value & kBottomRowABit)
        runSteps(target, kBottomRow200);
    else if (value & kBottomRowBBit)
        runSteps(target, kBottomRow400);
    target.repaintKeyboard();
}

void initArdel60Layout() { writeDefaultAssignments(ardel60Layout()); }

const ModelLayout& ardel60Layout()
{
    static const ModelLayout model = {
        "Ardel60", ModelType::Ardel60, false, 0, 0, Table<KeyDef>(), nullptr, kLayer0, kLayer1,
        &loadArdel60Layout, &loadArdel60SpecialLayout, &initArdel60Layout,
    };
    return model;
}

} // namespace ardel::layouts
