#pragma once

#include <QString>
#include <QVector>
#include <QWidget>

#include <functional>

#include "store/StoreRecords.h"

class CustomArea;
class ImageButton;
class MButton;
class MacroList;
class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class RecordList;

// The Macro tab: the 16 macro slots, the event list of the selected macro,
// inserting, deleting and moving events by hand, recording keystrokes, and
// saving. The main window drives it through execute_task(): 200 reloads the
// macro list from the profile store, 202 sets the texts again. Save stores
// the shown macro and emits 201 on signal_macroview_task, on which the main
// window writes the macro memory image of all macros to the keyboard.
//
// Every event made (inserted, recorded, loaded) goes to the end of the event
// store; a row of the event list points at its event there. Delete and Move
// act on the rows only; saving writes the events of the rows in row order.
//
// A recording takes every key press and release of the program while it
// runs (keys without a code excepted), whatever has the focus; leaving the
// tab ends it as Stop does, and the keyboard going away abandons it.
//
// The macros of a model must fit the keyboard's macro memory: a recording
// stops before an event that would not fit (keys still held get their key-up),
// and Save refuses, with a message, a macro set that the keyboard could not
// take, storing nothing.
class ViewTabMacro : public QWidget
{
    Q_OBJECT
public:
    explicit ViewTabMacro(QWidget* parent = nullptr);
    ~ViewTabMacro() override;

    void init_ui();
    void uninit_ui();
    void execute_task(int task_cmd);
    void resetLanguage();

    void LoadMacroList();
    void LoadMacroData(qint64 macro_id);
    // Stores the rows as the selected macro's events (one transaction);
    // false when the store refused them (the macro keeps its old events).
    // Without a selected macro nothing happens (true).
    bool SaveMacroRecord();
    // Stores the delay choice of the selected macro; false when the store
    // refused it.
    bool SaveMacroInfo();
    void showMessage(QString text, QString title);

    // Adds one recorded key event (up 0: press, 1: release) with the delay
    // event the delay mode puts before it.
    void InputData(int code, QString desc, int up);
    void RecordEnable(bool enable);
    // Ends a running recording without storing anything (the keyboard it
    // was made for has gone); the tab shows the selected macro as stored.
    void abandonRecording();

    // The clock of recorded delays, in milliseconds; it must never run
    // backwards. An empty function restores the monotonic system clock.
    using RecordClock = std::function<qint64()>;
    static void setRecordClock(RecordClock clock);

    // ---- state and widgets, for the program's own checks
    bool isRecording() const { return recording; }
    int capacity() const { return recordCapacity; }
    int insertedKeyCode() const { return insertKeyCode; }
    const QVector<RecordInfo>& events() const { return eventStore; }
    MacroList* macroList() const { return m_macro_list; }
    RecordList* recordList() const { return m_record_list; }
    QComboBox* positionBox() const { return m_combox_position; }
    QComboBox* mouseBox() const { return m_combox_mouse; }
    QLineEdit* eventField() const { return m_edit_event; }
    QLineEdit* delayField() const { return m_edit_delay; }
    QRadioButton* keyboardRadio() const { return m_radio_keyboard; }
    QRadioButton* mouseRadio() const { return m_radio_mouse; }
    QRadioButton* delayRadio() const { return m_radio_delay; }
    QRadioButton* recordDelayRadio() const { return m_radio_record_delay; }
    QRadioButton* noDelayRadio() const { return m_radio_no_delay; }
    QRadioButton* fixedDelayRadio() const { return m_radio_fixed_delay; }
    MButton* insertButton() const { return m_btn_insert; }
    MButton* recordButton() const { return m_btn_record; }
    MButton* saveButton() const { return m_btn_save; }
    ImageButton* clearButton() const { return m_btn_clear; }
    ImageButton* deleteButton() const { return m_btn_delete; }
    ImageButton* moveUpButton() const { return m_btn_moveup; }
    ImageButton* moveDownButton() const { return m_btn_movedown; }

signals:
    void signal_macroview_task(int task_cmd);

public slots:
    void slot_macrolist_leftbuttondown(qint64 macro_id);
    void slot_combox_insertevent_index(int index);
    void slot_radiogroup_event_toggled(int id, bool status);
    void slot_click_btn_insertevent();
    void slot_click_btn_recordevent();
    void slot_click_btn_clear_record();
    void slot_click_btn_delete_record();
    void slot_click_btn_moveup_record();
    void slot_click_btn_movedown_record();
    void slot_click_btn_savedata();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    // While recording, Tab is a key to record, not a focus move.
    bool focusNextPrevChild(bool next) override;
    // Leaving the tab ends a recording as Stop does.
    void hideEvent(QHideEvent* event) override;
    // While recording, every key press and release of the program is the
    // recording's, whichever control has the focus or a popup is open.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // What the stored macros leave for the selected one.
    struct Budget
    {
        int free = 0;          // bytes by the tab's 2600-byte rule
        int capacity = 0;      // rows a recording may hold by that rule
        bool roomForTap = false;  // the keyboard's memory takes one more key press and release
        QVector<QVector<RecordInfo>> events;  // every macro's stored events, the selected one's empty
        int index = 0;         // the selected macro's place in events
        int otherEvents = 0;   // stored events of the other macros
    };
    Budget computeBudget(qint64 macroId) const;
    // Would the keyboard take the macros of `budget` with `rows` as the
    // selected macro's events?
    static bool fits(Budget& budget, const QVector<RecordInfo>& rows);

    void startRecording(Budget budget);
    // delayType and fixedDelay from the delay radios (and the typed delay).
    void takeDelayChoice();
    // Ends a recording: the keys still held get their key-up rows, the rows
    // are stored. False when the store refused them.
    bool stopRecording();
    // Records one key event of a running recording.
    void recordKey(QKeyEvent* event);

    // The events of the rows, in row order, numbered 0, 1, 2, ...
    QVector<RecordInfo> rowEvents() const;
    // The event of a row; nullptr for a row without a valid event.
    const RecordInfo* rowEvent(int row) const;
    // Appends an event to the event store; returns its index.
    int storeEvent(int type, int value, const QString& desc);
    // Appends an event and a row for it.
    void appendEvent(int type, int value, const QString& desc, int icon);
    void clearEditor();

    int insertKeyCode = 0;
    int delayType = 0;
    int fixedDelay = 0;
    qint64 lastEventMs = -1;    // stamp of the previous recorded event; -1: none yet
    bool recording = false;
    int recordCapacity = 0;
    QVector<RecordInfo> eventStore;
    QVector<int> heldKeys;      // keys pressed and not released during the recording, in press order
    Budget recordBudget;        // the memory left when the recording started

    CustomArea* m_separator_title = nullptr;
    CustomArea* m_separator_list = nullptr;
    QLabel* m_label_macrolist = nullptr;
    MacroList* m_macro_list = nullptr;
    QLabel* m_label_insert = nullptr;
    QComboBox* m_combox_position = nullptr;
    QButtonGroup* m_group_event = nullptr;
    QRadioButton* m_radio_keyboard = nullptr;
    QRadioButton* m_radio_mouse = nullptr;
    QRadioButton* m_radio_delay = nullptr;
    QComboBox* m_combox_mouse = nullptr;
    QLineEdit* m_edit_event = nullptr;
    MButton* m_btn_insert = nullptr;
    QRadioButton* m_radio_record_delay = nullptr;
    QRadioButton* m_radio_no_delay = nullptr;
    QRadioButton* m_radio_fixed_delay = nullptr;
    QLineEdit* m_edit_delay = nullptr;
    QLabel* m_label_unit = nullptr;
    MButton* m_btn_record = nullptr;
    QLabel* m_label_record = nullptr;
    ImageButton* m_btn_clear = nullptr;
    ImageButton* m_btn_delete = nullptr;
    ImageButton* m_btn_moveup = nullptr;
    ImageButton* m_btn_movedown = nullptr;
    QLabel* m_record_frame = nullptr;
    RecordList* m_record_list = nullptr;
    MButton* m_btn_save = nullptr;
};
