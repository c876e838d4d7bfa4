#pragma once

#include <QObject>
#include <QTimer>

#include "TimeBase.h"
#include "TimerService.h"

// Real time for the program: the monotonic clock, which is also the clock of the X server's
// event timestamps. Delivery runs kDeliveryLagUs behind the clock, so that a key press
// waiting in the event queue is handled before the timer periods that follow it; its
// handling then delivers the periods up to its own timestamp first.
class SteadyClock : public QObject, public TimeBase {
    Q_OBJECT
  public:
    static constexpr std::int64_t kDeliveryLagUs = 50'000;

    explicit SteadyClock(QObject* parent = nullptr);

    TimerService& service() { return service_; }
    std::int64_t nowUs() const override;
    std::int64_t inputTimeUs(unsigned long timestampMs) const override;

  private:
    void deliver();
    void rearm();

    std::int64_t sinceOriginUs() const;

    std::int64_t originUs_;
    TimerService service_;
    QTimer wakeUp_;
};
