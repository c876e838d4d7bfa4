#include "ClassicTimer.h"

#include "TimerResolution.h"
#include "TimerService.h"

ClassicTimer::ClassicTimer(TimerService& service, std::uint32_t intervalMs, bool enabled)
    : service_(service), intervalMs_(intervalMs), periodUs_(timerPeriodUs(intervalMs)) {
    service_.add(this);
    setEnabled(enabled);
}

ClassicTimer::~ClassicTimer() {
    service_.remove(this);
}

void ClassicTimer::setEnabled(bool enabled) {
    if (enabled == enabled_) {
        return;
    }
    enabled_ = enabled;
    if (enabled_) {
        restart();
    } else {
        service_.notifyScheduleChanged();
    }
}

void ClassicTimer::setInterval(std::uint32_t intervalMs) {
    if (intervalMs == intervalMs_) {
        return;
    }
    intervalMs_ = intervalMs;
    periodUs_ = timerPeriodUs(intervalMs);
    if (enabled_) {
        restart();
    }
}

void ClassicTimer::restart() {
    nextDueUs_ = service_.nowUs() + periodUs_;
    service_.notifyScheduleChanged();
}
