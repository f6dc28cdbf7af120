// The built-in screen animations. Each loops seamlessly: frame n would equal
// frame 0. Sizes follow the screen they are made for; the layout adapts to
// square and to tall screens.

#include "Painters.h"
#include "ThemePaint.h"


#include <algorithm>
#include <cmath>

namespace ardel::theme {

namespace {

QImage screenCanvas(const ThemeEntry& e, const QColor& bg)
{
    QImage img(e.width, e.height, QImage::Format_ARGB32_Premultiplied);
    img.fill(bg);
    return img;
}

} // namespace

// A comet circling the lit keycap on a faint track, with a ripple leaving
// the keycap once per turn. The keycap itself stays still, so each frame
// differs from the one before only where the comet and the ripple move.
QVector<QImage> animateOrbit(const ThemeEntry& e)
{
    QVector<QImage> frames;
    const int n = e.frames;
    const qreal w = e.width, h = e.height;
    const QPointF c(w / 2.0, h / 2.0);
    const qreal side = std::min(w, h);
    const qreal radius = side * 0.36;
    const qreal track = side * 0.05;
    const qreal capSide = side * 0.34;
    const bool tall = h > w * 1.3;
    for (int i = 0; i < n; ++i) {
        const qreal t = qreal(i) / n;
        QImage img = screenCanvas(e, QColor(14, 14, 14));
        QPainter p(&img);
        prepare(p);

        // The track, and on tall screens two outer orbits with a dot each.
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(38, 33, 30), track));
        p.drawEllipse(c, radius, radius);
        if (tall) {
            p.setPen(QPen(QColor(36, 32, 30), 1.0));
            p.drawEllipse(c, radius * 1.55, radius * 1.55);
            p.drawEllipse(c, radius * 2.05, radius * 2.05);
            const qreal a1 = 2 * M_PI * t + 0.6;
            const qreal a2 = -2 * M_PI * t + 2.4;
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(255, 217, 171));
            p.drawEllipse(c + QPointF(std::cos(a1), std::sin(a1)) * radius * 1.55, 2.4, 2.4);
            p.setBrush(QColor(255, 150, 110));
            p.drawEllipse(c + QPointF(std::cos(a2), std::sin(a2)) * radius * 2.05, 2.0, 2.0);
        }

        // The ripple: grows from the keycap to the track and fades.
        const qreal rr = capSide * 0.62 + (radius - capSide * 0.62) * t;
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(mix(QColor(255, 217, 171), QColor(14, 14, 14), t), 1.5));
        p.drawEllipse(c, rr, rr);

        // The comet: a head and a tail of shrinking, cooling dots.
        const int tail = 10;
        for (int k = tail; k >= 0; --k) {
            const qreal a = 2 * M_PI * (t - k * 0.018) - M_PI / 2;
            const qreal f = qreal(k) / tail;
            const QColor col = mix(mix(QColor(255, 244, 228), QColor(255, 130, 90), f), QColor(38, 33, 30), f * f);
            p.setPen(Qt::NoPen);
            p.setBrush(col);
            p.drawEllipse(c + QPointF(std::cos(a), std::sin(a)) * radius, track * (1.15 - 0.6 * f),
                          track * (1.15 - 0.6 * f));
        }

        // The keycap with the mark.
        const QRectF cap(c.x() - capSide / 2, c.y() - capSide / 2, capSide, capSide);
        drawKeycap(p, cap, colour::accent, capSide * 0.16);
        const QRectF face(cap.left() + cap.width() * 0.09, cap.top() + cap.height() * 0.06, cap.width() * 0.82,
                          cap.height() * 0.76);
        drawMark(p, face.adjusted(face.width() * 0.16, face.height() * 0.14, -face.width() * 0.16,
                                  -face.height() * 0.14),
                 QColor(40, 30, 20));
        p.end();
        frames.append(img.convertToFormat(QImage::Format_ARGB32));
    }
    return frames;
}

// A spectrum of rounded bars with falling peak marks and a soft reflection.
QVector<QImage> animateEqualizer(const ThemeEntry& e)
{
    const int n = e.frames;
    const qreal w = e.width, h = e.height;
    const int bars = w >= 120 ? 9 : 7;
    const qreal margin = w * 0.1;
    const qreal pitch = (w - 2 * margin) / bars;
    const qreal barW = pitch * 0.62;
    const qreal floorY = h > w * 1.3 ? h * 0.62 : h * 0.74;
    const qreal maxH = (h > w * 1.3 ? h * 0.42 : h * 0.58);

    // Bar heights: sums of sines whose periods divide the loop, so the
    // last frame leads back into the first.
    auto level = [&](int bar, int frame) {
        const qreal t = qreal(frame) / n;
        const qreal a = std::sin(2 * M_PI * (t * (1 + bar % 3) + bar * 0.37));
        const qreal b = std::sin(2 * M_PI * (t * (2 + bar % 2) + bar * 0.61));
        const qreal v = 0.5 + 0.3 * a + 0.2 * b;
        return std::clamp(v, 0.08, 1.0);
    };
    // Peaks fall slowly; run the loop twice and keep the second pass so the
    // peaks are in their steady state and loop as well.
    QVector<QVector<qreal>> peaks(n, QVector<qreal>(bars, 0));
    QVector<qreal> peak(bars, 0);
    for (int pass = 0; pass < 2; ++pass) {
        for (int f = 0; f < n; ++f) {
            for (int b = 0; b < bars; ++b) {
                peak[b] = std::max(level(b, f), peak[b] - 0.035);
                if (pass == 1)
                    peaks[f][b] = peak[b];
            }
        }
    }

    QVector<QImage> frames;
    for (int f = 0; f < n; ++f) {
        QImage img = screenCanvas(e, QColor(14, 14, 14));
        QPainter p(&img);
        prepare(p);
        p.setPen(QPen(QColor(255, 217, 171, 40), 1.0));
        p.drawLine(QPointF(margin * 0.6, floorY + 1.5), QPointF(w - margin * 0.6, floorY + 1.5));

        for (int b = 0; b < bars; ++b) {
            const qreal x = margin + b * pitch + (pitch - barW) / 2;
            const qreal bh = level(b, f) * maxH;
            const qreal k = qreal(b) / (bars - 1);
            // Flat colours, warm on the left to rose on the right: runs of one
            // colour keep the file small.
            const QColor body = mix(QColor(255, 217, 171), QColor(236, 96, 120), k);
            const QRectF bar(x, floorY - bh, barW, bh);
            roundedBox(p, bar, barW / 2.5, body);
            // Reflection below the floor line.
            roundedBox(p, QRectF(x, floorY + 4, barW, bh * 0.3), barW / 4, mix(body, QColor(14, 14, 14), 0.78));
            // Peak mark.
            const qreal py = floorY - peaks[f][b] * maxH - 4;
            roundedBox(p, QRectF(x, py - 2, barW, 2.5), 1.2, QColor(255, 240, 222));
        }
        p.end();
        frames.append(img.convertToFormat(QImage::Format_ARGB32));
    }
    return frames;
}

} // namespace ardel::theme
