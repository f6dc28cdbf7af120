/*
 * Checks the chain that turns the native scan code of a Linux key event into the program's key
 * code by way of a macOS virtual key. The table of known keys tests both steps, first the virtual
 * key and then the code taken from a whole event, so a failure shows which step went wrong.
 * Further tests feed scan codes that must map to nothing, a null event and a Qt key that disagrees
 * with the scan code. The last one sweeps scan codes 0 to 300 against ProtocolData to find virtual
 * keys that are given twice or not reached.
 */
#include "TestMain.h"

#include <QKeyEvent>

#include <linux/input-event-codes.h>

#include <climits>
#include <map>

#include "device/NativeKeyMap.h"
#include "device/ProtocolData.h"

namespace {

// What a Qt key event carries on Linux: the evdev code plus 8.
quint32 scanCodeOf(int evdev)
{
    // KEY_A is 30, so its events carry 38. Values below 8 can't come from here, which is why the
    // rows for 0 and 7 are plain numbers.
    return quint32(evdev) + 8;
}

} // namespace

class TestNativeKeyMap : public QObject
{
    Q_OBJECT
private slots:
    // Each row: an evdev key, the macOS virtual key it stands for and the
    // key code (the key's USB HID usage) the whole chain must give.
    void knownKeys_data()
    {
        // Names and types have to agree with the QFETCH lines in knownKeys, which look the columns
        // up at run time. A code of 0 marks a key with a virtual key but no key code.
        QTest::addColumn<int>("evdev");
        QTest::addColumn<int>("macVk");
        QTest::addColumn<int>("code");
        auto row = [](const char* name, int evdev, int vk, int code) {
            QTest::newRow(name) << evdev << vk << code;
        };
        // Letters
        row("A", KEY_A, 0x00, 0x04);
        row("S", KEY_S, 0x01, 0x16);
        row("D", KEY_D, 0x02, 0x07);
        row("F", KEY_F, 0x03, 0x09);
        row("H", KEY_H, 0x04, 0x0B);
        row("G", KEY_G, 0x05, 0x0A);
        row("Z", KEY_Z, 0x06, 0x1D);
        row("X", KEY_X, 0x07, 0x1B);
        row("C", KEY_C, 0x08, 0x06);
        row("V", KEY_V, 0x09, 0x19);
        row("B", KEY_B, 0x0B, 0x05);
        row("Q", KEY_Q, 0x0C, 0x14);
        row("W", KEY_W, 0x0D, 0x1A);
        row("E", KEY_E, 0x0E, 0x08);
        row("R", KEY_R, 0x0F, 0x15);
        row("Y", KEY_Y, 0x10, 0x1C);
        row("T", KEY_T, 0x11, 0x17);
        row("O", KEY_O, 0x1F, 0x12);
        row("U", KEY_U, 0x20, 0x18);
        row("I", KEY_I, 0x22, 0x0C);
        row("P", KEY_P, 0x23, 0x13);
        row("L", KEY_L, 0x25, 0x0F);
        row("J", KEY_J, 0x26, 0x0D);
        row("K", KEY_K, 0x28, 0x0E);
        row("N", KEY_N, 0x2D, 0x11);
        row("M", KEY_M, 0x2E, 0x10);
        // Digit row
        row("1", KEY_1, 0x12, 0x1E);
        row("2", KEY_2, 0x13, 0x1F);
        row("3", KEY_3, 0x14, 0x20);
        row("4", KEY_4, 0x15, 0x21);
        // The virtual keys don't follow the digits: 5 is 0x17 and 6 is 0x16. The key codes do run
        // on, from 0x1E for 1 to 0x27 for 0.
        row("5", KEY_5, 0x17, 0x22);
        row("6", KEY_6, 0x16, 0x23);
        row("7", KEY_7, 0x1A, 0x24);
        row("8", KEY_8, 0x1C, 0x25);
        row("9", KEY_9, 0x19, 0x26);
        row("0", KEY_0, 0x1D, 0x27);
        row("minus", KEY_MINUS, 0x1B, 0x2D);
        row("equal", KEY_EQUAL, 0x18, 0x2E);
        // Punctuation
        row("left brace", KEY_LEFTBRACE, 0x21, 0x2F);
        row("right brace", KEY_RIGHTBRACE, 0x1E, 0x30);
        row("backslash", KEY_BACKSLASH, 0x2A, 0x31);
        row("semicolon", KEY_SEMICOLON, 0x29, 0x33);
        row("apostrophe", KEY_APOSTROPHE, 0x27, 0x34);
        row("grave", KEY_GRAVE, 0x32, 0x35);
        row("comma", KEY_COMMA, 0x2B, 0x36);
        row("dot", KEY_DOT, 0x2F, 0x37);
        row("slash", KEY_SLASH, 0x2C, 0x38);
        row("ISO key", KEY_102ND, 0x0A, 0x64);
        // Editing and control keys
        row("Enter", KEY_ENTER, 0x24, 0x28);
        row("Esc", KEY_ESC, 0x35, 0x29);
        row("Backspace", KEY_BACKSPACE, 0x33, 0x2A);
        row("Tab", KEY_TAB, 0x30, 0x2B);
        row("Space", KEY_SPACE, 0x31, 0x2C);
        row("Caps Lock", KEY_CAPSLOCK, 0x39, 0x39);
        row("Menu", KEY_COMPOSE, 0x6E, 0x65);
        // Modifiers, left and right
        row("left Ctrl", KEY_LEFTCTRL, 0x3B, 0xA0);
        // Modifiers depart from the HID usages: they keep the HID order of Ctrl, Shift, Alt and
        // Super, but start at 0xA0 where HID starts at 0xE0. Right Alt, the seventh, is therefore
        // 0xA6.
        row("left Shift", KEY_LEFTSHIFT, 0x38, 0xA1);
        row("left Alt", KEY_LEFTALT, 0x3A, 0xA2);
        row("left Super", KEY_LEFTMETA, 0x37, 0xA3);
        row("right Ctrl", KEY_RIGHTCTRL, 0x3E, 0xA4);
        row("right Shift", KEY_RIGHTSHIFT, 0x3C, 0xA5);
        row("right Alt", KEY_RIGHTALT, 0x3D, 0xA6);
        row("right Super", KEY_RIGHTMETA, 0x36, 0xA7);
        // F-keys
        row("F1", KEY_F1, 0x7A, 0x3A);
        row("F2", KEY_F2, 0x78, 0x3B);
        row("F3", KEY_F3, 0x63, 0x3C);
        row("F4", KEY_F4, 0x76, 0x3D);
        row("F5", KEY_F5, 0x60, 0x3E);
        row("F6", KEY_F6, 0x61, 0x3F);
        row("F7", KEY_F7, 0x62, 0x40);
        row("F8", KEY_F8, 0x64, 0x41);
        row("F9", KEY_F9, 0x65, 0x42);
        row("F10", KEY_F10, 0x6D, 0x43);
        row("F11", KEY_F11, 0x67, 0x44);
        row("F12", KEY_F12, 0x6F, 0x45);
        // Print Screen is F13 on macOS and keeps its own code; Scroll Lock
        // and Pause (F14, F15) have no key code there.
        row("Print", KEY_SYSRQ, 0x69, 0x46);
        row("Scroll Lock", KEY_SCROLLLOCK, 0x6B, 0);
        row("Pause", KEY_PAUSE, 0x71, 0);
        // Navigation and arrows
        row("Insert", KEY_INSERT, 0x72, 0x49);
        row("Home", KEY_HOME, 0x73, 0x4A);
        row("Page Up", KEY_PAGEUP, 0x74, 0x4B);
        row("Delete", KEY_DELETE, 0x75, 0x4C);
        row("End", KEY_END, 0x77, 0x4D);
        row("Page Down", KEY_PAGEDOWN, 0x79, 0x4E);
        row("right", KEY_RIGHT, 0x7C, 0x4F);
        row("left", KEY_LEFT, 0x7B, 0x50);
        row("down", KEY_DOWN, 0x7D, 0x51);
        row("up", KEY_UP, 0x7E, 0x52);
        // Keypad
        row("Num Lock", KEY_NUMLOCK, 0x47, 0x53);
        row("keypad slash", KEY_KPSLASH, 0x4B, 0x54);
        row("keypad asterisk", KEY_KPASTERISK, 0x43, 0x55);
        row("keypad minus", KEY_KPMINUS, 0x4E, 0x56);
        row("keypad plus", KEY_KPPLUS, 0x45, 0x57);
        row("keypad Enter", KEY_KPENTER, 0x4C, 0x58);
        row("keypad 1", KEY_KP1, 0x53, 0x59);
        row("keypad 2", KEY_KP2, 0x54, 0x5A);
        row("keypad 3", KEY_KP3, 0x55, 0x5B);
        row("keypad 4", KEY_KP4, 0x56, 0x5C);
        row("keypad 5", KEY_KP5, 0x57, 0x5D);
        row("keypad 6", KEY_KP6, 0x58, 0x5E);
        row("keypad 7", KEY_KP7, 0x59, 0x5F);
        row("keypad 8", KEY_KP8, 0x5B, 0x60);
        row("keypad 9", KEY_KP9, 0x5C, 0x61);
        row("keypad 0", KEY_KP0, 0x52, 0x62);
        row("keypad dot", KEY_KPDOT, 0x41, 0x63);
        row("keypad equal", KEY_KPEQUAL, 0x51, 0);
        // Japanese keys: the Yen key has a code, Ro has none on macOS.
        row("Yen", KEY_YEN, 0x5D, 0x89);
        row("Ro", KEY_RO, 0x5E, 0);
        // Volume keys have virtual keys but no key code.
        row("volume up", KEY_VOLUMEUP, 0x48, 0);
        row("mute", KEY_MUTE, 0x4A, 0);
    }

    // The scan code is the only clue in these events: the Qt key is unknown, and the native
    // virtual key and modifiers are 0. A lookup that leaned on one of those would fail.
    void knownKeys()
    {
        QFETCH(int, evdev);
        QFETCH(int, macVk);
        QFETCH(int, code);
        QCOMPARE(ardel::macVirtualKeyFromNativeScanCode(scanCodeOf(evdev)), macVk);

        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, scanCodeOf(evdev), 0, 0);
        QCOMPARE(ardel::keyCodeFromKeyEvent(&press), code);
        // Press and release must agree, or a key pressed under one code would be let go under
        // another.
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, scanCodeOf(evdev), 0, 0);
        QCOMPARE(ardel::keyCodeFromKeyEvent(&release), code);
    }

    void unknownScanCodes_data()
    {
        QTest::addColumn<quint32>("scanCode");
        QTest::newRow("0 (synthesised event)") << quint32(0);
        // Taking 8 off 7 in unsigned arithmetic wraps round to 4294967295, so a lookup that
        // subtracts the offset must still find no key here.
        QTest::newRow("7 (below the offset)") << quint32(7);
        QTest::newRow("evdev reserved") << scanCodeOf(KEY_RESERVED);
        // The Print key already stands for the macOS F13 virtual key, 0x69. If the real F13 key
        // gave it too, the sweep in everyVirtualKeyWithACodeIsReached would report it twice.
        QTest::newRow("F13") << scanCodeOf(KEY_F13);
        QTest::newRow("F24") << scanCodeOf(KEY_F24);
        QTest::newRow("Menu (show menu)") << scanCodeOf(KEY_MENU);
        QTest::newRow("brightness up") << scanCodeOf(KEY_BRIGHTNESSUP);
        QTest::newRow("play/pause") << scanCodeOf(KEY_PLAYPAUSE);
        QTest::newRow("255 (largest keycode)") << quint32(255);
        QTest::newRow("256") << quint32(256);
        // Evdev codes go past one byte: KEY_FN is 464, which makes 472. Cut to a byte that would
        // be 216, a different key.
        QTest::newRow("evdev Fn") << scanCodeOf(KEY_FN);
        QTest::newRow("UINT_MAX") << quint32(UINT_MAX);
    }

    void unknownScanCodes()
    {
        QFETCH(quint32, scanCode);
        // "No virtual key" has to be -1 because 0 is the virtual key of A. Among key codes 0 is
        // free to mean none.
        QCOMPARE(ardel::macVirtualKeyFromNativeScanCode(scanCode), -1);
        // The event names Qt::Key_A on purpose: a fallback to the Qt key would give 0x04 instead
        // of 0.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, scanCode, 0, 0);
        QCOMPARE(ardel::keyCodeFromKeyEvent(&press), 0);
    }

    void nullEventGivesNoCode()
    {
        QCOMPARE(ardel::keyCodeFromKeyEvent(nullptr), 0);
    }

    void theQtKeyIsNotConsulted()
    {
        // The physical key decides, whatever the layout makes of it.
        QKeyEvent azertyA(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, scanCodeOf(KEY_Q), 0, 0);
        // The scan code is 24, so the result is 0x14, the code of Q. Going by the Qt key would
        // give 0x04.
        QCOMPARE(ardel::keyCodeFromKeyEvent(&azertyA), 0x14);
    }

    void everyVirtualKeyWithACodeIsReached()
    {
        // Each Linux key gives its own virtual key, and every virtual key that
        // has a key code is reached by some Linux key.
        std::map<int, quint32> scanOfVk;
        // The sweep passes 255 so that wrapped scan codes show up as duplicates: 294 cut to a byte
        // is 38, the A key, and would give virtual key 0 a second time.
        for (quint32 scan = 0; scan <= 300; ++scan) {
            const int vk = ardel::macVirtualKeyFromNativeScanCode(scan);
            if (vk == -1)
                continue;
            QVERIFY2(vk >= 0 && vk <= 126, qPrintable(QString::number(scan)));
            QVERIFY2(scanOfVk.emplace(vk, scan).second,
                     qPrintable(QStringLiteral("virtual key %1 twice").arg(vk)));
        }
        for (uint vk = 0; vk <= 126; ++vk) {
            // Virtual keys without a key code, such as 52, may stay unreached, as a press of them
            // would yield nothing anyway.
            if (ProtocolData::getInst()->GetKeyCodeByMacVirtualKey(vk) != 0)
                QVERIFY2(scanOfVk.count(int(vk)), qPrintable(QStringLiteral("virtual key %1").arg(vk)));
        }
    }
};

ARDEL_TEST_MAIN(TestNativeKeyMap)
#include "tst_native_key_map.moc"
