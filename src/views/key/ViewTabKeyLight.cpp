// The Key tab's LIGHT page: effect, brightness, speed, Random Color and the
// colour of the lighting models. Every change is stored in the current
// mode's row and sent with task code 109. The colour controls show the
// mode's stored colour when they open; the edits and the wheel then show
// one colour, whichever control set it, and a colour is sent once, when it
// differs from the stored one.

#include "views/key/ViewTabKey.h"

#include <QButtonGroup>
#include <QLabel>

#include "store/DeviceDB.h"
#include "store/StoreVocabulary.h"
#include "widgets/CirclePalette.h"
#include "widgets/ColorButton.h"
#include "widgets/GData.h"
#include "widgets/MComboxBox.h"
#include "widgets/MEdit.h"
#include "widgets/SliderCtrl.h"
#include "widgets/StoreMessage.h"
#include "widgets/SwitchButton.h"
#include "widgets/TaskCodes.h"

namespace {

constexpr int kLightPage = 5;

constexpr int kOffersBrightness = 0x01;
constexpr int kOffersSpeed = 0x02;
constexpr int kOffersColour = 0x10;

// The six modes a profile starts with, in combo order.
struct SeedMode
{
    int mode;
    const char* name;
    int configFunc;
};

const SeedMode kSeedModes[] = {
    { 1, "波纹", 0x13 },
    { 2, "呼吸", 0x13 },
    { 3, "循环", 0x03 },
    { 4, "常亮", 0x11 },
    { 5, "延伸", 0x13 },
    { 0, "关闭", 0x00 },
};
// The text numbers of their names, stored with each mode and shown by the
// combo: "Wave", "Breathe", "Cycle", "Bright", "Extension", "Off".
constexpr int kLightModeTexts[] = { 982, 983, 984, 985, 986, 987 };

QString lan(int id)
{
    return GData::GDataInst().GetLan(id);
}

// An edit's text as a decimal number; 0 when it is none.
int editNumber(const MEdit* edit)
{
    bool ok = false;
    const int v = edit->text().toInt(&ok);
    return ok ? v : 0;
}

} // namespace

void ViewTabKey::InitLightModeData()
{
    DeviceDB* db = DeviceDB::getDBInst();
    // A store that cannot be read (closed, damaged; the user has been told)
    // gets no modes either.
    if (db->GetLightModeCount(m_cur_profile) >= 1 || !db->lastReadOk())
        return;
    // All six modes and the selection, or none of them: a profile with
    // some of its modes would never get the others.
    const bool stored = db->runTransaction([&]() {
        for (int i = 0; i < 6; ++i) {
            const SeedMode& seed = kSeedModes[i];
            LightInfo info;
            info.profile = m_cur_profile;
            info.name = QString::fromUtf8(seed.name);
            info.mode = seed.mode;
            info.brightness = 5;
            info.speed = 3;
            info.direction = 0;
            info.colorful = 1;
            info.colorindex = 0;
            info.color_value = 255;
            info.config_func = seed.configFunc;
            info.reserved = kLightModeTexts[i];
            info.status = 0;
            if (db->InsertLightData(info) <= 0)
                return false;
        }
        return db->SetCurSelLightMode(m_cur_profile, 1);
    });
    if (!stored)
        ardel::tellStoreRefused(this);
}

void ViewTabKey::LoadLightModeData()
{
    if (!m_combox_lighteffect)
        return;
    m_combox_loading = true;
    InitLightModeData();
    m_combox_lighteffect->clear();
    DeviceDB* db = DeviceDB::getDBInst();
    QVector<LightInfo*> list;
    db->GetAllLightModeData(m_cur_profile, list);
    for (const LightInfo* info : qAsConst(list))
        m_combox_lighteffect->addItem(lan(info->reserved), info->mode);
    qDeleteAll(list);
    m_cur_lightmode = db->GetCurSelLightMode(m_cur_profile);
    m_combox_lighteffect->setCurrentIndex(m_combox_lighteffect->findData(m_cur_lightmode));
    m_combox_loading = false;
}

void ViewTabKey::showLightControls(const LightInfo& info)
{
    const bool brightness = info.config_func & kOffersBrightness;
    m_label_brightness->setVisible(brightness);
    m_slider_brightness->setVisible(brightness);
    if (brightness)
        m_slider_brightness->setProcess(info.brightness);

    const bool speed = info.config_func & kOffersSpeed;
    m_label_speed->setVisible(speed);
    m_slider_speed->setVisible(speed);
    if (speed)
        m_slider_speed->setProcess(info.speed);

    if (info.config_func & kOffersColour) {
        ShowLightPalette(info.colorful == 0);
        m_label_colorful->show();
        m_btn_colorful->show();
        m_btn_colorful->setCheck(info.colorful != 0);
    } else {
        ShowLightPalette(false);
    }
}

void ViewTabKey::UpdateLightModeControl()
{
    selectLightMode();
}

bool ViewTabKey::selectLightMode()
{
    if (!m_combox_lighteffect)
        return false;
    const QVariant data = m_combox_lighteffect->currentData();
    m_cur_lightmode = data.isValid() ? data.toInt() : 0;
    DeviceDB* db = DeviceDB::getDBInst();
    LightInfo info;
    if (!db->GetLightModeData(kStoreProfile, m_cur_lightmode, info))
        return false;
    const bool selected = db->SetCurSelLightMode(kStoreProfile, m_cur_lightmode);
    showLightControls(info);
    return selected;
}

void ViewTabKey::ShowLightPalette(bool show)
{
    if (!m_palette)
        return;
    if (show)
        showStoredColour();
    for (QWidget* w : { static_cast<QWidget*>(m_palette), static_cast<QWidget*>(m_label_colorful),
                        static_cast<QWidget*>(m_btn_colorful), static_cast<QWidget*>(m_label_r),
                        static_cast<QWidget*>(m_label_g), static_cast<QWidget*>(m_label_b),
                        static_cast<QWidget*>(m_edit_r), static_cast<QWidget*>(m_edit_g),
                        static_cast<QWidget*>(m_edit_b) })
        w->setVisible(show);
    for (ColorButton* swatch : m_btn_defaultcolor)
        swatch->setVisible(show);
}

bool ViewTabKey::storeLightMode(const std::function<void(LightInfo&)>& change)
{
    DeviceDB* db = DeviceDB::getDBInst();
    LightInfo info;
    // A mode without a row reads as the default record (no row id): there
    // is nothing to change and nothing to send.
    if (!db->GetLightModeData(kStoreProfile, m_cur_lightmode, info) || info.light_id == 0)
        return false;
    const LightInfo stored = info;
    change(info);
    if (!db->ModifyLightModeData(kStoreProfile, m_cur_lightmode, info)) {
        // The controls show what the store still holds, and the keyboard
        // keeps the same.
        if (m_cur_page == kLightPage)
            showLightControls(stored);
        ardel::tellStoreRefused(this);
        return false;
    }
    emit signal_keyview_task(TaskCode::KeyLightMode);
    return true;
}

void ViewTabKey::slot_light_combox_lighteffect(int index)
{
    if (m_combox_loading)
        return;
    m_cur_lightmode = m_combox_lighteffect->itemData(index).toInt();
    if (selectLightMode()) {
        emit signal_keyview_task(TaskCode::KeyLightMode);
        return;
    }
    // The store kept its selection: so does the combo.
    DeviceDB* db = DeviceDB::getDBInst();
    LightInfo chosen;
    // The chosen mode could be read, so it was the write that was refused.
    const bool refused = db->GetLightModeData(kStoreProfile, m_cur_lightmode, chosen);
    m_combox_loading = true;
    m_combox_lighteffect->setCurrentIndex(m_combox_lighteffect->findData(db->GetCurSelLightMode(m_cur_profile)));
    m_combox_loading = false;
    selectLightMode();
    if (refused)
        ardel::tellStoreRefused(this);
}

void ViewTabKey::slot_light_slider_brighness(int process)
{
    storeLightMode([process](LightInfo& info) { info.brightness = process; });
}

void ViewTabKey::slot_light_slider_speed(int process)
{
    storeLightMode([process](LightInfo& info) { info.speed = process; });
}

void ViewTabKey::slot_light_btn_colorful()
{
    const int colorful = m_btn_colorful->m_checked ? 1 : 0;
    if (!storeLightMode([colorful](LightInfo& info) { info.colorful = colorful; })) {
        // The switch goes back to the stored position.
        LightInfo info;
        DeviceDB::getDBInst()->GetLightModeData(kStoreProfile, m_cur_lightmode, info);
        m_btn_colorful->setCheck(info.colorful != 0);
        return;
    }
    ShowLightPalette(colorful == 0);
    m_label_colorful->show();
    m_btn_colorful->show();
}

void ViewTabKey::setColorEdits(const QColor& color)
{
    m_edit_r->setText(QString::number(color.red()));
    m_edit_g->setText(QString::number(color.green()));
    m_edit_b->setText(QString::number(color.blue()));
}

void ViewTabKey::showColour(const QColor& color)
{
    setColorEdits(color);
    m_palette->SetSelectColor(color);
}

bool ViewTabKey::storedColour(QColor& colour) const
{
    LightInfo info;
    if (!DeviceDB::getDBInst()->GetLightModeData(kStoreProfile, m_cur_lightmode, info) || info.light_id == 0)
        return false;
    // The keyboard gets red, green and blue; the alpha byte is not sent.
    colour = QColor::fromRgb(QRgb(info.color_value));
    colour.setAlpha(255);
    return true;
}

void ViewTabKey::showStoredColour()
{
    QColor colour;
    if (storedColour(colour))
        showColour(colour);
}

void ViewTabKey::slot_light_palette_change_color(QColor clr)
{
    setColorEdits(clr);
}

void ViewTabKey::slot_light_palettecolor(QColor clr)
{
    setColorEdits(clr);
    SetLightColorValue(clr);
}

void ViewTabKey::slot_light_group_defaultcolor_toggled(int id, bool status)
{
    if (!status || id < 1 || id > 8)
        return;
    const QColor colour = m_btn_defaultcolor[id - 1]->color();
    showColour(colour);
    SetLightColorValue(colour);
}

void ViewTabKey::editColorValue(MEdit* edit)
{
    const int v = editNumber(edit);
    const int clamped = qBound(0, v, 255);
    // The edit shows the number that is used.
    if (edit->text() != QString::number(clamped))
        edit->setText(QString::number(clamped));
    UpdateLightPaletteValue();
}

void ViewTabKey::slot_light_edit_color_rvalue()
{
    editColorValue(m_edit_r);
}

void ViewTabKey::slot_light_edit_color_gvalue()
{
    editColorValue(m_edit_g);
}

void ViewTabKey::slot_light_edit_color_bvalue()
{
    editColorValue(m_edit_b);
}

void ViewTabKey::UpdateLightPaletteValue()
{
    const int r = editNumber(m_edit_r);
    const int g = editNumber(m_edit_g);
    const int b = editNumber(m_edit_b);
    const bool valid = r >= 0 && r <= 255 && g >= 0 && g <= 255 && b >= 0 && b <= 255;
    if (!valid)
        return;
    m_palette->SetSelectColor(QColor(r, g, b));
    SetLightColorValue(QColor(r, g, b));
}

void ViewTabKey::SetLightColorValue(QColor color)
{
    // An invalid colour would read as opaque black: nothing is stored.
    if (!color.isValid())
        return;
    const quint32 value = color.rgba();
    // The colour the mode has already is no change: an edit confirmed with
    // Enter finishes again when it is left, and a wheel click may end on
    // the colour it started from.
    QColor stored;
    if (storedColour(stored) && (stored.rgb() & 0xFFFFFFu) == (value & 0xFFFFFFu))
        return;
    storeLightMode([value](LightInfo& info) { info.color_value = value; });
}
