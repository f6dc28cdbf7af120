/*
 * Replaces the look of a radio button while keeping its behaviour. Mouse and hover events go on to
 * QRadioButton, which keeps the checked state, and then request a repaint; paintEvent draws the
 * face from the colour and that state alone.
 */
#include "widgets/ColorButton.h"

#include <QPainter>

ColorButton::ColorButton(QWidget* parent)
    : QRadioButton(parent)
{
    setStyleSheet(QStringLiteral("QRadioButton {border:0px solid #000000; border-radius:0px;}"));
    // Clicked with the pointer only: a key never presses it.
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    show();
}

void ColorButton::setColor(QColor color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
}

void ColorButton::mousePressEvent(QMouseEvent* event)
{
    if (!isEnabled())
        return;
    QRadioButton::mousePressEvent(event);
    update();
}

void ColorButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (!isEnabled())
        return;
    QRadioButton::mouseReleaseEvent(event);
    update();
}

void ColorButton::enterEvent(QEvent* event)
{
    QRadioButton::enterEvent(event);
    if (isEnabled())
        update();
}

void ColorButton::leaveEvent(QEvent* event)
{
    QRadioButton::leaveEvent(event);
    if (isEnabled())
        update();
}

void ColorButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_color);
    if (isChecked()) {
        painter.setPen(QPen(QBrush(QColor(255, 255, 255)), 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        painter.setBrush(Qt::NoBrush);
        // The corners lie one pixel inside the edges to leave room for the 2-pixel pen: at width
        // 20 they are at x 1 and 18.
        painter.drawRect(QRect(QPoint(1, 1), QPoint(width() - 2, height() - 2)));
    }
}

void ColorButton::nextCheckState()
{
    // The base class changes the state first, so the repaint shows the new one.
    QRadioButton::nextCheckState();
    update();
}
