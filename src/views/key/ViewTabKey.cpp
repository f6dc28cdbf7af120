#include "views/key/ViewTabKey.h"

#include <QLabel>

#include "app/GData.h"
#include "layouts/ModelLayouts.h"
#include "device/SupportedModels.h"
#include "store/DeviceDB.h"

namespace {

// Legends of four modifiers while the keyboard is in its Mac layout.
QString macLegend(int code)
{
    switch (code) {
    case 0xA2: return QStringLiteral("Cmd_L");
    case 0xA3: return QStringLiteral("Opt_L");
    case 0xA4: return QStringLiteral("Cmd_R");
    case 0xA7: return QStringLiteral("Ctrl_R");
    default: return QString();
    }
}

} // namespace

ViewTabKey::ViewTabKey(QWidget* parent)
    : QWidget(parent)
{
    setPalette(QPalette(QColor(30, 30, 30)));
    setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);
}

ViewTabKey::~ViewTabKey()
{
    uninit_ui();
    m_seen_devices.clear();
}

void ViewTabKey::init_ui()
{
    m_label_devicename = new QLabel(this);
    m_label_devicename->setGeometry(20, 15, 400, 30);
    m_label_devicename->setStyleSheet(QStringLiteral("color:#ffffff;"));
    m_cur_page = 1;
    resetLanguage();
}

void ViewTabKey::uninit_ui()
{
}

void ViewTabKey::execute_task(int task_cmd)
{
    switch (task_cmd) {
    case 100:
        LoadKeyTestLayout();
        break;
    case 101:
        loadKeyData();
        break;
    case 102:
        loadDevice();
        break;
    case 105:
        resetKeyData();
        break;
    case 110:
        resetLanguage();
        break;
    default:
        break;
    }
}

void ViewTabKey::setMacLayout(bool mac)
{
    m_mac_layout = mac;
}

QString ViewTabKey::deviceName() const
{
    return m_label_devicename ? m_label_devicename->text() : QString();
}

bool ViewTabKey::isDeviceGetData(int vid, int pid)
{
    for (const DeviceInfo& d : m_seen_devices) {
        if (d.vid == vid && d.pid == pid)
            return true;
    }
    DeviceInfo seen;
    seen.vid = vid;
    seen.pid = pid;
    m_seen_devices.append(seen);
    return false;
}

void ViewTabKey::loadDevice()
{
    GData& g = GData::GDataInst();
    QString name;
    if (g.m_devices.isEmpty()) {
        m_model_type = 1;
        name = QStringLiteral("Ardel65");
    } else {
        int i = g.m_device_index;
        if (i < 0)
            i = 0;
        if (i >= g.m_devices.size())
            i = g.m_devices.size() - 1;
        g.m_device_index = i;
        const DeviceInfo& row = g.m_devices.at(i);
        m_model_type = row.type;
        name = row.name;
        g.m_device_type = m_model_type;
        isDeviceGetData(row.vid, row.pid);
    }
    if (m_label_devicename)
        m_label_devicename->setText(name);

    const SupportedModel* model = supportedModelByType(m_model_type);
    DeviceDB* db = DeviceDB::getDBInst();
    db->closeDB();
    db->initDB(QString::fromUtf8(model ? model->database : "ardel65"));

    loadModelLayout();
    initModelLayout();
    specialModelLayout();

    // The main window reads the keyboard's four layers back into the store
    // before this emit returns.
    emit signal_keyview_task(108);

    loadKeyData();
}

void ViewTabKey::loadKeyData()
{
    m_legends.clear();
    QVector<KeyboardKey*> keys;
    if (DeviceDB::getDBInst()->QueryKeyDataInfo(m_cur_profile, m_cur_layer, keys) >= 1) {
        for (const KeyboardKey* key : keys) {
            if (key->macrotype != 2)
                continue;
            QString text = key->macrodesc;
            if (m_mac_layout) {
                const QString mac = macLegend(key->macrovalue);
                if (!mac.isEmpty())
                    text = mac;
            }
            m_legends.insert(key->keyvalue, text);
        }
    }
    qDeleteAll(keys);
    update();
}

void ViewTabKey::resetKeyData()
{
    m_cur_layer = 0;
    initModelLayout();
    specialModelLayout();
    loadKeyData();
}

void ViewTabKey::resetLanguage()
{
}

void ViewTabKey::initData()
{
    LoadKeyTestLayout();
}

void ViewTabKey::LoadProfileData(int)
{
    specialModelLayout();
}

void ViewTabKey::slot_click_pre_device()
{
    emit signal_keyview_task(103);
}

void ViewTabKey::slot_click_next_device()
{
    emit signal_keyview_task(104);
}

void ViewTabKey::slot_keylayer_leftbuttondown(int index)
{
    GData::GDataInst().m_key_layer = index;
    m_cur_layer = index;
    loadKeyData();
}

// ---- the model table

void ViewTabKey::loadModelLayout()
{
    switch (m_model_type) {
    case 3: LoadArdel75Layout(); break;
    case 5: LoadArdel80Layout(); break;
    case 8: LoadArdel100Layout(); break;
    case 10: LoadArdel75NLayout(); break;
    case 11: LoadArdel65V2Layout(); break;
    default: LoadArdel65Layout(); break;
    }
}

void ViewTabKey::initModelLayout()
{
    switch (m_model_type) {
    case 3: InitArdel75Layout(); break;
    case 5: InitArdel80Layout(); break;
    case 8: InitArdel100Layout(); break;
    case 10: InitArdel75NLayout(); break;
    case 11: InitArdel65V2Layout(); break;
    default: InitArdel65Layout(); break;
    }
}

void ViewTabKey::specialModelLayout()
{
    switch (m_model_type) {
    case 3: LoadArdel75SpecialLayout(); break;
    case 5: LoadArdel80SpecialLayout(); break;
    case 8: LoadArdel100SpecialLayout(); break;
    case 10: LoadArdel75NSpecialLayout(); break;
    case 11: LoadArdel65V2SpecialLayout(); break;
    default: LoadArdel65SpecialLayout(); break;
    }
}

// ---- layout members
//
// The keyboard picture comes with the Key tab's widgets: until then the Load
// and Special members have no picture to build. The Init members write the
// model's factory default assignments.

void ViewTabKey::LoadArdel65Layout() {}
void ViewTabKey::LoadArdel75Layout() {}
void ViewTabKey::LoadArdel80Layout() {}
void ViewTabKey::LoadArdel100Layout() {}
void ViewTabKey::LoadArdel75NLayout() {}
void ViewTabKey::LoadArdel65V2Layout() {}

void ViewTabKey::InitArdel65Layout() { ardel::layouts::initArdel65Layout(); }
void ViewTabKey::InitArdel75Layout() { ardel::layouts::initArdel75Layout(); }
void ViewTabKey::InitArdel80Layout() { ardel::layouts::initArdel80Layout(); }
void ViewTabKey::InitArdel100Layout() { ardel::layouts::initArdel100Layout(); }
void ViewTabKey::InitArdel75NLayout() { ardel::layouts::initArdel75NLayout(); }
void ViewTabKey::InitArdel65V2Layout() { ardel::layouts::initArdel65V2Layout(); }

void ViewTabKey::LoadArdel65SpecialLayout() {}
void ViewTabKey::LoadArdel75SpecialLayout() {}
void ViewTabKey::LoadArdel80SpecialLayout() {}
void ViewTabKey::LoadArdel100SpecialLayout() {}
void ViewTabKey::LoadArdel75NSpecialLayout() {}
void ViewTabKey::LoadArdel65V2SpecialLayout() {}

void ViewTabKey::LoadKeyTestLayout() {}
