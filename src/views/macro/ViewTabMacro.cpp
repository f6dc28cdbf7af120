/*
 * Shows and edits one macro's events and records new ones from the keyboard. Each row of the
 * record list holds an index into eventStore, which only grows until it is emptied as a whole, so
 * deleting or moving rows changes the order of the macro without touching the events. Loading
 * fills both from the database, and saving walks the rows in display order. While recording, an
 * application-wide event filter passes keys through recordKey to InputData, which admits an event
 * only if the keyboard's macro memory can still hold it. init_ui must run before the other calls,
 * since they use the controls it creates.
 */
#include "views/macro/ViewTabMacro.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QRadioButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>

#include <algorithm>

#include "device/DeviceSequences.h"
#include "device/NativeKeyMap.h"
#include "device/ProtocolData.h"
#include "store/DeviceDB.h"
#include "store/StoreVocabulary.h"
#include "views/macro/MacroList.h"
#include "views/macro/RecordList.h"
#include "widgets/CustomArea.h"
#include "widgets/GData.h"
#include "widgets/ImageButton.h"
#include "widgets/MButton.h"
#include "widgets/TaskCodes.h"
#include "widgets/UIMessageBox.h"

namespace {

// These are the icon numbers RecordList draws, stored with each row, so the values must stay in
// step with RECORD_ITEM::icon.
enum RowIcon { IconDown = 0, IconUp = 1, IconDelay = 2 };
// Button ids in m_group_event; slot_radiogroup_event_toggled gets them back as its id.
enum EventRadio { RadioKeyboard = 1, RadioMouse = 2, RadioDelay = 3 };

// The tab's memory rule: 2600 bytes, 8 for each macro, 4 for each event.
constexpr int kBudgetBytes = 2600;
constexpr int kMacroBytes = 8;
constexpr int kEventBytes = 4;
constexpr int kRefuseBelow = 40;   // free bytes below which no recording starts
constexpr int kWarnBelow = 80;     // free bytes below which a recording is warned of

// A longer pause is cut to this: a wait of 45000 ms between two keys is recorded as 31000.
constexpr int kLongestRecordedDelay = 31000;
constexpr int kLongestDelay = 65535;   // a delay slot holds 16 bits
// Used as the pause between an inserted press and its release, as the text first offered for an
// inserted delay, and as the stored delay time when no fixed delay is chosen.
constexpr int kInsertedDelay = 10;

// UI texts of the memory messages.
constexpr int kTextMacroRecord = 523;
// The first refuses to start a recording, the second warns before one starts, and the third tells
// that a running one was stopped and stored because memory ran out.
constexpr int kTextNoRoom = 560;
constexpr int kTextRoomLow = 561;
constexpr int kTextRoomFull = 562;
// Shown by Save when the rows do not fit; nothing has been written at that point.
constexpr int kTextMemoryFull = 1250;
constexpr int kTextNotStored = 1251;

const char* const kLabelStyle = "color:#ffffff;";
const char* const kComboStyle =
    "QComboBox {background-color: #1e1e1e; border:1px solid #f0f0f0; border-radius:3px; "
    "color:#ffffff;combobox-popup:0;}QComboBox QAbstractItemView {outline: 0px solid gray; border:1px solid "
    "#f0f0f0; border-radius:3px; color:#ffffff;selection-color:#050505;background-color: "
    "#1e1e1e;selection-background-color: #ffd9ab;}QComboBox QAbstractItemView::item{height: "
    "36px;min-height:36px;}QComboBox QAbstractItemView::item:hover {color: #050505;background-color: "
    "#ffd9ab;}QComboBox QAbstractItemView::item:selected {color: #050505;background-color: "
    "#ffd9ab;}QComboBox::drop-down {subcontrol-origin: padding; subcontrol-position: top "
    "right;height:33px;width:29px;border-left-width: 0px;}QComboBox::down-arrow "
    "{height:26px;width:16px;image: url(:/theme/theme1/img_combox_drop_down.png);}QComboBox::down-arrow:hover "
    "{image: url(:/theme/theme1/img_combox_drop_down.png);}QComboBox::down-arrow:pressed {image: "
    "url(:/theme/theme1/img_combox_drop_down.png);}";
const char* const kEditStyle =
    "QLineEdit {background-color: #1e1e1e; border:1px solid #f0f0f0; border-radius:3px; "
    "color:#ffffff;combobox-popup:0;}";
const char* const kRadioStyle =
    "QRadioButton{color: #ffffff;}QRadioButton::indicator::unchecked{image:url(:/theme/theme1/"
    "img_btn_uncheck.png);}QRadioButton::indicator::checked{image:url(:/theme/theme1/img_btn_check.png);}";
const char* const kFrameStyle =
    "border-image: url(:/theme/theme1/bkg_record.png) 8 8 8 8 stretch stretch; border-width: 8px 8px 8px 8px;";

const QString kStopCaption = QStringLiteral("Stop");
const QString kRecordCaption = QStringLiteral("Record");

// The hook lives in a function static, so it exists from its first use whichever of setter and
// reader runs first. It is returned by reference for setRecordClock to assign to.
ViewTabMacro::RecordClock& recordClockHook()
{
    static ViewTabMacro::RecordClock hook;
    return hook;
}

// Milliseconds from a start point that does not matter: InputData uses only the difference between
// two calls. Without a hook the timer starts at the first call, whose result is therefore about 0.
qint64 recordClockNow()
{
    if (const ViewTabMacro::RecordClock& hook = recordClockHook())
        return hook();
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return timer.elapsed();
}

// A delay typed into a field: its decimal value kept within what a delay
// slot holds; a text that is not a number is 0.
int typedDelay(const QString& text)
{
    bool ok = false;
    // Parsed in 64 bits so that a large number is clamped before it is narrowed to int: "70000"
    // gives 65535 and "-5" gives 0. An empty field gives 0 too.
    const qlonglong value = text.toLongLong(&ok);
    if (!ok)
        return 0;
    return int(std::clamp<qlonglong>(value, 0, kLongestDelay));
}

// Lets a field hold only a whole number of milliseconds 0..65535 (or nothing).
QValidator* delayValidator(QObject* parent)
{
    // The alternatives split the range by leading digits: up to four digits, 00000-59999,
    // 60000-64999, 65000-65499, 65500-65529 and 65530-65535. The whole text must match, so 65536
    // cannot be typed. The empty text is allowed so that the field can be cleared, and readers of
    // the field have to cope with it.
    static const QRegularExpression number(
        QStringLiteral("\\d{0,4}|[0-5]\\d{4}|6[0-4]\\d{3}|65[0-4]\\d{2}|655[0-2]\\d|6553[0-5]"));
    return new QRegularExpressionValidator(number, parent);
}

// An event type outside the known ones takes the icon of the row before it; LoadMacroData passes
// the down icon for the first row.
int iconOfType(int type, int previous)
{
    switch (type) {
    case MacroEvent::Delay:
        return IconDelay;
    case MacroEvent::KeyDown:
    case MacroEvent::MouseDown:
        return IconDown;
    case MacroEvent::KeyUp:
    case MacroEvent::MouseUp:
        return IconUp;
    default:
        return previous;
    }
}

// Both corners belong to the rectangle, as QRect counts them: corners(10, 5, 129, 34) is 120 wide
// and 30 high.
QRect corners(int x1, int y1, int x2, int y2)
{
    return QRect(QPoint(x1, y1), QPoint(x2, y2));
}

QLabel* makeLabel(QWidget* parent, const QRect& rect)
{
    auto* label = new QLabel(parent);
    label->setGeometry(rect);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setStyleSheet(QLatin1String(kLabelStyle));
    return label;
}

QRadioButton* makeRadio(QWidget* parent, const QRect& rect)
{
    auto* radio = new QRadioButton(parent);
    radio->setGeometry(rect);
    radio->setStyleSheet(QLatin1String(kRadioStyle));
    radio->setCursor(Qt::PointingHandCursor);
    // A page that takes keystrokes keeps the focus; its controls take none.
    radio->setFocusPolicy(Qt::NoFocus);
    return radio;
}

QComboBox* makeCombo(QWidget* parent, const QRect& rect)
{
    auto* box = new QComboBox(parent);
    box->setGeometry(rect);
    box->setStyleSheet(QLatin1String(kComboStyle));
    // The ::item rules of the style sheet, such as the 36 pixel row height, take effect with a
    // QStyledItemDelegate but not with the combo box's default delegate. The box owns the
    // delegate.
    box->setItemDelegate(new QStyledItemDelegate(box));
    box->setCursor(Qt::PointingHandCursor);
    return box;
}

QLineEdit* makeEdit(QWidget* parent, const QRect& rect, int maxLength)
{
    auto* edit = new QLineEdit(parent);
    edit->setGeometry(rect);
    edit->setMaxLength(maxLength);
    edit->setStyleSheet(QLatin1String(kEditStyle));
    // The field takes the focus by a click, not by Tab. keyPressEvent tests that focus to decide
    // whether a key is meant for the field.
    edit->setFocusPolicy(Qt::ClickFocus);
    return edit;
}

MButton* makeButton(QWidget* parent, const QRect& rect)
{
    auto* button = new MButton(parent);
    button->setGeometry(rect);
    button->setPixmap(QStringLiteral(":/theme/theme1/img_button.png"), 16);
    button->setColor(QColor(255, 255, 255), QColor(5, 5, 5), QColor(5, 5, 5));
    button->setCursor(Qt::PointingHandCursor);
    // With no focus of its own, a click on the button leaves the focus where it was, so a
    // recording page goes on receiving keys and Space or Enter does not press the button.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

ImageButton* makeImageButton(QWidget* parent, const QRect& rect, const QString& sprite)
{
    auto* button = new ImageButton(parent);
    button->setGeometry(rect);
    button->setPixmap(sprite);
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

void ViewTabMacro::setRecordClock(RecordClock clock)
{
    // An empty function brings back the built-in timer. The clock may be changed during a
    // recording: a step backwards is clamped to a delay of 0 in InputData.
    recordClockHook() = std::move(clock);
}

ViewTabMacro::ViewTabMacro(QWidget* parent)
    : QWidget(parent)
{
    // White text on the dark page.
    setPalette(QPalette(QColor(0x1e, 0x1e, 0x1e)));
    // A plain child widget shows its parent's background unless it fills its own, so the palette
    // colour would not appear without this.
    setAutoFillBackground(true);
}

ViewTabMacro::~ViewTabMacro()
{
    // A recording still running here is dropped, not stored; the filter has to come off the
    // application object, which this page does not own.
    if (recording)
        qApp->removeEventFilter(this);
    uninit_ui();
}

void ViewTabMacro::init_ui()
{
    // The delay controls and the Record and Save buttons are placed from the bottom edge with this
    // one value, so the page needs its size before init_ui. At a height of 640 the Record button
    // covers rows 535 to 564.
    const int h = height();

    m_separator_title = new CustomArea(this);
    m_separator_title->setAreaColor(QColor(52, 52, 52));
    m_separator_title->setGeometry(corners(0, 40, 179, 41));
    m_separator_list = new CustomArea(this);
    m_separator_list->setAreaColor(QColor(52, 52, 52));
    m_separator_list->setGeometry(corners(180, 0, 181, h - 1));

    m_label_macrolist = makeLabel(this, corners(10, 5, 129, 34));
    m_macro_list = new MacroList(this);
    m_macro_list->setGeometry(corners(30, 55, 94, 574));
    m_macro_list->SetItemImage(QStringLiteral(":/theme/theme1/img_macrolist_itembkg.png"));

    m_label_insert = makeLabel(this, corners(240, 50, 399, 84));
    m_combox_position = makeCombo(this, corners(240, 85, 579, 119));
    // The entries start empty and get their texts by index in resetLanguage, so the number added
    // here must match the indexes used there.
    m_combox_position->addItem(QString());
    m_combox_position->addItem(QString());

    m_group_event = new QButtonGroup(this);
    m_group_event->setExclusive(true);
    m_radio_keyboard = makeRadio(this, corners(240, 140, 359, 169));
    m_radio_mouse = makeRadio(this, corners(360, 140, 479, 169));
    m_radio_delay = makeRadio(this, corners(480, 140, 599, 169));
    m_group_event->addButton(m_radio_keyboard, RadioKeyboard);
    m_group_event->addButton(m_radio_mouse, RadioMouse);
    m_group_event->addButton(m_radio_delay, RadioDelay);
    // The slots are not connected yet, so this runs no handler. It makes the keyboard radio's
    // check in the first LoadMacroData a real change, which then runs the toggle slot and sets up
    // the input field.
    m_radio_mouse->setChecked(true);

    // The mouse box and the text field below share one rectangle; slot_radiogroup_event_toggled
    // shows one and hides the other.
    m_combox_mouse = makeCombo(this, corners(240, 190, 579, 224));
    m_combox_mouse->addItem(QString());
    m_combox_mouse->addItem(QString());
    m_combox_mouse->addItem(QString());
    m_combox_mouse->hide();
    m_edit_event = makeEdit(this, corners(240, 190, 579, 224), 10);

    m_btn_insert = makeButton(this, corners(240, 250, 329, 279));

    // The three delay radios are in no button group. Qt makes radios of one parent that belong to
    // no group exclude each other, so they form a second set, independent of the event radios
    // above.
    m_radio_record_delay = makeRadio(this, corners(240, h - 225, 439, h - 196));
    m_radio_record_delay->setChecked(true);
    m_radio_no_delay = makeRadio(this, corners(240, h - 185, 389, h - 156));
    m_radio_fixed_delay = makeRadio(this, corners(240, h - 145, 359, h - 116));
    m_edit_delay = makeEdit(this, corners(360, h - 145, 419, h - 116), 5);
    m_edit_delay->setValidator(delayValidator(m_edit_delay));
    m_edit_delay->setText(QStringLiteral("10"));
    m_label_unit = makeLabel(this, corners(420, h - 145, 455, h - 116));
    m_label_unit->setText(QStringLiteral("ms"));
    m_btn_record = makeButton(this, corners(240, h - 105, 329, h - 76));

    m_label_record = makeLabel(this, corners(730, 50, 849, 79));
    m_btn_clear = makeImageButton(this, corners(1015, 55, 1034, 74), QStringLiteral(":/theme/theme1/btn_record_clear.png"));
    m_btn_delete = makeImageButton(this, corners(1045, 55, 1064, 74), QStringLiteral(":/theme/theme1/btn_record_del.png"));
    m_btn_moveup = makeImageButton(this, corners(1075, 55, 1094, 74), QStringLiteral(":/theme/theme1/btn_record_up.png"));
    m_btn_movedown =
        makeImageButton(this, corners(1105, 55, 1124, 74), QStringLiteral(":/theme/theme1/btn_record_down.png"));
    // Created before the record list and 10 pixels wider on each side, so the list is stacked on
    // top and the frame shows around it.
    m_record_frame = new QLabel(this);
    m_record_frame->setGeometry(corners(730, 80, 1129, 539));
    m_record_frame->setStyleSheet(QLatin1String(kFrameStyle));
    m_record_list = new RecordList(this);
    m_record_list->setGeometry(corners(740, 85, 1119, 534));
    m_record_list->setPixmap(QStringLiteral(":/theme/theme1/icon/icon_input_down.png"),
                             QStringLiteral(":/theme/theme1/icon/icon_input_up.png"),
                             QStringLiteral(":/theme/theme1/icon/icon_input_delay.png"));

    m_btn_save = makeButton(this, corners(1038, h - 105, 1127, h - 76));

    // Fills the texts before the signals are connected, so no slot runs while the page is only
    // half set up.
    resetLanguage();

    connect(m_macro_list, SIGNAL(signal_macrolist_leftbuttondown(qint64)), this,
            SLOT(slot_macrolist_leftbuttondown(qint64)));
    connect(m_combox_position, SIGNAL(currentIndexChanged(int)), this, SLOT(slot_combox_insertevent_index(int)));
    connect(m_group_event, SIGNAL(buttonToggled(int,bool)), this, SLOT(slot_radiogroup_event_toggled(int,bool)));
    connect(m_btn_insert, SIGNAL(clicked()), this, SLOT(slot_click_btn_insertevent()));
    connect(m_btn_record, SIGNAL(clicked()), this, SLOT(slot_click_btn_recordevent()));
    connect(m_btn_clear, SIGNAL(clicked()), this, SLOT(slot_click_btn_clear_record()));
    connect(m_btn_delete, SIGNAL(clicked()), this, SLOT(slot_click_btn_delete_record()));
    connect(m_btn_moveup, SIGNAL(clicked()), this, SLOT(slot_click_btn_moveup_record()));
    connect(m_btn_movedown, SIGNAL(clicked()), this, SLOT(slot_click_btn_movedown_record()));
    connect(m_btn_save, SIGNAL(clicked()), this, SLOT(slot_click_btn_savedata()));
}

// Nothing is left to release: the controls made in init_ui are children of this page and are
// deleted with it.
void ViewTabMacro::uninit_ui()
{
}

// Entry point for requests from outside the page; a code not listed is ignored.
void ViewTabMacro::execute_task(int task_cmd)
{
    switch (task_cmd) {
    case TaskCode::MacroReload:
        // Another model, a loaded layout file or a factory restore: what a
        // running recording made belongs to the store that is gone.
        if (recording)
            abandonRecording();
        // A recording has to be over by now, because this empties the rows and the event store it
        // writes to.
        LoadMacroList();
        break;
    case TaskCode::MacroLanguage:
        resetLanguage();
        break;
    default:
        break;
    }
}

void ViewTabMacro::resetLanguage()
{
    // Changes texts only: setItemText keeps the current entry of each box, so a language change
    // loses no choice the user made.
    GData& g = GData::GDataInst();
    m_label_macrolist->setText(g.GetLan(500));
    m_label_insert->setText(g.GetLan(501));
    m_label_record->setText(g.GetLan(523));
    m_combox_position->setItemText(0, g.GetLan(502));
    m_combox_position->setItemText(1, g.GetLan(503));
    const struct
    {
        QRadioButton* radio;
        int text;
    } radios[] = {{m_radio_keyboard, 504},     {m_radio_mouse, 505},    {m_radio_delay, 506},
                  {m_radio_record_delay, 517}, {m_radio_no_delay, 518}, {m_radio_fixed_delay, 519}};
    for (const auto& r : radios) {
        r.radio->setText(g.GetLan(r.text));
        r.radio->setToolTip(g.GetLan(r.text));
    }
    m_combox_mouse->setItemText(0, g.GetLan(507));
    m_combox_mouse->setItemText(1, g.GetLan(508));
    m_combox_mouse->setItemText(2, g.GetLan(509));
    m_btn_insert->setText(g.GetLan(510));
    m_btn_insert->setToolTip(g.GetLan(510));
    // During a recording the button reads Stop and must go on doing so; its tooltip changes
    // regardless.
    if (!recording)
        m_btn_record->setText(g.GetLan(521));
    m_btn_record->setToolTip(g.GetLan(521));
    m_btn_clear->setToolTip(g.GetLan(528));
    m_btn_delete->setToolTip(g.GetLan(512));
    m_btn_moveup->setToolTip(g.GetLan(526));
    m_btn_movedown->setToolTip(g.GetLan(527));
    m_btn_save->setText(g.GetLan(524));
    m_btn_save->setToolTip(g.GetLan(524));
}

// ---------------------------------------------------------------------------
// Loading and saving

void ViewTabMacro::clearEditor()
{
    // Rows are indexes into eventStore, so the two are emptied together. Clearing the store alone
    // would leave rows that point at nothing or, after new events, at the wrong ones.
    m_record_list->clearList();
    eventStore.clear();
}

void ViewTabMacro::LoadMacroList()
{
    m_macro_list->clearList();
    QVector<MacroInfo*> macros;
    // The query hands over heap objects that this method must delete on both paths. A result below
    // 1 covers an empty store as well as a failed query.
    if (DeviceDB::getDBInst()->QueryAllMacroData(macros) < 1) {
        // No store to edit: nothing of the macro shown before may be saved into another.
        qDeleteAll(macros);
        clearEditor();
        return;
    }
    for (MacroInfo* m : macros)
        m_macro_list->addItem(m->name, m->macro_id);
    qDeleteAll(macros);
    // Selecting by code emits no signal, so the events of the first slot have to be loaded
    // explicitly on the next line.
    m_macro_list->SetSelectItem(0);
    LoadMacroData(m_macro_list->GetSelectMacroID());
}

void ViewTabMacro::LoadMacroData(qint64 macro_id)
{
    // Everything goes back to defaults before the database is asked, so a macro that is not found,
    // or has an unknown delay type, shows recorded delays and 10 ms and not the values of the
    // macro shown before.
    m_record_list->clearList();
    m_combox_position->setCurrentIndex(0);
    m_radio_keyboard->setChecked(true);
    m_radio_record_delay->setChecked(true);
    m_edit_delay->setText(QStringLiteral("10"));
    eventStore.clear();

    DeviceDB* db = DeviceDB::getDBInst();
    MacroInfo info;
    if (db->QueryMacroData(macro_id, info)) {
        switch (info.delay_type) {
        case MacroDelay::Fixed:
            m_radio_fixed_delay->setChecked(true);
            m_edit_delay->setText(QString::number(info.delay_time));
            break;
        case MacroDelay::NoDelays:
            m_radio_no_delay->setChecked(true);
            break;
        case MacroDelay::Recorded:
            m_radio_record_delay->setChecked(true);
            break;
        default:
            break;
        }
    }

    QVector<RecordInfo*> records;
    db->QueryMacroRecordData(macro_id, records);
    // Carried from row to row, because iconOfType falls back on the previous icon.
    int icon = IconDown;
    for (const RecordInfo* r : records) {
        icon = iconOfType(r->type, icon);
        RecordInfo e;
        e.type = r->type;
        e.record_index = r->record_index;
        e.value = r->value;
        e.desc = r->desc;
        eventStore.append(e);
        // The event was appended just before, so its index is the size less one; this ties the row
        // to its event.
        m_record_list->addItem(e.desc, icon, eventStore.size() - 1);
    }
    qDeleteAll(records);
}

void ViewTabMacro::slot_macrolist_leftbuttondown(qint64 macro_id)
{
    // A press on the row that is selected already arrives here too, and reloads the macro as
    // stored in place of any unsaved edits.
    LoadMacroData(macro_id);
}

const RecordInfo* ViewTabMacro::rowEvent(int row) const
{
    // Null for a row outside the list or one whose data is no index into the store. The pointer is
    // into eventStore, so it must not be kept across an append or a clear.
    const int index = m_record_list->getItemData(row);
    if (index < 0 || index >= eventStore.size())
        return nullptr;
    return &eventStore[index];
}

QVector<RecordInfo> ViewTabMacro::rowEvents() const
{
    // Only events that a row points to are returned; those of deleted rows stay behind in
    // eventStore. record_index is numbered afresh from 0 in display order: rows holding the
    // indexes 4, 0 and 2 give those three events numbered 0, 1 and 2.
    QVector<RecordInfo> out;
    out.reserve(m_record_list->count());
    for (int i = 0; i < m_record_list->count(); ++i) {
        const RecordInfo* e = rowEvent(i);
        if (!e)
            continue;
        RecordInfo r;
        r.type = e->type;
        r.record_index = out.size();
        r.value = e->value;
        r.desc = e->desc;
        out.append(r);
    }
    return out;
}

bool ViewTabMacro::SaveMacroRecord()
{
    // Without a selected macro there is nothing to store, and that counts as success, so
    // stopRecording reports no error for it.
    const qint64 id = m_macro_list->GetSelectMacroID();
    if (id < 1)
        return true;
    return DeviceDB::getDBInst()->ReplaceMacroRecords(id, rowEvents());
}

void ViewTabMacro::takeDelayChoice()
{
    // Copies the radios into delayType and fixedDelay. A recording reads them once at its start
    // and keeps to them to its end; Save reads them again.
    delayType = MacroDelay::Recorded;
    fixedDelay = kInsertedDelay;
    if (m_radio_record_delay->isChecked()) {
        delayType = MacroDelay::Recorded;
    } else if (m_radio_no_delay->isChecked()) {
        delayType = MacroDelay::NoDelays;
    } else if (m_radio_fixed_delay->isChecked()) {
        delayType = MacroDelay::Fixed;
        // An empty field means a fixed delay of 0.
        fixedDelay = typedDelay(m_edit_delay->text());
    }
}

bool ViewTabMacro::SaveMacroInfo()
{
    // Refreshes the choice first, since the radios may have changed since the last recording. The
    // fields of info not set here keep MacroInfo's defaults.
    takeDelayChoice();
    MacroInfo info;
    info.macro_id = m_macro_list->GetSelectMacroID();
    info.play_times = 1;
    info.delay_type = delayType;
    info.delay_time = fixedDelay;
    return DeviceDB::getDBInst()->ModifyMacroInfo(info);
}

void ViewTabMacro::slot_click_btn_savedata()
{
    if (recording)
        return;
    const qint64 id = m_macro_list->GetSelectMacroID();
    if (id >= 1) {
        // Checked against the rows as shown, before any write, so a macro that is too large leaves
        // the stored one as it was.
        Budget budget = computeBudget(id);
        if (!fits(budget, rowEvents())) {
            showMessage(GData::GDataInst().GetLan(kTextMemoryFull), GData::GDataInst().GetLan(kTextMacroRecord));
            return;
        }
        // The events and the delay choice are stored together or not at
        // all: the keyboard's macro is built from both.
        if (!DeviceDB::getDBInst()->runTransaction([this]() { return SaveMacroRecord() && SaveMacroInfo(); })) {
            showMessage(GData::GDataInst().GetLan(kTextNotStored), GData::GDataInst().GetLan(kTextMacroRecord));
            return;
        }
    } else {
        SaveMacroInfo();
    }
    // Sent only when neither message above ended the method.
    emit signal_macroview_task(TaskCode::MacroSaved);
}

void ViewTabMacro::showMessage(QString text, QString title)
{
    auto* box = new UIMessageBox(this);
    box->setMsgInfo(text, title, 1);
    // Runs its own event loop until the box is closed, so tasks and timers can change the store,
    // the selection or the recording state meanwhile. Callers must read such values again
    // afterwards.
    box->exec();
    delete box;
}

// ---------------------------------------------------------------------------
// The macro memory

ViewTabMacro::Budget ViewTabMacro::computeBudget(qint64 macroId) const
{
    // Works out two limits: a byte count by the tab's own rule, and the event lists from which
    // fits builds the real memory image. With 10 macros and 500 stored events, free is 2600 - 80 -
    // 2000 = 520 and capacity is 130.
    Budget b;
    DeviceDB* db = DeviceDB::getDBInst();
    const int macros = m_macro_list->count();
    const int stored = db->GetMacroCount();
    b.free = kBudgetBytes - kMacroBytes * macros - kEventBytes * stored;
    b.capacity = b.free / kEventBytes;

    QVector<MacroInfo*> macroSlots;
    db->QueryAllMacroData(macroSlots);
    QVector<RecordInfo*> records;
    // events gets one list for each slot, in the order of the query. The slot being edited stays
    // empty and index marks its place, so that fits can try any set of rows there; its old events
    // are not counted in otherEvents.
    b.index = -1;
    for (const MacroInfo* m : macroSlots) {
        QVector<RecordInfo> list;
        if (m->macro_id == macroId) {
            b.index = b.events.size();
        } else {
            db->QueryMacroRecordData(m->macro_id, records);
            list.reserve(records.size());
            for (const RecordInfo* r : records)
                list.append(*r);
            b.otherEvents += list.size();
        }
        b.events.append(list);
    }
    qDeleteAll(records);
    qDeleteAll(macroSlots);
    // A macro id that the query did not return gets a slot of its own at the end, so index is
    // valid in every Budget returned.
    if (b.index < 0) {
        b.index = b.events.size();
        b.events.append(QVector<RecordInfo>());
    }

    // One key press and release: the least a recording is for.
    RecordInfo down;
    down.type = MacroEvent::KeyDown;
    down.value = 4;
    RecordInfo up = down;
    up.type = MacroEvent::KeyUp;
    up.record_index = 1;
    // Has to come last: fits reads the lists, the index and otherEvents filled in above.
    b.roomForTap = fits(b, {down, up});
    return b;
}

bool ViewTabMacro::fits(Budget& budget, const QVector<RecordInfo>& rows)
{
    // The total event count is tested first, which spares building an image that would be refused
    // anyway.
    if (budget.otherEvents + rows.size() > DeviceSequences::kMaxMacroEvents)
        return false;
    // Also makes a Budget usable that names no existing slot.
    if (budget.index < 0 || budget.index >= budget.events.size()) {
        budget.index = budget.events.size();
        budget.events.append(QVector<RecordInfo>());
    }
    budget.events[budget.index] = rows;
    const bool fit = DeviceSequences::buildMacroImage(budget.events).fits;
    // Emptied again so that one Budget serves many trials: InputData tests the whole recording
    // anew at each key with the same recordBudget.
    budget.events[budget.index].clear();
    return fit;
}

// ---------------------------------------------------------------------------
// Recording

void ViewTabMacro::slot_click_btn_recordevent()
{
    // One button starts and stops. Free memory decides the start: below 40 bytes it is refused,
    // from 40 to 79 the user is warned first, from 80 it starts at once. In each case one press
    // and release must also fit the real image.
    GData& g = GData::GDataInst();
    if (recording) {
        if (!stopRecording())
            showMessage(g.GetLan(kTextNotStored), g.GetLan(kTextMacroRecord));
        return;
    }
    qint64 id = m_macro_list->GetSelectMacroID();
    if (id < 1)
        return;
    Budget budget = computeBudget(id);
    if (budget.free < kRefuseBelow || !budget.roomForTap) {
        showMessage(g.GetLan(kTextNoRoom), g.GetLan(kTextMacroRecord));
        return;
    }
    if (budget.free < kWarnBelow) {
        showMessage(g.GetLan(kTextRoomLow), g.GetLan(kTextMacroRecord));
        // The store, the model or the selection may have changed while the
        // message was open.
        id = m_macro_list->GetSelectMacroID();
        if (recording || id < 1)
            return;
        // Built anew because the one from before the message may describe another macro or another
        // store.
        budget = computeBudget(id);
        if (budget.free < kRefuseBelow || !budget.roomForTap) {
            showMessage(g.GetLan(kTextNoRoom), g.GetLan(kTextMacroRecord));
            return;
        }
    }
    startRecording(std::move(budget));
}

void ViewTabMacro::startRecording(Budget budget)
{
    // Starting empties the rows: a recording replaces the macro's events and does not add to them.
    // The caller has already checked that a macro is selected and that there is room.
    m_btn_record->setText(kStopCaption);
    takeDelayChoice();
    clearEditor();
    // -1 means no event yet, so the first key gets no delay in front of it.
    lastEventMs = -1;
    heldKeys.clear();
    recordCapacity = budget.capacity;
    recordBudget = std::move(budget);
    // The controls are disabled before the page takes the focus, since a focused control that is
    // disabled gives its focus up. With the macro list disabled, the selection also stays on the
    // macro being recorded until the stop stores it.
    RecordEnable(false);
    setFocus();
    recording = true;
    // Installed on the application object, so keys are seen before the widget that has the focus
    // can act on them.
    qApp->installEventFilter(this);
}

bool ViewTabMacro::stopRecording()
{
    // Ends the recording and stores its events; the delay choice is not written here but by Save.
    // Returns false if the store refused, and leaves the message to the caller, by which time the
    // recording is over and keys typed into the box are not taken.
    lastEventMs = -1;
    m_btn_record->setText(kRecordCaption);
    // No macro may end with a key held.
    for (int i = heldKeys.size() - 1; i >= 0; --i) {
        const int code = heldKeys.at(i);
        appendEvent(MacroEvent::KeyUp, code, ProtocolData::getInst()->GetKeyDesc(code), IconUp);
    }
    heldKeys.clear();
    const bool stored = SaveMacroRecord();
    RecordEnable(true);
    recording = false;
    qApp->removeEventFilter(this);
    // Drops the copies of the other macros' events, which are out of date once this macro is
    // stored.
    recordBudget = Budget();
    return stored;
}

void ViewTabMacro::abandonRecording()
{
    if (!recording)
        return;
    // Unlike stopRecording, adds no releases for held keys and writes nothing to the store.
    lastEventMs = -1;
    m_btn_record->setText(kRecordCaption);
    heldKeys.clear();
    RecordEnable(true);
    recording = false;
    qApp->removeEventFilter(this);
    recordBudget = Budget();
    // Nothing recorded stays behind for a Save: the rows and the delay mode
    // show the macro as stored.
    const qint64 id = m_macro_list->GetSelectMacroID();
    if (id >= 1)
        LoadMacroData(id);
    else
        clearEditor();
}

int ViewTabMacro::storeEvent(int type, int value, const QString& desc)
{
    // Returns the index a row has to carry to show this event. The record_index set here is only
    // the place in eventStore; rowEvents numbers the events again by row.
    RecordInfo e;
    e.type = type;
    e.record_index = eventStore.size();
    e.value = value;
    e.desc = desc;
    eventStore.append(e);
    return eventStore.size() - 1;
}

// Adds the event and its row at the end in one step, so the two cannot get out of line during a
// recording.
void ViewTabMacro::appendEvent(int type, int value, const QString& desc, int icon)
{
    m_record_list->addItem(desc, icon, storeEvent(type, value, desc));
}

void ViewTabMacro::InputData(int code, QString desc, int up)
{
    // Works in three stages: build the new events, test them in memory with the releases a stop
    // would add, and only then add them to the list. An event that does not fit therefore leaves
    // no trace in the rows.
    if (!recording)
        return;

    struct Made
    {
        int type;
        int value;
        QString desc;
        int icon;
    };
    QVector<Made> made;
    if (delayType == MacroDelay::Fixed) {
        // The delay goes before every event but the first, so a macro neither begins nor ends with
        // one.
        if (!eventStore.isEmpty())
            made.append({MacroEvent::Delay, fixedDelay, QString::number(fixedDelay), IconDelay});
    } else if (delayType == MacroDelay::Recorded) {
        // Each delay is the time since the previous event: a key pressed at 1000 and released at
        // 1080 gives the down event, a delay of 80 and the up event.
        const qint64 now = recordClockNow();
        if (lastEventMs >= 0) {
            const int d = int(std::clamp<qint64>(now - lastEventMs, 0, kLongestRecordedDelay));
            made.append({MacroEvent::Delay, d, QString::number(d), IconDelay});
        }
        lastEventMs = now;
    }
    made.append({up ? MacroEvent::KeyUp : MacroEvent::KeyDown, code, desc, up ? IconUp : IconDown});

    // A copy, because the test below may still refuse the event. A repeated press does not add the
    // key again, so a key held down gets a single closing release.
    QVector<int> held = heldKeys;
    if (up)
        held.removeOne(code);
    else if (!held.contains(code))
        held.append(code);

    // The rows as a stop right after this event would store them.
    QVector<RecordInfo> candidate = rowEvents();
    auto add = [&candidate](int type, int value) {
        RecordInfo r;
        r.type = type;
        r.value = value;
        r.record_index = candidate.size();
        candidate.append(r);
    };
    for (const Made& m : made)
        add(m.type, m.value);
    for (int i = held.size() - 1; i >= 0; --i)
        add(MacroEvent::KeyUp, held.at(i));

    GData& g = GData::GDataInst();
    // If this is refused, heldKeys is still as it was before the event. When the refused event is
    // the release of A, A counts as held and stopRecording writes its release without the delay,
    // which the previous test had left room for.
    if (!fits(recordBudget, candidate)) {
        const bool stored = stopRecording();
        // The message comes after the stop, so keys pressed in the box are not recorded.
        showMessage(g.GetLan(stored ? kTextRoomFull : kTextNotStored), g.GetLan(kTextMacroRecord));
        return;
    }

    for (const Made& m : made)
        appendEvent(m.type, m.value, m.desc, m.icon);
    // Must precede the check below, so that a stop there also releases the key just pressed.
    heldKeys = held;

    // The second limit, by the tab's byte rule: with a capacity of 130, the event that takes the
    // list past 130 rows is kept and ends the recording.
    if (recordCapacity < m_record_list->count()) {
        const bool stored = stopRecording();
        showMessage(g.GetLan(stored ? kTextRoomFull : kTextNotStored), g.GetLan(kTextMacroRecord));
    }
}

// The Record button is left out on purpose of the list below, since it is what stops the
// recording.
void ViewTabMacro::RecordEnable(bool enable)
{
    QWidget* const widgets[] = {m_macro_list,        m_radio_keyboard, m_radio_mouse,       m_radio_delay,
                                m_edit_event,        m_btn_insert,     m_radio_record_delay, m_radio_no_delay,
                                m_radio_fixed_delay, m_edit_delay,     m_btn_clear,          m_btn_delete,
                                m_btn_moveup,        m_btn_movedown,   m_btn_save};
    for (QWidget* w : widgets)
        w->setEnabled(enable);
}

bool ViewTabMacro::focusNextPrevChild(bool next)
{
    // QWidget offers Tab and Shift+Tab here before keyPressEvent. Returning false keeps the focus
    // on the page and leaves them ordinary keys.
    if (recording)
        return false;
    return QWidget::focusNextPrevChild(next);
}

// Leaving the tab ends a recording and stores it, as the Stop button would. A spontaneous hide
// comes from the window system, and the recording goes on through it.
void ViewTabMacro::hideEvent(QHideEvent* event)
{
    // A minimised window is no tab change.
    if (recording && !event->spontaneous()) {
        if (!stopRecording())
            showMessage(GData::GDataInst().GetLan(kTextNotStored), GData::GDataInst().GetLan(kTextMacroRecord));
    }
    QWidget::hideEvent(event);
}

bool ViewTabMacro::eventFilter(QObject* watched, QEvent* event)
{
    // The filter sees events for every object in the application. Qt delivers a key to the native
    // window object first and then to a widget; taking it only at the widget records it once.
    if (!recording || !watched->isWidgetType())
        return QWidget::eventFilter(watched, event);
    // Keys of this window and of its open lists; a dialog keeps its own.
    const QWidget* top = static_cast<QWidget*>(watched)->window();
    if (top != window() && top->windowType() != Qt::Popup)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    // Qt sends this ahead of the KeyPress for the same key, so nothing is recorded here.
    case QEvent::ShortcutOverride:
        // No shortcut takes a key away from the recording.
        event->accept();
        return true;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        recordKey(static_cast<QKeyEvent*>(event));
        event->accept();
        // Stops the event, so it neither edits a field nor travels on to parent widgets, where the
        // filter would meet it again.
        return true;
    default:
        return QWidget::eventFilter(watched, event);
    }
}

void ViewTabMacro::recordKey(QKeyEvent* event)
{
    // Common end of the filter and of this page's own key handlers. A held key gives down, down,
    // down and one up: each repeated press is recorded, and only the real release counts.
    const int code = ardel::keyCodeFromKeyEvent(event);
    // A key without a code plays nothing and shows nothing.
    if (code == 0)
        return;
    if (event->type() == QEvent::KeyPress) {
        InputData(code, ProtocolData::getInst()->GetKeyDesc(code), 0);
    } else if (!event->isAutoRepeat()) {
        // X11 repeats a held key as release/press pairs: the presses are
        // recorded as further key-downs, the releases are not real.
        InputData(code, ProtocolData::getInst()->GetKeyDesc(code), 1);
    }
}

void ViewTabMacro::keyPressEvent(QKeyEvent* event)
{
    if (recording) {
        recordKey(event);
        return;
    }
    // Outside a recording, a key is caught only for the insert field: the field shows its name,
    // while insertKeyCode keeps the code that the Insert button will use.
    const int code = ardel::keyCodeFromKeyEvent(event);
    if (m_radio_keyboard->isChecked() && m_edit_event->hasFocus()) {
        m_edit_event->setText(ProtocolData::getInst()->GetKeyDesc(code));
        insertKeyCode = code;
    }
}

void ViewTabMacro::keyReleaseEvent(QKeyEvent* event)
{
    if (recording) {
        recordKey(event);
        return;
    }
    // Does the same as the press, so the field ends on the key released last: after Shift and A
    // are pressed, A released and then Shift, it shows Shift.
    const int code = ardel::keyCodeFromKeyEvent(event);
    if (m_radio_keyboard->isChecked() && m_edit_event->hasFocus()) {
        m_edit_event->setText(ProtocolData::getInst()->GetKeyDesc(code));
        insertKeyCode = code;
    }
}

// ---------------------------------------------------------------------------
// Editing

void ViewTabMacro::slot_combox_insertevent_index(int)
{
}

void ViewTabMacro::slot_radiogroup_event_toggled(int id, bool status)
{
    // A change of radio arrives twice, once for the button switched off and once for the one
    // switched on; only the second sets up the input.
    if (!status)
        return;
    switch (id) {
    case RadioKeyboard:
        m_combox_mouse->hide();
        // Key names are not numbers, so the delay validator must go before the field is used for
        // keys.
        m_edit_event->setValidator(nullptr);
        m_edit_event->show();
        // Left empty so that Insert does nothing until a key has been caught.
        m_edit_event->clear();
        break;
    case RadioMouse:
        m_edit_event->hide();
        m_combox_mouse->show();
        m_combox_mouse->setCurrentIndex(0);
        setFocus();
        break;
    case RadioDelay:
        m_combox_mouse->hide();
        m_edit_event->show();
        // A new validator is set before the text, so what the user types from here on is limited
        // to 0..65535.
        m_edit_event->setValidator(delayValidator(m_edit_event));
        m_edit_event->setText(QString::number(kInsertedDelay));
        break;
    default:
        break;
    }
}

void ViewTabMacro::slot_click_btn_insertevent()
{
    const int pos = m_combox_position->currentIndex();
    const int n = m_record_list->count();
    int cur = m_record_list->getCurSel();
    // A selection that deletions left past the last row counts as none.
    if (cur >= n)
        cur = -1;
    // Outside the append case cur lies between 0 and n - 2, so cur + 1 is still an existing row.
    // That matters because insertItem refuses an index at or past the row count.
    const bool append = cur == -1 || cur == n - 1;
    // Position 0 is before the selected row and 1 after it: with row 3 of 10 selected, the new
    // rows begin at 3 or at 4.
    const int at = pos == 0 ? cur : cur + 1;

    if (m_radio_keyboard->isChecked()) {
        const QString text = m_edit_event->text();
        // An empty field shows no key: the rows would carry the last key
        // caught, unseen.
        if (text.isEmpty())
            return;
        const int code = insertKeyCode;
        const int down = storeEvent(MacroEvent::KeyDown, code, text);
        const QString delayText = QString::number(kInsertedDelay);
        const int delay = storeEvent(MacroEvent::Delay, kInsertedDelay, delayText);
        const int upEvent = storeEvent(MacroEvent::KeyUp, code, text);
        if (append) {
            m_record_list->addItem(text, IconDown, down);
            m_record_list->addItem(delayText, IconDelay, delay);
            m_record_list->addItem(text, IconUp, upEvent);
        } else {
            // Inserted last to first at one index, each pushing the earlier ones down: with at = 3
            // the press ends at row 3, the delay at 4 and the release at 5.
            m_record_list->insertItem(at, text, IconUp, upEvent);
            m_record_list->insertItem(at, delayText, IconDelay, delay);
            m_record_list->insertItem(at, text, IconDown, down);
        }
    } else if (m_radio_mouse->isChecked()) {
        // Box entries count from 0 and the stored button numbers from 1, so the three entries give
        // 1, 2 and 3.
        const int button = m_combox_mouse->currentIndex() + 1;
        const QString text = m_combox_mouse->currentText();
        const int down = storeEvent(MacroEvent::MouseDown, button, text);
        const int upEvent = storeEvent(MacroEvent::MouseUp, button, text);
        if (append) {
            m_record_list->addItem(text, IconDown, down);
            m_record_list->addItem(text, IconUp, upEvent);
        } else if (pos == 0) {
            m_record_list->insertItem(cur, text, IconUp, upEvent);
            m_record_list->insertItem(cur, text, IconDown, down);
        } else {
            // Here the rows go in first to last: after row 3 the press becomes row 4 and the
            // release row 5. The first insert has made the list longer, so cur + 2 is never past
            // its end.
            m_record_list->insertItem(cur + 1, text, IconDown, down);
            m_record_list->insertItem(cur + 2, text, IconUp, upEvent);
        }
    } else if (m_radio_delay->isChecked()) {
        const QString text = m_edit_event->text();
        if (text.isEmpty())
            return;
        // A value out of range is refused here, whereas typedDelay clamps it. The text as typed
        // becomes the row's caption.
        bool ok = false;
        const int value = text.toInt(&ok);
        // Only whole milliseconds a delay slot can hold.
        if (!ok || value < 0 || value > kLongestDelay)
            return;
        const int delay = storeEvent(MacroEvent::Delay, value, text);
        if (append)
            m_record_list->addItem(text, IconDelay, delay);
        else
            m_record_list->insertItem(at, text, IconDelay, delay);
    }
}

void ViewTabMacro::slot_click_btn_delete_record()
{
    const int cur = m_record_list->getCurSel();
    if (cur < 0)
        return;
    const RecordInfo* e = rowEvent(cur);
    if (!e)
        return;
    // Kept for the search below, which has to run after the row is gone.
    const int t = e->type;
    const int v = e->value;
    if (t < MacroEvent::Delay || t > MacroEvent::MouseUp)
        return;
    m_record_list->deleteItem(cur);
    // The selection moves to the row above. For the first row this asks for -1, which is ignored,
    // so index 0 stays selected and now names the row that followed.
    m_record_list->setCurSel(cur - 1);

    // A press and its release are removed as a pair, so that no key is left held or released
    // alone. A delay has no partner, and delays between the two rows stay: deleting the press of
    // "A down, 50, A up" leaves just the 50.
    int partner = -1;
    auto matches = [this, v](int row, int type) {
        const RecordInfo* r = rowEvent(row);
        return r && r->type == type && r->value == v;
    };
    if (t == MacroEvent::KeyDown || t == MacroEvent::MouseDown) {
        // The first release of the same key or button below.
        const int type = t == MacroEvent::KeyDown ? MacroEvent::KeyUp : MacroEvent::MouseUp;
        // The search starts at cur because, after the deletion, that is the row that stood below
        // the deleted one.
        for (int row = cur; row < m_record_list->count() && partner < 0; ++row) {
            if (matches(row, type))
                partner = row;
        }
    } else if (t == MacroEvent::KeyUp || t == MacroEvent::MouseUp) {
        // The press it released: the nearest one above.
        const int type = t == MacroEvent::KeyUp ? MacroEvent::KeyDown : MacroEvent::MouseDown;
        for (int row = cur - 1; row >= 0 && partner < 0; --row) {
            if (matches(row, type))
                partner = row;
        }
    }
    if (partner >= 0)
        m_record_list->deleteItem(partner);
}

void ViewTabMacro::slot_click_btn_moveup_record()
{
    const int cur = m_record_list->getCurSel();
    // The selected index can lie past the last row, since deletions do not move it.
    if (cur <= 0 || cur >= m_record_list->count())
        return;
    const RecordInfo* e = rowEvent(cur);
    const RecordInfo* above = rowEvent(cur - 1);
    // A release does not change places with a row above that has the same value; otherwise a key
    // could be released before its own press.
    if (e && above && (e->type == MacroEvent::KeyUp || e->type == MacroEvent::MouseUp) && above->value == e->value)
        return;
    m_record_list->swapItem(cur, cur - 1);
    // The selection follows the event, so repeated clicks carry the same one further up.
    m_record_list->setCurSel(cur - 1);
}

void ViewTabMacro::slot_click_btn_movedown_record()
{
    const int cur = m_record_list->getCurSel();
    if (cur < 0 || cur >= m_record_list->count() - 1)
        return;
    const RecordInfo* e = rowEvent(cur);
    const RecordInfo* below = rowEvent(cur + 1);
    // The mirror of the test for moving up: a press does not go below the release of its own key.
    if (e && below && (e->type == MacroEvent::KeyDown || e->type == MacroEvent::MouseDown) && below->value == e->value)
        return;
    m_record_list->swapItem(cur, cur + 1);
    m_record_list->setCurSel(cur + 1);
}

void ViewTabMacro::slot_click_btn_clear_record()
{
    // Only the editor is emptied; the stored macro keeps its events until Save or a new recording
    // replaces them.
    clearEditor();
}
