#pragma once

// GIF fixtures and helpers of the screen image's tests and the LCD tab's.

#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QString>
#include <QVector>

#include <algorithm>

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

// Where writePaddedGif() puts its padding.
enum class Padding {
    Front,        // a comment of 255-byte blocks after the header and global
                  // colour table: every reader of the first frame reads it
    End,          // the same after the last frame
    FrontBytes,   // a comment of 1-byte blocks in front: a block per 2 bytes
    AfterTrailer, // zero bytes after the trailer
    FrameData,    // clear codes in front of the first frame's own data: the
                  // decoder works through every one of them
};

// The first frame's data of `gif` with `bytes` of clear codes in front,
// in the GIF's sub-blocks: the bytes before the frame's data, and the rest.
inline bool splitAtFirstFrameData(const QByteArray& gif, int* dataAt, int* minCodeSize)
{
    int at = 13;
    const auto flags = uint8_t(gif.at(10));
    if (flags & 0x80)
        at += 3 * (1 << ((flags & 7) + 1));
    while (at < gif.size() && uint8_t(gif.at(at)) == 0x21) {
        at += 2;
        while (at < gif.size() && gif.at(at) != 0)
            at += 1 + uint8_t(gif.at(at));
        ++at;
    }
    if (at + 10 >= gif.size() || uint8_t(gif.at(at)) != 0x2C)
        return false;
    const auto local = uint8_t(gif.at(at + 9));
    at += 10;
    if (local & 0x80)
        at += 3 * (1 << ((local & 7) + 1));
    *minCodeSize = uint8_t(gif.at(at));
    *dataAt = at + 1;
    return *dataAt < gif.size();
}

// Writes `gif` to `path` grown to about `bytes` by `padding`, in pieces, so
// that large files cost no memory of that size. All but AfterTrailer keep
// it a valid GIF. Returns whether all was written.
inline bool writePaddedGif(const QString& path, const QByteArray& gif, qint64 bytes, Padding padding = Padding::Front)
{
    int at = 13;
    const auto flags = uint8_t(gif.at(10));
    if (flags & 0x80)
        at += 3 * (1 << ((flags & 7) + 1));
    if (padding == Padding::End)
        at = gif.size() - 1;   // before the trailer
    if (padding == Padding::AfterTrailer)
        at = gif.size();
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    if (padding == Padding::FrameData) {
        int dataAt = 0;
        int minCode = 0;
        if (!splitAtFirstFrameData(gif, &dataAt, &minCode))
            return false;
        // The frame's own data bytes, out of their sub-blocks.
        QByteArray data;
        int end = dataAt;
        while (end < gif.size() && gif.at(end) != 0) {
            data += gif.mid(end + 1, uint8_t(gif.at(end)));
            end += 1 + uint8_t(gif.at(end));
        }
        ++end;
        // Eight clear codes of minCode + 1 bits fill minCode + 1 bytes.
        const int codeBits = minCode + 1;
        QByteArray eight(codeBits, '\0');
        for (int i = 0; i < 8; ++i)
            for (int b = 0; b < codeBits; ++b)
                if ((1 << minCode) >> b & 1)
                    eight[(i * codeBits + b) / 8] = char(eight[(i * codeBits + b) / 8] | 1 << ((i * codeBits + b) % 8));
        // The padding is a whole number of 255-byte sub-blocks and of
        // eight-code groups: 255 * codeBits bytes at a time.
        QByteArray unit;
        for (int i = 0; i < 255; ++i)
            unit += eight;
        QByteArray blocks;
        for (int i = 0; i < codeBits; ++i)
            blocks += char(255) + unit.mid(i * 255, 255);
        QByteArray chunk;
        while (chunk.size() < 1024 * 1024)
            chunk += blocks;
        bool ok = f.write(gif.left(dataAt)) == dataAt;
        for (qint64 done = 0; ok && done + chunk.size() < bytes - gif.size(); done += chunk.size())
            ok = f.write(chunk) == chunk.size();
        for (int i = 0; ok && i < data.size(); i += 255) {
            const QByteArray piece = data.mid(i, 255);
            ok = f.putChar(char(piece.size())) && f.write(piece) == piece.size();
        }
        ok = ok && f.write(gif.mid(end - 1)) == gif.size() - end + 1;
        return ok && f.flush();
    }
    const bool comment = padding != Padding::AfterTrailer;
    bool ok = f.write(gif.left(at)) == at && (!comment || f.write("\x21\xFE", 2) == 2);
    const int blockSize = padding == Padding::FrontBytes ? 2 : padding == Padding::AfterTrailer ? 256 : 256;
    QByteArray block(blockSize, comment ? 'p' : '\0');
    if (comment)
        block[0] = char(blockSize - 1);
    QByteArray chunk;
    for (int i = 0; i < 1024 * 1024 / blockSize; ++i)
        chunk += block;
    const int perChunk = 1024 * 1024 / blockSize;
    const qint64 blocks = std::max<qint64>(0, (bytes - gif.size() - 3) / blockSize);
    for (qint64 done = 0; ok && done < blocks;) {
        const qint64 n = std::min<qint64>(perChunk, blocks - done);
        ok = f.write(chunk.constData(), n * blockSize) == n * blockSize;
        done += n;
    }
    if (comment)
        ok = ok && f.putChar(0);
    ok = ok && f.write(gif.mid(at)) == gif.size() - at;
    return ok && f.flush();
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
