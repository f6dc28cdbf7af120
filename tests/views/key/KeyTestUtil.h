#pragma once

#include <QApplication>
#include <QColor>
#include <QEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPoint>
#include <QString>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <QWidget>

// Input and rendering helpers of the Key tab's widget tests. Mouse events are
// delivered straight to the widget, as the window system would after its own
// hit test; positions are the widget's local coordinates.
namespace keytest {

inline void mouse(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(pos), QPointF(w->mapToGlobal(pos)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

inline void move(QWidget* w, QPoint pos)
{
    mouse(w, QEvent::MouseMove, pos, Qt::NoButton, Qt::NoButton);
}

inline void press(QWidget* w, QPoint pos, Qt::MouseButton button = Qt::LeftButton)
{
    move(w, pos);
    mouse(w, QEvent::MouseButtonPress, pos, button, button);
}

inline void release(QWidget* w, QPoint pos, Qt::MouseButton button = Qt::LeftButton)
{
    mouse(w, QEvent::MouseButtonRelease, pos, button, Qt::NoButton);
}

// A press and a release at one place.
inline void click(QWidget* w, QPoint pos, Qt::MouseButton button = Qt::LeftButton)
{
    press(w, pos, button);
    release(w, pos, button);
}

inline void enter(QWidget* w)
{
    QEvent event(QEvent::Enter);
    QApplication::sendEvent(w, &event);
}

inline void leave(QWidget* w)
{
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(w, &event);
}

inline void wheel(QWidget* w, int delta)
{
    const QPointF pos(w->width() / 2.0, w->height() / 2.0);
    QWheelEvent event(pos, w->mapToGlobal(pos.toPoint()), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &event);
}

// What the widget paints now. Painting also lays out the owner-drawn lists,
// whose hit tests use the rectangles of the last paint.
inline QImage render(QWidget* w)
{
    QImage image(w->size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    w->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    return image;
}

inline QColor pixel(QWidget* w, QPoint at)
{
    return render(w).pixelColor(at);
}

// A directory for fixture images that lives until the test exits.
inline QString fixtureDir()
{
    static QTemporaryDir dir;
    return dir.path();
}

// Writes a PNG of `width` x `height`, filled column by column from `colourOf(x)`.
template <typename ColourOf>
QString writeImage(const QString& name, int width, int height, ColourOf colourOf)
{
    QImage image(width, height, QImage::Format_ARGB32);
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y)
            image.setPixelColor(x, y, colourOf(x));
    }
    const QString path = fixtureDir() + QLatin1Char('/') + name;
    image.save(path, "PNG");
    return path;
}

inline bool resourceExists(const QString& path)
{
    return !QImage(path).isNull();
}

} // namespace keytest
