#pragma once

#include <QMap>
#include <QRect>
#include <QString>
#include <QVector>
#include <QWidget>

#include <memory>

#include "device/DeviceInfo.h"
#include "store/StoreRecords.h"

class CustomArea;
class KeyFuncControl;
class KeyLayerList;
class KeyTypeList;
class KeyTypeTab;
class KeyValueList;
class KeyboardCtrl;
class MButton;
class QLabel;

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
    // keyboard, 105 rewrite the defaults after a reset, 110 texts; any other
    // code is ignored.
    void execute_task(int task_cmd);

    // Mac modifier legends; shown from the next loadKeyData().
    void setMacLayout(bool mac);

    void loadDevice();
    void loadKeyData();
    void resetKeyData();
    void resetLanguage();
    void initData();
    void LoadProfileData(int profile);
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
    void UpdateLightModeControl();

    // Forwarders to the keyboard picture, used by the layout members.
    void addKeyItem(QString name, QString desc, int code, QRect rect, QString image);
    void setKeyLayout(int code, QString name, QString desc, QRect rect, QString image);
    void removeKeyItem(int code);
    void setISOLayout(bool iso);
    void setTipKey(int code, QString tip1, QString tip2, int value);

    // Per-model layout members: L builds the picture, I writes the factory
    // default assignments, S applies the stored layout options.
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
    void LoadKeyTestLayout();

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
    MButton* preDeviceButton() const { return m_btn_predevice; }
    MButton* nextDeviceButton() const { return m_btn_nextdevice; }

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

private:
    class LayoutForwarder;

    // The model table: the members of the current model type.
    void loadModelLayout();
    void initModelLayout();
    void specialModelLayout();
    bool hasLightingPage() const;
    QString legendOf(int function, const QString& caption) const;

    int m_cur_page = 1;
    int m_model_type = 0;
    int m_cur_profile = 1;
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
};
