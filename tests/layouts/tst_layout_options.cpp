// The Load and Special members on the keyboard picture: the layout-option
// matrix of the template models, option transitions, the Ardel65's bottom
// row, and the own Special members of the Ardel60 and the Ardel9 pad.

#include "LayoutTestUtil.h"

using namespace layouttest;

Q_DECLARE_METATYPE(QVector<int>)

namespace {

// What a template model's Special member lays out, written from the
// models' documented edge cases.
struct TemplateExpect
{
    const char* model;
    int keys;            // keys of the Load table
    const char* enterName;
    QRect enterAnsi;
    QRect enterIso;
    QRect key49Load;     // key 49 keeps it while its ANSI add is refused
    QRect key49Added;    // where the ANSI branch adds it back
    QRect nuhs;
    QRect isoStrip;      // where ISO Enter and NUHS share pixels
    QRect backspaceFull;
    QRect backspaceShort;
    QRect key137;
    const char* key137Legend;
    QRect shiftFull;
    QRect shiftShort;
    QRect key100;
};

const TemplateExpect kTemplates[] = {
    {"Ardel100", 99, "Ent", {570, 141, 89, 43}, {599, 97, 60, 87}, {599, 97, 60, 43}, {599, 97, 60, 43},
     {570, 141, 40, 43}, {QPoint(599, 141), QPoint(609, 183)}, {572, 53, 87, 43}, {616, 53, 43, 43},
     {572, 53, 43, 43}, "|\n￥", {0, 185, 105, 43}, {0, 185, 61, 43}, {62, 185, 43, 43}},
    {"Ardel65", 67, "Enter", {716, 113, 128, 55}, {760, 57, 83, 111}, {759, 56, 84, 55}, {760, 57, 84, 55},
     {716, 113, 55, 55}, {QPoint(760, 113), QPoint(770, 167)}, {729, 1, 115, 55}, {786, 1, 58, 55},
     {729, 1, 55, 55}, "|\n\\", {1, 169, 124, 55}, {1, 169, 68, 55}, {70, 169, 55, 55}},
    {"Ardel65V2", 65, "Ent", {716, 113, 128, 55}, {760, 57, 83, 111}, {759, 56, 84, 55}, {760, 57, 84, 55},
     {716, 113, 55, 55}, {QPoint(760, 113), QPoint(770, 167)}, {729, 1, 115, 55}, {786, 1, 58, 55},
     {729, 1, 55, 55}, "|\n￥", {0, 169, 124, 55}, {0, 169, 68, 55}, {69, 169, 55, 55}},
    {"Ardel75", 83, "Enter", {636, 159, 113, 50}, {676, 109, 73, 99}, {676, 109, 73, 49}, {676, 109, 73, 50},
     {636, 159, 49, 50}, {QPoint(676, 159), QPoint(684, 207)}, {650, 59, 99, 50}, {700, 59, 49, 50},
     {650, 59, 49, 50}, "|\n\\", {0, 209, 105, 50}, {0, 209, 55, 50}, {56, 209, 49, 50}},
    {"Ardel75N", 83, "Ent", {647, 162, 118, 50}, {688, 111, 77, 101}, {688, 111, 77, 50}, {688, 111, 77, 50},
     {647, 162, 50, 50}, {QPoint(688, 162), QPoint(696, 211)}, {663, 60, 102, 50}, {714, 60, 49, 50},
     {663, 60, 50, 50}, "|\n￥", {0, 213, 105, 50}, {0, 213, 54, 50}, {55, 213, 50, 50}},
    {"Ardel80", 87, "Enter", {636, 159, 113, 50}, {676, 109, 73, 99}, {676, 109, 73, 49}, {676, 109, 73, 50},
     {636, 159, 49, 50}, {QPoint(676, 159), QPoint(684, 207)}, {650, 59, 99, 50}, {700, 59, 49, 50},
     {650, 59, 49, 50}, "|\n\\", {0, 209, 105, 50}, {0, 209, 55, 50}, {56, 209, 49, 50}},
};

const TemplateExpect* expectFor(const QString& model)
{
    for (const TemplateExpect& e : kTemplates)
        if (QLatin1String(e.model) == model)
            return &e;
    return nullptr;
}

const ModelLayout* modelNamed(const QString& name)
{
    for (const ModelLayout* m : allModelLayouts())
        if (QLatin1String(m->model) == name)
            return m;
    return nullptr;
}

// The numeric value a stored text stands for.
int valueOf(const QString& text)
{
    bool ok = false;
    const int v = text.toInt(&ok);
    return ok ? v : 0;
}

bool isArdel65(const QString& model)
{
    return model == QLatin1String("Ardel65");
}

// Keys of the picture after Load and Special with option value v.
int expectedCount(const TemplateExpect& e, int v)
{
    int n = e.keys;
    if (v & 0x8)
        ++n;
    if (v & 0x4)
        ++n;
    if ((v & 0x2) && isArdel65(QLatin1String(e.model)))
        --n;  // Cmd_R goes with ISO Enter on
    return n;
}

QVector<int> expectedAdded(int v)
{
    QVector<int> out;
    if (v & 0x2)
        out << 50;
    if (v & 0x4)
        out << 137;
    if (v & 0x8)
        out << 100;
    return out;
}

void runLoadAndSpecial(const ModelLayout& m, FakePicture& pic)
{
    m.load(pic);
    m.special(pic);
}

} // namespace

class TestLayoutOptions : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void loadMember_data();
    void loadMember();
    void templateMatrix_data();
    void templateMatrix();
    void templateTransitions_data();
    void templateTransitions();
    void isoEnterOffAgain_data();
    void isoEnterOffAgain();
    void ardel65BottomRow();
    void ardel60Special_data();
    void ardel60Special();
    void ardel60Transitions();
    void ardel60KeepsTheBox();
    void ardel9Special_data();
    void ardel9Special();
};

void TestLayoutOptions::init()
{
    freshStore();
}

void TestLayoutOptions::loadMember_data()
{
    QTest::addColumn<QString>("model");
    for (const ModelLayout* m : allModelLayouts())
        QTest::newRow(m->model) << QString::fromLatin1(m->model);
}

// The Load member clears the picture, sets the box and adds the table's
// keys in order; it touches neither the ISO flag, the switches nor the
// store, and does not repaint.
void TestLayoutOptions::loadMember()
{
    QFETCH(QString, model);
    const ModelLayout* m = modelNamed(model);
    QVERIFY(m);

    FakePicture pic;
    ardel65Layout().load(pic);  // something to clear
    pic.box = QSize(1, 2);
    pic.boxCalls = 0;
    pic.iso = true;
    m->load(pic);

    QCOMPARE(pic.clears, 2);
    QCOMPARE(pic.boxCalls, m->setsBox ? 1 : 0);
    QCOMPARE(pic.box, m->setsBox ? QSize(m->boxWidth, m->boxHeight) : QSize(1, 2));
    QCOMPARE(pic.keys.size(), m->keys.size());
    for (int i = 0; i < m->keys.size(); ++i) {
        QCOMPARE(pic.keys[i].index, i);
        QCOMPARE(pic.keys[i].code, m->keys[i].code);
        QCOMPARE(pic.keys[i].name, m->keys[i].nameText());
        QCOMPARE(pic.keys[i].desc, m->keys[i].legendText());
        QCOMPARE(pic.keys[i].rect, m->keys[i].rect());
    }
    QVERIFY(pic.iso);
    QCOMPARE(pic.isoCalls, 0);
    QCOMPARE(pic.isoSwitch, -1);
    QCOMPARE(pic.backspaceSwitch, -1);
    QCOMPARE(pic.shiftSwitch, -1);
    QCOMPARE(pic.repaints, 0);
    QCOMPARE(pic.refusedAdds, 0);
}

void TestLayoutOptions::templateMatrix_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("stored");  // null: no row

    const QStringList values{QStringLiteral("0"),  QString(),          QStringLiteral(""),   QStringLiteral("abc"),
                             QStringLiteral("2"),  QStringLiteral("4"), QStringLiteral("8"),  QStringLiteral("6"),
                             QStringLiteral("10"), QStringLiteral("12"), QStringLiteral("14"), QStringLiteral("16"),
                             QStringLiteral("512"), QStringLiteral("1024"), QStringLiteral("1550")};
    for (const TemplateExpect& e : kTemplates)
        for (const QString& v : values)
            QTest::addRow("%s %s", e.model, v.isNull() ? "missing" : (v.isEmpty() ? "empty" : qPrintable(v)))
                << QString::fromLatin1(e.model) << v;
}

// Load, then Special with the stored value: switches, ISO flag, key count,
// the added keys at the end in order, the re-laid keys' rects and names,
// the Load keys' order, and the one overlap that ISO Enter brings.
void TestLayoutOptions::templateMatrix()
{
    QFETCH(QString, model);
    QFETCH(QString, stored);
    const TemplateExpect* e = expectFor(model);
    const ModelLayout* m = modelNamed(model);
    QVERIFY(e && m);
    setLayoutValue(stored);
    const int v = valueOf(stored);
    const bool iso = v & 0x2, split = v & 0x4, shift = v & 0x8;

    FakePicture pic;
    runLoadAndSpecial(*m, pic);

    QCOMPARE(pic.isoSwitch, iso ? 1 : 0);
    QCOMPARE(pic.backspaceSwitch, split ? 1 : 0);
    QCOMPARE(pic.shiftSwitch, shift ? 1 : 0);
    QCOMPARE(pic.iso, iso);
    QCOMPARE(pic.repaints, 1);
    QVERIFY(pic.duplicates().isEmpty());
    QCOMPARE(pic.keys.size(), expectedCount(*e, v));

    const QVector<int> added = expectedAdded(v);
    QCOMPARE(pic.lastCodes(added.size()), added);

    // The Load keys keep their order; only 49 (and on the Ardel65 Cmd_R)
    // leave with ISO Enter.
    QVector<int> loadOrder;
    for (const KeyDef& k : m->keys)
        if (!(iso && (k.code == 49 || (isArdel65(model) && k.code == 167))))
            loadOrder.append(k.code);
    QCOMPARE(pic.codes().mid(0, loadOrder.size()), loadOrder);

    QCOMPARE(pic.rectOf(40), iso ? e->enterIso : e->enterAnsi);
    QCOMPARE(pic.nameOf(40), u8(e->enterName));
    QCOMPARE(pic.descOf(40), u8(e->enterName));
    QCOMPARE(pic.has(49), !iso);
    if (!iso)
        QCOMPARE(pic.rectOf(49), e->key49Load);
    QCOMPARE(pic.has(50), iso);
    if (iso) {
        QCOMPARE(pic.rectOf(50), e->nuhs);
        QCOMPARE(pic.nameOf(50), QStringLiteral("NUHS"));
    }
    QCOMPARE(pic.rectOf(42), split ? e->backspaceShort : e->backspaceFull);
    QCOMPARE(pic.nameOf(42), QStringLiteral("Backspace"));
    QCOMPARE(pic.has(137), split);
    if (split) {
        QCOMPARE(pic.rectOf(137), e->key137);
        QCOMPARE(pic.descOf(137), u8(e->key137Legend));
    }
    QCOMPARE(pic.rectOf(161), shift ? e->shiftShort : e->shiftFull);
    QCOMPARE(pic.nameOf(161), QStringLiteral("Shift_L"));
    QCOMPARE(pic.has(100), shift);
    if (shift) {
        QCOMPARE(pic.rectOf(100), e->key100);
        QCOMPARE(pic.nameOf(100), QStringLiteral("NUBS"));
    }

    if (iso) {
        QCOMPARE(pic.overlaps(), QStringList{QStringLiteral("40/50")});
        QCOMPARE(pic.rectOf(40).intersected(pic.rectOf(50)), e->isoStrip);
    } else {
        QCOMPARE(pic.overlaps(), QStringList());
    }

    // Running it again with the same value changes nothing.
    const QStringList before = pic.snapshot();
    m->special(pic);
    QCOMPARE(pic.snapshot(), before);
}

void TestLayoutOptions::templateTransitions_data()
{
    QTest::addColumn<QString>("model");
    for (const TemplateExpect& e : kTemplates)
        QTest::newRow(e.model) << QString::fromLatin1(e.model);
}

// Special alone, after any other value: the picture holds the keys of the
// new value, each once, with the added keys in order at the end and no
// overlap but the ISO Enter strip.
void TestLayoutOptions::templateTransitions()
{
    QFETCH(QString, model);
    const TemplateExpect* e = expectFor(model);
    const ModelLayout* m = modelNamed(model);
    QVERIFY(e && m);

    const int values[] = {0, 2, 4, 8, 6, 10, 12, 14};
    for (int from : values) {
        for (int to : values) {
            FakePicture pic;
            setLayoutValue(QString::number(from));
            runLoadAndSpecial(*m, pic);
            setLayoutValue(QString::number(to));
            m->special(pic);

            const QString ctx = QStringLiteral("%1 -> %2").arg(from).arg(to);
            QVERIFY2(pic.duplicates().isEmpty(), qPrintable(ctx));
            QVERIFY2(pic.keys.size() == expectedCount(*e, to), qPrintable(ctx));
            QVERIFY2(pic.iso == bool(to & 0x2), qPrintable(ctx));
            QVERIFY2(pic.has(49) != bool(to & 0x2), qPrintable(ctx));
            QVERIFY2(pic.has(50) == bool(to & 0x2), qPrintable(ctx));
            QVERIFY2(pic.has(137) == bool(to & 0x4), qPrintable(ctx));
            QVERIFY2(pic.has(100) == bool(to & 0x8), qPrintable(ctx));
            QVERIFY2(pic.rectOf(42) == ((to & 0x4) ? e->backspaceShort : e->backspaceFull), qPrintable(ctx));
            QVERIFY2(pic.rectOf(161) == ((to & 0x8) ? e->shiftShort : e->shiftFull), qPrintable(ctx));
            QVERIFY2(pic.rectOf(40) == ((to & 0x2) ? e->enterIso : e->enterAnsi), qPrintable(ctx));
            const QStringList expectedOverlaps =
                (to & 0x2) ? QStringList{QStringLiteral("40/50")} : QStringList();
            QVERIFY2(pic.overlaps() == expectedOverlaps,
                     qPrintable(ctx + QLatin1Char(' ') + pic.overlaps().join(QLatin1Char(' '))));
            // The Load keys that never left keep their order at the front;
            // every key added or added back stands after them.
            const bool isoSeen = (from | to) & 0x2;
            QVector<int> kept;
            for (const KeyDef& k : m->keys)
                if (!(isoSeen && (k.code == 49 || (isArdel65(model) && k.code == 167))))
                    kept.append(k.code);
            QVERIFY2(pic.codes().mid(0, kept.size()) == kept, qPrintable(ctx));
        }
    }
}

void TestLayoutOptions::isoEnterOffAgain_data()
{
    templateTransitions_data();
}

// ISO Enter on and off again: key 49 comes back as the last key at its
// ANSI rect (on the Ardel65 followed by Cmd_R), NUHS is gone and Enter
// returns to its ANSI rect.
void TestLayoutOptions::isoEnterOffAgain()
{
    QFETCH(QString, model);
    const TemplateExpect* e = expectFor(model);
    const ModelLayout* m = modelNamed(model);
    QVERIFY(e && m);

    FakePicture pic;
    setLayoutValue(QStringLiteral("2"));
    runLoadAndSpecial(*m, pic);
    setLayoutValue(QStringLiteral("0"));
    m->special(pic);

    QVERIFY(!pic.has(50));
    QVERIFY(!pic.iso);
    QCOMPARE(pic.rectOf(40), e->enterAnsi);
    QCOMPARE(pic.keys.size(), e->keys);
    if (isArdel65(model)) {
        QCOMPARE(pic.lastCodes(2), (QVector<int>{49, 167}));
        QCOMPARE(pic.rectOf(167), QRect(565, 225, 70, 55));
        QCOMPARE(pic.nameOf(167), QStringLiteral("Cmd_R"));
    } else {
        QCOMPARE(pic.lastCodes(1), QVector<int>{49});
    }
    QCOMPARE(pic.rectOf(49), e->key49Added);
    QCOMPARE(pic.nameOf(49), QStringLiteral("|\n\\"));
    QCOMPARE(pic.overlaps(), QStringList());
}

// Both ISO Enter branches of the Ardel65 re-lay the bottom row left of the
// arrows; Cmd_R keeps its table rect while its add is refused.
void TestLayoutOptions::ardel65BottomRow()
{
    const ModelLayout& m = ardel65Layout();
    FakePicture pic;
    setLayoutValue(QStringLiteral("0"));
    runLoadAndSpecial(m, pic);
    QCOMPARE(pic.rectOf(160), QRect(1, 225, 70, 55));
    QCOMPARE(pic.rectOf(162), QRect(72, 225, 70, 55));
    QCOMPARE(pic.rectOf(163), QRect(143, 225, 70, 55));
    QCOMPARE(pic.rectOf(44), QRect(214, 225, 350, 55));
    QCOMPARE(pic.rectOf(167), QRect(564, 224, 70, 55));
    QCOMPARE(pic.rectOf(164), QRect(636, 225, 70, 55));
    QCOMPARE(pic.find(167), 62);  // still in its Load place
    QCOMPARE(pic.rectOf(80), QRect(731, 224, 55, 55));

    setLayoutValue(QStringLiteral("2"));
    m.special(pic);
    QVERIFY(!pic.has(167));
    QCOMPARE(pic.rectOf(160), QRect(1, 225, 86, 55));
    QCOMPARE(pic.rectOf(162), QRect(88, 225, 55, 55));
    QCOMPARE(pic.rectOf(163), QRect(144, 225, 86, 55));
    QCOMPARE(pic.rectOf(44), QRect(231, 225, 388, 55));
    QCOMPARE(pic.rectOf(164), QRect(620, 225, 86, 55));
    QCOMPARE(pic.keys.size(), 66);
    QCOMPARE(pic.lastCodes(1), QVector<int>{50});
    // Both arrangements fill x 1 to 705 with one-pixel gaps.
    for (int off : {0, 1}) {
        setLayoutValue(QString::number(off ? 0 : 2));
        m.special(pic);
        QVector<QRect> row;
        for (int code : {160, 162, 163, 44, 167, 164})
            if (pic.has(code))
                row << pic.rectOf(code);
        QCOMPARE(row.size(), off ? 6 : 5);
        QCOMPARE(row.first().left(), 1);
        QCOMPARE(row.last().right(), 705);
        for (int i = 1; i < row.size(); ++i)
            QCOMPARE(row[i].left(), row[i - 1].right() + 2);
    }
}

void TestLayoutOptions::ardel60Special_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("split");

    QTest::newRow("0") << "0" << false;
    QTest::newRow("missing") << QString() << false;
    QTest::newRow("abc") << "abc" << false;
    QTest::newRow("4") << "4" << true;
    QTest::newRow("0x200") << "512" << false;
    QTest::newRow("0x400") << "1024" << false;
    QTest::newRow("0x600") << "1536" << false;
    QTest::newRow("0x204") << "516" << true;
    QTest::newRow("0x404") << "1028" << true;
    QTest::newRow("0x604") << "1540" << true;
    QTest::newRow("2|8|16") << "26" << false;
    QTest::newRow("all low bits") << "30" << true;
}

// The Ardel60 picture is empty after Load; Special shows exactly key 53
// while bit 0x4 is set, sets the ISO flag off and the split-Backspace
// switch to the bit, and leaves the other two switches alone.
void TestLayoutOptions::ardel60Special()
{
    QFETCH(QString, stored);
    QFETCH(bool, split);
    setLayoutValue(stored);

    FakePicture pic;
    pic.iso = true;
    const ModelLayout& m = ardel60Layout();
    runLoadAndSpecial(m, pic);

    QVERIFY(!pic.iso);
    QCOMPARE(pic.isoCalls, 1);
    QCOMPARE(pic.backspaceSwitch, split ? 1 : 0);
    QCOMPARE(pic.isoSwitch, -1);
    QCOMPARE(pic.shiftSwitch, -1);
    QCOMPARE(pic.repaints, 1);
    QCOMPARE(pic.boxCalls, 0);
    if (split) {
        QCOMPARE(pic.keys.size(), 1);
        QCOMPARE(pic.keys[0].index, 0);
        QCOMPARE(pic.keys[0].code, 53);
        QCOMPARE(pic.keys[0].name, QStringLiteral("~\n`"));
        QCOMPARE(pic.keys[0].desc, QStringLiteral("~\n`"));
        QCOMPARE(pic.keys[0].rect, QRect(785, 1, 59, 55));
    } else {
        QVERIFY(pic.keys.isEmpty());
    }
}

// Value 4 then 0 empties the picture again; value 4 twice keeps one key.
void TestLayoutOptions::ardel60Transitions()
{
    const ModelLayout& m = ardel60Layout();
    FakePicture pic;
    setLayoutValue(QStringLiteral("4"));
    runLoadAndSpecial(m, pic);
    m.special(pic);
    QCOMPARE(pic.keys.size(), 1);
    QCOMPARE(pic.refusedAdds, 1);

    setLayoutValue(QStringLiteral("0"));
    m.special(pic);
    QVERIFY(pic.keys.isEmpty());
    QCOMPARE(pic.backspaceSwitch, 0);
}

// The Ardel60's Load member keeps the box of the model shown before.
void TestLayoutOptions::ardel60KeepsTheBox()
{
    FakePicture pic;
    ardel65Layout().load(pic);
    QCOMPARE(pic.box, QSize(906, 288));
    ardel60Layout().load(pic);
    QVERIFY(pic.keys.isEmpty());
    QCOMPARE(pic.box, QSize(906, 288));
    QCOMPARE(pic.boxCalls, 1);
}

void TestLayoutOptions::ardel9Special_data()
{
    QTest::addColumn<QString>("stored");
    QTest::newRow("0") << "0";
    QTest::newRow("missing") << QString();
    QTest::newRow("abc") << "abc";
    QTest::newRow("14") << "14";
    QTest::newRow("1550") << "1550";
}

// The pad turns the ISO Enter switch and the ISO flag on whatever is stored,
// leaves its keys and the other switches alone and does not repaint.
void TestLayoutOptions::ardel9Special()
{
    QFETCH(QString, stored);
    setLayoutValue(stored);
    const ModelLayout& m = ardel9Layout();

    FakePicture pic;
    pic.backspaceSwitch = 1;
    pic.shiftSwitch = 0;
    m.load(pic);
    const QStringList keysBefore = pic.snapshot().mid(0, pic.keys.size());
    m.special(pic);
    m.special(pic);

    QCOMPARE(pic.isoSwitch, 1);
    QVERIFY(pic.iso);
    QCOMPARE(pic.backspaceSwitch, 1);
    QCOMPARE(pic.shiftSwitch, 0);
    QCOMPARE(pic.repaints, 0);
    QCOMPARE(pic.keys.size(), 9);
    QCOMPARE(pic.snapshot().mid(0, 9), keysBefore);
    QCOMPARE(pic.box, QSize(430, 166));
    // Vol+ and Vol- leave the rows y 80 and 81 free.
    for (const PictureKey& k : pic.keys) {
        QVERIFY(!k.rect.contains(400, 80));
        QVERIFY(!k.rect.contains(400, 81));
        QVERIFY(k.rect.right() <= 429);
    }
}

ARDEL_TEST_MAIN(TestLayoutOptions)
#include "tst_layout_options.moc"
