#pragma once

#include <QByteArray>
#include <QVector>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>

#include "store/StoreRecords.h"

class QDateTime;
struct LcdUploadSnapshot;

// The device command sequences: the key-map read-back and writes, the macro
// memory image, the lighting mode, the keyboard settings and the screen's
// clock and animation. The main window runs them on the GUI thread (the
// animation upload and its clock group on the upload thread); each reads the
// profile store (DeviceDB) of the current model and talks to the keyboard
// only through DeviceComm, sending each command group whole under the device
// lock.
//
// Every sequence tells whether all of its transfers succeeded; a failed
// frame never stops a sequence, which always sends its closing commands.
// A write whose store rows cannot be read sends nothing and returns false:
// what an unusable store yields (no rows) must not replace what the
// keyboard holds.
class DeviceSequences
{
public:
    // ---- key maps

    enum class ReadBack {
        Stored,    // all four layers read; what differed from the store is stored
        NoKeyMap,  // layer 0 began with 20 zero bytes: nothing stored
        Failed,    // 51 failed tries of a keyboard that is still there
        Gone,      // the keyboard was unplugged: the read-back stopped at once
        NotStored, // all four layers read, but the store refused them: it
                   // keeps the key map it had, all of it
    };

    // Reads the four key layers back into the store (profile 1). One failure
    // counter serves all four layers; the 51st failed try gives up (Failed),
    // and what the user is told then is the caller's. After a failed try of
    // a keyboard whose interface has gone, nothing more is tried (Gone);
    // layers read before stay stored. What differs from the store is stored
    // in one transaction: all of it or, when the store refuses a row,
    // nothing.
    static ReadBack GetDefaultKeyLayout();

    // Writes the key map of one layer of a profile (0x18, 0x11, three data
    // chunks, 0x02, 0xF0).
    static bool SetCustomMacroData(int profile, int layer);

    // Writes layers 0..3 of a profile, each as a complete layer write; all
    // four are read from the store first, and nothing is sent unless all
    // four could be read.
    static bool ResetCustomMacroData(int profile);

    // The 256-byte buffer of a layer write: the 192-byte layer image (0x03
    // everywhere, the low byte of each assignment of macrotype 2 at its
    // key's position, later records winning, 0xA5 at byte 191), then 64 zero
    // bytes.
    static QByteArray buildLayerImage(const QVector<KeyboardKey*>& keys);

    // ---- macro memory image

    static constexpr int kMacroImageSize = 3584;
    static constexpr int kMacroBlocksEnd = 3520;
    static constexpr int kMacroDirectorySlots = 100;
    static constexpr int kMaxMacroEvents = 643;

    struct MacroImage
    {
        bool fits = false;   // false: the macros do not fit; nothing may be sent
        int length = 400;    // L, the offset after the last block
        int chunks = 0;      // n, the chunks sent
        QByteArray bytes;    // kMacroImageSize bytes
    };

    // Builds the image from the events of each macro, in list order (the
    // macro at list position i gets directory slot i; positions from 100 on
    // are ignored). Every write is checked against the image's bounds.
    static MacroImage buildMacroImage(const QVector<QVector<RecordInfo>>& macroEvents);

    // Builds the image from every macro of the store and writes it (0x19,
    // 0x15 with the chunk count, the chunks, 0x02). Sends nothing and returns
    // false when more than 643 events are stored or the image does not fit.
    static bool SetMacroData();
    // The macro image the store's macros make, as SetMacroData sends it;
    // false when the store cannot give it or the macros do not fit.
    static bool storedMacroImage(MacroImage& image);

    // ---- lighting and keyboard settings

    using Report = std::array<uint8_t, 64>;

    // The lighting report of a mode and its record.
    static Report buildLightingReport(int mode, const LightInfo& info);

    // The keyboard settings report; time_mode and data_mode are 0 in the
    // settings write and the display formats in the clock sync.
    static Report buildKeyboardSettingsReport(int sleepTime, int keyResponseTime, int timeMode = 0,
                                              int dataMode = 0);

    // Whether each value of the lighting report (mode, colorful, brightness,
    // speed, direction) fits its byte, 0..255; a row that does not is
    // refused, as an imported layout's out-of-range values are, rather than
    // sent as its low bytes.
    static bool lightingFitsItsReport(int mode, const LightInfo& info);

    // The same for the settings report: whether sleep_time, key_respondtime
    // and the display formats each fit their byte, 0..255.
    static bool settingsFitTheirReport(int sleepTime, int keyResponseTime, int timeMode = 0, int dataMode = 0);

    // How a write from the store went: every transfer succeeded; a transfer
    // failed (the keyboard went or did not take it); or nothing was sent,
    // because the store could not give what the write sends.
    enum class Sent { Whole, NotWhole, StoreUnreadable };

    // Sends the selected lighting mode of profile 1 (0x18, 0x13, the lighting
    // report, 0x02). A mode that cannot be read, or whose values do not fit
    // the report, sends nothing (false).
    static bool SetLightModeData();
    // The same for lighting mode `mode` of profile 1 (-1: the selected one).
    static Sent sendLighting(int mode);

    // Sends sleep_time and key_respondtime of profile 1 (0x18, 0x17 with
    // byte 2 = 1, the settings report, 0x02). A missing or non-numeric value
    // is sent as 0; values the store cannot give, or that do not fit their
    // byte, send nothing (false).
    static bool SetKeyboardData();
    static Sent sendKeyboardSettings();

    // ---- the screen (the screen models only)

    // The clock group: 0x18, 0x28, the clock report of mode (2 clock sync,
    // 0x5A upload), slot and the local time, 0x02. Reads no store.
    static bool SetScreenClock(int mode, int slot, const QDateTime& local);

    // The settings group of the clock sync: sleep_time and key_respondtime
    // of profile 1 with the two display formats (0x18, 0x17, the settings
    // report, 0x02). Values the store cannot give, or that do not fit their
    // byte, send nothing (false).
    static bool SetScreenSettings(int timeMode, int dataMode);
    static Sent sendScreenSettings(int timeMode, int dataMode);

    // Renders the snapshot's GIF, at most its frameCount frames (and the
    // screen's maximum), and sends the image (0x18, 0x5A with the slot and
    // the page count, the pages on the screen interface, 0x02). progress
    // gets the percentage sent before each page and 100 at the end. An
    // upload whose abort is set before a page, or whose page the keyboard
    // does not take, sends no further page, closes the group and returns
    // false (without the final 100). A snapshot of no screen sends nothing;
    // progress gets 100. Nor does a snapshot of no frame, or a file that
    // renders no frame (gone, no regular file, refused by the size guard,
    // no picture): progress gets 100, the result is false and `unreadable`
    // (when given) is set.
    static bool SetScreenImage(const LcdUploadSnapshot& snapshot, const std::function<void(int)>& progress,
                               const std::atomic<bool>& abort, bool* unreadable = nullptr);
};
