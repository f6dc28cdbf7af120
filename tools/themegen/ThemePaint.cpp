/*
 * Draws the building blocks of the theme images with QPainter: sprite frames, boxes, characters,
 * line icons, the mark and keycaps. Characters take one path: buildGlyph fills strokes and dots in
 * unit coordinates, drawGlyph or drawGlyphCentred chooses the transform to pixels, and drawShape
 * paints the result. No state is kept between calls. The drawing functions that take a caller's
 * painter save and restore it, while prepare changes the painter's hints for good and has to be
 * called for each new painter.
 */
#include "ThemePaint.h"

#include <QLinearGradient>
#include <QTransform>
#include <QVector>

#include <algorithm>
#include <cmath>

namespace ardel::theme {

// Takes the colour by value, so shared palette constants stay as they are. Alpha runs from 0
// (clear) to 255 (opaque).
QColor withAlpha(QColor c, int alpha)
{
    c.setAlpha(alpha);
    return c;
}

QColor mix(const QColor& a, const QColor& b, qreal t)
{
    // Rounds to the nearest level: 0 to 255 at t = 0.5 gives 127.5, so 128. Keep t within 0 to 1;
    // beyond that a channel can leave 0 to 255, and QColor then becomes invalid.
    auto ch = [t](int x, int y) { return int(std::lround(x + (y - x) * t)); };
    return QColor(ch(a.red(), b.red()), ch(a.green(), b.green()), ch(a.blue(), b.blue()),
                  ch(a.alpha(), b.alpha()));
}

QImage canvas(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, so without this fill any spot a painter leaves untouched
    // would show garbage.
    image.fill(Qt::transparent);
    return image;
}

void prepare(QPainter& p)
{
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
}

void paintFrames(QImage& image, int count, const std::function<void(QPainter&, QSizeF, int)>& paintFrame)
{
    const int w = image.width();
    const int h = image.height();
    for (int i = 0; i < count; ++i) {
        // Multiplies before dividing to keep frame origins close to their exact place. The width
        // should be a multiple of count: 344 over 4 gives 86-pixel frames at 0, 86, 172 and 258,
        // while 10 over 4 gives 2-pixel frames at 0, 2, 5 and 7 and leaves columns 4 and 9
        // unpainted.
        const int x0 = i * w / count;
        const int fw = w / count;
        // A new painter per frame keeps one callback's pen, clip or transform out of the next. An
        // image takes one active painter at a time, so the caller must not hold its own open here.
        QPainter p(&image);
        prepare(p);
        // The clip is set before the translation because it is read in current coordinates; after
        // it, frame 1 at x 86 would be clipped from 172.
        p.setClipRect(QRect(x0, 0, fw, h));
        p.translate(x0, 0);
        paintFrame(p, QSizeF(fw, h), i);
    }
}

void roundedBox(QPainter& p, const QRectF& r, qreal radius, const QBrush& fill, const QColor& pen, qreal penWidth)
{
    p.save();
    // Width 0 has to become NoPen, since Qt draws a zero-width pen as a one-pixel line. A real
    // outline is centred on the edge of r, so half its width falls outside.
    if (penWidth > 0 && pen.isValid())
        p.setPen(QPen(pen, penWidth));
    else
        p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(r, radius, radius);
    p.restore();
}

// Qt's defaults are square caps and bevel joins. The round caps extend each open end by half the
// width.
QPen roundPen(const QColor& c, qreal width)
{
    QPen pen(c, width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

// ---- Stroke glyphs --------------------------------------------------------

namespace {

// A character in unscaled box units. Dots are kept apart from the strokes because they are filled
// discs whose size follows the pen, not the path.
struct GlyphShape {
    QPainterPath strokes;
    QVector<QPointF> dots;
};

// Appends to g, so pass an empty shape. Returns false and leaves g unchanged for a character
// without a case, such as a letter or a space. Strokes may leave the 6 x 10 box: brackets run from
// -0.4 to 10.4 and the comma reaches 11.
bool buildGlyph(QChar ch, GlyphShape& g)
{
    QPainterPath& s = g.strokes;
    auto dot = [&g](qreal x, qreal y) { g.dots.append(QPointF(x, y)); };
    switch (ch.unicode()) {
    case '0': s.addEllipse(QRectF(0.4, 0.0, 5.2, 10.0)); break;
    case '1':
        s.moveTo(1.3, 2.2); s.lineTo(3.2, 0.2); s.lineTo(3.2, 10.0);
        s.moveTo(1.2, 10.0); s.lineTo(5.2, 10.0);
        break;
    case '2':
        s.moveTo(0.6, 2.4); s.cubicTo(0.9, -0.5, 5.6, -0.7, 5.5, 2.6);
        s.cubicTo(5.4, 4.8, 1.8, 6.8, 0.4, 10.0); s.lineTo(5.8, 10.0);
        break;
    case '3':
        s.moveTo(0.6, 1.6); s.cubicTo(1.8, -0.4, 5.6, -0.2, 5.4, 2.5);
        s.cubicTo(5.3, 4.2, 3.9, 4.7, 2.4, 4.7);
        s.cubicTo(4.6, 4.7, 5.8, 5.8, 5.8, 7.3);
        s.cubicTo(5.8, 10.6, 1.4, 10.8, 0.3, 8.5);
        break;
    case '4':
        s.moveTo(4.4, 10.0); s.lineTo(4.4, 0.2); s.lineTo(0.2, 7.0); s.lineTo(5.9, 7.0);
        break;
    case '5':
        s.moveTo(5.5, 0.2); s.lineTo(1.2, 0.2); s.lineTo(0.8, 4.5);
        s.cubicTo(2.8, 3.3, 5.9, 3.8, 5.9, 6.9);
        s.cubicTo(5.9, 10.6, 1.3, 10.8, 0.3, 8.6);
        break;
    case '6':
        s.moveTo(5.1, 0.9); s.cubicTo(3.4, -0.7, 0.3, 0.0, 0.3, 7.0);
        // The stem ends at (0.3, 7.0), the leftmost point of this ellipse, so the two meet without
        // a gap.
        s.addEllipse(QRectF(0.3, 4.0, 5.4, 6.0));
        break;
    case '7':
        s.moveTo(0.3, 0.2); s.lineTo(5.7, 0.2); s.lineTo(2.2, 10.0);
        break;
    case '8':
        s.addEllipse(QRectF(0.8, 0.0, 4.4, 4.6));
        s.addEllipse(QRectF(0.3, 4.6, 5.4, 5.4));
        break;
    case '9':
        s.addEllipse(QRectF(0.3, 0.0, 5.4, 6.0));
        s.moveTo(5.7, 3.0); s.cubicTo(5.7, 10.0, 2.6, 10.7, 0.9, 9.1);
        break;
    case '!': s.moveTo(3.0, 0.2); s.lineTo(3.0, 6.6); dot(3.0, 9.4); break;
    case '@':
        s.addEllipse(QRectF(2.0, 3.4, 2.8, 3.6));
        s.moveTo(4.8, 3.4); s.lineTo(4.8, 6.0); s.cubicTo(4.8, 7.6, 6.8, 7.6, 6.8, 5.2);
        // arcTo first draws a line from the current point to the arc's start. The start is (6.8,
        // 5.2), exactly where the tail ended, so no stray line appears. The 300 degrees run
        // counter-clockwise and leave the lower right open.
        s.arcTo(QRectF(-0.6, 0.6, 7.4, 9.2), 0, 300);
        break;
    case '#':
        s.moveTo(2.2, 0.4); s.lineTo(1.2, 9.8); s.moveTo(4.9, 0.4); s.lineTo(3.9, 9.8);
        s.moveTo(0.3, 3.4); s.lineTo(5.9, 3.4); s.moveTo(0.0, 6.7); s.lineTo(5.6, 6.7);
        break;
    case '$':
        s.moveTo(5.3, 2.0); s.cubicTo(4.5, 0.3, 0.6, 0.5, 0.6, 2.8);
        s.cubicTo(0.6, 5.2, 5.6, 4.7, 5.6, 7.3);
        s.cubicTo(5.6, 9.9, 1.2, 9.9, 0.4, 8.0);
        s.moveTo(3.0, -0.8); s.lineTo(3.0, 10.8);
        break;
    case '%':
        s.addEllipse(QRectF(0.2, 0.2, 2.2, 3.0));
        s.addEllipse(QRectF(3.6, 6.8, 2.2, 3.0));
        s.moveTo(5.4, 0.2); s.lineTo(0.6, 9.8);
        break;
    case '^': s.moveTo(0.8, 4.2); s.lineTo(3.0, 0.4); s.lineTo(5.2, 4.2); break;
    case '&':
        s.moveTo(6.0, 10.0); s.lineTo(1.8, 4.4);
        s.cubicTo(0.8, 3.0, 1.2, 0.2, 3.0, 0.2);
        s.cubicTo(4.8, 0.2, 5.1, 2.6, 3.8, 3.7);
        s.lineTo(1.4, 5.7);
        s.cubicTo(-0.4, 7.3, 0.4, 10.0, 2.7, 10.0);
        s.cubicTo(4.1, 10.0, 5.2, 9.1, 5.9, 6.8);
        break;
    case '*':
        s.moveTo(3.0, 0.4); s.lineTo(3.0, 6.0);
        s.moveTo(0.6, 1.8); s.lineTo(5.4, 4.6);
        s.moveTo(0.6, 4.6); s.lineTo(5.4, 1.8);
        break;
    case '(': s.moveTo(4.2, -0.4); s.cubicTo(1.3, 2.2, 1.3, 7.8, 4.2, 10.4); break;
    case ')': s.moveTo(1.8, -0.4); s.cubicTo(4.7, 2.2, 4.7, 7.8, 1.8, 10.4); break;
    case '_': s.moveTo(0.2, 10.6); s.lineTo(5.8, 10.6); break;
    case '-': s.moveTo(1.0, 5.6); s.lineTo(5.0, 5.6); break;
    case '+':
        s.moveTo(0.6, 5.6); s.lineTo(5.4, 5.6); s.moveTo(3.0, 3.2); s.lineTo(3.0, 8.0);
        break;
    case '=':
        s.moveTo(0.6, 4.2); s.lineTo(5.4, 4.2); s.moveTo(0.6, 7.0); s.lineTo(5.4, 7.0);
        break;
    case '[':
        s.moveTo(4.2, -0.4); s.lineTo(1.8, -0.4); s.lineTo(1.8, 10.4); s.lineTo(4.2, 10.4);
        break;
    case ']':
        s.moveTo(1.8, -0.4); s.lineTo(4.2, -0.4); s.lineTo(4.2, 10.4); s.lineTo(1.8, 10.4);
        break;
    case '{':
    case '}': {
        QPainterPath b;
        b.moveTo(4.4, -0.4); b.cubicTo(2.6, -0.4, 2.8, 0.8, 2.8, 2.4); b.lineTo(2.8, 3.6);
        b.cubicTo(2.8, 4.6, 2.2, 5.0, 1.2, 5.0);
        b.cubicTo(2.2, 5.0, 2.8, 5.4, 2.8, 6.4); b.lineTo(2.8, 8.4);
        b.cubicTo(2.8, 10.0, 2.6, 10.4, 4.4, 10.4);
        // Both braces share one outline. The closing one is mirrored by x' = 6 - x, which moves
        // the point of the brace from 1.2 to 4.8.
        s = ch == '{' ? b : QTransform(-1, 0, 0, 1, 6, 0).map(b);
        break;
    }
    case '|': s.moveTo(3.0, -0.6); s.lineTo(3.0, 10.6); break;
    case '\\': s.moveTo(0.6, 0.0); s.lineTo(5.4, 10.0); break;
    case '/': s.moveTo(5.4, 0.0); s.lineTo(0.6, 10.0); break;
    case ':': dot(3.0, 3.6); dot(3.0, 9.4); break;
    case ';': dot(3.0, 3.6); s.moveTo(3.3, 8.8); s.lineTo(2.4, 11.0); break;
    case '"':
        s.moveTo(1.9, 0.2); s.lineTo(1.9, 3.2); s.moveTo(4.1, 0.2); s.lineTo(4.1, 3.2);
        break;
    case '\'': s.moveTo(3.0, 0.2); s.lineTo(3.0, 3.2); break;
    case '~':
        s.moveTo(0.3, 6.0); s.cubicTo(1.3, 3.6, 2.4, 3.8, 3.0, 5.0);
        s.cubicTo(3.6, 6.2, 4.7, 6.4, 5.7, 4.0);
        break;
    case '`': s.moveTo(2.0, 0.2); s.lineTo(4.0, 2.8); break;
    case '<': s.moveTo(5.4, 1.6); s.lineTo(0.6, 5.4); s.lineTo(5.4, 9.2); break;
    case '>': s.moveTo(0.6, 1.6); s.lineTo(5.4, 5.4); s.lineTo(0.6, 9.2); break;
    case ',': s.moveTo(3.3, 8.8); s.lineTo(2.4, 11.0); break;
    case '.': dot(3.0, 9.4); break;
    case '?':
        s.moveTo(0.6, 2.6); s.cubicTo(0.6, -0.7, 5.5, -0.7, 5.5, 2.6);
        s.cubicTo(5.5, 4.7, 3.0, 4.8, 3.0, 7.0);
        dot(3.0, 9.4);
        break;
    default:
        return false;
    }
    return true;
}

void drawShape(QPainter& p, const GlyphShape& g, const QTransform& t, const QColor& colour, qreal penWidth)
{
    p.save();
    p.setBrush(Qt::NoBrush);
    p.setPen(roundPen(colour, penWidth));
    // The path is mapped before it is stroked, so penWidth stays in the painter's units; scaling
    // the painter would thicken the pen too.
    p.drawPath(t.map(g.strokes));
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    // The dot radius grows with the pen and by half a pixel for each unit of scale above 1: pen 2
    // at scale 3 gives 1.5 + 1.0 = 2.5. Reading m11 as the scale relies on t having no rotation.
    const qreal r = penWidth * 0.75 + std::max(0.0, (t.m11() - 1.0) * 0.5);
    for (const QPointF& d : g.dots)
        p.drawEllipse(t.map(d), r, r);
    p.restore();
}

} // namespace

// Builds the shape and discards it, so the switch in buildGlyph remains the only list of supported
// characters.
bool hasGlyph(QChar c)
{
    GlyphShape g;
    return buildGlyph(c, g);
}

void drawGlyph(QPainter& p, QChar c, qreal cx, qreal top, qreal unit, const QColor& colour, qreal penWidth)
{
    GlyphShape g;
    if (!buildGlyph(c, g))
        return;
    QTransform t;
    // 3.0 is half the box width. Qt applies the later scale to points first, so the offset stays
    // in pixels: cx 20 and unit 2 span x 14 to 26, with the baseline at top + 20.
    t.translate(cx - 3.0 * unit, top);
    t.scale(unit, unit);
    drawShape(p, g, t, colour, penWidth);
}

void drawGlyphCentred(QPainter& p, QChar c, QPointF centre, qreal unit, const QColor& colour, qreal penWidth)
{
    GlyphShape g;
    if (!buildGlyph(c, g))
        return;
    // Takes the true bounds of the curves, without pen width. For '-' the centre is (3, 5.6), so
    // at unit 2 it is drawn higher than its place in the box would put it.
    QRectF ink = g.strokes.boundingRect();
    for (const QPointF& d : g.dots)
        ink = ink.isNull() ? QRectF(d, QSizeF(0, 0)) : ink.united(QRectF(d, QSizeF(0, 0)));
    QTransform t;
    t.translate(centre.x() - ink.center().x() * unit, centre.y() - ink.center().y() * unit);
    t.scale(unit, unit);
    drawShape(p, g, t, colour, penWidth);
}

// ---- Line icons -------------------------------------------------------------

void drawIcon(QPainter& p, Icon icon, const QRectF& b, const QColor& colour, qreal pw)
{
    // Each case only builds a path; the single drawPath at the end strokes it unfilled. Lines run
    // along the edges of b, so strokes reach about half of pw outside it.
    p.save();
    p.setPen(roundPen(colour, pw));
    p.setBrush(Qt::NoBrush);
    const qreal l = b.left(), t = b.top(), r = b.right(), btm = b.bottom();
    const qreal cx = b.center().x(), cy = b.center().y();
    const qreal head = std::min(b.width(), b.height()) * 0.34;
    QPainterPath path;
    switch (icon) {
    case Icon::Enter: {
        const qreal y = t + b.height() * 0.68;
        path.moveTo(r, t);
        path.lineTo(r, y);
        path.lineTo(l, y);
        path.moveTo(l + head, y - head);
        path.lineTo(l, y);
        path.lineTo(l + head, y + head);
        break;
    }
    case Icon::Backspace: {
        const qreal tip = b.height() * 0.5;
        path.moveTo(l, cy);
        path.lineTo(l + tip, t);
        path.lineTo(r, t);
        path.lineTo(r, btm);
        path.lineTo(l + tip, btm);
        path.closeSubpath();
        // Centres the cross on the rectangular part, right of the point, with a small shift. For l
        // 0, r 30, height 20 and pw 2 this is 20 + 0.4.
        const qreal xc = (l + tip + r) / 2.0 + pw * 0.2;
        const qreal k = b.height() * 0.2;
        path.moveTo(xc - k, cy - k); path.lineTo(xc + k, cy + k);
        path.moveTo(xc + k, cy - k); path.lineTo(xc - k, cy + k);
        break;
    }
    case Icon::Tab: {
        path.moveTo(l, cy);
        // Stopping 1.5 pen widths before the bar leaves a visible gap of half a pen width, as each
        // stroke covers half a width on its side.
        path.lineTo(r - pw * 1.5, cy);
        path.moveTo(r - pw * 1.5 - head, cy - head);
        path.lineTo(r - pw * 1.5, cy);
        path.lineTo(r - pw * 1.5 - head, cy + head);
        path.moveTo(r, t);
        path.lineTo(r, btm);
        break;
    }
    case Icon::CapsLock:
    case Icon::Shift: {
        // Caps Lock uses the Shift arrow, shortened by 26% of the height to make room for the line
        // below it.
        const qreal bottom = icon == Icon::CapsLock ? btm - b.height() * 0.26 : btm;
        const qreal mid = t + (bottom - t) * 0.52;
        const qreal stem = b.width() * 0.22;
        path.moveTo(cx, t);
        path.lineTo(r, mid);
        path.lineTo(cx + stem, mid);
        path.lineTo(cx + stem, bottom);
        path.lineTo(cx - stem, bottom);
        path.lineTo(cx - stem, mid);
        path.lineTo(l, mid);
        path.closeSubpath();
        if (icon == Icon::CapsLock) {
            path.moveTo(cx - stem, btm);
            path.lineTo(cx + stem, btm);
        }
        break;
    }
    case Icon::ArrowUp:
    case Icon::ArrowDown:
    case Icon::ArrowLeft:
    case Icon::ArrowRight: {
        // Drawn pointing up, then turned.
        QTransform turn;
        turn.translate(cx, cy);
        // Positive angles turn clockwise because y points down. Translating first makes the centre
        // the pivot.
        turn.rotate(icon == Icon::ArrowUp ? 0 : icon == Icon::ArrowRight ? 90 : icon == Icon::ArrowDown ? 180 : 270);
        const qreal half = std::min(b.width(), b.height()) / 2.0;
        QPainterPath a;
        a.moveTo(0, half);
        // Ends short of the apex so that the shaft's round cap does not stick out beyond the head.
        a.lineTo(0, -half + pw * 0.5);
        a.moveTo(-half * 0.72, -half * 0.28);
        a.lineTo(0, -half);
        a.lineTo(half * 0.72, -half * 0.28);
        path = turn.map(a);
        break;
    }
    case Icon::EmptyTriangle:
        path.moveTo(l, t);
        path.lineTo(r, t);
        path.lineTo(cx, btm);
        path.closeSubpath();
        break;
    }
    p.drawPath(path);
    p.restore();
}

void drawMark(QPainter& p, const QRectF& box, const QColor& colour)
{
    // Fits a 10 x 10 grid to the shorter side and centres it: a 226x150 box gives u = 15 and 38
    // pixels free on either side.
    const qreal u = std::min(box.width(), box.height()) / 10.0;
    const QPointF o(box.center().x() - 5 * u, box.center().y() - 5 * u);
    auto at = [&](qreal x, qreal y) { return o + QPointF(x * u, y * u); };
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    // A bold chevron with a square "key" under its apex.
    QPainterPath chevron;
    chevron.moveTo(at(5.0, 0.9));
    chevron.lineTo(at(9.3, 9.1));
    chevron.lineTo(at(7.2, 9.1));
    chevron.lineTo(at(5.0, 4.8));
    chevron.lineTo(at(2.8, 9.1));
    chevron.lineTo(at(0.7, 9.1));
    chevron.closeSubpath();
    p.drawPath(chevron);
    p.drawRoundedRect(QRectF(at(4.1, 6.6), at(5.9, 8.4)), 0.35 * u, 0.35 * u);
    p.restore();
}

void drawKeycap(QPainter& p, const QRectF& r, const QColor& face, qreal radius)
{
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(face.darker(150));
    p.drawRoundedRect(r, radius, radius);
    // Leaves 9% of the skirt visible at each side, 6% above and 18% below. The skirt must be
    // painted first, as the face covers its middle.
    const QRectF top(r.left() + r.width() * 0.09, r.top() + r.height() * 0.06, r.width() * 0.82,
                     r.height() * 0.76);
    QLinearGradient g(top.topLeft(), top.bottomLeft());
    g.setColorAt(0, face.lighter(112));
    g.setColorAt(1, face);
    p.setBrush(g);
    p.drawRoundedRect(top, radius * 0.8, radius * 0.8);
    p.restore();
}

} // namespace ardel::theme
