/*
 * Cuts sprite images into frames or halves and rounds pointer positions for the widgets. An image
 * that cannot be cut gives null pixmaps instead of an error.
 */
#include "widgets/SpriteFrames.h"

#include <cmath>

namespace ardel {

QVector<QPixmap> cutFrames(const QPixmap& image, int count)
{
    // Sized up front, so even the early returns give count entries; loadFourFrames relies on that
    // to index four.
    QVector<QPixmap> frames(qMax(count, 0));
    if (count < 1 || image.isNull())
        return frames;
    const int frameWidth = image.width() / count;
    // QPixmap::copy of an empty rectangle would copy the whole image.
    if (frameWidth < 1 || image.height() < 1)
        return frames;
    // An image 10 wide cut in 4 gives frames 2 wide starting at 0, 2, 5 and 7.
    for (int i = 0; i < count; ++i)
        frames[i] = image.copy(i * image.width() / count, 0, frameWidth, image.height());
    return frames;
}

void loadFourFrames(const QString& path, QPixmap frames[4])
{
    const QVector<QPixmap> cut = cutFrames(QPixmap(path), 4);
    for (int i = 0; i < 4; ++i)
        frames[i] = cut.at(i);
}

void splitBarImage(const QPixmap& image, QPixmap* top, QPixmap* bottom)
{
    // An odd height loses its last row: 9 gives two halves of 4.
    const int half = image.height() / 2;
    if (image.isNull() || half < 1 || image.width() < 1) {
        *top = QPixmap();
        *bottom = QPixmap();
        return;
    }
    *top = image.copy(0, 0, image.width(), half);
    *bottom = image.copy(0, half, image.width(), half);
}

int roundHalfUp(qreal value)
{
    // Halves go up even below zero: -1.5 gives -1, where std::round gives -2.
    return static_cast<int>(std::floor(value + 0.5));
}

QPoint roundedPoint(const QPointF& position)
{
    return QPoint(roundHalfUp(position.x()), roundHalfUp(position.y()));
}

} // namespace ardel
