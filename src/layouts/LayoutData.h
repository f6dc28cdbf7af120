#pragma once

#include <QRect>
#include <QString>

#include <cstddef>

// The shapes of the per-model layout data: key tables, option steps and
// factory default rows. Every table is a plain constant array that mirrors
// the model's published key table row by row; texts are UTF-8 literals.

namespace ardel::layouts {

class LayoutTarget;

// A read-only view of a constant array.
template <typename T>
class Table
{
public:
    constexpr Table() = default;
    constexpr Table(const T* rows, int count) : m_rows(rows), m_count(count) {}
    template <std::size_t N>
    constexpr Table(const T (&rows)[N]) : m_rows(rows), m_count(int(N)) {}  // NOLINT: implicit on purpose

    constexpr const T* begin() const { return m_rows; }
    constexpr const T* end() const { return m_rows + m_count; }
    constexpr int size() const { return m_count; }
    constexpr bool isEmpty() const { return m_count == 0; }
    constexpr const T& operator[](int i) const { return m_rows[i]; }

private:
    const T* m_rows = nullptr;
    int m_count = 0;
};

// Legend column "=": the legend is the name.
constexpr const char* kSame = nullptr;

// One key of a model's keyboard picture, in layout-box pixels; the rect
// covers columns x .. x + w - 1 and rows y .. y + h - 1.
struct KeyDef
{
    int code;            // key code: identity in the picture and factory function
    const char* name;    // kept with the key, not drawn
    const char* legend;  // drawn when the key shows no image; kSame = the name
    int x, y, w, h;

    QString nameText() const { return QString::fromUtf8(name); }
    QString legendText() const { return QString::fromUtf8(legend ? legend : name); }
    QRect rect() const { return QRect(x, y, w, h); }
};

// One call that a Special member makes on the Key tab.
enum class StepKind {
    IsoEnterSwitch,        // SwitchButton::setCheck of "ANSI/ISO Enter"
    SplitBackspaceSwitch,  // ... of "Split Backsapce"
    SplitLeftShiftSwitch,  // ... of "Split Left Shift"
    IsoFlag,               // ViewTabKey::setISOLayout
    RemoveKey,             // ViewTabKey::removeKeyItem
    AddKey,                // ViewTabKey::addKeyItem
    RelayKey,              // ViewTabKey::setKeyLayout
};

struct OptionStep
{
    StepKind kind;
    bool on;           // switches and the ISO flag
    int code;          // key steps
    const char* text;  // name and legend of an added or re-laid key
    int x, y, w, h;

    QString textValue() const { return QString::fromUtf8(text ? text : ""); }
    QRect rect() const { return QRect(x, y, w, h); }
};

constexpr OptionStep isoEnterSwitch(bool on) { return {StepKind::IsoEnterSwitch, on, 0, nullptr, 0, 0, 0, 0}; }
constexpr OptionStep splitBackspaceSwitch(bool on) { return {StepKind::SplitBackspaceSwitch, on, 0, nullptr, 0, 0, 0, 0}; }
constexpr OptionStep splitLeftShiftSwitch(bool on) { return {StepKind::SplitLeftShiftSwitch, on, 0, nullptr, 0, 0, 0, 0}; }
constexpr OptionStep isoFlag(bool on) { return {StepKind::IsoFlag, on, 0, nullptr, 0, 0, 0, 0}; }
constexpr OptionStep removeKey(int code) { return {StepKind::RemoveKey, false, code, nullptr, 0, 0, 0, 0}; }
constexpr OptionStep addKey(int code, const char* text, int x, int y, int w, int h)
{
    return {StepKind::AddKey, false, code, text, x, y, w, h};
}
constexpr OptionStep relayKey(int code, const char* text, int x, int y, int w, int h)
{
    return {StepKind::RelayKey, false, code, text, x, y, w, h};
}

// The layout options (value of "keyboard_layout").
enum LayoutOptionBit {
    kIsoEnterBit = 0x2,
    kSplitBackspaceBit = 0x4,
    kSplitLeftShiftBit = 0x8,
    kSplitRightShiftBit = 0x10,  // stored, read by no layout
    kBottomRowABit = 0x200,      // Ardel60 only
    kBottomRowBBit = 0x400,      // Ardel60 only
};

// The variants of a model whose Special member follows the common
// template: one branch per state of each of the three option bits, run in
// the order ISO Enter, split Backspace, split left Shift, then a repaint.
struct TemplateOptions
{
    Table<OptionStep> isoEnterOff;
    Table<OptionStep> isoEnterOn;
    Table<OptionStep> backspaceFull;
    Table<OptionStep> backspaceSplit;
    Table<OptionStep> leftShiftFull;
    Table<OptionStep> leftShiftSplit;
};

// x, y, w, h of a key that an option branch adds or re-lays.
struct StepRect
{
    int x, y, w, h;
};

// What the common template's branches differ in from model to model: the
// name of Enter, the legend of key 137 and the rect of every key that a
// branch adds or re-lays. Each model gives one of these, in branch order.
struct TemplateGeometry
{
    const char* enterText;    // key 40 in both ISO Enter branches: "Ent" or "Enter"
    const char* key137Text;   // split Backspace's extra key: "|\n￥" or "|\n\\"
    StepRect isoOffKey49;     // ISO Enter clear: key 49 added back
    StepRect isoOffEnter;     //   key 40 re-laid, one row high
    StepRect isoOnEnter;      // ISO Enter set: key 40 re-laid, two rows high
    StepRect isoOnKey50;      //   key 50 added in the notch
    StepRect backspaceFull;   // split Backspace clear: key 42 re-laid
    StepRect splitKey137;     // split Backspace set: key 137 added, left part
    StepRect splitBackspace;  //   key 42 re-laid, right part
    StepRect shiftFull;       // split left Shift clear: key 161 re-laid
    StepRect splitShift;      // split left Shift set: key 161 re-laid, left part
    StepRect splitKey100;     //   key 100 added, right part
};

// The calls of the template's six branches for one model's geometry.
struct TemplateSteps
{
    OptionStep isoEnterOff[5];
    OptionStep isoEnterOn[5];
    OptionStep backspaceFull[3];
    OptionStep backspaceSplit[3];
    OptionStep leftShiftFull[3];
    OptionStep leftShiftSplit[3];
};

constexpr OptionStep addKey(int code, const char* text, StepRect r) { return addKey(code, text, r.x, r.y, r.w, r.h); }
constexpr OptionStep relayKey(int code, const char* text, StepRect r)
{
    return relayKey(code, text, r.x, r.y, r.w, r.h);
}

constexpr TemplateSteps templateSteps(const TemplateGeometry& g)
{
    return {
        {
            isoEnterSwitch(false),
            isoFlag(false),
            removeKey(50),
            addKey(49, "|\n\\", g.isoOffKey49),
            relayKey(40, g.enterText, g.isoOffEnter),
        },
        {
            isoEnterSwitch(true),
            isoFlag(true),
            relayKey(40, g.enterText, g.isoOnEnter),
            removeKey(49),
            addKey(50, "NUHS", g.isoOnKey50),
        },
        {
            splitBackspaceSwitch(false),
            removeKey(137),
            relayKey(42, "Backspace", g.backspaceFull),
        },
        {
            splitBackspaceSwitch(true),
            addKey(137, g.key137Text, g.splitKey137),
            relayKey(42, "Backspace", g.splitBackspace),
        },
        {
            splitLeftShiftSwitch(false),
            removeKey(100),
            relayKey(161, "Shift_L", g.shiftFull),
        },
        {
            splitLeftShiftSwitch(true),
            relayKey(161, "Shift_L", g.splitShift),
            addKey(100, "NUBS", g.splitKey100),
        },
    };
}

// The branches of `steps`, which must outlive the result.
constexpr TemplateOptions templateOptions(const TemplateSteps& steps)
{
    return {steps.isoEnterOff,   steps.isoEnterOn,    steps.backspaceFull,
            steps.backspaceSplit, steps.leftShiftFull, steps.leftShiftSplit};
}

// A factory default row of layer 0: the key mapped to itself.
struct SelfDefault
{
    int code;
    const char* desc;
};

// A factory default row of layer 1 (the Fn layer).
struct FnDefault
{
    int key;
    int function;
    const char* desc;
};

// Everything a model's three layout members work from.
struct ModelLayout
{
    const char* model;     // "Ardel100"
    int modelType;         // its own model type
    bool setsBox;          // false: Load only clears the picture
    int boxWidth;
    int boxHeight;
    Table<KeyDef> keys;    // the Load member's keys, in key order
    const TemplateOptions* options;  // template models; nullptr for own Special members
    Table<SelfDefault> layer0;
    Table<FnDefault> layer1;

    void (*load)(LayoutTarget&);
    void (*special)(LayoutTarget&);
    void (*init)();
};

// One key of the key-test board, in board pixels.
struct TestKeyDef
{
    int code;
    const char* label;
    int x, y, w, h;

    QString labelText() const { return QString::fromUtf8(label); }
    QRect rect() const { return QRect(x, y, w, h); }
};

} // namespace ardel::layouts
