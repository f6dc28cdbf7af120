/*
 * Serves texts from one open language table and keeps the keyboard selection as an index into the
 * device list. A DialogOpen guard snapshots that selection when constructed; code that acts on a
 * dialog's result asks the guard first, while it still lives.
 */
#include "widgets/GData.h"

#include <QSettings>

#include "widgets/UIMessageBox.h"

namespace {

QSettings* openLanguageTable(int lcid)
{
    const QString path = lcid == 2052 ? QStringLiteral(":/language/2052.ini") : QStringLiteral(":/language/1033.ini");
    auto* table = new QSettings(path, QSettings::IniFormat);
    // Qt 5 reads INI files as Latin-1 unless told otherwise, which would garble non-ASCII texts.
    table->setIniCodec("UTF-8");
    return table;
}

} // namespace

GData::GData()
    : m_lan_settings(openLanguageTable(1033))
{
}

GData::~GData()
{
    delete m_lan_settings;
    m_lan_settings = nullptr;
}

QString GData::GetLan(int id)
{
    // Noted before the lookup, so numbers the table lacks are recorded too.
    m_asked_texts.insert(id);
    if (!m_lan_settings)
        return QString();
    return m_lan_settings->value(QStringLiteral("LAN/%1").arg(id)).toString();
}

void GData::SetLanguageLCID(int lcid)
{
    if (lcid == m_lcid)
        return;
    m_lcid = lcid;
    delete m_lan_settings;
    m_lan_settings = openLanguageTable(lcid);
}

const DeviceInfo* GData::clampDeviceIndex()
{
    if (m_devices.isEmpty())
        return nullptr;
    // With 2 devices, index 5 becomes 1 and -3 becomes 0.
    m_device_index = qBound(0, m_device_index, m_devices.size() - 1);
    return &m_devices.at(m_device_index);
}

const DeviceInfo* GData::selectedDevice() const
{
    if (m_device_index < 0 || m_device_index >= m_devices.size())
        return nullptr;
    return &m_devices.at(m_device_index);
}

const DeviceInfo* GData::settleSelection()
{
    const DeviceInfo* row = clampDeviceIndex();
    m_device_type = row ? row->type : 0;
    return row;
}

void GData::setDialogHooks(std::function<bool()> stillConnected, std::function<void()> lastClosed)
{
    m_still_connected = std::move(stillConnected);
    m_last_dialog_closed = std::move(lastClosed);
}

GData::DialogOpen::DialogOpen()
{
    GData& g = GDataInst();
    // A copy, because a pointer into m_devices would dangle once the list is refilled.
    if (const DeviceInfo* row = g.selectedDevice())
        m_keyboard = *row;
    m_went = g.m_selected_went;
    ++g.m_dialogs_open;
}

GData::DialogOpen::~DialogOpen()
{
    GData& g = GDataInst();
    // With nested dialogs the count goes 2, 1, 0, and the hook runs only at 0.
    if (--g.m_dialogs_open == 0 && g.m_last_dialog_closed)
        g.m_last_dialog_closed();
}

bool GData::DialogOpen::keyboardStillThere() const
{
    if (m_keyboard.type == 0)
        return true;
    const GData& g = GDataInst();
    const DeviceInfo* row = g.selectedDevice();
    // The removal count catches a keyboard that went and came back: its row may match again, but
    // the count has moved on.
    return row && sameKeyboard(*row, m_keyboard) && g.m_selected_went == m_went
        && (!g.m_still_connected || g.m_still_connected());
}

bool GData::DialogOpen::keyboardStillThereOrTell(QWidget* parent) const
{
    if (keyboardStillThere())
        return true;
    GData& g = GDataInst();
    UIMessageBox box(parent);
    box.setMsgInfo(g.GetLan(960), g.GetLan(963), 1);
    box.exec();
    return false;
}
