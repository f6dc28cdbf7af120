#pragma once

#include <QColor>
#include <QPixmap>
#include <QString>
#include <QWidget>

// A hue bar with a draggable thumb; the thumb's position selects a fully
// saturated hue.
class PaletteBar : public QWidget
{
    Q_OBJECT
public:
    // ---- part of the interface, not called by the program
    // The whole class: the program makes none.
    explicit PaletteBar(QWidget* parent = nullptr);

    void setPixmap(QString path);
    QColor GetSelectColor();
    void SetSelectColor(QColor color);
    // The thumb's hue with saturation s / 200 and lightness 0.5.
    QColor PaletteHSLToRGB(int s);

signals:
    void signal_palettepar_value();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    int stripWidth() const;
    // Hue in degrees (0..359) of the thumb position.
    int thumbHue() const;
    void moveThumbTo(int x);

    QPixmap m_thumb;
    QColor m_selectColor;
    int m_thumbX = 180;
    bool m_dragging = false;
};
