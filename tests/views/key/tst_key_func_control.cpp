/*
 * Drives the function picker with synthetic mouse and wheel events and checks its cell table, its
 * release signal, its selection state and its painted pixels. Picker builds the widget filled and
 * already painted, and its helpers turn a function code into a cell index or a point to press.
 * Three states are kept apart: the hovered cell follows the mouse, the current cell is set by a
 * left press and reported on release, and the checked cell is set by code from outside. Cell
 * rectangles are in content coordinates, so after scrolling a cell appears at its y minus the
 * scroll offset.
 */
#include "TestMain.h"

#include <QSet>
#include <QSignalSpy>

#include "KeyTestUtil.h"
#include "views/key/KeyFuncControl.h"
#include "widgets/VerticalScroll.h"

namespace {

const QColor kCellFill(52, 52, 52);
// Used for both the checked cell and the hovered one, so a pixel alone does not tell which of the
// two states caused it.
const QColor kHighlight(255, 217, 171);

// The picker as the Key tab places it: 973 x 194, filled.
struct Picker
{
    // Must stay declared before ctrl: members are built in order and the picker takes this widget
    // as its parent. The parent also deletes the picker, which is why ctrl can be a plain
    // reference to a heap object.
    QWidget view;
    KeyFuncControl& ctrl;
    Picker()
        : ctrl(*new KeyFuncControl(&view))
    {
        view.resize(1198, 664);
        ctrl.setGeometry(220, 465, 973, 194);
        ctrl.initItemInfo();
        keytest::render(&ctrl);
    }
    // Returns -1 for a code without a cell. inside() passes the result on unchecked, so it may be
    // called only with codes of the catalogue.
    int indexOf(int code) const
    {
        for (int i = 0; i < ctrl.itemCount(); ++i) {
            if (ctrl.itemAt(i)->code == code)
                return i;
        }
        return -1;
    }
    // A point inside the cell of a code, in picker coordinates at scroll 0.
    QPoint inside(int code) const { return ctrl.itemAt(indexOf(code))->cell.topLeft() + QPoint(3, 3); }
};

} // namespace

class TestKeyFuncControl : public QObject
{
    Q_OBJECT

private slots:
    void catalogueShape();
    void cellsOfTheCatalogue_data();
    void cellsOfTheCatalogue();
    void releaseReportsThePressedCell();
    void currentCellSurvivesAGapPressUntilCleared();
    void otherButtonsDoNothing_data();
    void otherButtonsDoNothing();
    void checkedCellByCode();
    void scrollingShiftsPaintAndHitTest();
    void wheelScrolls_data();
    void wheelScrolls();
    void highlightFill();
};

void TestKeyFuncControl::catalogueShape()
{
    Picker p;
    QCOMPARE(p.ctrl.itemCount(), 128);
    // The lowest cell ends at y 276, so a height of 286 leaves nine empty rows (277..285) below
    // it.
    QCOMPARE(p.ctrl.contentHeight(), 286);
    QSet<int> seen;
    int lowest = 0;
    int rightmost = 0;
    for (int i = 0; i < p.ctrl.itemCount(); ++i) {
        const FUNC_ITEM* item = p.ctrl.itemAt(i);
        // Codes have to be unique because a lookup by code, such as indexOf(), stops at the first
        // match.
        QVERIFY2(!seen.contains(item->code), qPrintable(QString::number(item->code, 16)));
        seen.insert(item->code);
        // SetItemCheckByItemData() compares these two values as well, so a caller that wants to
        // check a cell has to pass 0 for both.
        QCOMPARE(item->data2, 0);
        QCOMPARE(item->data3, 0);
        lowest = qMax(lowest, item->cell.bottom());
        rightmost = qMax(rightmost, item->cell.right());
        // With no two cells overlapping, a point can hit at most one of them.
        for (int j = 0; j < i; ++j)
            QVERIFY2(!item->cell.intersects(p.ctrl.itemAt(j)->cell), qPrintable(item->label));
    }
    QCOMPARE(lowest, 276);
    // QRect::right() is inclusive: the last column starts at 836, and 836 + 35 - 1 = 870.
    QCOMPARE(rightmost, 870);
    // The picker is lower than its content: the scroll bar is shown.
    QVERIFY(!p.ctrl.scrollBar()->isHidden());
    // The range is the whole content height, not just the 92 pixels that do not fit.
    QCOMPARE(p.ctrl.scrollBar()->m_range, 286);
    QCOMPARE(p.ctrl.scrollBar()->geometry(), QRect(965, 0, 8, 194));

    // A picker tall enough for its content hides the bar.
    KeyFuncControl tall;
    // 300 is more than the content height of 286, so nothing needs scrolling.
    tall.resize(973, 300);
    tall.initItemInfo();
    QVERIFY(tall.scrollBar()->isHidden());
}

void TestKeyFuncControl::cellsOfTheCatalogue_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QRect>("cell");
    QTest::newRow("Esc") << 0x29 << "Esc" << QRect(0, 0, 35, 35);
    QTest::newRow("Backspace") << 0x2A << "Backspace" << QRect(494, 45, 75, 35);
    QTest::newRow("left bracket") << 0x2F << "{\n[" << QRect(435, 83, 34, 35);
    // Twice as tall as a normal key: y 83..155 covers the rows that start at 83 and 121, including
    // the gap between them.
    QTest::newRow("pad plus") << 0x57 << "+" << QRect(820, 83, 35, 73);
    QTest::newRow("quote") << 0x34 << "\"\n'" << QRect(443, 121, 35, 35);
    QTest::newRow("pad Enter") << 0x58 << "Enter" << QRect(820, 159, 35, 73);
    QTest::newRow("Space") << 0x2C << "Space" << QRect(138, 197, 201, 35);
    QTest::newRow("pad dot") << 0x63 << "." << QRect(744, 197, 73, 35);
    // Cells of this bottom row are 38 pixels apart (35 plus a gap of 3), so 0xDA at x 456 is
    // column 12 and 0xE1 at x 836 is column 22.
    QTest::newRow("no function") << 0x100 << "  " << QRect(0, 242, 35, 35);
    QTest::newRow("filler") << 0x03 << "▽" << QRect(38, 242, 35, 35);
    QTest::newRow("blank 0xDA") << 0xDA << "" << QRect(456, 242, 35, 35);
    QTest::newRow("double quote") << 0xE1 << "\"" << QRect(836, 242, 35, 35);
}

void TestKeyFuncControl::cellsOfTheCatalogue()
{
    QFETCH(int, code);
    QFETCH(QString, label);
    QFETCH(QRect, cell);
    Picker p;
    const int i = p.indexOf(code);
    QVERIFY(i >= 0);
    QCOMPARE(p.ctrl.itemAt(i)->label, label);
    QCOMPARE(p.ctrl.itemAt(i)->cell, cell);
}

void TestKeyFuncControl::releaseReportsThePressedCell()
{
    Picker p;
    QSignalSpy spy(&p.ctrl, SIGNAL(signal_keyfunc_leftbuttonup(int)));
    // The press only records the cell; the signal waits for the release.
    keytest::press(&p.ctrl, p.inside(0x04));
    QCOMPARE(spy.count(), 0);
    // Moving on to B and releasing there reports A.
    keytest::move(&p.ctrl, p.inside(0x05));
    keytest::release(&p.ctrl, p.inside(0x05));
    QCOMPARE(spy.count(), 1);
    // The signal carries the index of the cell, not its function code; the code is fetched with
    // GetCurItemData().
    QCOMPARE(spy.takeFirst().at(0).toInt(), p.indexOf(0x04));

    int code = 0, data2 = -1, data3 = -1;
    QString label;
    QVERIFY(p.ctrl.GetCurItemData(code, data2, data3, label));
    QCOMPARE(code, 0x04);
    QCOMPARE(data2, 0);
    QCOMPARE(data3, 0);
    QCOMPARE(label, QString("A"));
}

void TestKeyFuncControl::currentCellSurvivesAGapPressUntilCleared()
{
    Picker p;
    QSignalSpy spy(&p.ctrl, SIGNAL(signal_keyfunc_leftbuttonup(int)));
    keytest::click(&p.ctrl, p.inside(0x14));
    // The gap between Q and W.
    keytest::click(&p.ctrl, QPoint(91, 90));
    QCOMPARE(spy.count(), 2);
    // A press that hits no cell leaves Q current, so its release reports Q a second time.
    QCOMPARE(spy.at(1).at(0).toInt(), p.indexOf(0x14));

    // Code 0 matches no cell, and the call also drops the current cell. A release then has nothing
    // to report.
    p.ctrl.SetItemCheckByItemData(0, 0, 0);
    keytest::release(&p.ctrl, QPoint(91, 90));
    QCOMPARE(spy.count(), 2);
    // The odd start values show that a failed GetCurItemData() leaves the caller's variables
    // alone.
    int code = 7, d2 = 7, d3 = 7;
    QString label = "kept";
    QVERIFY(!p.ctrl.GetCurItemData(code, d2, d3, label));
    QCOMPARE(code, 7);
    QCOMPARE(label, QString("kept"));
}

void TestKeyFuncControl::otherButtonsDoNothing_data()
{
    QTest::addColumn<int>("button");
    QTest::newRow("right") << int(Qt::RightButton);
    QTest::newRow("middle") << int(Qt::MiddleButton);
}

void TestKeyFuncControl::otherButtonsDoNothing()
{
    QFETCH(int, button);
    Picker p;
    QSignalSpy spy(&p.ctrl, SIGNAL(signal_keyfunc_leftbuttonup(int)));
    // Tried first with no current cell and then, below, with A current: another button must
    // neither set a current cell nor replace one.
    keytest::click(&p.ctrl, p.inside(0x04), Qt::MouseButton(button));
    QCOMPARE(spy.count(), 0);
    QCOMPARE(p.ctrl.currentIndex(), -1);
    keytest::click(&p.ctrl, p.inside(0x04));
    keytest::click(&p.ctrl, p.inside(0x05), Qt::MouseButton(button));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(p.ctrl.currentIndex(), p.indexOf(0x04));
}

void TestKeyFuncControl::checkedCellByCode()
{
    Picker p;
    keytest::press(&p.ctrl, p.inside(0x05));
    p.ctrl.SetItemCheckByItemData(0x04, 0, 0);
    QCOMPARE(p.ctrl.checkedIndex(), p.indexOf(0x04));
    // Setting the checked cell by code discards the current cell, here B from the press above.
    QCOMPARE(p.ctrl.currentIndex(), -1);
    // The code exists but the second value does not match, so no cell is found and the earlier
    // check is removed.
    p.ctrl.SetItemCheckByItemData(0x04, 1, 0);
    QCOMPARE(p.ctrl.checkedIndex(), -1);
    p.ctrl.SetItemCheckByItemData(0x04, 0, 0);
    p.ctrl.SetItemCheckByItemData(0, 0, 0);
    QCOMPARE(p.ctrl.checkedIndex(), -1);
}

void TestKeyFuncControl::scrollingShiftsPaintAndHitTest()
{
    Picker p;
    QCOMPARE(p.ctrl.scrollOffset(), 0);
    // At scroll 0 the point lies in Shift_L; the extra row (content y
    // 242..276) is below the picker.
    keytest::move(&p.ctrl, QPoint(40, 160));
    QCOMPARE(p.ctrl.hoverIndex(), p.indexOf(0xA1));

    // The end of the range gives the largest offset, 286 - 194 = 92.
    p.ctrl.scrollBar()->SetScrollCurrentPos(286);
    const QImage image = keytest::render(&p.ctrl);
    QCOMPARE(p.ctrl.scrollOffset(), 92);
    // The filler cell (38, 242) is drawn at picker y 150..184.
    QCOMPARE(image.pixelColor(38, 150), kCellFill);
    QCOMPARE(image.pixelColor(38, 149).alpha(), 0);
    // Same picker position as before the scroll. It is now content y 160 + 92 = 252, inside the
    // extra row.
    keytest::move(&p.ctrl, QPoint(40, 160));
    QCOMPARE(p.ctrl.hoverIndex(), p.indexOf(0x03));
    QSignalSpy spy(&p.ctrl, SIGNAL(signal_keyfunc_leftbuttonup(int)));
    keytest::click(&p.ctrl, QPoint(40, 160));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toInt(), p.indexOf(0x03));
}

void TestKeyFuncControl::wheelScrolls_data()
{
    QTest::addColumn<int>("delta");
    QTest::addColumn<bool>("down");
    // Only a delta above zero scrolls up, so zero counts as down.
    QTest::newRow("zero delta scrolls down") << 0 << true;
    QTest::newRow("negative scrolls down") << -120 << true;
    QTest::newRow("positive scrolls up") << 120 << false;
}

void TestKeyFuncControl::wheelScrolls()
{
    QFETCH(int, delta);
    QFETCH(bool, down);
    Picker p;
    VerticalScroll* bar = p.ctrl.scrollBar();
    // Starts away from both ends so that the position can change in either direction. The spy is
    // created afterwards and counts only the wheel's own change.
    bar->SetScrollCurrentPos(100);
    const int before = bar->m_pos;
    QSignalSpy spy(bar, SIGNAL(signal_scroll_changepos(int)));
    keytest::wheel(&p.ctrl, delta);
    QCOMPARE(spy.count(), 1);
    QVERIFY(down ? bar->m_pos > before : bar->m_pos < before);
}

void TestKeyFuncControl::highlightFill()
{
    Picker p;
    const QPoint esc(1, 1);
    const QPoint f1(77, 1);
    QCOMPARE(keytest::pixel(&p.ctrl, esc), kCellFill);
    // A checked cell and a different hovered cell are both highlighted; the
    // current cell is not drawn differently.
    p.ctrl.SetItemCheckByItemData(0x29, 0, 0);
    keytest::move(&p.ctrl, f1);
    QImage image = keytest::render(&p.ctrl);
    QCOMPARE(image.pixelColor(esc), kHighlight);
    QCOMPARE(image.pixelColor(f1), kHighlight);
    // The press makes 0x3B current and moves the hover there from F1; the leave then ends the
    // hover. Both cells must be back to the plain fill.
    keytest::press(&p.ctrl, p.inside(0x3B));
    keytest::leave(&p.ctrl);
    image = keytest::render(&p.ctrl);
    QCOMPARE(image.pixelColor(p.inside(0x3B) - QPoint(2, 2)), kCellFill);
    QCOMPARE(image.pixelColor(f1), kCellFill);
    // The gaps between cells are not painted.
    QCOMPARE(image.pixelColor(36, 1).alpha(), 0);
}

ARDEL_TEST_MAIN(TestKeyFuncControl)
#include "tst_key_func_control.moc"
