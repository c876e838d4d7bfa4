// The one conversion of recorded times into the verifier's seconds.

#include "EntryTimes.h"

double secondsOfPicoseconds(std::int64_t picoseconds) {
    constexpr double kPicosecondsPerSecond = 1e12;
    return static_cast<double>(picoseconds) / kPicosecondsPerSecond;
}
