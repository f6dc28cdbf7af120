/*
 * Turns changes in the list of HID interfaces into plug and unplug calls to one registered
 * callback. start() takes a first list and sets up a udev monitor, or a one-second timer where
 * udev cannot be used; both end in pollLoop, which enumerates again, compares with the last list
 * and delivers the differences. All state sits in one unlocked PlugState, so these functions must
 * be called from one thread, the one whose event loop runs the source.
 */
#include "device/HidPlug.h"

#include "device/HidNode.h"

#include <QCoreApplication>
#include <QObject>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>
#include <QVector>

#include <hidapi.h>
#include <libudev.h>

#include <algorithm>
#include <string>

namespace {

constexpr int kProductChars = 255;
constexpr int kPollIntervalMs = 1000;

struct InterfaceEntry
{
    QByteArray path;
    quint64 identity = 0;
    int vid = 0;
    int pid = 0;
    int usage = 0;
    int usagePage = 0;
    std::wstring product;

    // The product string is left out of the comparison. The identity is what tells a replugged
    // keyboard from the old one when both get the same path.
    bool sameInterface(const InterfaceEntry& o) const
    {
        return path == o.path && identity == o.identity && usage == o.usage
            && usagePage == o.usagePage && vid == o.vid && pid == o.pid;
    }
};

// Carries a copy of the entry, because an interface that has gone can no longer be looked up when
// its notice is delivered.
struct Notice
{
    bool plugged;
    InterfaceEntry entry;
};

// The automatic notice source: the udev monitor's descriptor, watched from
// the event loop, or a timer. Owned by the application object so that it is
// gone before the application is.
class PlugSource : public QObject
{
public:
    explicit PlugSource(QObject* parent) : QObject(parent) {}
    ~PlugSource() override
    {
        // The notifier goes first, since it watches a descriptor that belongs to the monitor and
        // is closed with it.
        delete m_notifier;
        if (m_monitor)
            udev_monitor_unref(m_monitor);
        if (m_udev)
            udev_unref(m_udev);
    }

    // Returns None at the first step that fails. Objects made up to then stay in the members for
    // the destructor, and the same PlugSource can still be used for polling.
    ardel::hotplug::Source startUdev()
    {
        m_udev = udev_new();
        if (!m_udev)
            return ardel::hotplug::Source::None;
        // The "udev" netlink group carries events sent on by the udev daemon. Without a running
        // daemon the monitor would open but stay silent, so polling is chosen instead.
        bool active = false;
        if (struct udev_queue* queue = udev_queue_new(m_udev)) {
            active = udev_queue_get_udev_is_active(queue) > 0;
            udev_queue_unref(queue);
        }
        if (!active)
            return ardel::hotplug::Source::None;
        m_monitor = udev_monitor_new_from_netlink(m_udev, "udev");
        if (!m_monitor)
            return ardel::hotplug::Source::None;
        if (udev_monitor_filter_add_match_subsystem_devtype(m_monitor, "hidraw", nullptr) < 0
            || udev_monitor_enable_receiving(m_monitor) < 0) {
            udev_monitor_unref(m_monitor);
            m_monitor = nullptr;
            return ardel::hotplug::Source::None;
        }
        const int fd = udev_monitor_get_fd(m_monitor);
        if (fd < 0)
            return ardel::hotplug::Source::None;
        m_notifier = new QSocketNotifier(fd, QSocketNotifier::Read);
        QObject::connect(m_notifier, &QSocketNotifier::activated, this, [this]() { readEvents(); });
        return ardel::hotplug::Source::Udev;
    }

    ardel::hotplug::Source startPolling()
    {
        auto* timer = new QTimer(this);
        timer->setInterval(kPollIntervalMs);
        QObject::connect(timer, &QTimer::timeout, this, []() { ardel::hotplug::pollNow(); });
        timer->start();
        return ardel::hotplug::Source::Polling;
    }

private:
    void readEvents()
    {
        // The monitor's socket does not block: take every pending event.
        while (struct udev_device* dev = udev_monitor_receive_device(m_monitor)) {
            const char* action = udev_device_get_action(dev);
            const char* node = udev_device_get_devnode(dev);
            // The strings belong to dev, so they are copied before the unref. A null becomes an
            // empty array, which nodeEvent treats as a plain request to enumerate.
            const QByteArray a(action ? action : "");
            const QByteArray n(node ? node : "");
            udev_device_unref(dev);
            ardel::hotplug::nodeEvent(a, n);
        }
    }

    struct udev* m_udev = nullptr;
    struct udev_monitor* m_monitor = nullptr;
    QSocketNotifier* m_notifier = nullptr;
};

struct PlugState
{
    hid_plug_callback_fn callback = nullptr;
    void* context = nullptr;
    bool started = false;
    bool automatic = true;
    bool inPoll = false;
    bool pollAgain = false;
    ardel::hotplug::Source source = ardel::hotplug::Source::None;
    // The application object owns the source and may delete it first; the QPointer is then null,
    // and the delete in stop() does nothing.
    QPointer<PlugSource> sourceObject;
    QVector<InterfaceEntry> seen;
    QVector<Notice> pending;
};

PlugState& state()
{
    static PlugState s;
    return s;
}

QVector<InterfaceEntry> enumerateInterfaces()
{
    QVector<InterfaceEntry> list;
    hid_device_info* all = hid_enumerate(0, 0);
    for (hid_device_info* d = all; d; d = d->next) {
        InterfaceEntry e;
        e.path = QByteArray(d->path ? d->path : "");
        // Asked anew at each enumeration, so a node created again under an old path shows up with
        // a different identity.
        e.identity = ardel::hidNodeInfo(d->path).identity;
        e.vid = d->vendor_id;
        e.pid = d->product_id;
        e.usage = d->usage;
        e.usagePage = d->usage_page;
        if (d->product_string) {
            std::wstring p(d->product_string);
            if (p.size() > static_cast<size_t>(kProductChars))
                p.resize(kProductChars);
            e.product = p;
        }
        list.append(e);
    }
    hid_free_enumeration(all);
    return list;
}

void deliver(const QVector<Notice>& notices)
{
    for (const Notice& n : notices) {
        // Read the registration anew for every notice: a callback may
        // unregister itself.
        const hid_plug_callback_fn cb = state().callback;
        void* const ctx = state().context;
        if (!cb)
            continue;
        wchar_t product[kProductChars + 1];
        // The buffer has 256 characters and at most 255 are copied, so the product string always
        // ends in a null. It lives only for this call; a callback that needs it later must copy
        // it.
        std::fill(product, product + kProductChars + 1, L'\0');
        const size_t count = std::min(n.entry.product.size(), static_cast<size_t>(kProductChars));
        std::copy(n.entry.product.begin(), n.entry.product.begin() + static_cast<std::ptrdiff_t>(count),
                  product);
        cb(n.plugged ? 1 : 0, n.entry.vid, n.entry.pid, n.entry.usage, n.entry.usagePage, product, ctx);
    }
}

// Runs the enumeration and the diff; a poll asked for while notices are
// being delivered (from inside a callback) runs right after.
void pollLoop(QVector<Notice> first)
{
    PlugState& s = state();
    s.pending += first;
    // A nested call only leaves its notices in pending and returns. The outer loop delivers them
    // after the current batch, so callbacks are never nested and notices keep their order.
    if (s.inPoll) {
        s.pollAgain = true;
        return;
    }
    s.inPoll = true;
    do {
        s.pollAgain = false;
        QVector<Notice> notices;
        notices.swap(s.pending);
        const QVector<InterfaceEntry> now = enumerateInterfaces();
        // Removals are collected before arrivals, so a keyboard replugged between two enumerations
        // is reported as gone first and then as plugged in.
        for (const InterfaceEntry& old : s.seen) {
            const bool still = std::any_of(now.begin(), now.end(),
                                           [&](const InterfaceEntry& e) { return e.sameInterface(old); });
            if (!still)
                notices.append({false, old});
        }
        for (const InterfaceEntry& e : now) {
            const bool known = std::any_of(s.seen.begin(), s.seen.end(),
                                           [&](const InterfaceEntry& old) { return old.sameInterface(e); });
            if (!known)
                notices.append({true, e});
        }
        // Stored before delivery, so that a nodeEvent made from inside a callback works on the
        // current list and the next round does not report the same changes again.
        s.seen = now;
        deliver(notices);
    } while (s.pollAgain);
    s.inPoll = false;
}

} // namespace

void register_hid_plug_callback(hid_plug_callback_fn callback, void* context)
{
    state().callback = callback;
    state().context = context;
}

namespace ardel::hotplug {

int start()
{
    PlugState& s = state();
    if (s.started)
        return 0;
    s.started = true;
    // The interfaces already present form the starting list, so they give no plug notices; the
    // caller has to enumerate them itself.
    s.seen = enumerateInterfaces();
    s.source = Source::None;
    if (s.automatic && QCoreApplication::instance()) {
        auto* src = new PlugSource(QCoreApplication::instance());
        s.source = src->startUdev();
        if (s.source == Source::None)
            s.source = src->startPolling();
        s.sourceObject = src;
    }
    return 0;
}

// Keeps the registered callback and its context, so a later start() goes on reporting to them.
void stop()
{
    PlugState& s = state();
    delete s.sourceObject.data();
    s.sourceObject = nullptr;
    s.source = Source::None;
    s.seen.clear();
    s.started = false;
}

void pollNow()
{
    pollLoop({});
}

void nodeEvent(const QByteArray& action, const QByteArray& devnode)
{
    QVector<Notice> gone;
    if (action == "remove" && !devnode.isEmpty()) {
        PlugState& s = state();
        // One node can be listed several times, once for each usage, and each entry gets its own
        // notice. The index stays put after a removal because the next entry moves into its place.
        for (int i = 0; i < s.seen.size();) {
            if (s.seen[i].path == devnode) {
                // Taking the entry out of seen makes the removal count even if the node is back by
                // the time of the enumeration. With one entry for /dev/hidraw3 and that path
                // listed again, the callback gets an unplug and then a plug; if it is not listed,
                // just the unplug, since the comparison no longer finds the old entry.
                gone.append({false, s.seen[i]});
                s.seen.remove(i);
            } else {
                ++i;
            }
        }
    }
    pollLoop(std::move(gone));
}

void setAutomaticSources(bool enabled)
{
    // Read only by start(), so a change does not affect a source that is already running.
    state().automatic = enabled;
}

Source activeSource()
{
    return state().source;
}

} // namespace ardel::hotplug
