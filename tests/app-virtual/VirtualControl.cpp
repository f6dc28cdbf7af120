/*
 * Lets a test steer virtual keyboards from outside the process and records their traffic. Control
 * text arrives from a FIFO through a socket notifier or from a plain file through a timer; both
 * paths collect bytes in m_pending and hand complete lines to handleLine, which calls the matching
 * command. The commands act on the VirtualKeyboard singleton, and those that plug or unplug then
 * make the hot-plug layer poll. m_modelOfDevice ties device ids to model names for the commands
 * and the log alike. A separate timer drains the keyboard's record through flushLog.
 */
#include "VirtualControl.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "VirtualKeyboard.h"
#include "device/HidPlug.h"
#include "device/SupportedModels.h"

using ardel::test::VInterface;
using ardel::test::VirtualKeyboard;
using ardel::test::VLogEntry;
using ardel::test::VOp;

namespace {

constexpr int kLogFlushMs = 100;
constexpr int kLogDropMs = 5000;
constexpr int kControlPollMs = 200;

// The match is exact and case-sensitive. The result points into the model table, or is null for an
// unknown name.
const SupportedModel* modelByName(const QString& name)
{
    for (std::size_t i = 0; i < supportedModelCount(); ++i) {
        const SupportedModel& m = supportedModels()[i];
        if (name == QLatin1String(m.name))
            return &m;
    }
    return nullptr;
}

const char* interfaceName(VInterface iface)
{
    switch (iface) {
    case VInterface::Config: return "config";
    case VInterface::Screen: return "screen";
    case VInterface::Keyboard: return "keyboard";
    case VInterface::Consumer: return "consumer";
    }
    return "?";
}

void complain(const QString& text)
{
    std::fprintf(stderr, "ardel-keyboard-virtual: %s\n", qPrintable(text));
}

} // namespace

VirtualControl::VirtualControl() = default;

VirtualControl::~VirtualControl()
{
    // Writes the entries gathered since the last timer tick, which would otherwise be lost at
    // exit.
    flushLog();
    if (m_controlFd >= 0)
        ::close(m_controlFd);
    if (m_controlKeepAlive >= 0)
        ::close(m_controlKeepAlive);
}

void VirtualControl::plugInitialKeyboards()
{
    const QString list = qEnvironmentVariable("ARDEL_VIRTUAL_KEYBOARDS");
    for (const QString& part : list.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString name = part.trimmed();
        const SupportedModel* m = modelByName(name);
        if (!m) {
            complain(QStringLiteral("unknown model \"%1\" in ARDEL_VIRTUAL_KEYBOARDS").arg(name));
            // One wrong name is reported and skipped; the rest of the list is still plugged.
            continue;
        }
        const int id = VirtualKeyboard::instance().plug(m->type);
        // Recorded so that later commands and log lines can find this keyboard by its model name.
        m_modelOfDevice.insert(id, QString::fromLatin1(m->name));
    }
}

void VirtualControl::start()
{
    const QString logPath = qEnvironmentVariable("ARDEL_VIRTUAL_LOG");
    if (!logPath.isEmpty()) {
        m_log.setFileName(logPath);
        if (!m_log.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
            complain(QStringLiteral("cannot open the log %1").arg(logPath));
    }
    // Without a log file the entries are dropped now and then, so that the
    // keyboard's own record does not grow without end.
    m_logTimer = new QTimer(this);
    m_logTimer->setInterval(m_log.isOpen() ? kLogFlushMs : kLogDropMs);
    connect(m_logTimer, &QTimer::timeout, this, [this]() { flushLog(); });
    m_logTimer->start();

    m_controlPath = qEnvironmentVariable("ARDEL_VIRTUAL_CONTROL");
    if (m_controlPath.isEmpty())
        return;
    const QByteArray path = QFile::encodeName(m_controlPath);
    struct stat st {};
    // The kind of file is decided once, here. A path that does not exist yet counts as a plain
    // file and is polled until it appears.
    if (::stat(path.constData(), &st) == 0 && S_ISFIFO(st.st_mode)) {
        m_controlIsFifo = true;
        // O_NONBLOCK lets the open return although no writer is there yet, and lets the read loop
        // in readControl end once the FIFO is empty.
        m_controlFd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (m_controlFd < 0) {
            complain(QStringLiteral("cannot open the control FIFO %1").arg(m_controlPath));
            return;
        }
        // Must come after the read end is open: a non-blocking open for writing fails on a FIFO
        // that has no reader.
        m_controlKeepAlive = ::open(path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        m_notifier = new QSocketNotifier(m_controlFd, QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, [this]() { readControl(); });
        return;
    }
    // A plain file: lines appended to it are read every 200 ms; what it held
    // at start is read too.
    m_controlTimer = new QTimer(this);
    m_controlTimer->setInterval(kControlPollMs);
    connect(m_controlTimer, &QTimer::timeout, this, [this]() { pollControlFile(); });
    m_controlTimer->start();
    pollControlFile();
}

void VirtualControl::readControl()
{
    char buf[4096];
    // Drains what is there now; a result of 0 or an error, such as an empty FIFO, ends the loop.
    for (;;) {
        const ssize_t n = ::read(m_controlFd, buf, sizeof buf);
        if (n > 0) {
            m_pending.append(buf, static_cast<int>(n));
            continue;
        }
        break;
    }
    int eol;
    // Only complete lines are handled. From "plug Ardel100\nunpl" the first command runs, and
    // "unpl" waits in m_pending for the rest of its line.
    while ((eol = m_pending.indexOf('\n')) >= 0) {
        const QByteArray line = m_pending.left(eol);
        m_pending.remove(0, eol + 1);
        handleLine(line);
    }
}

void VirtualControl::pollControlFile()
{
    // Opened afresh on each poll, so a file that was created or replaced in the meantime is picked
    // up. While it cannot be opened, the poll does nothing.
    QFile f(m_controlPath);
    if (!f.open(QIODevice::ReadOnly))
        return;
    if (f.size() < m_controlOffset)
        m_controlOffset = 0;  // the file was truncated or replaced
    if (!f.seek(m_controlOffset))
        return;
    const QByteArray data = f.readAll();
    // Counts the bytes taken so far: at offset 40 a file grown to 55 bytes yields the last 15,
    // while one of 10 bytes is read again from the start.
    m_controlOffset += data.size();
    m_pending.append(data);
    int eol;
    while ((eol = m_pending.indexOf('\n')) >= 0) {
        const QByteArray line = m_pending.left(eol);
        m_pending.remove(0, eol + 1);
        handleLine(line);
    }
}

bool VirtualControl::handleLine(const QByteArray& raw)
{
    const QString line = QString::fromUtf8(raw).trimmed();
    // Blank lines and # comments count as understood, so they raise no complaint.
    if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
        return true;
    // Empty parts are dropped, so several spaces between words do no harm. The word count must
    // match exactly; a surplus word makes the line not understood.
    const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    bool ok = false;
    if (words.size() == 2 && words[0] == QLatin1String("plug"))
        ok = plug(words[1]);
    else if (words.size() == 2 && words[0] == QLatin1String("unplug"))
        ok = unplug(words[1]);
    else if (words.size() == 4 && words[0] == QLatin1String("notify") && words[2] == QLatin1String("mac")
             && (words[3] == QLatin1String("0") || words[3] == QLatin1String("1")))
        ok = notify(words[1], words[3].toInt());
    else if (words.size() == 2 && (words[0] == QLatin1String("deny") || words[0] == QLatin1String("allow")))
        ok = setAccess(words[1], words[0] == QLatin1String("deny"));
    else if (words.size() == 3 && words[0] == QLatin1String("vanish")) {
        bool number = false;
        // toInt gives 0 and clears the flag for text that is no number. A count of 0 or less is
        // refused as well, so vanish always gets at least 1.
        const int k = words[2].toInt(&number);
        ok = number && k > 0 && vanish(words[1], k);
    }
    if (!ok)
        complain(QStringLiteral("control line not understood: %1").arg(line));
    return ok;
}

QString VirtualControl::modelOf(int device)
{
    // Entries stay in the map after an unplug. That keeps the name available for log entries
    // flushed later, and lets plug find the keyboard again.
    auto it = m_modelOfDevice.constFind(device);
    if (it != m_modelOfDevice.constEnd())
        return it.value();
    // A keyboard plugged by the virtual keyboard itself (by model type).
    for (VirtualKeyboard::Device* d : VirtualKeyboard::instance().pluggedDevices()) {
        if (d->id == device) {
            if (const SupportedModel* m = supportedModelByType(d->setup.modelType)) {
                m_modelOfDevice.insert(device, QString::fromLatin1(m->name));
                return QString::fromLatin1(m->name);
            }
        }
    }
    // An id that cannot be resolved gets a made-up name, such as device7 for id 7. It is not
    // stored, so a later call looks it up again.
    return QStringLiteral("device%1").arg(device);
}

QVector<int> VirtualControl::pluggedOf(const QString& model)
{
    QVector<int> ids;
    for (VirtualKeyboard::Device* d : VirtualKeyboard::instance().pluggedDevices()) {
        if (modelOf(d->id) == model)
            ids.append(d->id);
    }
    return ids;
}

bool VirtualControl::plug(const QString& model)
{
    const SupportedModel* m = modelByName(model);
    if (!m)
        return false;
    VirtualKeyboard& vk = VirtualKeyboard::instance();
    // A keyboard of that model that was unplugged comes back with its memory.
    int id = 0;
    // Looks for any unplugged keyboard of this model. The hash has no fixed order, so with several
    // of them it is not defined which one returns. An id of 0 means none was found, and a new one
    // is plugged.
    for (auto it = m_modelOfDevice.constBegin(); it != m_modelOfDevice.constEnd(); ++it) {
        if (it.value() == model && !vk.isPlugged(it.key())) {
            id = it.key();
            break;
        }
    }
    if (id) {
        vk.replug(id);
    } else {
        id = vk.plug(m->type);
        m_modelOfDevice.insert(id, model);
    }
    {
        std::lock_guard<std::recursive_mutex> g(vk.lock());
        // Set before the poll below, so that the hot-plug layer meets the keyboard with its access
        // already decided. A model never named in deny or allow is open.
        vk.firmware(id)->accessDenied = m_denied.value(model, false);
    }
    ardel::hotplug::pollNow();
    return true;
}

bool VirtualControl::unplug(const QString& model)
{
    const QVector<int> ids = pluggedOf(model);
    if (ids.isEmpty())
        return false;
    // The latest one plugged goes first.
    VirtualKeyboard::instance().unplug(*std::max_element(ids.begin(), ids.end()));
    ardel::hotplug::pollNow();
    return true;
}

bool VirtualControl::notify(const QString& model, int mac)
{
    const QVector<int> ids = pluggedOf(model);
    // Every plugged keyboard of the model sends the notification; with none plugged the command
    // fails.
    for (int id : ids)
        VirtualKeyboard::instance().sendNotify(id, mac);
    return !ids.isEmpty();
}

bool VirtualControl::vanish(const QString& model, int transfers)
{
    const QVector<int> ids = pluggedOf(model);
    if (ids.isEmpty())
        return false;
    VirtualKeyboard& vk = VirtualKeyboard::instance();
    // Held while the firmware is looked up and both fields are set, so that the count and its
    // callback take effect together for others that take this lock.
    std::lock_guard<std::recursive_mutex> g(vk.lock());
    ardel::test::VFirmware* fw = vk.firmware(*std::max_element(ids.begin(), ids.end()));
    fw->vanishAfter = transfers;
    // The removal reaches the hot-plug layer through the event loop, as a
    // udev event would, once the sequence in progress has returned.
    fw->onVanish = []() {
        // The callback captures nothing, so it does not depend on this object still being there
        // when the keyboard vanishes.
        QMetaObject::invokeMethod(qApp, []() { ardel::hotplug::pollNow(); }, Qt::QueuedConnection);
    };
    return true;
}

bool VirtualControl::setAccess(const QString& model, bool denied)
{
    if (!modelByName(model))
        return false;
    // Remembered by model, not by device, so that plug can apply it to a keyboard that arrives
    // later. The loop below covers those plugged now.
    m_denied.insert(model, denied);
    // Handles opened before stay usable, as an open hidraw node does.
    VirtualKeyboard& vk = VirtualKeyboard::instance();
    std::lock_guard<std::recursive_mutex> g(vk.lock());
    for (int id : pluggedOf(model))
        vk.firmware(id)->accessDenied = denied;
    return true;
}

void VirtualControl::flushLog()
{
    VirtualKeyboard& vk = VirtualKeyboard::instance();
    QVector<VLogEntry> entries;
    {
        // Taken and cleared under the keyboard's lock: nothing slips between.
        std::lock_guard<std::recursive_mutex> g(vk.lock());
        entries = vk.log();
        vk.clearLog();
    }
    // The entries are already taken and cleared at this point, so without an open log they are
    // simply discarded.
    if (!m_log.isOpen())
        return;
    QByteArray out;
    for (const VLogEntry& e : entries) {
        // Only incoming entries are filtered by their result; outgoing ones are logged whatever
        // theirs was.
        const bool incoming = e.op == VOp::GetFeature || e.op == VOp::Read;
        if (incoming && e.result <= 0)
            continue;  // a read that found no report
        out += QByteArray::number(e.timeMs);
        out += ' ';
        out += modelOf(e.device).toUtf8();
        out += ' ';
        out += interfaceName(e.iface);
        out += incoming ? " in " : " out ";
        out += e.bytes.toHex();
        out += '\n';
    }
    // One write and one flush for the whole batch, so that someone following the file sees the
    // lines soon after each tick.
    if (!out.isEmpty()) {
        m_log.write(out);
        m_log.flush();
    }
}
