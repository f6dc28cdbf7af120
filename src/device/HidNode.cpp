/*
 * Gives the identity, USB parent and access state of a HID node from its hidapi path. hidNodeInfo
 * asks the installed resolver if there is one and otherwise reads the device node and sysfs; what
 * cannot be found out keeps its default value. The resolver is shared by all threads behind one
 * mutex.
 */
#include "device/HidNode.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ardel {

namespace {

QMutex& resolverMutex()
{
    static QMutex m;
    return m;
}

HidNodeResolver& resolverSlot()
{
    static HidNodeResolver r;
    return r;
}

// hidraw paths look like /dev/hidrawN; /sys/class/hidraw/hidrawN/device
// leads to the HID device, whose parent is the USB interface, whose parent
// is the USB device.
HidNodeInfo systemNodeInfo(const char* path)
{
    HidNodeInfo info;
    if (!path || !*path)
        return info;

    struct stat st;
    if (::stat(path, &st) == 0) {
        quint64 id = static_cast<quint64>(st.st_ino);
        id = id * 1000003u ^ static_cast<quint64>(st.st_rdev);
        id = id * 1000003u ^ static_cast<quint64>(st.st_ctim.tv_sec);
        id = id * 1000003u ^ static_cast<quint64>(st.st_ctim.tv_nsec);
        // 0 means unknown to callers, so a computed 0 becomes 1.
        info.identity = id ? id : 1;
        // AT_EACCESS tests the effective user, as opening the node would. Other errors, such as a
        // node that has just vanished, do not count as denied.
        if (::faccessat(AT_FDCWD, path, R_OK | W_OK, AT_EACCESS) != 0 && (errno == EACCES || errno == EPERM))
            info.accessDenied = true;
    }

    const QString node = QFileInfo(QString::fromLocal8Bit(path)).fileName();
    if (!node.startsWith(QLatin1String("hidraw")))
        return info;
    const QString hidDevice =
        QFileInfo(QStringLiteral("/sys/class/hidraw/%1/device").arg(node)).canonicalFilePath();
    if (hidDevice.isEmpty())
        return info;
    QDir dir(hidDevice);
    if (dir.cdUp() && dir.cdUp())
        info.usbParent = dir.absolutePath().toLocal8Bit();
    return info;
}

} // namespace

HidNodeInfo hidNodeInfo(const char* path)
{
    HidNodeResolver resolver;
    {
        // The resolver is copied under the lock and called after it is released, so a resolver may
        // itself call setHidNodeResolver without deadlocking on this non-recursive mutex.
        QMutexLocker lock(&resolverMutex());
        resolver = resolverSlot();
    }
    return resolver ? resolver(path) : systemNodeInfo(path);
}

void setHidNodeResolver(HidNodeResolver resolver)
{
    QMutexLocker lock(&resolverMutex());
    resolverSlot() = std::move(resolver);
}

} // namespace ardel
