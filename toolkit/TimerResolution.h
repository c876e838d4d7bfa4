#pragma once

#include <cstdint>

// The timer service delivers events on a grid of 1/64 s (15.625 ms), the resolution of the
// classic desktop timer service for which the profile format was made. Stored times,
// intervals and levels are counts of these events: the default levels 7 and 10, the slider
// ranges and every enrolled profile assume this scale. A 1 ms timer therefore ticks 64 times
// a second, while 2500 ms and 6000 ms are whole numbers of periods and stay exact.
inline constexpr std::int64_t kTimerResolutionUs = 15625;

// A timer's period: its interval rounded up to whole 1/64 s steps (0 for interval 0).
constexpr std::int64_t timerPeriodUs(std::uint32_t intervalMs) {
    const std::int64_t us = std::int64_t{intervalMs} * 1000;
    return (us + kTimerResolutionUs - 1) / kTimerResolutionUs * kTimerResolutionUs;
}
