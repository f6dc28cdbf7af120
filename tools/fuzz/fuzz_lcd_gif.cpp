// Arbitrary bytes as a GIF: the size guard, then the renderer into a
// buffer with room for four Ardel75N frames, asked for up to 128. The
// buffer is allocated at its exact size so that AddressSanitizer sees any
// write past it; the renderer's promises are checked on top.

#include <QBuffer>
#include <QByteArray>
#include <QGuiApplication>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "device/ScreenImage.h"

namespace {

void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz_lcd_gif";
    static char* argv[] = { name, nullptr };
    new QGuiApplication(argc, argv);
    qInstallMessageHandler(quiet);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), int(size));
    QSize logical;
    const ardel::lcd::GifCheck check = ardel::lcd::checkGifHeader(bytes.left(10), &logical);

    ardel::lcd::ImageGeometry g;
    g.width = 106;
    g.height = 106;
    const int room = 4;
    std::vector<unsigned char> buf(size_t(ardel::lcd::imageBytes(g, room)), 0xFF);

    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    const int n = ardel::lcd::renderGif(&device, g, 128, buf.data(), buf.size());

    if (check != ardel::lcd::GifCheck::Ok && n != -1)
        std::abort();   // the guard let a refused file through
    if (n > room || n < -1)
        std::abort();
    if (buf[0] != 0xFF)
        std::abort();   // byte 0 is the upload's
    for (int i = (n > 0 ? n : 0) + 1; i < g.headerSize; ++i) {
        if (buf[size_t(i)] != 0xFF)
            std::abort();   // header fill after the delays
    }
    const size_t end = size_t(ardel::lcd::imageBytes(g, n > 0 ? n : 0));
    for (size_t i = end; i < buf.size(); ++i) {
        if (buf[i] != 0xFF)
            std::abort();   // a frame that was not rendered
    }
    return 0;
}
