#pragma once

#include <QThread>

#include <atomic>

class MainWindow;

// The ticker: emits signal_thread_task() about every millisecond, which
// makes the main window run one step of its task dispatcher on the GUI
// thread. At most one tick is pending at a time: the ticker emits again only
// after the GUI thread has taken the previous tick (tickTaken), so a GUI
// thread that was busy finds one tick waiting, not one per millisecond.
class ThreadTask : public QThread
{
    Q_OBJECT
public:
    ThreadTask();
    ~ThreadTask() override;

    void startThread();
    // Clears the run flag and waits until the thread has finished (about a
    // millisecond).
    void stopThread();

    // Called on the GUI thread when it handles a tick.
    void tickTaken() { m_tick_pending.store(false); }

signals:
    void signal_thread_task();

protected:
    void run() override;

private:
    std::atomic<bool> m_running { false };
    std::atomic<bool> m_tick_pending { false };
};

// The screen-animation upload worker: runs its owner's threadTask2() once.
class ThreadTask2 : public QThread
{
    Q_OBJECT
public:
    explicit ThreadTask2(MainWindow* owner);
    ~ThreadTask2() override;

    void startThread();
    // Clears the run flag and waits until the upload has finished.
    void stopThread();

signals:
    // Offered; nothing emits or connects it.
    void signal_thread_task();

protected:
    void run() override;

private:
    std::atomic<bool> m_running { false };
    MainWindow* m_owner = nullptr;
};
