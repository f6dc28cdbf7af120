/*
 * Drives a vertical scroll bar through its setters, row steps and simulated mouse events, then
 * checks the thumb rectangle, the position and the emitted signals. A subclass opens the protected
 * layout state for reading. The numbers rest on two relations: the thumb is height * page / range
 * long but at least 100 pixels, and the position is thumb top * range / travel, where travel is
 * the bar height less the thumb length. Moves by row, drag or page click emit the position, while
 * setting the range or the position from code emits nothing.
 */
#include "TestMain.h"

#include <QSignalSpy>

#include "WidgetFixtures.h"
#include "widgets/VerticalScroll.h"

using namespace fixtures;

namespace {

// Reads the layout the bar keeps to itself.
class ProbeScroll : public VerticalScroll
{
public:
    using VerticalScroll::VerticalScroll;
    // The accessors only read, so the tests still change the bar through its public calls and
    // events. The position needs no accessor because m_pos is reachable directly.
    QRect thumb() const { return m_thumb; }
    int page() const { return m_page; }
    bool needScroll() const { return m_needScroll; }
    int mouseState() const { return m_mouseState; }
    int lastY() const { return m_lastY; }
};

// Flattens the recorded signals into a list in emission order, so one comparison checks both the
// values and how many signals there were.
QList<int> positions(const QSignalSpy& spy)
{
    QList<int> out;
    for (const QList<QVariant>& args : spy)
        out << args.at(0).toInt();
    return out;
}

} // namespace

class TestScroll : public QObject
{
    Q_OBJECT
private slots:
    void layout_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("range");
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("needScroll");
        // With 400 as both height and page, 400 * 400 / 600 truncates to a thumb of 266. For range
        // 4800 the page is 480 and 400 * 480 / 4800 = 40 is raised to the minimum of 100.
        QTest::newRow("400 / 600") << 400 << 600 << 400 << 266 << true;
        QTest::newRow("twelve heights") << 400 << 4800 << 480 << 100 << true;
        QTest::newRow("fits") << 400 << 400 << 400 << 400 << false;
        // A range below the height gives a thumb longer than the bar, 400 * 400 / 150 = 1066. The
        // length is not cut down; needScroll is what tells that there is nothing to scroll.
        QTest::newRow("smaller content") << 400 << 150 << 400 << 1066 << false;
        // Range 0 cannot be a divisor, so the thumb takes the full height instead.
        QTest::newRow("range 0") << 400 << 0 << 400 << 400 << false;
    }

    void layout()
    {
        QFETCH(int, height);
        QFETCH(int, range);
        QFETCH(int, page);
        QFETCH(int, length);
        QFETCH(bool, needScroll);
        QWidget host;
        // The host owns the bar as its Qt parent and deletes it at the end of the test.
        auto* bar = new ProbeScroll(&host);
        // The height is set before the range because the range call computes page and thumb from
        // it. A hidden widget gets its resize event only later, when it is shown.
        bar->setGeometry(0, 0, 8, height);
        QSignalSpy moved(bar, SIGNAL(signal_scroll_changepos(int)));
        QVERIFY(bar->SetScrollMaxRange(range));
        QCOMPARE(bar->page(), page);
        QCOMPARE(bar->thumb(), QRect(0, 0, 8, length));
        QCOMPARE(bar->needScroll(), needScroll);
        QCOMPARE(bar->m_pos, 0);
        QCOMPARE(moved.count(), 0);
        // Not painted at all when nothing needs scrolling.
        const QImage image = render(bar);
        // Row 50 lies inside the thumb in each data row, as the shortest thumb is 100 pixels. A
        // transparent pixel there means that no thumb was painted.
        QCOMPARE(image.pixelColor(4, 50).alpha() == 0, !needScroll);
        if (needScroll)
            QCOMPARE(image.pixelColor(4, 50), QColor(160, 160, 160));
    }

    void wheelDragAndPage()
    {
        QWidget host;
        auto* bar = new ProbeScroll(&host);
        bar->setGeometry(0, 0, 8, 400);
        bar->SetScrollMaxRange(600);
        QSignalSpy moved(bar, SIGNAL(signal_scroll_changepos(int)));

        // One wheel row down: thumb top 10, position 10 * 600 / 134.
        QVERIFY(bar->ScrollRow(10));
        // The travel is 400 - 266 = 134 pixels, so a top of 10 gives 6000 / 134 = 44 after
        // truncation.
        QCOMPARE(bar->thumb().top(), 10);
        QCOMPARE(bar->m_pos, 44);
        QVERIFY(bar->ScrollRow(-10));
        QCOMPARE(bar->m_pos, 0);
        // A call that cannot move the thumb returns false and adds no signal, which is why the
        // list below has two entries and not three.
        QVERIFY(!bar->ScrollRow(-10)); // already at the top
        QCOMPARE(positions(moved), (QList<int>{ 44, 0 }));

        // Drag far below: the thumb stops at the bottom with the full range,
        // and lastY rises only by the distance applied.
        moved.clear();
        press(bar, QPointF(4, 100));
        // State 2 means the thumb is being dragged, 1 that the mouse is over the bar and 0 that it
        // is elsewhere.
        QCOMPARE(bar->mouseState(), 2);
        move(bar, QPointF(4, 1100));
        QCOMPARE(bar->thumb().top(), 134);
        QCOMPARE(bar->thumb().bottom(), 399);
        QCOMPARE(bar->m_pos, 600);
        // The mouse moved 1000 pixels but the thumb could take 134, so lastY is 100 + 134 = 234.
        // This keeps the grabbed spot of the thumb under the pointer when the mouse comes back.
        QCOMPARE(bar->lastY(), 234);
        // Coming back up applies only once the mouse passes lastY again.
        move(bar, QPointF(4, 300));
        // At 300 the mouse is still 66 pixels below lastY. That asks for a downward move, which
        // the thumb at the bottom cannot make, so no signal follows either.
        QCOMPARE(bar->thumb().top(), 134);
        move(bar, QPointF(4, 224));
        // 224 is 10 pixels above lastY, so the thumb goes from 134 to 124.
        QCOMPARE(bar->thumb().top(), 124);
        release(bar, QPointF(4, 224));
        QCOMPARE(bar->mouseState(), 1);
        QCOMPARE(positions(moved), (QList<int>{ 600, 124 * 600 / 134 }));
        move(bar, QPointF(4, 0), Qt::NoButton); // hovering does not drag
        QCOMPARE(bar->thumb().top(), 124);

        // A click above the thumb pages up by 266 pixels (clamped at 0),
        // one below pages down.
        moved.clear();
        press(bar, QPointF(4, 50));
        QCOMPARE(bar->thumb().top(), 0);
        // A page click leaves the state at 1, so moving the mouse afterwards does not drag the
        // thumb.
        QCOMPARE(bar->mouseState(), 1);
        press(bar, QPointF(4, 380));
        QCOMPARE(bar->thumb().top(), 134);
        QCOMPARE(positions(moved), (QList<int>{ 0, 600 }));
        // Right presses do nothing.
        press(bar, QPointF(4, 10), Qt::RightButton);
        QCOMPARE(bar->thumb().top(), 134);
        QCOMPARE(moved.count(), 2);
    }

    void hoverShowsTheTrack()
    {
        QWidget host;
        auto* bar = new ProbeScroll(&host);
        bar->setGeometry(0, 0, 8, 400);
        bar->SetScrollMaxRange(600);
        // Row 350 is below the thumb, which ends at row 265, so this pixel belongs to the track
        // alone.
        QCOMPARE(render(bar).pixelColor(3, 350).alpha(), 0);
        enter(bar);
        QCOMPARE(bar->mouseState(), 1);
        QCOMPARE(render(bar).pixelColor(3, 350), QColor(62, 62, 62));
        leave(bar);
        QCOMPARE(bar->mouseState(), 0);
    }

    void largeRangeUsesATenthAsPage()
    {
        QWidget host;
        auto* bar = new ProbeScroll(&host);
        bar->setGeometry(0, 0, 8, 400);
        bar->SetScrollMaxRange(4800);
        QSignalSpy moved(bar, SIGNAL(signal_scroll_changepos(int)));
        QVERIFY(bar->ScrollRow(30));
        // The thumb has the minimum length of 100, which leaves 300 pixels of travel. Moving by 30
        // gives position 480.
        QCOMPARE(bar->m_pos, 30 * 4800 / 300);
        // A page click moves by h * page / range = 40 pixels.
        press(bar, QPointF(4, 350));
        QCOMPARE(bar->thumb().top(), 70);
    }

    void pageIsComputedOnce()
    {
        QWidget host;
        auto* bar = new ProbeScroll(&host);
        bar->setGeometry(0, 0, 8, 400);
        bar->SetScrollMaxRange(0);
        // The first range call fixes the page, here at 400 because the range is 0. A bar given
        // 4800 first would get 480, so the order of the calls matters.
        QCOMPARE(bar->page(), 400);
        bar->SetScrollMaxRange(4800);
        QCOMPARE(bar->page(), 400);
        QCOMPARE(bar->thumb().height(), 100); // max(trunc(400 * 400 / 4800), 100)
        QVERIFY(bar->needScroll());
        bar->SetScrollMaxRange(500);
        QCOMPARE(bar->thumb().height(), 320);
    }

    void finalPosition()
    {
        QWidget host;
        auto* bar = new ProbeScroll(&host);
        bar->setGeometry(0, 0, 8, 400);
        bar->SetScrollMaxRange(600);
        QSignalSpy moved(bar, SIGNAL(signal_scroll_changepos(int)));
        QVERIFY(bar->SetScrollFinalPos());
        QCOMPARE(bar->m_pos, 600);
        QCOMPARE(bar->thumb().top(), 134);
        // The position changes from 0 to 600 without a signal, so listeners do not learn of a jump
        // made from code.
        QCOMPARE(moved.count(), 0);

        // Content that fits: the thumb is as long as the bar, nothing moves.
        bar->SetScrollMaxRange(400);
        QCOMPARE(bar->m_pos, 400);
        QVERIFY(!bar->SetScrollFinalPos());
        QCOMPARE(moved.count(), 0);
    }

    void setCurrentPosition()
    {
        QWidget host;
        auto* bar = new ProbeScroll(&host);
        bar->setGeometry(0, 0, 8, 400);
        bar->SetScrollMaxRange(600);
        QSignalSpy moved(bar, SIGNAL(signal_scroll_changepos(int)));
        QVERIFY(bar->SetScrollCurrentPos(300));
        // The inverse of the drag formula: 300 * 134 / 600 = 67.
        QCOMPARE(bar->thumb().top(), 67);
        QVERIFY(bar->SetScrollCurrentPos(9000)); // kept within the range
        QCOMPARE(bar->m_pos, 600);
        QCOMPARE(bar->thumb().top(), 134);
        QVERIFY(bar->SetScrollCurrentPos(-5));
        QCOMPARE(bar->m_pos, 0);
        QCOMPARE(moved.count(), 0);
    }

    void degenerateRanges_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("range");
        QTest::newRow("range 0") << 400 << 0;
        QTest::newRow("negative range") << 400 << -50;
        QTest::newRow("fits") << 400 << 300;
        // On an 80-pixel bar the minimum thumb of 100 is longer than the bar, and at 100 pixels
        // the travel is exactly 0. Both would upset the division by the travel if it were not
        // guarded.
        QTest::newRow("short bar") << 80 << 600;
        QTest::newRow("100 high") << 100 << 600;
        QTest::newRow("no height") << 0 << 600;
    }

    // Nothing divides by zero, the thumb stays at the top, nothing moves and
    // nothing is emitted.
    void degenerateRanges()
    {
        QFETCH(int, height);
        QFETCH(int, range);
        QWidget host;
        auto* bar = new ProbeScroll(&host);
        bar->setGeometry(0, 0, 8, height);
        QSignalSpy moved(bar, SIGNAL(signal_scroll_changepos(int)));
        bar->SetScrollMaxRange(range);
        QCOMPARE(bar->thumb().top(), 0);
        QCOMPARE(bar->MoveRange(10), 0);
        QCOMPARE(bar->MoveRange(-10), 0);
        QVERIFY(!bar->ScrollRow(10));
        // With no height the press goes to row 0 rather than row -1.
        press(bar, QPointF(4, height > 0 ? height - 1 : 0));
        move(bar, QPointF(4, 500));
        release(bar, QPointF(4, 500));
        press(bar, QPointF(4, 900)); // a page click below the thumb
        QCOMPARE(moved.count(), 0);
        QCOMPARE(bar->thumb().top(), 0);
        QVERIFY(bar->m_pos >= 0);
        QVERIFY(bar->m_pos <= qMax(range, 0));
        // The return value is pinned down for empty ranges alone; for the other rows just the
        // bounds of the position and the silence of the signal count.
        if (range <= 0)
            QVERIFY(!bar->SetScrollFinalPos());
        QCOMPARE(moved.count(), 0);
        if (height > 0)
            render(bar);
    }

    void shrinkingRangeKeepsThePositionInside()
    {
        QWidget host;
        auto* bar = new ProbeScroll(&host);
        bar->setGeometry(0, 0, 8, 400);
        bar->SetScrollMaxRange(600);
        bar->SetScrollFinalPos();
        QCOMPARE(bar->m_pos, 600);
        bar->SetScrollMaxRange(500);
        QCOMPARE(bar->m_pos, 500);
        // The thumb grows from 266 to 320 pixels when the range shrinks. Keeping the old top of
        // 134 would push its end past the bar, so the top has to move up to 80.
        QVERIFY(bar->thumb().bottom() <= 399);
        bar->SetScrollMaxRange(0);
        QCOMPARE(bar->m_pos, 0);
        QCOMPARE(bar->thumb().top(), 0);
        QVERIFY(!bar->SetScrollFinalPos());
        QCOMPARE(bar->m_pos, 0);
        // Growing again scrolls from the top.
        bar->SetScrollMaxRange(600);
        QVERIFY(bar->ScrollRow(10));
        QCOMPARE(bar->m_pos, 44);
    }

    void resizeLaysTheThumbOutAgain()
    {
        QWidget host;
        auto* bar = new ProbeScroll(&host);
        bar->setGeometry(0, 0, 8, 400);
        bar->SetScrollMaxRange(600);
        bar->SetScrollFinalPos();
        host.resize(20, 500);
        // Qt holds back resize events for hidden widgets, so the host must be visible for the
        // resize below to reach the bar at once.
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        bar->resize(8, 300);
        // The page keeps its first value of 400, so the length is 300 * 400 / 600 = 200 and not
        // 150. The thumb then starts at 100 to stay at the end, and the position remains 600.
        QCOMPARE(bar->thumb().height(), 200);
        QCOMPARE(bar->thumb().bottom(), 299);
        QCOMPARE(bar->m_pos, 600);
    }
};

ARDEL_TEST_MAIN(TestScroll)
#include "tst_scroll.moc"
