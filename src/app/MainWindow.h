#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QPoint>
#include <QSet>
#include <QVector>

#include <atomic>
#include <cwchar>
#include <functional>

#include "app/TaskQueue.h"
#include "device/DeviceInfo.h"
#include "device/DeviceSequences.h"
#include "views/lcd/ViewTabLCD.h"
#include "widgets/GData.h"

class CustomArea;
class DownLoadLoading;
class MButton;
class QLabel;
class ThreadTask;
class ThreadTask2;
class ViewConnect;
class ViewTabConfig;
class ViewTabKey;
class ViewTabMacro;
class tabButton;

// The main window: a frameless 1256 x 720 window with a column of tab
// buttons (Key, Macro, LCD, Config) and one view per tab, or the connection
// page while no supported keyboard is connected.
//
// It keeps the list of connected supported keyboards, selects one, and runs
// the task dispatcher: the views report what the user did as task codes; the
// window acts at once or queues a task, and a ticker thread makes the GUI
// thread carry out one queued task per tick (or, with an empty queue, poll
// the keyboard's notification report). Every device transfer but the
// screen-animation upload runs on the GUI thread, one task at a time.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // ---- frame
    void init_ui();
    void uninit_ui();
    void HidePreFuncTab();

    // ---- language
    void SwitchLanguage();

    // ---- supported models and device selection
    void LoadAllDeviceInfo();
    void UpdateDeviceList();
    void UpdateDeviceState();
    void LoadDevice();
    void switchPreDevice();
    void switchNextDevice();
    void device_hidplug(int plugged, int vid, int pid, int usage, int usage_page, wchar_t* product);
    static void hid_plug_cb(int plugged, int vid, int pid, int usage, int usage_page, wchar_t* product,
                            void* context);
    void trd_DeviceAdd();
    void trd_DeviceRemove();
    void InitData();

    // ---- task dispatcher
    void run();
    void trd_GetKeybaordData();
    void ResetKeybardData();
    void RestoreFactory();
    void trd_ResetKeyboard();
    void trd_RestoreFactory();
    void trd_LoadLayout();
    void trd_SetKeyCustomData();
    void trd_SetMacroData();
    void trd_SetLightModeData();
    void trd_SetKeyboardData();
    void threadTask2();
    void showMessage(QString text, QString title);

    // ---- part of the interface, not called by the program
    // Steps of the task interface that no task code reaches; each does
    // nothing. The slot slot_click_tabbtn_light() belongs here too: it keeps
    // its place among the slots below, and nothing is connected to it.
    void trd_InitData();
    void trd_InitMusic();
    void trd_LoadProfile();
    void trd_SetKeyCustomLayout();
    void trd_SetKeyLightModeData();
    void trd_KeyTest();
    void trd_PostMessage();
    void trd_SetLightLedsData();

    // ---- keyboard link sequences (GUI thread)
    void GetDefaultKeyLayout();
    bool SetCustomMacroData();
    bool ResetCustomMacroData();
    bool SetMacroData();
    bool SetLightModeData();
    bool SetKeyboardData();

    // ---- screen
    void trd_TFTTimeSync(int mode);
    void trd_SetLEDRGB565Data();

    // The wall clock of the notification poll, in milliseconds since the
    // epoch; replaceable so that the 300 ms rule and the 24-bit wrap can be
    // checked. An empty function restores the system clock.
    using WallClock = std::function<qint64()>;
    static void setWallClock(WallClock clock);

    // The local date and time that the clock report carries; replaceable so
    // that the report's bytes can be checked. An empty function restores the
    // system clock.
    using ScreenClock = std::function<QDateTime()>;
    static void setScreenClock(ScreenClock clock);

    // What ends the program after the synchronisation failure's message: by
    // default exit code 0 at once, without returning to the event loop. Tests
    // count it instead. An empty function restores the default.
    using ProgramEnd = std::function<void()>;
    static void setProgramEndHook(ProgramEnd end);

    // ---- state, for the program's own checks
    QList<int> taskList() const;
    // What did not reach the keyboards, and is sent again at their next
    // selection.
    const UnsentLedger& unsent() const { return m_ledger; }
    bool hasDevice() const { return m_has_device; }
    const QVector<DeviceInfo>& allDevices() const { return m_all_devices; }
    const QVector<DeviceInfo>& connectedDevices() const { return m_connected_devices; }
    int currentTab() const { return m_cur_tab; }
    bool uploadInProgress() const { return m_upload_running; }
    bool arrivalWaiting() const { return m_arrival_waiting; }
    bool tickerRunning() const;
    ThreadTask* ticker() const { return m_thread_task; }
    DownLoadLoading* loadingDialog() const { return m_loading_dialog; }
    ViewTabKey* viewKey() const { return m_view_key; }
    ViewTabMacro* viewMacro() const { return m_view_macro; }
    ViewTabLCD* viewLcd() const { return m_view_lcd; }
    ViewTabConfig* viewConfig() const { return m_view_config; }
    ViewConnect* viewConnect() const { return m_view_connect; }
    tabButton* keyTabButton() const { return m_btn_tab_key; }
    tabButton* macroTabButton() const { return m_btn_tab_macro; }
    tabButton* lcdTabButton() const { return m_btn_tab_lcd; }
    tabButton* configTabButton() const { return m_btn_tab_config; }
    MButton* closeButton() const { return m_btn_close; }
    MButton* minimiseButton() const { return m_btn_min; }

signals:
    void signal_lcddata_task(int progress);

public slots:
    void slot_click_sysbtn_close();
    void slot_click_sysbtn_min();
    void slot_click_tabbtn_key();
    void slot_click_tabbtn_macro();
    void slot_click_tabbtn_lcd();
    void slot_click_tabbtn_light();
    void slot_click_tabbtn_config();
    void slot_thread_task();
    void slot_keyview_task(int task_cmd);
    void slot_macroview_task(int task_cmd);
    void slot_lcdview_task(int task_cmd);
    void slot_configview_task(int task_cmd);
    void slot_lcddata_task(int progress);

protected:
    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    // Selects the keyboard `step` places after the selected one (before it,
    // for a negative step), when there is one.
    void switchDevice(int step);
    // Appends a task for the selected keyboard to the queue and wakes a
    // resting ticker. A lighting write is of `lightMode` (-1: the mode the
    // store has selected now).
    void queueTask(int task, int lightMode = -1);
    // Lets the ticker rest: nothing to do for ms milliseconds (-1: until a task is queued).
    void restTicker(int ms);
    void setupForm();
    void startUpload();
    void endUpload(quint64 generation);
    // After an upload's end on the GUI thread: tells a failed upload and
    // carries out a close that waited for it.
    void finishUpload();
    void setUploadControlsEnabled(bool enabled);
    void stopTicker();
    // Before a read-back: tells the user once why the model's settings file
    // cannot be used, and offers to move a damaged one aside for a fresh
    // store. Returns whether the read-back has a store to go into.
    bool checkStore();
    bool askQuestion(const QString& text, const QString& title);
    // A keyboard is selected and its interface has not gone.
    bool keyboardStillConnected() const;

    // The selected keyboard's row; a row of type 0 without one.
    DeviceInfo selectedKeyboard() const;
    // What the queue is told when it gives the next step.
    TaskQueue::Situation situation() const;
    // A task whose keyboard cannot be reached: nothing is sent. A reset or
    // restore tells the user it was not carried out; any other change is
    // noted as not sent.
    void dropTask(const QueuedTask& task);
    // Before the selection moves (an arrival, a removal, another keyboard
    // chosen): every task still queued is carried out now, for the
    // keyboard it was made for, or dropped.
    void runTasksBeforeTheSelectionMoves();
    // Tells the user what a change of the ledger asks for.
    void tell(UnsentLedger::Tell what);
    // Whether the selection may not move now: a dialog is open, or a step.
    bool selectionHeld() const;
    // Carries out one queued task (not an arrival or a removal).
    void runKeyboardTask(const QueuedTask& task);
    // The store change of a reset or factory restore (the store's
    // storeFactoryKeyMap with the model's defaults); the views show what the
    // store holds afterwards. Whether it was stored.
    bool storeFactoryKeyMap(bool restore);
    // A confirmed reset (`restore` false) or factory restore: queued for the
    // selected keyboard, or told as not done when its removal is waiting.
    void queueFactoryReset(bool restore);
    // The task of a reset or restore: the store change, the layers sent, and
    // the message of how it went.
    void carryOutFactoryReset(bool restore);
    // The message of a reset or restore that failed: the store's path when
    // the store refused the change, otherwise the keyboard's advice.
    QString factoryFailureText(bool restore, bool storeRefused) const;
    // After a key-map write: when it did not complete, keyboard and store
    // may differ, and the model is read back when it is next selected; the
    // user is told once (`tell`).
    void noteKeyMapWrite(bool complete, bool tell = true);
    // After a write of `part` (lighting: of `mode`) to the current task's
    // keyboard: when it did not complete, it is sent again at the model's
    // next selection and the user is told once. A write the store could not
    // give anything for is told as the store's failure and not sent again.
    void noteWrite(int part, DeviceSequences::Sent sent, int mode = -1);
    // At a selection (the model's store open): queues the writes of what did
    // not reach the model's keyboard before.
    void queueUnsentWrites(int model);
    // The ledger's entry of the open store's model, read and written there.
    bool loadUnsent(int model, UnsentLedger::Entry& entry);
    bool saveUnsent(int model, const UnsentLedger::Entry& entry);
    // The clock sync of a task or an upload; whether what it sends was sent.
    DeviceSequences::Sent syncScreenClock(int mode);
    // The arrival after its wait: enumerate, select, show.
    void finishArrival();
    // Tells the user, once per plug, of a supported keyboard that this user
    // may not open, and shows that on the connection page while no other
    // keyboard is connected.
    void tellMissingAccess();

    // frame
    CustomArea* m_background = nullptr;
    QLabel* m_logo = nullptr;
    CustomArea* m_separator_top = nullptr;
    CustomArea* m_separator_left = nullptr;
    MButton* m_btn_close = nullptr;
    MButton* m_btn_min = nullptr;
    tabButton* m_btn_tab_key = nullptr;
    tabButton* m_btn_tab_macro = nullptr;
    tabButton* m_btn_tab_lcd = nullptr;
    tabButton* m_btn_tab_config = nullptr;
    ViewTabKey* m_view_key = nullptr;
    ViewTabMacro* m_view_macro = nullptr;
    ViewTabLCD* m_view_lcd = nullptr;
    ViewTabConfig* m_view_config = nullptr;
    ViewConnect* m_view_connect = nullptr;
    int m_cur_tab = 1;
    int m_drag_height = 90;
    QPoint m_drag_offset;
    bool m_dragging = false;

    // devices
    QVector<DeviceInfo> m_all_devices;
    // The connected supported keyboards, in table order: GData's list, which
    // holds the selection; the window fills it.
    QVector<DeviceInfo>& m_connected_devices = GData::GDataInst().m_devices;
    bool m_has_device = false;
    // What did not reach the keyboards (parts, lighting modes, a key map
    // that may differ from the store), kept in each model's store.
    UnsentLedger m_ledger;
    bool m_arrival_waiting = false;   // an arrival is in its wait; only keyboard tasks run
    bool m_arrival_due = false;       // its wait is over
    QSet<QByteArray> m_access_told;   // nodes (path and identity) the user was told cannot be opened

    // tasks
    TaskQueue m_queue;
    QueuedTask m_current_task;        // the task being carried out
    int m_last_notify_ms = 0;
    bool m_in_step = false;
    ThreadTask* m_thread_task = nullptr;
    ThreadTask2* m_thread_task2 = nullptr;
    DownLoadLoading* m_loading_dialog = nullptr;
    bool m_upload_running = false;
    quint64 m_upload_generation = 0;
    LcdUploadSnapshot m_upload_snapshot;
    // Set by the upload when a page could not be sent; read after its end.
    std::atomic<bool> m_upload_failed { false };
    // Set by the upload when its file gave no animation to send.
    std::atomic<bool> m_upload_unreadable { false };
    // Set when the window goes during an upload: no further page is sent.
    std::atomic<bool> m_upload_abort { false };
    // A close asked for during an upload, carried out when it has ended.
    bool m_close_pending = false;
};
