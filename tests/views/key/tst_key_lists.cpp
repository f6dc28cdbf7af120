/*
 * Checks the owner-drawn lists of the Key tab (layer cells, navigation rows, catalogue tabs and
 * the value grid) and the table of functions behind the catalogue tabs. The widgets react to the
 * left press, not the release, and each signal carries something different: a layer id, a row's
 * type, a tab index or a function code. Painting computes the item rectangles that hit tests use,
 * so a test renders after filling or changing a list and before pressing on it. The grid tests
 * take their cells from functionCategoryCells(), whose contents depend on the tab index and, for
 * the lighting tab, on the keyboard model.
 */
#include "TestMain.h"

#include <QSignalSpy>

#include "KeyTestUtil.h"
#include "device/SupportedModels.h"
#include "views/key/FunctionCategories.h"
#include "views/key/KeyLayerList.h"
#include "views/key/KeyTypeList.h"
#include "views/key/KeyTypeTab.h"
#include "views/key/KeyValueList.h"
#include "widgets/VerticalScroll.h"

using ardel::keytab::functionCategoryCells;

namespace {

const QColor kCellFill(52, 52, 52);
const QColor kHighlight(255, 217, 171);

// The navigation list as the Key tab fills it: five rows, types 1..5.
void fillNavigation(KeyTypeList& list)
{
    list.resize(180, 663);
    const char* texts[] = { "KEYMAP", "LAYOUTS", "DOCUMENTS", "KEYTEST", "LIGHT" };
    // Types start at 1 while indexes start at 0, so a test can tell which of the two a signal
    // carries.
    for (int i = 0; i < 5; ++i)
        list.addItem(texts[i], QString(), i + 1);
    list.setSelectKeyType(0);
}

// The caption takes the left part of the strip and the cells follow, 20 pixels each; layer 2
// covers x 100..119.
void fillLayers(KeyLayerList& list)
{
    list.resize(139, 20);
    list.setText("LAYER");
    for (int i = 0; i < 4; ++i)
        list.addKeyLayer(QString::number(i), i);
}

} // namespace

class TestKeyLists : public QObject
{
    Q_OBJECT

private slots:
    void layerCellsReportTheirLayer();
    void layerListIgnoresOtherButtonsAndTheCaption();
    void navigationRowsReportTheirType();
    void hiddenNavigationRowTakesNoSpace();
    void navigationScrollBarOnlyWhenRowsOverflow();
    void tabStripLaysOutByWidth();
    void valueGridRowsOf16();
    void valueGridHighlightsOnlyTheHoveredCell();
    void valueGridSelection();
    void unpaintedItemsCannotBeHit();
    void categoryCells_data();
    void categoryCells();
    void macroAndLayerCodes();
};

void TestKeyLists::layerCellsReportTheirLayer()
{
    KeyLayerList list;
    fillLayers(list);
    // The first layer is selected without any call to select it.
    QCOMPARE(list.selectedIndex(), 0);
    QCOMPARE(list.GetSelectKeyLayerID(), 0);
    keytest::render(&list);
    // Built from two corner points, both inclusive, so the cell is 20 x 20.
    QCOMPARE(list.itemAt(2)->cell, QRect(QPoint(100, 0), QPoint(119, 19)));

    QSignalSpy spy(&list, SIGNAL(signal_keylayer_leftbuttondown(int)));
    keytest::press(&list, QPoint(105, 10));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toInt(), 2);
    QCOMPARE(list.GetSelectKeyLayerID(), 2);
    // The selected cell emits again.
    keytest::press(&list, QPoint(110, 5));
    QCOMPARE(spy.count(), 2);

    list.SetSelectKeyLayerID(3);
    QCOMPARE(list.selectedIndex(), 3);
    // The selected cell is filled white; another is not filled.
    const QImage image = keytest::render(&list);
    QCOMPARE(image.pixelColor(121, 1), QColor(Qt::white));
    // Ends the hover left by the last press, so that the unselected cell is checked in its plain
    // state.
    keytest::leave(&list);
    QCOMPARE(keytest::render(&list).pixelColor(61, 1).alpha(), 0);
    // An id that no cell has reads back as layer 0.
    list.SetSelectKeyLayerID(-1);
    QCOMPARE(list.GetSelectKeyLayerID(), 0);
}

void TestKeyLists::layerListIgnoresOtherButtonsAndTheCaption()
{
    KeyLayerList list;
    fillLayers(list);
    keytest::render(&list);
    QSignalSpy spy(&list, SIGNAL(signal_keylayer_leftbuttondown(int)));
    keytest::press(&list, QPoint(70, 10), Qt::RightButton);
    // x 20 lies on the caption, which is not a cell and must not act as one.
    keytest::press(&list, QPoint(20, 10));
    QCOMPARE(spy.count(), 0);
    QCOMPARE(list.selectedIndex(), 0);
    QCOMPARE(list.text(), QString("LAYER"));
}

void TestKeyLists::navigationRowsReportTheirType()
{
    KeyTypeList list;
    fillNavigation(list);
    keytest::render(&list);
    QSignalSpy spy(&list, SIGNAL(signal_keytype_leftbuttondown(int)));
    // Rows are 50 pixels high, so y 170 is in row 170 / 50 = 3, whose type is 4.
    keytest::press(&list, QPoint(60, 170));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toInt(), 4);
    QCOMPARE(list.selectedIndex(), 3);
    // Five rows end at y 249, so this press falls on empty space and keeps the selection.
    keytest::press(&list, QPoint(60, 300));
    keytest::press(&list, QPoint(60, 20), Qt::RightButton);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(list.selectedIndex(), 3);

    list.setItemText(4, "Light");
    QCOMPARE(list.itemAt(4)->text, QString("Light"));
    // Indexes 5 and -1 lie just outside the five rows; both calls must leave the list as it is.
    list.setItemText(5, "none");
    list.setItemShow(-1, false);
    QCOMPARE(list.itemCount(), 5);
}

void TestKeyLists::hiddenNavigationRowTakesNoSpace()
{
    KeyTypeList list;
    fillNavigation(list);
    // A hidden row keeps its index but loses its rectangle, and the rows after it move up by 50.
    // Row 4 goes from y 200 to 150.
    list.setItemShow(1, false);
    keytest::render(&list);
    QVERIFY(list.itemAt(1)->row.isNull());
    QCOMPARE(list.itemAt(2)->row, QRect(0, 50, 180, 50));
    QCOMPARE(list.itemAt(4)->row, QRect(0, 150, 180, 50));

    QSignalSpy spy(&list, SIGNAL(signal_keytype_leftbuttondown(int)));
    // The row now at this place is index 2, and it still reports its own type, 3.
    keytest::press(&list, QPoint(60, 60));
    QCOMPARE(spy.takeFirst().at(0).toInt(), 3);
    // With a row hidden the list ends at y 199; this point would be in the last row if all five
    // were shown.
    keytest::press(&list, QPoint(60, 210));
    QCOMPARE(spy.count(), 0);

    list.setItemShow(1, true);
    // The rectangles stay as last painted until the next paint, so the returned row needs this
    // render before it can be pressed.
    keytest::render(&list);
    QCOMPARE(list.itemAt(1)->row, QRect(0, 50, 180, 50));
    keytest::press(&list, QPoint(60, 60));
    QCOMPARE(spy.takeFirst().at(0).toInt(), 2);
}

void TestKeyLists::navigationScrollBarOnlyWhenRowsOverflow()
{
    KeyTypeList list;
    fillNavigation(list);
    QVERIFY(list.scrollBar()->isHidden());
    // The bar is placed at the right edge (180 - 8 = 172) even while it is hidden.
    QCOMPARE(list.scrollBar()->geometry(), QRect(172, 0, 8, 663));

    QWidget view;
    // Owned by view, which deletes it when the test ends.
    KeyTypeList& small = *new KeyTypeList(&view);
    small.resize(180, 120);
    small.addItem("a", QString(), 1);
    small.addItem("b", QString(), 2);
    QVERIFY(small.scrollBar()->isHidden());
    // Two rows need 100 of the 120 pixels; the third makes it 150, and the bar has to appear.
    small.addItem("c", QString(), 3);
    QVERIFY(!small.scrollBar()->isHidden());
    QCOMPARE(small.scrollBar()->m_range, 150);
    small.scrollBar()->SetScrollCurrentPos(150);
    keytest::render(&small);
    // Offset (150 - 120) * 150 / 150 = 30.
    QCOMPARE(small.itemAt(0)->row.top(), -30);
    // A positive delta scrolls up, away from the end position of 150.
    keytest::wheel(&small, 120);
    QVERIFY(small.scrollBar()->m_pos < 150);
}

void TestKeyLists::tabStripLaysOutByWidth()
{
    KeyTypeTab tabs;
    tabs.resize(500, 20);
    // Each tab starts at the sum of the widths before it: tab 3 at 72 + 72 + 77 = 221, tab 5 at
    // 221 + 82 + 92 = 395.
    const int widths[] = { 72, 72, 77, 82, 92, 72 };
    for (int w : widths)
        tabs.addItem("t", w);
    tabs.setSelectKeyType(0);
    keytest::render(&tabs);
    QCOMPARE(tabs.itemAt(3)->tab, QRect(221, 0, 82, 20));
    QCOMPARE(tabs.itemAt(5)->tab, QRect(395, 0, 72, 20));

    QSignalSpy spy(&tabs, SIGNAL(signal_keytype_tab_leftbuttondown(int)));
    keytest::press(&tabs, QPoint(221, 10));
    // Tab 2 covers x 144..220, so 220 is its last pixel and 221 already belongs to tab 3. The
    // press at 480 is past the end of the strip at 467.
    keytest::press(&tabs, QPoint(220, 10));
    keytest::press(&tabs, QPoint(480, 10));
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(0).at(0).toInt(), 3);
    QCOMPARE(spy.at(1).at(0).toInt(), 2);
    QCOMPARE(tabs.selectedIndex(), 2);

    tabs.setItemText(2, "LAYERS");
    QCOMPARE(tabs.itemAt(2)->text, QString("LAYERS"));
    tabs.setItemText(6, "none");
}

void TestKeyLists::valueGridRowsOf16()
{
    KeyValueList grid;
    grid.resize(973, 194);
    for (const auto& cell : functionCategoryCells(3, 1))
        grid.addKeyInfo(cell.code, cell.label, QString());
    QCOMPARE(grid.itemCount(), 35);
    keytest::render(&grid);
    QCOMPARE(grid.itemAt(0)->cell, QRect(0, 0, 50, 50));
    QCOMPARE(grid.itemAt(15)->cell, QRect(900, 0, 50, 50));
    QCOMPARE(grid.itemAt(16)->cell, QRect(0, 60, 50, 50));
    QCOMPARE(grid.itemAt(31)->cell, QRect(900, 60, 50, 50));
    // Cells are 50 pixels wide at a step of 60, 16 to a row. Index 34 = 2 * 16 + 2 is therefore in
    // row 2, column 2, at (120, 120).
    QCOMPARE(grid.itemAt(34)->cell, QRect(120, 120, 50, 50));
}

void TestKeyLists::valueGridHighlightsOnlyTheHoveredCell()
{
    KeyValueList grid;
    grid.resize(973, 194);
    for (const auto& cell : functionCategoryCells(1, 1))
        grid.addKeyInfo(cell.code, cell.label, QString());
    keytest::render(&grid);
    // The press selects cell 1 and the move then puts the hover on cell 2. This separates the two
    // states, since a press alone leaves the mouse on the selected cell.
    keytest::press(&grid, QPoint(61, 1));
    keytest::move(&grid, QPoint(121, 1));
    const QImage image = keytest::render(&grid);
    QCOMPARE(grid.selectedIndex(), 1);
    QCOMPARE(image.pixelColor(61, 1), kCellFill);
    QCOMPARE(image.pixelColor(121, 1), kHighlight);
    keytest::leave(&grid);
    QCOMPARE(keytest::pixel(&grid, QPoint(121, 1)), kCellFill);
}

void TestKeyLists::valueGridSelection()
{
    KeyValueList grid;
    grid.resize(973, 194);
    for (const auto& cell : functionCategoryCells(1, 1))
        grid.addKeyInfo(cell.code, cell.label, QString());
    keytest::render(&grid);
    QString label = "stale";
    // With nothing selected the value is 0 and the label is emptied, so a caller never keeps an
    // old text.
    QCOMPARE(grid.getSelectKeyValue(label), 0);
    QVERIFY(label.isEmpty());

    QSignalSpy spy(&grid, SIGNAL(signal_keyvalue_leftbuttondown(int)));
    keytest::press(&grid, QPoint(70, 10));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toInt(), 0xBA);
    QCOMPARE(grid.getSelectKeyValue(label), 0xBA);
    QCOMPARE(label, QString("Vol-"));

    // A value no cell has keeps the selection.
    grid.setSelectKeyValue(-1);
    QCOMPARE(grid.selectedIndex(), 1);
    grid.setSelectKeyValue(0xC7);
    // 0xC7 is the last of the ten media cells. Selecting by value works without a press and does
    // not emit, as the count below shows.
    QCOMPARE(grid.selectedIndex(), 9);
    // Between cells, or another button: nothing.
    keytest::press(&grid, QPoint(55, 10));
    keytest::press(&grid, QPoint(10, 10), Qt::RightButton);
    QCOMPARE(spy.count(), 1);
    grid.clearItems();
    QCOMPARE(grid.selectedIndex(), -1);
    // Selecting in an empty grid must be harmless and leave nothing selected.
    grid.setSelectKeyValue(-1);
    QCOMPARE(grid.getSelectKeyValue(label), 0);
}

void TestKeyLists::unpaintedItemsCannotBeHit()
{
    KeyValueList grid;
    grid.resize(973, 194);
    grid.addKeyInfo(0xB9, "Vol+", QString());
    QSignalSpy spy(&grid, SIGNAL(signal_keyvalue_leftbuttondown(int)));
    // Before the first paint the cell has an empty rectangle, which contains no point. The same
    // press works once the grid has been rendered.
    keytest::press(&grid, QPoint(0, 0));
    QCOMPARE(spy.count(), 0);
    keytest::render(&grid);
    keytest::press(&grid, QPoint(0, 0));
    QCOMPARE(spy.count(), 1);
}

void TestKeyLists::categoryCells_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("modelType");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("lastCode");
    QTest::addColumn<QString>("lastLabel");
    // For rows with a count of 0 the last code and label are placeholders; the test returns before
    // it compares them.
    QTest::newRow("basic has no list") << 0 << ModelType::Ardel80 << 0 << 0 << "";
    QTest::newRow("media") << 1 << ModelType::Ardel80 << 10 << 0xC7 << "Calc";
    QTest::newRow("layers") << 2 << ModelType::Ardel80 << 8 << 0xED << "TG(3)";
    QTest::newRow("special") << 3 << ModelType::Ardel80 << 35 << 0xFB << "System";
    // Only this tab is tried with several models: the list has 9, 12 or 14 cells depending on the
    // type, and 9 when there is no model.
    QTest::newRow("lighting Ardel65") << 4 << ModelType::Ardel65 << 9 << 0x97 << "Speed+";
    QTest::newRow("lighting Ardel80") << 4 << ModelType::Ardel80 << 9 << 0x97 << "Speed+";
    QTest::newRow("lighting Ardel100") << 4 << ModelType::Ardel100 << 12 << 0xAE << "LCD Toggle";
    QTest::newRow("lighting Ardel75N") << 4 << ModelType::Ardel75N << 12 << 0xAE << "LCD Toggle";
    QTest::newRow("lighting Ardel65V2") << 4 << ModelType::Ardel65V2 << 14 << 0xFE << "UI Pre";
    QTest::newRow("lighting no model") << 4 << ModelType::None << 9 << 0x97 << "Speed+";
    QTest::newRow("macro") << 5 << ModelType::Ardel80 << 16 << 0x83 << "M15";
    QTest::newRow("past the tabs") << 6 << ModelType::Ardel80 << 0 << 0 << "";
}

void TestKeyLists::categoryCells()
{
    QFETCH(int, index);
    QFETCH(int, modelType);
    QFETCH(int, count);
    QFETCH(int, lastCode);
    QFETCH(QString, lastLabel);
    const auto cells = functionCategoryCells(index, modelType);
    QCOMPARE(cells.size(), count);
    // last() needs a list that is not empty.
    if (count == 0)
        return;
    QCOMPARE(cells.last().code, lastCode);
    QCOMPARE(cells.last().label, lastLabel);
}

void TestKeyLists::macroAndLayerCodes()
{
    const auto macros = functionCategoryCells(5, 1);
    for (int i = 0; i < 16; ++i) {
        // The codes run without a break, so M15 is 0x74 + 15 = 0x83, the last code expected for
        // the macro tab above.
        QCOMPARE(macros[i].code, 0x74 + i);
        QCOMPARE(macros[i].label, QString("M%1").arg(i));
    }
    for (const auto& cell : functionCategoryCells(2, 1))
        QVERIFY(cell.code != 0xE9);
    const auto special = functionCategoryCells(3, 1);
    // These checks go by position: a cell added or removed before index 25 shifts them and they
    // have to be adjusted.
    QCOMPARE(special[20].label, QString::fromUtf8("￥"));
    QCOMPARE(special[25].label, QString::fromUtf8("한영"));
    QCOMPARE(special[20].code, 0x89);
}

ARDEL_TEST_MAIN(TestKeyLists)
#include "tst_key_lists.moc"
