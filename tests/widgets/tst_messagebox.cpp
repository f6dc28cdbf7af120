/*
 * Tests a modal message box: its captions by language and type, its layout, the result of each way
 * to close it, and dragging it by the title. The language comes from the shared GData object,
 * which cleanup sets back to 0 after each case. Since exec blocks until the dialog closes, the
 * result cases queue their click or key with whenShown beforehand, and it runs inside the dialog's
 * own event loop. The drag cases show the box without exec and send mouse events to its parts.
 */
#include "TestMain.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTimer>

#include "WidgetFixtures.h"
#include "widgets/GData.h"
#include "widgets/MButton.h"
#include "widgets/UIMessageBox.h"

using namespace fixtures;

namespace {

// Searches the children at every depth and returns the first label with exactly this text, or
// null. Title and message must therefore differ wherever a case looks one of them up.
QLabel* labelWithText(QWidget* dialog, const QString& text)
{
    for (QLabel* label : dialog->findChildren<QLabel*>())
        if (label->text() == text)
            return label;
    return nullptr;
}

// Presses a button (or a key) once the dialog runs its own event loop.
void whenShown(UIMessageBox* box, std::function<void()> action)
{
    // The box is the timer's context object, so a pending action is dropped if the box is
    // destroyed first. The lambda outlives this call and therefore holds the action by value.
    QTimer::singleShot(0, box, [box, action]() {
        if (!box->isVisible()) {
            // Not visible yet: queue the same step again and let the event loop go on showing the
            // dialog.
            whenShown(box, action);
            return;
        }
        action();
    });
}

} // namespace

class TestMessageBox : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { GData::GDataInst().m_lcid = 0; }

    void captionsByLanguageAndType_data()
    {
        QTest::addColumn<int>("lcid");
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<QList<QRect>>("geometry");
        // A QRect made from two points includes both: 60 to 319 is 260 wide and 160 to 189 is 30
        // high. On a dialog 380 wide that leaves 60 on either side.
        const QList<QRect> ok{ QRect(QPoint(60, 160), QPoint(319, 189)) };
        // Two buttons of 100 x 30, with a margin of 70 at the left and right of the dialog.
        const QList<QRect> yesNo{ QRect(QPoint(70, 160), QPoint(169, 189)), QRect(QPoint(210, 160), QPoint(309, 189)) };
        QTest::newRow("English OK") << 1033 << 1 << QStringList{ "OK" } << ok;
        QTest::newRow("English question") << 1033 << 2 << QStringList{ "YES", "NO" } << yesNo;
        QTest::newRow("Chinese OK") << 2052 << 1 << QStringList{ QStringLiteral("确定") } << ok;
        QTest::newRow("Chinese question") << 2052 << 2 << QStringList{ QStringLiteral("是"), QStringLiteral("否") }
                                          << yesNo;
        QTest::newRow("other language") << 1031 << 2 << QStringList{ "YES", "NO" } << yesNo;
        QTest::newRow("no language yet") << 0 << 1 << QStringList{ "OK" } << ok;
        // Only type 2 asks a question; the other values tried here, 0 and 3, get the single OK
        // button, as type 1 does.
        QTest::newRow("type 0 is OK") << 2052 << 0 << QStringList{ QStringLiteral("确定") } << ok;
        QTest::newRow("type 3 is OK") << 1033 << 3 << QStringList{ "OK" } << ok;
    }

    void captionsByLanguageAndType()
    {
        QFETCH(int, lcid);
        QFETCH(int, type);
        QFETCH(QStringList, captions);
        QFETCH(QList<QRect>, geometry);
        // The language is set before the box exists, so it is in place both for the constructor
        // and for setMsgInfo.
        GData::GDataInst().m_lcid = lcid;
        UIMessageBox box(nullptr);
        box.setMsgInfo(QStringLiteral("Reset the keyboard?"), QStringLiteral("Reset"), type);
        const QList<MButton*> buttons = box.findChildren<MButton*>();
        // The count is checked first, since the loop uses the button index to read the captions
        // and geometry lists.
        QCOMPARE(buttons.size(), captions.size());
        for (int i = 0; i < buttons.size(); ++i) {
            QCOMPARE(buttons[i]->text(), captions[i]);
            QCOMPARE(buttons[i]->toolTip(), captions[i]);
            QCOMPARE(buttons[i]->geometry(), geometry[i]);
        }
    }

    void layout()
    {
        UIMessageBox box(nullptr);
        // The size is fixed from construction, before any text is set and without showing the box.
        QCOMPARE(box.size(), QSize(380, 200));
        QVERIFY(box.windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(!box.isVisible());
        const QString longText = QStringLiteral("The keyboard will be restored to its factory settings; "
                                                "every key assignment, macro and lighting mode is lost.");
        box.setMsgInfo(longText, QStringLiteral("Factory restore"), 2);
        QCOMPARE(box.windowTitle(), QStringLiteral("Factory restore"));
        QLabel* title = labelWithText(&box, QStringLiteral("Factory restore"));
        QVERIFY(title);
        QCOMPARE(title->geometry(), QRect(QPoint(40, 5), QPoint(339, 34)));
        QCOMPARE(title->alignment(), Qt::Alignment(Qt::AlignCenter));
        QLabel* text = labelWithText(&box, longText);
        QVERIFY(text);
        // The message area ends at 155, above the buttons that start at 160, and the long text has
        // to wrap inside its 300 pixels.
        QCOMPARE(text->geometry(), QRect(QPoint(40, 40), QPoint(339, 155)));
        QVERIFY(text->wordWrap());
        QCOMPARE(text->alignment(), Qt::Alignment(Qt::AlignCenter));
    }

    void results_data()
    {
        QTest::addColumn<int>("type");
        // 0 first button, 1 second button, 2 Escape, 3 Return, 4 keypad Enter
        // (each key followed by Escape when the dialog is still open)
        QTest::addColumn<int>("action");
        QTest::addColumn<int>("result");
        QTest::newRow("OK") << 1 << 0 << 1;
        QTest::newRow("YES") << 2 << 0 << 1;
        QTest::newRow("NO") << 2 << 1 << 0;
        QTest::newRow("Escape on OK") << 1 << 2 << 0;
        QTest::newRow("Escape on question") << 2 << 2 << 0;
        QTest::newRow("Return on OK") << 1 << 3 << 1;
        QTest::newRow("keypad Enter on OK") << 1 << 4 << 1;
        // Return leaves the question open, so the Escape that follows closes it. The 0 comes from
        // Escape, where an accepted Return would have given 1.
        QTest::newRow("Return on question answers nothing") << 2 << 3 << 0;
        QTest::newRow("keypad Enter on question answers nothing") << 2 << 4 << 0;
    }

    void results()
    {
        QFETCH(int, type);
        QFETCH(int, action);
        QFETCH(int, result);
        auto* box = new UIMessageBox(nullptr);
        box->setMsgInfo(QStringLiteral("text"), QStringLiteral("title"), type);
        // This has to be queued before exec, which does not return until the action has closed the
        // dialog.
        whenShown(box, [box, action]() {
            const QList<MButton*> buttons = box->findChildren<MButton*>();
            if (action >= 2) {
                if (action == 3)
                    QTest::keyClick(box, Qt::Key_Return);
                if (action == 4)
                    QTest::keyClick(box, Qt::Key_Enter, Qt::KeypadModifier);
                // After Return on an OK box the dialog is already gone and no Escape is sent. If
                // it is still open, Escape is what ends exec; without it the case would hang.
                if (box->isVisible())
                    QTest::keyClick(box, Qt::Key_Escape);
            } else {
                // For actions 0 and 1 the number is also the button's index: 0 is OK or YES, 1 is
                // NO. Rows with action 1 need type 2.
                MButton* button = buttons.at(action);
                QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
            }
        });
        // Runs the dialog's event loop, in which the queued action fires, and gives the result as
        // 1 for OK or YES and 0 otherwise.
        QCOMPARE(box->exec(), result);
        delete box;
    }

    void draggingFromTheTitleMovesTheDialog()
    {
        UIMessageBox box(nullptr);
        box.setMsgInfo(QStringLiteral("text"), QStringLiteral("title"), 1);
        box.move(100, 100);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        // The window system may place the window late, so the drag starts only once the position
        // is known.
        QTRY_COMPARE(box.pos(), QPoint(100, 100));

        // The title label passes its presses to the dialog.
        QLabel* title = labelWithText(&box, QStringLiteral("title"));
        press(title, QPointF(20, 5));
        // The pointer goes from 20, 5 to 70, 35, a step of 50, 30, which takes the dialog from
        // 100, 100 to 150, 130.
        move(title, QPointF(70, 35));
        QTRY_COMPARE(box.pos(), QPoint(150, 130));
        release(title, QPointF(70, 35));
        // After the release moves do nothing.
        move(title, QPointF(120, 60), Qt::NoButton);
        QCoreApplication::processEvents();  // any move it made has arrived
        QCOMPARE(box.pos(), QPoint(150, 130));

        // Other buttons do not drag.
        press(&box, QPointF(20, 5), Qt::RightButton);
        // If the right button dragged, this step of 40 would put the dialog at 190, 130.
        move(&box, QPointF(60, 5), Qt::RightButton);
        release(&box, QPointF(60, 5), Qt::RightButton);
        QCoreApplication::processEvents();  // any move it made has arrived
        QCOMPARE(box.pos(), QPoint(150, 130));
    }

    void pressingAButtonDoesNotDrag()
    {
        UIMessageBox box(nullptr);
        box.setMsgInfo(QStringLiteral("text"), QStringLiteral("title"), 2);
        box.move(100, 100);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QTRY_COMPARE(box.pos(), QPoint(100, 100));
        // The first button found is YES, as the captions case checks.
        MButton* yes = box.findChildren<MButton*>().at(0);
        QSignalSpy finished(&box, SIGNAL(finished(int)));
        press(yes, QPointF(5, 5));
        // Taken as a drag, this step of 55, 35 would move the dialog to 155, 135.
        move(yes, QPointF(60, 40));
        QCoreApplication::processEvents();  // any move it made has arrived
        QCOMPARE(box.pos(), QPoint(100, 100));
        // The button is only 30 high, so a release at height 40 lies below it.
        release(yes, QPointF(60, 40)); // released off the button: no click
        QCOMPARE(finished.count(), 0);
    }
};

ARDEL_TEST_MAIN(TestMessageBox)
#include "tst_messagebox.moc"
