#include "device/DeviceSleep.h"

#include <QMutex>
#include <QMutexLocker>
#include <QThread>
#include <QTimer>

namespace ardel {

namespace {
QMutex& hookMutex()
{
    static QMutex m;
    return m;
}
SleepHook& hookSlot()
{
    static SleepHook hook;
    return hook;
}
SleepHook& waitObserverSlot()
{
    static SleepHook observer;
    return observer;
}
} // namespace

void deviceSleep(unsigned long ms)
{
    SleepHook hook;
    {
        QMutexLocker lock(&hookMutex());
        hook = hookSlot();
    }
    if (hook)
        hook(ms);
    else
        QThread::msleep(ms);
}

void deviceWait(unsigned long ms, QObject* context, std::function<void()> then)
{
    SleepHook hook;
    SleepHook observer;
    {
        QMutexLocker lock(&hookMutex());
        hook = hookSlot();
        observer = waitObserverSlot();
    }
    if (observer) {
        observer(ms);
    } else if (hook) {
        // The hooked pause takes no real time, but `then` still runs from
        // the event loop, after whatever the caller does next.
        hook(ms);
        QTimer::singleShot(0, context, std::move(then));
        return;
    }
    // A coarse timer (Qt's default) may fire a wait of seconds up to 5 %
    // early; the keyboard gets all of its time.
    QTimer::singleShot(static_cast<int>(ms), Qt::PreciseTimer, context, std::move(then));
}

void setDeviceWaitObserver(SleepHook observer)
{
    QMutexLocker lock(&hookMutex());
    waitObserverSlot() = std::move(observer);
}

void setDeviceSleepHook(SleepHook hook)
{
    QMutexLocker lock(&hookMutex());
    hookSlot() = std::move(hook);
}

} // namespace ardel
