#pragma once

#include <QList>
#include <QPixmap>
#include <QRect>
#include <QSize>

class QPainter;

// The cut pieces of one nine-patch image. The painter keeps one of these; it
// is visible here so that the rectangle layout can be checked on its own.
class NinePatchPainterPrivate
{
public:
    NinePatchPainterPrivate(const QPixmap& image, int left, int top, int right, int bottom,
                            bool horizontalStretch, bool verticalStretch);

    // The nine target rectangles for a rectangle of rect's size laid out from
    // (0, 0): bottom-left, left, top-left, top, top-right, right, bottom-right,
    // bottom, centre. Nothing is clamped: a negative extent gives an empty
    // rectangle.
    QList<QRect> calculateNinePatchRects(const QRect& rect, int left, int top, int right, int bottom) const;

    // The image scaled to size, ignoring the aspect ratio, smoothly.
    QPixmap scalePixmap(const QPixmap& image, const QSize& size) const;

    enum Piece {
        BottomLeft = 0,
        Left,
        TopLeft,
        Top,
        TopRight,
        Right,
        BottomRight,
        Bottom,
        Centre,
        PieceCount
    };

    int left;
    int top;
    int right;
    int bottom;
    // Kept as given; painting always stretches.
    bool horizontalStretch;
    bool verticalStretch;
    QPixmap pieces[PieceCount];
};

// Paints one skin image over a rectangle of any size while the borders keep
// their thickness: corners and edges are scaled into place, the centre is
// left alone.
class NinePatchPainter
{
public:
    NinePatchPainter(const QPixmap& image, int left, int top, int right, int bottom,
                     bool horizontalStretch = true, bool verticalStretch = true);
    ~NinePatchPainter();

    NinePatchPainter(const NinePatchPainter&) = delete;
    NinePatchPainter& operator=(const NinePatchPainter&) = delete;

    // Paints into a rectangle of rect's size whose top-left corner is the
    // painter's origin, laid out with the margins given here.
    void paint(QPainter* painter, const QRect& rect, int left, int top, int right, int bottom) const;

private:
    NinePatchPainterPrivate* d;
};
