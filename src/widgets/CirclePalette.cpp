#include "widgets/CirclePalette.h"

#include <QMouseEvent>
#include <QPainter>

#include "widgets/SpriteFrames.h"

CirclePalette::CirclePalette(QWidget* parent)
    : QWidget(parent)
{
    setCursor(Qt::PointingHandCursor);
    show();
}

void CirclePalette::setPixmap(QString path)
{
    m_pixmap = QPixmap(path);
    m_image = QImage(path);
}

QColor CirclePalette::GetSelectColor()
{
    return m_selectColor;
}

void CirclePalette::SetSelectColor(QColor color)
{
    m_selectColor = color;
    update();
}

bool CirclePalette::pickAt(const QPoint& point)
{
    // Outside the image counts as an invalid, black colour: refused.
    if (!m_image.valid(point))
        return false;
    const QColor color = m_image.pixelColor(point);
    if (color.alpha() != 255 || color.red() + color.green() + color.blue() < 11)
        return false;
    m_pickPoint = point;
    m_selectColor = color;
    return true;
}

void CirclePalette::mousePressEvent(QMouseEvent* event)
{
    m_dragging = true;
    if (pickAt(ardel::roundedPoint(event->localPos())))
        update();
}

void CirclePalette::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragging)
        return;
    if (pickAt(ardel::roundedPoint(event->localPos()))) {
        emit signal_palette_change_value(m_selectColor);
        update();
    }
}

void CirclePalette::mouseReleaseEvent(QMouseEvent*)
{
    emit signal_palette_value(m_selectColor);
    m_dragging = false;
}

void CirclePalette::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.drawPixmap(0, 0, m_pixmap);

    if (m_image.valid(m_pickPoint))
        m_selectColor = m_image.pixelColor(m_pickPoint);

    const int cx = width() / 2;
    const int cy = height() / 2;
    painter.setPen(m_selectColor);
    painter.setBrush(m_selectColor);
    painter.drawEllipse(QRect(QPoint(cx - 35, cy - 35), QPoint(cx + 34, cy + 34)));

    painter.setPen(QColor(255, 255, 255));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QRect(m_pickPoint, m_pickPoint + QPoint(9, 9)));
}
