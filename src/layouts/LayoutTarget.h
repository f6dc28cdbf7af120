#pragma once

#include <QRect>
#include <QString>

namespace ardel::layouts {

// What the layout routines drive on the Key tab: its keyboard picture, the
// picture's ISO flag and the three layout-option switches. The Key tab
// implements it by forwarding to KeyboardCtrl and its SwitchButtons.
//
// The routines rely on the picture's own rules: an add of a code the picture
// already holds is refused and changes nothing; a re-lay or a removal of a
// code it does not hold does nothing; a re-lay keeps the key's place in the
// key order; none of these calls repaints.
class LayoutTarget
{
public:
    virtual ~LayoutTarget() = default;

    // Deletes every key of the picture; box, origin and ISO flag stay.
    virtual void clearAllKeys() = 0;
    // Sets the layout box (the picture centres it).
    virtual void setWidthAndHeight(int w, int h) = 0;
    // Appends a key at the end of the key order (refused when `code` is
    // present). `image` carries nothing.
    virtual void addKeyItem(const QString& name, const QString& desc, int code,
                            const QRect& rect, const QString& image) = 0;
    // Gives the first key with `code` a new name, legend and rect.
    virtual void setKeyLayout(int code, const QString& name, const QString& desc,
                              const QRect& rect, const QString& image) = 0;
    // Deletes the first key with `code`; the keys after it move up.
    virtual void removeKeyItem(int code) = 0;
    // The picture's ISO flag: key 40 is drawn as the ISO Enter while set.
    virtual void setISOLayout(bool iso) = 0;

    // SwitchButton::setCheck of the LAYOUTS page's switches (emits nothing).
    virtual void setIsoEnterSwitch(bool on) = 0;        // "ANSI/ISO Enter", bit 0x2
    virtual void setSplitBackspaceSwitch(bool on) = 0;  // "Split Backsapce", bit 0x4
    virtual void setSplitLeftShiftSwitch(bool on) = 0;  // "Split Left Shift", bit 0x8

    // Asks for a repaint of the keyboard picture (it may happen later).
    virtual void repaintKeyboard() = 0;
};

// The key tester of the Key tab's key-test page (KeyboardTestCtrl).
class KeyTestTarget
{
public:
    virtual ~KeyTestTarget() = default;

    // Deletes every key of the tester and its marks; board size stays.
    virtual void clearAllTestKeys() = 0;
    // Sets the board size (the tester centres it).
    virtual void setTestWidthAndHeight(int w, int h) = 0;
    // Appends a key (no duplicate check). `image` carries nothing.
    virtual void addTestKeyItem(const QString& label, int code, const QRect& rect,
                                const QString& image) = 0;
};

} // namespace ardel::layouts
