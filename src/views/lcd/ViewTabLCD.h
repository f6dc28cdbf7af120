#pragma once

#include <QString>
#include <QWidget>

// What an upload uses of the LCD tab, copied on the GUI thread when the
// upload starts; the upload thread reads only this copy.
struct LcdUploadSnapshot
{
    QString gifPath;
    int maxFrames = 128;
    int headerSize = 256;
    int screenWidth = 128;
    int screenHeight = 128;
    int frameCount = 0;
    int targetSlot = 1;
};

// The LCD tab view, shown only for the screen models. The main window
// drives it through execute_task(): 600 loads the screen model, 601 sets
// the texts again. It emits 602 (clock sync) and 603 (upload) on
// signal_lcdview_task.
//
// This is the tab's frame with its screen geometry and target slot; the
// animation list, the preview and the buttons fill it in.
class ViewTabLCD : public QWidget
{
    Q_OBJECT
public:
    explicit ViewTabLCD(QWidget* parent = nullptr);
    ~ViewTabLCD() override;

    void init_ui();
    void uninit_ui();
    void execute_task(int task_cmd);
    void resetLanguage();

    void GetLCDInfo(int& maxFrames, int& headerSize, int& width, int& height) const;
    int GetFrameSize() const { return m_frame_count; }
    int targetSlot() const { return m_target_slot; }
    QString modelKey() const { return m_model_key; }

    LcdUploadSnapshot uploadSnapshot() const;

signals:
    void signal_lcdview_task(int task_cmd);

private:
    int m_max_frames = 128;
    int m_header_size = 256;
    int m_screen_width = 128;
    int m_screen_height = 128;
    QString m_model_key;
    QString m_gif_path;
    int m_frame_count = 0;
    int m_target_slot = 1;
};
