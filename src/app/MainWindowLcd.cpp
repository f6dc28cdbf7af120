// The main window's screen sequences: the clock sync and the animation
// upload, which the device sequences send, and what follows the upload's
// end on the GUI thread.

#include "app/MainWindow.h"

#include "device/DeviceSequences.h"
#include "views/lcd/ViewTabLCD.h"
#include "widgets/GData.h"

namespace {

constexpr int kModeClockSync = 2;
constexpr int kModeUpload = 0x5A;

MainWindow::ScreenClock& screenClock()
{
    static MainWindow::ScreenClock clock;
    return clock;
}

QDateTime localNow()
{
    return screenClock() ? screenClock()() : QDateTime::currentDateTime();
}

} // namespace

void MainWindow::setScreenClock(ScreenClock clock)
{
    screenClock() = std::move(clock);
}

void MainWindow::trd_TFTTimeSync(int mode)
{
    syncScreenClock(mode);
}

DeviceSequences::Sent MainWindow::syncScreenClock(int mode)
{
    using Sent = DeviceSequences::Sent;
    // The upload's clock sync runs on the upload thread and reads the
    // snapshot's slot; the clock sync of task 15 reads the LCD tab's.
    const int slot = mode == kModeUpload ? m_upload_snapshot.targetSlot : m_view_lcd->targetSlot();
    const bool clock = DeviceSequences::SetScreenClock(mode, slot, localNow());
    if (mode != kModeClockSync)
        return clock ? Sent::Whole : Sent::NotWhole;

    // The settings group goes with the display formats; when the store
    // cannot give them, it is not sent (the clock has been set all the
    // same).
    int dataMode = 0;
    int timeMode = 0;
    if (!m_view_lcd->GetDataTimeMode(dataMode, timeMode))
        return Sent::StoreUnreadable;
    const Sent settings = DeviceSequences::sendScreenSettings(timeMode, dataMode);
    if (settings == Sent::StoreUnreadable)
        return settings;
    // Sent only when the clock report went too.
    return clock && settings == Sent::Whole ? Sent::Whole : Sent::NotWhole;
}

void MainWindow::trd_SetLEDRGB565Data()
{
    // Runs on the upload worker and reads only the snapshot taken when the
    // upload started.
    const LcdUploadSnapshot snapshot = m_upload_snapshot;
    trd_TFTTimeSync(kModeUpload);
    bool unreadable = false;
    const bool sent = DeviceSequences::SetScreenImage(
        snapshot, [this](int percent) { emit signal_lcddata_task(percent); }, m_upload_abort, &unreadable);
    m_upload_unreadable.store(unreadable);
    if (!sent)
        m_upload_failed.store(true);
}

void MainWindow::finishUpload()
{
    const bool unreadable = m_upload_unreadable.exchange(false);
    if (m_upload_failed.exchange(false) && !m_close_pending) {
        // A file that gave nothing to send is no fault of the cable.
        GData& g = GData::GDataInst();
        showMessage(g.GetLan(unreadable ? 1292 : 1260), g.GetLan(861));
    }
    if (m_close_pending) {
        m_close_pending = false;
        close();
    }
}
