#pragma once

#include <QColor>
#include <QEvent>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QString>
#include <QVector>

class QWidget;

namespace fixtures {

// The four solid frame colours of a sprite fixture: normal, hover, pressed,
// disabled. Columns that belong to no frame are kNoFrame.
extern const QColor kFrame[4];
extern const QColor kNoFrame;
// A second set for the "on" sprite of a switch.
extern const QColor kOnFrame[4];

// A temporary directory that lives until the test executable exits.
QString dir();

// Writes a W x H sprite of four solid frames (frame i is W / 4 wide and
// starts at i * W / 4; leftover columns are kNoFrame) and returns its path.
QString sprite(const QString& name, int width, int height, const QColor* colours = kFrame);

// Writes an image as PNG into dir() and returns its path.
QString writePng(const QString& name, const QImage& image);

// A path inside dir() that does not exist.
QString missing(const QString& name = QStringLiteral("missing.png"));

// What the widget paints now, on a transparent ground (no window
// background).
QImage render(QWidget* widget);

// The colour of one pixel of the widget as it paints itself now.
QColor pixel(QWidget* widget, int x, int y);

// True when the pixel is fully transparent (nothing was painted there).
bool blank(QWidget* widget, int x, int y);

// Mouse events delivered like the window system does (with propagation to
// parents when ignored). Positions are the widget's local coordinates.
void press(QWidget* widget, QPointF pos, Qt::MouseButton button = Qt::LeftButton);
void release(QWidget* widget, QPointF pos, Qt::MouseButton button = Qt::LeftButton);
void move(QWidget* widget, QPointF pos, Qt::MouseButtons held = Qt::LeftButton);
void enter(QWidget* widget);
void leave(QWidget* widget);
void wheel(QWidget* widget, int delta);

// Writes an animated GIF with giflib: every frame is a solid colour, each
// shown delayCs hundredths of a second. Returns false on failure.
bool writeGif(const QString& path, int width, int height, const QList<QColor>& frameColours, int delayCs);

} // namespace fixtures
