/*
 * Draws one tab from the four frames of a sprite. Pointer events set m_state, while setTabCheck
 * sets m_checked, which paintEvent ranks above m_state. A click does not change m_checked here;
 * the caller does that through setTabCheck.
 */
#include "widgets/tabButton.h"

#include <QMouseEvent>
#include <QPainter>

#include "widgets/SpriteFrames.h"

tabButton::tabButton(QWidget* parent)
    : QPushButton(parent)
{
    // Clicked with the pointer only: a key never presses it.
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    show();
}

void tabButton::setPixmap(QString path)
{
    ardel::loadFourFrames(path, m_frames);
}

void tabButton::setTabCheck(bool checked)
{
    m_checked = checked;
    update();
}

void tabButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_state = 2;
    update();
    QPushButton::mousePressEvent(event);
}

void tabButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_state = 1;
    update();
    QPushButton::mouseReleaseEvent(event);
}

void tabButton::enterEvent(QEvent* event)
{
    // A disabled button keeps the frame it has while the pointer passes over it.
    if (!isEnabled())
        return;
    m_state = 1;
    update();
    QPushButton::enterEvent(event);
}

void tabButton::leaveEvent(QEvent* event)
{
    if (!isEnabled())
        return;
    m_state = 0;
    update();
    QPushButton::leaveEvent(event);
}

void tabButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QPixmap& frame = m_frames[m_checked ? 2 : m_state];
    // Drawn unscaled: a frame 40 wide in a button 100 wide starts at 30, and one wider than the
    // button starts at a negative x and is cropped on both sides.
    painter.drawPixmap((width() - frame.width()) / 2, (height() - frame.height()) / 2, frame);
}
