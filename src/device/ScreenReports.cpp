/*
 * Packs screen data into fixed-size byte arrays that the caller sends, with no I/O of its own.
 */
#include "device/ScreenReports.h"

#include <cstring>

#include "device/ScreenImage.h"

namespace ardel::lcd {

ClockReport buildClockReport(int mode, int slot, const QDateTime& local)
{
    const QDate d = local.date();
    const QTime t = local.time();
    ClockReport r{};
    r[0] = static_cast<uint8_t>(mode & 0xFF);
    r[1] = static_cast<uint8_t>(slot & 0xFF);
    r[2] = 0x5A;
    // The year goes as an offset from 2000 so that it fits one byte: 2025 gives 25.
    r[3] = static_cast<uint8_t>(d.year() % 2000);
    r[4] = static_cast<uint8_t>(d.month());
    r[5] = static_cast<uint8_t>(d.day());
    r[6] = static_cast<uint8_t>(t.hour());
    r[7] = static_cast<uint8_t>(t.minute());
    r[8] = static_cast<uint8_t>(t.second());
    r[9] = 0;
    r[10] = static_cast<uint8_t>(d.dayOfWeek());
    r[62] = 0xAA;
    r[63] = 0x55;
    return r;
}

void buildPageReport(const unsigned char* image, int index, PageReport& out)
{
    out[0] = 0;
    // The copy starts at out[1] because out[0] holds the report id; index 2 takes image bytes 8192
    // to 12287.
    std::memcpy(out.data() + 1, image + static_cast<size_t>(index) * kPageSize, kPageSize);
    if (out[1] == 0)
        out[1] = 1;
}

} // namespace ardel::lcd
