#pragma once

#include <QString>
#include <QWidget>

#include <cstddef>
#include <functional>

#include "device/ScreenImage.h"

class CustomArea;
class GIFPlayCtrl;
class LedGifList;
class MButton;
class QLabel;
class QMovie;

// The LCD tab view, shown only for the screen models: the animation list
// (two built-in GIFs and the imported ones) with Import and Delete, the
// preview, Sync Time and the four upload buttons. The main window drives it
// through execute_task(): 600 loads the screen model, 601 sets the texts
// again. It emits 602 (clock sync) and 603 (upload) on signal_lcdview_task;
// it never talks to the keyboard.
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

    void PlayGIF(QString path);
    void loadLEDData();

    // The two stored display formats (0 when a value is not a number);
    // false when the store could not give one of them (that one is 0).
    bool GetDataTimeMode(int& dataMode, int& timeMode);

    // Renders the snapshot's GIF into buf (bufSize bytes, 0xFF-filled by the
    // caller) for at most frameLimit frames: the delay bytes and the frames,
    // never byte 0. The frames rendered, or -1 when the file cannot be used.
    // Reads nothing but its arguments, so the upload thread may call it.
    static int GetImageRGB565Data(const LcdUploadSnapshot& snapshot, int frameLimit, unsigned char* buf,
                                  size_t bufSize);

    int targetSlot() const { return m_target_slot; }
    QString modelKey() const { return m_model_key; }
    QString gifPath() const { return m_gif_path; }
    LcdUploadSnapshot uploadSnapshot() const;

    // The folder of the current model's imported animations.
    QString importFolder() const;

    // Asks for the file to import (by default the GIF file dialog); an empty
    // function restores the dialog.
    using FileChooser = std::function<QString(QWidget* parent)>;
    static void setFileChooser(FileChooser chooser);

    // ---- part of the interface, not called by the program
    // The screen's frame limit, header size and size, and the frame count
    // of the shown file (the upload reads them from its snapshot instead).
    void GetLCDInfo(int& maxFrames, int& headerSize, int& width, int& height) const;
    int GetFrameSize() const { return m_frame_count; }

    LedGifList* gifList() const { return m_list; }
    GIFPlayCtrl* preview() const { return m_preview; }
    MButton* importButton() const { return m_btn_import; }
    MButton* deleteButton() const { return m_btn_delete; }
    MButton* syncTimeButton() const { return m_btn_timesync; }
    MButton* uploadButton(int slot) const { return slot >= 0 && slot < 4 ? m_btn_send[slot] : nullptr; }

signals:
    void signal_lcdview_task(int task_cmd);

public slots:
    void slot_ledgiflist_leftbuttondown(QString file_path);
    void slot_click_import_gif();
    void slot_click_delete_gif();
    void slot_click_timesync();
    void slot_click_sendkb0();
    void slot_click_sendkb1();
    void slot_click_sendkb2();
    void slot_click_sendkb3();

private:
    void sendToSlot(int slot);
    void showMessage(const QString& text, const QString& title);
    bool removeImportedCopy(const QString& path) const;

    int m_max_frames = 128;
    int m_header_size = 256;
    int m_screen_width = 128;
    int m_screen_height = 128;
    QString m_model_key;
    QString m_gif_path;
    int m_frame_count = 0;
    int m_target_slot = 1;

    QLabel* m_title = nullptr;
    CustomArea* m_separator_h = nullptr;
    CustomArea* m_separator_v = nullptr;
    LedGifList* m_list = nullptr;
    QLabel* m_preview_background = nullptr;
    GIFPlayCtrl* m_preview = nullptr;
    QMovie* m_movie = nullptr;
    MButton* m_btn_delete = nullptr;
    MButton* m_btn_import = nullptr;
    MButton* m_btn_timesync = nullptr;
    MButton* m_btn_send[4] = { nullptr, nullptr, nullptr, nullptr };
};
