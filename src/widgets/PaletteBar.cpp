/*
 * Paints a strip of one-pixel hue columns and maps a thumb offset to a hue. The handlers share
 * m_thumbX, an offset counted from the strip's left end, which lies 5 pixels inside the widget.
 * Mouse and wheel move it, and paintEvent derives from it the colour that GetSelectColor reads.
 */
#include "widgets/PaletteBar.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include "widgets/SpriteFrames.h"

namespace {

QColor hueColor(int degrees)
{
    // C++ keeps the sign of a remainder, hence the second step: -30 becomes 330. The 360 that
    // thumbHue gives at the right end wraps to 0, red.
    return QColor::fromHslF(qreal(((degrees % 360) + 360) % 360) / 360.0, 1.0, 0.5);
}

// Gives one colour channel at position t on a hue circle of length 1: it rises from p to q in the
// first sixth, holds q up to a half, falls back by two thirds and then stays at p.
float hslComponent(float p, float q, float t)
{
    if (t < 0.0f)
        t += 1.0f;
    if (t > 1.0f)
        t -= 1.0f;
    if (6.0f * t < 1.0f)
        return p + (q - p) * 6.0f * t;
    if (2.0f * t < 1.0f)
        return q;
    if (3.0f * t < 2.0f)
        return p + (q - p) * (2.0f / 3.0f - t) * 6.0f;
    return p;
}

} // namespace

PaletteBar::PaletteBar(QWidget* parent)
    : QWidget(parent)
{
    setCursor(Qt::PointingHandCursor);
    show();
}

void PaletteBar::setPixmap(QString path)
{
    m_thumb = QPixmap(path);
}

QColor PaletteBar::GetSelectColor()
{
    return m_selectColor;
}

void PaletteBar::SetSelectColor(QColor color)
{
    m_selectColor = color;
    update();
}

int PaletteBar::stripWidth() const
{
    return width() - 10;
}

int PaletteBar::thumbHue() const
{
    // A bar too narrow for a strip has no hue range; it stays at red.
    const int strip = stripWidth();
    if (strip < 1)
        return 0;
    return m_thumbX * 360 / strip;
}

QColor PaletteBar::PaletteHSLToRGB(int s)
{
    const float hue = float(thumbHue()) / 360.0f;
    const float saturation = float(s) / 200.0f;
    if (saturation == 0.0f)
        return QColor(127, 127, 127);
    // These are the usual HSL terms for a lightness of 0.5. With s = 200, q is 1 and p is 0, so
    // hue 0 gives pure red.
    const float q = 0.5f + 0.5f * saturation;
    const float p = 1.0f - q;
    const float r = hslComponent(p, q, hue + 1.0f / 3.0f);
    const float g = hslComponent(p, q, hue);
    const float b = hslComponent(p, q, hue - 1.0f / 3.0f);
    auto channel = [](float v) { return qBound(0, int(v * 255.0f), 255); };
    return QColor(channel(r), channel(g), channel(b));
}

void PaletteBar::moveThumbTo(int x)
{
    const int w = width();
    if (x < 5)
        m_thumbX = 0;
    else if (x > w - 5)
        m_thumbX = qMax(stripWidth(), 0);
    else
        m_thumbX = x - 5;
}

void PaletteBar::mousePressEvent(QMouseEvent* event)
{
    const QPoint point = ardel::roundedPoint(event->localPos());
    // Tested before moveThumbTo changes m_thumbX: only a press on the thumb's old place starts a
    // drag, a press elsewhere just moves the thumb.
    if (QRect(QPoint(m_thumbX, 0), QPoint(m_thumbX + 9, height() - 1)).contains(point))
        m_dragging = true;
    moveThumbTo(point.x());
    update();
}

void PaletteBar::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragging)
        return;
    moveThumbTo(ardel::roundHalfUp(event->localPos().x()));
    update();
}

void PaletteBar::mouseReleaseEvent(QMouseEvent*)
{
    emit signal_palettepar_value();
    m_dragging = false;
}

void PaletteBar::wheelEvent(QWheelEvent* event)
{
    const int delta = event->angleDelta().y() != 0 ? event->angleDelta().y() : event->angleDelta().x();
    const int old = m_thumbX;
    m_thumbX = qBound(0, m_thumbX + (delta >= 1 ? 2 : -2), qMax(stripWidth(), 0));
    if (m_thumbX != old)
        update();
}

void PaletteBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int w = width();
    const int h = height();
    const int strip = stripWidth();
    if (strip >= 1) {
        for (int x = 5; x <= w - 6; ++x)
            painter.fillRect(QRect(x, h - 17, 1, 5), hueColor((x - 5) * 360 / strip));
    }
    painter.drawPixmap(m_thumbX, h - m_thumb.height() - 2, m_thumb);
    m_selectColor = hueColor(thumbHue());
}
