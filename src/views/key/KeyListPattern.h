#pragma once

#include <QMouseEvent>
#include <QPoint>
#include <QRect>
#include <QVector>

#include "widgets/SpriteFrames.h"

// Helpers of the Key tab's owner-drawn lists. Each list keeps heap items
// with the rectangle of their last paint, a hover index and a selected
// index; hover tracking and clicks use the rectangles of the last paint.
namespace ardel::keylist {

// The event position rounded to whole pixels.
inline QPoint eventPoint(const QMouseEvent* event)
{
    return QPoint(ardel::roundHalfUp(event->localPos().x()), ardel::roundHalfUp(event->localPos().y()));
}

// Hover tracking: a hovered item keeps the hover while the point stays in
// its rectangle; otherwise the first item whose rectangle holds the point
// takes it (-1 for none). Returns the new hover index.
template <typename Item, typename RectOf>
int trackHover(const QVector<Item*>& items, int hover, const QPoint& point, RectOf rectOf)
{
    if (hover >= 0 && hover < items.size() && rectOf(items[hover]).contains(point))
        return hover;
    for (int i = 0; i < items.size(); ++i) {
        if (rectOf(items[i]).contains(point))
            return i;
    }
    return -1;
}

} // namespace ardel::keylist
