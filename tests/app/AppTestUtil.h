#pragma once

// Fixture of the shell's tests: a fresh data home, the virtual clock in
// place of the device pauses, the virtual keyboard with the given models
// plugged in, and a main window built over them. Also an answerer for the
// modal dialogs the window opens.

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QVector>

#include <functional>
#include <memory>

#include "DeviceFixture.h"
#include "StateFixture.h"
#include "TestMain.h"
#include "VirtualClock.h"
#include "VirtualKeyboard.h"
#include "widgets/GData.h"
#include "app/MainWindow.h"
#include "device/DeviceComm.h"
#include "device/DeviceSequences.h"
#include "device/HidPlug.h"
#include "device/ProtocolData.h"
#include "device/SupportedModels.h"
#include "store/DeviceDB.h"

namespace apptest {

using ardel::test::VirtualKeyboard;
using ardel::test::VLogEntry;
using ardel::test::VOp;
using ardel::test::VInterface;

struct SeenDialog
{
    QString title;
    QString text;
};

inline SeenDialog describe(QDialog* dialog)
{
    SeenDialog seen;
    seen.title = dialog->windowTitle();
    if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
        seen.text = box->text();
        return seen;
    }
    for (QLabel* label : dialog->findChildren<QLabel*>()) {
        if (label->wordWrap())
            seen.text = label->text();
    }
    return seen;
}

// Answers every modal dialog that opens while it exists: records its title
// and text, runs `onOpen`, lets `holdPolls` polls of 5 ms pass, then ends
// the dialog with the next result of `results` (the last one repeats).
class ModalAnswerer
{
public:
    explicit ModalAnswerer(QVector<int> results = {1}) : m_results(std::move(results))
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this]() { poll(); });
        m_timer.start();
    }

    QVector<SeenDialog> seen;
    std::function<void(QDialog*)> onOpen;
    int holdPolls = 0;

private:
    void poll()
    {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        if (dialog != m_current) {
            m_current = dialog;
            m_waited = 0;
            seen.append(describe(dialog));
            if (onOpen)
                onOpen(dialog);
        }
        if (m_waited++ < holdPolls)
            return;
        const int result = m_results.isEmpty() ? 0 : m_results.value(m_answered, m_results.last());
        ++m_answered;
        m_current = nullptr;
        dialog->done(result);
    }

    ardel::test::DialogsExpected m_expected;
    QVector<int> m_results;
    QTimer m_timer;
    QPointer<QDialog> m_current;
    int m_waited = 0;
    int m_answered = 0;
};

// A clean global state (ardel::test::StateFixture: fresh data home, every
// hook at its default, read-back failures counted in readBackFailures), the
// virtual clock, `models` plugged in, and the main window.
class ShellFixture : public ardel::test::StateFixture
{
public:
    // Plugs `models` in before the window exists; `build` false leaves the
    // window to the test.
    explicit ShellFixture(const QVector<int>& models = {}, bool build = true)
    {
        ids = ardel::test::resetDevices(models);
        // Take the plugged keyboards as the hot-plug layer's starting point.
        ardel::hotplug::pollNow();
        VirtualKeyboard::instance().clearLog();
        if (build)
            createWindow();
    }

    // The window goes before the clock and the reset of the global state.
    ~ShellFixture() { window.reset(); }

    void createWindow()
    {
        window = std::make_unique<MainWindow>();
    }

    // Plugs a keyboard in (or back in) and lets the hot-plug layer see it.
    int plug(int type)
    {
        const int id = VirtualKeyboard::instance().plug(type);
        ardel::hotplug::pollNow();
        return id;
    }

    void replug(int id)
    {
        VirtualKeyboard::instance().replug(id);
        ardel::hotplug::pollNow();
    }

    void unplug(int id)
    {
        VirtualKeyboard::instance().unplug(id);
        ardel::hotplug::pollNow();
    }

    // Runs dispatcher steps until the queue is empty and no arrival is
    // waiting (at most `limit` steps). An arrival's wait ends from the event
    // loop, as in the program. Giving up fails the test, with the queue it
    // left.
    void drain(int limit = 50)
    {
        QDeadlineTimer deadline(30000);
        for (int i = 0; i < limit && !deadline.hasExpired();) {
            if (window->taskList().isEmpty() && !window->arrivalWaiting())
                return;
            const bool queued = !window->taskList().isEmpty();
            window->run();
            if (queued)
                ++i;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        if (window->taskList().isEmpty() && !window->arrivalWaiting())
            return;
        QStringList left;
        for (const int code : window->taskList())
            left << QString::number(code);
        const QString why = QStringLiteral("drain gave up: queue [%1]%2")
                                .arg(left.join(QLatin1Char(' ')),
                                     window->arrivalWaiting() ? QStringLiteral(", an arrival waiting") : QString());
        QTest::qFail(qPrintable(why), __FILE__, __LINE__);
    }

    ardel::test::VirtualClock clock;
    QVector<int> ids;
    std::unique_ptr<MainWindow> window;
};

// The commands sent to a device (0: all), in order.
inline QVector<int> commandsTo(int device)
{
    QVector<int> out;
    for (const auto& c : ardel::test::sentCommands(device))
        out.append(c.first);
    return out;
}

// What a device received besides a read-back (0x10 requests, each group
// closed with 0x02): empty when it got nothing else.
inline QVector<int> commandsBesidesReadBack(int device)
{
    QVector<int> out;
    for (const int command : commandsTo(device)) {
        if (command != 0x10 && command != 0x02)
            out.append(command);
    }
    return out;
}

// Command frames of one command sent to a device (0: all), as their byte 2.
inline QVector<int> commandParams(int command, int device = 0)
{
    QVector<int> out;
    for (const auto& c : ardel::test::sentCommands(device)) {
        if (c.first == command)
            out.append(c.second);
    }
    return out;
}

// Devices that received a command.
inline QVector<int> devicesThatGot(int command)
{
    QVector<int> out;
    for (const VLogEntry& e : VirtualKeyboard::instance().log()) {
        if (e.command() == command && !out.contains(e.device))
            out.append(e.device);
    }
    return out;
}

// Where the store of the selected model and a keyboard disagree on the key
// map, as "layer:position" texts for the positions that carry a key (none:
// they agree).
inline QStringList keyMapDifferences(int device)
{
    QStringList out;
    const ProtocolData* vocab = ProtocolData::getInst();
    for (int layer = 0; layer < 4; ++layer) {
        QVector<KeyboardKey*> keys;
        DeviceDB::getDBInst()->QueryKeyDataInfo(1, layer, keys);
        const QByteArray stored = DeviceSequences::buildLayerImage(keys);
        qDeleteAll(keys);
        QByteArray held;
        {
            std::lock_guard<std::recursive_mutex> g(VirtualKeyboard::instance().lock());
            held = VirtualKeyboard::instance().firmware(device)->layers[layer];
        }
        for (int i = 0; i < ardel::test::kLayerImageSize; ++i) {
            if (vocab->GetKeyCodeByIndex(i) != 0 && stored.at(i) != held.at(i))
                out << QStringLiteral("%1:%2").arg(layer).arg(i);
        }
    }
    return out;
}

// Stores one more key press (down, then up, of `code`) at `index` in the
// first macro of the selected model's store, as a recording saved would.
inline void storeKeyPressInFirstMacro(int code, int index)
{
    DeviceDB* db = DeviceDB::getDBInst();
    QVector<MacroInfo*> macros;
    QVERIFY(db->QueryAllMacroData(macros) > 0);
    const qint64 macro = macros.first()->macro_id;
    qDeleteAll(macros);
    RecordInfo down;
    down.macro_id = macro;
    down.type = 2;
    down.value = code;
    down.record_index = index;
    RecordInfo up = down;
    up.type = 3;
    up.record_index = index + 1;
    QVERIFY(db->InsertMacroRecord(down) > 0);
    QVERIFY(db->InsertMacroRecord(up) > 0);
}

// Where the store of the selected model and a keyboard disagree on what
// cannot be read back (none: they agree), each as a short text:
// - "macros": the macro memory, once the keyboard has been sent one, against
//   the image the store's macros make;
// - "lighting N": the last lighting report of every mode the keyboard was
//   sent, and "lighting mode" the mode it shows, against the store;
// - "sleep time", "key response": the last settings report;
// - "time format", "date format": the last settings report of the screen's
//   group.
inline QStringList storedPartDifferences(int device)
{
    QStringList out;
    DeviceDB* db = DeviceDB::getDBInst();
    auto config = [db](const QString& key) {
        int n = 0;
        db->readConfigNumber(1, key, n);
        return n;
    };
    DeviceSequences::MacroImage image;
    const bool imageStored = DeviceSequences::storedMacroImage(image);
    std::lock_guard<std::recursive_mutex> g(VirtualKeyboard::instance().lock());
    const ardel::test::VFirmware* fw = VirtualKeyboard::instance().firmware(device);
    if (fw->macroChunksExpected > 0) {
        QByteArray expected = image.bytes.left(image.chunks * 64);
        expected.append(QByteArray(fw->macroImage.size() - expected.size(), '\0'));
        if (!imageStored || fw->macroImage != expected)
            out << QStringLiteral("macros");
    }
    for (auto it = fw->lightingByMode.constBegin(); it != fw->lightingByMode.constEnd(); ++it) {
        LightInfo info;
        const bool read = db->GetLightModeData(1, it.key(), info);
        const DeviceSequences::Report report = DeviceSequences::buildLightingReport(it.key(), info);
        const QByteArray stored(reinterpret_cast<const char*>(report.data()), 16);
        if (!read || it.value().left(16) != stored)
            out << QStringLiteral("lighting %1").arg(it.key());
    }
    // The mode shown is the one sent last (mode 0's report has no mode byte).
    if (fw->lightingMode >= 0 && fw->lightingMode != db->GetCurSelLightMode(1))
        out << QStringLiteral("lighting mode");
    if (fw->settings.bytes.size() > 8) {
        if (static_cast<unsigned char>(fw->settings.bytes.at(6)) != config(QStringLiteral("sleep_time")))
            out << QStringLiteral("sleep time");
        if (static_cast<unsigned char>(fw->settings.bytes.at(8)) != config(QStringLiteral("key_respondtime")))
            out << QStringLiteral("key response");
    }
    if (fw->screenSettings.bytes.size() > 10) {
        if (static_cast<unsigned char>(fw->screenSettings.bytes.at(9)) != config(QStringLiteral("time_mode")))
            out << QStringLiteral("time format");
        if (static_cast<unsigned char>(fw->screenSettings.bytes.at(10)) != config(QStringLiteral("data_mode")))
            out << QStringLiteral("date format");
    }
    return out;
}

// Everything the store and the keyboard disagree on: the key map and the
// rest.
inline QStringList keyboardDifferences(int device)
{
    return keyMapDifferences(device) + storedPartDifferences(device);
}

} // namespace apptest
