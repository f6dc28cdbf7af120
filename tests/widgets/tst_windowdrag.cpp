/*
 * Drives the window-drag functions with hand-built mouse events and a widget that is not shown,
 * then checks the grab offset and the dragging flag. Both values belong to the caller and pass
 * through each step: a press in the title band sets them, moves read them to place the window, and
 * the end call clears them. Whether an event lies in the band depends on its local y, while the
 * window's place comes from its global position, so the tests choose the two separately.
 */
#include "TestMain.h"

#include <QMouseEvent>
#include <QWidget>

#include "widgets/WindowDrag.h"

namespace {

QMouseEvent mouseEvent(QEvent::Type type, QPointF local, QPointF global, Qt::MouseButton button)
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    // The local point also serves as the window position, since the widget is itself the top-level
    // window.
    return QMouseEvent(type, local, local, global, button, held, Qt::NoModifier);
}

} // namespace

// The frameless windows' title-band dragging.
class TestWindowDrag : public QObject
{
    Q_OBJECT

private slots:
    void pressStartsADragOnlyInsideTheBand_data()
    {
        // The values streamed in must have exactly the column types, hence the qreal and int
        // casts. Buttons travel as int and are cast back in the test.
        QTest::addColumn<qreal>("y");
        QTest::addColumn<int>("band");
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("starts");
        QTest::newRow("inside") << qreal(10) << 90 << int(Qt::LeftButton) << true;
        QTest::newRow("rounds down to the last row") << qreal(89.49) << 90 << int(Qt::LeftButton) << true;
        // 89.5 rounds to 90, the first row outside a band of 90, while 89.49 above rounds to 89
        // and still counts.
        QTest::newRow("rounds up onto the edge") << qreal(89.5) << 90 << int(Qt::LeftButton) << false;
        QTest::newRow("below the band") << qreal(150) << 90 << int(Qt::LeftButton) << false;
        QTest::newRow("above the top") << qreal(-0.5) << 90 << int(Qt::LeftButton) << true;
        QTest::newRow("right button") << qreal(10) << 90 << int(Qt::RightButton) << false;
        QTest::newRow("middle button") << qreal(10) << 90 << int(Qt::MiddleButton) << false;
    }

    void pressStartsADragOnlyInsideTheBand()
    {
        QFETCH(qreal, y);
        QFETCH(int, band);
        QFETCH(int, button);
        QFETCH(bool, starts);

        QWidget window;
        window.setGeometry(100, 100, 300, 200);
        const QPoint corner = window.frameGeometry().topLeft();
        // A non-zero start value shows that a refused press leaves the offset untouched.
        QPoint offset(7, 7);
        bool dragging = false;
        const QMouseEvent press = mouseEvent(QEvent::MouseButtonPress, QPointF(20, y),
                                             QPointF(corner) + QPointF(20, y), Qt::MouseButton(button));
        ardel::beginWindowDrag(&window, &press, band, offset, dragging);
        QCOMPARE(dragging, starts);
        QCOMPARE(offset, starts ? press.globalPos() - corner : QPoint(7, 7));
    }

    void movesFollowWhileDraggingInsideTheBand()
    {
        QWidget window;
        window.setGeometry(100, 100, 300, 200);
        const QPoint corner = window.frameGeometry().topLeft();
        QPoint offset;
        bool dragging = false;
        const QMouseEvent press = mouseEvent(QEvent::MouseButtonPress, QPointF(20, 5), QPointF(corner + QPoint(20, 5)),
                                             Qt::LeftButton);
        ardel::beginWindowDrag(&window, &press, 90, offset, dragging);
        QVERIFY(dragging);

        const QMouseEvent inside = mouseEvent(QEvent::MouseMove, QPointF(20, 30), QPointF(400, 300), Qt::LeftButton);
        ardel::followWindowDrag(&window, &inside, 90, offset, dragging);
        // The press at (20, 5) gives the offset (20, 5), so the window lands at (380, 295).
        QCOMPARE(window.pos(), QPoint(400, 300) - offset);

        // A move whose local y leaves the band does not carry the window.
        const QPoint before = window.pos();
        const QMouseEvent outside = mouseEvent(QEvent::MouseMove, QPointF(20, 95), QPointF(500, 500), Qt::LeftButton);
        ardel::followWindowDrag(&window, &outside, 90, offset, dragging);
        QCOMPARE(window.pos(), before);

        ardel::endWindowDrag(offset, dragging);
        QVERIFY(!dragging);
        QCOMPARE(offset, QPoint(0, 0));
        // Repeats the move that worked before. Were the cleared flag ignored, the zero offset
        // would put the window at (400, 300).
        ardel::followWindowDrag(&window, &inside, 90, offset, dragging);
        QCOMPARE(window.pos(), before);
    }
};

ARDEL_TEST_MAIN(TestWindowDrag)
#include "tst_windowdrag.moc"
