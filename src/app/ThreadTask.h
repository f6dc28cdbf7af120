#pragma once

#include <QDeadlineTimer>
#include <QMutex>
#include <QThread>
#include <QWaitCondition>

#include <atomic>

class MainWindow;

// The ticker: emits signal_thread_task() about every millisecond, which
// makes the main window run one step of its task dispatcher on the GUI
// thread. At most one tick is pending at a time: the ticker emits again only
// after the GUI thread has taken the previous tick (tickTaken), so a GUI
// thread that was busy finds one tick waiting, not one per millisecond.
// When the dispatcher has nothing to do it lets the ticker rest (idleFor)
// until work is queued (wake) or the next notification poll is due, so an
// idle program does not wake a thousand times a second.
// A tick that was never taken (it went out before anything was connected)
// does not stop the ticker for good: after kStaleTickMs it ticks again.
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

    // GUI thread: nothing to do for `ms` milliseconds from now (negative:
    // until woken). A resting ticker takes the new deadline at once.
    void idleFor(int ms);
    // GUI thread: work was queued; tick again at once.
    void wake();

    // How long a tick may stay untaken before the ticker sends another one.
    static constexpr int kStaleTickMs = 1000;

signals:
    void signal_thread_task();

protected:
    void run() override;

private:
    std::atomic<bool> m_running { false };
    std::atomic<bool> m_tick_pending { false };
    QMutex m_rest_mutex;
    QWaitCondition m_rest_cond;
    // A rest asked for and not yet taken by the ticker, and when it ends.
    bool m_rest_requested = false;
    QDeadlineTimer m_rest_until;
    bool m_woken = false;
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
    // Nothing emits or connects it: kept so that both threads offer the same
    // signal, and a caller may connect the worker as it does the ticker.
    void signal_thread_task();

protected:
    void run() override;

private:
    std::atomic<bool> m_running { false };
    MainWindow* m_owner = nullptr;
};
