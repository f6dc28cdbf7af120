/*
 * Makes image files for widget tests, sends widgets synthetic input and reads back what they
 * paint. PNG fixtures pass through writePng() into the one directory that dir() creates on first
 * use, so a name used twice overwrites the earlier file. Input goes out through
 * QApplication::sendEvent, so the widget has handled it when the helper returns. pixel() and
 * blank() rely on render(), which paints the widget afresh for each probe. An unwritable PNG
 * aborts the run, while writeGif() reports failure to its caller.
 */
#include "WidgetFixtures.h"

#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <QWidget>

#include <gif_lib.h>

#include <QFile>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace fixtures {

// The nine colours in these sets are opaque and all differ, so one probed pixel tells which frame
// was painted, if one was.
const QColor kFrame[4] = { QColor(255, 0, 0), QColor(0, 255, 0), QColor(0, 0, 255), QColor(255, 255, 0) };
const QColor kNoFrame(255, 0, 255);
const QColor kOnFrame[4] = { QColor(0, 255, 255), QColor(255, 128, 0), QColor(128, 0, 255), QColor(0, 128, 0) };

QString dir()
{
    // Static, so later calls share the directory; its destructor removes it with its files at
    // normal exit.
    static std::unique_ptr<QTemporaryDir> tmp;
    if (!tmp) {
        tmp = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/ardel-widgets-XXXXXX"));
        if (!tmp->isValid()) {
            std::fprintf(stderr, "cannot create the fixture directory\n");
            std::abort();
        }
    }
    return tmp->path();
}

QString writePng(const QString& name, const QImage& image)
{
    const QString path = dir() + QLatin1Char('/') + name;
    if (!image.save(path, "PNG")) {
        std::fprintf(stderr, "cannot write fixture %s\n", qPrintable(path));
        std::abort();
    }
    return path;
}

QString sprite(const QString& name, int width, int height, const QColor* colours)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(kNoFrame);
    QPainter painter(&image);
    // The start is (i * width) / 4, so leftover columns can lie between frames. Width 347 gives
    // frames 86 wide at 0, 86, 173 and 260, and columns 172, 259 and 346 stay kNoFrame.
    for (int i = 0; i < 4; ++i)
        painter.fillRect(QRect(i * width / 4, 0, width / 4, height), colours[i]);
    painter.end();
    return writePng(name, image);
}

QString missing(const QString& name)
{
    // The directory in between is not created here, so a fixture written under the same name
    // cannot turn up at this path.
    return dir() + QStringLiteral("/does-not-exist/") + name;
}

QImage render(QWidget* widget)
{
    // Only what the widget and its children paint, on a transparent ground.
    QImage image(widget->size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels; without the fill, blank() could not recognise unpainted
    // spots.
    image.fill(Qt::transparent);
    widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image.convertToFormat(QImage::Format_ARGB32);
}

QColor pixel(QWidget* widget, int x, int y)
{
    return render(widget).pixelColor(x, y);
}

bool blank(QWidget* widget, int x, int y)
{
    return pixel(widget, x, y).alpha() == 0;
}

namespace {

void sendMouse(QWidget* widget, QEvent::Type type, QPointF pos, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    // Only the widget's origin is mapped, and pos is added after, which keeps its fraction in the
    // global position.
    const QPointF global = QPointF(widget->mapToGlobal(QPoint(0, 0))) + pos;
    const QPointF window = QPointF(widget->window()->mapFromGlobal(global.toPoint()));
    QMouseEvent event(type, pos, window, global, button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

} // namespace

void press(QWidget* widget, QPointF pos, Qt::MouseButton button)
{
    sendMouse(widget, QEvent::MouseButtonPress, pos, button, button);
}

void release(QWidget* widget, QPointF pos, Qt::MouseButton button)
{
    // Qt reports the buttons still held after the event, so a release no longer includes its own
    // button, whereas a press does.
    sendMouse(widget, QEvent::MouseButtonRelease, pos, button, Qt::NoButton);
}

void move(QWidget* widget, QPointF pos, Qt::MouseButtons held)
{
    sendMouse(widget, QEvent::MouseMove, pos, Qt::NoButton, held);
}

void enter(QWidget* widget)
{
    QEvent event(QEvent::Enter);
    QApplication::sendEvent(widget, &event);
}

void leave(QWidget* widget)
{
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(widget, &event);
}

void wheel(QWidget* widget, int delta)
{
    // The pointer is put at the widget's centre; delta goes in as the vertical angle, with no
    // pixel delta.
    const QPointF pos(widget->width() / 2.0, widget->height() / 2.0);
    QWheelEvent event(pos, QPointF(widget->mapToGlobal(pos.toPoint())), QPoint(0, 0), QPoint(0, delta),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
}

bool writeGif(const QString& path, int width, int height, const QList<QColor>& frameColours, int delayCs)
{
    int error = 0;
    GifFileType* gif = EGifOpenFileName(QFile::encodeName(path).constData(), false, &error);
    if (!gif)
        return false;
    bool ok = true;

    // One global palette holding every frame colour.
    const int colourCount = 256;
    // Unused entries stay black. Frame f is drawn with palette index f, which is one byte, so the
    // list may hold up to 256 colours.
    GifColorType palette[colourCount] = {};
    for (int i = 0; i < frameColours.size() && i < colourCount; ++i) {
        palette[i].Red = GifByteType(frameColours.at(i).red());
        palette[i].Green = GifByteType(frameColours.at(i).green());
        palette[i].Blue = GifByteType(frameColours.at(i).blue());
    }
    ColorMapObject* map = GifMakeMapObject(colourCount, palette);
    // Must come before the screen descriptor, which writes the file header; extension blocks
    // belong to GIF89a.
    EGifSetGifVersion(gif, true);
    ok = ok && map && EGifPutScreenDesc(gif, width, height, 8, 0, map) == GIF_OK;

    // Loop forever (NETSCAPE2.0 application extension).
    if (ok && frameColours.size() > 1) {
        const GifByteType appId[] = { 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0' };
        // Sub-block id 1, then the loop count as two bytes, low byte first; 0 means endless.
        const GifByteType loop[] = { 1, 0, 0 };
        ok = EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK
            && EGifPutExtensionBlock(gif, sizeof(appId), appId) == GIF_OK
            && EGifPutExtensionBlock(gif, sizeof(loop), loop) == GIF_OK && EGifPutExtensionTrailer(gif) == GIF_OK;
    }

    std::vector<GifPixelType> line(size_t(qMax(width, 1)));
    for (int f = 0; ok && f < frameColours.size(); ++f) {
        // A graphics control block applies to the image that follows it, so each frame writes its
        // own ahead of its descriptor.
        GraphicsControlBlock gcb = {};
        gcb.DisposalMode = DISPOSE_DO_NOT;
        gcb.DelayTime = delayCs;
        gcb.TransparentColor = NO_TRANSPARENT_COLOR;
        GifByteType ext[4];
        const size_t len = EGifGCBToExtension(&gcb, ext);
        ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(len), ext) == GIF_OK
            && EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr) == GIF_OK;
        std::fill(line.begin(), line.end(), GifPixelType(f));
        for (int y = 0; ok && y < height; ++y)
            ok = EGifPutLine(gif, line.data(), width) == GIF_OK;
    }
    // giflib keeps its own copy of the map, so this one is still ours to free.
    if (map)
        GifFreeMapObject(map);
    // Closing also runs after an earlier error, to release the file, and a failed close spoils an
    // otherwise good result.
    if (EGifCloseFile(gif, &error) != GIF_OK)
        ok = false;
    return ok;
}

} // namespace fixtures
