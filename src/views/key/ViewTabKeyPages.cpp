// The Key tab's LAYOUTS, DOCUMENTS and KEYTEST pages: the layout-option
// switches, the layout file and the key tester.

#include "views/key/ViewTabKey.h"

#include <QDebug>
#include <QFileDialog>
#include <QKeyEvent>

#include "device/NativeKeyMap.h"
#include "store/DeviceDB.h"
#include "store/StoreVocabulary.h"
#include "views/key/KeyLog.h"
#include "views/key/KeyboardTestCtrl.h"
#include "views/key/LayoutFile.h"
#include "widgets/GData.h"
#include "widgets/StoreMessage.h"
#include "widgets/SwitchButton.h"
#include "widgets/TaskCodes.h"
#include "widgets/UIMessageBox.h"

using ardel::keytab::LayoutFileStatus;

namespace {

constexpr int kPageKeyTest = 4;

constexpr int kIsoEnterBit = 0x2;
constexpr int kSplitBackspaceBit = 0x4;
constexpr int kSplitLeftShiftBit = 0x8;
constexpr int kSplitRightShiftBit = 0x10;
constexpr int kSplitBottomBits = 0x600;

const QString kLayoutFilter = QStringLiteral("Ardel Layout(*.xml)");

// Messages of the layout file.
constexpr int kTextTooLarge = 1240;
constexpr int kTextNotLayout = 1241;
constexpr int kTextInvalid = 1242;
constexpr int kTextMacrosDoNotFit = 1243;
constexpr int kTextUnreadable = 1244;
constexpr int kTextNotStored = 1245;
constexpr int kTextNotSaved = 1246;
constexpr int kTextLayoutFileTitle = 1247;

QString lan(int id)
{
    return GData::GDataInst().GetLan(id);
}

int messageOf(LayoutFileStatus status)
{
    switch (status) {
    case LayoutFileStatus::ReadFailed: return kTextUnreadable;
    case LayoutFileStatus::TooLarge: return kTextTooLarge;
    case LayoutFileStatus::NotXml: return kTextNotLayout;
    case LayoutFileStatus::InvalidContent: return kTextInvalid;
    case LayoutFileStatus::MacrosDoNotFit: return kTextMacrosDoNotFit;
    case LayoutFileStatus::StoreFailed: return kTextNotStored;
    case LayoutFileStatus::WriteFailed: return kTextNotSaved;
    case LayoutFileStatus::Ok: break;
    }
    return 0;
}

ViewTabKey::FileChooser& fileChooser()
{
    static ViewTabKey::FileChooser chooser;
    return chooser;
}

ViewTabKey::MessageSink& messageSink()
{
    static ViewTabKey::MessageSink sink;
    return sink;
}

QString chooseFile(QWidget* parent, bool save)
{
    if (fileChooser())
        return fileChooser()(parent, save);
    if (!save)
        return QFileDialog::getOpenFileName(parent, QStringLiteral("Open File"), QString(), kLayoutFilter);
    // Load lists only *.xml, so a name without a suffix gets ".xml". The
    // dialog adds it itself, before it checks whether the file exists: its
    // replace question is then about the file that is written. (A desktop's
    // own dialog may check the name as typed, so the program's is used.)
    QFileDialog dialog(parent, QStringLiteral("Save File"), QString(), kLayoutFilter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("xml"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.selectedFiles().value(0);
}

} // namespace

void ViewTabKey::setFileChooser(FileChooser chooser)
{
    fileChooser() = std::move(chooser);
}

void ViewTabKey::setMessageSink(MessageSink sink)
{
    messageSink() = std::move(sink);
}

void ViewTabKey::showLayoutMessage(int text)
{
    if (messageSink()) {
        messageSink()(this, lan(text), lan(kTextLayoutFileTitle));
        return;
    }
    UIMessageBox box(this);
    box.setMsgInfo(lan(text), lan(kTextLayoutFileTitle), 1);
    box.exec();
}

// ---------------------------------------------------------------------------
// Layout options

void ViewTabKey::setLayoutOption(int bit, bool on)
{
    DeviceDB* db = DeviceDB::getDBInst();
    // Only bits read from the store are written back: a failed read would
    // clear the other options. A failed read or write leaves the stored
    // value; the variant member then shows the switch as stored.
    int value = 0;
    bool refused = false;
    if (db->readConfigNumber(m_cur_profile, ConfigKey::KeyboardLayout, value)) {
        value = (value & ~bit) | (on ? bit : 0);
        refused = !db->updateConfigData(m_cur_profile, ConfigKey::KeyboardLayout, QString::number(value));
    }
    specialModelLayout();
    loadKeyData();
    if (refused)
        ardel::tellStoreRefused(this);
}

void ViewTabKey::slot_click_layout_ansiisoenter()
{
    setLayoutOption(kIsoEnterBit, m_switch_ansiisoenter->m_checked);
}

void ViewTabKey::slot_click_layout_spiltbackspace()
{
    setLayoutOption(kSplitBackspaceBit, m_switch_splitbackspace->m_checked);
}

void ViewTabKey::slot_click_layout_spiltleftshift()
{
    setLayoutOption(kSplitLeftShiftBit, m_switch_splitleftshift->m_checked);
}

void ViewTabKey::slot_click_layout_spiltrightshift()
{
    setLayoutOption(kSplitRightShiftBit, m_switch_splitrightshift->m_checked);
}

void ViewTabKey::slot_click_layout_spiltbottom()
{
    DeviceDB* db = DeviceDB::getDBInst();
    int value = 0;
    const bool refused = db->readConfigNumber(m_cur_profile, ConfigKey::KeyboardLayout, value)
                         && !db->updateConfigData(m_cur_profile, ConfigKey::KeyboardLayout,
                                                  QString::number(value & ~kSplitBottomBits));
    loadKeyData();
    if (refused)
        ardel::tellStoreRefused(this);
}

// ---------------------------------------------------------------------------
// Layout file

void ViewTabKey::slot_click_savelayout()
{
    QString path;
    {
        // The layout of the keyboard the dialog was opened for, or none.
        const GData::DialogOpen open;
        path = chooseFile(this, true);
        if (path.isEmpty() || !open.keyboardStillThereOrTell(this))
            return;
    }
    const LayoutFileStatus status = ardel::keytab::saveLayoutFile(path, m_cur_profile);
    if (status != LayoutFileStatus::Ok)
        showLayoutMessage(messageOf(status));
}

void ViewTabKey::slot_click_loadlayout()
{
    QString path;
    {
        // Loaded into the keyboard the dialog was opened for, or nowhere.
        const GData::DialogOpen open;
        path = chooseFile(this, false);
        if (path.isEmpty() || !open.keyboardStillThereOrTell(this))
            return;
    }
    QByteArray bytes;
    LayoutFileStatus status = ardel::keytab::readLayoutFile(path, bytes);
    if (status == LayoutFileStatus::Ok)
        status = ardel::keytab::importLayoutFile(bytes, m_cur_profile);
    if (status != LayoutFileStatus::Ok) {
        // Nothing was stored; the keyboard is not written.
        showLayoutMessage(messageOf(status));
        return;
    }
    specialModelLayout();
    loadKeyData();
    emit signal_keyview_task(TaskCode::KeyLayoutLoaded);
}

// ---------------------------------------------------------------------------
// Key tester

bool ViewTabKey::keyTestShown() const
{
    return m_keytest && m_keytest->isVisible();
}

void ViewTabKey::slot_click_resetkeytest()
{
    if (m_keytest)
        m_keytest->resetAllKeysState(false);
}

void ViewTabKey::keyPressEvent(QKeyEvent* event)
{
    event->accept();
    if (!keyTestShown())
        return;
    qCDebug(lcKeys) << "event->key(): " << event->key();
    qCDebug(lcKeys) << "event->modifiers(): " << event->modifiers();
    qCDebug(lcKeys) << "event->text(): " << event->text();
    qCDebug(lcKeys) << "event->nativeScanCode(): " << event->nativeScanCode();
    qCDebug(lcKeys) << "event->nativeVirtualKey(): " << event->nativeVirtualKey();
    qCDebug(lcKeys) << "event->nativeModifiers(): " << event->nativeModifiers();
    // X11 repeats a held key as release/press pairs: the key stays held.
    if (event->isAutoRepeat())
        return;
    const int code = ardel::keyCodeFromKeyEvent(event);
    m_keytest->setKeyCheck(code, false);
    m_keytest->setKeyDown(code, true);
}

void ViewTabKey::keyReleaseEvent(QKeyEvent* event)
{
    event->accept();
    if (!keyTestShown() || event->isAutoRepeat())
        return;
    const int code = ardel::keyCodeFromKeyEvent(event);
    m_keytest->setKeyDown(code, false);
    m_keytest->setKeyCheck(code, true);
}

void ViewTabKey::focusOutEvent(QFocusEvent* event)
{
    // A release that goes to another widget must not leave a key held.
    if (m_keytest)
        m_keytest->releaseAllKeys();
    QWidget::focusOutEvent(event);
}

bool ViewTabKey::focusNextPrevChild(bool next)
{
    if (m_cur_page == kPageKeyTest && keyTestShown())
        return false;
    return QWidget::focusNextPrevChild(next);
}
