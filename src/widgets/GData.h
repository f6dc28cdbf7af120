#pragma once

#include <QSet>
#include <QString>
#include <QVector>

#include <functional>

#include "device/DeviceInfo.h"
#include "store/StoreVocabulary.h"

class QSettings;
class QWidget;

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

    // ---- dialogs
    // A dialog a view opens, from its opening to its close (a file chooser,
    // the clock dialog, a message or a question): the selection does not
    // move under it (an arrival whose wait ends meanwhile finishes after
    // it), and its result acts only on the keyboard selected when it
    // opened. A removal may still be handled under it.
    class DialogOpen
    {
    public:
        DialogOpen();
        ~DialogOpen();
        DialogOpen(const DialogOpen&) = delete;
        DialogOpen& operator=(const DialogOpen&) = delete;

        // The keyboard selected when it opened (type 0: none).
        const DeviceInfo& keyboard() const { return m_keyboard; }
        // Whether that keyboard is still the selected one, has not gone
        // meanwhile and is still connected. Opened without a keyboard:
        // there is none to lose.
        bool keyboardStillThere() const;
        // The same; when it is not, the user is told (text 960) over
        // `parent`, and the result is to change nothing.
        bool keyboardStillThereOrTell(QWidget* parent) const;

    private:
        DeviceInfo m_keyboard;
        quint64 m_went = 0;
    };
    // Dialogs open now.
    int dialogsOpen() const { return m_dialogs_open; }
    // The main window: the selected keyboard went (its removal was handled).
    void selectedKeyboardWent() { ++m_selected_went; }
    // The main window's answers: whether the selected keyboard is still
    // connected (it may have gone, its removal not yet handled), and what
    // follows the close of the last open dialog. Empty: none.
    void setDialogHooks(std::function<bool()> stillConnected, std::function<void()> lastClosed);

    int m_device_type = 0;
    int m_device_index = 0;
    int m_profile = kStoreProfile;
    int m_key_layer = 0;
    int m_lcid = 0;
    QSettings* m_lan_settings = nullptr;
    QVector<DeviceInfo> m_devices;

private:
    QSet<int> m_asked_texts;
    int m_dialogs_open = 0;
    quint64 m_selected_went = 0;
    std::function<bool()> m_still_connected;
    std::function<void()> m_last_dialog_closed;

    GData();
    ~GData();
    GData(const GData&) = delete;
    GData& operator=(const GData&) = delete;
};
