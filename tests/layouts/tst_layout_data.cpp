// The layout data of every model and of the key-test board, checked against
// the published counts and against the key-code vocabulary.

#include "LayoutTestUtil.h"

#include <QSet>

#include "device/ProtocolData.h"

using namespace layouttest;

// The data columns below hold QVector<int> values, which Qt Test carries through the meta-type
// system, so the type is declared to it here.
Q_DECLARE_METATYPE(QVector<int>)

namespace {

// Linear search by exact name. The result points into the shared layout tables and is not owned by
// the caller; it is null for an unknown name, so every test checks it with QVERIFY before use.
const ModelLayout* modelNamed(const QString& name)
{
    for (const ModelLayout* m : allModelLayouts())
        if (QLatin1String(m->model) == name)
            return m;
    return nullptr;
}

// The set drops order and duplicates, so it only answers whether a code is on the picture.
// Duplicate codes are caught in keyTables instead.
QSet<int> keyCodes(const ModelLayout& m)
{
    QSet<int> out;
    for (const KeyDef& k : m.keys)
        out.insert(k.code);
    return out;
}

// Order and repeats are lost here too, which is why defaultRows also compares its lists as
// vectors.
QSet<int> toSet(const QVector<int>& v)
{
    return QSet<int>(v.begin(), v.end());
}

} // namespace

// Each slot ending in _data supplies the rows for the slot of the same name, and the test body
// runs once per row. A failing check returns from that run only, so the other models are still
// tested. The slots only read the static tables and the ProtocolData instance; none depends on
// another having run first.
class TestLayoutData : public QObject
{
    Q_OBJECT

private slots:
    void modelSummary_data();
    void modelSummary();
    void keyTables_data();
    void keyTables();
    void codesHaveKeyMapPositions_data();
    void codesHaveKeyMapPositions();
    void defaultRows_data();
    void defaultRows();
    void legendsFollowTheSharedRules();
    void keyTestBoard();
    void keyTestBoardMatchesTheKeyMapping();
};

// Model, layout box (0 x 0: none), keys of the Load table, default rows of
// layers 0 and 1.
void TestLayoutData::modelSummary_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("boxW");
    QTest::addColumn<int>("boxH");
    QTest::addColumn<int>("keys");
    QTest::addColumn<int>("layer0");
    QTest::addColumn<int>("layer1");
    QTest::addColumn<bool>("followsTemplate");

    // The numbers tie in with defaultRows_data: layer 0 has one row per picture key plus the extra
    // codes. For the Ardel100 that is 99 keys + 5 extras = 104 rows, so a change to one table
    // usually means a change to both.
    QTest::newRow("Ardel100") << "Ardel100" << ModelType::Ardel100 << 901 << 286 << 99 << 104 << 20 << true;
    QTest::newRow("Ardel65") << "Ardel65" << ModelType::Ardel65 << 906 << 288 << 67 << 71 << 31 << true;
    QTest::newRow("Ardel60") << "Ardel60" << ModelType::Ardel60 << 0 << 0 << 0 << 66 << 36 << false;
    QTest::newRow("Ardel65V2") << "Ardel65V2" << ModelType::Ardel65V2 << 906 << 288 << 65 << 74 << 37 << true;
    QTest::newRow("Ardel9") << "Ardel9" << ModelType::Ardel9 << 430 << 166 << 9 << 9 << 6 << false;
    QTest::newRow("Ardel75") << "Ardel75" << ModelType::Ardel75 << 911 << 320 << 83 << 88 << 6 << true;
    QTest::newRow("Ardel75N") << "Ardel75N" << ModelType::Ardel75N << 911 << 320 << 83 << 88 << 11 << true;
    QTest::newRow("Ardel80") << "Ardel80" << ModelType::Ardel80 << 911 << 320 << 87 << 90 << 9 << true;
}

void TestLayoutData::modelSummary()
{
    QFETCH(QString, model);
    QFETCH(int, type);
    QFETCH(int, boxW);
    QFETCH(int, boxH);
    QFETCH(int, keys);
    QFETCH(int, layer0);
    QFETCH(int, layer1);
    QFETCH(bool, followsTemplate);

    // Checked again in every row, so adding a model fails all of them until this count is raised.
    // The new model needs its own row above as well.
    QCOMPARE(allModelLayouts().size(), 8);
    const ModelLayout* m = modelNamed(model);
    QVERIFY(m);
    QCOMPARE(m->modelType, type);
    // A box width of 0 in the data stands for a model that sets no box; its width and height are
    // then not compared.
    QCOMPARE(m->setsBox, boxW != 0);
    if (m->setsBox) {
        QCOMPARE(m->boxWidth, boxW);
        QCOMPARE(m->boxHeight, boxH);
    }
    QCOMPARE(m->keys.size(), keys);
    QCOMPARE(m->layer0.size(), layer0);
    QCOMPARE(m->layer1.size(), layer1);
    // The generated assignments are both layers together, for example 104 + 20 = 124 rows for the
    // Ardel100.
    QCOMPARE(defaultAssignments(*m).size(), layer0 + layer1);
    // A null options pointer marks a model outside the option template, here the Ardel60 and the
    // Ardel9.
    QCOMPARE(m->options != nullptr, followsTemplate);
}

// Codes that may stand outside the layout box.
void TestLayoutData::keyTables_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<QVector<int>>("outsideBox");
    QTest::addColumn<int>("keySize");
    QTest::addColumn<int>("pitch");

    // The Ardel60 has no row here: its key table is empty, so the majority check in keyTables
    // would compare 0 > 0 and fail.
    QTest::newRow("Ardel100") << "Ardel100" << QVector<int>{} << 43 << 44;
    QTest::newRow("Ardel65") << "Ardel65" << QVector<int>{} << 55 << 56;
    QTest::newRow("Ardel65V2") << "Ardel65V2" << QVector<int>{} << 55 << 56;
    QTest::newRow("Ardel9") << "Ardel9" << QVector<int>{} << 80 << 82;
    QTest::newRow("Ardel75") << "Ardel75" << QVector<int>{} << 49 << 50;
    QTest::newRow("Ardel75N") << "Ardel75N" << QVector<int>{186} << 50 << 51;  // Vol- ends at x 917
    QTest::newRow("Ardel80") << "Ardel80" << QVector<int>{} << 49 << 50;
}

void TestLayoutData::keyTables()
{
    QFETCH(QString, model);
    QFETCH(QVector<int>, outsideBox);
    QFETCH(int, keySize);
    QFETCH(int, pitch);
    const ModelLayout* m = modelNamed(model);
    QVERIFY(m);

    // Two common keys that follow each other in one row stand one pitch
    // apart, or a clear group gap apart.
    int common = 0;
    // Only neighbours in table order are compared, and only when both have the common width and
    // the same y. Wider keys therefore break the chain without failing it.
    for (int i = 0; i < m->keys.size(); ++i) {
        const KeyDef& k = m->keys[i];
        if (k.w == keySize && k.h == keySize)
            ++common;
        if (i == 0)
            continue;
        const KeyDef& prev = m->keys[i - 1];
        if (k.w == keySize && prev.w == keySize && k.y == prev.y) {
            const int step = k.x - prev.x;
            // With a pitch of 44, a step of 44 or of 49 and more passes, while 45 to 48 is taken
            // for a misplaced key. Smaller and negative steps fail too, so common keys that follow
            // each other in a row must run from left to right.
            QVERIFY2(step == pitch || step >= pitch + 5,
                     qPrintable(QStringLiteral("%1 -> %2: %3").arg(prev.code).arg(k.code).arg(step)));
        }
    }
    // Guards against a wrong keySize in the data, which would make the step check above pass
    // without comparing anything. For 99 keys the integer division gives 49, so at least 50 must
    // have the common size.
    QVERIFY(common > m->keys.size() / 2);

    const QRect box(0, 0, m->boxWidth, m->boxHeight);
    QSet<int> seen;
    QVector<int> outside;
    for (int i = 0; i < m->keys.size(); ++i) {
        const KeyDef& k = m->keys[i];
        // Code 0 is reserved for "no key": the option steps and the virtual-key mapping in the
        // tests below treat it that way.
        QVERIFY2(k.code != 0, qPrintable(k.nameText()));
        QVERIFY2(!seen.contains(k.code), qPrintable(QString::number(k.code)));
        seen.insert(k.code);
        QVERIFY(!k.nameText().isEmpty());
        QCOMPARE(k.legendText(), k.nameText());
        QVERIFY(k.w > 0 && k.h > 0);
        // Keys outside the box are collected instead of failing at once, so the comparison after
        // the loop pins exactly which codes stand outside and in what order.
        if (!box.contains(k.rect()))
            outside.append(k.code);
        // Starting at i + 1 visits each pair once. Rects that merely adjoin do not intersect; a
        // single shared pixel is enough to fail.
        for (int j = i + 1; j < m->keys.size(); ++j)
            QVERIFY2(!k.rect().intersects(m->keys[j].rect()),
                     qPrintable(QStringLiteral("%1 overlaps %2").arg(k.code).arg(m->keys[j].code)));
    }
    QCOMPARE(outside, outsideBox);
    if (model == QLatin1String("Ardel75N")) {
        // Gives the index of key 186, or -1 when it is absent, which the check below stops before
        // it is used as an index.
        const int i = [&] {
            for (int n = 0; n < m->keys.size(); ++n)
                if (m->keys[n].code == 186)
                    return n;
            return -1;
        }();
        QVERIFY(i >= 0);
        // QRect::right() is the last pixel inside the rect, not x + width. The box is 911 wide and
        // so ends at x 910, which puts this key 7 pixels beyond it.
        QCOMPARE(m->keys[i].rect().right(), 917);
    }
}

void TestLayoutData::codesHaveKeyMapPositions_data()
{
    QTest::addColumn<QString>("model");
    // The rows come from the model list itself, so a new model is covered without an edit here.
    for (const ModelLayout* m : allModelLayouts())
        QTest::newRow(m->model) << QString::fromLatin1(m->model);
}

// Every key of a picture, every key an option adds and every key a default
// row belongs to has a place in the keyboard's key map.
void TestLayoutData::codesHaveKeyMapPositions()
{
    QFETCH(QString, model);
    const ModelLayout* m = modelNamed(model);
    QVERIFY(m);
    ProtocolData* vocab = ProtocolData::getInst();

    // The codes are gathered in a set first, so one that appears in several sources is looked up
    // once.
    QSet<int> codes = keyCodes(*m);
    for (const SelfDefault& d : m->layer0)
        codes.insert(d.code);
    // Only the key that carries the function is looked up; the function value itself is not a key
    // position.
    for (const FnDefault& d : m->layer1)
        codes.insert(d.key);
    if (m->options) {
        // Both branches of all three options are walked, whatever option value is stored. Steps
        // with code 0 are left out, as they would fail the lookup below.
        for (Table<OptionStep> branch : {m->options->isoEnterOff, m->options->isoEnterOn, m->options->backspaceFull,
                                         m->options->backspaceSplit, m->options->leftShiftFull,
                                         m->options->leftShiftSplit})
            for (const OptionStep& s : branch)
                if (s.code != 0)
                    codes.insert(s.code);
    }
    // An index of 0 counts as "not in the key map".
    for (int code : codes)
        QVERIFY2(vocab->GetCustomKeyIndex(code) != 0, qPrintable(QString::number(code)));
}

// Layer 0 maps every key to itself and covers the picture's keys plus the
// codes without a key that the model names; layer 1's keys without a key
// on the picture are the named ones; no key stands twice in a layer.
void TestLayoutData::defaultRows_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<QVector<int>>("layer0Extra");
    QTest::addColumn<QVector<int>>("layer1Extra");

    // The extras are listed in the order of their rows, since defaultRows compares order as well
    // as content.
    QTest::newRow("Ardel100") << "Ardel100" << QVector<int>{137, 50, 100, 135, 164} << QVector<int>{104, 71, 72};
    QTest::newRow("Ardel65") << "Ardel65" << QVector<int>{137, 50, 100, 135} << QVector<int>{};
    QTest::newRow("Ardel65V2") << "Ardel65V2" << QVector<int>{77, 53, 137, 50, 75, 78, 100, 135, 164}
                               << QVector<int>{104, 71, 72};
    QTest::newRow("Ardel9") << "Ardel9" << QVector<int>{} << QVector<int>{};
    QTest::newRow("Ardel75") << "Ardel75" << QVector<int>{137, 50, 100, 135, 164} << QVector<int>{};
    QTest::newRow("Ardel75N") << "Ardel75N" << QVector<int>{137, 50, 100, 135, 164} << QVector<int>{104};
    QTest::newRow("Ardel80") << "Ardel80" << QVector<int>{137, 100, 135} << QVector<int>{};
    // The Ardel60 has no picture: all of its rows are "extra".
    QTest::newRow("Ardel60") << "Ardel60"
                             << QVector<int>{41, 30,  31,  32, 33, 34, 35, 36, 37, 38,  39,  45,  46,  137, 53,  42,  43,
                                             20, 26,  8,   21, 23, 28, 24, 12, 18, 19,  47,  48,  49,  50,  57,  4,   22,
                                             7,  9,   10,  11, 13, 14, 15, 51, 52, 40,  161, 100, 29,  27,  6,   25,  5,
                                             17, 16,  54,  55, 56, 135, 165, 230, 160, 163, 162, 44, 166, 167, 164}
                             << QVector<int>{41, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 45, 46, 43, 20, 26, 8, 21,
                                             19, 47, 4,  22, 7,  11, 13, 14, 51, 52, 40, 29, 27, 6,  17, 16, 56, 44};
}

void TestLayoutData::defaultRows()
{
    QFETCH(QString, model);
    QFETCH(QVector<int>, layer0Extra);
    QFETCH(QVector<int>, layer1Extra);
    const ModelLayout* m = modelNamed(model);
    QVERIFY(m);
    const QSet<int> picture = keyCodes(*m);

    QVector<int> layer0;
    for (const SelfDefault& d : m->layer0) {
        QVERIFY2(!layer0.contains(d.code), qPrintable(QString::number(d.code)));
        layer0.append(d.code);
        QVERIFY(!QString::fromUtf8(d.desc).isEmpty());
    }
    // Equality works both ways: a picture key without a default row fails, and so does a row for a
    // code that is neither on the picture nor named as an extra.
    QCOMPARE(toSet(layer0), picture + toSet(layer0Extra));
    QVector<int> extra0;
    for (int c : layer0)
        if (!picture.contains(c))
            extra0.append(c);
    QCOMPARE(extra0, layer0Extra);  // also their order among the rows

    // Layer 1 need not cover the picture, so there is no set comparison as for layer 0; only its
    // keys that are missing from the picture are pinned.
    QVector<int> layer1;
    QVector<int> extra1;
    for (const FnDefault& d : m->layer1) {
        QVERIFY2(!layer1.contains(d.key), qPrintable(QString::number(d.key)));
        layer1.append(d.key);
        QVERIFY(d.function != 0);
        // A null description also fails, because fromUtf8 turns it into an empty string.
        QVERIFY(!QString::fromUtf8(d.desc).isEmpty());
        if (!picture.contains(d.key))
            extra1.append(d.key);
    }
    QCOMPARE(extra1, layer1Extra);

    const QVector<KeyboardKey> rows = defaultAssignments(*m);
    for (int i = 0; i < rows.size(); ++i) {
        const KeyboardKey& r = rows[i];
        QCOMPARE(r.key_id, 0);
        QCOMPARE(r.profile, 1);
        // The layer 0 rows must come first, followed by those of layer 1. For the Ardel9 that
        // means rows 0 to 8 are layer 0 and rows 9 to 14 layer 1.
        QCOMPARE(r.fnlayer, i < m->layer0.size() ? 0 : 1);
        QCOMPARE(r.layoutkeyvalue, 0);
        QVERIFY(r.layoutkeydesc.isEmpty());
        QCOMPARE(r.macrotype, 2);
        QCOMPARE(r.macro2value, 0);
        QCOMPARE(r.macro3value, 0);
        // Layer 1 rows carry a function instead, so their macrovalue is not compared here.
        if (r.fnlayer == 0)
            QCOMPARE(r.macrovalue, r.keyvalue);
    }
}

// The legend conventions shared by the models: two-line legends hold the
// shifted character first, except the three bottom-row punctuation keys of
// the geometry tables; their default descriptions turn them round.
void TestLayoutData::legendsFollowTheSharedRules()
{
    // The checks are conditional: a model that lacks one of these codes passes, so this test does
    // not prove that the key exists.
    for (const ModelLayout* m : allModelLayouts()) {
        for (const KeyDef& k : m->keys) {
            if (k.code == 54)
                QCOMPARE(k.legendText(), QStringLiteral(",\n<"));
            if (k.code == 55)
                QCOMPARE(k.legendText(), QStringLiteral(".\n>"));
            if (k.code == 56)
                QCOMPARE(k.legendText(), QStringLiteral("/\n?"));
            if (k.code == 49)
                QCOMPARE(k.legendText(), QStringLiteral("|\n\\"));
            if (k.code == 52)
                QCOMPARE(k.legendText(), QStringLiteral("\"\n'"));
        }
        for (const SelfDefault& d : m->layer0) {
            const QString desc = QString::fromUtf8(d.desc);
            // The reverse of the legend: key 54 shows the comma first on the picture, but its
            // default description starts with "<".
            if (d.code == 54)
                QCOMPARE(desc, QStringLiteral("<\n,"));
            if (d.code == 55)
                QCOMPARE(desc, QStringLiteral(">\n."));
            if (d.code == 56)
                QCOMPARE(desc, QStringLiteral("?\n/"));
            if (d.code == 135)
                QCOMPARE(desc, QStringLiteral("-\n\\"));
            if (d.code == 50)
                QCOMPARE(desc, QStringLiteral("NUHS"));
            if (d.code == 100)
                QCOMPARE(desc, QStringLiteral("NUBS"));
        }
    }
}

void TestLayoutData::keyTestBoard()
{
    const Table<TestKeyDef> board = ardel::layouts::keyTestBoard();
    // Must stay ahead of the fixed indexes used below, up to 110: a shorter table stops the test
    // here instead of being read past its end.
    QCOMPARE(board.size(), 111);
    QCOMPARE(board[0].code, 41);
    QCOMPARE(board[0].labelText(), QStringLiteral("Esc"));
    // The two-point constructor takes inclusive corners, so (0, 0) to (38, 38) is a 39 x 39 key.
    QCOMPARE(board[0].rect(), QRect(QPoint(0, 0), QPoint(38, 38)));

    // The rows are 40 pixels apart, except for the 49 between the first and the second.
    const QSet<int> rows{0, 49, 89, 129, 169, 209, 249};
    const QRect box(0, 0, kKeyTestBoardWidth, kKeyTestBoardHeight);
    QSet<int> seen;
    QStringList overlaps;
    for (int i = 0; i < board.size(); ++i) {
        const TestKeyDef& k = board[i];
        QVERIFY(k.code != 0);
        QVERIFY2(!seen.contains(k.code), qPrintable(QString::number(k.code)));
        seen.insert(k.code);
        QVERIFY2(rows.contains(k.y), qPrintable(QString::number(k.code)));
        QVERIFY2(box.contains(k.rect()), qPrintable(QString::number(k.code)));
        QVERIFY(!k.labelText().isEmpty());
        // Each pair is reported once, earlier table entry first, so the expected "87/88" also
        // fixes the order of those two keys.
        for (int j = i + 1; j < board.size(); ++j)
            if (k.rect().intersects(board[j].rect()))
                overlaps << QStringLiteral("%1/%2").arg(k.code).arg(board[j].code);
    }
    // The number pad's "+" and Enter share the pixel row y 169.
    QCOMPARE(overlaps, QStringList{QStringLiteral("87/88")});

    // 40 px pitch of the 39 x 39 keys: the number row from "!\n1" to "+\n=".
    const int numberRow[] = {30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 45, 46};
    // The number row starts at table index 21. For n = 0 that is code 30 at x 40, and for n = 11
    // code 46 at x 480.
    for (int n = 0; n < 12; ++n) {
        const TestKeyDef& k = board[21 + n];
        QCOMPARE(k.code, numberRow[n]);
        QCOMPARE(k.rect(), QRect(40 + 40 * n, 49, 39, 39));
    }
    QCOMPARE(board[73].labelText(), QStringLiteral("\"\n'"));
    // The last two entries are 43 pixels wide: the first covers x 0 to 42 and the second starts at
    // 44, leaving a gap of one pixel.
    QCOMPARE(board[109].code, 137);
    QCOMPARE(board[109].labelText(), QString::fromUtf8("|\n￥"));
    QCOMPARE(board[109].rect(), QRect(0, 249, 43, 39));
    QCOMPARE(board[110].code, 100);
    QCOMPARE(board[110].rect(), QRect(44, 249, 43, 39));
}

// A board key is found by the code that the virtual-key mapping gives: each
// code the mapping yields has its key, and the board's keys that no key
// press reaches are the seven named ones.
void TestLayoutData::keyTestBoardMatchesTheKeyMapping()
{
    QSet<int> board;
    for (const TestKeyDef& k : ardel::layouts::keyTestBoard())
        board.insert(k.code);
    QSet<int> yielded;
    // The loop starts at 0 because 0 is a real macOS virtual key; a missing mapping shows in the
    // returned code, not in vk.
    for (unsigned vk = 0; vk <= 126; ++vk) {
        const int code = ProtocolData::getInst()->GetKeyCodeByMacVirtualKey(vk);
        if (code != 0) {
            QVERIFY2(board.contains(code), qPrintable(QStringLiteral("vk %1 -> %2").arg(vk).arg(code)));
            yielded.insert(code);
        }
    }
    QSet<int> unreached = board - yielded;
    // An exact match, so mapping one of these codes to a key press fails the test as well, and so
    // does adding a board key that no press reaches. The outer parentheses keep the commas of the
    // list from splitting the macro's arguments.
    QCOMPARE(unreached, (QSet<int>{71, 72, 199, 181, 185, 186, 230}));
}

// The Q_OBJECT class is defined in a .cpp file, so its moc output has to be included after it;
// without that the meta-object code would be missing at link time.
ARDEL_TEST_MAIN(TestLayoutData)
#include "tst_layout_data.moc"
