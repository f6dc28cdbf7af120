/*
 * Finds supported keyboards through hidapi, opens their configuration and screen interfaces and
 * carries the transfers. Products are added first; initDriverComm() then opens what is plugged in,
 * and setCurrentDevice() picks the handle for the configuration transfers, which fail until then.
 * One mutex guards the open interfaces and the transfers. Methods lock it again while already
 * holding it, directly or through lockDevice(), so it must be recursive. The pauses between
 * reports are taken under the lock, so they also space out frames from different threads.
 */
#include "device/DeviceComm.h"

#include "device/DeviceSleep.h"
#include "device/HidNode.h"
#include "device/HidPlug.h"

#include <QMutexLocker>

#include <algorithm>
#include <cstring>

namespace {

constexpr size_t kReportSize = 64;
constexpr size_t kMaxFrameLen = 65;
constexpr size_t kChunkReportSize = 65;    // report id 0 + 64 image bytes
constexpr size_t kLayerImageSize = 192;
constexpr size_t kLcdPageReportSize = 4097;
constexpr int kLcdAnswerTimeoutMs = 300;
// Upper limit for one notification poll, which keeps the device lock while it waits and so delays
// other threads' transfers.
constexpr int kNotifyTimeoutMs = 10;

constexpr unsigned short kConfigUsagePage = 0xFF13;
constexpr unsigned short kConfigUsage = 0x01;
constexpr unsigned short kLcdUsagePage = 0xFF68;
constexpr unsigned short kLcdUsage = 0x61;

// Empty when the name cannot be read. The buffer is cleared first and its last element set to
// zero, so the conversion finds an end even for a name that fills it.
QString productString(hid_device* handle)
{
    wchar_t buf[512];
    std::fill(buf, buf + 512, L'\0');
    if (hid_get_product_string(handle, buf, 512) != 0)
        return QString();
    buf[511] = L'\0';
    return QString::fromWCharArray(buf);
}

} // namespace

DeviceComm::DeviceComm()
{
    hid_init();
    ardel::hotplug::start();
}

DeviceComm::~DeviceComm()
{
    // The handles have to be closed before hid_exit() ends the library they belong to.
    QMutexLocker lock(&m_device_mutex);
    unInitDriverComm();
    ardel::hotplug::stop();
    hid_exit();
    m_hid_devices.clear();
    m_products.clear();
}

// ---- supported products, enumeration and selection

void DeviceComm::addDevice(int vid, int pid, QString name)
{
    m_products.append(ProductEntry{vid, pid, name});
}

bool DeviceComm::IsProduct(int vid, int pid)
{
    return std::any_of(m_products.begin(), m_products.end(),
                       [=](const ProductEntry& p) { return p.vid == vid && p.pid == pid; });
}

// Starts from nothing each time: old handles are closed and the selection is dropped, so
// setCurrentDevice() has to be called again afterwards.
void DeviceComm::initDriverComm()
{
    QMutexLocker lock(&m_device_mutex);
    unInitDriverComm();
    EnumerateDevice();
    m_init = true;
}

// Deletes the DriverInfo objects, so pointers obtained from getHidDevInfos() and handles from
// GetHidDevice() must not be used after it. A second call finds m_init false and does nothing.
void DeviceComm::unInitDriverComm()
{
    QMutexLocker lock(&m_device_mutex);
    if (!m_init)
        return;
    m_init = false;
    for (DriverInfo* info : m_hid_devices) {
        if (info->handle)
            hid_close(info->handle);
        delete info;
    }
    m_hid_devices.clear();
    for (const LcdInterface& lcd : m_lcd_devices)
        hid_close(lcd.handle);
    m_lcd_devices.clear();
    m_denied.clear();
    m_lcd_device = nullptr;
    m_cur_device = nullptr;
}

// Goes through every HID interface in the system. One keyboard can appear several times, once per
// interface, and the usage page and usage decide which role an entry has; entries with neither
// pair are passed over.
void DeviceComm::EnumerateDevice()
{
    QMutexLocker lock(&m_device_mutex);
    m_denied.clear();
    hid_device_info* all = hid_enumerate(0, 0);
    for (hid_device_info* d = all; d; d = d->next) {
        const bool supported = std::any_of(m_products.begin(), m_products.end(), [d](const ProductEntry& p) {
            return p.vid == d->vendor_id && p.pid == d->product_id;
        });
        if (!supported || !d->path)
            continue;
        if (d->usage_page == kLcdUsagePage && d->usage == kLcdUsage) {
            hid_device* h = hid_open_path(d->path);
            if (!h)
                continue;
            // The latest screen interface is the one used, unless the
            // selected keyboard has one of its own (see setCurrentDevice).
            m_lcd_devices.append(LcdInterface{h, ardel::hidNodeInfo(d->path).usbParent});
            m_lcd_device = h;
        } else if (d->usage_page == kConfigUsagePage && d->usage == kConfigUsage) {
            hid_device* h = hid_open_path(d->path);
            if (!h) {
                const ardel::HidNodeInfo node = ardel::hidNodeInfo(d->path);
                // Only a refusal for lack of permission is remembered; an interface that failed to
                // open for another reason is just skipped.
                if (node.accessDenied)
                    m_denied.append(DeniedInterface{QByteArray(d->path), node.identity});
                continue;
            }
            auto* info = new DriverInfo;
            // Equals the position in m_hid_devices, because the entry is appended right below.
            // setCurrentDevice() relies on this when it uses the index with at().
            info->index = m_hid_devices.size();
            info->vid = d->vendor_id;
            info->pid = d->product_id;
            info->product = productString(h);
            info->handle = h;
            info->release_number = d->release_number;
            const ardel::HidNodeInfo node = ardel::hidNodeInfo(d->path);
            info->usb_parent = node.usbParent;
            // A copy of the path, since the enumeration that owns the original is freed at the
            // end.
            info->path = QByteArray(d->path);
            info->node_identity = node.identity;
            m_hid_devices.append(info);
        }
    }
    hid_free_enumeration(all);
}

// The caller gets pointers to the entries kept here, not copies of them, and must not delete them.
// With no keyboard open, out is left unchanged.
bool DeviceComm::getHidDevInfos(QVector<DriverInfo*>& out)
{
    QMutexLocker lock(&m_device_mutex);
    if (m_hid_devices.isEmpty())
        return false;
    out = m_hid_devices;
    return true;
}

// Returns the index of the first match or -1. An empty product name matches any name, so of two
// keyboards with the same ids the one enumerated first is found.
int DeviceComm::getDeviceStatus(int vid, int pid, QString product)
{
    QMutexLocker lock(&m_device_mutex);
    for (const DriverInfo* info : m_hid_devices) {
        if (info->vid == vid && info->pid == pid && (product.isEmpty() || info->product == product))
            return info->index;
    }
    return -1;
}

bool DeviceComm::setCurrentDevice(int vid, int pid, QString product)
{
    QMutexLocker lock(&m_device_mutex);
    // Cleared before the search, so a failed selection leaves no keyboard selected instead of the
    // previous one.
    m_cur_device = nullptr;
    const int index = getDeviceStatus(vid, pid, product);
    if (index < 0)
        return false;
    const DriverInfo* info = m_hid_devices.at(index);
    m_cur_device = info->handle;
    chooseLcdInterface(info);
    return m_cur_device != nullptr;
}

bool DeviceComm::interfaceGone(const DriverInfo* info) const
{
    // Comparing identities, not just paths, also catches a keyboard that was unplugged and
    // replaced by another node under the same path: the old handle is then of no use although the
    // path exists.
    if (info->node_identity != 0)
        return ardel::hidNodeInfo(info->path.constData()).identity != info->node_identity;
    // Without a node identity: gone when the path is no longer listed.
    bool listed = false;
    hid_device_info* all = hid_enumerate(info->vid, info->pid);
    for (hid_device_info* d = all; d && !listed; d = d->next)
        listed = d->path && info->path == d->path;
    hid_free_enumeration(all);
    return !listed;
}

// False when nothing is selected: there is then no keyboard that could have gone.
bool DeviceComm::currentDeviceGone()
{
    QMutexLocker lock(&m_device_mutex);
    if (!m_init || !m_cur_device)
        return false;
    for (const DriverInfo* info : m_hid_devices) {
        if (info->handle == m_cur_device)
            return interfaceGone(info);
    }
    return false;
}

// Looks at all opened keyboards, not only the selected one.
bool DeviceComm::openedDeviceGone()
{
    QMutexLocker lock(&m_device_mutex);
    return std::any_of(m_hid_devices.begin(), m_hid_devices.end(),
                       [this](const DriverInfo* info) { return interfaceGone(info); });
}

bool DeviceComm::newDevicePresent()
{
    QMutexLocker lock(&m_device_mutex);
    bool found = false;
    hid_device_info* all = hid_enumerate(0, 0);
    for (hid_device_info* d = all; d && !found; d = d->next) {
        if (!d->path || d->usage_page != kConfigUsagePage || d->usage != kConfigUsage
            || !IsProduct(d->vendor_id, d->product_id))
            continue;
        const quint64 identity = ardel::hidNodeInfo(d->path).identity;
        // An interface is new unless both its path and its identity match an opened one, so a
        // reused path with another identity counts. A supported keyboard that could not be opened
        // counts too, as it is not in m_hid_devices.
        found = std::none_of(m_hid_devices.begin(), m_hid_devices.end(), [&](const DriverInfo* info) {
            return info->path == d->path && info->node_identity == identity;
        });
    }
    hid_free_enumeration(all);
    return found;
}

// Takes no lock itself; setCurrentDevice() calls it with the lock held.
void DeviceComm::chooseLcdInterface(const DriverInfo* config)
{
    if (m_lcd_devices.isEmpty())
        return;
    // The screen interface of the same USB device when there is one;
    // otherwise the latest one opened.
    m_lcd_device = m_lcd_devices.last().handle;
    // An unknown parent must not be compared: it would equal that of a screen interface whose
    // parent is unknown as well, though the two need not belong together.
    if (config->usb_parent.isEmpty())
        return;
    for (const LcdInterface& lcd : m_lcd_devices) {
        if (lcd.usb_parent == config->usb_parent) {
            m_lcd_device = lcd.handle;
            return;
        }
    }
}

// Returns a copy of what the latest enumeration found; it is not refreshed here.
QVector<DeviceComm::DeniedInterface> DeviceComm::deniedInterfaces()
{
    QMutexLocker lock(&m_device_mutex);
    return m_denied;
}

// The cast drops all type checking, so the pointer passed in must really be a function of type
// hid_plug_callback_fn.
void DeviceComm::register_hid_plug_cb(void* callback, void* context)
{
    register_hid_plug_callback(reinterpret_cast<hid_plug_callback_fn>(callback), context);
}

// ---- transfers

bool DeviceComm::readAcknowledge(const unsigned char* data, size_t len)
{
    // The read goes into a copy of the frame, so the report id asked for is
    // the frame's own (0x04); the buffer has room for any len up to 65.
    unsigned char copy[kMaxFrameLen];
    std::memset(copy, 0, sizeof copy);
    std::memcpy(copy, data, std::min(len, kReportSize));
    const int got = hid_get_feature_report(m_cur_device, copy, len);
    // Byte 3 carries the acknowledgement, and it is looked at only when at least four bytes
    // arrived; otherwise it could still be the byte copied from the frame.
    return got >= 4 && copy[3] == 0x01;
}

// The return value means acknowledged, not sent: without readBack it is false even after a
// successful send, which is why sent exists. Frames go out as 64 bytes whatever their length, so
// one of 20 bytes is followed by 44 zeros, while the answer is requested with the original length.
bool DeviceComm::sendFrame(const unsigned char* data, size_t len, bool readBack, bool* sent)
{
    if (sent)
        *sent = false;
    QMutexLocker lock(&m_device_mutex);
    if (!m_init || !m_cur_device)
        return false;
    ardel::deviceSleep(8);
    if (len > kMaxFrameLen || len == 0 || !data)
        return false;
    unsigned char frame[kReportSize];
    std::memset(frame, 0, sizeof frame);
    std::memcpy(frame, data, std::min(len, kReportSize));
    if (hid_send_feature_report(m_cur_device, frame, kReportSize) <= 0)
        return false;
    if (sent)
        *sent = true;
    if (!readBack)
        return false;
    ardel::deviceSleep(8);
    if (readAcknowledge(frame, len))
        return true;
    // Not acknowledged: the same frame is sent once more, and the second answer is final. A frame
    // may therefore reach the keyboard twice.
    if (hid_send_feature_report(m_cur_device, frame, kReportSize) <= 0)
        return false;
    ardel::deviceSleep(8);
    return readAcknowledge(frame, len);
}

bool DeviceComm::setDeviceData(const unsigned char* data, size_t len, bool readBack)
{
    return sendFrame(data, len, readBack, nullptr);
}

// For frames that get no acknowledgement: true as soon as hidapi has accepted the report.
bool DeviceComm::sendDataReport(const unsigned char* data, size_t len)
{
    bool sent = false;
    sendFrame(data, len, false, &sent);
    return sent;
}

bool DeviceComm::setDeviceDatas(const unsigned char* data, size_t len)
{
    // Held for the whole run, so no frame of another thread falls between two chunks. The first
    // failed send ends the run, and the chunks before it have already gone out.
    QMutexLocker lock(&m_device_mutex);
    if (!m_init || !m_cur_device || len < 66 || !data)
        return false;
    const size_t n = len / kReportSize - 1;
    bool ok = true;
    for (size_t k = 0; k < n; ++k) {
        unsigned char report[kChunkReportSize];
        report[0] = 0x00;
        std::memcpy(report + 1, data + kReportSize * k, kReportSize);
        ardel::deviceSleep(6);
        if (hid_send_feature_report(m_cur_device, report, kChunkReportSize) < 0) {
            ok = false;
            break;
        }
    }
    return ok;
}

// buf is used both ways: on entry its first 64 bytes are the command frame to send, on success its
// first 192 bytes are the key data read. A failure during the slices leaves it partly overwritten.
bool DeviceComm::getDefaultKeyData(unsigned char* buf, size_t len)
{
    QMutexLocker lock(&m_device_mutex);
    if (!m_init || !m_cur_device || !buf || len < kLayerImageSize)
        return false;
    ardel::deviceSleep(3);
    if (hid_send_feature_report(m_cur_device, buf, kReportSize) <= 0)
        return false;
    ardel::deviceSleep(10);
    {
        // The acknowledgement is read into a separate buffer, so buf still holds the command if
        // the keyboard refuses it.
        unsigned char ack[kReportSize];
        std::memcpy(ack, buf, kReportSize);
        const int got = hid_get_feature_report(m_cur_device, ack, kReportSize);
        if (got < 4 || ack[3] != 0x01)
            return false;
    }
    // hidraw returns an unnumbered report behind its report-id byte 0: ask
    // for 65 bytes to receive all 64 bytes of each slice.
    for (size_t i = 0; i < 3; ++i) {
        ardel::deviceSleep(3);
        unsigned char slice[kChunkReportSize];
        std::memset(slice, 0, sizeof slice);
        const int got = hid_get_feature_report(m_cur_device, slice, kChunkReportSize);
        // The slices land at offsets 0, 64 and 128; slice + 1 leaves out the report-id byte.
        std::memcpy(buf + kReportSize * i, slice + 1, kReportSize);
        if (got < static_cast<int>(kChunkReportSize))
            return false;
    }
    return true;
}

// page must point to at least 4097 bytes, as no length is passed to check against.
bool DeviceComm::setDeviceLCDData(const unsigned char* page)
{
    QMutexLocker lock(&m_device_mutex);
    if (!m_init || !m_lcd_device || !page)
        return false;
    // The answer is read into the same buffer, so working on a copy keeps the caller's page
    // intact.
    QByteArray copy(reinterpret_cast<const char*>(page), static_cast<int>(kLcdPageReportSize));
    auto* bytes = reinterpret_cast<unsigned char*>(copy.data());
    if (hid_write(m_lcd_device, bytes, kLcdPageReportSize) <= 0)
        return false;
    // Waits up to 300 ms for an answer before the next page can follow. Neither its content nor a
    // timeout matters: the write alone decides the result.
    hid_read_timeout(m_lcd_device, bytes, kLcdPageReportSize, kLcdAnswerTimeoutMs);
    return true;
}

bool DeviceComm::getDeviceNotify(unsigned char* buf, size_t len, int timeoutMs)
{
    QMutexLocker lock(&m_device_mutex);
    if (!m_init || !m_cur_device || !buf || len == 0)
        return false;
    QByteArray tmp(static_cast<int>(len), '\0');
    auto* bytes = reinterpret_cast<unsigned char*>(tmp.data());
    // The wait is limited to 0 to 10 ms: 50 becomes 10 and -1 becomes 0. A negative value passed
    // on to hidapi would block until a report arrives, with the device lock held.
    const int got = hid_read_timeout(m_cur_device, bytes, len, qBound(0, timeoutMs, kNotifyTimeoutMs));
    if (got <= 0)
        return false;
    // buf is touched only when a report has arrived; the part beyond a short report is zero.
    std::memset(buf, 0, len);
    std::memcpy(buf, bytes, std::min(static_cast<size_t>(got), len));
    return true;
}

// ---- the device lock

void DeviceComm::lockDevice()
{
    // The calling thread can go on using the transfer methods while others wait. Each call needs
    // its own unlockDevice() from the same thread, which CommandGroup takes care of.
    m_device_mutex.lock();
}

void DeviceComm::unlockDevice()
{
    m_device_mutex.unlock();
}

// ---- part of the interface, not called by the program

bool DeviceComm::getDeviceData(unsigned char*, size_t)
{
    return true;
}

// Null for an index out of range. The handle still belongs to this object, which closes it in
// unInitDriverComm().
hid_device* DeviceComm::GetHidDevice(int index)
{
    QMutexLocker lock(&m_device_mutex);
    if (index < 0 || index >= m_hid_devices.size() || !m_hid_devices.at(index))
        return nullptr;
    return m_hid_devices.at(index)->handle;
}
