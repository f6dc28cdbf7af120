// The macro list and the event list: rows, selection, hit tests on the
// rectangles of the last paint, and the event list's scroll bar.

#include <QSignalSpy>
#include <QtTest/QtTest>

#include "../key/KeyTestUtil.h"
#include "DeviceFixture.h"
#include "TestMain.h"
#include "views/macro/MacroList.h"
#include "views/macro/RecordList.h"
#include "widgets/VerticalScroll.h"

using keytest::click;
using keytest::move;
using keytest::render;

namespace {

// The event list made and placed as the Macro tab makes it: a child widget,
// sized after its construction.
struct EventList
{
    QWidget page;
    RecordList* list;

    explicit EventList(int rows)
    {
        page.resize(1198, 664);
        list = new RecordList(&page);
        list->setGeometry(740, 85, 380, 450);
        page.show();
        for (int i = 0; i < rows; ++i)
            list->addItem(QString::number(i), 0, i);
    }
};

QVector<int> data(RecordList& list)
{
    QVector<int> out;
    for (int i = 0; i < list.count(); ++i)
        out << list.getItemData(i);
    return out;
}

} // namespace

class TestMacroLists : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // No keyboard: the lists talk to none (the Macro tab's library still
        // brings the keyboard link, which the virtual keyboard answers).
        QVERIFY(ardel::test::resetDevices().isEmpty());
    }

    void insertItem_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("result");
        QTest::addColumn<QVector<int>>("after");
        QTest::newRow("-1 appends") << 3 << -1 << 3 << QVector<int>{0, 1, 2, 9};
        QTest::newRow("before row 0") << 3 << 0 << 3 << QVector<int>{9, 0, 1, 2};
        QTest::newRow("before the last row") << 3 << 2 << 3 << QVector<int>{0, 1, 9, 2};
        QTest::newRow("the row count is refused") << 3 << 3 << 0 << QVector<int>{0, 1, 2};
        QTest::newRow("below -1 is refused") << 3 << -2 << 0 << QVector<int>{0, 1, 2};
        QTest::newRow("empty list: -1 appends") << 0 << -1 << 0 << QVector<int>{9};
        QTest::newRow("empty list: 0 is refused") << 0 << 0 << 0 << QVector<int>{};
    }
    void insertItem()
    {
        QFETCH(int, rows);
        QFETCH(int, index);
        QFETCH(int, result);
        QFETCH(QVector<int>, after);
        EventList page(rows);
        RecordList* list = page.list;
        QCOMPARE(list->insertItem(index, QStringLiteral("new"), 2, 9), result);
        QCOMPARE(data(*list), after);
    }

    void rowOperationsLeaveTheSelection()
    {
        EventList page(3);
        RecordList* list = page.list;
        list->setCurSel(1);
        list->insertItem(1, QStringLiteral("new"), 2, 9);
        QCOMPARE(list->getCurSel(), 1);   // now on the new row
        list->setCurSel(-1);
        QCOMPARE(list->getCurSel(), 1);
        list->setCurSel(4);   // out of the rows
        QCOMPARE(list->getCurSel(), 1);
        list->setCurSel(3);
        list->deleteItem(3);
        QCOMPARE(list->getCurSel(), 3);   // past the last row
        QCOMPARE(list->getItemData(3), -1);
        list->swapItem(0, 2);
        QCOMPARE(data(*list), (QVector<int>{1, 9, 0}));
        list->swapItem(0, 3);
        list->swapItem(1, 1);
        QCOMPARE(data(*list), (QVector<int>{1, 9, 0}));
        list->clearList();
        QCOMPARE(list->getCurSel(), -1);
        QCOMPARE(list->count(), 0);
    }

    void scrollBarFromTheSixteenthRow()
    {
        EventList page(15);
        RecordList* list = page.list;
        QVERIFY(list->scroll()->isHidden());
        QCOMPARE(list->scroll()->geometry(), QRect(372, 0, 8, 450));
        render(list);
        QCOMPARE(list->itemAt(0)->rect, QRect(0, 0, 380, 30));

        list->addItem(QStringLiteral("15"), 1, 15);
        QVERIFY(!list->scroll()->isHidden());
        QCOMPARE(list->scroll()->m_range, 480);
        render(list);
        // Narrowed for the bar and scrolled to the end: the last row ends at the bottom.
        QCOMPARE(list->itemAt(15)->rect, QRect(0, 420, 370, 30));
        QCOMPARE(list->itemAt(0)->rect.top(), -30);

        list->deleteItem(0);
        QVERIFY(list->scroll()->isHidden());
        list->addItem(QStringLiteral("x"), 1, 16);
        list->clearList();
        QVERIFY(list->scroll()->isHidden());
        QCOMPARE(list->scroll()->m_range, 0);
    }

    void pressSelectsTheHoveredRow()
    {
        EventList page(3);
        RecordList* list = page.list;
        // Nothing painted yet: no row can be hit.
        click(list, QPoint(50, 40));
        QCOMPARE(list->getCurSel(), -1);
        render(list);
        click(list, QPoint(50, 40));
        QCOMPARE(list->getCurSel(), 1);
        click(list, QPoint(50, 75), Qt::RightButton);
        QCOMPARE(list->getCurSel(), 1);
        click(list, QPoint(50, 200));   // below the rows
        QCOMPARE(list->getCurSel(), 1);
    }

    void rowWithoutAKnownIconDrawsItsTextOnly()
    {
        RecordList list;
        list.resize(380, 450);
        const QString icon = keytest::writeImage(QStringLiteral("icon.png"), 20, 20, [](int) { return QColor(Qt::red); });
        list.setPixmap(icon, icon, icon);
        list.addItem(QString(), 0, 0);
        list.addItem(QString(), 7, 1);
        const QImage image = render(&list);
        QCOMPARE(image.pixelColor(10, 10), QColor(Qt::red));
        QVERIFY(image.pixelColor(10, 40) != QColor(Qt::red));
    }

    // Macro ids are row ids of the store: beyond 32 bits they come back whole.
    void macroListPressReportsTheMacroEveryTime()
    {
        const qint64 base = qint64(1) << 32;
        MacroList list;
        list.resize(65, 520);
        QCOMPARE(list.GetSelectMacroID(), qint64(0));
        for (int i = 0; i < 16; ++i)
            list.addItem(QStringLiteral("M%1").arg(i), base + i + 1);
        QSignalSpy spy(&list, SIGNAL(signal_macrolist_leftbuttondown(qint64)));
        render(&list);
        QCOMPARE(list.itemAt(15)->rect, QRect(0, 450, 65, 30));
        click(&list, QPoint(30, 65));
        click(&list, QPoint(30, 65));
        QCOMPARE(spy.count(), 2);
        QCOMPARE(spy.at(1).at(0).toLongLong(), base + 3);
        QCOMPARE(list.GetSelectMacroID(), base + 3);
        click(&list, QPoint(30, 65), Qt::RightButton);
        QCOMPARE(spy.count(), 2);

        // SetSelectItem selects without a signal; out of the rows it does nothing.
        list.SetSelectItem(5);
        list.SetSelectItem(16);
        QCOMPARE(list.GetSelectMacroID(), base + 6);
        QCOMPARE(spy.count(), 2);

        // Clearing keeps the index, which designates no row until rows come back.
        list.clearList();
        QCOMPARE(list.GetSelectMacroID(), qint64(0));
        for (int i = 0; i < 16; ++i)
            list.addItem(QStringLiteral("M%1").arg(i), base + i + 1);
        QCOMPARE(list.GetSelectMacroID(), base + 6);
    }

    void macroListCutsItsImageInHalves()
    {
        const QString path = keytest::writeImage(QStringLiteral("rows.png"), 126, 20, [](int x) {
            return x < 63 ? QColor(Qt::blue) : QColor(Qt::green);
        });
        MacroList list;
        list.resize(65, 520);
        list.SetItemImage(path);
        list.addItem(QString(), 1);
        list.addItem(QString(), 2);
        list.SetSelectItem(1);
        const QImage image = render(&list);
        QCOMPARE(image.pixelColor(62, 5), QColor(Qt::blue));
        QCOMPARE(image.pixelColor(62, 35), QColor(Qt::green));
        QCOMPARE(image.pixelColor(64, 35).alpha(), 0);   // the 63-pixel half, not stretched
    }
};

ARDEL_TEST_MAIN(TestMacroLists)
#include "tst_macro_lists.moc"
