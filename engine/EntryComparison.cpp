#include <algorithm>
#include <cmath>

#include "MainClassData.h"
#include "TickArithmetic.h"

namespace {

// Which of the two entries had the smaller value in a slot: below means the first did.
enum class Direction { below, equal, above };

// One slot of the two enrolment entries: how far apart they lay, which way, and the larger
// of the two values, from which the midpoint is taken.
struct SlotSpread {
    float distance;
    Direction direction;
    std::uint32_t base;
};

SlotSpread spread(std::uint32_t first, std::uint32_t second) {
    const float difference = tickDifference(first, second);
    if (difference < 0.0f) {
        return {-difference, Direction::below, second};
    }
    return {difference, difference > 0.0f ? Direction::above : Direction::equal, first};
}

// The midpoint of the two values, rounded down.
std::int32_t midpoint(const SlotSpread& slot) {
    return truncateToInt32(static_cast<double>(slot.base) -
                           static_cast<double>(slot.distance) * 0.5);
}

// 1.1 times the distance between a profile value and an entry's value.
float scaledDeviationBeyondExact(std::uint32_t profileValue, std::uint32_t entryValue) {
    return timesConstant(std::fabs(tickDifference(profileValue, entryValue)), kDeviationFactor);
}

// The same, where below 2^24 ticks both values and their difference are exact in single
// precision, so that the result is that of the whole distance.
inline float scaledDeviation(std::uint32_t profileValue, std::uint32_t entryValue,
                             const WholeTimesConstant& deviationTimes) {
    constexpr std::uint32_t kExactTicks = std::uint32_t{1} << 24;
    if (profileValue < kExactTicks && entryValue < kExactTicks) {
        return deviationTimes(profileValue > entryValue ? profileValue - entryValue
                                                        : entryValue - profileValue);
    }
    return scaledDeviationBeyondExact(profileValue, entryValue);
}

// The test's deviation from the profile. Unlike the enrolment, no changes of direction
// count, and interval slot 6 is not read.
EntryLevels testLevels(const std::uint32_t referenceTimes[10],
                       const std::uint32_t referenceIntervals[10],
                       const std::uint32_t entryTimes[10], const std::uint32_t entryIntervals[10]) {
    static const WholeTimesConstant deviationTimes(kDeviationFactor);
    EntryLevels levels{0, 0};
    for (int i = 0; i < 8; ++i) {
        const float style = scaledDeviation(referenceTimes[i], entryTimes[i], deviationTimes);
        levels.style =
            truncateToInt32(static_cast<double>(levels.style) + static_cast<double>(style) * 0.5);
        if (i < 6) {
            const float numeric =
                scaledDeviation(referenceIntervals[i], entryIntervals[i], deviationTimes);
            if (static_cast<double>(levels.numeric) < static_cast<double>(numeric)) {
                levels.numeric = truncateToInt32(static_cast<double>(numeric));
            }
        }
    }
    return levels;
}

}  // namespace

bool MainClassData::compareEnrolment() {
    if (!std::equal(setDigits, setDigits + 8, checkDigits)) {
        return false;
    }
    std::copy_n(setDigits, 8, record.pin);
    record.pinSet = 1;
    computeEnrolmentLevels(setTimes, setIntervals, checkTimes, checkIntervals);
    std::copy_n(computedTimes, 10, record.profileTimes);
    std::copy_n(computedIntervals, 10, record.profileIntervals);
    record.styleLevel = computedStyleLevel;
    record.numericLevel = computedNumericLevel;
    return true;
}

bool MainClassData::compareTest() {
    if (!std::equal(record.pin, record.pin + 8, checkDigits)) {
        return false;
    }
    std::copy_n(checkDigits, 8, testReport.testDigits);
    computeTestLevels(record.profileTimes, record.profileIntervals, checkTimes, checkIntervals);
    std::copy_n(checkTimes, 10, testReport.testTimes);
    std::copy_n(checkIntervals, 10, testReport.testIntervals);
    std::copy_n(record.profileTimes, 10, testReport.storedTimes);
    std::copy_n(record.profileIntervals, 10, testReport.storedIntervals);
    testReport.testStyleLevel = computedStyleLevel;
    testReport.testNumericLevel = computedNumericLevel;
    testReport.storedStyleLevel = record.styleLevel;
    testReport.storedNumericLevel = record.numericLevel;
    return true;
}

void MainClassData::computeEnrolmentLevels(const std::uint32_t setEntryTimes[10],
                                           const std::uint32_t setEntryIntervals[10],
                                           const std::uint32_t verifyEntryTimes[10],
                                           const std::uint32_t verifyEntryIntervals[10]) {
    computedStyleLevel = 0;
    computedNumericLevel = 0;
    Direction previousTimeDirection = Direction::below;
    Direction previousIntervalDirection = Direction::below;
    // Slot 7 of the times and slot 6 of the intervals are 0 in both entries, yet they take
    // part: each counts as a change of direction unless the slot before was equal too.
    for (int i = 0; i < 8; ++i) {
        const SlotSpread time = spread(setEntryTimes[i], verifyEntryTimes[i]);
        computedTimes[i] = midpoint(time);
        const double change = time.direction == previousTimeDirection ? 0.0 : 1.0;
        computedStyleLevel = truncateToInt32(static_cast<double>(computedStyleLevel) +
                                             static_cast<double>(time.distance) + change);
        previousTimeDirection = time.direction;

        if (i < 7) {
            const SlotSpread interval = spread(setEntryIntervals[i], verifyEntryIntervals[i]);
            computedIntervals[i] = midpoint(interval);
            if (static_cast<double>(computedNumericLevel) <
                static_cast<double>(interval.distance)) {
                computedNumericLevel = truncateToInt32(static_cast<double>(interval.distance));
            }
            if (interval.direction != previousIntervalDirection) {
                computedNumericLevel =
                    truncateToInt32(static_cast<double>(computedNumericLevel) + 1.0);
            }
            previousIntervalDirection = interval.direction;
        }
    }
}

CapturedEntry MainClassData::capturedEntry() const {
    CapturedEntry entry{};
    std::copy_n(checkTimes, 10, entry.times);
    std::copy_n(checkIntervals, 10, entry.intervals);
    return entry;
}

EntryLevels MainClassData::measureEntry(const CapturedEntry& entry) const {
    return testLevels(record.profileTimes, record.profileIntervals, entry.times, entry.intervals);
}

void MainClassData::computeTestLevels(const std::uint32_t referenceTimes[10],
                                      const std::uint32_t referenceIntervals[10],
                                      const std::uint32_t entryTimes[10],
                                      const std::uint32_t entryIntervals[10]) {
    const EntryLevels levels =
        testLevels(referenceTimes, referenceIntervals, entryTimes, entryIntervals);
    computedStyleLevel = levels.style;
    computedNumericLevel = levels.numeric;
}
