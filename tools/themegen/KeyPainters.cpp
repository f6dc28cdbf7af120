// Painters of the keyboard picture's key backgrounds and of the key and
// character legend images. Legends are drawn from stroke glyphs and line
// icons, never from a font.

#include "Painters.h"
#include "ThemePaint.h"

#include <QLinearGradient>

namespace ardel::theme {

namespace {

// What a legend image shows: two stacked glyphs (shifted above, plain
// below), one glyph, or an icon.
struct Legend {
    QChar upper;
    QChar lower;
    QChar single;
    bool isIcon = false;
    Icon icon = Icon::Enter;
};

Legend legendOf(int code)
{
    auto pair = [](char up, char low) { Legend l; l.upper = QChar(up); l.lower = QChar(low); return l; };
    auto one = [](char c) { Legend l; l.single = QChar(c); return l; };
    auto icon = [](Icon i) { Legend l; l.isIcon = true; l.icon = i; return l; };
    switch (code) {
    case 0x03: return icon(Icon::EmptyTriangle);
    case 0x1E: return pair('!', '1');
    case 0x1F: return pair('@', '2');
    case 0x20: return pair('#', '3');
    case 0x21: return pair('$', '4');
    case 0x22: return pair('%', '5');
    case 0x23: return pair('^', '6');
    case 0x24: return pair('&', '7');
    case 0x25: return pair('*', '8');
    case 0x26: return pair('(', '9');
    case 0x27: return pair(')', '0');
    case 0x28: return icon(Icon::Enter);
    case 0x2A: return icon(Icon::Backspace);
    case 0x2B: return icon(Icon::Tab);
    case 0x2D: return pair('_', '-');
    case 0x2E: return pair('+', '=');
    case 0x2F: return pair('{', '[');
    case 0x30: return pair('}', ']');
    case 0x31: return pair('|', '\\');
    case 0x33: return pair(':', ';');
    case 0x34: return pair('"', '\'');
    case 0x35: return pair('~', '`');
    case 0x36: return pair('<', ',');
    case 0x37: return pair('>', '.');
    case 0x38: return pair('?', '/');
    case 0x39: return icon(Icon::CapsLock);
    case 0x4F: return icon(Icon::ArrowRight);
    case 0x50: return icon(Icon::ArrowLeft);
    case 0x51: return icon(Icon::ArrowDown);
    case 0x52: return icon(Icon::ArrowUp);
    case 0x55: return one('*');
    case 0x56: return one('-');
    case 0x57: return one('+');
    case 0x58: return icon(Icon::Enter);
    case 0x63: return one('.');
    case 0xA1:
    case 0xA5: return icon(Icon::Shift);
    default: return Legend();
    }
}

// Sizes of a legend: glyph unit (pixels per unit of the 6 x 10 glyph box),
// the gap between the two glyphs, the stroke width, the icon scale and the
// unit of a lone glyph.
struct LegendStyle {
    qreal unit;
    qreal gap;
    qreal pen;
    qreal iconScale;
    qreal singleUnit;
};

// On the keyboard picture (28 x 28 halves drawn at the key's (15, 8)).
constexpr LegendStyle kKeyStyle{1.1, 3.0, 1.5, 1.2, 1.3};
// On the ISO Enter, which has more room.
constexpr LegendStyle kIsoStyle{1.1, 3.0, 1.5, 1.35, 1.3};
// In the function picker's cells (35 pixels high).
constexpr LegendStyle kCellStyle{1.0, 3.0, 1.4, 1.25, 2.0};

QSizeF iconSize(Icon icon, qreal k)
{
    switch (icon) {
    case Icon::Enter: return QSizeF(15 * k, 11 * k);
    case Icon::Backspace: return QSizeF(17 * k, 11 * k);
    case Icon::Tab: return QSizeF(15 * k, 10 * k);
    case Icon::CapsLock: return QSizeF(11 * k, 14 * k);
    case Icon::Shift: return QSizeF(12 * k, 13 * k);
    case Icon::EmptyTriangle: return QSizeF(11 * k, 9 * k);
    default: return QSizeF(11 * k, 11 * k);
    }
}

// Draws a legend centred in `box`.
void drawLegend(QPainter& p, const Legend& l, const QRectF& box, const QColor& c, const LegendStyle& st)
{
    if (l.isIcon) {
        const QSizeF s = iconSize(l.icon, st.iconScale);
        const QRectF r(box.center().x() - s.width() / 2, box.center().y() - s.height() / 2, s.width(), s.height());
        drawIcon(p, l.icon, r, c, st.pen + 0.1);
    } else if (!l.single.isNull()) {
        drawGlyphCentred(p, l.single, box.center(), st.singleUnit, c, st.pen + 0.2);
    } else if (!l.upper.isNull()) {
        const qreal glyph = 10 * st.unit;
        const qreal top = box.center().y() - glyph - st.gap / 2;
        drawGlyph(p, l.upper, box.center().x(), top, st.unit, c, st.pen);
        drawGlyph(p, l.lower, box.center().x(), top + glyph + st.gap, st.unit, c, st.pen);
    }
}

QPainterPath isoShape(qreal w, qreal h, qreal inset, qreal top, qreal bottom, qreal radius)
{
    // The inverted L: full width in the upper row, narrower (its left edge
    // moved in) in the lower row.
    const qreal notch = w * 0.155;
    const qreal upperH = h * 0.5;
    QPainterPath a, b;
    a.addRoundedRect(QRectF(inset, top, w - 2 * inset, upperH - top - bottom), radius, radius);
    b.addRoundedRect(QRectF(notch + inset, top, w - notch - 2 * inset, h - top - bottom), radius, radius);
    return a.united(b).simplified();
}

void drawKeyShape(QPainter& p, const QPainterPath& skirt, const QPainterPath& face, qreal height, bool lit)
{
    QLinearGradient sg(0, 0, 0, height);
    QLinearGradient fg(0, 0, 0, height);
    if (lit) {
        sg.setColorAt(0, QColor(228, 184, 134));
        sg.setColorAt(1, QColor(204, 158, 108));
        fg.setColorAt(0, QColor(255, 230, 198));
        fg.setColorAt(1, QColor(255, 212, 160));
    } else {
        sg.setColorAt(0, QColor(48, 48, 48));
        sg.setColorAt(1, QColor(36, 36, 36));
        fg.setColorAt(0, QColor(72, 72, 72));
        fg.setColorAt(1, QColor(60, 60, 60));
    }
    p.setPen(QPen(lit ? QColor(178, 136, 92) : QColor(22, 22, 22), 1.0));
    p.setBrush(sg);
    p.drawPath(skirt);
    p.setPen(QPen(lit ? QColor(255, 240, 220) : QColor(84, 84, 84), 1.0));
    p.setBrush(fg);
    p.drawPath(face);
}

} // namespace

QImage paintKeyBackground(const ThemeEntry& e)
{
    QImage img = canvas(e.width, e.height);
    QPainter p(&img);
    prepare(p);
    // The middle columns (20 .. width-21) are uniform across, because wide
    // keys stretch them between 20-pixel caps.
    QPainterPath skirt, face;
    skirt.addRoundedRect(QRectF(1, 1, e.width - 2, e.height - 2), 6, 6);
    face.addRoundedRect(QRectF(4.5, 3, e.width - 9, e.height - 12), 5, 5);
    drawKeyShape(p, skirt, face, e.height, e.param == 1);
    return img;
}

QImage paintIsoKeyBackground(const ThemeEntry& e)
{
    QImage img = canvas(e.width, e.height);
    QPainter p(&img);
    prepare(p);
    const QPainterPath skirt = isoShape(e.width, e.height, 1, 1, 1, 6);
    const QPainterPath face = isoShape(e.width, e.height, 4.5, 3, 9, 5);
    drawKeyShape(p, skirt, face, e.height, e.param == 1);
    return img;
}

QImage paintNullKey(const ThemeEntry& e)
{
    QImage img = canvas(e.width, e.height);
    paintFrames(img, 2, [](QPainter& p, QSizeF s, int f) {
        p.setPen(Qt::NoPen);
        p.setBrush(f == 0 ? QColor(118, 118, 118) : withAlpha(colour::ink, 190));
        p.drawEllipse(QPointF(s.width() / 2.0, s.height() / 2.0), 2.2, 2.2);
    });
    return img;
}

QImage paintKeyLegend(const ThemeEntry& e)
{
    QImage img = canvas(e.width, e.height);
    const bool iso = (e.param & kIsoLegend) != 0;
    const Legend legend = legendOf(e.param & 0xFFFF);
    paintFrames(img, 2, [&](QPainter& p, QSizeF s, int f) {
        drawLegend(p, legend, QRectF(QPointF(0, 0), s), f == 0 ? colour::text : colour::ink, iso ? kIsoStyle : kKeyStyle);
    });
    return img;
}

QImage paintCharacter(const ThemeEntry& e)
{
    QImage img = canvas(e.width, e.height);
    const Legend legend = legendOf(e.param);
    paintFrames(img, 2, [&](QPainter& p, QSizeF s, int f) {
        drawLegend(p, legend, QRectF(QPointF(0, 0), s), f == 0 ? colour::text : colour::ink, kCellStyle);
    });
    return img;
}

} // namespace ardel::theme
