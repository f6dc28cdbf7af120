#pragma once

#include <QHash>
#include <QMutex>
#include <QVector>
#include <QtGlobal>

#include <QThread>

namespace ardel::test {

// A virtual clock for device timing: while it exists it replaces
// ardel::deviceSleep, so every pause returns at once and is recorded. Time
// only moves by those pauses: now() is the sum of every pause of every
// thread. Only one clock may exist at a time.
class VirtualClock
{
public:
    VirtualClock();
    ~VirtualClock();

    VirtualClock(const VirtualClock&) = delete;
    VirtualClock& operator=(const VirtualClock&) = delete;

    // The clock in use, or nullptr.
    static VirtualClock* current();

    qint64 now() const;
    // Sum of every pause since construction or the last reset.
    qint64 total() const;
    // Sum of the pauses of the calling thread.
    qint64 totalForThisThread() const;
    // Every pause of the calling thread, in order.
    QVector<unsigned long> sleepsOfThisThread() const;
    // Every pause, all threads, in order.
    QVector<unsigned long> sleeps() const;

    // Forgets the pauses (the time keeps running).
    void reset();

private:
    void sleep(unsigned long ms);

    mutable QMutex m_mutex;
    qint64 m_now = 0;
    qint64 m_total = 0;
    QVector<unsigned long> m_all;
    QHash<Qt::HANDLE, QVector<unsigned long>> m_byThread;
};

} // namespace ardel::test
