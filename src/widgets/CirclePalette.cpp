/*
 * Keeps a picked point and a selected colour in step for a wheel image, which is loaded once for
 * drawing and once for reading pixels. A press or drag goes through pickAt, which changes both
 * only when the pixel passes pickable. A press only repaints, an accepted move also emits
 * signal_palette_change_value, and the release emits signal_palette_value. SetSelectColor works
 * the other way, searching the image for a point that suits a given colour, and emits nothing.
 */
#include "widgets/CirclePalette.h"

#include <QMouseEvent>
#include <QPainter>

#include "widgets/SpriteFrames.h"

CirclePalette::CirclePalette(QWidget* parent)
    : QWidget(parent)
{
    setCursor(Qt::PointingHandCursor);
    show();
}

void CirclePalette::setPixmap(QString path)
{
    m_pixmap = QPixmap(path);
    m_image = QImage(path);
}

QColor CirclePalette::GetSelectColor()
{
    return m_selectColor;
}

namespace {

// Full opacity is required, so partly transparent edge pixels fail. The channel sum must reach 11:
// (4, 4, 3) passes, (3, 3, 4) does not.
bool pickable(const QColor& color)
{
    return color.alpha() == 255 && color.red() + color.green() + color.blue() >= 11;
}

} // namespace

void CirclePalette::SetSelectColor(QColor color)
{
    if (!color.isValid())
        return;
    m_selectColor = color.toRgb();
    m_selectColor.setAlpha(255);
    // The marker goes to the pickable pixel nearest to the colour (the
    // first of equally near ones); the disc shows the colour itself.
    qint64 best = -1;
    for (int y = 0; y < m_image.height(); ++y) {
        for (int x = 0; x < m_image.width(); ++x) {
            const QColor c = m_image.pixelColor(x, y);
            if (!pickable(c))
                continue;
            const qint64 dr = c.red() - m_selectColor.red();
            const qint64 dg = c.green() - m_selectColor.green();
            const qint64 db = c.blue() - m_selectColor.blue();
            const qint64 d = dr * dr + dg * dg + db * db;
            // The strict comparison keeps the first of equal distances in row order. For a wanted
            // (255, 0, 0), a pixel (250, 5, 0) scores 25 + 25 = 50.
            if (best < 0 || d < best) {
                best = d;
                m_pickPoint = QPoint(x, y);
                if (d == 0)
                    break;
            }
        }
        // The inner break leaves only the row, so an exact match has to end the outer loop here
        // too.
        if (best == 0)
            break;
    }
    update();
}

bool CirclePalette::pickAt(const QPoint& point)
{
    // Outside the image counts as an invalid, black colour: refused.
    if (!m_image.valid(point))
        return false;
    const QColor color = m_image.pixelColor(point);
    if (!pickable(color))
        return false;
    m_pickPoint = point;
    m_selectColor = color;
    return true;
}

void CirclePalette::mousePressEvent(QMouseEvent* event)
{
    m_dragging = true;
    if (pickAt(ardel::roundedPoint(event->localPos())))
        update();
}

void CirclePalette::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragging)
        return;
    if (pickAt(ardel::roundedPoint(event->localPos()))) {
        emit signal_palette_change_value(m_selectColor);
        update();
    }
}

void CirclePalette::mouseReleaseEvent(QMouseEvent*)
{
    // Sent even when the pointer is released off the wheel; it then carries the last accepted
    // colour.
    emit signal_palette_value(m_selectColor);
    m_dragging = false;
}

void CirclePalette::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.drawPixmap(0, 0, m_pixmap);

    // Until a colour is picked or set, the one under the pick point.
    if (!m_selectColor.isValid() && m_image.valid(m_pickPoint))
        m_selectColor = m_image.pixelColor(m_pickPoint);

    const int cx = width() / 2;
    const int cy = height() / 2;
    painter.setPen(m_selectColor);
    painter.setBrush(m_selectColor);
    // Both corners are inclusive, so the disc spans 70 pixels: at width 200 it runs from x 65 to
    // 134.
    painter.drawEllipse(QRect(QPoint(cx - 35, cy - 35), QPoint(cx + 34, cy + 34)));

    painter.setPen(QColor(255, 255, 255));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QRect(m_pickPoint, m_pickPoint + QPoint(9, 9)));
}
