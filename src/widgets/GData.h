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
