#include "VirtualClock.h"

#include <algorithm>

std::int64_t VirtualClock::inputTimeUs(unsigned long timestampMs) const {
    if (timestampMs < kEventEpochMs) {
        return nowUs();
    }
    return static_cast<std::int64_t>(timestampMs - kEventEpochMs) * 1000;
}

void VirtualClock::advanceUs(std::int64_t us) {
    nowUs_ = std::max(nowUs_, service_.nowUs()) + us;
    service_.deliverUntil(nowUs_);
}

unsigned long VirtualClock::eventTimestampAt(std::int64_t ms) {
    return kEventEpochMs + static_cast<unsigned long>(ms);
}
