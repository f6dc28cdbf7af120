/*
 * Stands in for real device pauses in tests: the constructor routes the device sleep hook into
 * sleep(), which books the pause in the totals and lists instead of waiting. The destructor takes
 * the hook away again. One mutex guards the books, which are kept both overall and per thread.
 */
#include "VirtualClock.h"

#include "device/DeviceSleep.h"

#include <QMutexLocker>

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace ardel::test {

namespace {
std::atomic<VirtualClock*> g_current{nullptr};
}

VirtualClock::VirtualClock()
{
    // The exchange succeeds only while no clock is registered, so a second clock aborts before it
    // can replace the first one's hook.
    VirtualClock* expected = nullptr;
    if (!g_current.compare_exchange_strong(expected, this)) {
        std::fprintf(stderr, "only one VirtualClock may exist at a time\n");
        std::abort();
    }
    ardel::setDeviceSleepHook([this](unsigned long ms) { sleep(ms); });
}

VirtualClock::~VirtualClock()
{
    ardel::setDeviceSleepHook({});
    g_current.store(nullptr);
}

VirtualClock* VirtualClock::current()
{
    return g_current.load();
}

void VirtualClock::sleep(unsigned long ms)
{
    QMutexLocker lock(&m_mutex);
    m_now += static_cast<qint64>(ms);
    m_total += static_cast<qint64>(ms);
    m_all.append(ms);
    m_byThread[QThread::currentThreadId()].append(ms);
}

qint64 VirtualClock::now() const
{
    QMutexLocker lock(&m_mutex);
    return m_now;
}

qint64 VirtualClock::total() const
{
    QMutexLocker lock(&m_mutex);
    return m_total;
}

qint64 VirtualClock::totalForThisThread() const
{
    QMutexLocker lock(&m_mutex);
    qint64 sum = 0;
    for (unsigned long ms : m_byThread.value(QThread::currentThreadId()))
        sum += static_cast<qint64>(ms);
    return sum;
}

QVector<unsigned long> VirtualClock::sleepsOfThisThread() const
{
    QMutexLocker lock(&m_mutex);
    return m_byThread.value(QThread::currentThreadId());
}

QVector<unsigned long> VirtualClock::sleeps() const
{
    QMutexLocker lock(&m_mutex);
    return m_all;
}

void VirtualClock::reset()
{
    QMutexLocker lock(&m_mutex);
    // m_now is left alone: after pauses of 50 and 30, a reset and a pause of 20, now() gives 100
    // and total() gives 20.
    m_total = 0;
    m_all.clear();
    m_byThread.clear();
}

} // namespace ardel::test
