/*
 * Builds the lists of assignable functions for the catalogue tabs from constant tables of key
 * codes and labels. A tab number selects one or more tables, which append() turns into cells in
 * table order, so reordering rows reorders the list. Lighting grows with the model's screen, and
 * the macro cells are computed from the number of macro slots instead of being listed.
 */
#include "views/key/FunctionCategories.h"

#include "device/SupportedModels.h"
#include "store/StoreVocabulary.h"

namespace ardel::keytab {

namespace {

// One table entry; the label is UTF-8, since some key names are not Latin.
struct Row
{
    int code;
    const char* label;
};

constexpr Row kMedia[] = {
    { 0xB9, "Vol+" },
    { 0xBA, "Vol-" },
    { 0xB5, "Mute" },
    { 0xB3, "Play" },
    { 0xB2, "Stop" },
    { 0xB1, "Previous" },
    { 0xB0, "Next" },
    { 0xB7, "Rewind" },
    { 0xB6, "Fast Forward" },
    { 0xC7, "Calc" },
};

// MO(0)..MO(3), then TG(0)..TG(3); 0xE9 between them is not offered.
constexpr Row kLayers[] = {
    { 0xE5, "MO(0)" },
    { 0xE6, "MO(1)" },
    { 0xE7, "MO(2)" },
    { 0xE8, "MO(3)" },
    { 0xEA, "TG(0)" },
    { 0xEB, "TG(1)" },
    { 0xEC, "TG(2)" },
    { 0xED, "TG(3)" },
};

constexpr Row kSpecial[] = {
    { 0x68, "F13" },
    { 0x69, "F14" },
    { 0x6A, "F15" },
    { 0x6B, "F16" },
    { 0x6C, "F17" },
    { 0x6D, "F18" },
    { 0x6E, "F19" },
    { 0x6F, "F20" },
    { 0x70, "F21" },
    { 0x71, "F22" },
    { 0x72, "F23" },
    { 0x73, "F24" },
    { 0xFA, "WinLock" },
    { 0xCE, "Screen+" },
    { 0xCF, "Screen-" },
    { 0xA9, "Sleep" },
    { 0xAA, "Wake" },
    { 0x32, "NUHS" },
    { 0x64, "NUBS" },
    { 0x87, "Ro" },
    { 0x89, "￥" },
    { 0xF8, "Reset" },
    { 0x02, "Esc`" },
    { 0x8B, "無変換" },
    { 0x91, "漢字" },
    { 0x90, "한영" },
    { 0x8A, "変換" },
    { 0x88, "かな" },
    { 0xF0, "Mode" },
    { 0xF4, "BT1" },
    { 0xF5, "BT2" },
    { 0xF6, "BT3" },
    { 0xF7, "2.4G" },
    { 0xFD, "Battery" },
    { 0xFB, "System" },
};

constexpr Row kLighting[] = {
    { 0x9D, "RGB Toggle" },
    { 0x92, "RGB Mode" },
    { 0x94, "RGB Mode-" },
    { 0x93, "RGB Mode+" },
    { 0x9F, "Colour" },
    { 0x96, "Bright-" },
    { 0x95, "Bright+" },
    { 0x98, "Speed-" },
    { 0x97, "Speed+" },
};

// Models with a screen.
constexpr Row kLightingScreen[] = {
    { 0xAB, "LCD Pre" },
    { 0xAC, "LCD Next" },
    { 0xAE, "LCD Toggle" },
};

// Screens with a user interface of their own (the Ardel65V2's).
constexpr Row kLightingScreenUi[] = {
    { 0xFD, "UI Next" },
    { 0xFE, "UI Pre" },
};

// Code of slot M0; the others follow without gaps, so 16 slots take 0x74 to 0x83. The range starts
// right after F24 (0x73), and a twentieth slot would reach 0x87, which kSpecial lists as "Ro".
constexpr int kFirstMacroCode = 0x74;

// N is deduced from the array, so a table can gain or lose rows without a count to maintain.
template <int N>
void append(QVector<FunctionCell>& cells, const Row (&rows)[N])
{
    for (const Row& row : rows)
        cells.append({ row.code, QString::fromUtf8(row.label) });
}

} // namespace

QVector<FunctionCell> functionCategoryCells(int index, int modelType)
{
    QVector<FunctionCell> cells;
    switch (index) {
    case kCategoryMedia:
        append(cells, kMedia);
        break;
    case kCategoryLayers:
        append(cells, kLayers);
        break;
    case kCategorySpecial:
        append(cells, kSpecial);
        break;
    case kCategoryLighting:
        append(cells, kLighting);
        // A null screen means the model has none, and the list ends with the plain lighting
        // functions. The screen-UI rows need both a screen and its uiKeys flag.
        if (const ScreenGeometry* screen = modelScreen(modelType)) {
            append(cells, kLightingScreen);
            if (screen->uiKeys)
                append(cells, kLightingScreenUi);
        }
        break;
    case kCategoryMacro:
        // Slot 3, for example, becomes code 0x77 with the label "M3".
        for (int i = 0; i < kStoreMacroSlots; ++i)
            cells.append({ kFirstMacroCode + i, QStringLiteral("M%1").arg(i) });
        break;
    // Tab 0 and unknown numbers end up here and give an empty list.
    default:
        break;
    }
    return cells;
}

} // namespace ardel::keytab
