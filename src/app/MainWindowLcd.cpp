// The main window's screen sequences: the clock sync and the animation
// upload.

#include "app/MainWindow.h"

#include <algorithm>

void MainWindow::trd_TFTTimeSync(int mode)
{
    // The clock report comes with the LCD tab; nothing is sent yet.
    Q_UNUSED(mode);
}

void MainWindow::trd_SetLEDRGB565Data()
{
    // Runs on the upload worker and reads only the snapshot taken when the
    // upload started.
    const LcdUploadSnapshot snapshot = m_upload_snapshot;
    trd_TFTTimeSync(0x5A);
    const int frames = std::min(snapshot.frameCount, snapshot.maxFrames);
    if (frames < 1) {
        emit signal_lcddata_task(100);
        return;
    }
    // Rendering the animation comes with the LCD tab: until then nothing is
    // rendered, and the upload ends as a failed rendering does.
    emit signal_lcddata_task(100);
}
