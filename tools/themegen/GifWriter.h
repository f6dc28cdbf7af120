#pragma once

// Writes animated GIF89a files with giflib. Qt reads GIF but cannot write
// it; this fills the gap for the theme generator's built-in animations and
// for tests that need GIF fixtures.
//
// All frames share the first frame's size and one global palette of at most
// 256 entries, built by median cut over the colours of every frame (exact
// when there are few enough colours). Pixels with alpha below 128 become
// the transparent index. Output depends only on the input: the same frames
// give the same bytes.

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QVector>

namespace ardel::gif {

struct Frame {
    QImage image;
    // Delay before the next frame. GIF keeps hundredths of a second, so it is
    // stored as delayMs / 10 (a delay below 10 ms is stored as 0).
    int delayMs = 100;
};

struct Options {
    // NETSCAPE2.0 loop count: 0 loops forever, n > 0 repeats n times; a
    // negative value writes no loop extension (the animation plays once).
    int loopCount = 0;
    // Most palette entries, 2..256, the transparent one included.
    int maxColours = 256;
    // Store each frame after the first as the rectangle that changed, with
    // unchanged pixels transparent ("do not dispose"), which keeps
    // animations small. Decoders still give whole frames. Used only when
    // every frame is opaque; otherwise whole frames are written.
    bool deltaFrames = false;
};

// Encodes the frames into `out`. False (with a reason in `error`) when there
// are no frames, a frame is null or of another size, or giflib fails.
bool encode(const QVector<Frame>& frames, QByteArray* out, const Options& options = Options(),
            QString* error = nullptr);

// Encodes and writes the file atomically: an existing file is replaced only
// when the whole new file was written.
bool write(const QString& path, const QVector<Frame>& frames, const Options& options = Options(),
           QString* error = nullptr);

// The frames with one delay for all.
QVector<Frame> framesWithDelay(const QVector<QImage>& images, int delayMs);

} // namespace ardel::gif
