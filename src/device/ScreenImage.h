#pragma once

// The screen's animation image and the rendering of a GIF into it.
//
// Image layout (all offsets from 0): byte 0 the frame count N, bytes 1..N
// one delay byte per frame, 0xFF up to the header size, then the N frames
// as RGB565 little-endian pixels of the screen's exact size, row by row,
// then 0xFF up to a whole number of 4096-byte pages.
//
// Everything here works on the values handed in and on objects it makes
// itself, so the upload thread can call it.

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <cstddef>
#include <cstdint>

class QIODevice;

// What an upload uses of the LCD tab, copied on the GUI thread when the
// upload starts; the upload thread reads only this copy.
struct LcdUploadSnapshot
{
    QString gifPath;
    int maxFrames = 128;
    int headerSize = 256;
    int screenWidth = 128;
    int screenHeight = 128;
    int frameCount = 0;
    int targetSlot = 1;
};

namespace ardel::lcd {

constexpr int kPageSize = 4096;
// Largest GIF logical screen side accepted for import, preview and upload.
constexpr int kMaxGifSide = 4096;
// Largest GIF file accepted for import, preview and upload, in MiB and in
// bytes. Import and preview read the file on the GUI thread, several times
// over (the check, the copy, the first frame, the frame count); at this
// size the longest of those stalls stays well below a second
// (bench/lcd/bench_gif_size).
constexpr int kMaxGifMiB = 16;
constexpr qint64 kMaxGifBytes = qint64(kMaxGifMiB) * 1024 * 1024;

// What the renderer needs of the screen.
struct ImageGeometry
{
    int maxFrames = 128;
    int headerSize = 256;
    int width = 128;
    int height = 128;
};

// Bytes of one frame, of the header and frames of n frames, and the pages
// that hold them.
qint64 frameBytes(const ImageGeometry& g);
qint64 imageBytes(const ImageGeometry& g, int frames);
int pageCount(const ImageGeometry& g, int frames);

enum class GifCheck {
    Ok,
    NotAFile,     // cannot be opened, or no regular file (a named pipe, a
                  // device, a directory), once links are followed
    Unreadable,   // not a GIF
    TooLarge,     // logical screen wider or higher than kMaxGifSide
    FileTooLarge, // a file of more than kMaxGifBytes
    Unusable,     // a GIF with an empty logical screen, or without a frame
                  // the reader can decode
};

// The size guard. Reads the GIF header (signature and the logical screen in
// bytes 6..9, little-endian) without decoding anything; the logical screen
// is what the decoder allocates for every frame. A file (device) of more
// than kMaxGifBytes is refused before its header is read. Files are opened only as
// regular files (ardel::openRegularFile), never waiting in the open; so is
// a QFile handed in unopened.
GifCheck checkGifHeader(const QByteArray& head, QSize* logicalSize = nullptr);
GifCheck checkGifFile(const QString& path, QSize* logicalSize = nullptr);
GifCheck checkGifDevice(QIODevice* device, QSize* logicalSize = nullptr);

// The size guard, then whether the reader decodes a first frame: what a
// file must pass to be imported or previewed.
GifCheck checkGifPictures(const QString& path);

// A frame of Qt's GIF reader with the transparency it means. The reader
// picks the canvas format by the first frame: RGB32 when that frame has no
// transparent index. Later frames still put transparent pixels into that
// canvas (0x00FFFFFF where a frame was disposed to the background), which
// RGB32 shows as white. Every colour the reader writes carries alpha 0xFF,
// so the alpha byte is the truth: such a canvas is read as ARGB32.
QImage withGifAlpha(const QImage& frame);

// The delay byte of a frame shown for delayMs: half the milliseconds, at
// least 1, at most 255.
uint8_t delayByte(int delayMs);

// The fit of `size` into `box`, keeping the aspect ratio, each side at
// least 1; frames are scaled to fit(fit(frame, screen)).
QSize fitInto(const QSize& size, const QSize& box);

// One RGB565 pixel, little-endian, from 8-bit channels.
inline void putRgb565(unsigned char* out, int r, int g, int b)
{
    const unsigned v = (unsigned(r) & 0xF8u) << 8 | (unsigned(g) & 0xFCu) << 3 | unsigned(b) >> 3;
    out[0] = static_cast<unsigned char>(v & 0xFF);
    out[1] = static_cast<unsigned char>(v >> 8);
}

// Renders the GIF read from `device` (opened here when it is not open) into
// `buf` of `bufSize` bytes: frames 0.. until `frameLimit` frames, the end of
// the file or a frame that cannot be read, each fitted into the screen,
// centred on black and written as RGB565; then one delay byte per rendered
// frame (the first frame's delay from the file for all of them). Nothing is
// written past bufSize, nor byte 0, nor the header's 0xFF fill, nor the
// place of a frame that was not rendered. The frame limit is also capped by
// the geometry's maxFrames and header size.
//
// Result: the frames rendered (0 when the first frame cannot be read), or
// -1 when the device cannot be opened (a path: is no regular file) or fails
// the size guard.
int renderGif(QIODevice* device, const ImageGeometry& g, int frameLimit, unsigned char* buf,
              size_t bufSize);
int renderGifFile(const QString& path, const ImageGeometry& g, int frameLimit, unsigned char* buf,
                  size_t bufSize);

// Renders the snapshot's GIF (renderGifFile) in the snapshot's screen
// geometry.
int renderSnapshot(const LcdUploadSnapshot& snapshot, int frameLimit, unsigned char* buf, size_t bufSize);

// The frame count of a GIF as the preview reports it, capped at maxFrames;
// below 1 for a file without readable frames or one the size guard refuses.
int gifFrameCount(const QString& path, int maxFrames);

} // namespace ardel::lcd
