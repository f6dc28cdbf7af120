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
    {
        QMutexLocker lock(&hookMutex());
        hook = hookSlot();
    }
    if (hook) {
        hook(ms);
        then();
        return;
    }
    QTimer::singleShot(static_cast<int>(ms), context, std::move(then));
}

void setDeviceSleepHook(SleepHook hook)
{
    QMutexLocker lock(&hookMutex());
    hookSlot() = std::move(hook);
}

} // namespace ardel
