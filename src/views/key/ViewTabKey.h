#pragma once

#include <QMap>
#include <QString>
#include <QVector>
#include <QWidget>

#include "app/DeviceInfo.h"

class QLabel;

// The Key tab view. The main window drives it through execute_task() and
// setMacLayout(); it reports device work back through signal_keyview_task.
//
// This is the tab's frame: its state, its task entry, the device load (the
// model's database, the model's layout members, the read-back through task
// 108) and the legends of the current layer. The keyboard picture, the key
// tester, the function catalogue and the tab's pages fill it in.
class ViewTabKey : public QWidget
{
    Q_OBJECT
public:
    explicit ViewTabKey(QWidget* parent = nullptr);
    ~ViewTabKey() override;

    void init_ui();
    void uninit_ui();

    // 100 key-tester board, 101 redraw the legends, 102 load the selected
    // keyboard, 105 rewrite the defaults after a reset, 110 texts; any other
    // code is ignored.
    void execute_task(int task_cmd);

    // Mac modifier legends; shown from the next loadKeyData().
    void setMacLayout(bool mac);
    bool macLayout() const { return m_mac_layout; }

    void loadDevice();
    void loadKeyData();
    void resetKeyData();
    void resetLanguage();
    void initData();
    void LoadProfileData(int profile);
    bool isDeviceGetData(int vid, int pid);

    // Per-model layout members: L builds the picture, I writes the factory
    // default assignments, S applies the stored layout options.
    void LoadArdel65Layout();
    void LoadArdel75Layout();
    void LoadArdel80Layout();
    void LoadArdel100Layout();
    void LoadArdel75NLayout();
    void LoadArdel65V2Layout();
    void InitArdel65Layout();
    void InitArdel75Layout();
    void InitArdel80Layout();
    void InitArdel100Layout();
    void InitArdel75NLayout();
    void InitArdel65V2Layout();
    void LoadArdel65SpecialLayout();
    void LoadArdel75SpecialLayout();
    void LoadArdel80SpecialLayout();
    void LoadArdel100SpecialLayout();
    void LoadArdel75NSpecialLayout();
    void LoadArdel65V2SpecialLayout();
    void LoadKeyTestLayout();

    int modelType() const { return m_model_type; }
    int currentLayer() const { return m_cur_layer; }
    QString deviceName() const;
    // The legend drawn on each key of the current layer (key code -> text).
    QMap<int, QString> legends() const { return m_legends; }

signals:
    void signal_keyview_task(int task_cmd);

public slots:
    void slot_click_pre_device();
    void slot_click_next_device();
    void slot_keylayer_leftbuttondown(int index);

private:
    void loadModelLayout();
    void initModelLayout();
    void specialModelLayout();

    int m_cur_page = 1;
    int m_model_type = 0;
    int m_cur_profile = 1;
    int m_cur_layer = 0;
    int m_cur_key = 0;
    bool m_combox_loading = false;
    int m_cur_lightmode = 0;
    bool m_mac_layout = true;
    QVector<DeviceInfo> m_seen_devices;

    QLabel* m_label_devicename = nullptr;
    QMap<int, QString> m_legends;
};
