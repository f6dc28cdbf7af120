/*
 * Translates keys between number sets: from a key-map position, a macOS virtual key, a PC scan
 * code, a Qt key or a Windows virtual key to the program's key code, and from a key code to its
 * position, caption and description. The data sits in constant tables; the methods at the end test
 * the range or search, and give 0 or an empty string for input without an entry. GetSysKeyCode
 * alone computes its result. The number tables are fixed at compile time, while the texts are
 * spread into arrays on first use and shared from then on.
 */
#include "ProtocolData.h"

#include <QtCore/qnamespace.h>

#include <array>
#include <iterator>
#include <vector>

namespace {

// ---------------------------------------------------------------------------
// Captions and descriptions
// ---------------------------------------------------------------------------

// A two-line caption: the upper legend, a line feed, the lower legend.
#define OVER(upper, lower) upper "\n" lower

// A tag that selects the second TextRow constructor: a row that ends in same uses its captions as
// descriptions too, so the list is written once.
struct SameAsCaption {};
constexpr SameAsCaption same{};

// Consecutive codes from `first` on, with their captions and (optionally)
// their one-line descriptions. An empty caption is written as "".
struct TextRow
{
    // Entry i of either list belongs to code first + i.
    int first;
    std::vector<const char*> captions;
    // May be empty, which leaves the codes of the row without a description, as for F13 to F24.
    std::vector<const char*> descriptions;

    TextRow(int f, std::vector<const char*> c, std::vector<const char*> d = {})
        : first(f), captions(std::move(c)), descriptions(std::move(d)) {}
    // captions copies the list before descriptions moves from it, because members are initialized
    // in the order they are declared. With descriptions declared first, captions would copy an
    // emptied list.
    TextRow(int f, std::vector<const char*> c, SameAsCaption)
        : first(f), captions(c), descriptions(std::move(c)) {}
};

// The four limits bound what the TextTables constructor stores and what GetKeyName and GetKeyDesc
// accept; the two upper ones also size the arrays. A row added outside them needs its limit moved
// as well.
constexpr int kFirstCaptionCode = 0x02;
constexpr int kLastCaptionCode = 0xFE;
constexpr int kFirstDescCode = 0x04;
constexpr int kLastDescCode = 0xA7;

// clang-format off
const std::vector<TextRow>& textRows()
{
    // From 0x04 to 0x65 the codes agree with the USB HID keyboard usages, but the modifiers stand
    // at 0xA0 to 0xA7 and not at 0xE0 to 0xE7. In the row of 0x1E the third entry belongs to 0x20,
    // with # over 3 as its caption and 3 as its description. Rows must not overlap, since the
    // later one would win.
    static const std::vector<TextRow> rows = {
        {0x02, {"Esc`"}},
        {0x03, {""}},
        {0x04, {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"}, same},
        {0x1E, {OVER("!", "1"), OVER("@", "2"), OVER("#", "3"), OVER("$", "4"), OVER("%", "5"), OVER("^", "6"), OVER("&", "7"), OVER("*", "8"), OVER("(", "9"), OVER(")", "0")}, {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"}},
        {0x28, {"Ent"}, {"Enter"}},
        {0x29, {"Esc"}, {"Esc"}},
        {0x2A, {"Backspace"}, {"Backspace"}},
        {0x2B, {"Tab"}, {"Tab"}},
        {0x2C, {"Space"}, {"Space"}},
        {0x2D, {OVER("_", "-")}, {"-"}},
        {0x2E, {OVER("+", "=")}, {"="}},
        {0x2F, {OVER("{", "[")}, {"{"}},
        {0x30, {OVER("}", "]")}, {"}"}},
        {0x31, {OVER("|", "\\")}, {"|"}},
        {0x32, {"NUHS"}},
        {0x33, {OVER(":", ";")}, {":;"}},
        {0x34, {OVER("\"", "'")}, {"\\"}},
        {0x35, {OVER("~", "`")}, {"~"}},
        {0x36, {OVER("<", ",")}, {"<"}},
        {0x37, {OVER(">", ".")}, {">"}},
        {0x38, {OVER("?", "/")}, {"?"}},
        {0x39, {"Caps"}, {"CapsLock"}},
        {0x3A, {"F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12"}, same},
        {0x46, {"Print"}, {"Print"}},
        {0x47, {"Scroll"}, {"Scroll"}},
        {0x48, {"Pause"}, {"Pause"}},
        {0x49, {"Ins"}, {"Insert"}},
        {0x4A, {"Home"}, {"Home"}},
        {0x4B, {"PgUp"}, {"PgUp"}},
        {0x4C, {"Del"}, {"Delete"}},
        {0x4D, {"End"}, {"End"}},
        {0x4E, {"PgDn"}, {"PgDn"}},
        {0x4F, {""}, {"→"}},
        {0x50, {""}, {"←"}},
        {0x51, {""}, {"↓"}},
        {0x52, {"↑"}, {"↑"}},
        {0x53, {"Num"}, {"Num"}},
        {0x54, {"/"}, {"//"}},
        {0x55, {"*"}, {"*"}},
        {0x56, {"-"}, {"-"}},
        {0x57, {"+"}, {"+"}},
        {0x58, {"Enter"}, {"Enter"}},
        {0x59, {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"}, same},
        {0x63, {"."}, {"."}},
        {0x64, {"NUBS"}},
        {0x65, {"Menu"}, {"Menu"}},
        {0x68, {"F13", "F14", "F15", "F16", "F17", "F18", "F19", "F20", "F21", "F22", "F23", "F24"}},
        {0x74, {"M0", "M1", "M2", "M3", "M4", "M5", "M6", "M7", "M8", "M9", "M10", "M11", "M12", "M13", "M14", "M15"}},
        {0x87, {"Ro"}},
        {0x88, {"かな"}},
        {0x89, {OVER("|", "\uFFE5")}},   // fullwidth yen sign
        {0x8A, {"変換"}},
        {0x8B, {"無変換"}},
        {0x90, {"한잉"}},
        {0x91, {"漢字"}},
        {0x92, {OVER("RGB", "Mode")}},
        {0x93, {OVER("RGB", "Mode+")}},
        {0x94, {OVER("RGB", "Mode-")}},
        {0x95, {"Bri+"}},
        {0x96, {"Bri-"}},
        {0x97, {"Spd+"}},
        {0x98, {"Spd-"}},
        {0x99, {"Clr+"}},
        {0x9A, {"Clr-"}},
        {0x9D, {OVER("RGB", "Tog")}},
        {0x9F, {"Clr"}},
        {0xA0, {"Ctrl_L", "Shift_L", "Opt_L", "Cmd_L", "Ctrl_R", "Shift_R", "Opt_R", "Cmd_R"}, same},
        {0xA9, {"Sleep"}},
        {0xAA, {"Wake"}},
        {0xAB, {OVER("LCD", "Pre")}},
        {0xAC, {OVER("LCD", "Next")}},
        {0xAE, {OVER("LCD", "Tog")}},
        {0xB0, {"Next"}},
        {0xB1, {"Pre"}},
        {0xB2, {"Stop"}},
        {0xB3, {"Play"}},
        {0xB5, {"Mute"}},
        {0xB6, {OVER("Fast", "Fwd")}},
        {0xB7, {"Rew"}},
        {0xB9, {"Vol+"}},
        {0xBA, {"Vol-"}},
        {0xC7, {"Calc"}},
        {0xCE, {"Scr+"}},
        {0xCF, {"Scr-"}},
        {0xD0, {"~", "!", "@", "#", "$", "%", "^", "&", "*", "("}},
        {0xDA, {""}},
        {0xDB, {"_", "+", "{", "}", "|", ":", "\"", "<", ">", "?"}},
        {0xE5, {"MO(0)", "MO(1)", "MO(2)", "MO(3)"}},
        {0xEA, {"TG(0)", "TG(1)", "TG(2)", "TG(3)"}},
        {0xF0, {"Mode"}},
        {0xF4, {"BT1"}},
        {0xF5, {"BT2"}},
        {0xF6, {"BT3"}},
        {0xF7, {"2.4G"}},
        {0xF8, {"Res"}},
        {0xFA, {"WinLock"}},
        {0xFB, {"Sys"}},
        {0xFD, {OVER("UI", "Next")}},
        {0xFE, {OVER("UI", "Pre")}},
    };
    return rows;
}
// clang-format on

#undef OVER

// The rows spread out by code, so that a lookup is one array access. Entries that no row names
// stay null strings, which test as empty just like an empty caption.
struct TextTables
{
    std::array<QString, kLastCaptionCode + 1> captions;
    std::array<QString, kLastDescCode + 1> descriptions;

    TextTables()
    {
        for (const TextRow& row : textRows()) {
            for (size_t i = 0; i < row.captions.size(); ++i) {
                const int code = row.first + int(i);
                // The assertion stops a debug build on a misplaced row; the test after it keeps a
                // release build from writing outside the array.
                Q_ASSERT(code >= kFirstCaptionCode && code <= kLastCaptionCode);
                if (code >= kFirstCaptionCode && code <= kLastCaptionCode)
                    captions[size_t(code)] = QString::fromUtf8(row.captions[i]);
            }
            // A loop of its own, as a row may have fewer descriptions than captions or none at
            // all.
            for (size_t i = 0; i < row.descriptions.size(); ++i) {
                const int code = row.first + int(i);
                Q_ASSERT(code >= kFirstDescCode && code <= kLastDescCode);
                if (code >= kFirstDescCode && code <= kLastDescCode)
                    descriptions[size_t(code)] = QString::fromUtf8(row.descriptions[i]);
            }
        }
    }
};

const TextTables& textTables()
{
    // Built at the first call and never changed; C++ runs the initialization of a local static
    // once, even when several threads arrive together.
    static const TextTables tables;
    return tables;
}

// ---------------------------------------------------------------------------
// Key-map positions
// ---------------------------------------------------------------------------

constexpr int xx = 0;   // a position or virtual key without a key code
// Seven lines of 18 and one of 9. GetKeyCodeByIndex uses this number as the length of the table,
// so both must change together.
constexpr int kPositions = 135;

// The key code at each key-map position, 18 positions to a line
// (positions 1..18, 19..36, ...).
// clang-format off
constexpr int kCodeAtPosition[] = {
    0x29, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F, 0x40, 0x41, 0x42, 0x43, 0x44, 0x45, 0xB9, 0xBA, 0xB5, 0x68, xx,
    0x35, 0x1E, 0x1F, 0x20, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x2D, 0x2E, 0x53, 0x54, 0x55, xx,   xx,
    0x2B, 0x14, 0x1A, 0x08, 0x15, 0x17, 0x1C, 0x18, 0x0C, 0x12, 0x13, 0x2F, 0x30, 0x5F, 0x60, 0x61, xx,   xx,
    0x39, 0x04, 0x16, 0x07, 0x09, 0x0A, 0x0B, 0x0D, 0x0E, 0x0F, 0x33, 0x34, 0x31, 0x5C, 0x5D, 0x5E, xx,   xx,
    0xA1, 0x1D, 0x1B, 0x06, 0x19, 0x05, 0x11, 0x10, 0x36, 0x37, 0x38, 0xA5, 0x28, 0x59, 0x5A, 0x5B, xx,   xx,
    0xA0, 0xA3, 0xA2, 0x2C, 0xA6, 0xE6, xx,   0xA4, 0x50, 0x51, 0x52, 0x4F, 0x2A, 0x62, 0x63, 0x58, xx,   xx,
    xx,   0x32, 0x64, 0x46, 0x47, xx,   0x48, 0x49, 0x4A, 0x4B, 0x4C, 0x4D, 0x4E, 0x56, 0x57, xx,   xx,   xx,
    xx,   0x87, 0x89, xx,   xx,   xx,   xx,   xx,   0xA7,
};
// Position 1 is entry 0, so position 19 is the first entry of the second line, 0x35. A single
// value left out or added would shift the positions after it; the count catches that.
static_assert(std::size(kCodeAtPosition) == 135, "kCodeAtPosition must have 135 entries");
// clang-format on

// Codes that the write direction places at a position although the position
// table does not give them back there.
struct ExtraPosition
{
    // Must lie in 4..239, the range of the inverse table. None of the codes listed here stands in
    // the position table.
    int code;
    // Codes may share a position: 0xD4 and 0xEF both go to 109, and 0xD1 shares 14 with 0xB9. When
    // a layer has function rows for both, buildLayerImage lets the later one in the list overwrite
    // the earlier.
    int position;
};
// clang-format off
constexpr ExtraPosition kExtraPositions[] = {
    {0x65, 97},    // Menu
    {0xD1, 14},    // "!", where 0xB9 is
    {0xD2, 15},    // "@", where 0xBA is
    {0xD3, 16},    // "#", where 0xB5 is
    {0xD4, 109},   // "$"
    {0xDF, 124},   // "|"
    {0xEF, 109},
};
// clang-format on

constexpr int kFirstWriteCode = 4;
// 239 is 0xEF, the highest code among the extra positions. A higher code, such as 0xF4 for BT1,
// has no position of its own, but it can still be written as the value of another key.
constexpr int kLastWriteCode = 239;

// The position of each code 4..239 (index code - 4): the inverse of the
// position table plus the extra positions.
constexpr std::array<int, kLastWriteCode - kFirstWriteCode + 1> makePositionOfCode()
{
    // Zero means no position and stays for each code that neither table names; buildLayerImage
    // accepts positions from 1 on only.
    std::array<int, kLastWriteCode - kFirstWriteCode + 1> table{};
    for (int position = 1; position <= kPositions; ++position) {
        // An empty position has code 0 and so fails the range test. Position 19 holds 0x35, which
        // sets entry 53 - 4 = 49 to 19.
        const int code = kCodeAtPosition[size_t(position - 1)];
        if (code >= kFirstWriteCode && code <= kLastWriteCode)
            table[size_t(code - kFirstWriteCode)] = position;
    }
    // Runs after the inverse, so an extra position would replace one from the table if a code had
    // both. There is no range test here: a code outside 4..239 would index past the array, which
    // stops the constant below from compiling.
    for (const ExtraPosition& extra : kExtraPositions)
        table[size_t(extra.code - kFirstWriteCode)] = extra.position;
    return table;
}

constexpr auto kPositionOfCode = makePositionOfCode();

// The position table gives each code at most one position, so that the
// inverse is well defined.
constexpr bool positionsAreUnique()
{
    // Compares each entry with those behind it. Empty positions are passed over, as 0 stands in
    // many places; the extra positions are not part of this test.
    for (size_t i = 0; i < std::size(kCodeAtPosition); ++i)
        for (size_t j = i + 1; j < std::size(kCodeAtPosition); ++j)
            if (kCodeAtPosition[i] != 0 && kCodeAtPosition[i] == kCodeAtPosition[j])
                return false;
    return true;
}
static_assert(positionsAreUnique(), "a key code stands at two key-map positions");

// ---------------------------------------------------------------------------
// macOS virtual key codes
// ---------------------------------------------------------------------------

// The key code of each macOS virtual key 0..126, 16 virtual keys to a line.
// clang-format off
constexpr int kCodeOfMacVirtualKey[] = {
    0x04, 0x16, 0x07, 0x09, 0x0B, 0x0A, 0x1D, 0x1B, 0x06, 0x19, 0x64, 0x05, 0x14, 0x1A, 0x08, 0x15,
    0x1C, 0x17, 0x1E, 0x1F, 0x20, 0x21, 0x23, 0x22, 0x2E, 0x26, 0x24, 0x2D, 0x25, 0x27, 0x30, 0x12,
    0x18, 0x2F, 0x0C, 0x13, 0x28, 0x0F, 0x0D, 0x34, 0x0E, 0x33, 0x31, 0x36, 0x38, 0x11, 0x10, 0x37,
    0x2B, 0x2C, 0x35, 0x2A, xx,   0x29, 0xA7, 0xA3, 0xA1, 0x39, 0xA2, 0xA0, 0xA5, 0xA6, 0xA4, xx,
    xx,   0x63, xx,   0x55, xx,   0x57, xx,   0x53, xx,   xx,   xx,   0x54, 0x58, xx,   0x56, xx,
    xx,   xx,   0x62, 0x59, 0x5A, 0x5B, 0x5C, 0x5D, 0x5E, 0x5F, xx,   0x60, 0x61, 0x89, xx,   xx,
    0x3E, 0x3F, 0x40, 0x3C, 0x41, 0x42, xx,   0x44, xx,   0x46, xx,   xx,   xx,   0x43, 0x65, 0x45,
    xx,   xx,   0x49, 0x4A, 0x4B, 0x4C, 0x3D, 0x4D, 0x3B, 0x4E, 0x3A, 0x50, 0x4F, 0x51, 0x52,
};
// Virtual key 0 is a real key, A, so the first entry is in use. The length matches the limit of
// 126 that the evdev table checks for its macOS virtual keys; Enter, for example, comes from there
// as 0x24 and gives entry 36, 0x28.
static_assert(std::size(kCodeOfMacVirtualKey) == 127, "kCodeOfMacVirtualKey must have 127 entries");
// clang-format on

// ---------------------------------------------------------------------------
// Other key code sets
// ---------------------------------------------------------------------------

// Qt's keypad modifier bit (Qt::KeypadModifier).
constexpr unsigned int kKeypadBit = 0x20000000;

// PC set-1 scan codes 1..92 (index scan - 1), 16 scan codes to a line. The
// codes 71..83 that the keypad shares with the navigation keys give the
// navigation keys here; with the keypad bit they give the keypad's keys.
// clang-format off
constexpr int kCodeOfScanCode[] = {
    0x29, 0x1E, 0x1F, 0x20, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x2D, 0x2E, 0x2A, 0x2B, 0x14,
    0x1A, 0x08, 0x15, 0x17, 0x1C, 0x18, 0x0C, 0x12, 0x13, 0x2F, 0x30, 0x28, 0xA0, 0x04, 0x16, 0x07,
    0x09, 0x0A, 0x0B, 0x0D, 0x0E, 0x0F, 0x33, 0x34, 0x35, 0xA1, 0x31, 0x1D, 0x1B, 0x06, 0x19, 0x05,
    0x11, 0x10, 0x36, 0x37, 0x38, 0xA5, 0x55, 0xA2, 0x2C, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F,
    0x40, 0x41, 0x42, 0x43, 0x53, 0x47, 0x4A, 0x52, 0x4B, 0x56, 0x50, 0x5D, 0x4F, 0x57, 0x4D, 0x51,
    0x4E, 0x49, 0x4C, 0x46, xx,   0x64, 0x44, 0x45, xx,   xx,   0xA3, 0xA7,
};
static_assert(std::size(kCodeOfScanCode) == 92, "kCodeOfScanCode must have 92 entries");

// Scan codes 28..83 of keypad keys (index scan - 28), 14 scan codes to a line.
constexpr int kKeypadCodeOfScanCode[] = {
    0x58, xx,   xx,   xx,   xx,   xx,   xx,   xx,   xx,   xx,   xx,   xx,   xx,   xx,
    xx,   xx,   xx,   xx,   xx,   xx,   xx,   xx,   xx,   xx,   xx,   0x54, xx,   0x55,
    xx,   xx,   xx,   xx,   xx,   xx,   xx,   xx,   xx,   xx,   xx,   xx,   xx,   0x53,
    xx,   0x5F, 0x60, 0x61, 0x56, 0x5C, 0x5D, 0x5E, 0x57, 0x59, 0x5A, 0x5B, 0x62, 0x63,
};
// 56 is 83 - 28 + 1. GetKeyCodeByScanCode repeats both limits as plain numbers, so a longer table
// needs them changed too.
static_assert(std::size(kKeypadCodeOfScanCode) == 56, "kKeypadCodeOfScanCode must have 56 entries");
// clang-format on

struct CodePair
{
    // A value of the foreign set, which can look like a key code without being one: 0xA0 in the
    // Windows table is left Shift, whose key code is 0xA1, while key code 0xA0 is left Ctrl.
    int from;
    // Must not be 0, since lookUp returns 0 for a value it does not find.
    int code;
};

// Qt keys (Qt::Key values) and their key codes.
// clang-format off
constexpr CodePair kQtKeys[] = {
    {Qt::Key_A, 0x04}, {Qt::Key_B, 0x05}, {Qt::Key_C, 0x06}, {Qt::Key_D, 0x07}, {Qt::Key_E, 0x08},
    {Qt::Key_F, 0x09}, {Qt::Key_G, 0x0A}, {Qt::Key_H, 0x0B}, {Qt::Key_I, 0x0C}, {Qt::Key_J, 0x0D},
    {Qt::Key_K, 0x0E}, {Qt::Key_L, 0x0F}, {Qt::Key_M, 0x10}, {Qt::Key_N, 0x11}, {Qt::Key_O, 0x12},
    {Qt::Key_P, 0x13}, {Qt::Key_Q, 0x14}, {Qt::Key_R, 0x15}, {Qt::Key_S, 0x16}, {Qt::Key_T, 0x17},
    {Qt::Key_U, 0x18}, {Qt::Key_V, 0x19}, {Qt::Key_W, 0x1A}, {Qt::Key_X, 0x1B}, {Qt::Key_Y, 0x1C},
    {Qt::Key_Z, 0x1D},
    {Qt::Key_1, 0x1E}, {Qt::Key_2, 0x1F}, {Qt::Key_3, 0x20}, {Qt::Key_4, 0x21}, {Qt::Key_5, 0x22},
    {Qt::Key_6, 0x23}, {Qt::Key_7, 0x24}, {Qt::Key_8, 0x25}, {Qt::Key_9, 0x26}, {Qt::Key_0, 0x27},
    // Shifted symbols give the key they are typed with.
    {Qt::Key_Exclam, 0x1E}, {Qt::Key_At, 0x1F}, {Qt::Key_NumberSign, 0x20}, {Qt::Key_Dollar, 0x21},
    {Qt::Key_Percent, 0x22}, {Qt::Key_AsciiCircum, 0x23}, {Qt::Key_Ampersand, 0x24},
    {Qt::Key_ParenLeft, 0x26}, {Qt::Key_ParenRight, 0x27},
    {Qt::Key_Return, 0x28}, {Qt::Key_Escape, 0x29}, {Qt::Key_Backspace, 0x2A}, {Qt::Key_Tab, 0x2B},
    {Qt::Key_Backtab, 0x2B}, {Qt::Key_Space, 0x2C},
    {Qt::Key_Minus, 0x2D}, {Qt::Key_Underscore, 0x2D}, {Qt::Key_Equal, 0x2E}, {Qt::Key_Plus, 0x2E},
    {Qt::Key_BracketLeft, 0x2F}, {Qt::Key_BraceLeft, 0x2F}, {Qt::Key_BracketRight, 0x30},
    {Qt::Key_BraceRight, 0x30}, {Qt::Key_Backslash, 0x31}, {Qt::Key_Bar, 0x31},
    {Qt::Key_Semicolon, 0x33}, {Qt::Key_Colon, 0x33}, {Qt::Key_Apostrophe, 0x34},
    {Qt::Key_QuoteDbl, 0x34}, {Qt::Key_QuoteLeft, 0x35}, {Qt::Key_AsciiTilde, 0x35},
    {Qt::Key_Comma, 0x36}, {Qt::Key_Less, 0x36}, {Qt::Key_Period, 0x37}, {Qt::Key_Greater, 0x37},
    {Qt::Key_Slash, 0x38}, {Qt::Key_Question, 0x38}, {Qt::Key_Asterisk, 0x25},
    {Qt::Key_CapsLock, 0x39},
    {Qt::Key_F1, 0x3A}, {Qt::Key_F2, 0x3B}, {Qt::Key_F3, 0x3C}, {Qt::Key_F4, 0x3D},
    {Qt::Key_F5, 0x3E}, {Qt::Key_F6, 0x3F}, {Qt::Key_F7, 0x40}, {Qt::Key_F8, 0x41},
    {Qt::Key_F9, 0x42}, {Qt::Key_F10, 0x43}, {Qt::Key_F11, 0x44}, {Qt::Key_F12, 0x45},
    {Qt::Key_Print, 0x46}, {Qt::Key_ScrollLock, 0x47}, {Qt::Key_Pause, 0x48},
    {Qt::Key_Insert, 0x49}, {Qt::Key_Home, 0x4A}, {Qt::Key_PageUp, 0x4B}, {Qt::Key_Delete, 0x4C},
    {Qt::Key_End, 0x4D}, {Qt::Key_PageDown, 0x4E},
    {Qt::Key_Right, 0x4F}, {Qt::Key_Left, 0x50}, {Qt::Key_Down, 0x51}, {Qt::Key_Up, 0x52},
    {Qt::Key_NumLock, 0x53}, {Qt::Key_Enter, 0x58}, {Qt::Key_Menu, 0x65},
    {Qt::Key_F13, 0x68}, {Qt::Key_F14, 0x69}, {Qt::Key_F15, 0x6A}, {Qt::Key_F16, 0x6B},
    {Qt::Key_F17, 0x6C}, {Qt::Key_F18, 0x6D}, {Qt::Key_F19, 0x6E}, {Qt::Key_F20, 0x6F},
    {Qt::Key_F21, 0x70}, {Qt::Key_F22, 0x71}, {Qt::Key_F23, 0x72}, {Qt::Key_F24, 0x73},
    {Qt::Key_MediaNext, 0xB0}, {Qt::Key_MediaPrevious, 0xB1}, {Qt::Key_MediaStop, 0xB2},
    {Qt::Key_MediaPlay, 0xB3}, {Qt::Key_MediaTogglePlayPause, 0xB3}, {Qt::Key_VolumeMute, 0xB5},
    {Qt::Key_AudioForward, 0xB6}, {Qt::Key_AudioRewind, 0xB7},
    {Qt::Key_VolumeUp, 0xB9}, {Qt::Key_VolumeDown, 0xBA},
};

// Qt keys of the keypad (with the keypad bit) and their key codes.
constexpr CodePair kQtKeypadKeys[] = {
    {Qt::Key_Slash, 0x54}, {Qt::Key_Asterisk, 0x55}, {Qt::Key_Minus, 0x56}, {Qt::Key_Plus, 0x57},
    {Qt::Key_Enter, 0x58}, {Qt::Key_Return, 0x58},
    {Qt::Key_1, 0x59}, {Qt::Key_2, 0x5A}, {Qt::Key_3, 0x5B}, {Qt::Key_4, 0x5C}, {Qt::Key_5, 0x5D},
    {Qt::Key_6, 0x5E}, {Qt::Key_7, 0x5F}, {Qt::Key_8, 0x60}, {Qt::Key_9, 0x61}, {Qt::Key_0, 0x62},
    {Qt::Key_Period, 0x63}, {Qt::Key_Comma, 0x63}, {Qt::Key_NumLock, 0x53},
    // With Num Lock off the keypad sends the navigation keys.
    {Qt::Key_Insert, 0x62}, {Qt::Key_Delete, 0x63}, {Qt::Key_End, 0x59}, {Qt::Key_Down, 0x5A},
    {Qt::Key_PageDown, 0x5B}, {Qt::Key_Left, 0x5C}, {Qt::Key_Clear, 0x5D}, {Qt::Key_Right, 0x5E},
    {Qt::Key_Home, 0x5F}, {Qt::Key_Up, 0x60}, {Qt::Key_PageUp, 0x61},
};

// Windows virtual-key codes and their key codes.
constexpr CodePair kWindowsVirtualKeys[] = {
    {0x08, 0x2A}, {0x09, 0x2B}, {0x0D, 0x28}, {0x10, 0xA1}, {0x11, 0xA0}, {0x12, 0xA2},  // Back, Tab, Return, Shift, Control, Menu (Alt)
    {0x13, 0x48}, {0x14, 0x39}, {0x1B, 0x29}, {0x20, 0x2C},                              // Pause, Capital, Escape, Space
    {0x21, 0x4B}, {0x22, 0x4E}, {0x23, 0x4D}, {0x24, 0x4A},                              // Prior, Next, End, Home
    {0x25, 0x50}, {0x26, 0x52}, {0x27, 0x4F}, {0x28, 0x51},                              // Left, Up, Right, Down
    {0x2C, 0x46}, {0x2D, 0x49}, {0x2E, 0x4C},                                            // Snapshot, Insert, Delete
    {0x30, 0x27}, {0x31, 0x1E}, {0x32, 0x1F}, {0x33, 0x20}, {0x34, 0x21},                // 0..4
    {0x35, 0x22}, {0x36, 0x23}, {0x37, 0x24}, {0x38, 0x25}, {0x39, 0x26},                // 5..9
    {0x41, 0x04}, {0x42, 0x05}, {0x43, 0x06}, {0x44, 0x07}, {0x45, 0x08}, {0x46, 0x09},  // A..F
    {0x47, 0x0A}, {0x48, 0x0B}, {0x49, 0x0C}, {0x4A, 0x0D}, {0x4B, 0x0E}, {0x4C, 0x0F},  // G..L
    {0x4D, 0x10}, {0x4E, 0x11}, {0x4F, 0x12}, {0x50, 0x13}, {0x51, 0x14}, {0x52, 0x15},  // M..R
    {0x53, 0x16}, {0x54, 0x17}, {0x55, 0x18}, {0x56, 0x19}, {0x57, 0x1A}, {0x58, 0x1B},  // S..X
    {0x59, 0x1C}, {0x5A, 0x1D},                                                          // Y, Z
    {0x5B, 0xA3}, {0x5C, 0xA7}, {0x5D, 0x65},                                            // left Win, right Win, Apps
    {0x60, 0x62}, {0x61, 0x59}, {0x62, 0x5A}, {0x63, 0x5B}, {0x64, 0x5C},                // keypad 0..4
    {0x65, 0x5D}, {0x66, 0x5E}, {0x67, 0x5F}, {0x68, 0x60}, {0x69, 0x61},                // keypad 5..9
    {0x6A, 0x55}, {0x6B, 0x57}, {0x6D, 0x56}, {0x6E, 0x63}, {0x6F, 0x54},                // keypad * + - . /
    {0x70, 0x3A}, {0x71, 0x3B}, {0x72, 0x3C}, {0x73, 0x3D}, {0x74, 0x3E}, {0x75, 0x3F},  // F1..F6
    {0x76, 0x40}, {0x77, 0x41}, {0x78, 0x42}, {0x79, 0x43}, {0x7A, 0x44}, {0x7B, 0x45},  // F7..F12
    {0x7C, 0x68}, {0x7D, 0x69}, {0x7E, 0x6A}, {0x7F, 0x6B}, {0x80, 0x6C}, {0x81, 0x6D},  // F13..F18
    {0x82, 0x6E}, {0x83, 0x6F}, {0x84, 0x70}, {0x85, 0x71}, {0x86, 0x72}, {0x87, 0x73},  // F19..F24
    {0x90, 0x53}, {0x91, 0x47},                                                          // Num Lock, Scroll Lock
    {0xA0, 0xA1}, {0xA1, 0xA5}, {0xA2, 0xA0}, {0xA3, 0xA4}, {0xA4, 0xA2}, {0xA5, 0xA6},  // left/right Shift, Control, Menu
    {0xAD, 0xB5}, {0xAE, 0xBA}, {0xAF, 0xB9},                                            // volume mute, down, up
    {0xB0, 0xB0}, {0xB1, 0xB1}, {0xB2, 0xB2}, {0xB3, 0xB3},                              // next, previous, stop, play/pause
    {0xBA, 0x33}, {0xBB, 0x2E}, {0xBC, 0x36}, {0xBD, 0x2D}, {0xBE, 0x37}, {0xBF, 0x38},  // ; = , - . /
    {0xC0, 0x35}, {0xDB, 0x2F}, {0xDC, 0x31}, {0xDD, 0x30}, {0xDE, 0x34}, {0xE2, 0x64},  // ` [ \ ] ' and the ISO key
};
// clang-format on

template <size_t N>
int lookUp(const CodePair (&pairs)[N], int from)
{
    // Taking the array by reference lets N be its real length. The first match wins, so a second
    // pair with the same from would never be reached.
    for (const CodePair& pair : pairs)
        if (pair.from == from)
            return pair.code;
    return 0;
}

} // namespace

// Positions count from 1. GetDefaultKeyLayout calls this for 0 to 191 and skips each index that
// gives 0, so index 0, the empty positions and those from 136 on are left alone.
int ProtocolData::GetKeyCodeByIndex(int position) const
{
    if (position < 1 || position > kPositions)
        return 0;
    return kCodeAtPosition[size_t(position - 1)];
}

// Gives the position to write a key to, and is not a strict inverse of GetKeyCodeByIndex: 0xD1
// leads to entry 209 - 4 = 205 and so to position 14, but position 14 gives back 0xB9.
int ProtocolData::GetCustomKeyIndex(int code) const
{
    if (code < kFirstWriteCode || code > kLastWriteCode)
        return 0;
    return kPositionOfCode[size_t(code - kFirstWriteCode)];
}

int ProtocolData::GetKeyCodeByMacVirtualKey(unsigned int vk) const
{
    // As the parameter is unsigned, a negative number would arrive as a huge one and fail this
    // test too; keyCodeFromKeyEvent already sorts out -1 before its cast.
    if (vk >= std::size(kCodeOfMacVirtualKey))
        return 0;
    return kCodeOfMacVirtualKey[vk];
}

// GetDefaultKeyLayout asks for 0x100 when a position reads as 0; that is past the last caption
// code, so the name is an empty string.
QString ProtocolData::GetKeyName(int code) const
{
    if (code < kFirstCaptionCode || code > kLastCaptionCode)
        return QString();
    return textTables().captions[size_t(code)];
}

// The text can differ from the caption: 0x28 has the caption Ent and the description Enter, and
// 0xB5 has the caption Mute but lies past the last description.
QString ProtocolData::GetKeyDesc(int code) const
{
    if (code < kFirstDescCode || code > kLastDescCode)
        return QString();
    return textTables().descriptions[size_t(code)];
}

// Turns the eight modifier codes into single bits, in the order of the modifier byte of a USB HID
// keyboard report: 0xA0 (left Ctrl) gives 1, 0xA3 gives 8, 0xA7 gives 128. Other codes come back
// unchanged, so a result of 4 can be the bit of 0xA2 or the code of A; the caller has to know
// which it passed.
int ProtocolData::GetSysKeyCode(int code) const
{
    if (code >= 0xA0 && code <= 0xA7)
        return 1 << (code - 0xA0);
    return code;
}

// The keypad bit picks the table, and there is no falling back to the other one. Scan code 71
// gives 0x5F, keypad 7, with the bit and 0x4A, Home, without it; scan code 1 with the bit gives 0.
int ProtocolData::GetKeyCodeByScanCode(int scan, unsigned int modifiers) const
{
    if (modifiers & kKeypadBit) {
        if (scan < 28 || scan > 83)
            return 0;
        return kKeypadCodeOfScanCode[size_t(scan - 28)];
    }
    if (scan < 1 || scan > int(std::size(kCodeOfScanCode)))
        return 0;
    return kCodeOfScanCode[size_t(scan - 1)];
}

// With the keypad bit the keypad table goes first, and a key it lacks is still looked up among the
// ordinary ones: Key_1 gives 0x59, but Key_F1 falls through to 0x3A. Without the bit Key_1 gives
// 0x1E. The third parameter has no influence.
int ProtocolData::GetKeyCodeOfQt(int key, unsigned int modifiers, unsigned int) const
{
    if (modifiers & kKeypadBit) {
        const int code = lookUp(kQtKeypadKeys, key);
        if (code != 0)
            return code;
    }
    return lookUp(kQtKeys, key);
}

// Takes a Windows virtual key. The codes that name no side count as the left key: 0x10 and 0xA0
// both give 0xA1, left Shift. An unlisted code gives 0.
int ProtocolData::GetFlashKeyCode(const int& vk) const
{
    return lookUp(kWindowsVirtualKeys, vk);
}
