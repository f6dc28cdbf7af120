/*
 * Turns a scroll position within 0..m_range into a thumb rectangle, and thumb movement back into a
 * position. SetRange goes from position to thumb and emits nothing; MoveRange goes the other way
 * and signals the new position. Dragging, clicks beside the thumb and ScrollRow end in MoveRange,
 * so they share its clamping. A resize runs SetRange again, because the thumb depends on the
 * height.
 */
#include "widgets/VerticalScroll.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

#include "widgets/SpriteFrames.h"

VerticalScroll::VerticalScroll(QWidget* parent)
    : CustomScroll(parent)
{
    show();
}

void VerticalScroll::SetRange()
{
    const int h = height();
    // A page of 0 means not set yet: it becomes the height, or a tenth of the range if the range
    // exceeds ten heights. Height 200 and range 3000 give a page of 300.
    if (m_page == 0) {
        m_page = h;
        if (m_range > 10 * qint64(h))
            m_page = m_range / 10;
    }
    // A shrunk range pulls the position back into 0..range.
    m_pos = qBound(0, m_pos, qMax(m_range, 0));

    const int length = thumbLength();
    double top = 0.0;
    // With height 200, thumb length 50, range 600 and position 300 the top is 150 * 0.5 = 75.
    if (m_range > 0)
        top = std::trunc(double(h - length) * (double(m_pos) / double(m_range)));
    if (top < 0.0)
        top = 0.0;
    m_thumb = QRect(QPoint(0, int(top)), QPoint(width() - 1, int(top) + length - 1));
    m_needScroll = m_page < m_range;
}

int VerticalScroll::MoveRange(int dy)
{
    if (dy == 0)
        return 0;
    const int h = height();
    const int room = h - thumbLength();
    // No room to travel (or nothing to scroll): the thumb stays.
    if (room <= 0 || m_range <= 0)
        return 0;
    if (dy < 0) {
        if (m_thumb.top() + dy < 0)
            dy = -m_thumb.top();
        if (dy == 0)
            return 0;
    } else {
        if (m_thumb.bottom() + dy > h - 1)
            dy = h - 1 - m_thumb.bottom();
        if (dy <= 0)
            return 0;
    }
    m_thumb.translate(0, dy);
    // The inverse of SetRange's mapping: with room 150 and range 600 a top of 85 gives position
    // 340. The 64-bit product cannot overflow.
    const qint64 pos = qint64(m_thumb.top()) * m_range / room;
    m_pos = int(qBound<qint64>(0, pos, m_range));
    emit signal_scroll_changepos(m_pos);
    update();
    return dy;
}

bool VerticalScroll::ScrollRow(int dy)
{
    return MoveRange(dy) != 0;
}

void VerticalScroll::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint point = ardel::roundedPoint(event->localPos());
    if (m_thumb.contains(point)) {
        m_mouseState = 2;
        m_lastY = point.y();
        return;
    }
    if (m_range <= 0)
        return;
    // One page expressed in thumb pixels: height 200, page 200 and range 600 give 66.
    const qint64 step = qint64(height()) * m_page / m_range;
    const int clamped = int(qBound<qint64>(0, step, INT_MAX));
    MoveRange(point.y() < m_thumb.top() ? -clamped : clamped);
}

void VerticalScroll::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_mouseState = 1;
    update();
}

void VerticalScroll::mouseMoveEvent(QMouseEvent* event)
{
    if (m_mouseState != 2)
        return;
    const int y = ardel::roundHalfUp(event->localPos().y());
    // Advances by the distance really moved. Once the thumb stops at an end, the pointer must come
    // back to the spot it grabbed before the thumb follows again.
    m_lastY += MoveRange(y - m_lastY);
}

void VerticalScroll::enterEvent(QEvent*)
{
    m_mouseState = 1;
    update();
}

void VerticalScroll::leaveEvent(QEvent*)
{
    m_mouseState = 0;
    update();
}

void VerticalScroll::paintEvent(QPaintEvent*)
{
    if (!m_needScroll)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::transparent);
    if (m_mouseState != 0) {
        painter.setBrush(QColor(62, 62, 62));
        painter.drawRect(QRect(2, 0, 2, height()));
    }
    painter.setBrush(QColor(160, 160, 160));
    painter.drawRoundedRect(QRect(m_thumb.left(), m_thumb.top(), m_thumb.right() - m_thumb.left(),
                                  m_thumb.bottom() - m_thumb.top()),
                            6, 6);
}

void VerticalScroll::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    SetRange();
}
