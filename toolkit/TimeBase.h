#pragma once

#include <cstdint>

// Where the timer service's time comes from: the monotonic clock in the program, a virtual
// clock in tests. Times are microseconds on the time base's own scale.
class TimeBase {
  public:
    virtual ~TimeBase() = default;
    // The latest time up to which timer periods may be delivered.
    virtual std::int64_t nowUs() const = 0;
    // The time at which to handle an input event: its millisecond timestamp when that is
    // plausible on this time base, else the time of handling (synthetic events, a remote
    // display).
    virtual std::int64_t inputTimeUs(unsigned long timestampMs) const = 0;
};
