#pragma once

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QPoint>
#include <QString>
#include <QWidget>

// Colour wheel: pressing or dragging on an opaque, not near-black pixel of
// the wheel image picks its colour. The selected colour is shown as a disc in
// the middle and the pick point as a small ring. A colour set from outside
// (SetSelectColor) is shown as it is, with the ring on the wheel's nearest
// pixel; until a colour is picked or set, the first paint selects the colour
// under the default pick point.
class CirclePalette : public QWidget
{
    Q_OBJECT
public:
    explicit CirclePalette(QWidget* parent = nullptr);

    void setPixmap(QString path);
    QColor GetSelectColor();
    void SetSelectColor(QColor color);

signals:
    void signal_palette_change_value(QColor clr);
    void signal_palette_value(QColor clr);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Picks the pixel under the mouse when it is acceptable.
    bool pickAt(const QPoint& point);

    QPixmap m_pixmap;
    QImage m_image;
    QColor m_selectColor;
    QPoint m_pickPoint { 140, 30 };
    bool m_dragging = false;
};
