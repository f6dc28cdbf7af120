#include "app/MainWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QIcon>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QSettings>
#include <QStatusBar>
#include <QTimer>

#include <algorithm>


#include "widgets/GData.h"
#include "app/Startup.h"
#include "app/ThreadTask.h"
#include "app/ViewConnect.h"
#include "app/ViewTabConfig.h"
#include "device/DeviceComm.h"
#include "device/DeviceSequences.h"
#include "device/DeviceSleep.h"
#include "device/SupportedModels.h"
#include "layouts/LayoutRoutines.h"
#include "layouts/ModelLayouts.h"
#include "store/DeviceDB.h"
#include "views/key/ViewTabKey.h"
#include "views/lcd/DownLoadLoading.h"
#include "views/macro/ViewTabMacro.h"
#include "widgets/CustomArea.h"
#include "widgets/DarkBackground.h"
#include "widgets/MButton.h"
#include "widgets/TaskCodes.h"
#include "widgets/UIMessageBox.h"
#include "widgets/WindowDrag.h"
#include "widgets/tabButton.h"

namespace {

constexpr int kWindowWidth = 1256;
constexpr int kWindowHeight = 720;
constexpr int kConfigUsagePage = 0xFF13;
constexpr int kConfigUsage = 1;
constexpr int kArrivalWaitMs = 2000;
constexpr quint64 kNotifyIntervalMs = 300;
// More than the HID backend queues for one interface (32).
constexpr int kNotifyReportsPerPoll = 64;
constexpr qint64 kStampRange = qint64(1) << 24;

MainWindow::WallClock& wallClock()
{
    static MainWindow::WallClock clock;
    return clock;
}

qint64 nowMs()
{
    const MainWindow::WallClock& clock = wallClock();
    return clock ? clock() : QDateTime::currentMSecsSinceEpoch();
}

// Marks a dispatcher step as running for its whole duration.
class StepGuard
{
public:
    explicit StepGuard(bool& flag) : m_flag(flag) { m_flag = true; }
    ~StepGuard() { m_flag = false; }

private:
    bool& m_flag;
};

tabButton* makeTabButton(QWidget* parent, const QRect& geometry, const QString& sprite)
{
    auto* button = new tabButton(parent);
    button->setGeometry(geometry);
    button->setPixmap(sprite);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

CustomArea* makeArea(QWidget* parent, const QRect& geometry, const QColor& colour)
{
    auto* area = new CustomArea(parent);
    area->setGeometry(geometry);
    area->setAreaColor(colour);
    return area;
}

} // namespace

void MainWindow::setWallClock(WallClock clock)
{
    wallClock() = std::move(clock);
}

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent)
{
    setupForm();
    init_ui();
    InitData();
}

MainWindow::~MainWindow()
{
    // No hot-plug notice may reach a window that is going.
    DeviceComm::GetInst()->register_hid_plug_cb(nullptr, nullptr);
    stopTicker();
    if (m_thread_task2) {
        // The upload stops sending pages but still closes its command group.
        m_upload_abort.store(true);
        m_thread_task2->stopThread();
        delete m_thread_task2;
        m_thread_task2 = nullptr;
    }
    GData::GDataInst().setDialogHooks({}, {});
    m_all_devices.clear();
    m_queue.clear();
}

void MainWindow::setupForm()
{
    setObjectName(QStringLiteral("MainWindow"));
    resize(kWindowWidth, kWindowHeight);
    setMinimumSize(kWindowWidth, kWindowHeight);
    setMaximumSize(kWindowWidth, kWindowHeight);
    setCentralWidget(new QWidget(this));
    setMenuBar(new QMenuBar(this));
    // The menu bar is empty; shown, Alt would give it the keyboard focus
    // (and take every later key from the Key tab's key tester).
    menuBar()->hide();
    setStatusBar(new QStatusBar(this));
}

bool MainWindow::tickerRunning() const
{
    return m_thread_task && m_thread_task->isRunning();
}

void MainWindow::stopTicker()
{
    if (!m_thread_task)
        return;
    m_thread_task->stopThread();
    delete m_thread_task;
    m_thread_task = nullptr;
}

// ---------------------------------------------------------------------------
// Frame

void MainWindow::init_ui()
{
    GData& g = GData::GDataInst();

    setWindowTitle(QStringLiteral("Ardel Keyboard"));
    setWindowIcon(QIcon(QStringLiteral(":/theme/theme1/icon/icon.png")));
    setWindowFlags(Qt::FramelessWindowHint);
    setFixedSize(kWindowWidth, kWindowHeight);
    ardel::fillDarkBackground(this);

    m_background = makeArea(this, QRect(0, 0, 1256, 720), QColor(0x1e, 0x1e, 0x1e));

    m_logo = new QLabel(this);
    m_logo->setGeometry(10, 8, 43, 29);
    m_logo->setStyleSheet(QStringLiteral("border-image:url(:/theme/theme1/logo/logo.png)"));

    m_btn_close = new MButton(this);
    m_btn_close->setGeometry(1211, 12, 20, 20);
    m_btn_close->setPixmap(QStringLiteral(":/theme/theme1/sysbtn_close.png"), 0);
    m_btn_close->setToolTip(g.GetLan(2));
    m_btn_close->setCursor(Qt::PointingHandCursor);

    m_btn_min = new MButton(this);
    m_btn_min->setGeometry(1181, 12, 20, 20);
    m_btn_min->setPixmap(QStringLiteral(":/theme/theme1/sysbtn_min.png"), 0);
    m_btn_min->setToolTip(g.GetLan(3));
    m_btn_min->setCursor(Qt::PointingHandCursor);
    m_btn_min->hide();

    m_separator_top = makeArea(this, QRect(1, 51, 1254, 2), QColor(52, 52, 52));
    m_separator_left = makeArea(this, QRect(56, 53, 2, 665), QColor(52, 52, 52));

    m_btn_tab_key = makeTabButton(this, QRect(1, 55, 55, 55), QStringLiteral(":/theme/theme1/icon/tab_key.png"));
    m_btn_tab_key->setToolTip(g.GetLan(20));
    m_btn_tab_key->setTabCheck(true);
    m_btn_tab_macro =
        makeTabButton(this, QRect(1, 110, 55, 55), QStringLiteral(":/theme/theme1/icon/tab_macro.png"));
    m_btn_tab_macro->setToolTip(g.GetLan(21));
    m_btn_tab_lcd = makeTabButton(this, QRect(1, 165, 55, 55), QStringLiteral(":/theme/theme1/icon/tab_lcd.png"));
    m_btn_tab_lcd->setToolTip(g.GetLan(905));
    m_btn_tab_config =
        makeTabButton(this, QRect(1, 650, 55, 55), QStringLiteral(":/theme/theme1/icon/tab_config.png"));
    m_btn_tab_config->setToolTip(g.GetLan(23));

    const QRect viewArea(58, 55, kWindowWidth - 58, kWindowHeight - 56);
    m_view_key = new ViewTabKey(this);
    m_view_key->setGeometry(viewArea);
    m_view_key->init_ui();
    m_view_key->show();

    m_view_macro = new ViewTabMacro(this);
    m_view_macro->setGeometry(viewArea);
    m_view_macro->init_ui();
    m_view_macro->hide();

    m_view_lcd = new ViewTabLCD(this);
    m_view_lcd->setGeometry(viewArea);
    m_view_lcd->init_ui();
    m_view_lcd->hide();

    m_view_config = new ViewTabConfig(this);
    m_view_config->setGeometry(viewArea);
    m_view_config->init_ui();
    m_view_config->hide();

    m_view_connect = new ViewConnect(this);
    m_view_connect->setGeometry(0, 40, 1256, 680);
    m_view_connect->hide();

    connect(m_btn_close, SIGNAL(clicked()), this, SLOT(slot_click_sysbtn_close()));
    connect(m_btn_min, SIGNAL(clicked()), this, SLOT(slot_click_sysbtn_min()));
    connect(m_btn_tab_key, SIGNAL(clicked()), this, SLOT(slot_click_tabbtn_key()));
    connect(m_btn_tab_macro, SIGNAL(clicked()), this, SLOT(slot_click_tabbtn_macro()));
    connect(m_btn_tab_config, SIGNAL(clicked()), this, SLOT(slot_click_tabbtn_config()));
    connect(m_btn_tab_lcd, SIGNAL(clicked()), this, SLOT(slot_click_tabbtn_lcd()));
    connect(m_view_key, SIGNAL(signal_keyview_task(int)), this, SLOT(slot_keyview_task(int)));
    connect(m_view_macro, SIGNAL(signal_macroview_task(int)), this, SLOT(slot_macroview_task(int)));
    connect(m_view_lcd, SIGNAL(signal_lcdview_task(int)), this, SLOT(slot_lcdview_task(int)));
    connect(m_view_config, SIGNAL(signal_configview_task(int)), this, SLOT(slot_configview_task(int)));
    connect(this, SIGNAL(signal_lcddata_task(int)), this, SLOT(slot_lcddata_task(int)));
}

void MainWindow::uninit_ui()
{
}

void MainWindow::HidePreFuncTab()
{
    switch (m_cur_tab) {
    case 1:
        m_btn_tab_key->setTabCheck(false);
        m_view_key->hide();
        break;
    case 2:
        m_btn_tab_macro->setTabCheck(false);
        m_view_macro->hide();
        break;
    case 4:
        m_btn_tab_config->setTabCheck(false);
        m_view_config->hide();
        break;
    case 5:
        m_btn_tab_lcd->setTabCheck(false);
        m_view_lcd->hide();
        break;
    default:
        break;
    }
}

void MainWindow::slot_click_sysbtn_close()
{
    close();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // An upload runs to its end first; the close follows then.
    if (m_upload_running) {
        m_close_pending = true;
        if (m_loading_dialog)
            m_loading_dialog->setNote(GData::GDataInst().GetLan(1280));
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

void MainWindow::slot_click_sysbtn_min()
{
    showMinimized();
}

void MainWindow::slot_click_tabbtn_key()
{
    if (m_cur_tab == 1)
        return;
    HidePreFuncTab();
    m_btn_tab_key->setTabCheck(true);
    m_view_key->show();
    m_cur_tab = 1;
    m_view_key->setFocus();
}

void MainWindow::slot_click_tabbtn_macro()
{
    if (m_cur_tab == 2)
        return;
    HidePreFuncTab();
    m_btn_tab_macro->setTabCheck(true);
    m_view_macro->show();
    m_cur_tab = 2;
}

void MainWindow::slot_click_tabbtn_lcd()
{
    if (m_cur_tab == 5)
        return;
    HidePreFuncTab();
    m_btn_tab_lcd->setTabCheck(true);
    m_view_lcd->show();
    m_cur_tab = 5;
}

void MainWindow::slot_click_tabbtn_light()
{
}

void MainWindow::slot_click_tabbtn_config()
{
    if (m_cur_tab == 4)
        return;
    HidePreFuncTab();
    m_btn_tab_config->setTabCheck(true);
    m_view_config->show();
    m_cur_tab = 4;
}

void MainWindow::mousePressEvent(QMouseEvent* event)
{
    ardel::beginWindowDrag(this, event, m_drag_height, m_drag_offset, m_dragging);
    QMainWindow::mousePressEvent(event);
}

void MainWindow::mouseReleaseEvent(QMouseEvent* event)
{
    ardel::endWindowDrag(m_drag_offset, m_dragging);
    QMainWindow::mouseReleaseEvent(event);
}

void MainWindow::mouseMoveEvent(QMouseEvent* event)
{
    ardel::followWindowDrag(this, event, m_drag_height, m_drag_offset, m_dragging);
    QMainWindow::mouseMoveEvent(event);
}

// ---------------------------------------------------------------------------
// Language

void MainWindow::SwitchLanguage()
{
    GData& g = GData::GDataInst();
    const QString settingsProblem = ardel::storeLanguage(g.m_lcid);
    if (!settingsProblem.isEmpty())
        showMessage(settingsProblem, g.GetLan(1230));
    m_btn_close->setToolTip(g.GetLan(2));
    m_btn_min->setToolTip(g.GetLan(3));
    m_btn_tab_key->setToolTip(g.GetLan(20));
    m_btn_tab_macro->setToolTip(g.GetLan(21));
    m_btn_tab_lcd->setToolTip(g.GetLan(905));
    m_btn_tab_config->setToolTip(g.GetLan(23));
    if (m_view_key)
        m_view_key->execute_task(TaskCode::KeyLanguage);
    if (m_view_macro)
        m_view_macro->execute_task(TaskCode::MacroLanguage);
    if (m_view_lcd)
        m_view_lcd->execute_task(TaskCode::LcdLanguage);
    if (m_view_config)
        m_view_config->execute_task(TaskCode::ConfigLanguage);
    if (m_view_connect)
        m_view_connect->resetLanguage();
}

// ---------------------------------------------------------------------------
// Supported models and device selection

void MainWindow::InitData()
{
    m_ledger.setPersist({[this](int model, UnsentLedger::Entry& entry) { return loadUnsent(model, entry); },
                         [this](int model, const UnsentLedger::Entry& entry) { return saveUnsent(model, entry); }});
    // A dialog's result acts on the keyboard it was opened for; an arrival
    // that waited for its close finishes then.
    GData::GDataInst().setDialogHooks([this]() { return keyboardStillConnected(); },
                                      [this]() {
                                          QTimer::singleShot(0, this, [this]() {
                                              finishArrival();
                                              if (m_thread_task)
                                                  m_thread_task->wake();
                                          });
                                      });
    LoadAllDeviceInfo();
    m_view_key->execute_task(TaskCode::KeyTestBoard);
    UpdateDeviceList();
    UpdateDeviceState();
    tellMissingAccess();
    LoadDevice();

    // Connected before it starts, so that its first tick reaches the window.
    m_thread_task = new ThreadTask;
    connect(m_thread_task, SIGNAL(signal_thread_task()), this, SLOT(slot_thread_task()));
    m_thread_task->startThread();

    DeviceComm::GetInst()->register_hid_plug_cb(reinterpret_cast<void*>(&MainWindow::hid_plug_cb), this);
}

void MainWindow::LoadAllDeviceInfo()
{
    m_all_devices.clear();
    m_connected_devices.clear();
    DeviceComm* dc = DeviceComm::GetInst();
    for (std::size_t i = 0; i < supportedModelCount(); ++i) {
        const SupportedModel& m = supportedModels()[i];
        DeviceInfo row;
        row.name = QString::fromUtf8(m.name);
        row.type = m.type;
        row.vid = m.vid;
        row.pid = m.pid;
        row.product = QString::fromUtf8(m.product);
        m_all_devices.append(row);
        dc->addDevice(row.vid, row.pid, row.product);
    }
}

void MainWindow::UpdateDeviceList()
{
    m_connected_devices.clear();
    DeviceComm* dc = DeviceComm::GetInst();
    // Notices delivered while the enumeration runs are not queued.
    dc->register_hid_plug_cb(nullptr, nullptr);
    dc->initDriverComm();
    dc->register_hid_plug_cb(reinterpret_cast<void*>(&MainWindow::hid_plug_cb), this);
    for (const DeviceInfo& row : m_all_devices) {
        if (dc->getDeviceStatus(row.vid, row.pid, row.product) != -1)
            m_connected_devices.append(row);
    }
    m_has_device = !m_connected_devices.isEmpty();
}

void MainWindow::UpdateDeviceState()
{
    if (!m_has_device) {
        m_btn_tab_key->hide();
        m_btn_tab_macro->hide();
        m_btn_tab_lcd->hide();
        m_btn_tab_config->hide();
        m_view_key->hide();
        m_view_macro->hide();
        m_view_lcd->hide();
        m_view_config->hide();
        m_view_connect->show();
        m_btn_tab_macro->setTabCheck(false);
        m_btn_tab_lcd->setTabCheck(false);
        m_btn_tab_config->setTabCheck(false);
        return;
    }
    m_btn_tab_key->show();
    m_btn_tab_macro->show();
    m_btn_tab_config->show();
    m_btn_tab_lcd->setVisible(modelHasScreen(GData::GDataInst().m_device_type));
    m_view_key->show();
    m_view_macro->hide();
    m_view_lcd->hide();
    m_view_config->hide();
    m_view_connect->hide();
    m_cur_tab = 1;
    m_btn_tab_key->setTabCheck(true);
    m_btn_tab_macro->setTabCheck(false);
    m_btn_tab_lcd->setTabCheck(false);
    m_btn_tab_config->setTabCheck(false);
    // At start the window is not shown yet: start-up shows it once, centred.
    if (isVisible()) {
        showNormal();
        activateWindow();
        raise();
        // A question open meanwhile stays above the window it blocks (with
        // no window manager nothing else would restack it).
        if (QWidget* modal = QApplication::activeModalWidget()) {
            if (modal != this) {
                modal->raise();
                modal->activateWindow();
            }
        }
    }
    m_view_key->setFocus();
}

void MainWindow::LoadDevice()
{
    GData& g = GData::GDataInst();
    const int previous = g.m_device_type;
    const DeviceInfo* selected = g.settleSelection();
    if (!selected)
        return;
    const DeviceInfo& row = *selected;
    DeviceComm::GetInst()->setCurrentDevice(row.vid, row.pid, row.product);
    // The same model keeps its loaded views, unless its keyboard may hold
    // another key map than the store (a read-back or write cut short).
    if (row.type == previous && !m_ledger.keyMapUnsure(row.type)) {
        queueUnsentWrites(row.type);
        return;
    }

    // Opens the model's store and reads the keyboard's key map back.
    m_view_key->execute_task(TaskCode::KeyLoadDevice);
    queueUnsentWrites(row.type);
    m_view_macro->execute_task(TaskCode::MacroReload);
    m_view_config->execute_task(TaskCode::ConfigReloadSettings);
    if (modelHasScreen(g.m_device_type)) {
        m_btn_tab_lcd->show();
        m_view_lcd->execute_task(TaskCode::LcdLoadModel);
    } else {
        m_btn_tab_lcd->hide();
        m_view_lcd->hide();
    }
}

void MainWindow::switchPreDevice()
{
    switchDevice(-1);
}

void MainWindow::switchNextDevice()
{
    switchDevice(1);
}

void MainWindow::switchDevice(int step)
{
    GData& g = GData::GDataInst();
    const int index = g.m_device_index + step;
    if (m_connected_devices.size() < 2 || index < 0 || index >= m_connected_devices.size())
        return;
    if (!m_in_step) {
        StepGuard guard(m_in_step);
        runTasksBeforeTheSelectionMoves();
    }
    g.m_device_index = index;
    LoadDevice();
}

void MainWindow::hid_plug_cb(int plugged, int vid, int pid, int usage, int usage_page, wchar_t* product,
                             void* context)
{
    Q_UNUSED(product);
    if (context)
        static_cast<MainWindow*>(context)->device_hidplug(plugged, vid, pid, usage, usage_page, nullptr);
}

void MainWindow::device_hidplug(int plugged, int vid, int pid, int usage, int usage_page, wchar_t*)
{
    if (usage_page != kConfigUsagePage || usage != kConfigUsage)
        return;
    bool supported = false;
    for (const DeviceInfo& row : m_all_devices) {
        if (row.vid == vid && row.pid == pid) {
            supported = true;
            break;
        }
    }
    if (!supported)
        return;
    m_queue.appendNotice(plugged == 1 ? TaskCode::DeviceAdd : TaskCode::DeviceRemove);
    if (m_thread_task)
        m_thread_task->wake();
}

void MainWindow::trd_DeviceAdd()
{
    // An arrival whose keyboard has gone again, or was opened by an earlier
    // enumeration, would change nothing: it passes without the wait.
    if (!DeviceComm::GetInst()->newDevicePresent())
        return;
    m_view_connect->setConnecting();
    // The keyboard gets its two seconds before it is enumerated. The window
    // keeps painting meanwhile, and the selected keyboard's tasks still run:
    // they were made for it, and the selection stays until the arrival is
    // over. The next arrival or removal waits for this one.
    m_arrival_waiting = true;
    ardel::deviceWait(kArrivalWaitMs, this, [this]() {
        m_arrival_due = true;
        finishArrival();
    });
}

void MainWindow::finishArrival()
{
    // Enumeration never runs under an upload: its end finishes the arrival.
    if (!m_arrival_due || m_upload_running)
        return;
    // Nor inside a step (its message open): the dispatcher finishes the
    // arrival after it. Nor under an open dialog: the selection stays with
    // the keyboard the dialog was opened for; its close finishes the
    // arrival.
    if (m_in_step) {
        if (m_thread_task)
            m_thread_task->wake();
        return;
    }
    if (GData::GDataInst().dialogsOpen() > 0)
        return;
    {
        StepGuard guard(m_in_step);
        runTasksBeforeTheSelectionMoves();
    }
    m_arrival_due = false;
    m_arrival_waiting = false;
    UpdateDeviceList();
    // Nothing found after all: the page goes back to its default texts.
    if (!m_has_device)
        m_view_connect->resetLanguage();
    tellMissingAccess();
    LoadDevice();
    UpdateDeviceState();
    if (m_thread_task)
        m_thread_task->wake();
}

void MainWindow::trd_DeviceRemove()
{
    // A removal that took nothing away (what went was never opened, or a
    // removal before it has already been handled) changes nothing.
    if (!DeviceComm::GetInst()->openedDeviceGone())
        return;
    runTasksBeforeTheSelectionMoves();
    // What was being recorded for the keyboard that went is not stored.
    m_view_macro->abandonRecording();
    m_view_connect->resetLanguage();
    const DeviceInfo selected = selectedKeyboard();
    UpdateDeviceList();
    // A dialog opened for the keyboard that went changes nothing when it
    // closes.
    bool selectedLeft = selected.type != 0;
    for (const DeviceInfo& row : qAsConst(m_connected_devices))
        selectedLeft = selectedLeft && !sameKeyboard(row, selected);
    if (selectedLeft)
        GData::GDataInst().selectedKeyboardWent();
    tellMissingAccess();
    if (m_has_device)
        LoadDevice();
    UpdateDeviceState();
}

// ---------------------------------------------------------------------------
// Task dispatcher

void MainWindow::slot_thread_task()
{
    if (m_thread_task)
        m_thread_task->tickTaken();
    run();
}

void MainWindow::run()
{
    // A tick delivered from inside a running step (a message box's own event
    // loop, say) returns at once: steps never nest.
    if (m_in_step)
        return;
    if (m_upload_running)
        return;
    const TaskQueue::Step step = m_queue.takeStep(situation());
    switch (step.kind) {
    case TaskQueue::StepKind::Rest:
        restTicker(-1);
        return;
    case TaskQueue::StepKind::Poll: {
        StepGuard guard(m_in_step);
        trd_GetKeybaordData();
        // Rest until the next poll is due (or a task is queued).
        const quint64 since = static_cast<quint64>(nowMs() % kStampRange - m_last_notify_ms);
        restTicker(since < kNotifyIntervalMs ? int(kNotifyIntervalMs - since) : 1);
        return;
    }
    case TaskQueue::StepKind::FinishArrival:
        finishArrival();
        return;
    case TaskQueue::StepKind::Arrival: {
        StepGuard guard(m_in_step);
        trd_DeviceAdd();
        return;
    }
    case TaskQueue::StepKind::Removal: {
        StepGuard guard(m_in_step);
        trd_DeviceRemove();
        return;
    }
    case TaskQueue::StepKind::Run: {
        StepGuard guard(m_in_step);
        runKeyboardTask(step.task);
        return;
    }
    case TaskQueue::StepKind::Drop: {
        StepGuard guard(m_in_step);
        dropTask(step.task);
        return;
    }
    }
}

TaskQueue::Situation MainWindow::situation() const
{
    TaskQueue::Situation now;
    now.hasDevice = m_has_device;
    now.arrivalWaiting = m_arrival_waiting;
    now.arrivalDue = m_arrival_due;
    now.selectionHeld = selectionHeld();
    now.selected = selectedKeyboard();
    // Unplugged, its removal not yet handled: the handle can never answer.
    now.selectedGone = m_has_device && DeviceComm::GetInst()->currentDeviceGone();
    return now;
}

bool MainWindow::selectionHeld() const
{
    return m_in_step || GData::GDataInst().dialogsOpen() > 0;
}

void MainWindow::runTasksBeforeTheSelectionMoves()
{
    TaskQueue::Step step;
    while (m_queue.takeTaskBeforeTheSelectionMoves(situation(), step)) {
        if (step.kind == TaskQueue::StepKind::Run)
            runKeyboardTask(step.task);
        else
            dropTask(step.task);
    }
}

void MainWindow::runKeyboardTask(const QueuedTask& task)
{
    // A task acts on the keyboard it was made for (the queue has checked
    // that it still can).
    m_current_task = task;
    switch (task.code) {
    case TaskCode::LoadLayout: trd_LoadLayout(); break;
    case TaskCode::KeyCustomData: trd_SetKeyCustomData(); break;
    case TaskCode::MacroData: trd_SetMacroData(); break;
    case TaskCode::LightMode: trd_SetLightModeData(); break;
    case TaskCode::KeyboardData: trd_SetKeyboardData(); break;
    case TaskCode::ResetKeyboard: trd_ResetKeyboard(); break;
    case TaskCode::RestoreFactory: trd_RestoreFactory(); break;
    case TaskCode::TimeSync: noteWrite(UnsentLedger::Clock, syncScreenClock(2)); break;
    default: break;
    }
}

QList<int> MainWindow::taskList() const
{
    return m_queue.codes();
}

void MainWindow::queueTask(int task, int lightMode)
{
    QueuedTask queued;
    queued.code = task;
    queued.target = selectedKeyboard();
    queued.layer = GData::GDataInst().m_key_layer;
    // A lighting change is of the mode selected now.
    queued.lightMode = lightMode;
    if (task == TaskCode::LightMode && lightMode < 0 && queued.target.type != 0)
        queued.lightMode = DeviceDB::getDBInst()->GetCurSelLightMode(kStoreProfile);
    m_queue.append(queued);
    if (m_thread_task)
        m_thread_task->wake();
}

DeviceInfo MainWindow::selectedKeyboard() const
{
    const DeviceInfo* row = GData::GDataInst().selectedDevice();
    if (!m_has_device || !row)
        return DeviceInfo();
    return *row;
}

void MainWindow::dropTask(const QueuedTask& task)
{
    // Still connected but no longer selected: a keyboard that arrived
    // meanwhile was selected in its place. Otherwise it has gone (its
    // removal perhaps not yet handled).
    bool stillConnected = false;
    for (const DeviceInfo& row : qAsConst(m_connected_devices))
        stillConnected = stillConnected || sameKeyboard(row, task.target);
    stillConnected = stillConnected && !sameKeyboard(selectedKeyboard(), task.target);
    const bool restore = task.code == TaskCode::RestoreFactory;
    const UnsentLedger::Tell what = m_ledger.noteDropped(task, stillConnected);
    GData& g = GData::GDataInst();
    switch (what) {
    case UnsentLedger::Tell::NotDone:
        showMessage(g.GetLan(restore ? 953 : 952), g.GetLan(restore ? 411 : 410));
        break;
    case UnsentLedger::Tell::NotDoneOther:
        showMessage(g.GetLan(restore ? 955 : 954), g.GetLan(restore ? 411 : 410));
        break;
    default:
        tell(what);
        break;
    }
}

void MainWindow::noteWrite(int part, DeviceSequences::Sent sent, int mode)
{
    const int model = m_current_task.target.type;
    if (sent == DeviceSequences::Sent::StoreUnreadable) {
        // Nothing was sent, and sending it again would find the same store:
        // the user learns which file it is, and it is not sent again (also
        // when an earlier write of it was left to send).
        if (model == 0)
            return;
        m_ledger.noteWrite(model, part, true, mode);
        QString path;
        DeviceDB::getDBInst()->fileProblem(&path);
        GData& g = GData::GDataInst();
        showMessage(g.GetLan(961).arg(ardel::shownPath(path)), g.GetLan(1230));
        return;
    }
    tell(m_ledger.noteWrite(model, part, sent == DeviceSequences::Sent::Whole, mode));
}

void MainWindow::tell(UnsentLedger::Tell what)
{
    GData& g = GData::GDataInst();
    switch (what) {
    case UnsentLedger::Tell::NotSent:
        showMessage(g.GetLan(956), g.GetLan(957));
        break;
    case UnsentLedger::Tell::NotNoted: {
        QString path;
        DeviceDB::getDBInst()->fileProblem(&path);
        showMessage(g.GetLan(962).arg(ardel::shownPath(path)), g.GetLan(957));
        break;
    }
    default:
        break;
    }
}

void MainWindow::queueUnsentWrites(int model)
{
    const int mode = modelHasLighting(model) ? DeviceDB::getDBInst()->GetCurSelLightMode(kStoreProfile) : -1;
    for (const QueuedTask& write : m_ledger.selected(model, mode))
        queueTask(write.code, write.lightMode);
}

bool MainWindow::loadUnsent(int model, UnsentLedger::Entry& entry)
{
    // Only the open store's model: its file holds its own entry.
    if (model != GData::GDataInst().m_device_type)
        return false;
    return DeviceDB::getDBInst()->readUnsent(entry.parts, entry.lightModes);
}

bool MainWindow::saveUnsent(int model, const UnsentLedger::Entry& entry)
{
    if (model != GData::GDataInst().m_device_type)
        return true;
    return DeviceDB::getDBInst()->storeUnsent(entry.parts, entry.lightModes);
}

void MainWindow::restTicker(int ms)
{
    if (m_thread_task)
        m_thread_task->idleFor(ms);
}

void MainWindow::trd_GetKeybaordData()
{
    const qint64 ms = nowMs() % kStampRange;
    if (static_cast<quint64>(ms - m_last_notify_ms) < kNotifyIntervalMs)
        return;
    m_last_notify_ms = static_cast<int>(nowMs() % kStampRange);

    // Every report that queued up since the last poll is looked at, in
    // order: a notification followed by any other report still counts.
    DeviceComm* dc = DeviceComm::GetInst();
    unsigned char buf[65] = {};
    for (int i = 0; i < kNotifyReportsPerPoll && dc->getDeviceNotify(buf, 64, i == 0 ? 10 : 0); ++i) {
        if (buf[0] == 0x05 && buf[1] == 0xB1 && buf[2] == 0xA6 && m_view_key) {
            m_view_key->setMacLayout(buf[3] == 1);
            m_view_key->execute_task(TaskCode::KeyRedrawLegends);
        }
        std::fill(buf, buf + sizeof buf, 0);
    }
}

void MainWindow::slot_keyview_task(int task_cmd)
{
    switch (task_cmd) {
    case TaskCode::KeyPreviousDevice: switchPreDevice(); break;
    case TaskCode::KeyNextDevice: switchNextDevice(); break;
    case TaskCode::KeyLayoutLoaded: queueTask(TaskCode::LoadLayout); break;
    case TaskCode::KeyStored: queueTask(TaskCode::KeyCustomData); break;
    case TaskCode::KeyReadLayers: GetDefaultKeyLayout(); break;
    case TaskCode::KeyLightMode: queueTask(TaskCode::LightMode); break;
    default: break;
    }
}

void MainWindow::slot_macroview_task(int task_cmd)
{
    if (task_cmd == TaskCode::MacroSaved)
        queueTask(TaskCode::MacroData);
}

void MainWindow::slot_configview_task(int task_cmd)
{
    switch (task_cmd) {
    case TaskCode::ConfigLanguageChosen: SwitchLanguage(); break;
    case TaskCode::ConfigResetConfirmed: ResetKeybardData(); break;
    case TaskCode::ConfigRestoreConfirmed: RestoreFactory(); break;
    case TaskCode::ConfigSettingsStored: queueTask(TaskCode::KeyboardData); break;
    default: break;
    }
}

void MainWindow::slot_lcdview_task(int task_cmd)
{
    switch (task_cmd) {
    case TaskCode::LcdTimeSync: queueTask(TaskCode::TimeSync); break;
    case TaskCode::LcdUpload: startUpload(); break;
    default: break;
    }
}

bool MainWindow::keyboardStillConnected() const
{
    // Only the selected keyboard's removal counts: another keyboard's leaves
    // the selection where it is. (A waiting removal notice cannot tell: two
    // models share a USB identity. The selected interface's own state can.)
    return m_has_device && !DeviceComm::GetInst()->currentDeviceGone();
}

// A confirmed reset or restore changes the store only when its task runs,
// for the keyboard it was confirmed for: the store change and the sending
// go together, and a task that cannot reach its keyboard leaves that
// keyboard's store as it was. A keyboard whose removal is already waiting
// gets nothing, and the user is told.
void MainWindow::ResetKeybardData()
{
    queueFactoryReset(false);
}

void MainWindow::RestoreFactory()
{
    queueFactoryReset(true);
}

void MainWindow::queueFactoryReset(bool restore)
{
    if (!m_has_device)
        return;
    if (!keyboardStillConnected()) {
        GData& g = GData::GDataInst();
        showMessage(g.GetLan(restore ? 953 : 952), g.GetLan(restore ? 411 : 410));
        return;
    }
    queueTask(restore ? TaskCode::RestoreFactory : TaskCode::ResetKeyboard);
}

void MainWindow::trd_ResetKeyboard()
{
    carryOutFactoryReset(false);
}

void MainWindow::trd_RestoreFactory()
{
    carryOutFactoryReset(true);
}

void MainWindow::carryOutFactoryReset(bool restore)
{
    GData& g = GData::GDataInst();
    // Defaults that could not be stored are never sent: the keyboard would
    // get layers of filler.
    const bool stored = storeFactoryKeyMap(restore);
    bool done = false;
    if (stored) {
        done = ResetCustomMacroData();
        noteKeyMapWrite(done, false);
    }
    const QString text = done ? g.GetLan(restore ? 951 : 950) : factoryFailureText(restore, !stored);
    showMessage(text, g.GetLan(restore ? 411 : 410));
}

QString MainWindow::factoryFailureText(bool restore, bool storeRefused) const
{
    GData& g = GData::GDataInst();
    if (!storeRefused)
        return g.GetLan(restore ? 953 : 952);
    QString path;
    DeviceDB::getDBInst()->fileProblem(&path);
    return g.GetLan(restore ? 959 : 958).arg(ardel::shownPath(path));
}

bool MainWindow::storeFactoryKeyMap(bool restore)
{
    GData& g = GData::GDataInst();
    const int profile = g.m_profile;
    const auto defaults =
        ardel::layouts::defaultAssignments(ardel::layouts::layoutForModelType(g.m_device_type));
    const bool stored = DeviceDB::getDBInst()->storeFactoryKeyMap(profile, defaults, restore);
    if (stored) {
        g.m_key_layer = 0;
        m_view_key->execute_task(TaskCode::KeyShowDefaults);
    } else {
        // Nothing changed: the Key tab shows what the store still holds.
        m_view_key->LoadProfileData(profile);
        if (modelHasLighting(g.m_device_type))
            m_view_key->LoadLightModeData();
        m_view_key->loadKeyData();
    }
    if (restore) {
        m_view_macro->execute_task(TaskCode::MacroReload);
        m_view_config->execute_task(TaskCode::ConfigReloadSettings);
        // The imported animations' rows may be gone: the list is loaded again.
        if (modelHasScreen(g.m_device_type))
            m_view_lcd->execute_task(TaskCode::LcdLoadModel);
    }
    return stored;
}

void MainWindow::noteKeyMapWrite(bool complete, bool tellUser)
{
    tell(m_ledger.noteKeyMap(GData::GDataInst().m_device_type, complete, tellUser));
}

namespace {

DeviceSequences::Sent sentOf(bool whole)
{
    return whole ? DeviceSequences::Sent::Whole : DeviceSequences::Sent::NotWhole;
}

} // namespace

void MainWindow::trd_LoadLayout()
{
    m_view_macro->execute_task(TaskCode::MacroReload);
    noteWrite(UnsentLedger::Macros, sentOf(SetMacroData()));
    noteKeyMapWrite(ResetCustomMacroData());
}

void MainWindow::trd_SetKeyCustomData()
{
    // The layer the assignment was made on, not the one shown now.
    noteKeyMapWrite(DeviceSequences::SetCustomMacroData(GData::GDataInst().m_profile, m_current_task.layer));
}

void MainWindow::trd_SetMacroData()
{
    noteWrite(UnsentLedger::Macros, sentOf(SetMacroData()));
}

void MainWindow::trd_SetLightModeData()
{
    // The mode the change was made in, though another may be selected now.
    int mode = m_current_task.lightMode;
    if (mode < 0)
        mode = DeviceDB::getDBInst()->GetCurSelLightMode(kStoreProfile);
    noteWrite(UnsentLedger::Lighting, DeviceSequences::sendLighting(mode), mode);
}

void MainWindow::trd_SetKeyboardData()
{
    noteWrite(UnsentLedger::Settings, DeviceSequences::sendKeyboardSettings());
}

void MainWindow::showMessage(QString text, QString title)
{
    auto* box = new UIMessageBox(this);
    box->setMsgInfo(text, title, 1);
    box->exec();
    delete box;
}

void MainWindow::trd_InitData() {}
void MainWindow::trd_InitMusic() {}
void MainWindow::trd_LoadProfile() {}
void MainWindow::trd_SetKeyCustomLayout() {}
void MainWindow::trd_SetKeyLightModeData() {}
void MainWindow::trd_KeyTest() {}
void MainWindow::trd_PostMessage() {}
void MainWindow::trd_SetLightLedsData() {}

// ---------------------------------------------------------------------------
// Screen-animation upload

void MainWindow::setUploadControlsEnabled(bool enabled)
{
    m_btn_tab_key->setEnabled(enabled);
    m_btn_tab_macro->setEnabled(enabled);
    m_btn_tab_lcd->setEnabled(enabled);
    m_btn_tab_config->setEnabled(enabled);
    m_view_lcd->setEnabled(enabled);
}

void MainWindow::startUpload()
{
    if (m_loading_dialog) {
        delete m_loading_dialog;
        m_loading_dialog = nullptr;
    }
    m_loading_dialog = new DownLoadLoading(this);
    m_loading_dialog->show();
    setUploadControlsEnabled(false);
    if (m_thread_task2) {
        m_thread_task2->stopThread();
        delete m_thread_task2;
        m_thread_task2 = nullptr;
    }
    m_upload_snapshot = m_view_lcd->uploadSnapshot();
    m_upload_failed.store(false);
    m_upload_running = true;
    const quint64 generation = ++m_upload_generation;
    m_thread_task2 = new ThreadTask2(this);
    // The worker's end reaches the GUI thread as a queued call.
    connect(m_thread_task2, &QThread::finished, this, [this, generation]() { endUpload(generation); },
            Qt::QueuedConnection);
    m_thread_task2->startThread();
}

void MainWindow::endUpload(quint64 generation)
{
    if (generation != m_upload_generation || !m_upload_running)
        return;
    setUploadControlsEnabled(true);
    if (m_loading_dialog) {
        m_loading_dialog->close();
        delete m_loading_dialog;
        m_loading_dialog = nullptr;
    }
    m_upload_running = false;
    // A close that waited for the upload goes on first; otherwise an arrival
    // whose wait ended during the upload goes on now.
    const bool closing = m_close_pending;
    finishUpload();
    if (closing)
        return;
    finishArrival();
    if (m_thread_task)
        m_thread_task->wake();
}

void MainWindow::threadTask2()
{
    trd_SetLEDRGB565Data();
}

void MainWindow::slot_lcddata_task(int progress)
{
    if (!m_loading_dialog)
        return;
    if (progress != 100) {
        m_loading_dialog->setProcess(progress);
        return;
    }
    m_loading_dialog->close();
    delete m_loading_dialog;
    m_loading_dialog = nullptr;
}
