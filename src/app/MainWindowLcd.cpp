// The main window's screen sequences: the clock sync and the animation
// upload, and what follows the upload's end on the GUI thread.

#include "app/MainWindow.h"

#include <QByteArray>

#include <algorithm>
#include <memory>
#include <vector>

#include "device/CommandGroup.h"
#include "device/DeviceComm.h"
#include "device/DeviceProtocol.h"
#include "device/DeviceSequences.h"
#include "device/DeviceSleep.h"
#include "store/DeviceDB.h"
#include "views/lcd/LcdImage.h"
#include "views/lcd/LcdReports.h"
#include "views/lcd/ViewTabLCD.h"
#include "widgets/GData.h"

namespace {

constexpr int kProfile = 1;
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

// The clock group (0x18, 0x28, the clock report, 0x02), whole under the
// device lock, with the slot given.
void sendClockGroup(int mode, int slot)
{
    DeviceComm* dc = DeviceComm::GetInst();
    const ardel::lcd::ClockReport report = ardel::lcd::buildClockReport(mode, slot, localNow());
    ardel::deviceSleep(30);
    {
        CommandGroup group;
        group.command(DeviceCommand::OpenWrite);
        group.command(DeviceCommand::Clock, 0, 1);
        dc->setDeviceData(report.data(), report.size(), false);
        ardel::deviceSleep(30);
        group.command(DeviceCommand::Close);
    }
    ardel::deviceSleep(30);
}

} // namespace

void MainWindow::setScreenClock(ScreenClock clock)
{
    screenClock() = std::move(clock);
}

void MainWindow::trd_TFTTimeSync(int mode)
{
    // The upload's clock sync runs on the upload thread and reads the
    // snapshot's slot; the clock sync of task 15 reads the LCD tab's.
    const int slot = mode == kModeUpload ? m_upload_snapshot.targetSlot : m_view_lcd->targetSlot();
    sendClockGroup(mode, slot);
    if (mode != kModeClockSync)
        return;

    // The settings group carries the keyboard's sleep time and key response
    // as well: when the store cannot give them, it is not sent (the clock
    // has been set all the same).
    DeviceDB* db = DeviceDB::getDBInst();
    int dataMode = 0;
    int timeMode = 0;
    int sleepTime = 0;
    int keyResponseTime = 0;
    if (!m_view_lcd->GetDataTimeMode(dataMode, timeMode)
        || !db->readConfigNumber(kProfile, QStringLiteral("sleep_time"), sleepTime)
        || !db->readConfigNumber(kProfile, QStringLiteral("key_respondtime"), keyResponseTime))
        return;
    const DeviceSequences::Report settings =
        DeviceSequences::buildKeyboardSettingsReport(sleepTime, keyResponseTime, timeMode, dataMode);

    CommandGroup group;
    group.command(DeviceCommand::OpenWrite);
    group.command(DeviceCommand::Settings, 0, 1);
    ardel::deviceSleep(30);
    DeviceComm::GetInst()->setDeviceData(settings.data(), settings.size(), false);
    ardel::deviceSleep(30);
    group.command(DeviceCommand::Close);
}

void MainWindow::trd_SetLEDRGB565Data()
{
    // Runs on the upload worker and reads only the snapshot taken when the
    // upload started.
    const LcdUploadSnapshot snapshot = m_upload_snapshot;
    trd_TFTTimeSync(kModeUpload);

    ardel::lcd::ImageGeometry g;
    g.maxFrames = snapshot.maxFrames;
    g.headerSize = snapshot.headerSize;
    g.width = snapshot.screenWidth;
    g.height = snapshot.screenHeight;
    const int frames = std::min(snapshot.frameCount, snapshot.maxFrames);
    if (frames < 1 || g.width < 1 || g.height < 1 || g.headerSize < 2) {
        emit signal_lcddata_task(100);
        return;
    }

    // The buffer is sized for the frames counted on the GUI thread; the
    // renderer never writes past it, whatever the file holds by now.
    const size_t bufSize = static_cast<size_t>(ardel::lcd::imageBytes(g, frames)) + ardel::lcd::kPageSize;
    std::vector<unsigned char> image(bufSize, 0xFF);
    const int rendered = ViewTabLCD::GetImageRGB565Data(snapshot, frames, image.data(), image.size());
    if (rendered <= 0) {
        emit signal_lcddata_task(100);
        return;
    }
    // The count and the pages follow the frames actually rendered.
    image[0] = static_cast<unsigned char>(rendered);
    const int pages = ardel::lcd::pageCount(g, rendered);

    DeviceComm* dc = DeviceComm::GetInst();
    CommandGroup group;
    group.command(DeviceCommand::OpenWrite);
    ardel::deviceSleep(35);
    group.command(DeviceCommand::ScreenUpload, static_cast<uint8_t>(snapshot.targetSlot),
                static_cast<uint16_t>(pages));
    ardel::deviceSleep(35);

    bool failed = false;
    auto report = std::make_unique<ardel::lcd::PageReport>();
    for (int i = 0; i < pages; ++i) {
        if (m_upload_abort.load()) {
            failed = true;
            break;
        }
        ardel::lcd::buildPageReport(image.data(), i, *report);
        emit signal_lcddata_task(i * 100 / pages);
        if (!dc->setDeviceLCDData(report->data())) {
            // The keyboard has not taken the page: the rest would not make
            // an animation either.
            failed = true;
            break;
        }
    }
    std::vector<unsigned char>().swap(image);
    if (failed)
        m_upload_failed.store(true);
    else
        emit signal_lcddata_task(100);
    ardel::deviceSleep(80);
    group.command(DeviceCommand::Close);
}

void MainWindow::finishUpload()
{
    if (m_upload_failed.exchange(false) && !m_close_pending) {
        GData& g = GData::GDataInst();
        showMessage(g.GetLan(1260), g.GetLan(861));
    }
    if (m_close_pending) {
        m_close_pending = false;
        close();
    }
}
