#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <stdexcept>
#include <vector>

#include "Application.h"
#include "ClassicTimer.h"
#include "SteadyClock.h"
#include "TimerResolution.h"
#include "VirtualClock.h"

namespace {

// A timer whose handler records the virtual moments at which it ran.
struct RecordingTimer {
    RecordingTimer(VirtualClock& clock, std::uint32_t intervalMs, bool enabled)
        : timer(clock.service(), intervalMs, enabled) {
        timer.setOnTimer([this, &clock] { firedAtUs.push_back(clock.service().nowUs()); });
    }
    ClassicTimer timer;
    std::vector<std::int64_t> firedAtUs;
};

TEST(TimerResolutionTest, PeriodsAreWholeSixtyFourthsOfASecond) {
    struct Case {
        std::uint32_t intervalMs;
        std::int64_t periodUs;
    };
    for (const Case c : {Case{0, 0}, Case{1, 15'625}, Case{15, 15'625}, Case{16, 31'250},
                         Case{2500, 2'500'000}, Case{6000, 6'000'000}}) {
        EXPECT_EQ(timerPeriodUs(c.intervalMs), c.periodUs) << c.intervalMs << " ms";
    }
}

TEST(ClassicTimerTest, OneMillisecondTimerTicksSixtyFourTimesASecond) {
    VirtualClock clock;
    RecordingTimer t(clock, 1, true);
    clock.advance(1000);
    EXPECT_EQ(t.firedAtUs.size(), 64u);
    clock.advance(999);
    EXPECT_EQ(t.firedAtUs.size(), 127u);  // 1999 ms hold 127 whole periods
}

TEST(ClassicTimerTest, EnablingAnEnabledTimerOrSettingItsIntervalKeepsThePeriod) {
    VirtualClock clock;
    RecordingTimer t(clock, 2500, true);
    clock.advance(2000);
    t.timer.setEnabled(true);
    t.timer.setInterval(2500);
    clock.advance(500);
    ASSERT_EQ(t.firedAtUs.size(), 1u);
    EXPECT_EQ(t.firedAtUs[0], 2'500'000);
}

TEST(ClassicTimerTest, DisablingAndEnablingOrANewIntervalStartsAFreshPeriod) {
    VirtualClock clock;
    RecordingTimer toggled(clock, 2500, true);
    RecordingTimer retimed(clock, 2500, true);
    clock.advance(2000);
    toggled.timer.setEnabled(false);
    toggled.timer.setEnabled(true);
    retimed.timer.setInterval(1000);
    clock.advance(3000);
    EXPECT_EQ(toggled.firedAtUs, (std::vector<std::int64_t>{4'500'000}));
    EXPECT_EQ(retimed.firedAtUs, (std::vector<std::int64_t>{3'000'000, 4'000'000, 5'000'000}));
}

TEST(ClassicTimerTest, DisabledAndZeroIntervalTimersNeverFire) {
    VirtualClock clock;
    RecordingTimer disabled(clock, 1, false);
    RecordingTimer zero(clock, 0, true);
    clock.advance(5000);
    EXPECT_TRUE(disabled.firedAtUs.empty());
    EXPECT_TRUE(zero.firedAtUs.empty());
}

TEST(TimerServiceTest, DeliversAllTimersInTimeOrderAndHandlersMayRearm) {
    VirtualClock clock;
    std::vector<std::string> order;
    ClassicTimer slow(clock.service(), 6000, true);
    ClassicTimer fast(clock.service(), 2500, true);
    fast.setOnTimer([&] {
        order.push_back("fast");
        fast.setEnabled(false);  // one-shot, re-armed by the slow one
    });
    slow.setOnTimer([&] {
        order.push_back("slow");
        slow.setEnabled(false);
        fast.setEnabled(true);
    });
    clock.advance(9000);
    EXPECT_EQ(order, (std::vector<std::string>{"fast", "slow", "fast"}));
    // The re-armed period started at the slow tick, 6000 ms, and ended at 8500 ms.
    EXPECT_EQ(clock.service().nowUs(), 9'000'000);
}

TEST(TimerServiceTest, ARunningTimerIsNotReenteredAndCatchesUpAfterwards) {
    VirtualClock clock;
    int ticks = 0;
    int nestedTicks = 0;
    ClassicTimer timer(clock.service(), 1, true);
    timer.setOnTimer([&] {
        ++ticks;
        if (ticks == 1) {
            // A nested loop inside the handler: time passes, the timer is not re-entered.
            const int before = ticks;
            clock.advance(100);
            nestedTicks = ticks - before;
        }
    });
    clock.advance(1000);
    EXPECT_EQ(nestedTicks, 0);
    EXPECT_EQ(ticks, 70);  // 1100 ms in all: no period lost
}

TEST(TimerServiceTest, InputCatchesUpToItsTimestampAndStartsTimersThere) {
    VirtualClock clock;
    RecordingTimer keyClock(clock, 1, false);
    clock.advance(100);
    // A key pressed at 250 ms but handled while virtual time still reads 100 ms.
    clock.service().catchUpToInput(VirtualClock::eventTimestampAt(250));
    keyClock.timer.setEnabled(true);
    clock.advance(100);
    ASSERT_EQ(keyClock.firedAtUs.size(), 6u);
    EXPECT_EQ(keyClock.firedAtUs.front(), 250'000 + kTimerResolutionUs);
}

TEST(TimerServiceTest, ImplausibleInputTimestampsMeanNow) {
    VirtualClock clock;
    clock.advance(100);
    clock.service().catchUpToInput(12345);  // a real-time stamp of a synthetic event
    EXPECT_EQ(clock.service().nowUs(), 100'000);
}

TEST(SteadyClockTest, InputTimestampsMapToTheMonotonicClock) {
    SteadyClock clock;
    QElapsedTimer monotonic;
    monotonic.start();  // QElapsedTimer runs on the same monotonic clock
    const auto nowMs = static_cast<unsigned long>(monotonic.msecsSinceReference());
    const std::int64_t tenMsAgo = clock.inputTimeUs((nowMs - 10) & 0xffffffffUL);
    const std::int64_t thirtyMsAgo = clock.inputTimeUs((nowMs - 30) & 0xffffffffUL);
    EXPECT_EQ(tenMsAgo - thirtyMsAgo, 20'000);
    // A stamp far from now is not trusted: the input is handled at the time of handling.
    const std::int64_t handling = clock.inputTimeUs((nowMs + 0x40000000UL) & 0xffffffffUL);
    EXPECT_GE(handling - tenMsAgo, 10'000);
}

TEST(SteadyClockTest, ABusyLoopLosesNoPeriods) {
    SteadyClock clock;
    TimerService& service = clock.service();
    int ticks = 0;
    const std::int64_t startUs = service.nowUs();
    ClassicTimer timer(service, 1, true);
    timer.setOnTimer([&] { ++ticks; });
    QThread::msleep(120);  // the event loop is blocked
    QElapsedTimer waited;
    waited.start();
    while (ticks < 4 && waited.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    EXPECT_EQ(ticks, (service.nowUs() - startUs) / kTimerResolutionUs);
    EXPECT_GE(ticks, 4);
}

TEST(SteadyClockTest, AThrowingHandlerIsReportedAndTheTimersGoOn) {
    auto& app = *static_cast<Application*>(QCoreApplication::instance());
    QStringList reported;
    app.setExceptionReporter([&](const QString& message) { reported << message; });
    SteadyClock clock;
    int ticks = 0;
    ClassicTimer timer(clock.service(), 1, true);
    timer.setOnTimer([&] {
        if (++ticks == 1) {
            throw std::runtime_error("tick failed");
        }
    });
    QElapsedTimer waited;
    waited.start();
    while (ticks < 5 && waited.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    app.setExceptionReporter({});
    EXPECT_EQ(reported, QStringList{"tick failed"});
    EXPECT_GE(ticks, 5);
}

}  // namespace
