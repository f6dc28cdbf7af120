// The screen's clock group and the animation upload (the settings group of
// its clock sync is sent beside the other settings report).

#include "device/DeviceSequences.h"

#include <QDateTime>

#include <algorithm>
#include <memory>
#include <vector>

#include "device/CommandGroup.h"
#include "device/DeviceComm.h"
#include "device/DeviceProtocol.h"
#include "device/DeviceSleep.h"
#include "device/ScreenImage.h"
#include "device/ScreenReports.h"

bool DeviceSequences::SetScreenClock(int mode, int slot, const QDateTime& local)
{
    DeviceComm* dc = DeviceComm::GetInst();
    const ardel::lcd::ClockReport report = ardel::lcd::buildClockReport(mode, slot, local);
    ardel::deviceSleep(30);
    bool ok = true;
    {
        CommandGroup group;
        ok = group.command(DeviceCommand::OpenWrite);
        ok = group.command(DeviceCommand::Clock, 0, 1) && ok;
        ok = dc->sendDataReport(report.data(), report.size()) && ok;
        ardel::deviceSleep(30);
        ok = group.command(DeviceCommand::Close) && ok;
    }
    ardel::deviceSleep(30);
    return ok;
}

bool DeviceSequences::SetScreenImage(const LcdUploadSnapshot& snapshot, const std::function<void(int)>& progress,
                                     const std::atomic<bool>& abort, bool* unreadable)
{
    if (unreadable)
        *unreadable = false;
    ardel::lcd::ImageGeometry g;
    g.maxFrames = snapshot.maxFrames;
    g.headerSize = snapshot.headerSize;
    g.width = snapshot.screenWidth;
    g.height = snapshot.screenHeight;
    if (g.width < 1 || g.height < 1 || g.headerSize < 2) {
        progress(100);
        return true;
    }
    // A file the preview could not count frames of, or one that renders
    // none by now, makes no animation: the user is told.
    auto noAnimation = [&] {
        progress(100);
        if (unreadable)
            *unreadable = true;
        return false;
    };
    const int frames = std::min(snapshot.frameCount, snapshot.maxFrames);
    if (frames < 1)
        return noAnimation();

    // The buffer is sized for the frames counted on the GUI thread; the
    // renderer never writes past it, whatever the file holds by now.
    const size_t bufSize = static_cast<size_t>(ardel::lcd::imageBytes(g, frames)) + ardel::lcd::kPageSize;
    std::vector<unsigned char> image(bufSize, 0xFF);
    const int rendered = ardel::lcd::renderSnapshot(snapshot, frames, image.data(), image.size());
    if (rendered <= 0)
        return noAnimation();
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
        if (abort.load()) {
            failed = true;
            break;
        }
        ardel::lcd::buildPageReport(image.data(), i, *report);
        progress(i * 100 / pages);
        if (!dc->setDeviceLCDData(report->data())) {
            // The keyboard has not taken the page: the rest would not make
            // an animation either.
            failed = true;
            break;
        }
    }
    std::vector<unsigned char>().swap(image);
    if (!failed)
        progress(100);
    ardel::deviceSleep(80);
    group.command(DeviceCommand::Close);
    return !failed;
}
