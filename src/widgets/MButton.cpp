/*
 * Paints a caption button from four sprite frames, either as they are or through one nine-patch
 * painter per frame. The pointer handlers ignore a disabled button; otherwise they set the state,
 * request a repaint and pass the event to QPushButton, which emits clicked(). The painters are
 * owned here, built in setPixmap() and freed in the destructor.
 */
#include "widgets/MButton.h"

#include <QMouseEvent>
#include <QPainter>

#include "widgets/NinePatchPainter.h"
#include "widgets/SpriteFrames.h"

MButton::MButton(QWidget* parent)
    : QPushButton(parent)
{
    setStyleSheet(QStringLiteral("QPushButton {border:0px solid #000000; border-radius:0px;}"));
    // Clicked with the pointer only: a key never presses it.
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    m_colors[0] = QColor(255, 255, 255);
    m_colors[1] = QColor(255, 255, 255);
    m_colors[2] = QColor(255, 255, 255);
    m_colors[3] = QColor(128, 128, 128);
    show();
}

MButton::~MButton()
{
    // Taken by reference so that the null is written back to the array.
    for (NinePatchPainter*& painter : m_painters) {
        delete painter;
        painter = nullptr;
    }
}

void MButton::setPixmap(QString path, int border)
{
    ardel::loadFourFrames(path, m_frames);
    m_border = border;
    // Painters from an earlier call may remain, but paintEvent() checks m_border first and does
    // not use them.
    if (border <= 0)
        return;
    for (int i = 0; i < 4; ++i) {
        // A repeated call replaces the painters; on the first call the pointers are null and
        // delete does nothing.
        delete m_painters[i];
        m_painters[i] = new NinePatchPainter(m_frames[i], border, border, border, border, true, true);
    }
}

void MButton::setColor(QColor normal, QColor hover, QColor pressed)
{
    // Entry 3, the disabled colour, keeps the value set in the constructor.
    m_colors[0] = normal;
    m_colors[1] = hover;
    m_colors[2] = pressed;
}

void MButton::mousePressEvent(QMouseEvent* event)
{
    if (!isEnabled() || event->button() != Qt::LeftButton)
        return;
    m_state = 2;
    update();
    QPushButton::mousePressEvent(event);
}

void MButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (!isEnabled() || event->button() != Qt::LeftButton)
        return;
    m_state = 1;
    update();
    QPushButton::mouseReleaseEvent(event);
}

void MButton::enterEvent(QEvent* event)
{
    if (!isEnabled())
        return;
    m_state = 1;
    update();
    QPushButton::enterEvent(event);
}

void MButton::leaveEvent(QEvent* event)
{
    if (!isEnabled())
        return;
    m_state = 0;
    update();
    QPushButton::leaveEvent(event);
}

void MButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // m_state runs only from 0 to 2, so index 3 is reached only through the disabled case.
    const int frame = isEnabled() ? m_state : 3;
    // Before setPixmap() the border is 0, so the other branch draws a null pixmap, which paints
    // nothing.
    if (m_border > 0 && m_painters[frame])
        m_painters[frame]->paint(&painter, QRect(0, 0, width(), height()), m_border, m_border, m_border, m_border);
    else
        painter.drawPixmap(0, 0, m_frames[frame]);

    if (!text().isEmpty()) {
        // The caption is drawn after the frame so that it lies on top of it.
        painter.setPen(isEnabled() ? m_colors[m_state] : m_colors[3]);
        painter.drawText(rect(), Qt::AlignCenter, text());
    }
}
