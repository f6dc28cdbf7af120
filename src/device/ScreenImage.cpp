/*
 * Checks GIFs and renders their frames into an upload buffer: a header with one delay byte per
 * frame from byte 1 on, then the RGB565 frames back to back. The checks run from cheap to costly:
 * file kind, file size, the header's logical size, and only then decoding. Rendering repeats them
 * before it creates a reader, so a caller need not have checked first. A frame that already has
 * the screen's size is converted directly; others are scaled and centred on a black canvas.
 * Nothing is kept between calls.
 */
#include "device/ScreenImage.h"

#include <QDebug>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPainter>

#include "store/RegularFile.h"

#include <algorithm>
#include <cstring>

namespace ardel::lcd {

namespace {

constexpr int kGifHeaderBytes = 10;

// The caller makes sure that at + 1 is inside the array. The casts keep bytes above 0x7F from
// turning negative: 0x40 0x01 gives 320, 0xF0 0x00 gives 240.
int readLe16(const QByteArray& b, int at)
{
    return int(uint8_t(b[at])) | int(uint8_t(b[at + 1])) << 8;
}

// Guards the divisions and offsets in renderGif against zero or negative sizes. The header needs
// at least two bytes because the delays start at byte 1.
bool sane(const ImageGeometry& g)
{
    return g.width > 0 && g.height > 0 && g.width <= kMaxGifSide && g.height <= kMaxGifSide
        && g.headerSize > 1 && g.maxFrames > 0;
}

// Writes a canvas of exactly the screen size as RGB565.
void writeCanvas(const QImage& canvas, unsigned char* out)
{
    const int w = canvas.width();
    const int h = canvas.height();
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(canvas.constScanLine(y));
        for (int x = 0; x < w; ++x, out += 2)
            putRgb565(out, qRed(row[x]), qGreen(row[x]), qBlue(row[x]));
    }
}

// A frame of the screen's own size, drawn 1:1 over black: GIF pixels are
// either opaque or fully transparent, so each one is its colour or black.
// Only ARGB32 frames take this way; they are what the GIF reader gives.
bool writeNativeFrame(const QImage& frame, unsigned char* out)
{
    // Returning false before anything is written lets renderGif take the canvas way for the same
    // frame.
    if (frame.format() != QImage::Format_ARGB32)
        return false;
    const int w = frame.width();
    const int h = frame.height();
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(frame.constScanLine(y));
        for (int x = 0; x < w; ++x, out += 2) {
            const QRgb p = row[x];
            const unsigned a = unsigned(qAlpha(p));
            // The RGB565 bits straight from the 0xAARRGGBB word.
            unsigned v = (p >> 8 & 0xF800u) | (p >> 5 & 0x07E0u) | (p >> 3 & 0x001Fu);
            if (a == 0) {
                v = 0;
            } else if (a != 255) {
                // Partly transparent (not from a GIF): over black.
                const QRgb q = qPremultiply(p);
                v = (q >> 8 & 0xF800u) | (q >> 5 & 0x07E0u) | (q >> 3 & 0x001Fu);
            }
            // Low byte first: the opaque pixel 0xFFFF8000 becomes 0xFC00 and is stored as 00 FC.
            out[0] = static_cast<unsigned char>(v & 0xFF);
            out[1] = static_cast<unsigned char>(v >> 8);
        }
    }
    return true;
}

} // namespace

// RGB32 pixels carry 0xFF as alpha, so the same bits are valid ARGB32 and need no conversion.
// Relabelled this way, opaque frames pass the format test in writeNativeFrame.
QImage withGifAlpha(const QImage& frame)
{
    if (frame.format() != QImage::Format_RGB32)
        return frame;
    QImage argb = frame;
    argb.reinterpretAsFormat(QImage::Format_ARGB32);
    return argb;
}

qint64 frameBytes(const ImageGeometry& g)
{
    return qint64(2) * g.width * g.height;
}

// A negative frame count is taken as zero, which leaves the header alone.
qint64 imageBytes(const ImageGeometry& g, int frames)
{
    return qint64(g.headerSize) + frameBytes(g) * std::max(0, frames);
}

// Rounds up: a single byte past a page boundary takes another page.
int pageCount(const ImageGeometry& g, int frames)
{
    return int((imageBytes(g, frames) + kPageSize - 1) / kPageSize);
}

// logicalSize is filled in for Unusable and TooLarge as well, so a caller can report the size; it
// stays untouched when the result is Unreadable.
GifCheck checkGifHeader(const QByteArray& head, QSize* logicalSize)
{
    if (head.size() < kGifHeaderBytes)
        return GifCheck::Unreadable;
    if (!head.startsWith("GIF87a") && !head.startsWith("GIF89a"))
        return GifCheck::Unreadable;
    const int w = readLe16(head, 6);
    const int h = readLe16(head, 8);
    if (logicalSize)
        *logicalSize = QSize(w, h);
    // An empty logical screen makes the decoder take the first frame's
    // size instead, which the header does not bound.
    if (w < 1 || h < 1)
        return GifCheck::Unusable;
    if (w > kMaxGifSide || h > kMaxGifSide)
        return GifCheck::TooLarge;
    return GifCheck::Ok;
}

// Opens the device if it is closed and leaves it open. A QFile goes through openRegularFile, any
// other device through its plain open().
GifCheck checkGifDevice(QIODevice* device, QSize* logicalSize)
{
    if (!device)
        return GifCheck::Unreadable;
    if (!device->isOpen()) {
        auto* file = qobject_cast<QFile*>(device);
        if (file ? !openRegularFile(file->fileName(), *file) : !device->open(QIODevice::ReadOnly))
            return GifCheck::NotAFile;
    }
    if (device->size() > kMaxGifBytes)
        return GifCheck::FileTooLarge;
    // peek() leaves the read position where it was, so a QImageReader created afterwards still
    // starts at the signature.
    return checkGifHeader(device->peek(kGifHeaderBytes), logicalSize);
}

GifCheck checkGifFile(const QString& path, QSize* logicalSize)
{
    QFile file;
    if (!openRegularFile(path, file))
        return GifCheck::NotAFile;
    return checkGifDevice(&file, logicalSize);
}

// Decodes the first frame alone; damage in later frames goes unnoticed here. The header check
// comes first to keep oversized pictures away from the decoder.
GifCheck checkGifPictures(const QString& path)
{
    QFile file;
    if (!openRegularFile(path, file))
        return GifCheck::NotAFile;
    const GifCheck header = checkGifDevice(&file, nullptr);
    if (header != GifCheck::Ok)
        return header;
    QImageReader reader(&file);
    return reader.read().isNull() ? GifCheck::Unusable : GifCheck::Ok;
}

// The unit is 2 ms and the result stays within 1..255: 100 ms gives 50, 0 ms gives 1 and 600 ms
// gives 255.
uint8_t delayByte(int delayMs)
{
    int v = delayMs / 2;
    if (v < 2)
        v = 1;
    return static_cast<uint8_t>(std::min(v, 255));
}

// Also enlarges sizes smaller than the box. Extreme shapes can round to zero, so 1000x1 in a
// 100x100 box gives 100x0, which is raised to 100x1.
QSize fitInto(const QSize& size, const QSize& box)
{
    if (size.width() < 1 || size.height() < 1)
        return QSize(1, 1);
    QSize s = size.scaled(box, Qt::KeepAspectRatio);
    return s.expandedTo(QSize(1, 1));
}

// Returns the number of frames written, or -1 when the arguments or the GIF are refused. Zero
// means that no frame fitted, was allowed or could be decoded. Header byte 0 and the delay bytes
// of frames not rendered are left as the caller set them.
int renderGif(QIODevice* device, const ImageGeometry& g, int frameLimit, unsigned char* buf,
              size_t bufSize)
{
    if (!device || !buf || !sane(g)) {
        qDebug() << "Failed to open GIF file";
        return -1;
    }
    if (checkGifDevice(device, nullptr) != GifCheck::Ok) {
        qDebug() << "Failed to open GIF file";
        return -1;
    }

    QImageReader reader(device);
    reader.setAutoTransform(true);

    const QSize screen(g.width, g.height);
    const qint64 frameSize = frameBytes(g);
    const qint64 size = static_cast<qint64>(bufSize);
    // Every rendered frame needs its delay byte in the header and its place
    // in the buffer.
    int limit = std::min({ frameLimit, g.maxFrames, g.headerSize - 1 });
    // Whole frames only: with a 256-byte header, 64800-byte frames and a 200000-byte buffer,
    // 199744 / 64800 allows 3.
    if (size <= g.headerSize)
        limit = 0;
    else
        limit = int(std::min<qint64>(limit, (size - g.headerSize) / frameSize));

    QImage canvas;
    int rendered = 0;
    int firstDelay = 0;
    while (rendered < limit) {
        const QImage frame = withGifAlpha(reader.read());
        if (frame.isNull()) {
            // The reader ends a file the same way it ends a broken frame, so
            // only a file without any frame is worth a note.
            if (rendered == 0)
                qDebug() << "Failed to read frame " << rendered;
            break;
        }
        // The delay is asked for after the first read, and that one value serves all frames.
        if (rendered == 0)
            firstDelay = reader.nextImageDelay();
        unsigned char* out = buf + g.headerSize + frameSize * rendered;

        // The second fit works on the already rounded box and can take off another pixel: 3x2 on a
        // 100x100 screen gives 100x66, then 99x66.
        const QSize scaled = fitInto(frame.size(), fitInto(frame.size(), screen));
        if (scaled == frame.size() && scaled == screen && writeNativeFrame(frame, out)) {
            ++rendered;
            continue;
        }
        if (canvas.isNull())
            canvas = QImage(screen, QImage::Format_RGB32);
        // The canvas is reused, so this wipes the previous frame and leaves black bars around a
        // smaller picture.
        canvas.fill(Qt::black);
        {
            // The inner scope ends the painter before writeCanvas reads the pixels.
            QPainter painter(&canvas);
            painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
            const QImage image = scaled == frame.size()
                ? frame
                : frame.scaled(scaled, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            painter.drawImage(QPoint((g.width - scaled.width()) / 2, (g.height - scaled.height()) / 2),
                              image);
        }
        writeCanvas(canvas, out);
        ++rendered;
    }

    // The limit of headerSize - 1 frames keeps these bytes inside the header.
    const uint8_t delay = delayByte(firstDelay);
    for (int f = 0; f < rendered; ++f)
        buf[1 + f] = delay;
    return rendered;
}

int renderGifFile(const QString& path, const ImageGeometry& g, int frameLimit, unsigned char* buf,
                  size_t bufSize)
{
    QFile file;
    if (!openRegularFile(path, file)) {
        qDebug() << "Failed to open GIF file";
        return -1;
    }
    return renderGif(&file, g, frameLimit, buf, bufSize);
}

int renderSnapshot(const LcdUploadSnapshot& snapshot, int frameLimit, unsigned char* buf, size_t bufSize)
{
    ImageGeometry g;
    g.maxFrames = snapshot.maxFrames;
    g.headerSize = snapshot.headerSize;
    g.width = snapshot.screenWidth;
    g.height = snapshot.screenHeight;
    return renderGifFile(snapshot.gifPath, g, frameLimit, buf, bufSize);
}

// A file that cannot be opened or fails the checks counts as 0 frames.
int gifFrameCount(const QString& path, int maxFrames)
{
    QFile file;
    if (!openRegularFile(path, file) || checkGifDevice(&file, nullptr) != GifCheck::Ok)
        return 0;
    QImageReader reader(&file);
    const int n = reader.imageCount();
    return std::min(n, maxFrames);
}

} // namespace ardel::lcd
