#include "SteadyClock.h"

#include <time.h>

#include <algorithm>
#include <cstdint>

namespace {

std::int64_t monotonicUs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t{now.tv_sec} * 1'000'000 + now.tv_nsec / 1000;
}

// The X server stamps events with the monotonic clock in milliseconds, cut to 32 bits.
// A stamp counts when it lies between a second ahead of now and a minute behind.
constexpr std::int64_t kLatestAheadMs = 1000;
constexpr std::int64_t kOldestBehindMs = 60'000;

}  // namespace

SteadyClock::SteadyClock(QObject* parent)
    : QObject(parent), originUs_(monotonicUs()), service_(*this) {
    wakeUp_.setSingleShot(true);
    wakeUp_.setTimerType(Qt::PreciseTimer);
    connect(&wakeUp_, &QTimer::timeout, this, &SteadyClock::deliver);
    service_.setScheduleChanged([this] { rearm(); });
}

std::int64_t SteadyClock::sinceOriginUs() const {
    return monotonicUs() - originUs_;
}

std::int64_t SteadyClock::nowUs() const {
    return sinceOriginUs() - kDeliveryLagUs;
}

std::int64_t SteadyClock::inputTimeUs(unsigned long timestampMs) const {
    const std::int64_t handlingUs = sinceOriginUs();
    const auto nowMs32 = static_cast<std::uint32_t>((handlingUs + originUs_) / 1000);
    const auto behindMs =
        static_cast<std::int32_t>(nowMs32 - static_cast<std::uint32_t>(timestampMs));
    if (behindMs < -kLatestAheadMs || behindMs > kOldestBehindMs) {
        return handlingUs;
    }
    return (handlingUs + originUs_) / 1000 * 1000 - std::int64_t{behindMs} * 1000 - originUs_;
}

void SteadyClock::deliver() {
    service_.deliverUntil(nowUs());
}

void SteadyClock::rearm() {
    const std::optional<std::int64_t> next = service_.nextDueUs();
    if (!next) {
        wakeUp_.stop();
        return;
    }
    const std::int64_t waitUs = *next - nowUs();
    const auto waitMs = static_cast<int>(std::max<std::int64_t>(0, (waitUs + 999) / 1000));
    wakeUp_.start(waitMs);
}
