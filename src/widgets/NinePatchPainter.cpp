/*
 * Cuts an image into eight border pieces and a centre, then scales the border pieces into a target
 * of another size. The constructor and paint share calculateNinePatchRects, once with the image's
 * size and once with the target's, so a piece and its target have the same index. The margins
 * given to paint may differ from those of the cut; a piece is scaled to its target either way.
 */
#include "widgets/NinePatchPainter.h"

#include <QPainter>

NinePatchPainterPrivate::NinePatchPainterPrivate(const QPixmap& image, int l, int t, int r, int b,
                                                 bool horizontal, bool vertical)
    : left(l)
    , top(t)
    , right(r)
    , bottom(b)
    , horizontalStretch(horizontal)
    , verticalStretch(vertical)
{
    const QList<QRect> rects = calculateNinePatchRects(image.rect(), l, t, r, b);
    // QPixmap::copy of an empty rectangle copies the whole image.
    for (int i = 0; i < PieceCount; ++i)
        pieces[i] = image.copy(rects.at(i));
}

QList<QRect> NinePatchPainterPrivate::calculateNinePatchRects(const QRect& rect, int l, int t, int r,
                                                              int b) const
{
    const int w = rect.width();
    const int h = rect.height();
    QList<QRect> rects;
    rects.reserve(PieceCount);
    // The order must follow the Piece enum, because the list index is used as the piece number. An
    // image of 100 by 40 with margins 6, 6, 30, 6 gives a top edge 64 wide, a left edge 28 high
    // and a centre of 64 by 28.
    rects << QRect(0, h - b, l, b)                 // bottom-left
          << QRect(0, t, l, h - t - b)             // left
          << QRect(0, 0, l, t)                     // top-left
          << QRect(l, 0, w - l - r, t)             // top
          << QRect(w - r, 0, r, t)                 // top-right
          << QRect(w - r, t, r, h - t - b)         // right
          << QRect(w - r, h - b, r, b)             // bottom-right
          << QRect(l, h - b, w - l - r, b)         // bottom
          << QRect(l, t, w - l - r, h - t - b);    // centre
    return rects;
}

QPixmap NinePatchPainterPrivate::scalePixmap(const QPixmap& image, const QSize& size) const
{
    return image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

NinePatchPainter::NinePatchPainter(const QPixmap& image, int left, int top, int right, int bottom,
                                   bool horizontalStretch, bool verticalStretch)
    : d(new NinePatchPainterPrivate(image, left, top, right, bottom, horizontalStretch, verticalStretch))
{
}

NinePatchPainter::~NinePatchPainter()
{
    delete d;
}

void NinePatchPainter::paint(QPainter* painter, const QRect& rect, int left, int top, int right,
                             int bottom) const
{
    if (!painter)
        return;
    const QList<QRect> targets = d->calculateNinePatchRects(rect, left, top, right, bottom);

    // A piece with nothing to draw or nowhere to go is skipped.
    auto scaledPiece = [&](int piece, QPixmap* out) {
        const QRect& target = targets.at(piece);
        // In a target 40 wide with side margins 6 and 40 the top and bottom edges come out -6 wide
        // and are skipped, while the corners are still drawn and overlap.
        if (target.isEmpty() || d->pieces[piece].isNull())
            return false;
        *out = d->scalePixmap(d->pieces[piece], target.size());
        return !out->isNull();
    };

    using P = NinePatchPainterPrivate;
    static const int corners[] = { P::TopLeft, P::BottomLeft, P::TopRight, P::BottomRight };
    static const int edges[] = { P::Left, P::Top, P::Right, P::Bottom };

    QPixmap scaled;
    for (int piece : corners) {
        if (scaledPiece(piece, &scaled))
            painter->drawPixmap(targets.at(piece), scaled);
    }
    // Each edge is already scaled to its target's size, so the tiling lays down a single copy.
    for (int piece : edges) {
        if (scaledPiece(piece, &scaled))
            painter->drawTiledPixmap(targets.at(piece), scaled, QPoint(0, 0));
    }
    // The centre stays as it was.
}
