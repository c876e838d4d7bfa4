#include <algorithm>

#include "MainClassData.h"

void MainClassData::tick() {
    ++tickCount;
}

// The count is a whole number of unsigned ticks, never a float: adding n at once is exactly
// n additions of 1, and the single-precision rules only apply later, to the differences.
void MainClassData::advanceTicks(std::uint32_t ticks) {
    tickCount += ticks;
}

void MainClassData::beginSetEntry() {
    std::fill_n(setTimes, 10, 0u);
    std::fill_n(setIntervals, 10, 0u);
    beginTestEntry();
}

void MainClassData::beginTestEntry() {
    tickCount = 0;
    std::fill_n(checkTimes, 10, 0u);
    std::fill_n(checkIntervals, 10, 0u);
    keyIndex = 0;
}

void MainClassData::captureSetKey(char digit) {
    capture(setTimes, setIntervals, setDigits, digit);
}

// The verify and test entries share one area; which of the two is typed only matters to
// the caller.
void MainClassData::captureVerifyKey(char digit) {
    capture(checkTimes, checkIntervals, checkDigits, digit);
}

void MainClassData::captureTestKey(char digit) {
    capture(checkTimes, checkIntervals, checkDigits, digit);
}

void MainClassData::capture(std::uint32_t times[10], std::uint32_t intervals[10], char digits[8],
                            char c) {
    const std::int32_t k = keyIndex;
    if (k == 0) {
        // The first key only starts the clock: it has a digit but no time.
        digits[0] = c;
        keyIndex = 1;
        return;
    }
    times[k - 1] = tickCount;
    if (k > 1) {
        intervals[k - 2] = times[k - 1] - times[k - 2];
    }
    digits[k] = c;
    keyIndex = k + 1;
    // The 8th key leaves the clock and position at zero; a verify entry, which has no
    // clearing of its own, starts from there.
    if (keyIndex == 8) {
        tickCount = 0;
        keyIndex = 0;
    }
}
