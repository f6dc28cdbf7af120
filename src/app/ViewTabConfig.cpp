/*
 * Builds a settings page and turns its clicks and selections into task codes sent through
 * signal_configview_task. The widgets exist only after init_ui, which has to run before
 * execute_task, resetLanguage or a slot, since these use the widget pointers unchecked. Requests
 * come in through execute_task, which reads stored values into the two setting boxes or sets the
 * texts again. A user's choice takes the reverse path: slot, storeSettingChoice, DeviceDB, then
 * the signal. m_loading separates the two directions, so that filling a box is not taken for a
 * choice. Reset and restore are signalled only after confirmForSelectedKeyboard has checked the
 * selection again.
 */
#include "app/ViewTabConfig.h"

#include <QComboBox>
#include <QLabel>
#include <QStyledItemDelegate>

#include "widgets/GData.h"
#include "device/SupportedModels.h"
#include "store/DeviceDB.h"
#include "store/StoreVocabulary.h"
#include "widgets/CustomArea.h"
#include "widgets/DarkBackground.h"
#include "widgets/MButton.h"
#include "widgets/MComboxBox.h"
#include "widgets/StoreMessage.h"
#include "widgets/TaskCodes.h"
#include "widgets/UIMessageBox.h"

namespace {

QLabel* makeLabel(QWidget* parent, const QRect& geometry)
{
    auto* label = new QLabel(parent);
    label->setGeometry(geometry);
    label->setStyleSheet(QStringLiteral("color:#ffffff;"));
    return label;
}

MButton* makeButton(QWidget* parent, const QRect& geometry)
{
    auto* button = new MButton(parent);
    button->setGeometry(geometry);
    button->setPixmap(QStringLiteral(":/theme/theme1/img_button2.png"), 16);
    button->setColor(QColor(255, 255, 255), QColor(0x05, 0x05, 0x05), QColor(0x05, 0x05, 0x05));
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

MComboxBox* makeSettingBox(QWidget* parent, const QRect& geometry)
{
    auto* box = new MComboxBox(parent);
    box->setGeometry(geometry);
    box->setPixmap(QStringLiteral(":/theme/theme1/img_combobox.png"), 6);
    box->setTextAligment(Qt::AlignCenter);
    return box;
}

// The read's result is not looked at: a read that leaves value untouched yields 0, just as a
// stored 0 does. In the sleep box 0 selects the first item, while the key delay box, whose data
// run from 1 to 5, then shows no selection.
int storedNumber(const QString& key)
{
    int value = 0;
    DeviceDB::getDBInst()->readConfigNumber(kStoreProfile, key, value);
    return value;
}

} // namespace

ViewTabConfig::ViewTabConfig(QWidget* parent)
    : QWidget(parent)
{
    ardel::fillDarkBackground(this);
    // Stays true until the first ConfigReloadSettings has filled the boxes; up to then no
    // selection in the setting boxes is stored.
    m_loading = true;
}

ViewTabConfig::~ViewTabConfig()
{
    uninit_ui();
}

void ViewTabConfig::init_ui()
{
    GData& g = GData::GDataInst();

    m_label_logo = new QLabel(this);
    m_label_logo->setGeometry(470, 125, 226, 150);
    m_label_logo->setStyleSheet(QStringLiteral("border-image:url(:/theme/theme1/icon/setting_logo.png)"));

    m_separator = new CustomArea(this);
    m_separator->setGeometry(0, 414, 1198, 2);
    m_separator->setAreaColor(QColor(52, 52, 52));

    m_label_language = makeLabel(this, QRect(300, 444, 200, 30));

    m_combox_language = new QComboBox(this);
    m_combox_language->setGeometry(300, 474, 200, 30);
    m_combox_language->setStyleSheet(QString::fromLatin1(ardel::kDarkComboStyleSheet));
    // A combo box does not take ownership of its delegate, so the tab is made its parent and frees
    // it.
    m_language_delegate = new QStyledItemDelegate(this);
    m_combox_language->setItemDelegate(m_language_delegate);
    m_combox_language->setCursor(Qt::PointingHandCursor);

    m_btn_resetkb = makeButton(this, QRect(540, 474, 160, 30));
    m_btn_restore = makeButton(this, QRect(710, 474, 160, 30));

    m_label_sleeptime = makeLabel(this, QRect(300, 514, 160, 30));
    m_combox_sleeptime = makeSettingBox(this, QRect(300, 544, 160, 30));
    m_label_keydelay = makeLabel(this, QRect(300, 580, 160, 30));
    m_combox_keydelay = makeSettingBox(this, QRect(300, 610, 160, 30));

    // The language names are the same in every language.
    m_combox_language->addItem(QString::fromUtf8("Chinese(简体中文)"));
    m_combox_language->addItem(QStringLiteral("English"));
    // Any language id other than 2052 shows as English.
    m_combox_language->setCurrentIndex(g.m_lcid == 2052 ? 0 : 1);

    // The item data, not the text or the position, is what gets stored: 0 to 3 here, with texts
    // 743 to 746.
    for (int i = 0; i < 4; ++i)
        m_combox_sleeptime->addItem(g.GetLan(743 + i), i);
    // Data and position differ by one here: position 0 carries level 1, position 4 level 5.
    for (int level = 1; level <= 5; ++level)
        m_combox_keydelay->addItem(QString::number(level) + g.GetLan(749), level);

    resetLanguage();
    showSettingRows(modelHasScreen(g.m_device_type));

    // Connected last because adding the first item to an empty box already emits
    // currentIndexChanged. The language slot has no m_loading check, so an earlier connection
    // would set the language and signal a choice nobody made.
    connect(m_combox_language, SIGNAL(currentIndexChanged(int)), this, SLOT(slot_combox_language_index(int)));
    connect(m_btn_resetkb, SIGNAL(clicked()), this, SLOT(slot_click_resetkb()));
    connect(m_btn_restore, SIGNAL(clicked()), this, SLOT(slot_click_restore_factory()));
    connect(m_combox_sleeptime, SIGNAL(currentIndexChanged(int)), this, SLOT(slot_combox_sleeptime_index(int)));
    connect(m_combox_keydelay, SIGNAL(currentIndexChanged(int)), this, SLOT(slot_combox_keydelaytime_index(int)));
}

// The widgets and the delegate are children of the tab, and Qt deletes them with it.
void ViewTabConfig::uninit_ui()
{
}

void ViewTabConfig::showSettingRows(bool show)
{
    m_label_sleeptime->setVisible(show);
    m_combox_sleeptime->setVisible(show);
    m_label_keydelay->setVisible(show);
    m_combox_keydelay->setVisible(show);
}

void ViewTabConfig::selectByData(QComboBox* box, int value)
{
    // No item with that data: the box shows no selection.
    box->setCurrentIndex(box->findData(value));
}

void ViewTabConfig::execute_task(int task_cmd)
{
    switch (task_cmd) {
    case TaskCode::ConfigReloadSettings:
        // Selecting an item emits currentIndexChanged at once, within the calls below. Without the
        // flag each reload would write the values back and signal ConfigSettingsStored, and a box
        // left without a selection would store 0.
        m_loading = true;
        if (modelHasScreen(GData::GDataInst().m_device_type)) {
            showSettingRows(true);
            selectByData(m_combox_sleeptime, storedNumber(ConfigKey::SleepTime));
            selectByData(m_combox_keydelay, storedNumber(ConfigKey::KeyRespondTime));
        } else {
            showSettingRows(false);
        }
        m_loading = false;
        break;
    case TaskCode::ConfigLanguage:
        resetLanguage();
        break;
    default:
        break;
    }
}

void ViewTabConfig::resetLanguage()
{
    GData& g = GData::GDataInst();
    m_btn_resetkb->setText(g.GetLan(410));
    m_btn_resetkb->setToolTip(g.GetLan(410));
    m_btn_restore->setText(g.GetLan(411));
    m_btn_restore->setToolTip(g.GetLan(411));
    m_label_language->setText(g.GetLan(400));
    m_label_sleeptime->setText(g.GetLan(741));
    // Changing an item's text keeps its data and the current selection, so a language change
    // stores nothing.
    for (int i = 0; i < 4 && i < m_combox_sleeptime->count(); ++i)
        m_combox_sleeptime->setItemText(i, g.GetLan(743 + i));
    m_label_keydelay->setText(g.GetLan(740));
    for (int i = 0; i < 5 && i < m_combox_keydelay->count(); ++i)
        m_combox_keydelay->setItemText(i, QString::number(i + 1) + g.GetLan(749));
}

int ViewTabConfig::showMessage(QString text, QString title)
{
    auto* box = new UIMessageBox(this);
    box->setMsgInfo(text, title, 2);
    const int result = box->exec();
    delete box;
    return result == 1 ? 1 : 0;
}

void ViewTabConfig::slot_combox_language_index(int index)
{
    // The language is set before the signal goes out, so a receiver that fetches texts gets the
    // new ones. This tab's own texts change when ConfigLanguage arrives.
    GData::GDataInst().SetLanguageLCID(index == 0 ? 2052 : 1033);
    emit signal_configview_task(TaskCode::ConfigLanguageChosen);
}

namespace {

// The selected keyboard's row; a row of type 0 without one.
DeviceInfo selectedKeyboard()
{
    const GData& g = GData::GDataInst();
    const DeviceInfo* row = g.selectedDevice();
    if (g.m_device_type == 0 || !row)
        return DeviceInfo();
    // Returned as a copy, because the device list may change while a message box runs its event
    // loop.
    return *row;
}

} // namespace

bool ViewTabConfig::confirmForSelectedKeyboard(const QString& text, const QString& title, int ignoredText,
                                               int goneText, int resultTitle)
{
    // The keyboard may go (or another be selected) while the question is
    // open: the answer holds only for the keyboard it was asked about.
    const DeviceInfo asked = selectedKeyboard();
    // The question is asked even without a keyboard; a YES then ends here with no second message.
    if (showMessage(text, title) != 1 || asked.type == 0)
        return false;
    // The selection is read afresh after the box has closed and compared by type, USB ids and
    // product string, not by name.
    if (sameKeyboard(selectedKeyboard(), asked))
        return true;
    // Still connected, yet no longer selected: a keyboard that arrived
    // meanwhile was selected in its place. Otherwise it has gone. Either
    // way the user is told why the YES did nothing.
    GData& g = GData::GDataInst();
    bool connected = false;
    for (const DeviceInfo& row : qAsConst(g.m_devices))
        connected = connected || sameKeyboard(row, asked);
    auto* box = new UIMessageBox(this);
    box->setMsgInfo(g.GetLan(connected ? ignoredText : goneText), g.GetLan(resultTitle), 1);
    box->exec();
    delete box;
    return false;
}

void ViewTabConfig::slot_click_resetkb()
{
    GData& g = GData::GDataInst();
    // If the keyboard asked about is still listed but another one is selected, text 954 appears;
    // if it has left the list, text 952. Both are titled with text 410.
    if (confirmForSelectedKeyboard(g.GetLan(80), g.GetLan(81), 954, 952, 410))
        emit signal_configview_task(TaskCode::ConfigResetConfirmed);
}

void ViewTabConfig::slot_click_restore_factory()
{
    GData& g = GData::GDataInst();
    if (confirmForSelectedKeyboard(g.GetLan(82), g.GetLan(83), 955, 953, 411))
        emit signal_configview_task(TaskCode::ConfigRestoreConfirmed);
}

void ViewTabConfig::slot_combox_sleeptime_index(int index)
{
    storeSettingChoice(m_combox_sleeptime, index, ConfigKey::SleepTime);
}

void ViewTabConfig::slot_combox_keydelaytime_index(int index)
{
    storeSettingChoice(m_combox_keydelay, index, ConfigKey::KeyRespondTime);
}

// Choosing the third key delay item gives index 2, whose data is 3, so "3" is stored under the key
// and the signal follows.
void ViewTabConfig::storeSettingChoice(QComboBox* box, int index, const QString& key)
{
    if (m_loading)
        return;
    const int value = box->itemData(index).toInt();
    // A file that lacks the setting's row gets it, instead of losing the choice.
    if (!DeviceDB::getDBInst()->storeConfigData(kStoreProfile, key, QString::number(value))) {
        // The store refused it (a read-only file, a full disk): the boxes
        // show what it holds again, and the keyboard keeps what it has.
        execute_task(TaskCode::ConfigReloadSettings);
        // The reload comes first, so the box already shows the stored value behind the message. It
        // sets m_loading while it selects, so it does not lead back into this method.
        ardel::tellStoreRefused(this);
        return;
    }
    // The signal carries no value, only the code, so it goes out once the store holds the new
    // choice.
    emit signal_configview_task(TaskCode::ConfigSettingsStored);
}
