// The main window's device sequences: each one runs on the GUI thread and
// hands the work to the keyboard link.

#include "app/MainWindow.h"

#include <QMessageBox>

#include <cstdlib>

#include "widgets/GData.h"
#include "app/ThreadTask.h"
#include "device/DeviceSequences.h"

namespace {

MainWindow::ProgramEnd& programEnd()
{
    static MainWindow::ProgramEnd end;
    return end;
}

} // namespace

void MainWindow::setProgramEndHook(ProgramEnd end)
{
    programEnd() = std::move(end);
}

void MainWindow::GetDefaultKeyLayout()
{
    // The read-back blocks the GUI thread and may end the program. The
    // ticker is stopped for its duration (ticks would only pile up behind
    // it), and a running upload is let finish first, so that when the
    // read-back gives up no other thread is left running into the end.
    const bool ticking = tickerRunning();
    if (ticking)
        m_thread_task->stopThread();
    if (m_thread_task2)
        m_thread_task2->stopThread();
    const DeviceSequences::ReadBack result = DeviceSequences::GetDefaultKeyLayout();
    // A keyboard unplugged during the read-back is not synchronised: the
    // next selection of its model reads it back again. Its removal comes as
    // any removal does.
    m_sync_incomplete = result == DeviceSequences::ReadBack::Gone;
    if (result == DeviceSequences::ReadBack::Failed) {
        QMessageBox::information(this, QStringLiteral("data synchronization"),
                                 QStringLiteral("Data synchronization failed, please reopen the software"),
                                 QMessageBox::Ok);
        const ProgramEnd& end = programEnd();
        if (!end)
            std::exit(0);
        end();
    }
    if (ticking)
        m_thread_task->startThread();
}

bool MainWindow::SetCustomMacroData()
{
    const GData& g = GData::GDataInst();
    return DeviceSequences::SetCustomMacroData(g.m_profile, g.m_key_layer);
}

bool MainWindow::ResetCustomMacroData()
{
    return DeviceSequences::ResetCustomMacroData(GData::GDataInst().m_profile);
}

bool MainWindow::SetMacroData()
{
    return DeviceSequences::SetMacroData();
}

bool MainWindow::SetLightModeData()
{
    return DeviceSequences::SetLightModeData();
}

bool MainWindow::SetKeyboardData()
{
    return DeviceSequences::SetKeyboardData();
}
