#pragma once

// The screen's reports: the clock report that follows command 0x28, and
// the 4097-byte page report of the screen interface.

#include <QDateTime>

#include <array>
#include <cstddef>
#include <cstdint>

namespace ardel::lcd {

using ClockReport = std::array<uint8_t, 64>;

// Byte 0 the mode (2 clock sync, 0x5A upload), 1 the slot, 2 0x5A, 3..8
// year % 2000, month, day, hour, minute, second, 9 0, 10 the weekday
// (1 Monday .. 7 Sunday), 62..63 AA 55.
ClockReport buildClockReport(int mode, int slot, const QDateTime& local);

constexpr int kPageReportSize = 4097;
using PageReport = std::array<uint8_t, kPageReportSize>;

// Report id 0, then page `index` of the image (4096 bytes from 4096 * index;
// the image must hold them). A page whose first byte is 0 goes with 1 there.
void buildPageReport(const unsigned char* image, int index, PageReport& out);

} // namespace ardel::lcd
