#pragma once

#include <QColor>
#include <QList>
#include <QMap>
#include <QRect>
#include <QString>
#include <QVector>
#include <QWidget>

#include <functional>
#include <memory>

#include "device/DeviceInfo.h"
#include "store/StoreRecords.h"
#include "store/StoreVocabulary.h"

class CirclePalette;
class ColorButton;
class CustomArea;
class KeyFuncControl;
class KeyLayerList;
class KeyTypeList;
class KeyTypeTab;
class KeyValueList;
class KeyboardCtrl;
class KeyboardTestCtrl;
class MButton;
class MComboxBox;
class MEdit;
class QButtonGroup;
class QValidator;
class QLabel;
class SliderCtrl;
class SwitchButton;

// The Key tab view. The main window drives it through execute_task() and
// setMacLayout(); it reports device work back through signal_keyview_task.
//
// The tab shows the current keyboard's picture with the legends of the
// current layer. The user presses a key on the picture, then picks a
// function from the catalogue (the BASIC picker or the function list of the
// other categories); the assignment goes into the profile store for profile
// 1, that layer and that key, the key's legend is redrawn, and task code 107
// makes the main window write the layer to the keyboard.
class ViewTabKey : public QWidget
{
    Q_OBJECT
public:
    explicit ViewTabKey(QWidget* parent = nullptr);
    ~ViewTabKey() override;

    // Builds every widget at its fixed place and makes the connections.
    void init_ui();
    void uninit_ui();

    // 100 key-tester board, 101 redraw the legends, 102 load the selected
    // keyboard, 110 texts, 111 show the defaults after a reset; any other
    // code is ignored.
    void execute_task(int task_cmd);

    // Mac modifier legends; shown from the next loadKeyData().
    void setMacLayout(bool mac);

    void loadDevice();
    void loadKeyData();
    // After a reset the store made: the first page and layer, and what the
    // store holds.
    void showResetKeyData();
    void resetLanguage();
    void LoadProfileData(int profile);
    // Was a keyboard of this vendor and product id loaded before by this tab
    // (m_seen_devices)? Records the pair when not.
    bool isDeviceGetData(int vid, int pid);
    // Stores one assignment for the key last pressed on the picture.
    void addKeyMacro(KeyboardKey& key);

    // Pages of the navigation list.
    void uishow_keymap(bool show);
    void uishow_keylayouts(bool show);
    void uishow_keydoc(bool show);
    void uishow_keytest(bool show);
    void uishow_keylight(bool show);

    // Lighting panel.
    void LoadLightModeData();
    void InitLightModeData();
    void UpdateLightModeControl();
    void ShowLightPalette(bool show);
    void SetLightColorValue(QColor color);
    void UpdateLightPaletteValue();

    // The file dialogs and messages of the layout file. Replaceable so
    // that the program's checks can answer them; an empty function
    // restores the ordinary dialog. A chooser returns the path as the
    // dialog does: the save dialog has already added ".xml" to a name
    // without a suffix, and asked before replacing a file.
    using FileChooser = std::function<QString(QWidget* parent, bool save)>;
    using MessageSink = std::function<void(QWidget* parent, const QString& text, const QString& title)>;
    static void setFileChooser(FileChooser chooser);
    static void setMessageSink(MessageSink sink);

    // Forwarders to the keyboard picture, used by the layout members.
    void addKeyItem(QString name, QString desc, int code, QRect rect, QString image);
    void setKeyLayout(int code, QString name, QString desc, QRect rect, QString image);
    void removeKeyItem(int code);
    void setISOLayout(bool iso);
    void setTipKey(int code, QString tip1, QString tip2, int value);
    void addTestKeyItem(QString label, int code, QRect rect, QString image);

    // Fills the key tester with its board.
    void LoadKeyTestLayout();

    // ---- part of the interface, not called by the program
    // Builds the key-test board, as task 100 does.
    void initData();
    // Per-model layout members: L builds the picture, I writes the factory
    // default assignments, S applies the stored layout options. The program
    // reaches the same routines through its model table. The slot
    // slot_click_layout_spiltbottom() belongs here too: it keeps its place
    // among the slots below, and nothing is connected to it.
    void LoadArdel65Layout();
    void LoadArdel60Layout();
    void LoadArdel65V2Layout();
    void LoadArdel9Layout();
    void LoadArdel75Layout();
    void LoadArdel75NLayout();
    void LoadArdel80Layout();
    void LoadArdel100Layout();
    void InitArdel65Layout();
    void InitArdel60Layout();
    void InitArdel65V2Layout();
    void InitArdel9Layout();
    void InitArdel75Layout();
    void InitArdel75NLayout();
    void InitArdel80Layout();
    void InitArdel100Layout();
    void LoadArdel65SpecialLayout();
    void LoadArdel60SpecialLayout();
    void LoadArdel65V2SpecialLayout();
    void LoadArdel9SpecialLayout();
    void LoadArdel75SpecialLayout();
    void LoadArdel75NSpecialLayout();
    void LoadArdel80SpecialLayout();
    void LoadArdel100SpecialLayout();

    // ---- state, for the program's own checks
    int modelType() const { return m_model_type; }
    int currentLayer() const { return m_cur_layer; }
    int currentKey() const { return m_cur_key; }
    int currentPage() const { return m_cur_page; }
    bool macLayout() const { return m_mac_layout; }
    QString deviceName() const;
    // The legend of each stored assignment of the current layer (key code
    // -> text), as drawn on that key when the picture has it.
    QMap<int, QString> legends() const { return m_legends; }

    KeyboardCtrl* keyboard() const { return m_keyboard; }
    KeyTypeList* keyTypeList() const { return m_list_keytype; }
    KeyLayerList* keyLayerList() const { return m_list_keylayer; }
    KeyTypeTab* keyTypeTab() const { return m_tab_keytype; }
    KeyFuncControl* keyFunc() const { return m_keyfunc; }
    KeyValueList* keyValueList() const { return m_list_keyvalue; }
    QLabel* deviceNameLabel() const { return m_label_devicename; }
    MButton* preDeviceButton() const { return m_btn_predevice; }
    MButton* nextDeviceButton() const { return m_btn_nextdevice; }
    KeyboardTestCtrl* keyTest() const { return m_keytest; }
    MButton* resetKeyTestButton() const { return m_btn_resetkeytest; }
    SwitchButton* isoEnterSwitch() const { return m_switch_ansiisoenter; }
    SwitchButton* splitBackspaceSwitch() const { return m_switch_splitbackspace; }
    SwitchButton* splitLeftShiftSwitch() const { return m_switch_splitleftshift; }
    SwitchButton* splitRightShiftSwitch() const { return m_switch_splitrightshift; }
    QLabel* isoEnterLabel() const { return m_label_ansiisoenter; }
    QLabel* splitRightShiftLabel() const { return m_label_splitrightshift; }
    QLabel* saveLayoutLabel() const { return m_label_savelayout; }
    QLabel* loadLayoutLabel() const { return m_label_loadlayout; }
    MButton* saveLayoutButton() const { return m_btn_savelayout; }
    MButton* loadLayoutButton() const { return m_btn_loadlayout; }
    QLabel* lightEffectLabel() const { return m_label_lighteffect; }
    MComboxBox* lightEffectCombo() const { return m_combox_lighteffect; }
    QLabel* brightnessLabel() const { return m_label_brightness; }
    SliderCtrl* brightnessSlider() const { return m_slider_brightness; }
    QLabel* speedLabel() const { return m_label_speed; }
    SliderCtrl* speedSlider() const { return m_slider_speed; }
    CirclePalette* colourWheel() const { return m_palette; }
    QLabel* colorfulLabel() const { return m_label_colorful; }
    SwitchButton* colorfulSwitch() const { return m_btn_colorful; }
    MEdit* redEdit() const { return m_edit_r; }
    MEdit* greenEdit() const { return m_edit_g; }
    MEdit* blueEdit() const { return m_edit_b; }
    ColorButton* swatch(int id) const { return (id >= 1 && id <= 8) ? m_btn_defaultcolor[id - 1] : nullptr; }
    int currentLightMode() const { return m_cur_lightmode; }
    // Every widget of the LIGHT page, in creation order.
    QList<QWidget*> lightWidgets() const;

signals:
    void signal_keyview_task(int task_cmd);

public slots:
    void slot_keytype_leftbuttondown(int type);
    void slot_keylayer_leftbuttondown(int index);
    void slot_click_pre_device();
    void slot_click_next_device();
    void slot_keyboard_mousePressKey(int key_value);
    void slot_keytype_tab_leftbuttondown(int index);
    void slot_keyfunc_leftbuttonup(int index);
    void slot_keyvalue_leftbuttondown(int key_value);
    void slot_click_layout_ansiisoenter();
    void slot_click_layout_spiltbackspace();
    void slot_click_layout_spiltleftshift();
    void slot_click_layout_spiltrightshift();
    void slot_click_layout_spiltbottom();
    void slot_click_savelayout();
    void slot_click_loadlayout();
    void slot_click_resetkeytest();
    void slot_light_combox_lighteffect(int index);
    void slot_light_slider_brighness(int process);
    void slot_light_slider_speed(int process);
    void slot_light_btn_colorful();
    void slot_light_palette_change_color(QColor clr);
    void slot_light_palettecolor(QColor clr);
    void slot_light_group_defaultcolor_toggled(int id, bool status);
    void slot_light_edit_color_rvalue();
    void slot_light_edit_color_gvalue();
    void slot_light_edit_color_bvalue();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    // While the key tester is shown, Tab is a key to test, not a focus move.
    bool focusNextPrevChild(bool next) override;

private:
    class LayoutForwarder;

    // The model table: the members of the current model type.
    void loadModelLayout();
    void initModelLayout();
    void specialModelLayout();
    bool hasLightingPage() const;
    QString legendOf(int function, const QString& caption) const;
    bool keyTestShown() const;
    void setLayoutOption(int bit, bool on);
    void showLayoutMessage(int text);
    // Reads the current mode's row, lets `change` edit it and writes it
    // back; 109 follows only a write that succeeded. Otherwise the controls
    // show the stored row again. False when nothing was stored.
    bool storeLightMode(const std::function<void(LightInfo&)>& change);
    void showLightControls(const LightInfo& info);
    // Makes the combo's mode the current and the stored selected mode and
    // shows its controls; false when the store did not take the selection.
    bool selectLightMode();
    void editColorValue(MEdit* edit);
    void setColorEdits(const QColor& color);
    // The colour in the edits and on the wheel.
    void showColour(const QColor& color);
    // The current mode's stored colour (opaque); false when the store has
    // no row for the mode or cannot be read.
    bool storedColour(QColor& colour) const;
    // The current mode's stored colour in the edits and on the wheel.
    void showStoredColour();
    // The model name in its box, in a smaller size when the box's own
    // would cut it.
    void showDeviceName(const QString& name);
    // No key is selected: a pick assigns nothing until a key is pressed.
    void forgetSelectedKey();

    int m_cur_page = 1;
    int m_model_type = 0;
    int m_cur_profile = kStoreProfile;
    int m_cur_layer = 0;
    int m_cur_key = 0;
    bool m_combox_loading = false;
    int m_cur_lightmode = 0;
    bool m_mac_layout = true;
    QVector<DeviceInfo> m_seen_devices;

    std::unique_ptr<LayoutForwarder> m_layout_target;
    QMap<int, QString> m_legends;

    CustomArea* m_area_vline = nullptr;
    CustomArea* m_area_hline = nullptr;
    KeyTypeList* m_list_keytype = nullptr;
    KeyLayerList* m_list_keylayer = nullptr;
    QLabel* m_label_devicebkg = nullptr;
    QLabel* m_label_devicename = nullptr;
    MButton* m_btn_predevice = nullptr;
    MButton* m_btn_nextdevice = nullptr;
    QLabel* m_label_kbframe = nullptr;
    KeyboardCtrl* m_keyboard = nullptr;
    KeyTypeTab* m_tab_keytype = nullptr;
    KeyFuncControl* m_keyfunc = nullptr;
    KeyValueList* m_list_keyvalue = nullptr;

    // LAYOUTS page
    QLabel* m_label_ansiisoenter = nullptr;
    QLabel* m_label_splitbackspace = nullptr;
    QLabel* m_label_splitleftshift = nullptr;
    QLabel* m_label_splitrightshift = nullptr;
    SwitchButton* m_switch_ansiisoenter = nullptr;
    SwitchButton* m_switch_splitbackspace = nullptr;
    SwitchButton* m_switch_splitleftshift = nullptr;
    SwitchButton* m_switch_splitrightshift = nullptr;

    // DOCUMENTS page
    QLabel* m_label_savelayout = nullptr;
    QLabel* m_label_loadlayout = nullptr;
    MButton* m_btn_savelayout = nullptr;
    MButton* m_btn_loadlayout = nullptr;

    // KEYTEST page
    MButton* m_btn_resetkeytest = nullptr;
    KeyboardTestCtrl* m_keytest = nullptr;

    // LIGHT page
    QLabel* m_label_lighteffect = nullptr;
    MComboxBox* m_combox_lighteffect = nullptr;
    QLabel* m_label_brightness = nullptr;
    SliderCtrl* m_slider_brightness = nullptr;
    QLabel* m_label_speed = nullptr;
    SliderCtrl* m_slider_speed = nullptr;
    CirclePalette* m_palette = nullptr;
    QLabel* m_label_colorful = nullptr;
    SwitchButton* m_btn_colorful = nullptr;
    QLabel* m_label_r = nullptr;
    QLabel* m_label_g = nullptr;
    QLabel* m_label_b = nullptr;
    MEdit* m_edit_r = nullptr;
    MEdit* m_edit_g = nullptr;
    MEdit* m_edit_b = nullptr;
    QValidator* m_color_validator = nullptr;
    QButtonGroup* m_group_defaultcolor = nullptr;
    ColorButton* m_btn_defaultcolor[8] = {};
};
