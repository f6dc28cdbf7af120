// The model table (model type -> layout members, Ardel65 for every other
// type), the Key tab's call sequences through it, and the key-test board.

#include "LayoutTestUtil.h"

using namespace layouttest;

class TestLayoutDispatch : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void modelTable_data();
    void modelTable();
    void keyboardLoadSequence_data();
    void keyboardLoadSequence();
    void resetAndImportSequences();
    void keyTestBoardBuild();
};

void TestLayoutDispatch::init()
{
    freshStore();
}

void TestLayoutDispatch::modelTable_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("model");

    QTest::newRow("8") << ModelType::Ardel100 << "Ardel100";
    QTest::newRow("1") << ModelType::Ardel65 << "Ardel65";
    QTest::newRow("2") << ModelType::Ardel60 << "Ardel60";
    QTest::newRow("11") << ModelType::Ardel65V2 << "Ardel65V2";
    QTest::newRow("6") << ModelType::Ardel9 << "Ardel9";
    QTest::newRow("3") << ModelType::Ardel75 << "Ardel75";
    QTest::newRow("10") << ModelType::Ardel75N << "Ardel75N";
    QTest::newRow("5") << ModelType::Ardel80 << "Ardel80";
    for (int other : {0, 4, 7, 9, 12, 13, 99, 255, -1})
        QTest::addRow("%d", other) << other << "Ardel65";
}

void TestLayoutDispatch::modelTable()
{
    QFETCH(int, type);
    QFETCH(QString, model);

    const ModelLayout& m = layoutForModelType(type);
    QCOMPARE(QString::fromLatin1(m.model), model);
    QCOMPARE(&layoutForModelType(m.modelType), &m);

    // The dispatching calls reach that model's members.
    FakePicture pic;
    loadLayout(type, pic);
    QCOMPARE(pic.keys.size(), m.keys.size());
    if (!m.keys.isEmpty())
        QCOMPARE(pic.keys.first().code, m.keys[0].code);
    initLayout(type);
    QCOMPARE(store()->QueryKeyMacroCount(), m.layer0.size() + m.layer1.size());
    specialLayout(type, pic);
    QCOMPARE(pic.isoSwitch, model == QLatin1String("Ardel60") ? -1 : (model == QLatin1String("Ardel9") ? 1 : 0));
}

void TestLayoutDispatch::keyboardLoadSequence_data()
{
    QTest::addColumn<int>("type");
    for (const ModelLayout* m : allModelLayouts())
        QTest::newRow(m->model) << m->modelType;
}

// A keyboard load runs Load, Init and Special of the model type: a picture
// that held another model's keys holds exactly this model's afterwards, and
// profile 1 holds this model's default rows.
void TestLayoutDispatch::keyboardLoadSequence()
{
    QFETCH(int, type);
    const ModelLayout& m = layoutForModelType(type);

    FakePicture pic;
    loadLayout(ModelType::Ardel100, pic);
    initLayout(ModelType::Ardel100);
    specialLayout(ModelType::Ardel100, pic);

    loadLayout(type, pic);
    initLayout(type);
    specialLayout(type, pic);

    QVector<int> expected;
    for (const KeyDef& k : m.keys)
        expected.append(k.code);
    QCOMPARE(pic.codes(), expected);
    QCOMPARE(store()->QueryKeyMacroCount(), m.layer0.size() + m.layer1.size());
    QCOMPARE(storedRows(1, 0).size(), m.layer0.size());
    QCOMPARE(storedRows(1, 1).size(), m.layer1.size());
}

// After a reset (Init, Special) and a layout-file import (Special alone)
// the current model's members run with the stored option value.
void TestLayoutDispatch::resetAndImportSequences()
{
    FakePicture pic;
    loadLayout(ModelType::Ardel75, pic);
    initLayout(ModelType::Ardel75);
    specialLayout(ModelType::Ardel75, pic);
    QVERIFY(store()->InsertKeyData(keyRow(1, 4, 2, 9)) != 0);

    setLayoutValue(QStringLiteral("14"));
    initLayout(ModelType::Ardel75);
    specialLayout(ModelType::Ardel75, pic);
    QCOMPARE(store()->QueryKeyMacroCount(), 94);
    QVERIFY(storedRows(1, 2).isEmpty());
    QCOMPARE(pic.keys.size(), 85);
    QCOMPARE(pic.lastCodes(3), (QVector<int>{50, 137, 100}));

    FakePicture pad;
    loadLayout(ModelType::Ardel9, pad);
    pad.isoSwitch = 0;
    pad.iso = false;
    setLayoutValue(QStringLiteral("0"));
    specialLayout(ModelType::Ardel9, pad);
    QCOMPARE(pad.isoSwitch, 1);
    QVERIFY(pad.iso);
}

// The key-test board: 111 keys in table order with indexes 0 to 110 on a
// 900 x 288 board; building it again gives the same 111 keys, unmarked.
void TestLayoutDispatch::keyTestBoardBuild()
{
    FakeTester tester;
    loadKeyTestLayout(tester);
    QCOMPARE(tester.clears, 1);
    QCOMPARE(tester.board, QSize(900, 288));
    QCOMPARE(tester.keys.size(), 111);
    const Table<TestKeyDef> board = keyTestBoard();
    for (int i = 0; i < tester.keys.size(); ++i) {
        QCOMPARE(tester.keys[i].index, i);
        QCOMPARE(tester.keys[i].code, board[i].code);
        QCOMPARE(tester.keys[i].label, board[i].labelText());
        QCOMPARE(tester.keys[i].rect, board[i].rect());
    }
    QCOMPARE(tester.keys[0].code, 41);
    QCOMPARE(tester.keys[0].label, QStringLiteral("Esc"));
    QCOMPARE(tester.keys[0].rect, QRect(0, 0, 39, 39));
    QCOMPARE(tester.keys[1].rect, QRect(80, 0, 39, 39));
    QCOMPARE(tester.keys[2].rect.left() - tester.keys[1].rect.left(), 40);

    tester.keys[5].tested = true;
    loadKeyTestLayout(tester);
    QCOMPARE(tester.clears, 2);
    QCOMPARE(tester.keys.size(), 111);
    for (const TestKey& k : tester.keys)
        QVERIFY(!k.tested && !k.down);
}

ARDEL_TEST_MAIN(TestLayoutDispatch)
#include "tst_layout_dispatch.moc"
