#pragma once

#include <QPixmap>
#include <QRect>
#include <QString>
#include <QWidget>

// Horizontal slider with a sprite thumb over a two-part track image and the
// value printed below it.
class SliderCtrl : public QWidget
{
    Q_OBJECT
public:
    explicit SliderCtrl(QWidget* parent = nullptr);

    void setPixmap(QString thumbPath, QString trackPath);
    // Shows a value (clamped to the range) without emitting anything.
    void setProcess(int value);

    // ---- part of the interface, not called by the program
    int getProcess();
    // Store the range's end without laying out or repainting; it takes
    // effect at the next layout.
    void setMaxProcess(int maximum);
    void setMinProcess(int minimum);

signals:
    void signal_slider_change(int process);
    void signal_slider_process(int process);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    int clampToRange(int value) const;
    void layoutThumb();
    void valueFromMouse(qreal x);

    QPixmap m_thumbFrames[4];
    int m_state = 0;
    int m_thumbWidth = 0;
    int m_thumbHeight = 0;
    QPixmap m_trackFill;
    QPixmap m_trackBack;
    int m_value = 5;
    int m_minimum = 0;
    int m_maximum = 5;
    QRect m_thumbRect;
    QRect m_trackRect;
    bool m_dragging = false;
};
