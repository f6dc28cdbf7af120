/*
 * Connects signals and slots of the widget kit by their string signatures and requires each
 * connection to succeed. Such strings are looked up at run time, so a renamed signal or a changed
 * argument list still compiles and shows up here instead. No signal is triggered on purpose; what
 * counts is the result of connect.
 */
#include "TestMain.h"

#include <QButtonGroup>

#include "widgets/CirclePalette.h"
#include "widgets/ColorButton.h"
#include "widgets/GIFPlayCtrl.h"
#include "widgets/ImageButton.h"
#include "widgets/MButton.h"
#include "widgets/MComboxBox.h"
#include "widgets/MEdit.h"
#include "widgets/MEditInput.h"
#include "widgets/PaletteBar.h"
#include "widgets/SliderCtrl.h"
#include "widgets/SwitchButton.h"
#include "widgets/UIMessageBox.h"
#include "widgets/VerticalScroll.h"
#include "widgets/tabButton.h"

// Stands in for a view: slots with the argument lists the views use.
class Receiver : public QObject
{
    Q_OBJECT
public slots:
    // The bodies are empty because the lookup needs just the name and argument types. A slot may
    // take fewer arguments than the signal sends, but the types it does take must match.
    void slot_none() {}
    void slot_int(int) {}
    void slot_bool(bool) {}
    void slot_int_bool(int, bool) {}
    void slot_colour(QColor) {}
};

// The views connect to the kit by string signatures; a signature that does
// not exist would only show as a warning, which the test main turns into a
// failure. This connects every one the views rely on.
class TestSignatures : public QObject
{
    Q_OBJECT
private slots:
    void viewsCanConnectByName()
    {
        // The host owns the widgets created with new below. It is declared first and so destroyed
        // last, after the receiver, the group and the message box.
        QWidget host;
        Receiver r;
        QVERIFY(connect(new CirclePalette(&host), SIGNAL(signal_palette_change_value(QColor)), &r,
                        SLOT(slot_colour(QColor))));
        QVERIFY(connect(new CirclePalette(&host), SIGNAL(signal_palette_value(QColor)), &r, SLOT(slot_colour(QColor))));
        auto* slider = new SliderCtrl(&host);
        QVERIFY(connect(slider, SIGNAL(signal_slider_change(int)), &r, SLOT(slot_int(int))));
        QVERIFY(connect(slider, SIGNAL(signal_slider_process(int)), &r, SLOT(slot_int(int))));
        QVERIFY(connect(new PaletteBar(&host), SIGNAL(signal_palettepar_value()), &r, SLOT(slot_none())));
        QVERIFY(connect(new VerticalScroll(&host), SIGNAL(signal_scroll_changepos(int)), &r, SLOT(slot_int(int))));
        auto* edit = new MEdit(&host);
        QVERIFY(connect(edit, SIGNAL(signal_edit_beg()), &r, SLOT(slot_none())));
        QVERIFY(connect(edit, SIGNAL(signal_edit_end()), &r, SLOT(slot_none())));
        QVERIFY(connect(edit, SIGNAL(editingFinished()), &r, SLOT(slot_none())));
        auto* input = new MEditInput(&host);
        QVERIFY(connect(input, SIGNAL(signal_edit_beg()), &r, SLOT(slot_none())));
        QVERIFY(connect(input, SIGNAL(signal_edit_end()), &r, SLOT(slot_none())));
        QVERIFY(connect(new MButton(&host), SIGNAL(clicked()), &r, SLOT(slot_none())));
        QVERIFY(connect(new ImageButton(&host), SIGNAL(clicked()), &r, SLOT(slot_none())));
        QVERIFY(connect(new tabButton(&host), SIGNAL(clicked()), &r, SLOT(slot_none())));
        QVERIFY(connect(new SwitchButton(&host), SIGNAL(clicked()), &r, SLOT(slot_none())));
        auto* combo = new MComboxBox(&host);
        QVERIFY(connect(combo, SIGNAL(currentIndexChanged(int)), &r, SLOT(slot_int(int))));
        // The group does not own its buttons; the ColorButton belongs to the host. The id 0 given
        // here is the int that the group's signal carries for this button.
        QButtonGroup group;
        group.addButton(new ColorButton(&host), 0);
        QVERIFY(connect(&group, SIGNAL(buttonToggled(int, bool)), &r, SLOT(slot_int_bool(int, bool))));

        // The kit's own slots.
        UIMessageBox box(&host);
        // Here the kit is on the receiving end. The destroyed() signal serves as a source because
        // each QObject has it and it can be connected without arguments.
        QVERIFY(connect(&r, SIGNAL(destroyed()), &box, SLOT(slot_click_ok())));
        QVERIFY(connect(&r, SIGNAL(destroyed()), &box, SLOT(slot_click_no())));
        auto* preview = new GIFPlayCtrl(&host);
        // The timer has to exist as soon as the preview is constructed, since it is used here as
        // the sender without any further setup.
        QVERIFY(connect(preview->m_timer, SIGNAL(timeout()), preview, SLOT(nextFrame())));
        // A null slot matches any slot of the box, so both connections above are removed and
        // destroying the receiver cannot trigger either click slot.
        disconnect(&r, SIGNAL(destroyed()), &box, nullptr);
    }
};

ARDEL_TEST_MAIN(TestSignatures)
#include "tst_signatures.moc"
