#pragma once

#include <QPixmap>
#include <QPoint>
#include <QString>
#include <QVector>

namespace ardel {

// Cuts an image into count equal frames side by side: frame i starts at
// x = i * W / count and is W / count wide, full height (integer division; the
// rightmost W mod count columns belong to no frame). An image that is null
// or narrower than count pixels gives null frames.
QVector<QPixmap> cutFrames(const QPixmap& image, int count);

// The kit's four-frame sprite (normal, hover, pressed, disabled) loaded from
// path into frames[0..3]. A path that does not load gives null frames.
void loadFourFrames(const QString& path, QPixmap frames[4]);

// The two halves of a bar image stacked vertically: the top half (the fill)
// and the bottom half (the background), H / 2 high each. A null image or one
// lower than 2 pixels gives null halves.
void splitBarImage(const QPixmap& image, QPixmap* top, QPixmap* bottom);

// Rounds a mouse coordinate to the nearest integer, halves upward.
int roundHalfUp(qreal value);
// A mouse position rounded to whole pixels, both coordinates as roundHalfUp.
QPoint roundedPoint(const QPointF& position);

} // namespace ardel
