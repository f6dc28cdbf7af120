#pragma once

// GIF fixtures and helpers of the screen image's tests and the LCD tab's.

#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QString>
#include <QVector>

#include "GifWriter.h"
#include "device/ScreenImage.h"
#include "device/SupportedModels.h"

namespace lcdtest {

inline ardel::lcd::ImageGeometry screenOf(int type)
{
    ardel::lcd::ImageGeometry g;
    switch (type) {
    case ModelType::Ardel100: g.width = 135; g.height = 240; break;
    case ModelType::Ardel65V2: g.width = 124; g.height = 124; break;
    default: g.width = 106; g.height = 106; break;
    }
    return g;
}

// n opaque frames of w x h; frame i is filled with colourOf(i).
inline QVector<QImage> solidFrames(int n, int w, int h, QColor (*colourOf)(int) = nullptr)
{
    QVector<QImage> frames;
    for (int i = 0; i < n; ++i) {
        QImage img(w, h, QImage::Format_ARGB32);
        img.fill(colourOf ? colourOf(i) : QColor((i * 37) % 256, (i * 91) % 256, (i * 53) % 256));
        frames.append(img);
    }
    return frames;
}

// Writes a GIF and returns its path (below dir).
inline QString writeGif(const QString& dir, const QString& name, const QVector<QImage>& frames, int delayMs = 100,
                        bool delta = false)
{
    QDir().mkpath(dir);
    const QString path = dir + QLatin1Char('/') + name;
    ardel::gif::Options options;
    options.deltaFrames = delta;
    QString error;
    if (!ardel::gif::write(path, ardel::gif::framesWithDelay(frames, delayMs), options, &error))
        qWarning("GIF fixture: %s", qPrintable(error));
    return path;
}

inline QByteArray encodeGif(const QVector<QImage>& frames, int delayMs = 100)
{
    QByteArray out;
    ardel::gif::encode(ardel::gif::framesWithDelay(frames, delayMs), &out);
    return out;
}

// A GIF's bytes with another logical screen size in bytes 6..9.
inline QByteArray withLogicalScreen(QByteArray gif, int w, int h)
{
    gif[6] = char(w & 0xFF);
    gif[7] = char((w >> 8) & 0xFF);
    gif[8] = char(h & 0xFF);
    gif[9] = char((h >> 8) & 0xFF);
    return gif;
}

inline QString writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

inline uint16_t pixelAt(const QByteArray& image, const ardel::lcd::ImageGeometry& g, int frame, int x, int y)
{
    const qint64 at = g.headerSize + ardel::lcd::frameBytes(g) * frame + 2 * (qint64(y) * g.width + x);
    return uint16_t(uint8_t(image[int(at)]) | uint8_t(image[int(at + 1)]) << 8);
}

inline uint16_t rgb565(int r, int g, int b)
{
    return uint16_t((r & 0xF8) << 8 | (g & 0xFC) << 3 | b >> 3);
}

// Renders into a 0xFF-filled buffer of the image's size for `frames`
// frames plus one page; returns the result and the buffer.
inline int render(const QString& path, const ardel::lcd::ImageGeometry& g, int frames, QByteArray* image)
{
    *image = QByteArray(int(ardel::lcd::imageBytes(g, frames) + ardel::lcd::kPageSize), char(0xFF));
    return ardel::lcd::renderGifFile(path, g, frames, reinterpret_cast<unsigned char*>(image->data()),
                                     size_t(image->size()));
}

} // namespace lcdtest
