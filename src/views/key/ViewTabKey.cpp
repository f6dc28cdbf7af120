/*
 * Shows a keyboard as a picture, lets the user press a key on it and assign a function to that
 * key, and switches between pages for the keymap, layout options, layout documents, key test and
 * lighting. A press on the picture is kept in m_cur_key; a click in the function catalogue then
 * goes through addKeyMacro into DeviceDB, onto the key's legend and out as a KeyStored task.
 * loadDevice sets m_model_type first, and the database, the picture and the Light row all follow
 * from it. Work arrives as task codes in execute_task and leaves through signal_keyview_task.
 * init_ui builds the widgets, so methods that may run earlier test a widget pointer first.
 */
#include "views/key/ViewTabKey.h"

#include <QButtonGroup>
#include <QFontMetrics>
#include <QLabel>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

#include "widgets/GData.h"
#include "device/ProtocolData.h"
#include "device/SupportedModels.h"
#include "layouts/LayoutRoutines.h"
#include "layouts/LayoutTarget.h"
#include "layouts/ModelLayouts.h"
#include "store/DeviceDB.h"
#include "store/StoreVocabulary.h"
#include "views/key/FunctionCategories.h"
#include "views/key/KeyFuncControl.h"
#include "views/key/KeyLayerList.h"
#include "views/key/KeyTypeList.h"
#include "views/key/KeyTypeTab.h"
#include "views/key/KeyValueList.h"
#include "views/key/KeyboardCtrl.h"
#include "views/key/KeyboardTestCtrl.h"
#include "widgets/CirclePalette.h"
#include "widgets/ColorButton.h"
#include "widgets/CustomArea.h"
#include "widgets/MButton.h"
#include "widgets/MComboxBox.h"
#include "widgets/MEdit.h"
#include "widgets/SliderCtrl.h"
#include "widgets/StoreMessage.h"
#include "widgets/SwitchButton.h"
#include "widgets/TaskCodes.h"

namespace {

// addKeyMacro stores an assignment with this function code under an empty description, so the key
// is drawn without a caption unless legendOf supplies one.
constexpr int kFillerCode = 3;

// Pages of the navigation list.
enum Page { kPageKeymap = 1, kPageLayouts = 2, kPageDocuments = 3, kPageKeyTest = 4, kPageLight = 5 };

// Legends of four modifiers while the keyboard is in its Mac layout.
QString macLegend(int code)
{
    switch (code) {
    case 0xA2: return QStringLiteral("Cmd_L");
    case 0xA3: return QStringLiteral("Opt_L");
    case 0xA4: return QStringLiteral("Cmd_R");
    case 0xA7: return QStringLiteral("Ctrl_R");
    // An empty string means the code has no Mac legend, and legendOf then keeps the caption it was
    // given.
    default: return QString();
    }
}

// Navigation rows: text number at start, icon, page.
struct NavigationRow
{
    // Number looked up through lan, not the text itself, so the table holds for every language.
    int text;
    const char* icon;
    int page;
};

// The order matters as well as the content: setItemText and setItemShow address a row by its
// position from 0, while clicks are handled by page number from 1. The lighting entry, for
// instance, is row 4 but page 5.
constexpr NavigationRow kNavigationRows[] = {
    { 910, ":/theme/theme1/icon/list_icon_key.png", kPageKeymap },
    { 911, ":/theme/theme1/icon/list_icon_layout.png", kPageLayouts },
    { 912, ":/theme/theme1/icon/list_icon_doc.png", kPageDocuments },
    { 913, ":/theme/theme1/icon/list_icon_keytest.png", kPageKeyTest },
    { 909, ":/theme/theme1/icon/list_icon_light.png", kPageLight },
};
// The fifth row reads "Light" after a language switch.
constexpr int kNavigationTexts[] = { 910, 911, 912, 913, 980 };

// Catalogue tabs: text number and width.
constexpr int kCatalogueTabTexts[] = { 921, 922, 923, 924, 925, 926 };
// Paired by position with kCatalogueTabTexts. init_ui reads both arrays for positions 0 to 5, so a
// tab added to one needs its entry in the other and a higher loop limit.
constexpr int kCatalogueTabWidths[] = { 72, 72, 77, 82, 92, 72 };

// Navigation rows the device load shows and hides.
constexpr int kRowLayouts = 1;
// A row position, not a page number: position 4 here is the row that opens kPageLight, which is 5.
constexpr int kRowLight = 4;

// Preset swatches 1..8.
constexpr QRgb kSwatchColours[8] = {
    qRgb(255, 0, 0), qRgb(255, 0, 252), qRgb(126, 0, 255), qRgb(0, 0, 255),
    qRgb(0, 137, 253), qRgb(0, 252, 255), qRgb(51, 153, 51), qRgb(0, 255, 0),
};

const char kDimLabelStyle[] = "color:#737373;";
const char kSwitchOn[] = ":/theme/theme1/img_switch_on.png";
const char kSwitchOff[] = ":/theme/theme1/img_switch_off.png";
const char kColorEditStyle[] = "QLineEdit {background-color: #6d6d6d; border:0px solid #f0f0f0; "
                               "border-radius:0px; color:#ffffff;combobox-popup:0;}";

// The text is fetched in the language current at the call. Widgets keep the string they were
// given, which is why resetLanguage has to fetch and set the texts again.
QString lan(int id)
{
    return GData::GDataInst().GetLan(id);
}

// The label starts hidden because it belongs to a page that is not open at start; the uishow
// methods reveal it. The parent owns it, so nobody deletes it by hand.
QLabel* makeLabel(QWidget* parent, const QRect& geometry, const QString& text, bool dim = true)
{
    auto* label = new QLabel(parent);
    label->setGeometry(geometry);
    label->setText(text);
    if (dim)
        label->setStyleSheet(QString::fromLatin1(kDimLabelStyle));
    label->hide();
    return label;
}

// Builds a switch that is off and hidden. The layout switches get their real state later, when a
// layout routine reports it through LayoutForwarder.
SwitchButton* makeSwitch(QWidget* parent, const QRect& geometry)
{
    auto* button = new SwitchButton(parent);
    button->setGeometry(geometry);
    button->setPixmap(QString::fromLatin1(kSwitchOn), QString::fromLatin1(kSwitchOff));
    button->setCheck(false);
    // A click must not take the keyboard focus from the view.
    button->setFocusPolicy(Qt::NoFocus);
    button->hide();
    return button;
}

// The caption also serves as the tooltip. The last two colours of setColor are the same near
// black, so only the normal colour differs from one button to another.
MButton* makeCaptionButton(QWidget* parent, const QRect& geometry, const char* sprite, const QString& caption,
                           const QColor& normal)
{
    auto* button = new MButton(parent);
    button->setGeometry(geometry);
    button->setPixmap(QString::fromLatin1(sprite), 16);
    button->setText(caption);
    button->setColor(normal, QColor(0x05, 0x05, 0x05), QColor(0x05, 0x05, 0x05));
    button->setToolTip(caption);
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::NoFocus);
    button->hide();
    return button;
}

} // namespace

// What the layout routines drive: the picture through the view's
// forwarders, and the layout-option switches.
class ViewTabKey::LayoutForwarder : public ardel::layouts::LayoutTarget, public ardel::layouts::KeyTestTarget
{
public:
    // Keeps only a reference, so the forwarder must not be used after the view is gone. Widget
    // pointers are read from the view at each call, which allows the forwarder to be created
    // before init_ui has built the widgets.
    explicit LayoutForwarder(ViewTabKey& view)
        : m_view(view)
    {
    }

    void clearAllKeys() override
    {
        if (m_view.m_keyboard)
            m_view.m_keyboard->clearAllKeys();
    }
    void setWidthAndHeight(int w, int h) override
    {
        if (m_view.m_keyboard)
            m_view.m_keyboard->setWidthAndHeight(w, h);
    }
    void addKeyItem(const QString& name, const QString& desc, int code, const QRect& rect,
                    const QString& image) override
    {
        m_view.addKeyItem(name, desc, code, rect, image);
    }
    void setKeyLayout(int code, const QString& name, const QString& desc, const QRect& rect,
                      const QString& image) override
    {
        m_view.setKeyLayout(code, name, desc, rect, image);
    }
    void removeKeyItem(int code) override { m_view.removeKeyItem(code); }
    void setISOLayout(bool iso) override { m_view.setISOLayout(iso); }

    // These three calls travel from the layout routine to the screen: they make the switches show
    // the layout that was actually drawn.
    void setIsoEnterSwitch(bool on) override { setSwitch(m_view.m_switch_ansiisoenter, on); }
    void setSplitBackspaceSwitch(bool on) override { setSwitch(m_view.m_switch_splitbackspace, on); }
    void setSplitLeftShiftSwitch(bool on) override { setSwitch(m_view.m_switch_splitleftshift, on); }

    void clearAllTestKeys() override
    {
        if (m_view.m_keytest)
            m_view.m_keytest->clearAllKeys();
    }
    // The tester has a size and a key set separate from the main picture, so loading one board
    // leaves the other as it is.
    void setTestWidthAndHeight(int w, int h) override
    {
        if (m_view.m_keytest)
            m_view.m_keytest->setWidthAndHeight(w, h);
    }
    void addTestKeyItem(const QString& label, int code, const QRect& rect, const QString& image) override
    {
        m_view.addTestKeyItem(label, code, rect, image);
    }

    void repaintKeyboard() override
    {
        if (m_view.m_keyboard)
            m_view.m_keyboard->update();
    }

private:
    // The null test lets a layout routine run before init_ui has created the switches.
    static void setSwitch(SwitchButton* button, bool on)
    {
        if (button)
            button->setCheck(on);
    }

    ViewTabKey& m_view;
};

// The forwarder receives *this while the view is still under construction. That works because its
// constructor stores the reference and calls nothing on it.
ViewTabKey::ViewTabKey(QWidget* parent)
    : QWidget(parent)
    , m_layout_target(new LayoutForwarder(*this))
{
    setPalette(QPalette(QColor(30, 30, 30)));
    setAutoFillBackground(true);
    // StrongFocus lets the view take the keyboard by click or Tab.
    setFocusPolicy(Qt::StrongFocus);
}

// The widgets made in init_ui are children of the view, so QWidget's destructor deletes them after
// this body has run.
ViewTabKey::~ViewTabKey()
{
    uninit_ui();
    m_seen_devices.clear();
}

// ---------------------------------------------------------------------------
// Screen

void ViewTabKey::init_ui()
{
    // Positions are worked out once from the size at this moment, so the view needs its final size
    // before the call. From the right edge the name box covers W-130 to W-69, the previous button
    // W-62 to W-33 and the next button W-33 to W-4. Call it once: a second run would add a second
    // set of child widgets over the first.
    const int W = width();
    const int H = height();

    m_area_vline = new CustomArea(this);
    m_area_vline->setGeometry(180, 0, 2, H - 1);
    m_area_vline->setAreaColor(QColor(52, 52, 52));

    m_area_hline = new CustomArea(this);
    m_area_hline->setGeometry(182, H - 250, W - 183, 2);
    m_area_hline->setAreaColor(QColor(52, 52, 52));

    m_list_keytype = new KeyTypeList(this);
    m_list_keytype->setGeometry(0, 0, 180, H - 1);
    for (const NavigationRow& row : kNavigationRows)
        m_list_keytype->addItem(lan(row.text), QString::fromLatin1(row.icon), row.page);
    m_list_keytype->setSelectKeyType(0);

    m_list_keylayer = new KeyLayerList(this);
    m_list_keylayer->setGeometry(220, 15, 139, 20);
    m_list_keylayer->setText(QStringLiteral("LAYER"));
    // Layers are numbered from 0 to 3. The same number is used as m_cur_layer in the store
    // queries, so the row shows exactly what is queried.
    for (int layer = 0; layer < 4; ++layer)
        m_list_keylayer->addKeyLayer(QString::number(layer), layer);

    m_label_devicebkg = new QLabel(this);
    m_label_devicebkg->setGeometry(W - 130, 0, 61, 24);
    m_label_devicebkg->setStyleSheet(QStringLiteral(
        "border-image:url(:/theme/theme1/bkg_devicename.png) 8 8 8 8 stretch stretch; border-width: 8px 8px 8px 8px;"));

    m_label_devicename = new QLabel(this);
    m_label_devicename->setGeometry(W - 130, 0, 61, 24);
    m_label_devicename->setText(QStringLiteral("Ardel65"));
    m_label_devicename->setAlignment(Qt::AlignCenter);
    m_label_devicename->setStyleSheet(QStringLiteral("color:#050505;"));

    m_btn_predevice = new MButton(this);
    m_btn_predevice->setGeometry(W - 62, 0, 29, 25);
    m_btn_predevice->setPixmap(QStringLiteral(":/theme/theme1/btn_predevice.png"), 0);
    m_btn_predevice->setToolTip(lan(914));
    m_btn_predevice->setCursor(Qt::PointingHandCursor);
    m_btn_predevice->setFocusPolicy(Qt::NoFocus);

    m_btn_nextdevice = new MButton(this);
    m_btn_nextdevice->setGeometry(W - 33, 0, 29, 25);
    m_btn_nextdevice->setPixmap(QStringLiteral(":/theme/theme1/btn_nextdevice.png"), 0);
    m_btn_nextdevice->setToolTip(lan(915));
    m_btn_nextdevice->setCursor(Qt::PointingHandCursor);
    m_btn_nextdevice->setFocusPolicy(Qt::NoFocus);

    m_label_kbframe = new QLabel(this);
    m_label_kbframe->setGeometry(215, 50, 942, 345);
    m_label_kbframe->setStyleSheet(QStringLiteral(
        "border-image: url(:/theme/theme1/kb_frame.png) 8 8 8 8 stretch stretch; border-width: 8px 8px 8px 8px;"));

    m_keyboard = new KeyboardCtrl(this);
    // Same rectangle as the frame label created just before. Siblings created later lie on top, so
    // the frame has to come first to stay behind the keys.
    m_keyboard->setGeometry(215, 50, 942, 345);
    m_keyboard->setKeyboardMode(1);
    m_keyboard->setNullKeyImage(QStringLiteral(":/theme/theme1/key/key_null.png"));
    m_keyboard->setKeyBkgImage(QStringLiteral(":/theme/theme1/key/key_bkg_50.png"),
                               QStringLiteral(":/theme/theme1/key/key_hover_bkg_50.png"));
    m_keyboard->setISOKeyBkgImage(QStringLiteral(":/theme/theme1/key/key_iso_bkg_50.png"),
                                  QStringLiteral(":/theme/theme1/key/key_iso_hover_bkg_50.png"));

    // KEYMAP page.
    m_tab_keytype = new KeyTypeTab(this);
    m_tab_keytype->setGeometry(220, 435, 500, 20);
    for (int i = 0; i < 6; ++i)
        m_tab_keytype->addItem(lan(kCatalogueTabTexts[i]), kCatalogueTabWidths[i]);
    m_tab_keytype->setSelectKeyType(0);

    // Shares its rectangle with m_list_keyvalue below, so only one of the two may be visible.
    // slot_keytype_tab_leftbuttondown swaps them according to the chosen tab.
    m_keyfunc = new KeyFuncControl(this);
    m_keyfunc->setGeometry(220, 465, W - 225, H - 470);
    m_keyfunc->initItemInfo();

    m_list_keyvalue = new KeyValueList(this);
    m_list_keyvalue->setGeometry(220, 465, W - 225, H - 470);
    m_list_keyvalue->hide();

    // LAYOUTS page: the option labels are fixed English in every language.
    m_label_ansiisoenter = makeLabel(this, QRect(240, 445, 200, 36), QStringLiteral("ANSI/ISO Enter"));
    m_label_splitbackspace = makeLabel(this, QRect(240, 481, 200, 36), QStringLiteral("Split Backsapce"));
    m_label_splitleftshift = makeLabel(this, QRect(240, 517, 200, 36), QStringLiteral("Split Left Shift"));
    m_label_splitrightshift = makeLabel(this, QRect(240, 553, 200, 36), QStringLiteral("Split Right Shift"));
    // Each switch sits at the height of its label, and the rows are 36 apart: 445, 481, 517, 553.
    m_switch_ansiisoenter = makeSwitch(this, QRect(W - 80, 445, 37, 20));
    m_switch_splitbackspace = makeSwitch(this, QRect(W - 80, 481, 37, 20));
    m_switch_splitleftshift = makeSwitch(this, QRect(W - 80, 517, 37, 20));
    m_switch_splitrightshift = makeSwitch(this, QRect(W - 80, 553, 37, 20));

    // DOCUMENTS page
    m_label_savelayout = makeLabel(this, QRect(240, 445, 200, 36), lan(930));
    m_label_loadlayout = makeLabel(this, QRect(240, 481, 200, 36), lan(931));
    m_btn_savelayout = makeCaptionButton(this, QRect(W - 130, 445, 90, 25), ":/theme/theme1/img_button3.png",
                                         lan(932), QColor(0xFF, 0xD9, 0xAB));
    m_btn_loadlayout = makeCaptionButton(this, QRect(W - 130, 481, 90, 25), ":/theme/theme1/img_button3.png",
                                         lan(933), QColor(0xFF, 0xD9, 0xAB));

    // KEYTEST page: the Reset button takes the layer row's place.
    m_btn_resetkeytest = makeCaptionButton(this, QRect(220, 15, 100, 30), ":/theme/theme1/img_button2.png",
                                           lan(936), QColor(Qt::white));
    m_keytest = new KeyboardTestCtrl(this);
    // Lies inside the frame label, 20 in from each side: the frame runs from 215 to 1157 and the
    // tester from 235 to 1137. The frame therefore stays visible around whichever board is
    // showing.
    m_keytest->setGeometry(235, 85, 902, 290);
    m_keytest->setKeyBkgImage(QStringLiteral(":/theme/theme1/key/key_bkg_50.png"),
                              QStringLiteral(":/theme/theme1/key/key_hover_bkg_50.png"));
    m_keytest->hide();

    // LIGHT page
    m_label_lighteffect = makeLabel(this, QRect(240, 445, 150, 30), lan(981));
    m_combox_lighteffect = new MComboxBox(this);
    m_combox_lighteffect->setGeometry(240, 475, 280, 30);
    m_combox_lighteffect->setPixmap(QStringLiteral(":/theme/theme1/img_combobox.png"), 6);
    m_combox_lighteffect->setTextAligment(Qt::AlignCenter);
    m_combox_lighteffect->hide();
    m_label_brightness = makeLabel(this, QRect(240, 515, 150, 30), lan(990));
    m_slider_brightness = new SliderCtrl(this);
    m_slider_brightness->setGeometry(240, 545, 280, 40);
    m_slider_brightness->setPixmap(QStringLiteral(":/theme/theme1/img_thumb.png"),
                                   QStringLiteral(":/theme/theme1/img_slider_back.png"));
    // A starting position for the thumb. The slot is connected further down, so setting it here
    // does not reach the slot.
    m_slider_brightness->setProcess(5);
    m_slider_brightness->hide();
    m_label_speed = makeLabel(this, QRect(240, 585, 150, 30), lan(991));
    m_slider_speed = new SliderCtrl(this);
    m_slider_speed->setGeometry(240, 615, 280, 40);
    m_slider_speed->setPixmap(QStringLiteral(":/theme/theme1/img_thumb.png"),
                              QStringLiteral(":/theme/theme1/img_slider_back.png"));
    m_slider_speed->setProcess(3);
    m_slider_speed->hide();
    m_palette = new CirclePalette(this);
    m_palette->setGeometry(540, 445, 190, 190);
    m_palette->setPixmap(QStringLiteral(":/theme/theme1/img_circlepalette.png"));
    m_palette->hide();
    m_label_colorful = makeLabel(this, QRect(780, 445, 120, 30), lan(260));
    m_btn_colorful = makeSwitch(this, QRect(900, 450, 37, 20));
    m_label_r = makeLabel(this, QRect(780, 495, 30, 30), QStringLiteral("R:"));
    m_label_g = makeLabel(this, QRect(880, 495, 30, 30), QStringLiteral("G:"));
    m_label_b = makeLabel(this, QRect(980, 495, 30, 30), QStringLiteral("B:"));
    // 0..255 and nothing else while typing (an integer validator lets "300"
    // stand, and the edit then never finishes). An emptied edit finishes as 0.
    m_color_validator = new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("\\d{0,2}|[01]\\d{2}|2[0-4]\\d|25[0-5]")), this);
    // Addresses of the three members, so that one loop can build the edits and still store each in
    // its own field.
    MEdit** edits[] = { &m_edit_r, &m_edit_g, &m_edit_b };
    for (int i = 0; i < 3; ++i) {
        auto* edit = new MEdit(this);
        // Each edit begins where its label ends: the labels start at 780, 880 and 980 and are 30
        // wide, which gives 810, 910 and 1010.
        edit->setGeometry(810 + 100 * i, 498, 50, 26);
        edit->setStyleSheet(QString::fromLatin1(kColorEditStyle));
        edit->setAlignment(Qt::AlignCenter);
        // One validator serves all three edits and belongs to the view. Typing 256 or 300 is
        // refused at the third digit, while 255 and an empty edit are accepted.
        edit->setValidator(m_color_validator);
        edit->hide();
        *edits[i] = edit;
    }
    // The three values together are red, the same colour as the first preset swatch.
    m_edit_r->setText(QStringLiteral("255"));
    m_edit_g->setText(QStringLiteral("0"));
    m_edit_b->setText(QStringLiteral("0"));
    m_group_defaultcolor = new QButtonGroup(this);
    m_group_defaultcolor->setExclusive(true);
    for (int id = 1; id <= 8; ++id) {
        auto* swatch = new ColorButton(this);
        // Swatches are 43 apart, so id 1 sits at 780 and id 8 at 780 + 43 * 7 = 1081.
        swatch->setGeometry(780 + 43 * (id - 1), 545, 30, 30);
        swatch->setColor(QColor(kSwatchColours[id - 1]));
        swatch->setFocusPolicy(Qt::NoFocus);
        swatch->hide();
        // Ids run from 1 to 8 and the array from 0 to 7, so the position is always id - 1.
        m_btn_defaultcolor[id - 1] = swatch;
    }
    // The group gives the swatches ids and exclusiveness but does not own them; they remain
    // children of the view.
    for (int id = 1; id <= 8; ++id)
        m_group_defaultcolor->addButton(m_btn_defaultcolor[id - 1], id);

    // Must match what is on screen now: the keymap widgets were left visible and the other pages
    // hidden. slot_keytype_leftbuttondown hides the page named here before it opens the next one.
    m_cur_page = kPageKeymap;

    // Connected last, so the starting values set above do not run the slots. The SIGNAL and SLOT
    // strings are matched at run time: a changed name or parameter type still compiles, and the
    // connection then fails with only a warning.
    connect(m_list_keytype, SIGNAL(signal_keytype_leftbuttondown(int)), this, SLOT(slot_keytype_leftbuttondown(int)));
    connect(m_list_keylayer, SIGNAL(signal_keylayer_leftbuttondown(int)), this,
            SLOT(slot_keylayer_leftbuttondown(int)));
    connect(m_btn_predevice, SIGNAL(clicked()), this, SLOT(slot_click_pre_device()));
    connect(m_btn_nextdevice, SIGNAL(clicked()), this, SLOT(slot_click_next_device()));
    connect(m_keyboard, SIGNAL(signal_keyboard_mousePressKey(int)), this, SLOT(slot_keyboard_mousePressKey(int)));
    connect(m_tab_keytype, SIGNAL(signal_keytype_tab_leftbuttondown(int)), this,
            SLOT(slot_keytype_tab_leftbuttondown(int)));
    connect(m_keyfunc, SIGNAL(signal_keyfunc_leftbuttonup(int)), this, SLOT(slot_keyfunc_leftbuttonup(int)));
    connect(m_list_keyvalue, SIGNAL(signal_keyvalue_leftbuttondown(int)), this,
            SLOT(slot_keyvalue_leftbuttondown(int)));
    connect(m_switch_ansiisoenter, SIGNAL(clicked()), this, SLOT(slot_click_layout_ansiisoenter()));
    connect(m_switch_splitbackspace, SIGNAL(clicked()), this, SLOT(slot_click_layout_spiltbackspace()));
    connect(m_switch_splitleftshift, SIGNAL(clicked()), this, SLOT(slot_click_layout_spiltleftshift()));
    connect(m_switch_splitrightshift, SIGNAL(clicked()), this, SLOT(slot_click_layout_spiltrightshift()));
    connect(m_btn_savelayout, SIGNAL(clicked()), this, SLOT(slot_click_savelayout()));
    connect(m_btn_loadlayout, SIGNAL(clicked()), this, SLOT(slot_click_loadlayout()));
    connect(m_btn_resetkeytest, SIGNAL(clicked()), this, SLOT(slot_click_resetkeytest()));
    connect(m_combox_lighteffect, SIGNAL(currentIndexChanged(int)), this, SLOT(slot_light_combox_lighteffect(int)));
    connect(m_slider_brightness, SIGNAL(signal_slider_process(int)), this, SLOT(slot_light_slider_brighness(int)));
    connect(m_slider_speed, SIGNAL(signal_slider_process(int)), this, SLOT(slot_light_slider_speed(int)));
    connect(m_btn_colorful, SIGNAL(clicked()), this, SLOT(slot_light_btn_colorful()));
    connect(m_palette, SIGNAL(signal_palette_change_value(QColor)), this,
            SLOT(slot_light_palette_change_color(QColor)));
    connect(m_palette, SIGNAL(signal_palette_value(QColor)), this, SLOT(slot_light_palettecolor(QColor)));
    // In an exclusive group, picking another swatch reports two toggles, one for the swatch
    // switched off and one for the swatch switched on. The bool tells them apart.
    connect(m_group_defaultcolor, SIGNAL(buttonToggled(int, bool)), this,
            SLOT(slot_light_group_defaultcolor_toggled(int, bool)));
    // editingFinished comes on Return or when the edit loses focus, so the slot does not run for
    // each typed digit.
    connect(m_edit_r, SIGNAL(editingFinished()), this, SLOT(slot_light_edit_color_rvalue()));
    connect(m_edit_g, SIGNAL(editingFinished()), this, SLOT(slot_light_edit_color_gvalue()));
    connect(m_edit_b, SIGNAL(editingFinished()), this, SLOT(slot_light_edit_color_bvalue()));
}

void ViewTabKey::uninit_ui()
{
}

void ViewTabKey::uishow_keymap(bool show)
{
    if (!m_tab_keytype)
        return;
    m_tab_keytype->setVisible(show);
    m_keyfunc->setVisible(show);
    // Hidden in both directions. When the page opens, m_keyfunc must be the one showing; when it
    // closes, the list may still be up from another tab and would otherwise stay over the next
    // page.
    m_list_keyvalue->hide();
}

void ViewTabKey::uishow_keylayouts(bool show)
{
    // One pointer stands for the whole page, because init_ui creates all of its widgets in the
    // same run.
    if (!m_switch_ansiisoenter)
        return;
    // Every model offers the ISO Enter, split Backspace and split left Shift
    // rows; the split right Shift row the model table says.
    const bool rightShift = modelHasSplitRightShift(m_model_type);
    for (QWidget* w : { static_cast<QWidget*>(m_label_ansiisoenter), static_cast<QWidget*>(m_switch_ansiisoenter),
                        static_cast<QWidget*>(m_label_splitbackspace), static_cast<QWidget*>(m_switch_splitbackspace),
                        static_cast<QWidget*>(m_label_splitleftshift),
                        static_cast<QWidget*>(m_switch_splitleftshift) })
        w->setVisible(show);
    // Hiding does not depend on the model: with show false both rows go, whatever
    // modelHasSplitRightShift says. That matters in loadDevice, where m_model_type is already the
    // new model when the old page is closed.
    m_label_splitrightshift->setVisible(show && rightShift);
    m_switch_splitrightshift->setVisible(show && rightShift);
}

void ViewTabKey::uishow_keydoc(bool show)
{
    if (!m_btn_savelayout)
        return;
    m_label_savelayout->setVisible(show);
    m_label_loadlayout->setVisible(show);
    m_btn_savelayout->setVisible(show);
    m_btn_loadlayout->setVisible(show);
}

void ViewTabKey::uishow_keytest(bool show)
{
    // The key tester and its Reset button take the place of the layer row
    // and the picture.
    if (!m_keyboard)
        return;
    // The tester and the picture are always switched in opposite directions, so closing the page
    // with false is also what brings the picture and the layer row back.
    m_btn_resetkeytest->setVisible(show);
    m_keytest->setVisible(show);
    m_list_keylayer->setVisible(!show);
    m_keyboard->setVisible(!show);
}

QList<QWidget*> ViewTabKey::lightWidgets() const
{
    // Before init_ui the list is empty, so uishow_keylight simply has nothing to loop over.
    if (!m_combox_lighteffect)
        return {};
    QList<QWidget*> widgets = { m_label_lighteffect, m_combox_lighteffect, m_label_brightness, m_slider_brightness,
                                m_label_speed,       m_slider_speed,       m_palette,          m_label_colorful,
                                m_btn_colorful,      m_label_r,            m_label_g,          m_label_b,
                                m_edit_r,            m_edit_g,             m_edit_b };
    // The swatches live in an array and are appended here, so the whole page can be handled as one
    // list.
    for (ColorButton* swatch : m_btn_defaultcolor)
        widgets.append(swatch);
    return widgets;
}

void ViewTabKey::uishow_keylight(bool show)
{
    for (QWidget* w : lightWidgets())
        w->setVisible(show);
}

void ViewTabKey::resetLanguage()
{
    if (!m_list_keytype)
        return;
    // i is the row position, so kNavigationTexts must keep the order of kNavigationRows.
    for (int i = 0; i < 5; ++i)
        m_list_keytype->setItemText(i, lan(kNavigationTexts[i]));
    m_btn_predevice->setToolTip(lan(914));
    m_btn_nextdevice->setToolTip(lan(915));
    for (int i = 0; i < 6; ++i)
        m_tab_keytype->setItemText(i, lan(kCatalogueTabTexts[i]));
    m_tab_keytype->update();
    m_label_savelayout->setText(lan(930));
    m_label_loadlayout->setText(lan(931));
    // The Save and Load tooltips keep the language of the start.
    m_btn_savelayout->setText(lan(932));
    m_btn_loadlayout->setText(lan(933));
    m_btn_resetkeytest->setText(lan(936));
    m_btn_resetkeytest->setToolTip(lan(936));
    LoadLightModeData();
    m_label_lighteffect->setText(lan(981));
    m_label_brightness->setText(lan(990));
    m_label_speed->setText(lan(991));
    m_label_colorful->setText(lan(260));
}

void ViewTabKey::showDeviceName(const QString& name)
{
    if (!m_label_devicename)
        return;
    // The box's rounded ends take a few pixels on either side.
    constexpr int kEndMargin = 4;
    constexpr qreal kSmallestSize = 6;
    // With the 61 pixel box made in init_ui this leaves 61 - 2 * 4 = 53 pixels for the name.
    const int room = m_label_devicename->width() - 2 * kEndMargin;
    // From the tab's own size each time: a short name after a long one
    // shows at full size again.
    QFont fitted = font();
    // Captures fitted by reference, so every call measures the size reached so far. With a copy
    // the answer would never change and the loops would run down to the smallest size.
    const auto tooWide = [&]() { return QFontMetrics(fitted).horizontalAdvance(name) > room; };
    // Qt reports a point size of -1 for a font that was set in pixels, hence the second branch.
    // Both loops stop as soon as the name fits or the size is no longer above 6; a name that is
    // still too wide is shown at that size.
    if (fitted.pointSizeF() > 0) {
        while (fitted.pointSizeF() > kSmallestSize && tooWide())
            fitted.setPointSizeF(fitted.pointSizeF() - 0.5);
    } else {
        while (fitted.pixelSize() > kSmallestSize && tooWide())
            fitted.setPixelSize(fitted.pixelSize() - 1);
    }
    m_label_devicename->setFont(fitted);
    m_label_devicename->setText(name);
}

QString ViewTabKey::deviceName() const
{
    // The label is the only place the name is read from: empty before init_ui, then the text set
    // there until loadDevice shows another name.
    return m_label_devicename ? m_label_devicename->text() : QString();
}

QString ViewTabKey::legendOf(int function, const QString& caption) const
{
    // With the Mac layout on, code 0xA2 gives Cmd_L whatever caption was passed, while a code
    // without a Mac legend keeps its caption. The redraw and addKeyMacro both come through here,
    // so a key reads the same after either.
    if (m_mac_layout) {
        const QString mac = macLegend(function);
        if (!mac.isEmpty())
            return mac;
    }
    return caption;
}

// ---------------------------------------------------------------------------
// Tasks

void ViewTabKey::execute_task(int task_cmd)
{
    // Only the incoming codes are listed. Codes the view sends out itself, such as KeyStored or
    // KeyReadLayers, fall to the default and do nothing if they come back.
    switch (task_cmd) {
    case TaskCode::KeyTestBoard:
        LoadKeyTestLayout();
        break;
    case TaskCode::KeyRedrawLegends:
        loadKeyData();
        break;
    case TaskCode::KeyLoadDevice:
        loadDevice();
        break;
    case TaskCode::KeyShowDefaults:
        showResetKeyData();
        break;
    case TaskCode::KeyLanguage:
        resetLanguage();
        break;
    default:
        break;
    }
}

void ViewTabKey::setMacLayout(bool mac)
{
    // Only the flag changes here. Legends already drawn keep their text until loadKeyData runs,
    // for example through the KeyRedrawLegends task.
    m_mac_layout = mac;
}

// Asking also records: the first call for a vid and pid pair returns false and remembers the pair,
// and later calls for it return true. Both numbers must match, so two products of one vendor count
// separately.
bool ViewTabKey::isDeviceGetData(int vid, int pid)
{
    for (const DeviceInfo& d : qAsConst(m_seen_devices)) {
        if (d.vid == vid && d.pid == pid)
            return true;
    }
    DeviceInfo seen;
    seen.vid = vid;
    seen.pid = pid;
    m_seen_devices.append(seen);
    return false;
}

bool ViewTabKey::hasLightingPage() const
{
    return modelHasLighting(m_model_type);
}

void ViewTabKey::loadDevice()
{
    QString name;
    const DeviceInfo* selected = GData::GDataInst().settleSelection();
    // With no keyboard selected the view still needs a model for its picture and database, so it
    // falls back to Ardel65.
    if (!selected) {
        m_model_type = ModelType::Ardel65;
        name = QStringLiteral("Ardel65");
    } else {
        // A copy of the row, so nothing below depends on the pointer into GData staying valid.
        const DeviceInfo row = *selected;
        m_model_type = row.type;
        name = row.name;
        isDeviceGetData(row.vid, row.pid);
    }
    showDeviceName(name);

    // A key pressed on the previous model's picture is no key of this one.
    forgetSelectedKey();

    DeviceDB* db = DeviceDB::getDBInst();
    // Closed and reopened before anything reads from it: loadKeyData queries whichever database is
    // open, so keeping the old one would put the previous model's assignments on the new picture.
    db->closeDB();
    db->initDB(QString::fromUtf8(modelDatabase(m_model_type)));

    // The base picture has to be in place before the special routine changes it for the layout
    // options. All three steps choose their routine from m_model_type.
    loadModelLayout();
    initModelLayout();
    specialModelLayout();

    // The main window reads the keyboard's four layers back into the store
    // before this emit returns.
    emit signal_keyview_task(TaskCode::KeyReadLayers);

    if (m_list_keytype) {
        m_list_keytype->setItemShow(kRowLayouts, true);
        // Set on every load, not just hidden when needed, so the row returns when a model with
        // lighting follows one without.
        m_list_keytype->setItemShow(kRowLight, hasLightingPage());
    }
    if (hasLightingPage())
        LoadLightModeData();
    if (m_list_keytype)
        m_list_keytype->setSelectKeyType(0);
    // Going back to the keymap page closes whatever was open, so a Light page cannot stay on
    // screen for a model that has no lighting.
    slot_keytype_leftbuttondown(kPageKeymap);

    // Comes last because it reads the layers that the KeyReadLayers emit above has just brought
    // into the store. If that signal were queued, the legends drawn here would be those from
    // before the read.
    loadKeyData();
}

void ViewTabKey::loadKeyData()
{
    if (m_keyfunc)
        m_keyfunc->SetItemCheckByItemData(0, 0, 0);
    if (!m_keyboard)
        return;
    // The picture and m_legends are emptied together and filled together below. A key with no
    // stored function keeps the state left by these resets and not the legend of the previous
    // layer.
    m_keyboard->setAllKeyCheck(false);
    m_keyboard->resetTipKey();
    m_legends.clear();

    QVector<KeyboardKey*> list;
    if (DeviceDB::getDBInst()->QueryKeyDataInfo(m_cur_profile, m_cur_layer, list) >= 1) {
        for (const KeyboardKey* key : qAsConst(list)) {
            // Other macro types get no legend from this loop.
            if (key->macrotype != MacroType::Function)
                continue;
            const QString text = legendOf(key->macrovalue, key->macrodesc);
            setTipKey(key->keyvalue, QString(), text, key->macrovalue);
            m_legends.insert(key->keyvalue, text);
        }
    }
    // The query hands over heap objects that this method has to free. This stands outside the if,
    // so anything put in the list is freed whatever count came back.
    qDeleteAll(list);
    // One repaint after all keys are set.
    m_keyboard->update();
}

void ViewTabKey::showResetKeyData()
{
    if (m_list_keytype)
        m_list_keytype->setSelectKeyType(0);
    // The page slot is called directly in addition to moving the marker in the list, so the page
    // itself is sure to change.
    slot_keytype_leftbuttondown(kPageKeymap);
    if (m_list_keylayer)
        m_list_keylayer->SetSelectKeyLayerID(0);
    // Set before loadKeyData, which queries the layer held in this member.
    m_cur_layer = 0;
    slot_keytype_tab_leftbuttondown(0);
    if (m_tab_keytype)
        m_tab_keytype->setSelectKeyType(0);

    // The layout options are applied again before the legends, so that loadKeyData writes onto the
    // final set of keys.
    specialModelLayout();
    loadKeyData();

    if (hasLightingPage())
        LoadLightModeData();
}

void ViewTabKey::initData()
{
    // The tester's board is loaded here or by the KeyTestBoard task. loadDevice does not touch it.
    LoadKeyTestLayout();
}

void ViewTabKey::LoadProfileData(int)
{
    specialModelLayout();
}

// ---------------------------------------------------------------------------
// Navigation, layers and keyboards

void ViewTabKey::slot_keytype_leftbuttondown(int type)
{
    // The open page is hidden before the new one is shown. The order makes a click on the current
    // page harmless: it is hidden and shown again, whereas the reverse order would leave it
    // hidden.
    switch (m_cur_page) {
    case kPageKeymap: uishow_keymap(false); break;
    case kPageLayouts: uishow_keylayouts(false); break;
    case kPageDocuments: uishow_keydoc(false); break;
    case kPageKeyTest: uishow_keytest(false); break;
    case kPageLight: uishow_keylight(false); break;
    default: break;
    }

    switch (type) {
    case kPageKeymap:
        // uishow_keymap opens with m_keyfunc, which belongs to the first tab, so the tab marker
        // has to go back there as well.
        if (m_tab_keytype)
            m_tab_keytype->setSelectKeyType(0);
        uishow_keymap(true);
        break;
    case kPageLayouts:
        uishow_keylayouts(true);
        break;
    case kPageDocuments:
        uishow_keydoc(true);
        break;
    case kPageKeyTest:
        // Entering the page starts a new test: nothing tested, nothing held.
        if (m_keytest) {
            m_keytest->resetAllKeysState(false);
            m_keytest->releaseAllKeys();
        }
        uishow_keytest(true);
        // Key events go to the widget that has the focus, so the view takes it when the test
        // begins.
        setFocus(Qt::OtherFocusReason);
        break;
    case kPageLight:
        uishow_keylight(true);
        UpdateLightModeControl();
        break;
    default:
        break;
    }
    // An unknown type is stored too. No page is showing then, and the next call finds no case for
    // it and rightly hides nothing.
    m_cur_page = type;
}

void ViewTabKey::slot_keylayer_leftbuttondown(int index)
{
    // The layer is kept twice: in GData for the rest of the program and in m_cur_layer for this
    // view. Both are set before loadKeyData, which reads the member.
    GData::GDataInst().m_key_layer = index;
    m_cur_layer = index;
    loadKeyData();
}

void ViewTabKey::slot_click_pre_device()
{
    // The view only asks for the change. It shows another keyboard when loadDevice runs through
    // the KeyLoadDevice task.
    emit signal_keyview_task(TaskCode::KeyPreviousDevice);
}

void ViewTabKey::slot_click_next_device()
{
    emit signal_keyview_task(TaskCode::KeyNextDevice);
}

void ViewTabKey::slot_keyboard_mousePressKey(int key_value)
{
    // Only remembered here; nothing is stored until a function is chosen. A value of 0 or below
    // counts as no key.
    m_cur_key = key_value;
}

// ---------------------------------------------------------------------------
// Function catalogue and assignment

void ViewTabKey::slot_keytype_tab_leftbuttondown(int index)
{
    if (!m_keyfunc)
        return;
    // The basic category has its own control, m_keyfunc. The other categories share one list that
    // is filled anew for each tab.
    if (index == ardel::keytab::kCategoryBasic) {
        m_keyfunc->show();
        m_list_keyvalue->hide();
        return;
    }
    m_list_keyvalue->show();
    m_keyfunc->hide();
    // Without this the cells of the previous tab would stay in front of the new ones.
    m_list_keyvalue->clearItems();
    // The model is passed along with the category, so the cells offered can depend on the
    // keyboard.
    for (const ardel::keytab::FunctionCell& cell : ardel::keytab::functionCategoryCells(index, m_model_type))
        m_list_keyvalue->addKeyInfo(cell.code, cell.label, QString());
    m_list_keyvalue->setSelectKeyValue(-1);
}

void ViewTabKey::slot_keyfunc_leftbuttonup(int)
{
    if (!m_keyfunc)
        return;
    int code = 0;
    int data2 = 0;
    int data3 = 0;
    QString label;
    // Fills the three numbers and the label by reference; when it returns false there is no item
    // to assign and nothing is stored.
    if (!m_keyfunc->GetCurItemData(code, data2, data3, label))
        return;
    KeyboardKey key;
    key.macrotype = MacroType::Function;
    key.macrovalue = code;
    key.macro2value = data2;
    key.macro3value = data3;
    // The description comes from the code and not from the label on the control.
    // slot_keyvalue_leftbuttondown does the same, so a function is stored under one name whichever
    // control it was picked from.
    key.macrodesc = ProtocolData::getInst()->GetKeyName(code);
    addKeyMacro(key);
}

void ViewTabKey::slot_keyvalue_leftbuttondown(int)
{
    if (!m_list_keyvalue)
        return;
    QString label;
    const int code = m_list_keyvalue->getSelectKeyValue(label);
    KeyboardKey key;
    key.macrotype = MacroType::Function;
    key.macrovalue = code;
    // The list supplies just a code, so the two extra values that m_keyfunc can provide are zero
    // here.
    key.macro2value = 0;
    key.macro3value = 0;
    key.macrodesc = ProtocolData::getInst()->GetKeyName(code);
    addKeyMacro(key);
}

void ViewTabKey::addKeyMacro(KeyboardKey& key)
{
    // A function click with no key selected is ignored without a message.
    if (m_cur_key <= 0)
        return;
    // The callers fill in the function; the place it goes to (profile, key and layer) is added
    // here, so both slots store under the same rules.
    key.profile = m_cur_profile;
    key.keyvalue = m_cur_key;
    key.fnlayer = m_cur_layer;
    if (key.macrovalue == kFillerCode)
        key.macrodesc.clear();

    const qint64 id = DeviceDB::getDBInst()->InsertKeyData(key);
    // Cleared whether or not the insert worked, so one key press allows one assignment and a
    // second function click does nothing until a key is pressed again. key.keyvalue still holds
    // the code for the lines below.
    forgetSelectedKey();
    if (id > 0) {
        if (key.macrotype == MacroType::Function) {
            // The same legend as the layer's next redraw shows.
            const QString text = legendOf(key.macrovalue, key.macrodesc);
            setTipKey(key.keyvalue, QString(), text, key.macrovalue);
            // Keeps m_legends in step with the picture without reading the whole layer again.
            m_legends.insert(key.keyvalue, text);
        }
    } else {
        // The store refused it (a read-only or damaged file, a full disk):
        // the legends show what the store holds, and the keyboard, which
        // holds the same, gets no write built from a store that is out of
        // step with it. The user is told why the key kept its function.
        loadKeyData();
        ardel::tellStoreRefused(this);
        return;
    }
    if (m_keyboard)
        m_keyboard->update();
    // Sent last and only after a successful insert, so whoever receives it finds the new
    // assignment already in the store.
    emit signal_keyview_task(TaskCode::KeyStored);
}

// ---------------------------------------------------------------------------
// Picture forwarders

void ViewTabKey::addKeyItem(QString name, QString desc, int code, QRect rect, QString image)
{
    if (m_keyboard)
        m_keyboard->addKeyItem(name, desc, code, rect, image);
}

void ViewTabKey::setKeyLayout(int code, QString name, QString desc, QRect rect, QString)
{
    // The image a layout routine supplies stops here, because the picture's setKeyLayout call
    // takes none.
    if (m_keyboard)
        m_keyboard->setKeyLayout(code, name, desc, rect);
}

void ViewTabKey::removeKeyItem(int code)
{
    if (m_keyboard)
        m_keyboard->removeKeyItem(code);
}

void ViewTabKey::setISOLayout(bool iso)
{
    if (m_keyboard)
        m_keyboard->setISOLayout(iso);
}

void ViewTabKey::setTipKey(int code, QString tip1, QString tip2, int value)
{
    // In this view the first tip is passed empty and the legend goes in the second, with the
    // function code as value.
    if (m_keyboard)
        m_keyboard->setTipKey(code, tip1, tip2, value);
}

// ---------------------------------------------------------------------------
// The model table: model type -> layout members.

void ViewTabKey::loadModelLayout()
{
    ardel::layouts::loadLayout(modelLayoutEntry(m_model_type), *m_layout_target);
}

void ViewTabKey::initModelLayout()
{
    // Takes no layout target, unlike the load and special steps, so it is given nothing to draw
    // on.
    ardel::layouts::initLayout(modelLayoutEntry(m_model_type));
}

void ViewTabKey::specialModelLayout()
{
    ardel::layouts::specialLayout(modelLayoutEntry(m_model_type), *m_layout_target);
    // A layout option may have taken the selected key out of the picture.
    if (m_cur_key > 0 && m_keyboard && !m_keyboard->hasKey(m_cur_key))
        forgetSelectedKey();
}

void ViewTabKey::forgetSelectedKey()
{
    // The member and the picture must be cleared together. Otherwise the picture would go on
    // marking a key that addKeyMacro ignores.
    m_cur_key = -1;
    if (m_keyboard)
        m_keyboard->setCurrentKeyValue(-1);
}

// ---- layout members: the model tables and routines are in src/layouts.

void ViewTabKey::LoadArdel65Layout() { ardel::layouts::loadArdel65Layout(*m_layout_target); }
// These members name a fixed model and do not look at m_model_type. loadDevice does not use them;
// it goes through loadModelLayout and picks the routine from the model table.
void ViewTabKey::LoadArdel60Layout() { ardel::layouts::loadArdel60Layout(*m_layout_target); }
void ViewTabKey::LoadArdel65V2Layout() { ardel::layouts::loadArdel65V2Layout(*m_layout_target); }
void ViewTabKey::LoadArdel9Layout() { ardel::layouts::loadArdel9Layout(*m_layout_target); }
void ViewTabKey::LoadArdel75Layout() { ardel::layouts::loadArdel75Layout(*m_layout_target); }
void ViewTabKey::LoadArdel75NLayout() { ardel::layouts::loadArdel75NLayout(*m_layout_target); }
void ViewTabKey::LoadArdel80Layout() { ardel::layouts::loadArdel80Layout(*m_layout_target); }
void ViewTabKey::LoadArdel100Layout() { ardel::layouts::loadArdel100Layout(*m_layout_target); }

void ViewTabKey::InitArdel65Layout() { ardel::layouts::initArdel65Layout(); }
void ViewTabKey::InitArdel60Layout() { ardel::layouts::initArdel60Layout(); }
void ViewTabKey::InitArdel65V2Layout() { ardel::layouts::initArdel65V2Layout(); }
void ViewTabKey::InitArdel9Layout() { ardel::layouts::initArdel9Layout(); }
void ViewTabKey::InitArdel75Layout() { ardel::layouts::initArdel75Layout(); }
void ViewTabKey::InitArdel75NLayout() { ardel::layouts::initArdel75NLayout(); }
void ViewTabKey::InitArdel80Layout() { ardel::layouts::initArdel80Layout(); }
void ViewTabKey::InitArdel100Layout() { ardel::layouts::initArdel100Layout(); }

// Called directly, these run only the layout routine. The check for a selected key that has left
// the picture belongs to specialModelLayout.
void ViewTabKey::LoadArdel65SpecialLayout() { ardel::layouts::loadArdel65SpecialLayout(*m_layout_target); }
void ViewTabKey::LoadArdel60SpecialLayout() { ardel::layouts::loadArdel60SpecialLayout(*m_layout_target); }
void ViewTabKey::LoadArdel65V2SpecialLayout() { ardel::layouts::loadArdel65V2SpecialLayout(*m_layout_target); }
void ViewTabKey::LoadArdel9SpecialLayout() { ardel::layouts::loadArdel9SpecialLayout(*m_layout_target); }
void ViewTabKey::LoadArdel75SpecialLayout() { ardel::layouts::loadArdel75SpecialLayout(*m_layout_target); }
void ViewTabKey::LoadArdel75NSpecialLayout() { ardel::layouts::loadArdel75NSpecialLayout(*m_layout_target); }
void ViewTabKey::LoadArdel80SpecialLayout() { ardel::layouts::loadArdel80SpecialLayout(*m_layout_target); }
void ViewTabKey::LoadArdel100SpecialLayout() { ardel::layouts::loadArdel100SpecialLayout(*m_layout_target); }

// The same forwarder object serves here because it implements KeyTestTarget as well as
// LayoutTarget. This routine takes no model, so the tester's board does not follow the selected
// keyboard.
void ViewTabKey::LoadKeyTestLayout() { ardel::layouts::loadKeyTestLayout(*m_layout_target); }

void ViewTabKey::addTestKeyItem(QString label, int code, QRect rect, QString)
{
    // The tester's addKeyItem call takes no image, so the one supplied by the layout routine is
    // dropped.
    if (m_keytest)
        m_keytest->addKeyItem(label, code, rect);
}
