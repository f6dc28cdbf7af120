/*
 * Draws one of four sprite frames and handles clicks itself. Press and release do not reach
 * QPushButton, so its pressed() and released() signals stay silent and clicked() is emitted by the
 * release handler; enter and leave are still passed on.
 */
#include "widgets/ImageButton.h"

#include <QMouseEvent>
#include <QPainter>

#include "widgets/SpriteFrames.h"

ImageButton::ImageButton(QWidget* parent)
    : QPushButton(parent)
{
    setStyleSheet(QStringLiteral("QPushButton {border:0px solid #000000; border-radius:0px;}"));
    // Clicked with the pointer only: a key never presses it.
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    show();
}

void ImageButton::setPixmap(QString path)
{
    ardel::loadFourFrames(path, m_frames);
}

void ImageButton::mousePressEvent(QMouseEvent* event)
{
    if (!isEnabled() || event->button() != Qt::LeftButton)
        return;
    m_state = 2;
    update();
}

void ImageButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (!isEnabled() || event->button() != Qt::LeftButton)
        return;
    m_state = 1;
    update();
    // The base class never saw the press, so it would not emit this signal itself.
    emit clicked(false);
}

void ImageButton::enterEvent(QEvent* event)
{
    if (!isEnabled())
        return;
    m_state = 1;
    update();
    QPushButton::enterEvent(event);
}

void ImageButton::leaveEvent(QEvent* event)
{
    if (!isEnabled())
        return;
    m_state = 0;
    update();
    QPushButton::leaveEvent(event);
}

void ImageButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Frames 0 to 2 follow the pointer state; frame 3 is for the disabled button.
    painter.drawPixmap(0, 0, m_frames[isEnabled() ? m_state : 3]);
}
