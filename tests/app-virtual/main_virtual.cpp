// ardel-keyboard-virtual: the program running against virtual keyboards.

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTimer>

#include <cstdio>

#include "VirtualControl.h"
#include "app/AppIdentity.h"
#include "app/MainWindow.h"
#include "app/Startup.h"
#include "device/HidPlug.h"

namespace {

// ARDEL_VIRTUAL_STARTUP_PROBE=1: prints the time from the start of main to
// the main window's first paint and quits; =2: prints it and runs on (for
// the benchmark that reads the resident memory after start-up).
class FirstFrameProbe : public QObject
{
public:
    FirstFrameProbe(const QElapsedTimer& since, bool quit) : m_since(since), m_quit(quit) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!m_done && event->type() == QEvent::Paint) {
            m_done = true;
            std::printf("first-frame-ms %lld\n", static_cast<long long>(m_since.elapsed()));
            std::fflush(stdout);
            if (m_quit)
                QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    const QElapsedTimer& m_since;
    bool m_quit = true;
    bool m_done = false;
};

} // namespace

int main(int argc, char* argv[])
{
    QElapsedTimer sinceStart;
    sinceStart.start();

    ardel::useFixedFontResolution();
    ardel::useNoGlIntegration();
    QApplication app(argc, argv);
    ardel::setApplicationIdentity();

    // Virtual keyboards make no udev events: the control lines drive the
    // hot-plug layer themselves.
    ardel::hotplug::setAutomaticSources(false);

    VirtualControl control;
    control.plugInitialKeyboards();
    control.start();

    const int probeMode = qEnvironmentVariableIntValue("ARDEL_VIRTUAL_STARTUP_PROBE");
    FirstFrameProbe probe(sinceStart, probeMode == 1);
    const bool probing = probeMode == 1 || probeMode == 2;
    return ardel::runProgram(app, [&](MainWindow& window) {
        if (probing)
            window.installEventFilter(&probe);
    });
}
