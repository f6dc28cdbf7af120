// Figures of the application shell.
//
//   BM_IdleCpu/<keyboards>   CPU used by ardel-keyboard-virtual over 30 s
//                            after a 5 s warm-up, read from /proc
//   BM_PlugToSynchronised    time from a virtual keyboard's plug until the
//                            last key layer read back is stored, with the
//                            program's own arrival wait, next to the sum of
//                            the pauses the sequence prescribes (the wait
//                            included); beyond_sleeps_ms is the difference
//   BM_StartupToFirstFrame   time from starting the program (no keyboard)
//                            to its main window's first paint
//   BM_PlugStorm             50 unplug/plug cycles of two keyboards, one
//                            notice every 25 ms: time from the first notice
//                            to a settled window (queue empty, both
//                            keyboards connected), and the longest time the
//                            event loop did not turn
//   BM_ArrivalStall          one keyboard plugged: the longest time the
//                            event loop did not turn until it was
//                            synchronised
//   BM_ResidentAfterStartup  resident memory of the program with one
//                            keyboard (an Ardel100), 1 s after its first
//                            paint, read from /proc
//
// With DISPLAY set (e.g. under xvfb-run) the program runs on X11 as a user's
// does, else on the offscreen platform; the start-up figure names the
// platform in its label. The program's environment is this one's, so
// QT_XCB_GL_INTEGRATION=xcb_glx on the command line measures it with Qt's
// GL integration loaded.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <memory>
#include <unistd.h>

#include "DeviceFixture.h"
#include "TestMain.h"
#include "VirtualKeyboard.h"
#include "widgets/GData.h"
#include "app/MainWindow.h"
#include "app/ThreadTask.h"
#include "device/DeviceSleep.h"
#include "device/HidPlug.h"

namespace {

using ardel::test::VirtualKeyboard;

// The platform the program runs on: X11 when there is a display, as a
// user's program does, else offscreen.
QString programPlatform()
{
    return qEnvironmentVariableIsEmpty("DISPLAY") ? QStringLiteral("offscreen") : QStringLiteral("xcb");
}

QProcessEnvironment programEnvironment(const QString& dataHome, const QString& keyboards, int probe)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), programPlatform());
    env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
    env.remove(QStringLiteral("ARDEL_VIRTUAL_LOG"));
    env.remove(QStringLiteral("ARDEL_VIRTUAL_CONTROL"));
    if (keyboards.isEmpty())
        env.remove(QStringLiteral("ARDEL_VIRTUAL_KEYBOARDS"));
    else
        env.insert(QStringLiteral("ARDEL_VIRTUAL_KEYBOARDS"), keyboards);
    if (probe)
        env.insert(QStringLiteral("ARDEL_VIRTUAL_STARTUP_PROBE"), QString::number(probe));
    return env;
}

// utime + stime of a process, in clock ticks.
long long cpuTicks(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray line = f.readAll();
    // Fields after the command name, which is in parentheses.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return -1;
    return fields.at(11).toLongLong() + fields.at(12).toLongLong();
}

void BM_IdleCpu(benchmark::State& state)
{
    const QString keyboards = state.range(0) ? QStringLiteral("Ardel100") : QString();
    const double hz = static_cast<double>(sysconf(_SC_CLK_TCK));
    constexpr int kWarmUpMs = 5000;
    constexpr int kWindowMs = 30000;
    for (auto _ : state) {
        QTemporaryDir home;
        QProcess program;
        program.setProcessEnvironment(programEnvironment(home.path(), keyboards, 0));
        program.start(QStringLiteral(ARDEL_VIRTUAL_PROGRAM), QStringList());
        if (!program.waitForStarted()) {
            state.SkipWithError("the program did not start");
            return;
        }
        QThread::msleep(kWarmUpMs);
        const long long before = cpuTicks(program.processId());
        QElapsedTimer window;
        window.start();
        QThread::msleep(kWindowMs);
        const long long after = cpuTicks(program.processId());
        const double seconds = window.elapsed() / 1000.0;
        program.kill();
        program.waitForFinished();
        if (before < 0 || after < 0) {
            state.SkipWithError("cannot read /proc");
            return;
        }
        state.counters["cpu_percent"] = 100.0 * (after - before) / hz / seconds;
        state.counters["cpu_s"] = (after - before) / hz;
        state.counters["window_s"] = seconds;
    }
}
BENCHMARK(BM_IdleCpu)->Arg(0)->Arg(1)->ArgName("keyboards")->Iterations(1)->Unit(benchmark::kSecond);

void BM_PlugToSynchronised(benchmark::State& state)
{
    double total = 0;
    double sleeps = 0;
    int runs = 0;
    for (auto _ : state) {
        ardel::test::freshDataHome();
        GData& g = GData::GDataInst();
        g.m_device_type = 0;
        g.m_device_index = 0;
        g.m_devices.clear();
        ardel::test::resetDevices({});
        ardel::hotplug::pollNow();

        // The device pauses sleep for real and are summed; the arrival wait
        // runs on the program's own timer and is counted with them.
        std::atomic<long long> slept {0};
        ardel::setDeviceSleepHook([&](unsigned long ms) {
            slept += static_cast<long long>(ms);
            QThread::msleep(ms);
        });
        ardel::setDeviceWaitObserver([&](unsigned long ms) { slept += static_cast<long long>(ms); });
        auto window = std::make_unique<MainWindow>();
        slept = 0;

        QElapsedTimer clock;
        std::atomic<int> reads {0};
        std::atomic<bool> closing {false};
        std::atomic<bool> synchronised {false};
        std::atomic<qint64> stored {-1};
        const ardel::test::VirtualDeviceSetup spec = ardel::test::VirtualDeviceSetup::model(ModelType::Ardel100);
        VirtualKeyboard& vk = VirtualKeyboard::instance();
        const int id = vk.plug(spec);
        {
            std::lock_guard<std::recursive_mutex> lock(vk.lock());
            vk.firmware(id)->faultHook = [&](const ardel::test::VTransfer& t) {
                if (t.iface != ardel::test::VInterface::Config || synchronised)
                    return ardel::test::VFault::none();
                if (t.op == ardel::test::VOp::SendFeature && t.command == 0x10)
                    ++reads;
                // The acknowledgement read of the 0x02 after the fourth layer
                // is the read-back's last report.
                if (reads == 4 && t.op == ardel::test::VOp::SendFeature && t.command == 0x02)
                    closing = true;
                else if (closing && t.op == ardel::test::VOp::GetFeature && t.reportId == 0x04)
                    synchronised = true;
                return ardel::test::VFault::none();
            };
        }
        // The read-back stops the ticker and starts it again when it
        // returns, right after the last layer went into the store: the
        // ticker's first tick after the last report marks that moment.
        QObject::connect(
            window->ticker(), &ThreadTask::signal_thread_task, window->ticker(),
            [&]() {
                qint64 none = -1;
                if (synchronised)
                    stored.compare_exchange_strong(none, clock.elapsed());
            },
            Qt::DirectConnection);
        clock.start();
        ardel::hotplug::pollNow();
        while (stored < 0 || !(window->taskList().isEmpty() && window->hasDevice()))
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        const qint64 elapsed = stored;
        {
            std::lock_guard<std::recursive_mutex> lock(vk.lock());
            vk.firmware(id)->faultHook = {};
        }
        window.reset();
        ardel::setDeviceSleepHook({});
        ardel::setDeviceWaitObserver({});
        total += static_cast<double>(elapsed);
        sleeps += static_cast<double>(slept.load());
        ++runs;
        state.SetIterationTime(elapsed / 1000.0);
    }
    state.counters["plug_to_stored_ms"] = total / runs;
    state.counters["prescribed_sleeps_ms"] = sleeps / runs;
    state.counters["beyond_sleeps_ms"] = (total - sleeps) / runs;
}
BENCHMARK(BM_PlugToSynchronised)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_StartupToFirstFrame(benchmark::State& state)
{
    double wall = 0;
    double inProgram = 0;
    int runs = 0;
    for (auto _ : state) {
        QTemporaryDir home;
        QProcess program;
        program.setProcessEnvironment(programEnvironment(home.path(), QString(), 1));
        QElapsedTimer clock;
        clock.start();
        program.start(QStringLiteral(ARDEL_VIRTUAL_PROGRAM), QStringList());
        QByteArray out;
        qint64 seen = -1;
        while (seen < 0 && program.waitForReadyRead(10000)) {
            out += program.readAllStandardOutput();
            if (out.contains("first-frame-ms"))
                seen = clock.elapsed();
        }
        program.waitForFinished(10000);
        if (seen < 0) {
            state.SkipWithError("no first frame reported");
            return;
        }
        const QByteArray line = out.mid(out.indexOf("first-frame-ms"));
        inProgram += line.split(' ').value(1).trimmed().toDouble();
        wall += static_cast<double>(seen);
        ++runs;
        state.SetIterationTime(seen / 1000.0);
    }
    state.counters["first_frame_ms"] = wall / runs;
    state.counters["main_to_first_frame_ms"] = inProgram / runs;
    state.SetLabel(("platform=" + programPlatform()).toStdString());
}
BENCHMARK(BM_StartupToFirstFrame)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

// The longest gap between two turns of the GUI thread's event loop while it
// exists (a 5 ms timer; a gap is a time the window could not repaint).
class StallMeter
{
public:
    StallMeter()
    {
        m_since.start();
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this]() {
            const qint64 now = m_since.elapsed();
            m_longest = qMax(m_longest, now - m_last);
            m_last = now;
        });
        m_timer.start();
    }
    // The longest gap, the one running now included.
    qint64 longest() const { return qMax(m_longest, m_since.elapsed() - m_last); }

private:
    QTimer m_timer;
    QElapsedTimer m_since;
    qint64 m_last = 0;
    qint64 m_longest = 0;
};

std::unique_ptr<MainWindow> windowWithoutKeyboards()
{
    ardel::test::freshDataHome();
    GData& g = GData::GDataInst();
    g.m_device_type = 0;
    g.m_device_index = 0;
    g.m_devices.clear();
    ardel::test::resetDevices({});
    ardel::hotplug::pollNow();
    ardel::setDeviceSleepHook({});
    return std::make_unique<MainWindow>();
}

void BM_PlugStorm(benchmark::State& state)
{
    constexpr int kCycles = 50;
    constexpr int kNoticeEveryMs = 25;
    for (auto _ : state) {
        auto window = windowWithoutKeyboards();
        VirtualKeyboard& vk = VirtualKeyboard::instance();
        const int a = vk.plug(ModelType::Ardel65);
        const int b = vk.plug(ModelType::Ardel100);
        ardel::hotplug::pollNow();
        while (!(window->taskList().isEmpty() && window->connectedDevices().size() == 2))
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);

        // One notice every 25 ms, driven from the event loop as udev's are.
        int step = 0;
        QTimer storm;
        storm.setInterval(kNoticeEveryMs);
        QObject::connect(&storm, &QTimer::timeout, [&]() {
            const int id = (step % 2) ? b : a;
            if ((step / 2) % 2 == 0)
                vk.unplug(id);
            else
                vk.replug(id);
            ardel::hotplug::pollNow();
            if (++step == kCycles * 4)
                storm.stop();
        });
        StallMeter stalls;
        QElapsedTimer clock;
        clock.start();
        storm.start();
        while (storm.isActive() || !(window->taskList().isEmpty() && window->connectedDevices().size() == 2))
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        const qint64 settled = clock.elapsed();
        window.reset();
        state.SetIterationTime(settled / 1000.0);
        state.counters["storm_to_settled_ms"] = static_cast<double>(settled);
        state.counters["longest_stall_ms"] = static_cast<double>(stalls.longest());
    }
}
BENCHMARK(BM_PlugStorm)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ArrivalStall(benchmark::State& state)
{
    double longest = 0;
    double total = 0;
    int runs = 0;
    for (auto _ : state) {
        auto window = windowWithoutKeyboards();
        StallMeter stalls;
        QElapsedTimer clock;
        clock.start();
        VirtualKeyboard::instance().plug(ModelType::Ardel100);
        ardel::hotplug::pollNow();
        while (!(window->taskList().isEmpty() && window->hasDevice()))
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        const qint64 elapsed = clock.elapsed();
        window.reset();
        longest += static_cast<double>(stalls.longest());
        total += static_cast<double>(elapsed);
        ++runs;
        state.SetIterationTime(elapsed / 1000.0);
    }
    state.counters["longest_stall_ms"] = longest / runs;
    state.counters["plug_to_synchronised_ms"] = total / runs;
}
BENCHMARK(BM_ArrivalStall)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
// VmRSS of a process, in kB; -1 when it cannot be read.
long long residentKb(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

void BM_ResidentAfterStartup(benchmark::State& state)
{
    constexpr int kSettleMs = 1000;
    double totalKb = 0;
    int runs = 0;
    for (auto _ : state) {
        QTemporaryDir home;
        QProcess program;
        program.setProcessEnvironment(programEnvironment(home.path(), QStringLiteral("Ardel100"), 2));
        program.start(QStringLiteral(ARDEL_VIRTUAL_PROGRAM), QStringList());
        QByteArray out;
        while (!out.contains("first-frame-ms") && program.waitForReadyRead(10000))
            out += program.readAllStandardOutput();
        if (!out.contains("first-frame-ms")) {
            program.kill();
            program.waitForFinished();
            state.SkipWithError("no first frame reported");
            return;
        }
        QThread::msleep(kSettleMs);
        const long long kb = residentKb(program.processId());
        program.kill();
        program.waitForFinished();
        if (kb < 0) {
            state.SkipWithError("cannot read /proc");
            return;
        }
        totalKb += static_cast<double>(kb);
        ++runs;
    }
    state.counters["resident_mb"] = totalKb / runs / 1024.0;
}
BENCHMARK(BM_ResidentAfterStartup)->Iterations(5)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv)
{
    ardel::test::prepareEnvironment();
    QApplication app(argc, argv);
    ardel::setApplicationIdentity();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
