/*
 * Draws a two-image button entirely by itself. The mouse, enter and leave handlers record a
 * pointer state (0 normal, 1 hovered, 2 pressed), request a repaint and pass the event on to
 * QPushButton, which still decides when clicked() is emitted.
 */
#include "widgets/FuncButton.h"

#include <QMouseEvent>
#include <QPainter>

FuncButton::FuncButton(QWidget* parent, QString caption)
    : QPushButton(parent)
    , m_caption(caption)
{
    // Clicked with the pointer only: a key never presses it.
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    show();
}

void FuncButton::setPixmap(QString normal, QString active)
{
    m_normal = QPixmap(normal);
    m_active = QPixmap(active);
}

void FuncButton::setCheck(bool checked)
{
    // Separate from QPushButton's own checked state: isChecked() does not reflect it and toggled()
    // is not emitted.
    m_checked = checked;
    update();
}

void FuncButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_state = 2;
    update();
    QPushButton::mousePressEvent(event);
}

void FuncButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_state = 1;
    update();
    QPushButton::mouseReleaseEvent(event);
}

void FuncButton::enterEvent(QEvent* event)
{
    m_state = 1;
    update();
    QPushButton::enterEvent(event);
}

void FuncButton::leaveEvent(QEvent* event)
{
    m_state = 0;
    update();
    QPushButton::leaveEvent(event);
}

void FuncButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const bool active = m_checked || m_state == 1 || m_state == 2;
    const QPixmap& image = active ? m_active : m_normal;
    const int w = width();
    const int h = height();
    painter.drawPixmap((w - image.width()) / 2, (h - image.height()) / 2, image);

    if (!m_caption.isEmpty()) {
        painter.setFont(QFont(QStringLiteral("Arial"), 12));
        painter.setPen(active ? QColor(0x1E, 0x1E, 0x1E) : QColor(100, 100, 100));
        // The corner points are inclusive: at a height of 100 the caption is centred in rows 64 to
        // 88, 25 pixels high.
        painter.drawText(QRect(QPoint(0, h - 36), QPoint(w - 1, h - 12)), Qt::AlignCenter, m_caption);
    }
}
