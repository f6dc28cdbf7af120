// Painters of the program's mark and of the large backgrounds.

#include "Painters.h"
#include "ThemePaint.h"

#include <QLinearGradient>
#include <QRadialGradient>

namespace ardel::theme {

namespace {

// The face of a keycap drawn by drawKeycap(), where a legend or the mark goes.
QRectF keycapFace(const QRectF& r)
{
    // Leaves 9 % free at each side, 6 % above and 18 % below, so the face sits high on the cap. A
    // 44 x 40 key gives a face of 36.08 x 30.4.
    return QRectF(r.left() + r.width() * 0.09, r.top() + r.height() * 0.06, r.width() * 0.82, r.height() * 0.76);
}

// Stacks four black rounded boxes, each larger one fainter, and moved down by 3. An alpha of 120
// gives 24, 30, 40 and 60 from the outermost inwards, and the overlaps add up towards the middle.
// The area of `r` itself is darkened too, so call this before drawing the object.
void softShadow(QPainter& p, const QRectF& r, qreal radius, int alpha)
{
    p.save();
    p.setPen(Qt::NoPen);
    for (int i = 4; i >= 1; --i) {
        p.setBrush(QColor(0, 0, 0, alpha / (i + 1)));
        p.drawRoundedRect(r.adjusted(-i, -i + 3, i, i + 3), radius + i, radius + i);
    }
    p.restore();
}

} // namespace

QImage paintAppIcon(const ThemeEntry& e)
{
    QImage img = canvas(e.width, e.height);
    QPainter p(&img);
    prepare(p);
    // All measures are for a 128-pixel icon and scale with the width; the height is not looked at,
    // so the entry should be square.
    const qreal s = e.width / 128.0;
    const QRectF tile(6 * s, 6 * s, 116 * s, 116 * s);
    QLinearGradient bg(tile.topLeft(), tile.bottomLeft());
    bg.setColorAt(0, QColor(50, 50, 50));
    bg.setColorAt(1, QColor(28, 28, 28));
    roundedBox(p, tile, 26 * s, bg, QColor(74, 74, 74), 1.5 * s);
    const QRectF cap(27 * s, 25 * s, 74 * s, 74 * s);
    softShadow(p, cap, 12 * s, 120);
    drawKeycap(p, cap, colour::accent, 12 * s);
    // At scale 1 the face is 60.68 x 56.24, and the insets leave a nearly square 40.68 x 40.24 for
    // the mark.
    drawMark(p, keycapFace(cap).adjusted(10 * s, 8 * s, -10 * s, -8 * s), QColor(40, 30, 20));
    return img;
}

QImage paintLogo(const ThemeEntry& e)
{
    QImage img = canvas(e.width, e.height);
    QPainter p(&img);
    prepare(p);
    const QRectF cap(0.5, 0.5, e.width - 1, e.height - 1);
    drawKeycap(p, cap, colour::accent, 5);
    // These insets are fixed pixels, unlike those of the app icon, so they need another look when
    // the image size changes.
    drawMark(p, keycapFace(cap).adjusted(2, 1.5, -2, -1.5), QColor(40, 30, 20));
    return img;
}

QImage paintSettingLogo(const ThemeEntry& e)
{
    QImage img = canvas(e.width, e.height);
    QPainter p(&img);
    prepare(p);
    // A fragment of a keyboard: three rows of dark keycaps, a space bar and
    // one lit key carrying the mark.
    const qreal u = 44, pitch = 48, rowH = 40, rowPitch = 44;
    // The last key has no gap after it, hence the - 4: the block is 188 wide and 128 high, centred
    // in the image.
    const qreal x0 = (e.width - (4 * pitch - 4)) / 2.0;
    const qreal y0 = (e.height - (3 * rowPitch - 4)) / 2.0;
    QRectF lit;
    for (int row = 0; row < 3; ++row) {
        const qreal y = y0 + row * rowPitch;
        if (row < 2) {
            for (int col = 0; col < 4; ++col) {
                const QRectF r(x0 + col * pitch, y, u, rowH);
                // Only remembered here. It is drawn after the halo, which would otherwise lie over
                // it.
                if (row == 1 && col == 2) {
                    lit = r;
                    continue;
                }
                drawKeycap(p, r, QColor(66, 66, 66), 6);
            }
        } else {
            drawKeycap(p, QRectF(x0, y, u, rowH), QColor(66, 66, 66), 6);
            // Two keys and the gap between them: 2 * 48 - 4 = 92.
            drawKeycap(p, QRectF(x0 + pitch, y, 2 * pitch - 4, rowH), QColor(66, 66, 66), 6);
            drawKeycap(p, QRectF(x0 + 3 * pitch, y, u, rowH), QColor(66, 66, 66), 6);
        }
    }
    // The lit key glows a little onto its neighbours.
    QRadialGradient halo(lit.center(), 52);
    halo.setColorAt(0, withAlpha(colour::accent, 70));
    halo.setColorAt(1, withAlpha(colour::accent, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(halo);
    // Screen can only lighten what is below it. The mode is reset before the lit key is drawn, so
    // that the key covers normally.
    p.setCompositionMode(QPainter::CompositionMode_Screen);
    p.drawEllipse(lit.center(), 52, 52);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    drawKeycap(p, lit, colour::accent, 6);
    drawMark(p, keycapFace(lit).adjusted(7, 5, -7, -5), QColor(40, 30, 20));
    return img;
}

QImage paintConnectBackground(const ThemeEntry& e)
{
    // Horizontal positions below hang on the centre `cx`, while vertical ones are fixed pixels:
    // another width recentres the scene, another height does not.
    QImage img(e.width, e.height, QImage::Format_ARGB32_Premultiplied);
    img.fill(colour::window);
    QPainter p(&img);
    prepare(p);
    const qreal cx = e.width / 2.0;

    // The keyboard: a case with four rows of keys.
    const qreal key = 24, gap = 5, margin = 16;
    const int cols = 14;
    // The height is 32 + 96 + 15 = 143, so the case reaches from 146 to 289.
    const QRectF body(cx - 230, 146, 460, 2 * margin + 4 * key + 3 * gap);
    softShadow(p, body, 16, 150);
    QLinearGradient caseFill(body.topLeft(), body.bottomLeft());
    caseFill.setColorAt(0, QColor(50, 50, 50));
    caseFill.setColorAt(1, QColor(36, 36, 36));
    roundedBox(p, body, 16, caseFill, QColor(68, 68, 68), 1.5);
    const qreal inner = body.width() - 2 * margin;
    // One gap is added because the last key has none after it: (428 + 5) / 14 is about 30.93,
    // which leaves keys about 25.93 wide.
    const qreal pitch = (inner + gap) / cols;
    const qreal unit = pitch - gap;
    for (int row = 0; row < 4; ++row) {
        const qreal y = body.top() + margin + row * (key + gap);
        for (int col = 0; col < cols; ++col) {
            qreal x = body.left() + margin + col * pitch;
            qreal w = unit;
            if (row == 3 && col >= 3 && col < 10) {
                // The space bar spans seven keys.
                if (col > 3)
                    continue;
                w = 7 * pitch - gap;
            }
            const bool lit = row == 0 && col == 0;
            drawKeycap(p, QRectF(x, y, w, key), lit ? colour::accent : QColor(68, 68, 68), 4);
        }
    }

    // The cable leaves the keyboard, runs up and ends in a plug short of the
    // socket; the dashes between them wait for the connection.
    QPainterPath cable;
    cable.moveTo(cx + 150, body.top());
    // The first control point is straight above the start and the second level with the end, so
    // the cable leaves upright and runs smoothly into the horizontal piece.
    cable.cubicTo(cx + 150, 100, cx + 170, 84, cx + 220, 84);
    cable.lineTo(cx + 262, 84);
    p.setBrush(Qt::NoBrush);
    p.setPen(roundPen(QColor(86, 86, 86), 5));
    p.drawPath(cable);
    // Plug, dots and socket are all centred on the cable's height, 84; move them together.
    roundedBox(p, QRectF(cx + 262, 72, 34, 24), 4, QColor(110, 110, 110));
    roundedBox(p, QRectF(cx + 296, 77, 16, 14), 1.5, QColor(160, 160, 160));
    p.fillRect(QRectF(cx + 300, 80, 9, 3), QColor(90, 90, 90));

    QPen dash = roundPen(withAlpha(colour::accent, 190), 2.5);
    // Dash lengths count in pen widths: 0.01 is next to nothing and 3.2 is 8 pixels, so round caps
    // turn the dashes into dots.
    dash.setDashPattern({0.01, 3.2});
    p.setPen(dash);
    p.drawLine(QPointF(cx + 322, 84), QPointF(cx + 366, 84));

    roundedBox(p, QRectF(cx + 376, 66, 30, 36), 5, QColor(40, 40, 40), colour::accent, 1.5);
    roundedBox(p, QRectF(cx + 383, 78, 16, 12), 1.5, QColor(20, 20, 20));
    return img;
}

} // namespace ardel::theme
