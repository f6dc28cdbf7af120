#include "TestMain.h"

#include <QSignalSpy>

#include "WidgetFixtures.h"
#include "widgets/MEdit.h"

using namespace fixtures;

class TestEdit : public QObject
{
    Q_OBJECT
private slots:
    void focusAndClickSignals()
    {
        QWidget window;
        window.resize(300, 100);
        auto* edit = new MEdit(&window);
        edit->setGeometry(10, 10, 100, 24);
        auto* other = new MEdit(&window);
        other->setGeometry(10, 50, 100, 24);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        other->setFocus();
        QTRY_VERIFY(other->hasFocus());

        QSignalSpy begin(edit, SIGNAL(signal_edit_beg()));
        QSignalSpy end(edit, SIGNAL(signal_edit_end()));
        // Clicking into the unfocused field: focus-in and the release.
        QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, QPoint(20, 12));
        QTRY_VERIFY(edit->hasFocus());
        QCOMPARE(begin.count(), 2);
        QCOMPARE(end.count(), 0);
        // A click while focused: only the release.
        QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, QPoint(30, 12));
        QCOMPARE(begin.count(), 3);

        // Tabbing out ends the editing once.
        QTest::keyClick(edit, Qt::Key_Tab);
        QTRY_VERIFY(other->hasFocus());
        QCOMPARE(end.count(), 1);
        QCOMPARE(begin.count(), 3);
    }

    void typingEditsTheText()
    {
        QWidget window;
        auto* edit = new MEdit(&window);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        edit->setFocus();
        QTest::keyClicks(edit, QStringLiteral("128"));
        QCOMPARE(edit->text(), QStringLiteral("128"));
    }
};

ARDEL_TEST_MAIN(TestEdit)
#include "tst_edit.moc"
