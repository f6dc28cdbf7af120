/*
 * Turns pointer events into the state of m_look, which holds the images and caption and does the
 * painting. Each handler sets the state, requests a repaint and then lets QPushButton handle the
 * event, so clicked() comes from the base class.
 */
#include "widgets/IconButton.h"

#include <QMouseEvent>
#include <QPainter>

IconButton::IconButton(QWidget* parent, QString caption)
    : QPushButton(parent)
{
    m_look.caption = caption;
    // Clicked with the pointer only: a key never presses it.
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    show();
}

void IconButton::setBkgPixmap(QString path, int count)
{
    m_look.setBkgPixmap(path, count);
}

void IconButton::setIconPixmap(QString path, int count, QRect iconRect)
{
    m_look.setIconPixmap(path, count, iconRect);
}

void IconButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_look.state = 2;
    update();
    QPushButton::mousePressEvent(event);
}

void IconButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_look.state = 1;
    update();
    QPushButton::mouseReleaseEvent(event);
}

void IconButton::enterEvent(QEvent* event)
{
    m_look.state = 1;
    update();
    QPushButton::enterEvent(event);
}

void IconButton::leaveEvent(QEvent* event)
{
    m_look.state = 0;
    update();
    QPushButton::leaveEvent(event);
}

void IconButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // right() is the icon's last column: an icon at x 10, 20 wide, ends at 29 and the caption
    // starts at 39. An unset iconRect has right() -1, so the caption then starts at 9.
    m_look.paint(painter, size(), QRect(QPoint(m_look.iconRect.right() + 10, 0), QPoint(width() - 1, height() - 1)), Qt::AlignLeft | Qt::AlignVCenter);
}
