// Ardel9 pad (model type 6): nine keys, Q W E over A S MO(1), a two-row
// Enter and the volume keys. 80 px keys at an 82 px pitch, layout box
// 430 x 166. The pad has no layout options: its Special member turns the
// ISO Enter switch and the ISO flag on and reads nothing.

#include "layouts/LayoutRoutines.h"
#include "layouts/ModelLayouts.h"

namespace ardel::layouts {
namespace {

// Key geometry, in key order: code, name, legend, x, y, w, h.
const KeyDef kKeys[] = {
    {20, "Q", kSame, 0, 0, 80, 80},
    {26, "W", kSame, 82, 0, 80, 80},
    {8, "E", kSame, 164, 0, 80, 80},
    {40, "Enter", kSame, 246, 0, 122, 162},
    {4, "A", kSame, 0, 82, 80, 80},
    {22, "S", kSame, 82, 82, 80, 80},
    {230, "MO(1)", kSame, 164, 82, 80, 80},
    {185, "Vol+", kSame, 370, 20, 60, 60},
    {186, "Vol-", kSame, 370, 82, 60, 60},
};

// The Special member's two calls; no repaint.
const OptionStep kSpecial[] = {
    isoEnterSwitch(true),
    isoFlag(true),
};

// Factory defaults, layer 0: code, description (function = code). Enter
// follows S here, unlike the key order.
const SelfDefault kLayer0[] = {
    {20, "Q"},
    {26, "W"},
    {8, "E"},
    {4, "A"},
    {22, "S"},
    {40, "Enter"},
    {230, "MO(1)"},
    {185, "Vol+"},
    {186, "Vol-"},
};

// Factory defaults, layer 1: key, function, description. MO(1), Vol+ and
// Vol- have no row.
const FnDefault kLayer1[] = {
    {20, 240, "Mode"},
    {26, 244, "BT1"},
    {8, 245, "BT2"},
    {4, 253, "Battery"},
    {22, 146, "RGB Toggle"},  // kept as given: elsewhere 146 is "RGB Mode" and "RGB Toggle" is 157
    {40, 248, "Reset"},
};

} // namespace

void loadArdel9Layout(LayoutTarget& target) { loadKeys(target, ardel9Layout()); }
void loadArdel9SpecialLayout(LayoutTarget& target) { runSteps(target, kSpecial); }
void initArdel9Layout() { writeDefaultAssignments(ardel9Layout()); }

const ModelLayout& ardel9Layout()
{
    static const ModelLayout model = {
        "Ardel9", ModelType::Ardel9, true, 430, 166, kKeys, nullptr, kLayer0, kLayer1,
        &loadArdel9Layout, &loadArdel9SpecialLayout, &initArdel9Layout,
    };
    return model;
}

} // namespace ardel::layouts
