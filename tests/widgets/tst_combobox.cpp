/*
 * Checks a skinned combo box, its item delegate and its style proxy by reading pixels and style
 * options. The skin is a row of four frames, of which 0 is expected when idle, 1 under the pointer
 * and 3 when disabled; blank samples tell the painted borders from the open centre. The alignment
 * given to the box reaches the current text, and the delegate and proxy are checked for centring
 * on their own. The last test guards ownership: wrapping the application style must not hand it
 * over to the proxy.
 */
#include "TestMain.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QPointer>
#include <QStandardItemModel>
#include <QStyleFactory>

#include "WidgetFixtures.h"
#include "widgets/MComboxBox.h"

using namespace fixtures;

namespace {

// Exposes the delegate's style option.
class ProbeDelegate : public AlignDelegate
{
public:
    using AlignDelegate::AlignDelegate;
    // initStyleOption is protected in the base class, so a subclass has to call it and hand the
    // filled option to the test.
    QStyleOptionViewItem optionFor(const QModelIndex& index) const
    {
        QStyleOptionViewItem option;
        initStyleOption(&option, index);
        return option;
    }
};

// Counts exact matches, alpha included, so blended edge pixels of text are left out.
int countColour(const QImage& image, const QColor& colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, y) == colour ? 1 : 0;
    return count;
}

} // namespace

class TestComboBox : public QObject
{
    Q_OBJECT
private slots:
    void enabledBoxStretchesTheCurrentFrame()
    {
        QWidget host;
        auto* box = new MComboxBox(&host);
        box->setPixmap(sprite(QStringLiteral("combo.png"), 656, 30), 6);
        box->setTextAligment(Qt::AlignCenter);
        box->setGeometry(0, 0, 280, 30);

        // Frame 0: 6-pixel borders left, top and bottom, a 40-pixel right part,
        // and a centre that is not painted.
        QCOMPARE(pixel(box, 0, 15), kFrame[0]);
        // The samples sit on both sides of the cuts: x 5 and 6 at the left, y 5 and 6 at the top,
        // and x 239 and 240, where the 40-pixel right part begins (280 - 40).
        QCOMPARE(pixel(box, 5, 15), kFrame[0]);
        QVERIFY(blank(box, 6, 15));
        QCOMPARE(pixel(box, 140, 5), kFrame[0]);
        QCOMPARE(pixel(box, 140, 24), kFrame[0]);
        QVERIFY(blank(box, 140, 6));
        QVERIFY(blank(box, 239, 15));
        QCOMPARE(pixel(box, 240, 15), kFrame[0]);
        QCOMPARE(pixel(box, 279, 15), kFrame[0]);

        enter(box);
        QCOMPARE(pixel(box, 250, 15), kFrame[1]);
        leave(box);
        QCOMPARE(pixel(box, 250, 15), kFrame[0]);
    }

    void disabledBoxUsesFrameThreeAndGreyText()
    {
        QWidget host;
        auto* box = new MComboxBox(&host);
        box->setPixmap(sprite(QStringLiteral("combo.png"), 656, 30), 6);
        box->setTextAligment(Qt::AlignCenter);
        box->setGeometry(0, 0, 280, 30);
        QFont font = box->font();
        // Large bold strokes contain fully covered pixels, which countColour needs to find the
        // exact grey.
        font.setPixelSize(22);
        font.setBold(true);
        box->setFont(font);
        box->addItem(QStringLiteral("HHHHHH"));
        box->setEnabled(false);

        // Disabled: 6-pixel borders on all four sides.
        QCOMPARE(pixel(box, 2, 15), kFrame[3]);
        QCOMPARE(pixel(box, 274, 15), kFrame[3]);
        // When enabled, x 250 lies in the painted right part; here it is centre, as the right
        // border starts at 280 - 6 = 274.
        QVERIFY(blank(box, 250, 15));
        const QImage image = render(box);
        QVERIFY(countColour(image, QColor(128, 128, 128)) > 20);
        QCOMPARE(countColour(image, QColor(255, 255, 255)), 0);

        // Hover and clicks change nothing.
        enter(box);
        press(box, QPointF(100, 15));
        QCOMPARE(pixel(box, 2, 15), kFrame[3]);
    }

    void currentTextIsDrawnWithTheAlignment()
    {
        QWidget host;
        auto* box = new MComboxBox(&host);
        box->setPixmap(sprite(QStringLiteral("combo.png"), 656, 30), 6);
        box->setGeometry(0, 0, 280, 30);
        box->addItem(QStringLiteral("I"));
        QFont font = box->font();
        font.setPixelSize(20);
        box->setFont(font);

        // Renders anew on each call and returns the leftmost and rightmost column with ink, or -1
        // for both if there is none. The scan stays within x 6..239 and y 6..23, the open centre,
        // so the skin isn't taken for text.
        auto textColumns = [&]() {
            const QImage image = render(box);
            int first = -1;
            int last = -1;
            for (int x = 6; x < 240; ++x) {
                for (int y = 6; y < 24; ++y) {
                    if (image.pixelColor(x, y).alpha() > 0) {
                        if (first < 0)
                            first = x;
                        last = x;
                    }
                }
            }
            return qMakePair(first, last);
        };
        // Left-aligned by default, from x 5.
        QVERIFY(textColumns().first < 12);
        // Centred between x 5 and 274.
        box->setTextAligment(Qt::AlignCenter);
        const auto centred = textColumns();
        QVERIFY2(qAbs((centred.first + centred.second) / 2 - 140) <= 3,
                 qPrintable(QStringLiteral("%1..%2").arg(centred.first).arg(centred.second)));

        // An empty current text draws only the skin.
        box->clear();
        QCOMPARE(textColumns().first, -1);
    }

    void cornerZeroDrawsFramesAtNaturalSize()
    {
        QWidget host;
        auto* box = new MComboxBox(&host);
        box->setPixmap(sprite(QStringLiteral("combo.png"), 656, 30), 0);
        box->setGeometry(0, 0, 280, 40);
        // 656 / 4 gives frames 164 wide and 30 high, so (163, 29) is the last painted pixel and
        // the rest of the 280 x 40 box stays blank.
        QCOMPARE(pixel(box, 163, 29), kFrame[0]);
        QVERIFY(blank(box, 164, 15));
        QVERIFY(blank(box, 100, 30));
        box->setEnabled(false);
        QCOMPARE(pixel(box, 100, 15), kFrame[3]);
    }

    void popupItemsTakeTheAlignment()
    {
        QStandardItemModel model;
        model.appendRow(new QStandardItem(QStringLiteral("a")));
        ProbeDelegate delegate(Qt::AlignCenter, nullptr);
        QCOMPARE(delegate.optionFor(model.index(0, 0)).displayAlignment, Qt::Alignment(Qt::AlignCenter));

        QWidget host;
        auto* box = new MComboxBox(&host);
        box->addItems({ QStringLiteral("2052"), QStringLiteral("1033") });
        box->setTextAligment(Qt::AlignCenter);
        auto* current = dynamic_cast<AlignDelegate*>(box->itemDelegate());
        QVERIFY(current);
        // With the box as parent, the delegate is deleted along with it.
        QCOMPARE(current->parent(), box);

        host.resize(400, 300);
        box->setGeometry(10, 10, 280, 30);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        box->showPopup();
        // The row height is read with the popup open, and 36 is expected although the box itself
        // is 30 high.
        QCOMPARE(box->view()->visualRect(box->model()->index(0, 0)).height(), 36);
        box->hidePopup();
    }

    void proxyCentresItemText()
    {
        AlignComboBoxProxy proxy(QApplication::style());
        QImage canvas(200, 30, QImage::Format_ARGB32);
        canvas.fill(Qt::white);
        {
            QPainter painter(&canvas);
            QPalette palette;
            palette.setColor(QPalette::WindowText, Qt::black);
            proxy.drawItemText(&painter, canvas.rect(), Qt::AlignLeft | Qt::AlignTop, palette, true,
                               QStringLiteral("MMMM"), QPalette::WindowText);
        }
        int first = -1;
        for (int x = 0; x < 200 && first < 0; ++x)
            for (int y = 0; y < 30; ++y)
                if (canvas.pixelColor(x, y) != QColor(Qt::white))
                    first = x;
        // The call asked for left and top. Centred text starts at (200 - width) / 2, so text
        // narrower than 100 pixels must start beyond 50.
        QVERIFY2(first > 50, qPrintable(QString::number(first)));
    }

    void proxyNeverTakesOverAStyleItDidNotMake()
    {
        QStyle* appStyle = QApplication::style();
        // QProxyStyle takes ownership of the style passed to it, so wrapping the application style
        // directly would delete it together with the proxy. The guard turns null if that happens.
        QPointer<QStyle> guard(appStyle);
        QObject* parentBefore = appStyle->parent();
        {
            AlignComboBoxProxy proxy(appStyle);
            QVERIFY(proxy.baseStyle() != appStyle);
            QCOMPARE(appStyle->parent(), parentBefore);
            QCOMPARE(appStyle->proxy(), appStyle);
        }
        // The box dies with its host at the end of a round, so damage done on destruction shows up
        // in the checks after the loop.
        for (int i = 0; i < 3; ++i) {
            QWidget host;
            auto* box = new MComboxBox(&host);
            box->setPixmap(sprite(QStringLiteral("combo.png"), 656, 30), 6);
            box->addItem(QStringLiteral("x"));
            box->resize(280, 30);
            render(box);
            box->setDefaultStyleSheet();
            render(box);
        }
        QVERIFY(!guard.isNull());
        QCOMPARE(QApplication::style(), appStyle);
        QCOMPARE(appStyle->parent(), parentBefore);
        QCOMPARE(appStyle->proxy(), appStyle);
        // A widget that never had a combo box still paints with the style.
        QWidget plain;
        plain.resize(10, 10);
        plain.grab();
    }
};

ARDEL_TEST_MAIN(TestComboBox)
#include "tst_combobox.moc"
