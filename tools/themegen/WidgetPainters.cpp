// Painters of the widget kit's skins and of the small view icons.

#include "Painters.h"
#include "ThemePaint.h"

#include <QLinearGradient>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

namespace ardel::theme {

namespace {

// Glyph colour of an icon button by frame: normal, hover, pressed, disabled.
QColor iconColour(int frame)
{
    // Frame 3 has no case of its own, so any index outside 0 to 2 also gets the disabled grey.
    switch (frame) {
    case 0: return QColor(176, 176, 176);
    case 1: return colour::accent;
    case 2: return colour::accentDeep;
    default: return QColor(72, 72, 72);
    }
}

} // namespace

// The frame count 4 is a literal here, as in the other sprite painters below, and `e.frames` is
// not read. A table entry with another count would not change what is painted.
QImage paintComboBox(const ThemeEntry& e)
{
    QImage img = canvas(e.width, e.height);
    // All four frames alike: thin translucent outline, open inside, and the
    // drop-down triangle within the rightmost 30 columns.
    paintFrames(img, 4, [](QPainter& p, QSizeF s, int) {
        // The half-pixel inset puts the centre of the 1-pixel outline on pixel centres, so the
        // line fills one row or column instead of straddling two.
        roundedBox(p, QRectF(0.5, 0.5, s.width() - 1, s.height() - 1), 3, Qt::NoBrush,
                   QColor(255, 255, 255, 110), 1.0);
        // 15 is the middle of those 30 columns, so the triangle runs from 20 to 10 pixels before
        // the right edge whatever the frame width.
        const qreal cx = s.width() - 15, cy = s.height() / 2.0;
        QPainterPath tri;
        tri.moveTo(cx - 5, cy - 2.5);
        tri.lineTo(cx + 5, cy - 2.5);
        tri.lineTo(cx, cy + 3);
        tri.closeSubpath();
        p.fillPath(tri, QColor(150, 150, 150));
    });
    return img;
}

// Paints one image without a frame loop. The triangle has a fixed size of 9 by 5 pixels and only
// its centre follows the table size, so a larger entry gets more empty space and not a larger
// arrow.
QImage paintComboArrow(const ThemeEntry& e)
{
    QImage img = canvas(e.width, e.height);
    QPainter p(&img);
    prepare(p);
    const qreal cx = e.width / 2.0, cy = e.height / 2.0;
    QPainterPath tri;
    tri.moveTo(cx - 4.5, cy - 2.5);
    tri.lineTo(cx + 4.5, cy - 2.5);
    tri.lineTo(cx, cy + 2.5);
    tri.closeSubpath();
    p.fillPath(tri, QColor(205, 205, 205));
    return img;
}

// Builds the picture in layers whose order matters: the bordered box first, then the clip, the
// glow, the stripe and its shadow line. The stripe comes after the box and so covers its top
// border.
QImage paintDialogBackground(const ThemeEntry& e)
{
    QImage img = canvas(e.width, e.height);
    QPainter p(&img);
    prepare(p);
    const QRectF r(0.5, 0.5, e.width - 1, e.height - 1);
    QLinearGradient g(0, 0, 0, e.height);
    g.setColorAt(0, QColor(42, 42, 42));
    g.setColorAt(1, QColor(33, 33, 33));
    roundedBox(p, r, 6, g, QColor(64, 64, 64), 1.0);
    // A warm glow in the upper left and the accent stripe along the top.
    QPainterPath clip;
    clip.addRoundedRect(r, 6, 6);
    // The fills below are plain rectangles over the full width. Without this clip they would
    // colour the corners outside the rounded outline. It stays in force for the rest of the
    // painting.
    p.setClipPath(clip);
    // Centre and radius both follow the width: at 400 pixels wide the glow is centred at x = 48
    // and fades out over 220 pixels. Past the radius the gradient keeps its last stop, which has
    // alpha 0, so the box shows unchanged there.
    QRadialGradient glow(QPointF(e.width * 0.12, 0), e.width * 0.55);
    glow.setColorAt(0, withAlpha(colour::accent, 22));
    glow.setColorAt(1, withAlpha(colour::accent, 0));
    p.fillRect(QRectF(0, 0, e.width, e.height), glow);
    QLinearGradient stripe(0, 0, e.width, 0);
    stripe.setColorAt(0, colour::accentDeep);
    stripe.setColorAt(0.5, colour::accent);
    stripe.setColorAt(1, colour::accentDeep);
    p.fillRect(QRectF(0, 0, e.width, 3), stripe);
    // Darkens row 3, directly below the stripe in rows 0 to 2, to set the stripe off from the
    // body.
    p.fillRect(QRectF(0, 3, e.width, 1), QColor(0, 0, 0, 70));
    return img;
}

// `param` selects the look of the normal frame only; hover, pressed and disabled are the same for
// every variant. A new variant therefore needs just another branch under `default`.
QImage paintCaptionButton(const ThemeEntry& e)
{
    QImage img = canvas(e.width, e.height);
    const int variant = e.param;
    // Frames 0 and 3 dark, 1 and 2 light; the borders stay within the
    // 16-pixel nine-patch corners.
    paintFrames(img, 4, [variant](QPainter& p, QSizeF s, int f) {
        const QRectF r(0.5, 0.5, s.width() - 1, s.height() - 1);
        QColor fill, edge;
        switch (f) {
        case 1: fill = colour::accent; edge = colour::accent; break;
        // darker(106) divides the brightness by 1.06, so the edge is only slightly deeper than the
        // fill.
        case 2: fill = colour::accentDeep; edge = colour::accentDeep.darker(106); break;
        case 3:
            fill = QColor(38, 38, 38);
            edge = QColor(54, 54, 54);
            break;
        default:
            // Variant 1 is a lighter grey, variant 2 a dark fill with a translucent accent edge,
            // and any other value falls back to the plain grey with the brighter grey edge.
            if (variant == 1) { fill = QColor(56, 56, 56); edge = QColor(76, 76, 76); }
            else if (variant == 2) { fill = QColor(36, 36, 36); edge = withAlpha(colour::accent, 175); }
            else { fill = QColor(44, 44, 44); edge = QColor(98, 98, 98); }
            break;
        }
        roundedBox(p, r, 5, fill, edge, 1.0);
        if (f == 0 || f == 1) {
            // A faint light along the top edge.
            p.setPen(QPen(withAlpha(Qt::white, f == 0 ? 16 : 70), 1.0));
            // The ends stay 5 pixels from the sides, the same as the corner radius, so the line
            // stops where the corners begin to curve. At y = 1.5 it fills the row just inside the
            // border.
            p.drawLine(QPointF(5, 1.5), QPointF(s.width() - 5, 1.5));
        }
    });
    return img;
}

// `param` 0 draws the cross and any other value the horizontal bar. The glyph coordinates are
// fixed around (10, 10), so they are centred only in a 20 by 20 frame, while the hover and pressed
// backgrounds follow the frame size.
QImage paintWindowButton(const ThemeEntry& e)
{
    QImage img = canvas(e.width, e.height);
    const bool close = e.param == 0;
    paintFrames(img, 4, [close](QPainter& p, QSizeF s, int f) {
        QColor glyph = f == 0 ? QColor(165, 165, 165) : f == 1 ? colour::text : f == 2 ? colour::ink : QColor(70, 70, 70);
        // Only hover and pressed get a background; the normal and disabled frames hold nothing but
        // the glyph. The box must come before the glyph, which it would otherwise cover.
        if (f == 1)
            roundedBox(p, QRectF(0, 0, s.width(), s.height()), 4, QColor(62, 62, 62));
        if (f == 2)
            roundedBox(p, QRectF(0, 0, s.width(), s.height()), 4, colour::accent);
        if (close) {
            p.setPen(roundPen(glyph, 1.6));
            p.drawLine(QPointF(6, 6), QPointF(14, 14));
            p.drawLine(QPointF(14, 6), QPointF(6, 14));
        } else {
            // With flat caps and a width of 2 around y = 10, the bar fills exactly rows 9 and 10
            // from x = 5 to 15. Round caps would lengthen it by a pixel at each end.
            p.setPen(QPen(glyph, 2.0, Qt::SolidLine, Qt::FlatCap));
            p.drawLine(QPointF(5, 10), QPointF(15, 10));
        }
    });
    return img;
}

QImage paintDeviceButton(const ThemeEntry& e)
{
    QImage img = canvas(e.width, e.height);
    // Only 1 means the right-pointing button; every other value gives the left-pointing one.
    const bool next = e.param == 1;
    paintFrames(img, 4, [next](QPainter& p, QSizeF s, int f) {
        const QRectF r(2.5, 1.5, s.width() - 5, s.height() - 3);
        QColor fill, edge, glyph;
        switch (f) {
        case 0: fill = QColor(46, 46, 46); edge = QColor(70, 70, 70); glyph = QColor(215, 215, 215); break;
        case 1: fill = colour::accent; edge = colour::accent; glyph = colour::ink; break;
        case 2: fill = colour::accentDeep; edge = colour::accentDeep; glyph = colour::ink; break;
        default: fill = QColor(36, 36, 36); edge = QColor(48, 48, 48); glyph = QColor(80, 80, 80); break;
        }
        roundedBox(p, r, 5, fill, edge, 1.0);
        const qreal cx = s.width() / 2.0, cy = s.height() / 2.0;
        // Mirrors the chevron about the centre. With d = 1 the tip lies at cx - 2.5 and points
        // left; with d = -1 it lies at cx + 2.5 and points right.
        const qreal d = next ? -1.0 : 1.0;
        QPainterPath chevron;
        chevron.moveTo(cx + 2.5 * d, cy - 5);
        chevron.lineTo(cx - 2.5 * d, cy);
        chevron.lineTo(cx + 2.5 * d, cy + 5);
        p.setPen(roundPen(glyph, 2.0));
        p.drawPath(chevron);
    });
    return img;
}

// `param` 0 is the up arrow, 1 the down arrow, 2 the bin and anything else the clear glyph. The
// arrow codes are the reverse of those in paintEventIcon, so they can't be shared between the two.
// Glyph positions are fixed for a 20 by 20 frame.
QImage paintEventButton(const ThemeEntry& e)
{
    QImage img = canvas(e.width, e.height);
    const int which = e.param;
    paintFrames(img, 4, [which](QPainter& p, QSizeF s, int f) {
        if (f == 1)
            roundedBox(p, QRectF(0, 0, s.width(), s.height()), 4, QColor(56, 56, 56));
        if (f == 2)
            roundedBox(p, QRectF(0, 0, s.width(), s.height()), 4, QColor(44, 44, 44));
        const QColor c = iconColour(f);
        switch (which) {
        case 0: drawIcon(p, Icon::ArrowUp, QRectF(4, 4, 12, 12), c, 1.8); break;
        case 1: drawIcon(p, Icon::ArrowDown, QRectF(4, 4, 12, 12), c, 1.8); break;
        case 2: {
            // A bin: lid with handle, tapering body, two ribs.
            p.setPen(roundPen(c, 1.5));
            p.drawLine(QPointF(4.5, 6), QPointF(15.5, 6));
            // The handle is left open: both its ends stand on the lid line at y = 6, which closes
            // the shape.
            QPainterPath handle;
            handle.moveTo(8, 6); handle.lineTo(8, 4); handle.lineTo(12, 4); handle.lineTo(12, 6);
            p.drawPath(handle);
            QPainterPath body;
            body.moveTo(6, 6); body.lineTo(7, 16); body.lineTo(13, 16); body.lineTo(14, 6);
            p.drawPath(body);
            p.setPen(roundPen(c, 1.2));
            // The ribs lean inwards by 0.2 pixels towards the bottom, following the sides of the
            // body, which narrow from 6..14 to 7..13.
            p.drawLine(QPointF(9, 8.8), QPointF(9.2, 13.4));
            p.drawLine(QPointF(11, 8.8), QPointF(10.8, 13.4));
            break;
        }
        default: {
            // Clear: a list whose lines shorten, and a cross.
            p.setPen(roundPen(c, 1.6));
            p.drawLine(QPointF(3.5, 5.5), QPointF(14.5, 5.5));
            p.drawLine(QPointF(3.5, 10), QPointF(10, 10));
            p.drawLine(QPointF(3.5, 14.5), QPointF(8, 14.5));
            // The cross takes x 11.8 to 16 and y 10.8 to 15, the space left free because the lower
            // two lines end at 10 and 8.
            p.drawLine(QPointF(11.8, 10.8), QPointF(16, 15));
            p.drawLine(QPointF(16, 10.8), QPointF(11.8, 15));
            break;
        }
        }
    });
    return img;
}

// Each `param` value has its own glyph with mostly fixed coordinates, and the glyphs assume
// different frame widths: the keyboard is laid out around x = 15, the screen around x = 16.
// Changing an entry's size in the table means adjusting its glyph here.
QImage paintTabIcon(const ThemeEntry& e)
{
    QImage img = canvas(e.width, e.height);
    const int which = e.param;
    paintFrames(img, 4, [which](QPainter& p, QSizeF s, int f) {
        const QColor c = f == 0 ? QColor(120, 120, 120) : f == 1 ? QColor(228, 228, 228)
                       : f == 2 ? colour::accent : QColor(62, 62, 62);
        // Every case starts with this outline pen and no brush. Cases with solid parts switch to a
        // brush without a pen and must set a pen again before drawing lines, or the lines would
        // not show.
        p.setPen(roundPen(c, 1.5));
        p.setBrush(Qt::NoBrush);
        switch (which) {
        case 0: { // keyboard
            p.drawRoundedRect(QRectF(0.75, 0.75, s.width() - 1.5, s.height() - 1.5), 2.5, 2.5);
            p.setPen(Qt::NoPen);
            p.setBrush(c);
            for (int i = 0; i < 6; ++i)
                p.drawRoundedRect(QRectF(4 + 4 * i, 3.6, 2.2, 2.2), 0.5, 0.5);
            // The second row has one key less and starts 2 pixels further right, half of the
            // 4-pixel pitch, which gives the staggered look of a keyboard.
            for (int i = 0; i < 5; ++i)
                p.drawRoundedRect(QRectF(6 + 4 * i, 7.4, 2.2, 2.2), 0.5, 0.5);
            p.setPen(roundPen(c, 1.6));
            p.drawLine(QPointF(9, 12.2), QPointF(21, 12.2));
            break;
        }
        case 1: { // macro: a record mark beside an event list
            p.drawEllipse(QPointF(7.5, s.height() / 2.0), 6.2, 6.2);
            p.setPen(Qt::NoPen);
            p.setBrush(c);
            p.drawEllipse(QPointF(7.5, s.height() / 2.0), 2.6, 2.6);
            p.setPen(roundPen(c, 1.6));
            p.drawLine(QPointF(17.5, 3.8), QPointF(28.5, 3.8));
            p.drawLine(QPointF(17.5, 8.5), QPointF(26, 8.5));
            p.drawLine(QPointF(17.5, 13.2), QPointF(23, 13.2));
            break;
        }
        case 2: { // screen on a stand, showing a small landscape
            // The height is fixed at 15.5, so the screen ends at y = 16.5 and leaves room for the
            // stand from 17 to 20 and the foot at 20.5.
            p.drawRoundedRect(QRectF(1, 1, s.width() - 2, 15.5), 2.5, 2.5);
            p.setPen(Qt::NoPen);
            p.setBrush(c);
            p.drawEllipse(QPointF(9.5, 6), 1.7, 1.7);
            QPainterPath hills;
            hills.moveTo(4, 13.5);
            hills.lineTo(11, 8.2);
            hills.lineTo(15.5, 11.4);
            hills.lineTo(20, 7);
            hills.lineTo(28, 13.5);
            hills.closeSubpath();
            p.drawPath(hills);
            p.setPen(roundPen(c, 1.5));
            p.drawLine(QPointF(16, 17), QPointF(16, 20));
            p.drawLine(QPointF(10.5, 20.5), QPointF(21.5, 20.5));
            break;
        }
        default: { // gear
            const QPointF o(s.width() / 2.0, s.height() / 2.0);
            const int teeth = 8;
            QPainterPath gear;
            for (int i = 0; i < teeth; ++i) {
                const qreal a = i * 2 * M_PI / teeth;
                // One tooth and its gap take a step of 45 degrees. The tooth's foot spans 0.30 of
                // a step to either side of its middle at radius 9.6, and its tip 0.17 at radius
                // 12.8. The remaining 0.40, or 18 degrees, is the straight gap to the next tooth.
                const qreal step = 2 * M_PI / teeth;
                const QList<QPair<qreal, qreal>> pts = {
                    {a - step * 0.30, 9.6}, {a - step * 0.17, 12.8}, {a + step * 0.17, 12.8}, {a + step * 0.30, 9.6}};
                for (int k = 0; k < pts.size(); ++k) {
                    const QPointF q = o + QPointF(std::cos(pts[k].first) * pts[k].second,
                                                  std::sin(pts[k].first) * pts[k].second);
                    // Only the very first of the 32 points opens the path. Starting again at each
                    // tooth would break the outline into separate pieces, and the gaps between the
                    // teeth would be lost.
                    if (i == 0 && k == 0)
                        gear.moveTo(q);
                    else
                        gear.lineTo(q);
                }
            }
            gear.closeSubpath();
            // The pen adds 0.8 to the tip radius of 12.8, so the gear needs a frame of at least
            // 27.2 pixels in both directions to stay uncut.
            p.setPen(roundPen(c, 1.6));
            p.drawPath(gear);
            p.drawEllipse(o, 4.2, 4.2);
            break;
        }
        }
    });
    return img;
}

QImage paintSwitch(const ThemeEntry& e)
{
    QImage img = canvas(e.width, e.height);
    const bool on = e.param == 1;
    paintFrames(img, 4, [on](QPainter& p, QSizeF s, int f) {
        QColor track, knob;
        if (on) {
            // The arrays are indexed by the frame number in the order normal, hover, pressed,
            // disabled, and hold exactly four entries, so the frame count above can't grow without
            // extending them.
            const QColor tracks[4] = {colour::accent, colour::accentHover, colour::accentDeep, QColor(98, 86, 72)};
            const QColor knobs[4] = {QColor(34, 34, 34), QColor(22, 22, 22), QColor(22, 22, 22), QColor(60, 60, 60)};
            track = tracks[f];
            knob = knobs[f];
        } else {
            const QColor tracks[4] = {QColor(66, 66, 66), QColor(78, 78, 78), QColor(86, 86, 86), QColor(46, 46, 46)};
            const QColor knobs[4] = {QColor(172, 172, 172), QColor(218, 218, 218), QColor(236, 236, 236), QColor(78, 78, 78)};
            track = tracks[f];
            knob = knobs[f];
        }
        const QRectF t(1, 2, s.width() - 2, s.height() - 4);
        roundedBox(p, t, t.height() / 2.0, track);
        // The knob keeps 2 pixels of track around it. In a frame 24 high the track is 20 high and
        // the knob radius 8, which puts the centre at x = 11 when off and at width - 11 when on.
        const qreal r = t.height() / 2.0 - 2;
        const qreal cx = on ? t.right() - 2 - r : t.left() + 2 + r;
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 50));
        // The shadow has the knob's radius and lies 0.7 lower. The knob is drawn over it next, so
        // only a thin crescent below remains visible.
        p.drawEllipse(QPointF(cx, t.center().y() + 0.7), r, r);
        p.setBrush(knob);
        p.drawEllipse(QPointF(cx, t.center().y()), r, r);
    });
    return img;
}

// The wheel is computed per pixel. Every pixel of the ring's body has full
// alpha and the brightest channel 254, the darkest 1, so it is always
// accepted by the picker; only the antialiased rims are translucent. The
// hue runs counter-clockwise and is anchored so that the picker's default
// point (140, 30) is exactly RGB(254, 31, 1).
QImage paintColourWheel(const ThemeEntry& e)
{
    // The loop writes QRgb values straight into the rows, so the format must be 32-bit with
    // colours not premultiplied by alpha. In a premultiplied format the rim pixels would need
    // their channels scaled first.
    QImage img(e.width, e.height, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    const double cx = e.width / 2.0, cy = e.height / 2.0;
    // The radii are in pixels and don't follow the table size: the ring is 30 wide and needs an
    // image of at least 188 by 188.
    const double inner = 64.0, outer = 94.0;
    const double hi = 254.0, lo = 1.0;
    // Rows count downwards, so y is negated to make the angle grow counter-clockwise. The result
    // lies between -180 and 180 degrees.
    auto angle = [&](double x, double y) { return std::atan2(-(y - cy), x - cx) * 180.0 / M_PI; };
    // The extra 0.5 addresses the centre of pixel (140, 30), matching the sampling in the loop, so
    // the hue of that pixel equals `anchorHue`.
    const double anchorAngle = angle(140.5, 30.5);
    // 30 * 60 / 253 is about 7.11 degrees. In sector 0 this gives green = 1 + 253 * 7.11 / 60 =
    // 31.
    const double anchorHue = 30.0 * 60.0 / (hi - lo); // gives green 31 in the red sector
    for (int y = 0; y < e.height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < e.width; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            const double d = std::hypot(px - cx, py - cy);
            // Uses the distance to the nearer rim as pixel coverage. At d = 63.75 that is -0.25 +
            // 0.5 = 0.25, or alpha 64; from 64.5 to 93.5 the pixel is fully opaque.
            const double cover = std::clamp(std::min(d - inner, outer - d) + 0.5, 0.0, 1.0);
            if (cover <= 0)
                continue;
            // fmod keeps the sign of its first argument, and the difference of the two angles can
            // be as low as -360. Adding two full turns keeps the sum positive and the hue within 0
            // to 360.
            double hue = std::fmod(anchorHue + angle(px, py) - anchorAngle + 720.0, 360.0);
            // The cap holds the index at 5 should the division round up to 6, so `f` is still
            // measured from the start of the last sector.
            const int sector = std::min(5, int(hue / 60.0));
            const double f = (hue - sector * 60.0) / 60.0;
            // Within a sector one channel stays at 254, one at 1, and the third moves between
            // them. Hue 90 gives sector 1 and f = 0.5, so red is 127.5, rounded to 128, and the
            // pixel becomes RGB(128, 254, 1).
            const double up = lo + (hi - lo) * f, down = hi - (hi - lo) * f;
            double r = 0, g = 0, b = 0;
            switch (sector) {
            case 0: r = hi; g = up; b = lo; break;
            case 1: r = down; g = hi; b = lo; break;
            case 2: r = lo; g = hi; b = up; break;
            case 3: r = lo; g = down; b = hi; break;
            case 4: r = up; g = lo; b = hi; break;
            default: r = hi; g = lo; b = down; break;
            }
            line[x] = qRgba(int(std::lround(r)), int(std::lround(g)), int(std::lround(b)),
                            int(std::lround(cover * 255.0)));
        }
    }
    return img;
}

QImage paintSliderBar(const ThemeEntry& e)
{
    QImage img = canvas(e.width, e.height);
    QPainter p(&img);
    prepare(p);
    // At a height of 40, `half` is 20: the fill groove takes rows 8 to 16 of its half, the
    // background groove 26 to 34, which is 6 to 14 of its own. Moving one groove alone would break
    // their alignment on screen.
    const int half = e.height / 2;
    // Fill (top half): the groove sits two rows lower in the background
    // half, because the slider draws the fill 2 px above the background.
    QLinearGradient g(0, 0, e.width, 0);
    g.setColorAt(0, colour::accentDeep);
    g.setColorAt(1, colour::accent);
    roundedBox(p, QRectF(0.5, 8, e.width - 1, 8), 4, g);
    p.setPen(QPen(withAlpha(Qt::white, 90), 1.0));
    p.drawLine(QPointF(4, 8.5), QPointF(e.width - 4, 8.5));
    // Background (bottom half): a recessed groove.
    roundedBox(p, QRectF(0.5, half + 6, e.width - 1, 8), 4, QColor(62, 62, 62), QColor(52, 52, 52), 1.0);
    p.setPen(QPen(QColor(0, 0, 0, 60), 1.0));
    p.drawLine(QPointF(4, half + 7), QPointF(e.width - 4, half + 7));
    return img;
}

QImage paintSliderThumb(const ThemeEntry& e)
{
    QImage img = canvas(e.width, e.height);
    paintFrames(img, 4, [](QPainter& p, QSizeF s, int f) {
        const QPointF c(s.width() / 2.0, s.height() / 2.0);
        QColor fill, ring;
        switch (f) {
        case 0: fill = QColor(250, 250, 250); ring = colour::accent; break;
        case 1: fill = colour::accent; ring = QColor(255, 255, 255); break;
        case 2: fill = colour::accentDeep; ring = QColor(255, 255, 255); break;
        default: fill = QColor(92, 92, 92); ring = QColor(62, 62, 62); break;
        }
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 70));
        // Radius 7.4 equals the outer edge of the knob, 6.4 plus half its 2-pixel ring. Shifted by
        // 1.2, the shadow reaches 8.6 below the centre, so a frame under 17.2 pixels high would
        // cut it off.
        p.drawEllipse(c + QPointF(0, 1.2), 7.4, 7.4);
        p.setBrush(fill);
        p.setPen(QPen(ring, 2.0));
        p.drawEllipse(c, 6.4, 6.4);
    });
    return img;
}

QImage paintRadioIndicator(const ThemeEntry& e)
{
    QImage img = canvas(e.width, e.height);
    QPainter p(&img);
    prepare(p);
    const QPointF c(e.width / 2.0, e.height / 2.0);
    // The 1.5-pixel pen reaches 0.75 beyond the radius, which leaves another 0.75 free to the
    // image edge. At 16 pixels wide the radius is 6.5 and the inner dot 3.38. Only the width
    // counts, so the image must not be lower than it is wide.
    const qreal r = e.width / 2.0 - 1.5;
    if (e.param == 1) {
        p.setPen(QPen(colour::accent, 1.5));
        // The selected ring is left open around the dot, while the unselected one below is filled
        // dark.
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(c, r, r);
        p.setPen(Qt::NoPen);
        p.setBrush(colour::accent);
        p.drawEllipse(c, r * 0.52, r * 0.52);
    } else {
        p.setPen(QPen(QColor(150, 150, 150), 1.5));
        p.setBrush(QColor(38, 38, 38));
        p.drawEllipse(c, r, r);
    }
    return img;
}

QImage paintPanelPatch(const ThemeEntry& e)
{
    QImage img = canvas(e.width, e.height);
    QPainter p(&img);
    prepare(p);
    const QRectF r(0.5, 0.5, e.width - 1, e.height - 1);
    // `param` 0 is the lighter panel with corner radius 7; every other value gives the darker one
    // with radius 6. Where an entry is cut as a nine-patch, its margin has to cover these corners
    // or they get stretched.
    if (e.param == 0)
        roundedBox(p, r, 7, QColor(36, 36, 36), QColor(56, 56, 56), 1.0);
    else
        roundedBox(p, r, 6, QColor(32, 32, 32), QColor(58, 58, 58), 1.0);
    return img;
}

QImage paintDeviceNameBackground(const ThemeEntry& e)
{
    QImage img = canvas(e.width, e.height);
    QPainter p(&img);
    prepare(p);
    QLinearGradient g(0, 0, 0, e.height);
    g.setColorAt(0, colour::accentHover);
    g.setColorAt(1, colour::accent);
    roundedBox(p, QRectF(0.5, 0.5, e.width - 1, e.height - 1), 7.5, g);
    return img;
}

// Frame 0 is the plain row with a grey border, frame 1 the highlighted row in solid accent colour,
// in the left and right order of a two-state image.
QImage paintMacroRow(const ThemeEntry& e)
{
    QImage img = canvas(e.width, e.height);
    paintFrames(img, 2, [](QPainter& p, QSizeF s, int f) {
        const QRectF r(0.5, 0.5, s.width() - 1, s.height() - 1);
        if (f == 0)
            roundedBox(p, r, 4, colour::separator, QColor(62, 62, 62), 1.0);
        else
            roundedBox(p, r, 4, colour::accent);
    });
    return img;
}

QImage paintEventIcon(const ThemeEntry& e)
{
    QImage img = canvas(e.width, e.height);
    QPainter p(&img);
    prepare(p);
    // A dark badge, so the icon reads on plain and on highlighted rows.
    roundedBox(p, QRectF(1, 1, e.width - 2, e.height - 2), 5, QColor(60, 60, 60));
    // The box is centred on (10, 10), so the arrows sit in the middle of a 20 by 20 badge only.
    // The clock below takes its centre from the table size instead.
    const QRectF box(5.5, 5, 9, 10);
    switch (e.param) {
    case 0: drawIcon(p, Icon::ArrowDown, box, colour::accent, 1.8); break;
    case 1: drawIcon(p, Icon::ArrowUp, box, QColor(236, 236, 236), 1.8); break;
    default: {
        p.setPen(roundPen(QColor(210, 210, 210), 1.4));
        // Keeps the clock face open, so the dark badge shows through behind the hands.
        p.setBrush(Qt::NoBrush);
        const QPointF c(e.width / 2.0, e.height / 2.0);
        p.drawEllipse(c, 5.6, 5.6);
        p.setPen(roundPen(colour::accent, 1.4));
        p.drawLine(c, c + QPointF(0, -3.6));
        p.drawLine(c, c + QPointF(2.6, 1.4));
        break;
    }
    }
    return img;
}

// The frame size is ignored: all glyphs use fixed coordinates laid out around x = 12, for frames
// 24 pixels wide. Frame 0 is the grey state and frame 1 the accent one.
QImage paintNavigationIcon(const ThemeEntry& e)
{
    QImage img = canvas(e.width, e.height);
    const int which = e.param;
    paintFrames(img, 2, [which](QPainter& p, QSizeF, int f) {
        const QColor c = f == 0 ? QColor(98, 98, 98) : colour::accent;
        p.setPen(roundPen(c, 1.6));
        p.setBrush(Qt::NoBrush);
        switch (which) {
        case 0: // a keycap
            p.drawRoundedRect(QRectF(3, 4, 18, 16), 3.5, 3.5);
            p.setPen(roundPen(c, 1.2));
            p.drawRoundedRect(QRectF(6.5, 6.5, 11, 8.5), 2, 2);
            break;
        case 1: { // a key layout
            p.setPen(roundPen(c, 1.4));
            for (int i = 0; i < 3; ++i)
                p.drawRoundedRect(QRectF(2.5 + 6.7 * i, 5, 5.2, 5.2), 1.2, 1.2);
            p.drawRoundedRect(QRectF(2.5, 12.5, 5.2, 5.2), 1.2, 1.2);
            // Its width of 11.9 makes the wide key end at 21.1, level with the third key of the
            // upper row (15.9 + 5.2).
            p.drawRoundedRect(QRectF(9.2, 12.5, 11.9, 5.2), 1.2, 1.2);
            break;
        }
        case 2: { // a document with a folded corner
            QPainterPath d;
            d.moveTo(6, 3);
            d.lineTo(14, 3);
            d.lineTo(18.5, 7.5);
            d.lineTo(18.5, 21);
            d.lineTo(6, 21);
            d.closeSubpath();
            // Starts a second, open part of the same path for the fold. It has to follow
            // closeSubpath, otherwise the page outline would lose its left edge.
            d.moveTo(14, 3);
            d.lineTo(14, 7.5);
            d.lineTo(18.5, 7.5);
            p.drawPath(d);
            p.setPen(roundPen(c, 1.3));
            p.drawLine(QPointF(9, 12), QPointF(15.5, 12));
            p.drawLine(QPointF(9, 16), QPointF(15.5, 16));
            break;
        }
        case 3: { // a keycap with a tick
            p.drawRoundedRect(QRectF(3, 4, 18, 16), 3.5, 3.5);
            QPainterPath tick;
            tick.moveTo(7.8, 12.2);
            tick.lineTo(10.8, 15.2);
            tick.lineTo(16.2, 8.8);
            p.setPen(roundPen(c, 1.8));
            p.drawPath(tick);
            break;
        }
        default: { // a light bulb with rays
            // The rays are mirrored about the bulb's centre at x = 12, for instance 4.2 and 19.8,
            // so moving one side means moving the other as well.
            p.drawEllipse(QPointF(12, 10.5), 5.2, 5.2);
            p.drawLine(QPointF(10, 18), QPointF(14, 18));
            p.drawLine(QPointF(10.8, 20.6), QPointF(13.2, 20.6));
            p.setPen(roundPen(c, 1.3));
            p.drawLine(QPointF(12, 1.8), QPointF(12, 3.2));
            p.drawLine(QPointF(4.2, 4.8), QPointF(5.3, 5.9));
            p.drawLine(QPointF(19.8, 4.8), QPointF(18.7, 5.9));
            p.drawLine(QPointF(2.5, 10.5), QPointF(4, 10.5));
            p.drawLine(QPointF(21.5, 10.5), QPointF(20, 10.5));
            break;
        }
        }
    });
    return img;
}

} // namespace ardel::theme
