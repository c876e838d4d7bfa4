#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "TimeBase.h"

class ClassicTimer;

// Delivers the periods of every ClassicTimer in time order, one handler call per elapsed
// period, however late delivery runs: nothing is dropped. A timer whose handler is running
// (a nested event loop) is not re-entered; its periods are caught up when it returns.
class TimerService {
  public:
    explicit TimerService(const TimeBase& timeBase);
    TimerService(const TimerService&) = delete;
    TimerService& operator=(const TimerService&) = delete;

    const TimeBase& timeBase() const { return timeBase_; }
    // The service's present: a timer enabled now starts its period here.
    std::int64_t nowUs() const { return nowUs_; }

    // Runs every period due up to `untilUs` in time order, then moves the present there.
    void deliverUntil(std::int64_t untilUs);
    // Before an input event is handled: delivers the periods due up to the moment it
    // happened, so that timers enabled by its handler start their periods at that moment.
    void catchUpToInput(unsigned long timestampMs) {
        deliverUntil(timeBase_.inputTimeUs(timestampMs));
    }
    // The earliest due time of an enabled timer that is not running, if any.
    std::optional<std::int64_t> nextDueUs() const;
    // Called whenever a timer's schedule changes, so that a driver can re-arm.
    void setScheduleChanged(std::function<void()> callback);
    // Runs that callback; the timers call it when they are enabled, disabled or re-timed.
    void notifyScheduleChanged();

  private:
    friend class ClassicTimer;
    void add(ClassicTimer* timer);
    void remove(ClassicTimer* timer);

    const TimeBase& timeBase_;
    std::int64_t nowUs_ = 0;
    std::vector<ClassicTimer*> timers_;
    std::function<void()> scheduleChanged_;
};
