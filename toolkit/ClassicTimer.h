#pragma once

#include <cstdint>
#include <functional>
#include <utility>

class TimerService;

// A timer with the classic semantics: enabling an enabled timer or setting its current
// interval again leaves the running period alone; disabling and enabling starts a fresh one.
class ClassicTimer {
  public:
    ClassicTimer(TimerService& service, std::uint32_t intervalMs, bool enabled);
    ~ClassicTimer();
    ClassicTimer(const ClassicTimer&) = delete;
    ClassicTimer& operator=(const ClassicTimer&) = delete;

    void setOnTimer(std::function<void()> handler) { onTimer_ = std::move(handler); }
    void setEnabled(bool enabled);
    bool enabled() const { return enabled_; }
    // A different interval restarts the period of an enabled timer; interval 0 never fires.
    void setInterval(std::uint32_t intervalMs);
    std::uint32_t interval() const { return intervalMs_; }

  private:
    friend class TimerService;
    bool armed() const { return enabled_ && periodUs_ > 0; }
    void restart();

    TimerService& service_;
    std::function<void()> onTimer_;
    std::uint32_t intervalMs_;
    std::int64_t periodUs_;
    bool enabled_ = false;
    bool running_ = false;
    std::int64_t nextDueUs_ = 0;
};
