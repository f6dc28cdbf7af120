#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QVector>
#include <QtGlobal>

#include <functional>
#include <memory>
#include <mutex>

// The virtual keyboard: the hidapi functions the program calls (hid_init,
// hid_exit, hid_enumerate, hid_free_enumeration, hid_open_path, hid_close,
// hid_get_product_string, hid_send_feature_report, hid_get_feature_report,
// hid_write, hid_read_timeout and a few more), implemented over a table of
// virtual devices, with Linux hidraw's report-id conventions: a report sent
// with byte 0 = 0 delivers the bytes after it; a feature report read with
// byte 0 = 0 returns the keyboard's bytes from byte 1 on and counts the
// report-id byte in its result.
//
// Behind every device is a firmware model of a supported keyboard: its
// configuration interface (usage page 0xFF13, usage 1), on screen models its
// screen interface (0xFF68, 0x61), and ordinary interfaces that the program
// must leave alone. The model acknowledges commands, keeps the four key
// layers, the macro image, the lighting, settings and clock reports and the
// screen pages, and sends the notification report on request. Faults can be
// injected, and every transfer is logged.
//
// Tests and ardel-keyboard-virtual link it in place of libhidapi.
// Everything here is thread-safe.

namespace ardel::test {

enum class VInterface { Config, Screen, Keyboard, Consumer };
enum class VOp { SendFeature, GetFeature, Write, Read };

// One logged transfer.
struct VLogEntry
{
    qint64 timeMs = 0;     // virtual clock time when a VirtualClock exists, else real ms
    int device = 0;        // device id
    QByteArray path;
    VInterface iface = VInterface::Config;
    VOp op = VOp::SendFeature;
    int reportId = 0;      // byte 0 of the host's buffer
    QByteArray bytes;      // sends/writes: the host's buffer; gets/reads: what was returned
    int result = 0;        // what the hid function returned
    Qt::HANDLE thread = nullptr;
    bool frame = false;    // the keyboard took it as a command frame

    // Sends: the bytes the keyboard received (without a report-id byte 0).
    QByteArray received() const;
    // A command frame (a report id 4 sent that the keyboard took as a
    // command, not as the data report it was waiting for): its command
    // code; -1 otherwise.
    int command() const;
};

// What a transfer is about to do; given to the fault hook.
struct VTransfer
{
    int device = 0;
    VInterface iface = VInterface::Config;
    VOp op = VOp::SendFeature;
    int reportId = 0;
    int command = -1;      // SendFeature of a command frame: its command
    int index = 0;         // 0-based count of transfers on this device
    size_t length = 0;
};

struct VFault
{
    enum Kind { None, Error, Short, Nothing };
    Kind kind = None;
    int length = 0;        // Short: bytes returned (report-id byte included)

    static VFault none() { return {}; }
    static VFault error() { return {Error, 0}; }
    static VFault shortRead(int n) { return {Short, n}; }
    static VFault nothing() { return {Nothing, 0}; }
};

enum class AckFault { None, OnResend, Never };

// A report that followed a command (lighting, settings, clock).
struct VReport
{
    int reportId = -1;     // -1: none received yet
    QByteArray bytes;      // as received (without a report-id byte 0)
};

struct VirtualDeviceSetup
{
    int modelType = 0;     // fills vid, pid, product and screen from the model table
    int vid = 0;
    int pid = 0;
    QString product;
    bool screen = false;
    int release = 0x0101;
    bool ordinaryInterfaces = true;  // also a boot keyboard and a consumer interface
    QByteArray configPath;           // empty: chosen by the table
    QByteArray screenPath;

    static VirtualDeviceSetup model(int type);
};

constexpr int kLayerImageSize = 192;
constexpr int kMacroMemorySize = 3584;

// The firmware state of one virtual device. Read and change it through
// VirtualKeyboard::firmware() while holding VirtualKeyboard::lock() if
// other threads may be transferring.
struct VFirmware
{
    // key-map layers, 192 bytes each
    QByteArray layers[4];
    // macro memory as written by 0x15 chunks
    QByteArray macroImage;
    int macroChunksExpected = 0;
    VReport lighting;
    // The mode of the last lighting report (-1: none yet), and the last
    // report of each mode as the keyboard holds it: from the mode byte on,
    // also for mode 0, whose report comes unnumbered without that byte.
    int lightingMode = -1;
    QMap<int, QByteArray> lightingByMode;
    VReport settings;
    int settingsFlag = -1;   // byte 2 of the last 0x17
    // The last settings report of the screen's group (0x17 with byte 2 = 0):
    // the one whose time and date formats the screen shows.
    VReport screenSettings;
    VReport clock;
    int screenSlot = -1;
    int screenPagesExpected = 0;
    QVector<QByteArray> screenPages;  // 4096 bytes each, as received
    int groupsClosed = 0;             // count of 0x02

    QMap<int, AckFault> ackFaults;    // per command code
    std::function<VFault(const VTransfer&)> faultHook;
    int vanishAfter = -1;             // transfers left before the device vanishes
    std::function<void()> onVanish;   // runs (under the keyboard's lock) when it has vanished
    bool failOpenConfig = false;
    bool failOpenScreen = false;
    // Every node of the device exists but refuses opening for lack of
    // permission (hidraw nodes without the udev rule).
    bool accessDenied = false;

    // internal protocol state
    enum class Expect { Nothing, LayerChunks, MacroChunks, LightingReport, SettingsReport, ClockReport };
    Expect expect = Expect::Nothing;
    int chunkLayer = 0;
    int chunkIndex = 0;
    int chunksExpected = 0;
    int readLayer = -1;
    int readSlice = 3;
    QByteArray lastFrame;
    int lastStatus = 0;
    QMap<int, bool> resendPending;
    QVector<QByteArray> configInput;  // queued input reports (notification)
    QVector<QByteArray> screenInput;
    int transfers = 0;

    // The factory key map: on layer 0 each position holds the code of its
    // own key, elsewhere 0x03; byte 191 is 0xA5.
    void factoryKeyMap();
};

class VirtualKeyboard
{
public:
    static VirtualKeyboard& instance();

    // Unplugs and forgets every device, clears the log.
    void reset();

    // Plugs a device in; returns its id (from 1).
    int plug(const VirtualDeviceSetup& setup);
    int plug(int modelType) { return plug(VirtualDeviceSetup::model(modelType)); }
    // Unplugs it: its handles fail from now on; the device and its state stay
    // known until reset().
    void unplug(int id);
    // Plugs an unplugged device in again on the same paths, with its state.
    void replug(int id);
    bool isPlugged(int id) const;

    QByteArray path(int id, VInterface iface) const;

    // The firmware of a device (nullptr for an unknown id).
    VFirmware* firmware(int id);
    std::recursive_mutex& lock() { return m_mutex; }

    // Queues the notification input report 05 B1 A6 mm on the
    // configuration interface.
    void sendNotify(int id, int mm);

    // The product string of a device (also changes what later enumerations
    // and opens report).
    void setProduct(int id, const QString& product);

    QVector<VLogEntry> log() const;
    void clearLog();
    // Every path opened (successfully or not) since the last clearLog().
    QVector<QByteArray> openedPaths() const;
    // The command codes of the command frames sent to a device (every send,
    // resends included), in order; id 0: every device.
    QVector<int> commands(int id = 0) const;
    // Reads asked of a device's configuration interface since it was first
    // plugged, the empty ones too (the log keeps only reads that got data).
    int configReads(int id) const;

    // ---- used by the hidapi functions
    struct Interface
    {
        VInterface kind;
        QByteArray path;
        unsigned short usagePage;
        unsigned short usage;
        int number;
    };
    struct Device
    {
        int id = 0;
        VirtualDeviceSetup setup;
        QVector<Interface> interfaces;
        bool plugged = false;
        quint64 generation = 0;
        int configReads = 0;
        VFirmware fw;
    };
    struct Handle
    {
        int device;
        int iface;
        quint64 generation;
    };

    std::unique_ptr<Handle> open(const char* path);
    int sendFeature(const Handle& h, const unsigned char* data, size_t length);
    int getFeature(const Handle& h, unsigned char* data, size_t length);
    int write(const Handle& h, const unsigned char* data, size_t length);
    int read(const Handle& h, unsigned char* data, size_t length);
    QString product(const Handle& h) const;
    QVector<Device*> pluggedDevices();

private:
    VirtualKeyboard();
    ~VirtualKeyboard();

    Device* live(const Handle& h);
    VFault fault(Device* d, VOp op, int iface, int reportId, int command, size_t length);
    void afterTransfer(Device* d);
    void appendLog(Device* d, int iface, VOp op, const unsigned char* data, size_t length, int result);
    bool onConfigFeature(Device* d, int reportId, const QByteArray& payload);
    QByteArray configFeature(Device* d, int reportId);

    mutable std::recursive_mutex m_mutex;
    QVector<Device*> m_devices;
    QVector<VLogEntry> m_log;
    QVector<QByteArray> m_opened;
    quint64 m_generation = 0;
    qint64 m_realStart = 0;
};

} // namespace ardel::test
