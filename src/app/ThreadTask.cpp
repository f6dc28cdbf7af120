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
    // The body notices the flag within one millisecond; wait exactly as long
    // as that takes.
    wait();
    quit();
}

void ThreadTask::run()
{
    while (m_running.load()) {
        // The tick is the dispatcher's clock, not device timing.
        if (!m_tick_pending.exchange(true))
            emit signal_thread_task();
        QThread::msleep(1);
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
