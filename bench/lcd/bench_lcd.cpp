// bench_lcd [repeats]
//
// 1. Renders 128-frame GIFs into the Ardel100's screen image (135 x 240):
//    two at the screen's own size (every pixel changing each frame, and a
//    small object moving over a still background) and one four times as
//    large that is scaled down. Next to each, ffmpeg decodes the same file
//    to its null sink (its -benchmark rtime), the large one scaled to the
//    screen size as ours is. The two run in pairs, one of each per round,
//    taking turns at going first, so that a load on the machine falls on
//    both alike. Medians of `repeats` rounds (default 7); the ratio is the
//    median of the rounds' ratios.
// 2. The peak resident memory of a 128-frame upload: the main window over
//    the virtual keyboard, the peak reset just before the upload starts.

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "DeviceFixture.h"
#include "GifWriter.h"
#include "TestMain.h"
#include "VirtualClock.h"
#include "VirtualKeyboard.h"
#include "app/MainWindow.h"
#include "device/HidPlug.h"
#include "device/ScreenImage.h"
#include "views/lcd/ViewTabLCD.h"
#include "widgets/GData.h"

namespace {

constexpr int kFrames = 128;
constexpr int kScreenWidth = 135;
constexpr int kScreenHeight = 240;

QImage plasma(int w, int h, int i)
{
    QImage img(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const double t = i * 0.2;
            const int r = int(127 + 127 * std::sin(x * 0.07 + t));
            const int g = int(127 + 127 * std::sin(y * 0.05 - t));
            const int b = int(127 + 127 * std::sin((x + y) * 0.04 + t * 0.5));
            row[x] = qRgb(r & 0xE0, g & 0xE0, b & 0xC0);
        }
    }
    return img;
}

QImage sprite(int w, int h, int i)
{
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(QColor(20, 20, 30));
    QPainter p(&img);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 217, 171));
    const double a = 2 * M_PI * i / kFrames;
    p.drawEllipse(QPointF(w / 2 + w * 0.3 * std::cos(a), h / 2 + h * 0.3 * std::sin(a)), w * 0.08, w * 0.08);
    return img;
}

QString makeGif(const QString& dir, const QString& name, int w, int h, QImage (*paint)(int, int, int), bool delta)
{
    QVector<QImage> frames;
    for (int i = 0; i < kFrames; ++i)
        frames.append(paint(w, h, i));
    ardel::gif::Options options;
    options.deltaFrames = delta;
    const QString path = dir + QLatin1Char('/') + name;
    ardel::gif::write(path, ardel::gif::framesWithDelay(frames, 40), options);
    return path;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

// One render of `path` into the screen image, in ms.
double renderOnceMs(const QString& path, std::vector<unsigned char>& buf)
{
    ardel::lcd::ImageGeometry g;
    g.width = kScreenWidth;
    g.height = kScreenHeight;
    std::fill(buf.begin(), buf.end(), 0xFF);
    QElapsedTimer t;
    t.start();
    const int n = ardel::lcd::renderGifFile(path, g, kFrames, buf.data(), buf.size());
    const double ms = t.nsecsElapsed() / 1e6;
    if (n != kFrames)
        std::fprintf(stderr, "%s: rendered %d frames\n", qPrintable(path), n);
    return ms;
}

// ffmpeg's own figure for decoding `path` to its null sink, scaled to the
// screen size when `scale` is set (area averaging, as a smooth downscale
// does); -1 when it gives none.
double ffmpegOnceMs(const QString& ffmpeg, const QString& path, bool scale)
{
    static const QRegularExpression rtime(QStringLiteral("rtime=([0-9.]+)s"));
    QStringList args = { "-hide_banner", "-nostdin", "-benchmark", "-i", path, "-fps_mode", "passthrough" };
    if (scale)
        args << "-vf" << QStringLiteral("scale=%1:%2:flags=area").arg(kScreenWidth).arg(kScreenHeight);
    args << "-f" << "null" << "-";
    QProcess p;
    p.start(ffmpeg, args);
    p.waitForFinished(60000);
    const QString err = QString::fromLocal8Bit(p.readAllStandardError());
    static const QRegularExpression frames(QStringLiteral("frame=\\s*([0-9]+)"));
    QString decoded;
    for (auto it = frames.globalMatch(err); it.hasNext();)
        decoded = it.next().captured(1);
    if (decoded.toInt() != kFrames)
        std::fprintf(stderr, "%s: ffmpeg decoded %s frames\n", qPrintable(path), qPrintable(decoded));
    const auto m = rtime.match(err);
    return m.hasMatch() ? m.captured(1).toDouble() * 1000.0 : -1;
}

struct Pairs
{
    double ours = 0;
    double theirs = -1;  // -1: no ffmpeg figure
    double ratio = 0;
};

// `repeats` rounds of one render of ours and one ffmpeg decode, the order
// alternating from round to round.
Pairs timePairs(const QString& path, bool scaled, int repeats)
{
    ardel::lcd::ImageGeometry g;
    g.width = kScreenWidth;
    g.height = kScreenHeight;
    std::vector<unsigned char> buf(size_t(ardel::lcd::imageBytes(g, kFrames)) + ardel::lcd::kPageSize);
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    std::vector<double> ours, theirs, ratios;
    for (int r = 0; r < repeats; ++r) {
        double a = 0;
        double b = -1;
        if (r % 2 == 0) {
            a = renderOnceMs(path, buf);
            if (!ffmpeg.isEmpty())
                b = ffmpegOnceMs(ffmpeg, path, scaled);
        } else {
            if (!ffmpeg.isEmpty())
                b = ffmpegOnceMs(ffmpeg, path, scaled);
            a = renderOnceMs(path, buf);
        }
        ours.push_back(a);
        if (b > 0) {
            theirs.push_back(b);
            ratios.push_back(a / b);
        }
    }
    Pairs p;
    p.ours = median(ours);
    if (!theirs.empty()) {
        p.theirs = median(theirs);
        p.ratio = median(ratios);
    }
    return p;
}

long statusKb(const char* field)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field))).trimmed().split(' ').first().toLong();
    }
    return -1;
}

void uploadPeak(const QString& gif)
{
    ardel::test::VirtualClock clock;
    GData::GDataInst().SetLanguageLCID(1033);
    ardel::test::resetDevices({ ModelType::Ardel100 });
    ardel::hotplug::pollNow();
    MainWindow w;
    w.viewLcd()->PlayGIF(gif);
    // The virtual keyboard logs every report; forget them as the upload
    // goes, so that the figure is the program's own.
    QObject::connect(&w, &MainWindow::signal_lcddata_task, &w,
                     [] { ardel::test::VirtualKeyboard::instance().clearLog(); });
    ardel::test::VirtualKeyboard::instance().clearLog();
    QCoreApplication::processEvents();
    const long before = statusKb("VmRSS:");
    {
        QFile clear(QStringLiteral("/proc/self/clear_refs"));
        if (clear.open(QIODevice::WriteOnly))
            clear.write("5");
    }
    QElapsedTimer t;
    t.start();
    w.slot_lcdview_task(603);
    while (w.uploadInProgress())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    const long peak = statusKb("VmHWM:");
    std::printf("\nupload of %d frames (2026 pages) through the virtual keyboard: %.0f ms\n", kFrames,
                double(t.elapsed()));
    std::printf("resident memory: %ld KiB before, peak %ld KiB during the upload (+%ld KiB)\n", before, peak,
                peak - before);
}

} // namespace

int main(int argc, char** argv)
{
    ardel::test::prepareEnvironment();
    QApplication app(argc, argv);
    const int repeats = argc > 1 ? std::max(1, atoi(argv[1])) : 7;
    QTemporaryDir dir;

    struct Case { const char* what; QString path; bool scaled; };
    std::printf("making the GIFs ...\n");
    const std::vector<Case> cases = {
        { "135x240 native, every pixel changes", makeGif(dir.path(), "plasma.gif", 135, 240, plasma, false), false },
        { "135x240 native, small moving object", makeGif(dir.path(), "sprite.gif", 135, 240, sprite, true), false },
        { "540x960 scaled down to 135x240", makeGif(dir.path(), "large.gif", 540, 960, plasma, false), true },
    };

    std::printf("\n%-38s %9s %10s %11s %7s\n", "128 frames", "file KiB", "ours ms", "ffmpeg ms", "ratio");
    for (const Case& c : cases) {
        const Pairs p = timePairs(c.path, c.scaled, repeats);
        const double kib = QFileInfo(c.path).size() / 1024.0;
        if (p.theirs > 0)
            std::printf("%-38s %9.0f %10.1f %11.1f %7.2f\n", c.what, kib, p.ours, p.theirs, p.ratio);
        else
            std::printf("%-38s %9.0f %10.1f %11s %7s\n", c.what, kib, p.ours, "(none)", "-");
    }
    std::printf("ratio = our render time / ffmpeg's decode time, median over the rounds (below 1: faster than "
                "ffmpeg)\n");

    uploadPeak(cases[0].path);
    return 0;
}
