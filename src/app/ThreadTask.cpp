#include "app/ThreadTask.h"

#include "app/MainWindow.h"

ThreadTask::ThreadTask() = default;

ThreadTask::~ThreadTask()
{
    stopThread();
}

void ThreadTask::startThread()
{
    if (isRunning())
        return;
    m_running.store(true);
    m_tick_pending.store(false);
    start(QThread::InheritPriority);
}

void ThreadTask::stopThread()
{
    m_running.store(false);
    wake();
    // The body notices the flag within one millisecond; wait exactly as long
    // as that takes.
    wait();
    quit();
}

void ThreadTask::idleFor(int ms)
{
    QMutexLocker lock(&m_rest_mutex);
    m_idle = true;
    m_idle_ms = ms;
}

void ThreadTask::wake()
{
    QMutexLocker lock(&m_rest_mutex);
    m_idle = false;
    m_woken = true;
    m_rest_cond.wakeAll();
}

void ThreadTask::run()
{
    while (m_running.load()) {
        if (!m_tick_pending.exchange(true))
            emit signal_thread_task();
        // The tick is the dispatcher's clock, not device timing.
        QMutexLocker lock(&m_rest_mutex);
        if (!m_running.load())
            break;
        unsigned long rest = 1;
        if (m_idle) {
            rest = m_idle_ms < 0 ? ULONG_MAX : static_cast<unsigned long>(qMax(1, m_idle_ms));
            m_idle = false;
        }
        if (!m_woken)
            m_rest_cond.wait(&m_rest_mutex, rest);
        m_woken = false;
    }
}

ThreadTask2::ThreadTask2(MainWindow* owner)
    : m_owner(owner)
{
}

ThreadTask2::~ThreadTask2()
{
    stopThread();
}

void ThreadTask2::startThread()
{
    m_running.store(true);
    start(QThread::InheritPriority);
}

void ThreadTask2::stopThread()
{
    // The upload does not read the flag: it ends when its transfers are done.
    m_running.store(false);
    wait();
    quit();
}

void ThreadTask2::run()
{
    if (m_owner)
        m_owner->threadTask2();
}
