#pragma once

// Drawing helpers shared by the theme painters: the palette, canvases,
// frame loops for sprites, rounded shapes, the stroke glyphs of the key
// legends and the small line icons. Nothing here uses a font, so the images
// come out the same on every machine.

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>

#include <functional>

namespace ardel::theme {

// Palette of the program's dark look.
namespace colour {
inline const QColor window{0x1e, 0x1e, 0x1e};     // window background
inline const QColor separator{52, 52, 52};        // separator strips, idle cells
inline const QColor accent{0xff, 0xd9, 0xab};     // highlight
inline const QColor accentHover{0xff, 0xe3, 0xc2}; // highlight, lighter
inline const QColor accentDeep{0xee, 0xc0, 0x8c}; // highlight, pressed
inline const QColor ink{0x05, 0x05, 0x05};        // text on the highlight
inline const QColor text{0xff, 0xff, 0xff};       // other text
inline const QColor muted{0x73, 0x73, 0x73};      // secondary labels
inline const QColor disabled{0x50, 0x50, 0x50};   // disabled glyphs
inline const QColor panel{0x26, 0x26, 0x26};      // raised panels
inline const QColor panelEdge{0x3a, 0x3a, 0x3a};  // panel outlines
} // namespace colour

QColor withAlpha(QColor c, int alpha);
QColor mix(const QColor& a, const QColor& b, qreal t); // t = 0 gives a

// A transparent canvas in premultiplied ARGB32.
QImage canvas(int width, int height);
// Sets up antialiasing and smooth transforms.
void prepare(QPainter& p);

// Paints `count` equal frames side by side: frame i covers x from i*W/count,
// width W/count; `paintFrame` gets the painter translated to the frame's
// origin and clipped to it, the frame size and the frame index.
void paintFrames(QImage& image, int count, const std::function<void(QPainter&, QSizeF, int)>& paintFrame);

// Fills and/or outlines a rounded rectangle; a pen width of 0 draws no outline.
void roundedBox(QPainter& p, const QRectF& r, qreal radius, const QBrush& fill,
                const QColor& pen = QColor(), qreal penWidth = 0);

QPen roundPen(const QColor& c, qreal width);

// ---- Stroke glyphs --------------------------------------------------------
// Glyphs are drawn from strokes on a 6 x 10 unit box (y down, baseline at 10),
// so a legend never depends on an installed font.
bool hasGlyph(QChar c);
// Draws `c` with the unit box's top-centre at (cx, top), `unit` pixels per unit.
void drawGlyph(QPainter& p, QChar c, qreal cx, qreal top, qreal unit, const QColor& colour, qreal penWidth);
// Draws `c` centred on its own ink box at `centre`.
void drawGlyphCentred(QPainter& p, QChar c, QPointF centre, qreal unit, const QColor& colour, qreal penWidth);

// ---- Line icons -------------------------------------------------------------
enum class Icon {
    Enter, Backspace, Tab, CapsLock, Shift, ArrowUp, ArrowDown, ArrowLeft, ArrowRight, EmptyTriangle,
};
void drawIcon(QPainter& p, Icon icon, const QRectF& box, const QColor& colour, qreal penWidth);

// The program's mark: a chevron with a bar, drawn into `box` (any aspect).
void drawMark(QPainter& p, const QRectF& box, const QColor& colour);
// A keycap seen from above: skirt, face and a soft top light.
void drawKeycap(QPainter& p, const QRectF& r, const QColor& face, qreal radius);

} // namespace ardel::theme
