#pragma once

#include <QSet>
#include <QString>
#include <QVector>

#include "device/DeviceInfo.h"
#include "store/StoreVocabulary.h"

class QSettings;

// Process-wide state of the program: the selected keyboard, the current
// profile and key layer, the user-interface language with its text table,
// and the connected keyboards. GUI thread only.
class GData
{
public:
    static GData& GDataInst()
    {
        static GData globalDataObject;
        return globalDataObject;
    }

    // UI text number id of the current language table; empty when the table
    // has no such text.
    QString GetLan(int id);

    // Switches the language: 2052 opens the Simplified Chinese table, any
    // other id the English one. The id already set changes nothing.
    void SetLanguageLCID(int lcid);

    // Every text number asked of GetLan so far (a few hundred at most), so
    // that the program's checks can hold them against the language tables.
    const QSet<int>& askedTextNumbers() const { return m_asked_texts; }

    // The selection: the selected keyboard is the row m_device_index of
    // m_devices, the one list of the connected supported keyboards (the main
    // window fills it; the views read it), and m_device_type is its model.

    // Keeps m_device_index inside m_devices: below 0 it becomes 0, at or
    // above the count the last index. Returns the row it then selects; null,
    // the index left as it is, while m_devices is empty.
    const DeviceInfo* clampDeviceIndex();

    // The row at m_device_index; null when the index lies outside m_devices.
    const DeviceInfo* selectedDevice() const;

    // Makes the selection whole after m_devices or m_device_index changed:
    // clamps the index as clampDeviceIndex() does and sets m_device_type to
    // the model of the row it then selects. Returns that row; null, with
    // m_device_type 0 (no keyboard), while m_devices is empty.
    const DeviceInfo* settleSelection();

    int m_device_type = 0;
    int m_device_index = 0;
    int m_profile = kStoreProfile;
    int m_key_layer = 0;
    int m_lcid = 0;
    QSettings* m_lan_settings = nullptr;
    QVector<DeviceInfo> m_devices;

private:
    QSet<int> m_asked_texts;

    GData();
    ~GData();
    GData(const GData&) = delete;
    GData& operator=(const GData&) = delete;
};
