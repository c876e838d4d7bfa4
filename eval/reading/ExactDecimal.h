#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Decimal numbers read exactly into whole picoseconds, so that sums of latencies land on
// tick boundaries exactly where the decimal sums do; binary floating point would put
// 0.1491 s + 0.2259 s a hair below 375 ms.

inline constexpr int kSecondsToPicoseconds = 12;
inline constexpr int kMillisecondsToPicoseconds = 9;
// Above this a latency is an error: no pause between two keys of an entry lasts an hour,
// and the bound keeps every sum of seven latencies, and its tick count, in range.
inline constexpr std::int64_t kMaxLatencyPs = 3600'000'000'000'000;

struct DecimalReading {
    bool ok;
    std::int64_t picoseconds;
    std::string reason;  // why the text is not a latency, when not ok
};

// Reads a non-negative latency such as "0.1491", "149.1" or "1.491e-1" whose unit is
// 10^unitExponent picoseconds (12 for seconds, 9 for milliseconds), exactly to the
// picosecond; digits below one are rounded to the nearest, a half up, so that the full
// precision of a binary float as Python prints it ("149.10000000000002") is read as meant.
DecimalReading readLatency(std::string_view text, int unitExponent);
