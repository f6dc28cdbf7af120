/*
 * Draws a key image into a rectangle, keeping its left and right ends 20 pixels wide when the key
 * is wider than the image.
 */
#include "views/key/KeyImageSlices.h"

#include <QPainter>

namespace ardel {

void drawKeyImageSlices(QPainter& painter, const QPixmap& image, const QRect& r,
                        QPixmap& left, QPixmap& middle, QPixmap& right)
{
    if (image.isNull())
        return;
    // A 60 pixel image on a 100 pixel key keeps both ends and stretches its middle from 20 to 60.
    // Otherwise the whole image is scaled and the three pixmaps stay unchanged.
    if (r.width() - image.width() > 2 && image.width() >= 40) {
        const int h = image.height();
        left = image.copy(0, 0, 20, h);
        middle = image.copy(20, 0, image.width() - 40, h);
        right = image.copy(image.width() - 20, 0, 20, h);
        painter.drawPixmap(QRect(r.left(), r.top(), 20, r.height()), left);
        painter.drawPixmap(QRect(r.left() + 20, r.top(), r.width() - 40, r.height()), middle);
        painter.drawPixmap(QRect(r.left() + r.width() - 20, r.top(), 20, r.height()), right);
        return;
    }
    painter.drawPixmap(r, image);
}

} // namespace ardel
