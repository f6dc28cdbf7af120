/*
 * Pins down the lookup tables of ProtocolData, with the key code as the value that links them.
 * From a code the tests go to its caption, its description, its key-map position and its modifier
 * bit; from a position, a macOS or Windows virtual key, a scan code or a Qt key they go back to a
 * code. Tables with rows fix single values and edges, while loops check rules over whole ranges,
 * such as positions and codes leading back to each other. The sets at the top hold the exceptions
 * to those rules, so a change to the key map usually means a change there too.
 */
#include "TestMain.h"

#include <climits>
#include <set>

#include "device/ProtocolData.h"

namespace {

// The const reference limits the tests to const lookups, so no test can change the shared instance
// for the next one through it.
const ProtocolData& vocab()
{
    return *ProtocolData::getInst();
}

// Used for row names and failure messages. The digits come out in lower case, so 0xEF is reported
// as 0xef.
QString hex(int code)
{
    return QStringLiteral("0x%1").arg(code, 0, 16);
}

// Key-map positions that carry no key.
const std::set<int> kEmptyPositions = {18, 35, 36, 53, 54, 71, 72, 89, 90, 97, 107, 108,
                                       109, 114, 124, 125, 126, 127, 130, 131, 132, 133, 134};

// Codes that the write direction places at a position the read direction
// does not give them back at, with that position.
const QList<QPair<int, int>> kExtraPositions = {
    {0x65, 97}, {0xD1, 14}, {0xD2, 15}, {0xD3, 16}, {0xD4, 109}, {0xDF, 124}, {0xEF, 109}};

// Codes whose caption has two lines.
const std::set<int> kTwoLineCaptions = {
    0x1E, 0x1F, 0x20, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, // digit row
    0x2D, 0x2E, 0x2F, 0x30, 0x31, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38, // punctuation
    0x89, 0x92, 0x93, 0x94, 0x9D, 0xAB, 0xAC, 0xAE, 0xB6, 0xFD, 0xFE};

} // namespace

// Qt Test runs a slot once for each row its _data slot adds. A failed check ends only the current
// row, whereas in the slots that loop it ends the whole sweep at the first bad code.
class TestProtocolData : public QObject
{
    Q_OBJECT
private slots:
    void instanceIsShared()
    {
        QVERIFY(ProtocolData::getInst() != nullptr);
        QCOMPARE(ProtocolData::getInst(), ProtocolData::getInst());
        // An object made directly has to answer like the shared one, so the tables can't depend on
        // being reached through getInst().
        ProtocolData own;
        QCOMPARE(own.GetKeyName(0x1E), ProtocolData::getInst()->GetKeyName(0x1E));
        QCOMPARE(own.GetCustomKeyIndex(0xD1), 14);
    }

    // ---- captions and descriptions -------------------------------------

    void texts_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("description");

        // The texts go through fromUtf8 because some captions are Japanese, Korean or Chinese
        // characters, which a Latin-1 conversion would garble.
        auto row = [](int code, const char* caption, const char* desc) {
            QTest::addRow("%s", qPrintable(hex(code)))
                << code << QString::fromUtf8(caption) << QString::fromUtf8(desc);
        };
        // Outside both ranges and the edges of the ranges.
        row(INT_MIN, "", "");
        row(-1, "", "");
        row(0x00, "", "");
        row(0x01, "", "");
        // Captions start at 0x02 but descriptions only at 0x04, so this code has the first without
        // the second. At the upper end descriptions stop at 0xA7 and captions at 0xFE.
        row(0x02, "Esc`", "");
        row(0x03, "", "");
        row(0xA7, "Cmd_R", "Cmd_R");
        row(0xA8, "", "");
        row(0xA9, "Sleep", "");
        row(0xFE, "UI\nPre", "");
        row(0xFF, "", "");
        row(0x100, "", "");
        row(0x101, "", "");
        row(0x1000, "", "");
        row(INT_MAX, "", "");
        // Ranges: letters, F-keys, keypad digits, macro keys, layers.
        for (int i = 0; i < 26; ++i) {
            const QByteArray letter(1, char('A' + i));
            row(0x04 + i, letter.constData(), letter.constData());
        }
        for (int i = 0; i < 12; ++i) {
            // The F-keys sit in two separate blocks: F1 to F12 at 0x3A to 0x45 and F13 to F24 at
            // 0x68 to 0x73. Only the first block has descriptions.
            const QByteArray f = "F" + QByteArray::number(i + 1);
            row(0x3A + i, f.constData(), f.constData());
            const QByteArray g = "F" + QByteArray::number(i + 13);
            row(0x68 + i, g.constData(), "");
        }
        for (int i = 0; i < 10; ++i) {
            // The keypad digits run 1 to 9 and then 0: i = 0 gives "1" at 0x59, and i = 9 gives 10
            // % 10, so "0" at 0x62.
            const QByteArray digit = QByteArray::number((i + 1) % 10);
            row(0x59 + i, digit.constData(), digit.constData());
        }
        for (int i = 0; i < 16; ++i)
            row(0x74 + i, ("M" + QByteArray::number(i)).constData(), "");
        for (int i = 0; i < 4; ++i) {
            // The joined byte array is a temporary that lives until the call ends. That is long
            // enough, as row copies the text into a QString before it returns.
            row(0xE5 + i, ("MO(" + QByteArray::number(i) + ")").constData(), "");
            row(0xEA + i, ("TG(" + QByteArray::number(i) + ")").constData(), "");
        }
        // Representative single codes, the unusual texts among them.
        row(0x1E, "!\n1", "1");
        row(0x27, ")\n0", "0");
        row(0x28, "Ent", "Enter");
        row(0x2A, "Backspace", "Backspace");
        row(0x2F, "{\n[", "{");
        row(0x31, "|\n\\", "|");
        row(0x32, "NUHS", "");
        row(0x33, ":\n;", ":;");
        row(0x34, "\"\n'", "\\");
        row(0x35, "~\n`", "~");
        row(0x38, "?\n/", "?");
        row(0x39, "Caps", "CapsLock");
        row(0x49, "Ins", "Insert");
        row(0x4C, "Del", "Delete");
        // Three of the arrows have no caption and show only through their description, while the
        // up arrow has both. Checks for a visible text therefore accept either one.
        row(0x4F, "", "→");
        row(0x50, "", "←");
        row(0x51, "", "↓");
        row(0x52, "↑", "↑");
        row(0x54, "/", "//");
        row(0x58, "Enter", "Enter");
        row(0x63, ".", ".");
        row(0x64, "NUBS", "");
        row(0x65, "Menu", "Menu");
        row(0x66, "", "");
        row(0x67, "", "");
        row(0x84, "", "");
        row(0x86, "", "");
        row(0x87, "Ro", "");
        row(0x88, "かな", "");
        row(0x89, "|\n\uFFE5", "");
        row(0x8B, "無変換", "");
        row(0x8C, "", "");
        row(0x8F, "", "");
        row(0x90, "한잉", "");
        row(0x91, "漢字", "");
        row(0x92, "RGB\nMode", "");
        row(0x94, "RGB\nMode-", "");
        row(0x9B, "", "");
        row(0x9C, "", "");
        row(0x9D, "RGB\nTog", "");
        row(0x9E, "", "");
        row(0x9F, "Clr", "");
        row(0xA0, "Ctrl_L", "Ctrl_L");
        row(0xA3, "Cmd_L", "Cmd_L");
        row(0xA6, "Opt_R", "Opt_R");
        row(0xAD, "", "");
        row(0xAE, "LCD\nTog", "");
        row(0xB4, "", "");
        row(0xB6, "Fast\nFwd", "");
        row(0xB8, "", "");
        row(0xBA, "Vol-", "");
        row(0xC7, "Calc", "");
        row(0xCF, "Scr-", "");
        row(0xD0, "~", "");
        row(0xD1, "!", "");
        row(0xD9, "(", "");
        row(0xDA, "", "");
        row(0xDB, "_", "");
        row(0xDF, "|", "");
        row(0xE0, ":", "");
        row(0xE1, "\"", "");
        row(0xE4, "?", "");
        // The layer ranges leave gaps: MO(3) ends at 0xE8 and TG(0) starts at 0xEA, and TG(3) ends
        // at 0xED. A range one too long would put text on 0xE9 or 0xEE.
        row(0xE9, "", "");
        row(0xEE, "", "");
        row(0xEF, "", "");
        row(0xF0, "Mode", "");
        row(0xF1, "", "");
        row(0xF7, "2.4G", "");
        row(0xFA, "WinLock", "");
        row(0xFC, "", "");
    }

    void texts()
    {
        QFETCH(int, code);
        QFETCH(QString, caption);
        QFETCH(QString, description);
        QCOMPARE(vocab().GetKeyName(code), caption);
        QCOMPARE(vocab().GetKeyDesc(code), description);
    }

    void twoLineCaptionsHoldOneLineFeed()
    {
        for (int code = -2; code <= 0x102; ++code) {
            const QString caption = vocab().GetKeyName(code);
            // Splitting an empty caption gives a list with one empty string, so codes without a
            // caption count as one line. "!\n1" gives "!" and "1", and a second line feed would
            // make three parts.
            const QStringList lines = caption.split(QLatin1Char('\n'));
            if (kTwoLineCaptions.count(code)) {
                QVERIFY2(lines.size() == 2, qPrintable(hex(code)));
                QVERIFY2(!lines[0].isEmpty() && !lines[1].isEmpty(), qPrintable(hex(code)));
                QVERIFY2(!caption.contains(QLatin1Char('\r')), qPrintable(hex(code)));
            } else {
                QVERIFY2(lines.size() == 1, qPrintable(hex(code)));
            }
            QVERIFY2(!vocab().GetKeyDesc(code).contains(QLatin1Char('\n')), qPrintable(hex(code)));
        }
    }

    void textsOutsideTheirRangesAreEmpty()
    {
        // The sweep is wide enough to show a code cut down to a byte: 0x104 and -252 would both
        // turn into 0x04 and bring back the text "A".
        for (int code = -300; code <= 0x300; ++code) {
            if (code < 0x02 || code > 0xFE)
                QVERIFY2(vocab().GetKeyName(code).isEmpty(), qPrintable(hex(code)));
            if (code < 0x04 || code > 0xA7)
                QVERIFY2(vocab().GetKeyDesc(code).isEmpty(), qPrintable(hex(code)));
        }
    }

    // ---- key-map positions ---------------------------------------------

    void positionLookups_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("code");
        // Positions count from 1 to 135, which leaves 0 free: as a position it means that a code
        // has no place, and as a code that a position has no key.
        QTest::newRow("below") << 0 << 0;
        QTest::newRow("negative") << -1 << 0;
        QTest::newRow("INT_MIN") << INT_MIN << 0;
        QTest::newRow("above") << 136 << 0;
        QTest::newRow("INT_MAX") << INT_MAX << 0;
        QTest::newRow("first: Esc") << 1 << 0x29;
        QTest::newRow("F12") << 13 << 0x45;
        QTest::newRow("Vol+") << 14 << 0xB9;
        QTest::newRow("F13") << 17 << 0x68;
        QTest::newRow("row end without key") << 18 << 0;
        QTest::newRow("grave") << 19 << 0x35;
        // Esc, grave, Tab, Caps, left Shift and left Ctrl lie 18 positions apart: 1, 19, 37, 55,
        // 73 and 91. One missing entry in the table would shift the keys after it and break these
        // rows.
        QTest::newRow("Tab") << 37 << 0x2B;
        QTest::newRow("Caps") << 55 << 0x39;
        QTest::newRow("left Shift") << 73 << 0xA1;
        QTest::newRow("left Ctrl") << 91 << 0xA0;
        QTest::newRow("MO(1)") << 96 << 0xE6;
        // Reading gives no key here, yet 0x65 is written to this position; see kExtraPositions.
        QTest::newRow("no key 97") << 97 << 0;
        QTest::newRow("Backspace") << 103 << 0x2A;
        QTest::newRow("NUHS") << 110 << 0x32;
        QTest::newRow("keypad plus") << 123 << 0x57;
        QTest::newRow("Ro") << 128 << 0x87;
        QTest::newRow("Yen") << 129 << 0x89;
        QTest::newRow("last: right Command") << 135 << 0xA7;
    }

    void positionLookups()
    {
        QFETCH(int, position);
        QFETCH(int, code);
        QCOMPARE(vocab().GetKeyCodeByIndex(position), code);
    }

    void everyPositionRoundTrips_data()
    {
        QTest::addColumn<int>("position");
        for (int position = 1; position <= 135; ++position)
            QTest::addRow("%d", position) << position;
    }

    void everyPositionRoundTrips()
    {
        QFETCH(int, position);
        const int code = vocab().GetKeyCodeByIndex(position);
        // Empty positions have to leave before the checks below, since code 0 has no position to
        // lead back to. A key newly placed at one of them fails here until the set is updated.
        if (kEmptyPositions.count(position)) {
            QCOMPARE(code, 0);
            return;
        }
        QVERIFY(code >= 0x04 && code <= 0xEF);
        // This also proves that no two positions share a code: a code leads to a single position,
        // so the second of the two would fail.
        QCOMPARE(vocab().GetCustomKeyIndex(code), position);
        // A key on the picture shows some text.
        QVERIFY(!vocab().GetKeyName(code).isEmpty() || !vocab().GetKeyDesc(code).isEmpty());
    }

    void everyCodeWithAPositionRoundTrips()
    {
        int withPosition = 0;
        for (int code = -1; code <= 0x101; ++code) {
            // The opposite direction to everyPositionRoundTrips. It needs its own test because a
            // code can have a position that reads back as something else, which a walk over the
            // positions would not notice.
            const int position = vocab().GetCustomKeyIndex(code);
            if (position == 0)
                continue;
            ++withPosition;
            QVERIFY2(position >= 1 && position <= 135, qPrintable(hex(code)));
            bool extra = false;
            // The listed codes are excused from the way back. 0xD1, for instance, goes to position
            // 14, but position 14 reads as 0xB9.
            for (const auto& e : kExtraPositions)
                extra = extra || e.first == code;
            if (!extra)
                QVERIFY2(vocab().GetKeyCodeByIndex(position) == code, qPrintable(hex(code)));
        }
        // 135 positions less the 23 in kEmptyPositions leave 112 codes that go both ways, and the
        // seven extras make 119. Adding or removing a key on the map changes the set and the 112
        // together.
        QCOMPARE(withPosition, 112 + kExtraPositions.size());
    }

    void extraWritePositions_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("codeReadThere");
        for (const auto& e : kExtraPositions) {
            // Positions 14 to 16 read back as the volume and mute codes. The others, 97, 109 and
            // 124, are in kEmptyPositions and read as 0. Two codes, 0xD4 and 0xEF, share position
            // 109.
            const int readBack = e.second == 14   ? 0xB9
                                 : e.second == 15 ? 0xBA
                                 : e.second == 16 ? 0xB5
                                                  : 0;
            QTest::addRow("%s", qPrintable(hex(e.first))) << e.first << e.second << readBack;
        }
    }

    void extraWritePositions()
    {
        QFETCH(int, code);
        QFETCH(int, position);
        QFETCH(int, codeReadThere);
        QCOMPARE(vocab().GetCustomKeyIndex(code), position);
        QCOMPARE(vocab().GetKeyCodeByIndex(position), codeReadThere);
    }

    void codesWithoutPosition_data()
    {
        QTest::addColumn<int>("code");
        // Several values sit next to codes that do have a place: 0x69 follows F13 at 0x68, and
        // 0xE5 and 0xE7 surround MO(1) at 0xE6. 0x165 catches a cut to one byte, which would make
        // it 0x65 and give position 97.
        for (int code : {INT_MIN, -1, 0, 1, 2, 3, 0x66, 0x67, 0x69, 0x73, 0x74, 0x83, 0x88, 0xE5,
                         0xE7, 0xE8, 0xEE, 0xF0, 0xF4, 0xFE, 0xFF, 0x100, 0x165, INT_MAX})
            QTest::addRow("%s", qPrintable(hex(code))) << code;
    }

    void codesWithoutPosition()
    {
        QFETCH(int, code);
        QCOMPARE(vocab().GetCustomKeyIndex(code), 0);
    }

    // ---- macOS virtual keys --------------------------------------------

    void macVirtualKeys_data()
    {
        QTest::addColumn<uint>("vk");
        QTest::addColumn<int>("code");
        // Virtual key 0 is a real key, so a lookup can't treat a zero input as "nothing pressed";
        // only a zero result means no code.
        QTest::newRow("A (first)") << 0u << 0x04;
        QTest::newRow("S") << 1u << 0x16;
        QTest::newRow("ISO section") << 10u << 0x64;
        QTest::newRow("Q") << 12u << 0x14;
        QTest::newRow("1") << 18u << 0x1E;
        QTest::newRow("6") << 22u << 0x23;
        QTest::newRow("5") << 23u << 0x22;
        QTest::newRow("0") << 29u << 0x27;
        QTest::newRow("Return") << 36u << 0x28;
        QTest::newRow("Tab") << 48u << 0x2B;
        QTest::newRow("Space") << 49u << 0x2C;
        QTest::newRow("grave") << 50u << 0x35;
        QTest::newRow("Delete") << 51u << 0x2A;
        QTest::newRow("unused 52") << 52u << 0;
        QTest::newRow("Escape") << 53u << 0x29;
        QTest::newRow("right Command") << 54u << 0xA7;
        QTest::newRow("Command") << 55u << 0xA3;
        QTest::newRow("Shift") << 56u << 0xA1;
        QTest::newRow("Caps Lock") << 57u << 0x39;
        QTest::newRow("Option") << 58u << 0xA2;
        QTest::newRow("Control") << 59u << 0xA0;
        QTest::newRow("right Shift") << 60u << 0xA5;
        QTest::newRow("right Option") << 61u << 0xA6;
        QTest::newRow("right Control") << 62u << 0xA4;
        QTest::newRow("Function") << 63u << 0;
        QTest::newRow("F17") << 64u << 0;
        QTest::newRow("keypad decimal") << 65u << 0x63;
        QTest::newRow("keypad clear") << 71u << 0x53;
        QTest::newRow("volume up") << 72u << 0;
        QTest::newRow("keypad enter") << 76u << 0x58;
        QTest::newRow("keypad equals") << 81u << 0;
        QTest::newRow("keypad 0") << 82u << 0x62;
        QTest::newRow("keypad 7") << 89u << 0x5F;
        QTest::newRow("keypad 8") << 91u << 0x60;
        QTest::newRow("JIS yen") << 93u << 0x89;
        QTest::newRow("F5") << 96u << 0x3E;
        QTest::newRow("F13 (Print)") << 105u << 0x46;
        QTest::newRow("F14") << 107u << 0;
        QTest::newRow("context menu") << 110u << 0x65;
        QTest::newRow("F15") << 113u << 0;
        QTest::newRow("Help (Insert)") << 114u << 0x49;
        QTest::newRow("forward delete") << 117u << 0x4C;
        QTest::newRow("F1") << 122u << 0x3A;
        QTest::newRow("left") << 123u << 0x50;
        QTest::newRow("right") << 124u << 0x4F;
        QTest::newRow("down") << 125u << 0x51;
        QTest::newRow("up (last)") << 126u << 0x52;
        QTest::newRow("127") << 127u << 0;
        QTest::newRow("128") << 128u << 0;
        QTest::newRow("UINT_MAX") << uint(UINT_MAX) << 0;
        // The same value as UINT_MAX above, written as it arises: macVirtualKeyFromNativeScanCode
        // answers -1 for an unknown key, and passed on as unsigned that must still give no code.
        QTest::newRow("as unsigned -1") << uint(-1) << 0;
    }

    void macVirtualKeys()
    {
        QFETCH(uint, vk);
        QFETCH(int, code);
        QCOMPARE(vocab().GetKeyCodeByMacVirtualKey(vk), code);
    }

    void macVirtualKeysGiveKeysOfThePicture()
    {
        // What a key press yields is an ordinary key or modifier: never a
        // media, layer or lighting function, and always one with a key-map
        // position and a text to show.
        const std::set<int> never = {71, 72, 181, 185, 186, 199, 230};
        std::set<int> seen;
        for (uint vk = 0; vk <= 126; ++vk) {
            const int code = vocab().GetKeyCodeByMacVirtualKey(vk);
            if (code == 0)
                continue;
            const QString what = QStringLiteral("vk %1 -> %2").arg(vk).arg(hex(code));
            // The position check below would not keep these out, as 0xB5, 0xB9, 0xBA and 0xE6
            // (181, 185, 186 and 230) all have a place on the key map.
            QVERIFY2(!never.count(code), qPrintable(what));
            // Two virtual keys with the same code would make two different keys look alike once
            // pressed.
            QVERIFY2(seen.insert(code).second, qPrintable(what + " twice"));
            // The context menu key, 110, passes only thanks to the extra write position: its code
            // 0x65 goes to 97, although nothing reads back from there.
            QVERIFY2(vocab().GetCustomKeyIndex(code) != 0, qPrintable(what));
            QVERIFY2(!vocab().GetKeyName(code).isEmpty() || !vocab().GetKeyDesc(code).isEmpty(),
                     qPrintable(what));
        }
    }

    // ---- the other key code sets ---------------------------------------

    void modifierBits_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("result");
        // The eight modifiers become one bit each, 1 shifted left by the code less 0xA0: 0xA3
        // gives 1 << 3, which is 0x08, and 0xA7 gives 0x80. Codes outside 0xA0 to 0xA7 come back
        // unchanged and not as 0, as 0x9F and 0xA8 show.
        QTest::newRow("left Ctrl") << 0xA0 << 0x01;
        QTest::newRow("left Shift") << 0xA1 << 0x02;
        QTest::newRow("left Command") << 0xA3 << 0x08;
        QTest::newRow("right Ctrl") << 0xA4 << 0x10;
        QTest::newRow("right Command") << 0xA7 << 0x80;
        QTest::newRow("below") << 0x9F << 0x9F;
        QTest::newRow("above") << 0xA8 << 0xA8;
        QTest::newRow("letter") << 0x04 << 0x04;
        QTest::newRow("none") << 0x100 << 0x100;
    }

    void modifierBits()
    {
        QFETCH(int, code);
        QFETCH(int, result);
        QCOMPARE(vocab().GetSysKeyCode(code), result);
    }

    void scanCodes_data()
    {
        // The value of Qt::KeypadModifier. A keypad key can share its scan code with another key,
        // and this flag is what tells them apart: 71 is Home without it and keypad 7 with it.
        const uint keypad = 0x20000000;
        QTest::addColumn<int>("scan");
        QTest::addColumn<uint>("modifiers");
        QTest::addColumn<int>("code");
        QTest::newRow("0") << 0 << 0u << 0;
        QTest::newRow("Esc") << 1 << 0u << 0x29;
        QTest::newRow("0 key") << 11 << 0u << 0x27;
        QTest::newRow("Enter") << 28 << 0u << 0x28;
        QTest::newRow("A") << 30 << 0u << 0x04;
        QTest::newRow("slash") << 53 << 0u << 0x38;
        QTest::newRow("F10") << 68 << 0u << 0x43;
        QTest::newRow("Home") << 71 << 0u << 0x4A;
        QTest::newRow("Delete") << 83 << 0u << 0x4C;
        QTest::newRow("ISO key") << 86 << 0u << 0x64;
        QTest::newRow("F12") << 88 << 0u << 0x45;
        QTest::newRow("right Win (last)") << 92 << 0u << 0xA7;
        QTest::newRow("93") << 93 << 0u << 0;
        QTest::newRow("negative") << -1 << 0u << 0;
        QTest::newRow("keypad Enter") << 28 << keypad << 0x58;
        QTest::newRow("keypad slash") << 53 << keypad << 0x54;
        QTest::newRow("keypad 7") << 71 << keypad << 0x5F;
        QTest::newRow("keypad dot") << 83 << keypad << 0x63;
        // With the flag set, a scan code that is no keypad key gives 0 and doesn't fall back on
        // the plain meaning, which for 30 would be A.
        QTest::newRow("keypad, letter") << 30 << keypad << 0;
        QTest::newRow("keypad, Esc") << 1 << keypad << 0;
        QTest::newRow("keypad, 84") << 84 << keypad << 0;
        // Shift is set as well, so the keypad flag has to be tested as a bit; comparing the whole
        // modifier value with it would miss this key.
        QTest::newRow("keypad with Shift") << 82 << (keypad | 0x02000000u) << 0x62;
    }

    void scanCodes()
    {
        QFETCH(int, scan);
        QFETCH(uint, modifiers);
        QFETCH(int, code);
        QCOMPARE(vocab().GetKeyCodeByScanCode(scan, modifiers), code);
    }

    void qtKeys_data()
    {
        const uint keypad = Qt::KeypadModifier;
        QTest::addColumn<int>("key");
        QTest::addColumn<uint>("modifiers");
        QTest::addColumn<int>("code");
        QTest::newRow("A") << int(Qt::Key_A) << 0u << 0x04;
        QTest::newRow("Z") << int(Qt::Key_Z) << 0u << 0x1D;
        QTest::newRow("1") << int(Qt::Key_1) << 0u << 0x1E;
        QTest::newRow("0") << int(Qt::Key_0) << 0u << 0x27;
        QTest::newRow("keypad 1") << int(Qt::Key_1) << keypad << 0x59;
        QTest::newRow("keypad 0") << int(Qt::Key_0) << keypad << 0x62;
        QTest::newRow("Return") << int(Qt::Key_Return) << 0u << 0x28;
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << keypad << 0x58;
        QTest::newRow("slash") << int(Qt::Key_Slash) << 0u << 0x38;
        QTest::newRow("keypad slash") << int(Qt::Key_Slash) << keypad << 0x54;
        // Unlike the scan code lookup, this one does fall back: a key without a keypad version
        // keeps its ordinary code even when the flag is set.
        QTest::newRow("keypad, letter") << int(Qt::Key_A) << keypad << 0x04;
        QTest::newRow("F24") << int(Qt::Key_F24) << 0u << 0x73;
        QTest::newRow("volume up") << int(Qt::Key_VolumeUp) << 0u << 0xB9;
        QTest::newRow("unknown") << int(Qt::Key_Launch0) << 0u << 0;
        QTest::newRow("zero") << 0 << 0u << 0;
    }

    void qtKeys()
    {
        QFETCH(int, key);
        QFETCH(uint, modifiers);
        QFETCH(int, code);
        // The third argument is the same for all rows, so they say nothing about how other values
        // of it would act.
        QCOMPARE(vocab().GetKeyCodeOfQt(key, modifiers, 0xFFFFFFFFu), code);
    }

    void windowsVirtualKeys_data()
    {
        QTest::addColumn<int>("vk");
        QTest::addColumn<int>("code");
        QTest::newRow("A") << 0x41 << 0x04;
        QTest::newRow("0") << 0x30 << 0x27;
        QTest::newRow("left Win") << 0x5B << 0xA3;
        QTest::newRow("right Alt") << 0xA5 << 0xA6;
        QTest::newRow("numpad 0") << 0x60 << 0x62;
        QTest::newRow("F1") << 0x70 << 0x3A;
        QTest::newRow("F10") << 0x79 << 0x43;
        QTest::newRow("F11") << 0x7A << 0x44;
        QTest::newRow("F12") << 0x7B << 0x45;
        // Windows numbers F1 to F24 without a break from 0x70 to 0x87, but the key codes jump
        // after F12. 0x7B is still 0x3A + 11 = 0x45, while 0x7C starts again at 0x68 and 0x87 ends
        // at 0x73.
        QTest::newRow("F13") << 0x7C << 0x68;
        QTest::newRow("F24") << 0x87 << 0x73;
        QTest::newRow("mute") << 0xAD << 0xB5;
        QTest::newRow("unknown") << 0xFF << 0;
        QTest::newRow("negative") << -1 << 0;
    }

    void windowsVirtualKeys()
    {
        QFETCH(int, vk);
        QFETCH(int, code);
        QCOMPARE(vocab().GetFlashKeyCode(vk), code);
    }
};

// The class has Q_OBJECT in a source file, so the moc output is included below, after the full
// class definition it relies on.
ARDEL_TEST_MAIN(TestProtocolData)
#include "tst_protocol_data.moc"
