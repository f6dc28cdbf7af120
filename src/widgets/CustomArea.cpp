/*
 * Stores a colour and, on each paint, fills the widget's full current width and height with it.
 */
#include "widgets/CustomArea.h"

#include <QPainter>

CustomArea::CustomArea(QWidget* parent)
    : QWidget(parent)
{
    show();
}

void CustomArea::setAreaColor(QColor color)
{
    m_color = color;
}

void CustomArea::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(QRect(0, 0, width(), height()), m_color);
}
