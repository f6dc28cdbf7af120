#pragma once

#include <QSize>
#include <QString>
#include <QWidget>

class QFile;
class QLabel;
class QMovie;
class QTimer;

// Animation preview: plays a GIF centred in the widget, at its natural size
// when it fits and scaled down to fit when it does not. The owner stops
// m_movie and m_timer before playing another file.
class GIFPlayCtrl : public QWidget
{
    Q_OBJECT
public:
    explicit GIFPlayCtrl(QWidget* parent = nullptr);

    void playFile(QString path);

    QLabel* m_label = nullptr;
    QMovie* m_movie = nullptr;
    QTimer* m_timer = nullptr;
    // Size at which frames are shown; (-1, -1) until a file plays.
    QSize m_frameSize { -1, -1 };

public slots:
    void nextFrame();

private:
    // What the movie reads: opened as a regular file only, without waiting.
    QFile* m_file = nullptr;

    // The movie's delay to its next frame, never 0 ms.
    int frameDelay() const;
};
