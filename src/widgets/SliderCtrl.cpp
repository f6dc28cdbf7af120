/*
 * Keeps an integer value in a range and translates between it and a thumb position on a track.
 * layoutThumb turns the value into rectangles for paintEvent, and valueFromMouse turns a pointer
 * position into a value; a change of m_value must be followed by layoutThumb. signal_slider_change
 * is emitted when a press or drag changes the value, signal_slider_process on release of the left
 * button and on a wheel step, and setProcess emits neither.
 */
#include "widgets/SliderCtrl.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <climits>

#include "widgets/SpriteFrames.h"

SliderCtrl::SliderCtrl(QWidget* parent)
    : QWidget(parent)
{
    show();
}

void SliderCtrl::setPixmap(QString thumbPath, QString trackPath)
{
    ardel::loadFourFrames(thumbPath, m_thumbFrames);
    m_thumbWidth = m_thumbFrames[0].width();
    m_thumbHeight = m_thumbFrames[0].height();
    ardel::splitBarImage(QPixmap(trackPath), &m_trackFill, &m_trackBack);
    // Comes last, because the layout reads the thumb and track sizes loaded above.
    layoutThumb();
}

int SliderCtrl::clampToRange(int value) const
{
    // First the minimum, then the maximum: an inverted range gives the maximum.
    if (value < m_minimum)
        value = m_minimum;
    if (value > m_maximum)
        value = m_maximum;
    return value;
}

void SliderCtrl::setProcess(int value)
{
    value = clampToRange(value);
    if (value == m_value)
        return;
    m_value = value;
    layoutThumb();
    update();
}

int SliderCtrl::getProcess()
{
    return m_value;
}

void SliderCtrl::setMaxProcess(int maximum)
{
    m_maximum = maximum;
}

void SliderCtrl::setMinProcess(int minimum)
{
    m_minimum = minimum;
}

void SliderCtrl::layoutThumb()
{
    const int fillWidth = m_trackFill.width();
    // The track starts half a thumb in, so the middle of the thumb lies on the track position for
    // its value.
    m_trackRect = QRect(m_thumbWidth / 2, 0, fillWidth, m_trackFill.height());
    // An empty range has nowhere to go: the thumb stays at the track's start.
    const qint64 span = qint64(m_maximum) - m_minimum;
    qint64 x = 0;
    if (span != 0)
        x = (qint64(m_value) - m_minimum) * fillWidth / span;
    // With range 0 to 5, value 2 and a fill 200 wide, x is 80. The bound matters when a stored
    // range end has changed and m_value now lies outside.
    x = qBound<qint64>(0, x, fillWidth);
    m_thumbRect = QRect(int(x), 0, m_thumbWidth, m_thumbHeight);
}

void SliderCtrl::valueFromMouse(qreal mouseX)
{
    const int trackWidth = m_trackRect.width();
    // Without a track there is nothing to map onto.
    if (trackWidth <= 0)
        return;
    const qint64 x = ardel::roundHalfUp(mouseX);
    // The + 1 gives each value an equal share of the track: with range 0 to 5 and a track 200
    // wide, x = 100 gives 3 and x = 199 gives 5. At x = 200 the result is 6, which clampToRange
    // brings back to 5.
    qint64 v = (qint64(m_maximum) - m_minimum + 1) * x / trackWidth + m_minimum;
    v = qBound<qint64>(INT_MIN, v, INT_MAX);
    const int value = clampToRange(int(v));
    if (value == m_value)
        return;
    m_value = value;
    layoutThumb();
    emit signal_slider_change(m_value);
    update();
}

void SliderCtrl::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    setCursor(Qt::PointingHandCursor);
    m_dragging = true;
    m_state = 1;
    valueFromMouse(event->localPos().x());
    // Needed because valueFromMouse returns without a repaint when the value is unchanged, yet the
    // thumb frame has changed.
    update();
}

void SliderCtrl::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragging)
        return;
    valueFromMouse(event->localPos().x());
}

void SliderCtrl::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    setCursor(Qt::ArrowCursor);
    m_dragging = false;
    m_state = 0;
    emit signal_slider_process(m_value);
    update();
}

void SliderCtrl::wheelEvent(QWheelEvent* event)
{
    const int delta = event->angleDelta().y() != 0 ? event->angleDelta().y() : event->angleDelta().x();
    // 64 bits keep the step from overflowing at the ends of int.
    const qint64 stepped = qint64(m_value) + (delta >= 1 ? 1 : -1);
    const int value = clampToRange(int(qBound<qint64>(INT_MIN, stepped, INT_MAX)));
    if (value == m_value)
        return;
    m_value = value;
    layoutThumb();
    emit signal_slider_process(m_value);
    update();
}

void SliderCtrl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutThumb();
}

void SliderCtrl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect& track = m_trackRect;
    painter.drawPixmap(QRect(track.x(), track.y() + 4, track.width(), track.height()), m_trackBack);
    // The fill runs from the track's start to the thumb position.
    const int fillWidth = m_thumbRect.x();
    // The fill is tiled, so it is cropped at the thumb position rather than squeezed; a value of 0
    // draws none.
    if (m_value != 0 && fillWidth > 0 && !m_trackFill.isNull())
        painter.drawTiledPixmap(QRect(track.x(), track.y() + 2, fillWidth, track.height()), m_trackFill);
    painter.drawPixmap(m_thumbRect, m_thumbFrames[m_state]);

    painter.setPen(QColor(255, 255, 255));
    const int left = (width() - 1 - 99) / 2;
    painter.drawText(QRect(left, height() - 20, 100, 20), Qt::AlignCenter | Qt::TextWordWrap,
                     QString::number(m_value));
}
