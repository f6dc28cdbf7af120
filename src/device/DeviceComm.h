#pragma once

#include <QByteArray>
#include <QRecursiveMutex>
#include <QString>
#include <QVector>

#include <cstddef>
#include <cstdint>

#include <hidapi.h>

// One row of the supported-product list.
struct ProductEntry
{
    int vid = 0;
    int pid = 0;
    QString name;   // HID product string of the model
};

// One opened configuration interface; created and deleted by DeviceComm.
struct DriverInfo
{
    int32_t index = 0;          // position in the interface list
    uint16_t vid = 0;
    uint16_t pid = 0;
    QString product;            // the interface's HID product string
    hid_device* handle = nullptr;
    int32_t release_number = 0;
    QByteArray usb_parent;      // the USB device it belongs to (may be empty)
    QByteArray path;            // the interface's hidapi path
    quint64 node_identity = 0;  // the node's identity when it was opened (0: unknown)
};

// The HID device manager: knows the supported vendor/product pairs, opens
// their configuration interfaces (usage page 0xFF13, usage 1) and screen
// interfaces (0xFF68, 0x61), and carries every byte exchanged with a
// keyboard. Not a Qt object.
//
// Device lock: one recursive mutex. Every operation below (except addDevice,
// register_hid_plug_cb and the lock calls) holds it for its own duration, and
// a sequence that sends a command group holds it from the group's opening
// frame to its closing frame with lockDevice/unlockDevice, so that frames of
// two threads never interleave inside a group.
//
// Every pause goes through ardel::deviceSleep.
class DeviceComm
{
public:
    static DeviceComm* GetInst()
    {
        static DeviceComm deiviceCommObject;
        return &deiviceCommObject;
    }

    // ---- supported products, enumeration and selection
    void addDevice(int vid, int pid, QString name);
    // Whether vid/pid is a supported product.
    bool IsProduct(int vid, int pid);
    void initDriverComm();
    void unInitDriverComm();
    void EnumerateDevice();
    int getDeviceStatus(int vid, int pid, QString product);
    bool setCurrentDevice(int vid, int pid, QString product);
    // Whether the current configuration interface has gone since it was
    // opened: unplugged, or unplugged and plugged in again as a new node, so
    // that its handle can never answer again. False without a current
    // interface.
    bool currentDeviceGone();
    // Whether a supported configuration interface is listed that is not
    // open (new since the last enumeration), and whether an open one has
    // gone: so that a plug notice whose enumeration would change nothing can
    // be let pass. Neither opens anything.
    bool newDevicePresent();
    bool openedDeviceGone();
    void register_hid_plug_cb(void* callback, void* context);

    // The configuration interfaces of supported keyboards that the last
    // enumeration found but could not open because this user may not: their
    // paths and node identities (a node plugged in anew has a new one).
    struct DeniedInterface
    {
        QByteArray path;
        quint64 identity = 0;
    };
    QVector<DeniedInterface> deniedInterfaces();

    // ---- transfers (each fails at once, without a pause, before the list
    // was built or without the handle it needs)

    // One 64-byte feature report on the configuration interface. readBack
    // true: a command frame; the result is its acknowledgement (byte 3 of the
    // report id 0x04 read back is 1), the frame being sent once more when the
    // first read-back does not acknowledge it. readBack false: a data report;
    // the result is false after sending. len above 65 (or 0) fails after the
    // 8 ms pause; a len below 64 is sent zero-padded to 64 bytes.
    bool setDeviceData(const unsigned char* data, size_t len, bool readBack);

    // A data report as above, telling whether it went out.
    bool sendDataReport(const unsigned char* data, size_t len);

    // (len / 64) - 1 data chunks of 64 bytes from the start of data, each
    // behind a report-id byte 0; the last 64 bytes of len are never sent.
    // Fails when len is below 66; sends nothing and succeeds for 66..127.
    bool setDeviceDatas(const unsigned char* data, size_t len);

    // One key-map read of one layer: buf holds the 64-byte read request in
    // bytes 0..63 and receives the 192-byte layer image; len is the size of
    // buf and must be at least 192.
    bool getDefaultKeyData(unsigned char* buf, size_t len);

    // One 4097-byte screen page (byte 0 = report id 0) on the screen
    // interface, then a wait of up to 300 ms for its answer.
    bool setDeviceLCDData(const unsigned char* page);

    // Reads one input report of at most len bytes from the configuration
    // interface, waiting at most timeoutMs (0..10) ms; reports queued behind
    // it stay for the next read. Returns whether a report arrived.
    bool getDeviceNotify(unsigned char* buf, size_t len, int timeoutMs = 10);

    // ---- the device lock
    void lockDevice();
    void unlockDevice();

    // ---- part of the interface, not called by the program
    // A copy of the interface list: false, with out untouched, while it is
    // empty. The records stay DeviceComm's.
    bool getHidDevInfos(QVector<DriverInfo*>& out);
    // Reads nothing; true.
    bool getDeviceData(unsigned char* data, size_t len);
    // The handle of the interface at a list position; nullptr outside the list.
    hid_device* GetHidDevice(int index);

    DeviceComm(const DeviceComm&) = delete;
    DeviceComm& operator=(const DeviceComm&) = delete;

private:
    DeviceComm();
    ~DeviceComm();

    struct LcdInterface
    {
        hid_device* handle = nullptr;
        QByteArray usb_parent;
    };

    bool sendFrame(const unsigned char* data, size_t len, bool readBack, bool* sent);
    bool readAcknowledge(const unsigned char* data, size_t len);
    void chooseLcdInterface(const DriverInfo* config);
    bool interfaceGone(const DriverInfo* info) const;

    bool m_init = false;
    QVector<DriverInfo*> m_hid_devices;
    QVector<ProductEntry> m_products;
    hid_device* m_cur_device = nullptr;
    hid_device* m_lcd_device = nullptr;
    QVector<LcdInterface> m_lcd_devices;   // every opened screen interface
    QVector<DeniedInterface> m_denied;     // found, but this user may not open them
    QRecursiveMutex m_device_mutex;
};
