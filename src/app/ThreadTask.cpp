#include "app/ThreadTask.h"

#include <QElapsedTimer>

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
    m_rest_requested = true;
    m_rest_until = ms < 0 ? QDeadlineTimer(QDeadlineTimer::Forever) : QDeadlineTimer(qMax(1, ms));
    // The ticker may already rest on an older request: let it take this one.
    m_rest_cond.wakeAll();
}

void ThreadTask::wake()
{
    QMutexLocker lock(&m_rest_mutex);
    m_rest_requested = false;
    m_woken = true;
    m_rest_cond.wakeAll();
}

void ThreadTask::run()
{
    QElapsedTimer sinceTick;
    sinceTick.start();
    while (m_running.load()) {
        if (!m_tick_pending.exchange(true) || sinceTick.elapsed() >= kStaleTickMs) {
            sinceTick.restart();
            emit signal_thread_task();
        }
        // The tick is the dispatcher's clock, not device timing: the next
        // one follows in a millisecond unless the dispatcher asks for a rest,
        // and the latest request counts from when it was made.
        QMutexLocker lock(&m_rest_mutex);
        QDeadlineTimer next(1);
        while (m_running.load() && !m_woken) {
            if (m_rest_requested) {
                next = m_rest_until;
                m_rest_requested = false;
            }
            if (next.hasExpired())
                break;
            m_rest_cond.wait(&m_rest_mutex, next);
        }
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
