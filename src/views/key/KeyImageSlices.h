#pragma once

#include <QPixmap>
#include <QRect>

class QPainter;

namespace ardel {

// Draws a key's background image into r. An image at least 40 pixels wide
// and more than 2 pixels narrower than r is cut into three slices (20-pixel
// ends, the middle stretched), kept in left, middle and right; any other
// image is drawn stretched to r. A null image draws nothing.
void drawKeyImageSlices(QPainter& painter, const QPixmap& image, const QRect& r,
                        QPixmap& left, QPixmap& middle, QPixmap& right);

} // namespace ardel
