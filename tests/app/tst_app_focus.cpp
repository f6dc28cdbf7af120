// Keyboard focus: no key may ever press a button. Buttons are clicked with
// the pointer only, so Tab must never bring the focus to one of them (Space
// or Return would then click it, the window's close button included).

#include "AppTestUtil.h"

#include <QAbstractButton>

#include "views/key/ViewTabKey.h"
#include "widgets/tabButton.h"

using namespace apptest;

namespace {
constexpr int kPageLayouts = 2;
constexpr int kPageKeyTest = 4;
constexpr int kPageLight = 5;

QString describeWidget(const QWidget* w)
{
    if (!w)
        return QStringLiteral("(none)");
    return QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(w->metaObject()->className()), w->objectName());
}

} // namespace

class TestAppFocus : public QObject
{
    Q_OBJECT
private slots:
    void tabNeverReachesAButton_data()
    {
        QTest::addColumn<int>("tab");       // the window's tab id
        QTest::addColumn<int>("keyPage");   // the Key tab's page, 0: as it opens
        QTest::newRow("Key") << 1 << 0;
        QTest::newRow("Key, layouts page") << 1 << kPageLayouts;
        QTest::newRow("Key, key-test page") << 1 << kPageKeyTest;
        QTest::newRow("Key, lighting page") << 1 << kPageLight;
        QTest::newRow("Macro") << 2 << 0;
        QTest::newRow("LCD") << 5 << 0;
        QTest::newRow("Config") << 4 << 0;
    }

    void tabNeverReachesAButton()
    {
        QFETCH(int, tab);
        QFETCH(int, keyPage);
        // Two keyboards: the Key tab shows its previous and next buttons too.
        ShellFixture f({ModelType::Ardel100, ModelType::Ardel65});
        MainWindow& w = *f.window;
        QCOMPARE(GData::GDataInst().m_device_type, ModelType::Ardel65);
        w.switchNextDevice();
        QCOMPARE(GData::GDataInst().m_device_type, ModelType::Ardel100);
        w.show();
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));

        switch (tab) {
        case 2: w.slot_click_tabbtn_macro(); break;
        case 4: w.slot_click_tabbtn_config(); break;
        case 5: w.slot_click_tabbtn_lcd(); break;
        default: break;
        }
        QCOMPARE(w.currentTab(), tab);
        if (keyPage)
            w.viewKey()->slot_keytype_leftbuttondown(keyPage);

        // Whatever has the focus now, and after each of many Tabs and
        // back-Tabs, is no button.
        QWidget* start = QApplication::focusWidget() ? QApplication::focusWidget() : &w;
        QVERIFY2(!qobject_cast<QAbstractButton*>(start), qPrintable(describeWidget(start)));
        for (int i = 0; i < 60; ++i) {
            QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &w;
            QTest::keyClick(target, Qt::Key_Tab, i % 3 == 2 ? Qt::ShiftModifier : Qt::NoModifier);
            QWidget* focus = QApplication::focusWidget();
            QVERIFY2(!qobject_cast<QAbstractButton*>(focus),
                     qPrintable(QStringLiteral("Tab %1: %2").arg(i + 1).arg(describeWidget(focus))));
        }

        // And no button anywhere in the window would take the focus at all.
        for (QAbstractButton* b : w.findChildren<QAbstractButton*>())
            QVERIFY2(b->focusPolicy() == Qt::NoFocus, qPrintable(describeWidget(b)));
        QVERIFY(w.isVisible());
    }
};

ARDEL_TEST_MAIN(TestAppFocus)
#include "tst_app_focus.moc"
