/*
 * Turns a list of images into an animated GIF in memory and can save it to disk. encode() runs in
 * two passes. The first checks the frames, counts their colours and settles one palette, because
 * the colour map is written before any pixels. The second maps pixels to palette indexes and
 * passes them to giflib, whose output reaches the caller's buffer through a callback. write()
 * encodes first and opens the file only after that succeeded. Errors travel as a false result with
 * an optional message.
 */
#include "GifWriter.h"

#include <QSaveFile>

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace ardel::gif {

namespace {

// One distinct colour as 0xRRGGBB, without alpha, and the number of pixels that have it over all
// frames.
struct ColourCount {
    quint32 rgb;
    quint64 count;
};

// Channel c is 0 for red, 1 for green, 2 for blue: the shift is 16, 8 or 0 bits.
int channel(quint32 rgb, int c)
{
    return int((rgb >> (16 - 8 * c)) & 0xFF);
}

// Median cut: splits the colour set into at most `limit` boxes, always the
// box with the widest channel range, at the weighted median of that channel.
std::vector<quint32> medianCut(std::vector<ColourCount> colours, int limit)
{
    // A half-open range [begin, end) of `colours`. Sorting one box reorders only its own range, so
    // the other boxes stay valid.
    struct Box {
        size_t begin;
        size_t end;
    };
    // Returns the largest max-minus-min over the three channels and says which channel has it; on
    // a tie the earlier channel wins.
    auto widest = [&colours](const Box& b, int* whichChannel) {
        int best = -1;
        for (int c = 0; c < 3; ++c) {
            int lo = 255, hi = 0;
            for (size_t i = b.begin; i < b.end; ++i) {
                lo = std::min(lo, channel(colours[i].rgb, c));
                hi = std::max(hi, channel(colours[i].rgb, c));
            }
            if (hi - lo > best) {
                best = hi - lo;
                *whichChannel = c;
            }
        }
        return best;
    };

    std::vector<Box> boxes{{0, colours.size()}};
    while (int(boxes.size()) < limit) {
        // A range must exceed 0 to be picked, so when no box can be split further pick stays -1
        // and the loop ends with fewer than `limit` boxes.
        int pick = -1, pickChannel = 0, pickRange = 0;
        for (size_t i = 0; i < boxes.size(); ++i) {
            if (boxes[i].end - boxes[i].begin < 2)
                continue;
            int c = 0;
            const int range = widest(boxes[i], &c);
            if (range > pickRange) {
                pick = int(i);
                pickRange = range;
                pickChannel = c;
            }
        }
        if (pick < 0)
            break;
        Box box = boxes[size_t(pick)];
        std::sort(colours.begin() + long(box.begin), colours.begin() + long(box.end),
                  [pickChannel](const ColourCount& a, const ColourCount& b) {
                      const int ca = channel(a.rgb, pickChannel), cb = channel(b.rgb, pickChannel);
                      // The full rgb value breaks ties, which makes the order total; std::sort
                      // could otherwise leave equal channel values in an unspecified order.
                      return ca != cb ? ca < cb : a.rgb < b.rgb;
                  });
        quint64 total = 0;
        for (size_t i = box.begin; i < box.end; ++i)
            total += colours[i].count;
        quint64 run = 0;
        size_t split = box.begin + 1;
        for (size_t i = box.begin; i < box.end; ++i) {
            run += colours[i].count;
            // The split comes after the colour at which the running count reaches half of the
            // pixels. Counts 5, 1, 1, 1 have a total of 8, and 5 * 2 >= 8 already holds at the
            // first colour, so it gets a box of its own.
            if (run * 2 >= total) {
                split = i + 1;
                break;
            }
        }
        // Keeps both halves non-empty. With counts 1, 1, 6 the half is reached only at the last
        // colour, giving split = end, which is pulled back to end - 1. An empty box would divide
        // by zero in the averaging below.
        split = std::clamp(split, box.begin + 1, box.end - 1);
        boxes[size_t(pick)] = Box{box.begin, split};
        boxes.insert(boxes.begin() + pick + 1, Box{split, box.end});
    }

    std::vector<quint32> palette;
    for (const Box& b : boxes) {
        quint64 sum[3] = {0, 0, 0};
        quint64 n = 0;
        for (size_t i = b.begin; i < b.end; ++i) {
            for (int c = 0; c < 3; ++c)
                sum[c] += quint64(channel(colours[i].rgb, c)) * colours[i].count;
            n += colours[i].count;
        }
        quint32 rgb = 0;
        // The pixel-weighted mean, rounded to nearest by adding n / 2. Value 10 on three pixels
        // and 20 on one give (50 + 2) / 4 = 13.
        for (int c = 0; c < 3; ++c)
            rgb |= quint32((sum[c] + n / 2) / n) << (16 - 8 * c);
        palette.push_back(rgb);
    }
    return palette;
}

// Index of the entry with the smallest squared RGB distance; a tie goes to the lower index. A
// colour that is itself in the palette has distance 0, so an exact palette maps without loss. The
// palette must not be empty, since 0 is returned even then.
int nearest(const std::vector<quint32>& palette, quint32 rgb)
{
    int best = 0;
    int bestDistance = 1 << 30;
    for (size_t i = 0; i < palette.size(); ++i) {
        int d = 0;
        for (int c = 0; c < 3; ++c) {
            const int diff = channel(palette[i], c) - channel(rgb, c);
            d += diff * diff;
        }
        if (d < bestDistance) {
            bestDistance = d;
            best = int(i);
        }
    }
    return best;
}

// Write callback for giflib. UserData is the buffer given to EGifOpen(), and giflib takes a
// returned count other than `length` as a write error.
int appendBytes(GifFileType* gif, const GifByteType* data, int length)
{
    auto* out = static_cast<QByteArray*>(gif->UserData);
    out->append(reinterpret_cast<const char*>(data), length);
    return length;
}

// Returns false so that callers can report and leave in one statement; `error` may be null.
bool fail(QString* error, const QString& message)
{
    if (error)
        *error = message;
    return false;
}

// GifErrorString() gives null for codes it does not know, hence the fallback text.
QString giflibError(int code)
{
    const char* text = GifErrorString(code);
    return QStringLiteral("giflib: ") + QString::fromLatin1(text ? text : "unknown error");
}

} // namespace

QVector<Frame> framesWithDelay(const QVector<QImage>& images, int delayMs)
{
    QVector<Frame> frames;
    for (const QImage& image : images)
        frames.append(Frame{image, delayMs});
    return frames;
}

bool encode(const QVector<Frame>& frames, QByteArray* out, const Options& options, QString* error)
{
    if (!out)
        return fail(error, QStringLiteral("no output buffer"));
    if (frames.isEmpty())
        return fail(error, QStringLiteral("no frames"));
    const QSize size = frames.first().image.size();
    // GIF stores width and height in 16 bits. A null image has an empty size and is refused here
    // too; a null later frame fails the size comparison below.
    if (size.isEmpty() || size.width() > 65535 || size.height() > 65535)
        return fail(error, QStringLiteral("frame 0 is empty or too large"));
    if (options.maxColours < 2 || options.maxColours > 256)
        return fail(error, QStringLiteral("palette size must be 2..256"));

    // Gather the colours of every frame.
    QVector<QImage> images;
    std::unordered_map<quint32, quint64> histogram;
    bool transparent = false;
    for (int i = 0; i < frames.size(); ++i) {
        if (frames[i].image.size() != size)
            return fail(error, QStringLiteral("frame %1 has another size than frame 0").arg(i));
        // One known, non-premultiplied 32-bit layout lets the loops read each scan line as QRgb
        // with true colour values.
        QImage img = frames[i].image.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < img.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
            for (int x = 0; x < img.width(); ++x) {
                if (qAlpha(line[x]) < 128)
                    transparent = true;
                else
                    ++histogram[line[x] & 0xFFFFFFu];
            }
        }
        images.append(img);
    }
    std::vector<ColourCount> colours;
    colours.reserve(histogram.size());
    for (const auto& [rgb, count] : histogram)
        colours.push_back({rgb, count});
    // The hash map's iteration order is unspecified; sorting makes the palette order, and so the
    // output bytes, depend on the input alone.
    std::sort(colours.begin(), colours.end(), [](const ColourCount& a, const ColourCount& b) { return a.rgb < b.rgb; });

    // Delta frames use the transparent index to mean "unchanged", so it cannot also stand for
    // see-through pixels of the source.
    const bool delta = options.deltaFrames && !transparent && images.size() > 1;
    const bool reserveTransparent = transparent || delta;
    // The transparent index takes one of the allowed entries: 256 leaves 255 colours. As
    // maxColours is at least 2, the limit is at least 1.
    const int limit = options.maxColours - (reserveTransparent ? 1 : 0);
    std::vector<quint32> palette;
    if (int(colours.size()) <= limit) {
        for (const ColourCount& c : colours)
            palette.push_back(c.rgb);
    } else {
        palette = medianCut(colours, limit);
    }
    // Happens when every pixel of every frame is transparent.
    if (palette.empty())
        palette.push_back(0);
    const int transparentIndex = reserveTransparent ? int(palette.size()) : -1;
    // A GIF colour table holds a power of two entries, and giflib refuses other sizes. Five
    // colours and the transparent index need 6, so the size becomes 8.
    int mapSize = 2;
    while (mapSize < int(palette.size()) + (reserveTransparent ? 1 : 0))
        mapSize *= 2;

    // Map every frame to palette indexes.
    const int w = size.width(), h = size.height();
    // Shared by all frames, so the palette search runs once per distinct colour instead of once
    // per pixel.
    std::unordered_map<quint32, GifPixelType> lookup;
    std::vector<std::vector<GifPixelType>> indexed(size_t(images.size()), std::vector<GifPixelType>(size_t(w) * size_t(h)));
    for (int i = 0; i < images.size(); ++i) {
        GifPixelType* dst = indexed[size_t(i)].data();
        for (int y = 0; y < h; ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(images[i].constScanLine(y));
            for (int x = 0; x < w; ++x, ++dst) {
                // Must be the same threshold as in the gathering pass; that pass is what
                // guarantees that transparentIndex is valid here.
                if (qAlpha(line[x]) < 128) {
                    *dst = GifPixelType(transparentIndex);
                    continue;
                }
                const quint32 rgb = line[x] & 0xFFFFFFu;
                auto it = lookup.find(rgb);
                if (it == lookup.end())
                    it = lookup.emplace(rgb, GifPixelType(nearest(palette, rgb))).first;
                *dst = it->second;
            }
        }
    }

    std::vector<GifColorType> mapColours(static_cast<size_t>(mapSize));
    std::memset(mapColours.data(), 0, mapColours.size() * sizeof(GifColorType));
    for (size_t i = 0; i < palette.size(); ++i) {
        mapColours[i].Red = GifByteType(channel(palette[i], 0));
        mapColours[i].Green = GifByteType(channel(palette[i], 1));
        mapColours[i].Blue = GifByteType(channel(palette[i], 2));
    }

    // From here on the caller's buffer is changed. The failures above leave it as it was, the ones
    // below leave it empty.
    out->clear();
    int code = 0;
    GifFileType* gif = EGifOpen(out, appendBytes, &code);
    if (!gif)
        return fail(error, giflibError(code));
    // The message is built first because EGifCloseFile() frees gif, and the buffer is cleared last
    // because closing may still append bytes.
    auto abort = [&](const QString& what) {
        const QString message = what + QStringLiteral(": ") + giflibError(gif->Error);
        int ignored = 0;
        EGifCloseFile(gif, &ignored);
        out->clear();
        return fail(error, message);
    };

    // Selects the GIF89a signature, which the extensions need; it has to be set before the screen
    // descriptor writes the header.
    EGifSetGifVersion(gif, true);
    ColorMapObject* map = GifMakeMapObject(mapSize, mapColours.data());
    if (!map)
        return abort(QStringLiteral("colour map"));
    const int screenOk = EGifPutScreenDesc(gif, w, h, 8, 0, map);
    // giflib keeps its own copy of the map, so this one is freed whether or not the call worked.
    GifFreeMapObject(map);
    if (screenOk != GIF_OK)
        return abort(QStringLiteral("screen descriptor"));

    if (options.loopCount >= 0) {
        const char app[] = "NETSCAPE2.0";
        // Sub-block id 1, then the count with its low byte first: 300 is stored as 0x2C, 0x01.
        const GifByteType loop[3] = {1, GifByteType(options.loopCount & 0xFF), GifByteType((options.loopCount >> 8) & 0xFF)};
        if (EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) != GIF_OK
            || EGifPutExtensionBlock(gif, 11, app) != GIF_OK
            || EGifPutExtensionBlock(gif, 3, loop) != GIF_OK
            || EGifPutExtensionTrailer(gif) != GIF_OK)
            return abort(QStringLiteral("loop extension"));
    }

    std::vector<GifPixelType> row(static_cast<size_t>(w));
    for (int i = 0; i < images.size(); ++i) {
        const GifPixelType* cur = indexed[size_t(i)].data();
        // The comparison is with the complete previous frame in palette indexes, so source colours
        // that share an entry count as unchanged.
        const GifPixelType* prev = delta && i > 0 ? indexed[size_t(i - 1)].data() : nullptr;
        // The rectangle to store: the whole frame, or what changed.
        QRect area(0, 0, w, h);
        if (prev) {
            int left = w, top = h, right = -1, bottom = -1;
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    if (cur[y * w + x] != prev[y * w + x]) {
                        left = std::min(left, x);
                        right = std::max(right, x);
                        top = std::min(top, y);
                        bottom = std::max(bottom, y);
                    }
                }
            }
            // A frame equal to the one before still stores one pixel, so that its delay is kept.
            // The QPoint corners are inclusive: (2, 3) to (5, 3) is 4 x 1.
            area = right < 0 ? QRect(0, 0, 1, 1) : QRect(QPoint(left, top), QPoint(right, bottom));
        }
        GraphicsControlBlock gcb;
        // Delta frames need the earlier picture left in place to show through. Whole frames clear
        // it, or old pixels would show through transparent ones.
        gcb.DisposalMode = delta ? DISPOSE_DO_NOT : DISPOSE_BACKGROUND;
        gcb.UserInputFlag = false;
        gcb.DelayTime = std::clamp(frames[i].delayMs / 10, 0, 65535);
        gcb.TransparentColor = transparentIndex >= 0 ? transparentIndex : NO_TRANSPARENT_COLOR;
        GifByteType ext[4];
        const size_t extLength = EGifGCBToExtension(&gcb, ext);
        // The control block applies to the image that follows it, so it precedes the descriptor.
        if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(extLength), ext) != GIF_OK)
            return abort(QStringLiteral("frame %1 control block").arg(i));
        if (EGifPutImageDesc(gif, area.x(), area.y(), area.width(), area.height(), false, nullptr) != GIF_OK)
            return abort(QStringLiteral("frame %1 descriptor").arg(i));
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                const GifPixelType v = cur[y * w + x];
                row[size_t(x - area.left())] = prev && v == prev[y * w + x] ? GifPixelType(transparentIndex) : v;
            }
            if (EGifPutLine(gif, row.data(), area.width()) != GIF_OK)
                return abort(QStringLiteral("frame %1 pixels").arg(i));
        }
    }
    // abort() cannot serve here, as it would use and close gif a second time.
    if (EGifCloseFile(gif, &code) != GIF_OK) {
        out->clear();
        return fail(error, giflibError(code));
    }
    return true;
}

bool write(const QString& path, const QVector<Frame>& frames, const Options& options, QString* error)
{
    QByteArray bytes;
    if (!encode(frames, &bytes, options, error))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(error, QStringLiteral("cannot open %1: %2").arg(path, file.errorString()));
    if (file.write(bytes) != bytes.size()) {
        // Read before cancelWriting(), so the message tells of the failed write.
        const QString reason = file.errorString();
        file.cancelWriting();
        return fail(error, QStringLiteral("cannot write %1: %2").arg(path, reason));
    }
    // QSaveFile has written to a temporary file so far; commit() puts it in place of the target.
    if (!file.commit())
        return fail(error, QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
    return true;
}

} // namespace ardel::gif
