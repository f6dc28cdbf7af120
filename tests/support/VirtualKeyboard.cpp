/*
 * Stands in for the hidapi library: the hid_* functions at the end go to one process-wide table of
 * simulated keyboards, so the program's device code runs without hardware. Plugging creates a
 * device with its interfaces and firmware state; opening a path yields a handle, and each transfer
 * turns that handle back into a live device, asks the fault hook, lets the firmware model act,
 * then logs the result and counts the transfer. Feature reports on the configuration interface
 * drive a small state machine in which a command frame determines how the following data reports
 * are taken. One recursive mutex guards the table, the log and the firmware state during these
 * calls.
 */
#include "VirtualKeyboard.h"

#include <cerrno>

#include "VirtualClock.h"

#include "device/HidNode.h"
#include "device/SupportedModels.h"

#include <QDateTime>
#include <QThread>

#include <algorithm>
#include <cstring>

namespace ardel::test {

namespace {

constexpr int kReport = 64;
constexpr int kScreenPage = 4096;
// Reports that arrive while a queue already holds this many are dropped, so a test that never
// reads cannot make it grow without end.
constexpr int kInputQueueLimit = 32;

qint64 realMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

} // namespace

// ---- log entries

QByteArray VLogEntry::received() const
{
    // Only what the host sent can carry a leading report id 0 that is not part of the data: a
    // 65-byte buffer starting with 0 gives the 64 bytes after it. Numbered reports keep their id,
    // and received data is returned as logged.
    if (op != VOp::SendFeature && op != VOp::Write)
        return bytes;
    if (!bytes.isEmpty() && bytes.at(0) == 0)
        return bytes.mid(1);
    return bytes;
}

int VLogEntry::command() const
{
    // A transfer that failed or was swallowed (result 0 or less) reached no firmware and so does
    // not count as a command. The -1 is what commands() filters on.
    if (frame && bytes.size() > 1 && result > 0)
        return static_cast<unsigned char>(bytes.at(1));
    return -1;
}

// ---- device descriptions and firmware

VirtualDeviceSetup VirtualDeviceSetup::model(int type)
{
    VirtualDeviceSetup setup;
    setup.modelType = type;
    // For a type that is not in the supported list, only modelType is set and the other fields
    // keep their defaults.
    if (const SupportedModel* m = supportedModelByType(type)) {
        setup.vid = m->vid;
        setup.pid = m->pid;
        setup.product = QString::fromUtf8(m->product);
        setup.screen = m->screen != nullptr;
    }
    return setup;
}

namespace {

// The firmware's own factory layer 0: the code of each key at its key-map
// position 1..135, 18 positions to a row; 0 is a position without a key.
// Written out here rather than taken from the program's position table, so
// that a wrong entry there shows as a wrong read-back.
// clang-format off
constexpr unsigned char kFactoryLayer0[] = {
    0x29, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F, 0x40, 0x41, 0x42, 0x43, 0x44, 0x45, 0xB9, 0xBA, 0xB5, 0x68, 0,
    0x35, 0x1E, 0x1F, 0x20, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x2D, 0x2E, 0x53, 0x54, 0x55, 0,    0,
    0x2B, 0x14, 0x1A, 0x08, 0x15, 0x17, 0x1C, 0x18, 0x0C, 0x12, 0x13, 0x2F, 0x30, 0x5F, 0x60, 0x61, 0,    0,
    0x39, 0x04, 0x16, 0x07, 0x09, 0x0A, 0x0B, 0x0D, 0x0E, 0x0F, 0x33, 0x34, 0x31, 0x5C, 0x5D, 0x5E, 0,    0,
    0xA1, 0x1D, 0x1B, 0x06, 0x19, 0x05, 0x11, 0x10, 0x36, 0x37, 0x38, 0xA5, 0x28, 0x59, 0x5A, 0x5B, 0,    0,
    0xA0, 0xA3, 0xA2, 0x2C, 0xA6, 0xE6, 0,    0xA4, 0x50, 0x51, 0x52, 0x4F, 0x2A, 0x62, 0x63, 0x58, 0,    0,
    0,    0x32, 0x64, 0x46, 0x47, 0,    0x48, 0x49, 0x4A, 0x4B, 0x4C, 0x4D, 0x4E, 0x56, 0x57, 0,    0,    0,
    0,    0x87, 0x89, 0,    0,    0,    0,    0,    0xA7,
};
// clang-format on
static_assert(sizeof(kFactoryLayer0) == 135, "one byte per key-map position");

} // namespace

void VFirmware::factoryKeyMap()
{
    // All four layers start filled with 0x03 and end in 0xA5; only layer 0 then gets real key
    // codes.
    for (int l = 0; l < 4; ++l) {
        layers[l] = QByteArray(kLayerImageSize, char(0x03));
        layers[l][kLayerImageSize - 1] = char(0xA5);
    }
    // Byte 0 of the image belongs to no key, hence the p - 1 into the table: position 1 gets 0x29
    // and position 19, the first of the second row, gets 0x35. Position 18 is 0 in the table and
    // keeps the fill value 0x03.
    for (int p = 1; p <= 135; ++p) {
        if (const unsigned char code = kFactoryLayer0[p - 1])
            layers[0][p] = char(code);
    }
}

// ---- the table

VirtualKeyboard& VirtualKeyboard::instance()
{
    static VirtualKeyboard vk;
    return vk;
}

// The start time is kept so that log entries made without a virtual clock count from here.
VirtualKeyboard::VirtualKeyboard() : m_realStart(realMs())
{
    // Answers the program's questions about a device node from the table. An unknown path, or one
    // of an unplugged device, gives a default-constructed info.
    ardel::setHidNodeResolver([this](const char* path) {
        ardel::HidNodeInfo info;
        if (!path)
            return info;
        std::lock_guard<std::recursive_mutex> g(m_mutex);
        for (Device* d : m_devices) {
            if (!d->plugged)
                continue;
            for (const Interface& i : d->interfaces) {
                if (i.path == path) {
                    info.usbParent = "virtual-usb-" + QByteArray::number(d->id);
                    // The path and the USB parent stay the same over a replug; only the generation
                    // tells the new connection from the old one.
                    info.identity = d->generation;
                    info.accessDenied = d->fw.accessDenied;
                    return info;
                }
            }
        }
        return info;
    });
}

VirtualKeyboard::~VirtualKeyboard()
{
    reset();
}

// Deletes the devices, so every pointer obtained from firmware() is dead afterwards. The
// generation counter is not set back: ids start at 1 again, but a handle from before the reset
// cannot match a new device with the same id.
void VirtualKeyboard::reset()
{
    std::lock_guard<std::recursive_mutex> g(m_mutex);
    qDeleteAll(m_devices);
    m_devices.clear();
    m_log.clear();
    m_opened.clear();
}

int VirtualKeyboard::plug(const VirtualDeviceSetup& setup)
{
    std::lock_guard<std::recursive_mutex> g(m_mutex);
    auto* d = new Device;
    // Ids follow the table's size and stay unique because unplugging keeps the entry; only reset()
    // removes entries.
    d->id = m_devices.size() + 1;
    d->setup = setup;
    const QByteArray base = "virtual/hidraw-" + QByteArray::number(d->id) + "-";
    // Interface numbers count the interfaces present, while the default path suffixes are fixed.
    // With all four, the configuration interface has number 1 and suffix 1; without the ordinary
    // ones it has number 0 and still suffix 1.
    int number = 0;
    if (setup.ordinaryInterfaces)
        d->interfaces.append({VInterface::Keyboard, base + "0", 0x01, 0x06, number++});
    d->interfaces.append({VInterface::Config, setup.configPath.isEmpty() ? base + "1" : setup.configPath, 0xFF13,
                          0x01, number++});
    if (setup.screen)
        d->interfaces.append({VInterface::Screen, setup.screenPath.isEmpty() ? base + "2" : setup.screenPath, 0xFF68,
                              0x61, number++});
    if (setup.ordinaryInterfaces)
        d->interfaces.append({VInterface::Consumer, base + "3", 0x0C, 0x01, number++});
    d->fw.factoryKeyMap();
    d->fw.macroImage = QByteArray(kMacroMemorySize, '\0');
    d->plugged = true;
    d->generation = ++m_generation;
    m_devices.append(d);
    return d->id;
}

// The entry and its firmware memory stay, as a real keyboard keeps its settings without a host, so
// replug() can bring the same device back. Input not yet read is lost.
void VirtualKeyboard::unplug(int id)
{
    std::lock_guard<std::recursive_mutex> g(m_mutex);
    for (Device* d : m_devices) {
        if (d->id == id) {
            d->plugged = false;
            d->fw.configInput.clear();
            d->fw.screenInput.clear();
        }
    }
}

void VirtualKeyboard::replug(int id)
{
    std::lock_guard<std::recursive_mutex> g(m_mutex);
    for (Device* d : m_devices) {
        if (d->id == id) {
            d->plugged = true;
            // A new generation makes every handle opened before this point fail, even though id
            // and path are unchanged.
            d->generation = ++m_generation;
            // A half-finished upload or read-back does not survive the replug: no data report is
            // awaited, and slice 3 means that no layer read is in progress. Stored layers, macros
            // and settings are kept.
            d->fw.expect = VFirmware::Expect::Nothing;
            d->fw.readSlice = 3;
        }
    }
}

bool VirtualKeyboard::isPlugged(int id) const
{
    std::lock_guard<std::recursive_mutex> g(m_mutex);
    for (const Device* d : m_devices) {
        if (d->id == id)
            return d->plugged;
    }
    return false;
}

// Also answers for an unplugged device, so a test can still name its path. Empty when the id or
// that interface does not exist.
QByteArray VirtualKeyboard::path(int id, VInterface iface) const
{
    std::lock_guard<std::recursive_mutex> g(m_mutex);
    for (const Device* d : m_devices) {
        if (d->id != id)
            continue;
        for (const Interface& i : d->interfaces) {
            if (i.kind == iface)
                return i.path;
        }
    }
    return QByteArray();
}

// The pointer outlives the lock taken here. It stays valid while more devices are plugged, since
// each is allocated on its own, and ends with reset(). Access through it is not covered by the
// mutex.
VFirmware* VirtualKeyboard::firmware(int id)
{
    std::lock_guard<std::recursive_mutex> g(m_mutex);
    for (Device* d : m_devices) {
        if (d->id == id)
            return &d->fw;
    }
    return nullptr;
}

void VirtualKeyboard::sendNotify(int id, int mm)
{
    std::lock_guard<std::recursive_mutex> g(m_mutex);
    for (Device* d : m_devices) {
        if (d->id == id && d->plugged) {
            // An input report 05 B1 A6 followed by the low byte of mm. It waits in the queue until
            // read() on the configuration interface takes it; an unplugged device queues nothing.
            QByteArray r(kReport, '\0');
            r[0] = char(0x05);
            r[1] = char(0xB1);
            r[2] = char(0xA6);
            r[3] = char(mm & 0xFF);
            if (d->fw.configInput.size() < kInputQueueLimit)
                d->fw.configInput.append(r);
        }
    }
}

// Takes effect at once, also for handles already open, because product() looks the string up on
// each call.
void VirtualKeyboard::setProduct(int id, const QString& product)
{
    std::lock_guard<std::recursive_mutex> g(m_mutex);
    for (Device* d : m_devices) {
        if (d->id == id)
            d->setup.product = product;
    }
}

QVector<VLogEntry> VirtualKeyboard::log() const
{
    std::lock_guard<std::recursive_mutex> g(m_mutex);
    return m_log;
}

// Forgets only the records. Device state, the transfer count and the configuration read count go
// on.
void VirtualKeyboard::clearLog()
{
    std::lock_guard<std::recursive_mutex> g(m_mutex);
    m_log.clear();
    m_opened.clear();
}

QVector<QByteArray> VirtualKeyboard::openedPaths() const
{
    std::lock_guard<std::recursive_mutex> g(m_mutex);
    return m_opened;
}

QVector<int> VirtualKeyboard::commands(int id) const
{
    std::lock_guard<std::recursive_mutex> g(m_mutex);
    QVector<int> out;
    for (const VLogEntry& e : m_log) {
        if ((id == 0 || e.device == id) && e.command() >= 0)
            out.append(e.command());
    }
    return out;
}

// Counts every read attempt on a live configuration handle, including those that found nothing and
// so left no log entry.
int VirtualKeyboard::configReads(int id) const
{
    std::lock_guard<std::recursive_mutex> g(m_mutex);
    for (const Device* d : m_devices) {
        if (d->id == id)
            return d->configReads;
    }
    return 0;
}

// Takes no lock itself: the caller must hold lock() for the call and for as long as it uses the
// pointers.
QVector<VirtualKeyboard::Device*> VirtualKeyboard::pluggedDevices()
{
    QVector<Device*> out;
    for (Device* d : m_devices) {
        if (d->plugged)
            out.append(d);
    }
    return out;
}

// ---- transfers

std::unique_ptr<VirtualKeyboard::Handle> VirtualKeyboard::open(const char* path)
{
    std::lock_guard<std::recursive_mutex> g(m_mutex);
    if (!path)
        return nullptr;
    // Recorded before the lookup, so openedPaths() also lists attempts that fail.
    m_opened.append(QByteArray(path));
    for (Device* d : m_devices) {
        if (!d->plugged)
            continue;
        for (int i = 0; i < d->interfaces.size(); ++i) {
            const Interface& itf = d->interfaces.at(i);
            if (itf.path != path)
                continue;
            // Access denial hits every interface of the device and sets errno to EACCES, as
            // opening a node without permission would. The two other switches refuse one interface
            // kind each and leave errno alone.
            if ((itf.kind == VInterface::Config && d->fw.failOpenConfig)
                || (itf.kind == VInterface::Screen && d->fw.failOpenScreen) || d->fw.accessDenied) {
                if (d->fw.accessDenied)
                    errno = EACCES;
                return nullptr;
            }
            // The handle holds the id, interface index and generation instead of a pointer, so it
            // can outlive the device and is checked again on each use.
            return std::unique_ptr<Handle>(new Handle{d->id, i, d->generation});
        }
    }
    return nullptr;
}

// Gives the device only while it is plugged in and still in the generation the handle was opened
// in. Callers hold the mutex.
VirtualKeyboard::Device* VirtualKeyboard::live(const Handle& h)
{
    for (Device* d : m_devices) {
        if (d->id == h.device)
            return (d->plugged && d->generation == h.generation) ? d : nullptr;
    }
    return nullptr;
}

// Asked before a transfer has any effect, so the hook can stop it from reaching the firmware. The
// index is the number of transfers counted so far; a read that returns 0 is not counted, so the
// next transfer gets the same index.
VFault VirtualKeyboard::fault(Device* d, VOp op, int iface, int reportId, int command, size_t length)
{
    if (!d->fw.faultHook)
        return VFault::none();
    VTransfer t;
    t.device = d->id;
    t.iface = d->interfaces.at(iface).kind;
    t.op = op;
    t.reportId = reportId;
    t.command = command;
    t.index = d->fw.transfers;
    t.length = length;
    return d->fw.faultHook(t);
}

void VirtualKeyboard::afterTransfer(Device* d)
{
    ++d->fw.transfers;
    // With vanishAfter at 2, this transfer and the next still return their results, and the device
    // is gone after the second. The -1 disarms the countdown, so a replugged device does not
    // vanish again. The callback comes last, when the device already counts as unplugged.
    if (d->fw.vanishAfter > 0 && --d->fw.vanishAfter == 0) {
        d->fw.vanishAfter = -1;
        d->plugged = false;
        d->fw.configInput.clear();
        d->fw.screenInput.clear();
        if (d->fw.onVanish)
            d->fw.onVanish();
    }
}

void VirtualKeyboard::appendLog(Device* d, int iface, VOp op, const unsigned char* data, size_t length, int result)
{
    VLogEntry e;
    VirtualClock* clock = VirtualClock::current();
    // Under a virtual clock, time is the sum of the pauses made, so tests can compare exact
    // intervals between entries.
    e.timeMs = clock ? clock->now() : realMs() - m_realStart;
    e.device = d->id;
    e.path = d->interfaces.at(iface).path;
    e.iface = d->interfaces.at(iface).kind;
    e.op = op;
    e.reportId = (data && length > 0) ? data[0] : 0;
    // Outgoing data is logged whole even if the transfer failed, to show what was attempted.
    // Incoming data is logged only as far as the result says the caller received it.
    if (op == VOp::SendFeature || op == VOp::Write)
        e.bytes = QByteArray(reinterpret_cast<const char*>(data), static_cast<int>(length));
    else if (result > 0)
        e.bytes = QByteArray(reinterpret_cast<const char*>(data), result);
    e.result = result;
    e.thread = QThread::currentThreadId();
    m_log.append(e);
}

int VirtualKeyboard::sendFeature(const Handle& h, const unsigned char* data, size_t length)
{
    std::lock_guard<std::recursive_mutex> g(m_mutex);
    Device* d = live(h);
    if (!d || !data || length == 0)
        return -1;
    const int reportId = data[0];
    // Only report id 4 carries a command in byte 1; -1 tells the fault hook that there is none.
    const int command = (reportId == 0x04 && length > 1) ? data[1] : -1;
    const VFault f = fault(d, VOp::SendFeature, h.iface, reportId, command, length);
    int result = static_cast<int>(length);
    if (f.kind == VFault::Error)
        result = -1;
    else if (f.kind == VFault::Nothing)
        result = 0;
    // This first guess stands when a fault keeps the report from the firmware. Otherwise the
    // firmware model decides, since a report with id 4 can also be awaited data.
    bool frame = reportId == 0x04 && d->interfaces.at(h.iface).kind == VInterface::Config;
    if (result > 0 && d->interfaces.at(h.iface).kind == VInterface::Config) {
        // An id of 0 is a placeholder and is cut off, so 65 bytes sent arrive as 64. A numbered
        // report keeps its id as byte 0 of the payload.
        const QByteArray payload = reportId == 0
            ? QByteArray(reinterpret_cast<const char*>(data) + 1, static_cast<int>(length) - 1)
            : QByteArray(reinterpret_cast<const char*>(data), static_cast<int>(length));
        frame = onConfigFeature(d, reportId, payload);
    }
    appendLog(d, h.iface, VOp::SendFeature, data, length, result);
    // The entry just appended is still the last one because the mutex is held throughout. The log
    // is complete before afterTransfer(), so a vanish callback sees this transfer in it.
    m_log.last().frame = frame;
    afterTransfer(d);
    return result;
}

int VirtualKeyboard::getFeature(const Handle& h, unsigned char* data, size_t length)
{
    std::lock_guard<std::recursive_mutex> g(m_mutex);
    Device* d = live(h);
    if (!d || !data || length == 0)
        return -1;
    const int reportId = data[0];
    const VFault f = fault(d, VOp::GetFeature, h.iface, reportId, -1, length);
    int result = -1;
    // Error and Nothing return before the firmware is asked, so a layer slice is not used up and a
    // retry gets the same one.
    if (f.kind == VFault::Error) {
        result = -1;
    } else if (f.kind == VFault::Nothing) {
        result = 0;
    } else {
        // Only the configuration interface answers feature requests; on the others the empty
        // report turns into -1.
        const QByteArray report = d->interfaces.at(h.iface).kind == VInterface::Config
            ? configFeature(d, reportId)
            : QByteArray();
        if (report.isEmpty()) {
            result = -1;
        } else if (reportId == 0) {
            // hidraw: the report-id byte 0 stays, the data follows it.
            const int n = std::min(static_cast<int>(length) - 1, report.size());
            // Data starts at byte 1 and the id byte counts in the result: with a 65-byte buffer,
            // 64 bytes are copied and 65 is returned.
            std::memcpy(data + 1, report.constData(), static_cast<size_t>(std::max(n, 0)));
            result = n + 1;
        } else {
            const int n = std::min(static_cast<int>(length), report.size());
            std::memcpy(data, report.constData(), static_cast<size_t>(n));
            result = n;
        }
        // A short transfer cuts only the returned count. The firmware has already given out the
        // whole report, so a layer read moves on to its next slice.
        if (f.kind == VFault::Short && result > f.length)
            result = std::max(f.length, 0);
    }
    appendLog(d, h.iface, VOp::GetFeature, data, length, result);
    afterTransfer(d);
    return result;
}

int VirtualKeyboard::write(const Handle& h, const unsigned char* data, size_t length)
{
    std::lock_guard<std::recursive_mutex> g(m_mutex);
    Device* d = live(h);
    if (!d || !data || length == 0)
        return -1;
    const VFault f = fault(d, VOp::Write, h.iface, data[0], -1, length);
    int result = static_cast<int>(length);
    if (f.kind == VFault::Error)
        result = -1;
    else if (f.kind == VFault::Nothing)
        result = 0;
    if (result > 0 && d->interfaces.at(h.iface).kind == VInterface::Screen) {
        // A leading 0 is the report id and not part of the page; what remains is cut to 4096
        // bytes.
        const int skip = data[0] == 0 ? 1 : 0;
        d->fw.screenPages.append(
            QByteArray(reinterpret_cast<const char*>(data) + skip, static_cast<int>(length) - skip)
                .left(kScreenPage));
        // Each page is acknowledged by an input report with the number of pages so far in byte 1,
        // as one byte: 1 after the first page, 0 after the 256th. When the queue is full the page
        // is still stored, but its answer is dropped.
        if (d->fw.screenInput.size() < kInputQueueLimit) {
            QByteArray answer(kReport, '\0');
            answer[1] = char(d->fw.screenPages.size() & 0xFF);
            d->fw.screenInput.append(answer);
        }
    }
    appendLog(d, h.iface, VOp::Write, data, length, result);
    afterTransfer(d);
    return result;
}

int VirtualKeyboard::read(const Handle& h, unsigned char* data, size_t length)
{
    std::lock_guard<std::recursive_mutex> g(m_mutex);
    Device* d = live(h);
    if (!d || !data)
        return -1;
    // Counted before the fault hook is asked, so failed and empty attempts are included.
    if (d->interfaces.at(h.iface).kind == VInterface::Config)
        ++d->configReads;
    const VFault f = fault(d, VOp::Read, h.iface, 0, -1, length);
    int result = 0;
    if (f.kind == VFault::Error) {
        // Neither Error nor Nothing touches the queue, so a waiting report is there for the next
        // read.
        result = -1;
    } else if (f.kind != VFault::Nothing) {
        const VInterface kind = d->interfaces.at(h.iface).kind;
        // The ordinary keyboard and consumer interfaces have no queue; without a fault, a read
        // there returns 0.
        QVector<QByteArray>* queue = kind == VInterface::Config ? &d->fw.configInput
            : kind == VInterface::Screen                        ? &d->fw.screenInput
                                                                : nullptr;
        if (queue && !queue->isEmpty()) {
            const QByteArray r = queue->takeFirst();
            // One read takes one report. What does not fit into the buffer is lost, as the report
            // has already left the queue.
            const int n = std::min(static_cast<int>(length), r.size());
            std::memcpy(data, r.constData(), static_cast<size_t>(n));
            result = n;
            if (f.kind == VFault::Short && result > f.length)
                result = std::max(f.length, 0);
        }
    }
    // An empty read is neither logged nor counted. Otherwise a polling loop would flood the log
    // and run down vanishAfter at a pace set by timing.
    if (result != 0)
        appendLog(d, h.iface, VOp::Read, data, length, result);
    if (result != 0)
        afterTransfer(d);
    return result;
}

QString VirtualKeyboard::product(const Handle& h) const
{
    // Looks only at the id, so the name can still be read through a handle whose device was
    // unplugged.
    std::lock_guard<std::recursive_mutex> g(m_mutex);
    for (const Device* d : m_devices) {
        if (d->id == h.device)
            return d->setup.product;
    }
    return QString();
}

// ---- the firmware model of the configuration interface

bool VirtualKeyboard::onConfigFeature(Device* d, int reportId, const QByteArray& payload)
{
    // Returns true when the report was taken as a command frame and false when it was data or
    // ignored; sendFeature() logs that as the entry's frame flag.
    VFirmware& fw = d->fw;
    // A report with id 4 is a command frame unless it is the data report
    // awaited after its command (the lighting report of mode 4): that one
    // carries AA 55 where its kind has them.
    int closeAt = -1;
    if (fw.expect == VFirmware::Expect::LightingReport)
        closeAt = 14;
    else if (fw.expect == VFirmware::Expect::SettingsReport || fw.expect == VFirmware::Expect::ClockReport)
        closeAt = 62;
    // A lighting report needs AA 55 in bytes 14 and 15, a settings or clock report in bytes 62 and
    // 63. With id 4 and no such mark the report is a new command, even while data is awaited.
    const bool awaitedReport = closeAt >= 0 && payload.size() >= closeAt + 2
        && static_cast<unsigned char>(payload.at(closeAt)) == 0xAA
        && static_cast<unsigned char>(payload.at(closeAt + 1)) == 0x55;
    if (reportId == 0x04 && !awaitedReport) {
        // Padded or cut to exactly 64 bytes, so the fixed positions read below exist even for a
        // short report.
        QByteArray frame = payload.leftJustified(kReport, '\0', true);
        const int cmd = static_cast<unsigned char>(frame.at(1));
        const int param = static_cast<unsigned char>(frame.at(2));
        const int count = static_cast<unsigned char>(frame.at(8));
        int status = 1;
        switch (fw.ackFaults.value(cmd, AckFault::None)) {
        case AckFault::None:
            break;
        case AckFault::Never:
            status = 0;
            break;
        case AckFault::OnResend:
            // Every other send of the command is acknowledged: the first gets status 0 and sets
            // the flag, the resend gets 1 and clears it, a third send fails again.
            status = fw.resendPending.value(cmd, false) ? 1 : 0;
            fw.resendPending[cmd] = !fw.resendPending.value(cmd, false);
            break;
        }
        // Kept for the host's next request for report 4, which returns this frame with the status.
        // The status changes only that answer; the command below is carried out either way.
        fw.lastFrame = frame;
        fw.lastStatus = status;
        switch (cmd) {
        case 0x10:
            // Masking with 3 keeps the index inside the four layers. Slice 0 arms the read-back,
            // which configFeature() then serves.
            fw.readLayer = param & 3;
            fw.readSlice = 0;
            fw.expect = VFirmware::Expect::Nothing;
            break;
        case 0x11:
            fw.expect = VFirmware::Expect::LayerChunks;
            fw.chunkLayer = param & 3;
            fw.chunkIndex = 0;
            fw.chunksExpected = count;
            break;
        case 0x13:
            fw.expect = VFirmware::Expect::LightingReport;
            break;
        case 0x15:
            fw.expect = VFirmware::Expect::MacroChunks;
            fw.chunkIndex = 0;
            fw.chunksExpected = count;
            fw.macroChunksExpected = count;
            // Cleared at the start of an upload, so that one shorter than the previous leaves no
            // old macros behind it.
            fw.macroImage = QByteArray(kMacroMemorySize, '\0');
            break;
        case 0x17:
            fw.expect = VFirmware::Expect::SettingsReport;
            // The parameter is remembered because it decides where the settings report that
            // follows is stored.
            fw.settingsFlag = param;
            break;
        case 0x28:
            fw.expect = VFirmware::Expect::ClockReport;
            break;
        case 0x72:
            fw.screenSlot = param;
            // The page count has 16 bits, low byte first: 0x2C in byte 8 and 0x01 in byte 9 mean
            // 300 pages. The pages come through write() on the screen interface, so no data report
            // is awaited here.
            fw.screenPagesExpected = count | (static_cast<unsigned char>(frame.at(9)) << 8);
            fw.screenPages.clear();
            break;
        case 0x02:
            // Ends a group of commands and also drops a data report that was still awaited.
            ++fw.groupsClosed;
            fw.expect = VFirmware::Expect::Nothing;
            break;
        default:
            break;
        }
        return true;
    }

    switch (fw.expect) {
    case VFirmware::Expect::LayerChunks:
        // Chunks come unnumbered. A report with another id is ignored and the same chunk stays
        // awaited.
        if (reportId == 0) {
            const QByteArray chunk = payload.leftJustified(kReport, '\0', true);
            const int at = fw.chunkIndex * kReport;
            // Chunk 2 goes to bytes 128 to 191. A chunk that would pass the end of the image is
            // not stored, but it still counts towards the announced number.
            if (at + kReport <= kLayerImageSize)
                fw.layers[fw.chunkLayer].replace(at, kReport, chunk);
            if (++fw.chunkIndex >= fw.chunksExpected)
                fw.expect = VFirmware::Expect::Nothing;
        }
        break;
    case VFirmware::Expect::MacroChunks:
        if (reportId == 0) {
            const QByteArray chunk = payload.leftJustified(kReport, '\0', true);
            const int at = fw.chunkIndex * kReport;
            // Unlike a layer, the macro memory grows to take a chunk past its end, so a test can
            // see everything that was sent.
            if (fw.macroImage.size() < at + kReport)
                fw.macroImage.resize(at + kReport);
            fw.macroImage.replace(at, kReport, chunk);
            if (++fw.chunkIndex >= fw.chunksExpected)
                fw.expect = VFirmware::Expect::Nothing;
        }
        break;
    case VFirmware::Expect::LightingReport:
        fw.lighting = VReport{reportId, payload};
        // Byte 0 of the report is the mode; mode 0 comes unnumbered, as
        // bytes 1..63, and the keyboard takes it for mode 0.
        if (reportId == 0) {
            fw.lightingMode = 0;
            // The 0 in front stands for the missing mode byte, so every stored report has its
            // fields at the same offsets whatever its mode.
            fw.lightingByMode.insert(0, QByteArray(1, '\0') + payload);
        } else if (!payload.isEmpty()) {
            fw.lightingMode = static_cast<unsigned char>(payload.at(0));
            fw.lightingByMode.insert(fw.lightingMode, payload);
        }
        fw.expect = VFirmware::Expect::Nothing;
        break;
    case VFirmware::Expect::SettingsReport:
        fw.settings = VReport{reportId, payload};
        // A report announced with parameter 0 is also kept apart, so later settings reports with
        // another parameter do not overwrite it.
        if (fw.settingsFlag == 0)
            fw.screenSettings = fw.settings;
        fw.expect = VFirmware::Expect::Nothing;
        break;
    case VFirmware::Expect::ClockReport:
        fw.clock = VReport{reportId, payload};
        fw.expect = VFirmware::Expect::Nothing;
        break;
    case VFirmware::Expect::Nothing:
        break;
    }
    return false;
}

QByteArray VirtualKeyboard::configFeature(Device* d, int reportId)
{
    VFirmware& fw = d->fw;
    if (reportId == 0x04) {
        // The answer echoes the last command frame with the acknowledgement in byte 3. Before the
        // first command the echo is all zero apart from the id and the status.
        QByteArray r = fw.lastFrame.isEmpty() ? QByteArray(kReport, '\0') : fw.lastFrame;
        r[0] = char(0x04);
        r[3] = char(fw.lastStatus ? 0x01 : 0x00);
        return r;
    }
    if (reportId == 0) {
        // A layer is read as three slices of 64 bytes: 0 to 63, 64 to 127 and 128 to 191. Each
        // request moves on by one; after the third, or without a read command, zeros are returned.
        if (fw.readLayer >= 0 && fw.readSlice < 3) {
            const QByteArray slice = fw.layers[fw.readLayer].mid(fw.readSlice * kReport, kReport);
            ++fw.readSlice;
            return slice;
        }
        return QByteArray(kReport, '\0');
    }
    // Any other id gets a blank report of that number, not an error.
    QByteArray r(kReport, '\0');
    r[0] = char(reportId);
    return r;
}

} // namespace ardel::test

// ---- the hidapi functions

using ardel::test::VirtualKeyboard;

#include <hidapi.h>

#include <cstdlib>
#include <cwchar>

// hidapi leaves this type opaque to its users, so it can simply hold the table's handle by value.
// hid_open_path() allocates it and hid_close() deletes it.
struct hid_device_
{
    VirtualKeyboard::Handle handle;
};

namespace {

// Allocated with calloc because hid_free_enumeration() releases it with free(); the extra zeroed
// element ends the string. An empty input gives an empty string, not null.
wchar_t* dupWide(const QString& s)
{
    const std::wstring w = s.toStdWString();
    auto* out = static_cast<wchar_t*>(std::calloc(w.size() + 1, sizeof(wchar_t)));
    if (out)
        std::wmemcpy(out, w.c_str(), w.size());
    return out;
}

const wchar_t kNoError[] = L"";
const wchar_t kGoneError[] = L"device gone";

} // namespace

extern "C" {

// Creating the table here also installs the node resolver in its constructor.
int HID_API_EXPORT HID_API_CALL hid_init(void)
{
    // The keyboards a program build starts with are plugged by its own
    // start-up code (ARDEL_VIRTUAL_KEYBOARDS, by model name); tests plug theirs.
    VirtualKeyboard::instance();
    return 0;
}

int HID_API_EXPORT HID_API_CALL hid_exit(void)
{
    return 0;
}

struct hid_device_info HID_API_EXPORT* HID_API_CALL hid_enumerate(unsigned short vendor_id,
                                                                  unsigned short product_id)
{
    VirtualKeyboard& vk = VirtualKeyboard::instance();
    // Held for the whole walk, since the device pointers are used until the list is finished.
    std::lock_guard<std::recursive_mutex> g(vk.lock());
    hid_device_info* first = nullptr;
    // Points at the link to fill next, so entries are appended in plug order and the first one
    // needs no special case. The zeroed next of the last entry ends the list.
    hid_device_info** next = &first;
    for (VirtualKeyboard::Device* d : vk.pluggedDevices()) {
        // An id of 0 matches every device, as in hidapi.
        if ((vendor_id && d->setup.vid != vendor_id) || (product_id && d->setup.pid != product_id))
            continue;
        for (const VirtualKeyboard::Interface& itf : d->interfaces) {
            auto* info = static_cast<hid_device_info*>(std::calloc(1, sizeof(hid_device_info)));
            if (!info)
                return first;
            info->path = strdup(itf.path.constData());
            info->vendor_id = static_cast<unsigned short>(d->setup.vid);
            info->product_id = static_cast<unsigned short>(d->setup.pid);
            info->serial_number = dupWide(QString());
            info->release_number = static_cast<unsigned short>(d->setup.release);
            info->manufacturer_string = dupWide(QStringLiteral("Ardel"));
            info->product_string = dupWide(d->setup.product);
            info->usage_page = itf.usagePage;
            info->usage = itf.usage;
            info->interface_number = itf.number;
            info->bus_type = HID_API_BUS_USB;
            *next = info;
            next = &info->next;
        }
    }
    return first;
}

void HID_API_EXPORT HID_API_CALL hid_free_enumeration(struct hid_device_info* devs)
{
    while (devs) {
        // The link has to be read before its entry is freed.
        hid_device_info* n = devs->next;
        std::free(devs->path);
        std::free(devs->serial_number);
        std::free(devs->manufacturer_string);
        std::free(devs->product_string);
        std::free(devs);
        devs = n;
    }
}

HID_API_EXPORT hid_device* HID_API_CALL hid_open_path(const char* path)
{
    auto h = VirtualKeyboard::instance().open(path);
    if (!h)
        return nullptr;
    return new hid_device_{*h};
}

HID_API_EXPORT hid_device* HID_API_CALL hid_open(unsigned short vendor_id, unsigned short product_id,
                                                 const wchar_t*)
{
    // Opens the first interface of the first match, which is the ordinary keyboard one when the
    // device has it. The serial number is not looked at. The list is freed only after the open,
    // because the path belongs to it.
    hid_device_info* all = hid_enumerate(vendor_id, product_id);
    hid_device* dev = all ? hid_open_path(all->path) : nullptr;
    hid_free_enumeration(all);
    return dev;
}

void HID_API_EXPORT HID_API_CALL hid_close(hid_device* dev)
{
    delete dev;
}

int HID_API_EXPORT HID_API_CALL hid_send_feature_report(hid_device* dev, const unsigned char* data, size_t length)
{
    return dev ? VirtualKeyboard::instance().sendFeature(dev->handle, data, length) : -1;
}

int HID_API_EXPORT HID_API_CALL hid_get_feature_report(hid_device* dev, unsigned char* data, size_t length)
{
    return dev ? VirtualKeyboard::instance().getFeature(dev->handle, data, length) : -1;
}

int HID_API_EXPORT HID_API_CALL hid_write(hid_device* dev, const unsigned char* data, size_t length)
{
    return dev ? VirtualKeyboard::instance().write(dev->handle, data, length) : -1;
}

// The timeout is ignored: an empty queue gives 0 at once, so no test waits in real time.
// hid_read() therefore does not block either.
int HID_API_EXPORT HID_API_CALL hid_read_timeout(hid_device* dev, unsigned char* data, size_t length, int)
{
    return dev ? VirtualKeyboard::instance().read(dev->handle, data, length) : -1;
}

int HID_API_EXPORT HID_API_CALL hid_read(hid_device* dev, unsigned char* data, size_t length)
{
    return hid_read_timeout(dev, data, length, -1);
}

int HID_API_EXPORT HID_API_CALL hid_set_nonblocking(hid_device* dev, int)
{
    return dev ? 0 : -1;
}

int HID_API_EXPORT_CALL hid_get_product_string(hid_device* dev, wchar_t* string, size_t maxlen)
{
    if (!dev || !string || maxlen == 0)
        return -1;
    const std::wstring w = VirtualKeyboard::instance().product(dev->handle).toStdWString();
    const size_t n = std::min(w.size(), maxlen - 1);
    std::wmemcpy(string, w.c_str(), n);
    string[n] = L'\0';
    return 0;
}

int HID_API_EXPORT_CALL hid_get_manufacturer_string(hid_device* dev, wchar_t* string, size_t maxlen)
{
    if (!dev || !string || maxlen == 0)
        return -1;
    const wchar_t name[] = L"Ardel";
    // maxlen includes the terminator: with room for 4 characters, the result is "Ard" and the
    // closing zero.
    const size_t n = std::min(std::wcslen(name), maxlen - 1);
    std::wmemcpy(string, name, n);
    string[n] = L'\0';
    return 0;
}

int HID_API_EXPORT_CALL hid_get_serial_number_string(hid_device* dev, wchar_t* string, size_t maxlen)
{
    if (!dev || !string || maxlen == 0)
        return -1;
    // The serial number is empty, matching what hid_enumerate() reports.
    string[0] = L'\0';
    return 0;
}

HID_API_EXPORT const wchar_t* HID_API_CALL hid_error(hid_device* dev)
{
    return dev ? kNoError : kGoneError;
}

} // extern "C"
