// The key-map position table, checked against a copy written out here by
// hand: a wrong entry sends every assignment of that key to another key of a
// real keyboard, and the round-trip tests cannot see it, since they go
// through the program's own table both ways.

#include "TestMain.h"

#include <QMap>
#include <QStringList>

#include "device/ProtocolData.h"

namespace {

// The key code at each key-map position, in hexadecimal, 18 positions to a
// row (positions 1..18, 19..36, ...); "-" is a position without a key.
const char* const kPositionRows[] = {
    /*   1..18  */ "29 3A 3B 3C 3D 3E 3F 40 41 42 43 44 45 B9 BA B5 68 -",
    /*  19..36  */ "35 1E 1F 20 21 22 23 24 25 26 27 2D 2E 53 54 55 - -",
    /*  37..54  */ "2B 14 1A 08 15 17 1C 18 0C 12 13 2F 30 5F 60 61 - -",
    /*  55..72  */ "39 04 16 07 09 0A 0B 0D 0E 0F 33 34 31 5C 5D 5E - -",
    /*  73..90  */ "A1 1D 1B 06 19 05 11 10 36 37 38 A5 28 59 5A 5B - -",
    /*  91..108 */ "A0 A3 A2 2C A6 E6 - A4 50 51 52 4F 2A 62 63 58 - -",
    /* 109..126 */ "- 32 64 46 47 - 48 49 4A 4B 4C 4D 4E 56 57 - - -",
    /* 127..135 */ "- 87 89 - - - - - A7",
};

// Codes the write direction places at a position where the read direction
// gives another code, or none.
const QList<QPair<int, int>> kWriteOnly = {
    {0x65, 97},  // Menu
    {0xD1, 14},  // "!", the position of 0xB9
    {0xD2, 15},  // "@", the position of 0xBA
    {0xD3, 16},  // "#", the position of 0xB5
    {0xD4, 109}, // "$"
    {0xDF, 124}, // vertical bar
    {0xEF, 109},
};

// Position -> code (0 for a position without a key), from the rows above.
QVector<int> expectedCodes()
{
    QVector<int> codes(1, 0); // index 0 unused
    for (const char* row : kPositionRows) {
        for (const QString& cell : QString::fromLatin1(row).split(QLatin1Char(' '))) {
            bool ok = true;
            codes.append(cell == QLatin1String("-") ? 0 : cell.toInt(&ok, 16));
            Q_ASSERT(ok);
        }
    }
    return codes;
}

QString hex(int code)
{
    return QStringLiteral("0x%1").arg(code, 2, 16, QLatin1Char('0'));
}

} // namespace

class TestKeyMapPositions : public QObject
{
    Q_OBJECT
private slots:
    void tableCopyIsComplete()
    {
        const QVector<int> codes = expectedCodes();
        QCOMPARE(codes.size() - 1, 135);
        QCOMPARE(codes.count(0) - 1, 23); // 112 positions carry a key
    }

    void everyPosition_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("code");
        const QVector<int> codes = expectedCodes();
        for (int p = 1; p <= 135; ++p)
            QTest::addRow("%d: %s", p, p < codes.size() ? qPrintable(hex(codes[p])) : "?")
                << p << codes.value(p);
    }

    // Both directions at each position: the code read back there, and the
    // position a key with that code is written to.
    void everyPosition()
    {
        QFETCH(int, position);
        QFETCH(int, code);
        QCOMPARE(ProtocolData::getInst()->GetKeyCodeByIndex(position), code);
        if (code != 0)
            QCOMPARE(ProtocolData::getInst()->GetCustomKeyIndex(code), position);
    }

    void writeOnlyPositions_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("position");
        for (const auto& w : kWriteOnly)
            QTest::addRow("%s", qPrintable(hex(w.first))) << w.first << w.second;
    }

    void writeOnlyPositions()
    {
        QFETCH(int, code);
        QFETCH(int, position);
        QCOMPARE(ProtocolData::getInst()->GetCustomKeyIndex(code), position);
    }

    // No code outside the table and the write-only extras has a position.
    void noOtherCodeHasAPosition()
    {
        QMap<int, int> positionOf;
        const QVector<int> codes = expectedCodes();
        for (int p = 1; p < codes.size(); ++p) {
            if (codes[p])
                positionOf.insert(codes[p], p);
        }
        for (const auto& w : kWriteOnly)
            positionOf.insert(w.first, w.second);

        for (int code = -0x10; code <= 0x1FF; ++code) {
            QVERIFY2(ProtocolData::getInst()->GetCustomKeyIndex(code) == positionOf.value(code, 0),
                     qPrintable(hex(code)));
        }
    }
};

ARDEL_TEST_MAIN(TestKeyMapPositions)
#include "tst_key_map_positions.moc"
