#pragma once

#include <cstdint>

#include "TimeBase.h"
#include "TimerService.h"

// Virtual time for tests: nothing moves until advance(), which delivers every period that
// falls due in time order. Input timestamps on this clock are milliseconds counted from
// kEventEpochMs, so that the real-time stamps of synthetic events are never mistaken for
// virtual ones; an input handled at a later timestamp moves virtual time on to it.
class VirtualClock : public TimeBase {
  public:
    static constexpr unsigned long kEventEpochMs = 100'000'000;

    VirtualClock() : service_(*this) {}

    TimerService& service() { return service_; }
    const TimerService& service() const { return service_; }
    std::int64_t nowUs() const override { return nowUs_; }
    std::int64_t inputTimeUs(unsigned long timestampMs) const override;

    void advance(std::int64_t ms) { advanceUs(ms * 1000); }
    void advanceUs(std::int64_t us);
    // The timestamp that an input event pressed at virtual time `ms` carries.
    static unsigned long eventTimestampAt(std::int64_t ms);

  private:
    std::int64_t nowUs_ = 0;
    TimerService service_;
};
