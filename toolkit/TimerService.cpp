#include "TimerService.h"

#include <algorithm>

#include "ClassicTimer.h"

namespace {

// Tells the driver of the new schedule when a delivery ends, also when a handler threw.
class ScheduleNotice {
  public:
    explicit ScheduleNotice(TimerService& service) : service_(service) {}
    ~ScheduleNotice() { service_.notifyScheduleChanged(); }
    ScheduleNotice(const ScheduleNotice&) = delete;
    ScheduleNotice& operator=(const ScheduleNotice&) = delete;

  private:
    TimerService& service_;
};

// Marks a timer as running for the length of its handler, exceptions included.
class RunningMark {
  public:
    explicit RunningMark(bool& running) : running_(running) { running_ = true; }
    ~RunningMark() { running_ = false; }
    RunningMark(const RunningMark&) = delete;
    RunningMark& operator=(const RunningMark&) = delete;

  private:
    bool& running_;
};

}  // namespace

TimerService::TimerService(const TimeBase& timeBase) : timeBase_(timeBase) {}

void TimerService::deliverUntil(std::int64_t untilUs) {
    const ScheduleNotice notice(*this);
    for (;;) {
        // A nested delivery inside a handler may have moved the present beyond untilUs.
        const std::int64_t limitUs = std::max(untilUs, nowUs_);
        ClassicTimer* due = nullptr;
        for (ClassicTimer* timer : timers_) {
            if (timer->armed() && !timer->running_ && timer->nextDueUs_ <= limitUs &&
                (due == nullptr || timer->nextDueUs_ < due->nextDueUs_)) {
                due = timer;
            }
        }
        if (due == nullptr) {
            break;
        }
        nowUs_ = std::max(nowUs_, due->nextDueUs_);
        due->nextDueUs_ += due->periodUs_;
        if (due->onTimer_) {
            RunningMark mark(due->running_);
            due->onTimer_();
        }
    }
    nowUs_ = std::max(nowUs_, untilUs);
}

std::optional<std::int64_t> TimerService::nextDueUs() const {
    std::optional<std::int64_t> next;
    for (const ClassicTimer* timer : timers_) {
        if (timer->armed() && !timer->running_ && (!next || timer->nextDueUs_ < *next)) {
            next = timer->nextDueUs_;
        }
    }
    return next;
}

void TimerService::setScheduleChanged(std::function<void()> callback) {
    scheduleChanged_ = std::move(callback);
}

void TimerService::add(ClassicTimer* timer) {
    timers_.push_back(timer);
    notifyScheduleChanged();
}

void TimerService::remove(ClassicTimer* timer) {
    std::erase(timers_, timer);
    notifyScheduleChanged();
}

void TimerService::notifyScheduleChanged() {
    if (scheduleChanged_) {
        scheduleChanged_();
    }
}
