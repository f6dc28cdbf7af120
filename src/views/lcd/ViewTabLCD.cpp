#include "views/lcd/ViewTabLCD.h"

#include "device/SupportedModels.h"
#include "widgets/GData.h"

ViewTabLCD::ViewTabLCD(QWidget* parent)
    : QWidget(parent)
{
    setPalette(QPalette(QColor(0x1e, 0x1e, 0x1e)));
    setAutoFillBackground(true);
}

ViewTabLCD::~ViewTabLCD()
{
    uninit_ui();
}

void ViewTabLCD::init_ui()
{
}

void ViewTabLCD::uninit_ui()
{
}

void ViewTabLCD::execute_task(int task_cmd)
{
    switch (task_cmd) {
    case 600: {
        // Sent only for a model with a screen; any other keeps what it had.
        const ScreenGeometry* screen = modelScreen(GData::GDataInst().m_device_type);
        if (!screen)
            break;
        m_max_frames = screen->maxFrames;
        m_header_size = screen->headerSize;
        m_screen_width = screen->width;
        m_screen_height = screen->height;
        m_model_key = QString::fromUtf8(screen->folder);
        m_gif_path = QStringLiteral(":/theme/theme1/led/%1/0.gif").arg(m_model_key);
        break;
    }
    case 601:
        resetLanguage();
        break;
    default:
        break;
    }
}

void ViewTabLCD::resetLanguage()
{
}

void ViewTabLCD::GetLCDInfo(int& maxFrames, int& headerSize, int& width, int& height) const
{
    maxFrames = m_max_frames;
    headerSize = m_header_size;
    width = m_screen_width;
    height = m_screen_height;
}

LcdUploadSnapshot ViewTabLCD::uploadSnapshot() const
{
    LcdUploadSnapshot s;
    s.gifPath = m_gif_path;
    s.maxFrames = m_max_frames;
    s.headerSize = m_header_size;
    s.screenWidth = m_screen_width;
    s.screenHeight = m_screen_height;
    s.frameCount = m_frame_count;
    s.targetSlot = m_target_slot;
    return s;
}
