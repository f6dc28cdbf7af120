/*
 * Draws an on/off button from two sets of four frames and keeps its position in m_checked. Mouse
 * and hover events set m_state, the index of the frame that paintEvent takes from the set chosen
 * by m_checked. A left press flips the position before the base class sees the event.
 */
#include "widgets/SwitchButton.h"

#include <QMouseEvent>
#include <QPainter>

#include "widgets/SpriteFrames.h"

SwitchButton::SwitchButton(QWidget* parent)
    : QPushButton(parent)
{
    // Clicked with the pointer only: a key never presses it.
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    show();
}

void SwitchButton::setPixmap(QString onPath, QString offPath)
{
    ardel::loadFourFrames(onPath, m_onFrames);
    ardel::loadFourFrames(offPath, m_offFrames);
}

void SwitchButton::setCheck(bool on)
{
    m_checked = on;
    update();
}

void SwitchButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_checked = !m_checked;
    m_state = 2;
    update();
    QPushButton::mousePressEvent(event);
}

void SwitchButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_state = 1;
    update();
    QPushButton::mouseReleaseEvent(event);
}

void SwitchButton::enterEvent(QEvent* event)
{
    m_state = 1;
    update();
    QPushButton::enterEvent(event);
}

void SwitchButton::leaveEvent(QEvent* event)
{
    m_state = 0;
    update();
    QPushButton::leaveEvent(event);
}

void SwitchButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QPixmap* frames = m_checked ? m_onFrames : m_offFrames;
    // Frame 0 fixes the target rectangle, so the picture keeps its place and size in every state;
    // a frame of another size is scaled to it.
    painter.drawPixmap(QRect(QPoint(0, 0), frames[0].size()), frames[m_state]);
}
