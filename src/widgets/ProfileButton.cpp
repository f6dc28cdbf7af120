/*
 * Keeps a visual state in m_look (0 at rest, 1 under the pointer, 2 pressed) that the mouse, enter
 * and leave handlers set before a repaint; the look object does the drawing, and QPushButton
 * supplies the click behaviour.
 */
#include "widgets/ProfileButton.h"

#include <QMouseEvent>
#include <QPainter>

ProfileButton::ProfileButton(QWidget* parent, QString caption)
    : QPushButton(parent)
{
    m_look.caption = caption;
    // Clicked with the pointer only: a key never presses it.
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    show();
}

void ProfileButton::setBkgPixmap(QString path, int count)
{
    m_look.setBkgPixmap(path, count);
}

void ProfileButton::setIconPixmap(QString path, int count, QRect iconRect)
{
    m_look.setIconPixmap(path, count, iconRect);
}

void ProfileButton::SetTitle(QString title)
{
    m_look.caption = title;
    update();
}

void ProfileButton::mousePressEvent(QMouseEvent* event)
{
    // Other buttons stop here and do not reach QPushButton, so they cause neither a state change
    // nor a click.
    if (event->button() != Qt::LeftButton)
        return;
    m_look.state = 2;
    update();
    QPushButton::mousePressEvent(event);
}

void ProfileButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Set before the base handler, which emits clicked(): a slot then finds the button already
    // back in its hover state.
    m_look.state = 1;
    update();
    QPushButton::mouseReleaseEvent(event);
}

void ProfileButton::enterEvent(QEvent* event)
{
    m_look.state = 1;
    update();
    QPushButton::enterEvent(event);
}

void ProfileButton::leaveEvent(QEvent* event)
{
    m_look.state = 0;
    update();
    QPushButton::leaveEvent(event);
}

void ProfileButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    m_look.paint(painter, size(), rect(), Qt::AlignCenter);
}
